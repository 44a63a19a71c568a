// What a server, a library or a questionnaire hands back as text: the status
// and reply texts of a posting, and a child's date of birth. Any bytes give a
// result text within its field and one of the four channel results.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "transmit/leading_number.h"
#include "transmit/registration_form.h"
#include "transmit/result_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t middle = bytes.find('\n');
  const std::string status = bytes.substr(0, middle).c_str();
  const std::string reply = middle == std::string::npos ? "" : bytes.substr(middle + 1).c_str();

  static_cast<void>(transmit::LeadingNumber(bytes));
  const std::int32_t library_result = size > 0 && data[0] == 'E' ? transmit::LeadingNumber(reply) : 0;
  transmit::ResultText text;
  const int result = transmit::InternetResultText(library_result, status.c_str(), reply.c_str(), text);
  if (result != 1 && result != -2 && result != -3 && result != -4) std::abort();
  if (text.size() > 63) std::abort();
  if (result == 1 && text != "0 ;successful transmission") std::abort();

  const std::string shortened = transmit::MonthAndYear(status);
  if (shortened.size() > status.size()) std::abort();
  transmit::ResultText modem;
  transmit::ModemResultText(transmit::LeadingNumber(status), modem);
  transmit::PrintResultText(transmit::LeadingNumber(reply), modem);
  return 0;
}
