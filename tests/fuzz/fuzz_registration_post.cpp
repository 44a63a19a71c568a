// Any bytes posted to the receiver get an answer that begins with its status,
// and an accepted post keeps the stamp it was given, entries included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "libs/wirex/wirex_form.h"
#include "server/registration_post.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The bytes as a whole body, and as a stamp inside a well-formed body.
  for (const std::string& body : {std::string(bytes), wirex::EncodePostBody("1.0", bytes)}) {
    const receiver::CheckResult result =
        receiver::CheckRegistrationPost("application/x-www-form-urlencoded", body);
    if (result.reply.rfind(std::to_string(result.accepted() ? 0 : result.http_status) + " ", 0) != 0) {
      std::abort();
    }
    if (result.accepted()) {
      const auto decoded = wirex::DecodePostBody(body);
      if (!decoded || decoded->stamp != result.registration.stamp) std::abort();
      if (receiver::ParseStamp(result.registration.stamp).entries.size() !=
          result.registration.entries.size()) {
        std::abort();
      }
    }
  }
  // Encoding then decoding gives the bytes back.
  const auto round_trip = wirex::PercentDecode(wirex::PercentEncode(bytes));
  if (!round_trip || *round_trip != bytes) std::abort();
  return 0;
}
