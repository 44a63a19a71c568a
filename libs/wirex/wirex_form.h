// The POST body the posting library sends and the receiver reads:
// "version=<text>&stamp=<bytes>", both percent-encoded byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wirex {

[[nodiscard]] std::string PercentEncode(std::string_view bytes);
// Empty when a "%" is not followed by two hexadecimal digits; "+" stands for a blank.
[[nodiscard]] std::optional<std::string> PercentDecode(std::string_view text);

[[nodiscard]] std::string EncodePostBody(std::string_view cgi_protocol_version,
                                         std::string_view stamp);

struct PostBody {
  std::string version;
  std::string stamp;
};
// Empty when the body is not of that form: a field missing, given twice, badly
// encoded, or a field the form does not know.
[[nodiscard]] std::optional<PostBody> DecodePostBody(std::string_view body);

}  // namespace wirex
