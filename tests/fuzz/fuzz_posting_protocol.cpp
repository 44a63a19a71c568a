// Whatever the posting helper (or a library that writes into its channel)
// sends is read as records or refused; a complete report holds texts within
// their limits. The first byte chooses the size of the pieces it arrives in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "transmit/posting/posting_protocol.h"

namespace {

void CheckText(std::string_view text) {
  if (text.size() > 255 || text.find('\0') != std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  transmit::PostingReportReader reader;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    reader.Feed(bytes.substr(at, piece), [](const char* text) {
      if (text != nullptr) CheckText(text);
    });
  }
  if (reader.Complete()) {
    if (reader.Malformed()) std::abort();
    CheckText(reader.status_text());
    CheckText(reader.reply_text());
    // What was read is what would be written again.
    const std::string again =
        transmit::EncodePostingOutcome(reader.result(), reader.status_text(), reader.reply_text());
    if (bytes.substr(bytes.size() - again.size()) != again) std::abort();
  }

  if (const auto request = transmit::DecodePostingRequest(bytes)) {
    if (transmit::EncodePostingRequest(*request) != bytes) std::abort();
  }
  return 0;
}
