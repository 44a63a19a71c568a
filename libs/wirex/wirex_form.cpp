/*
 * Builds and parses the form body a posting sends. PercentEncode escapes every byte outside the
 * unreserved set as %XX with capital hex digits, and EncodePostBody joins the two encoded fields.
 * DecodePostBody splits the body on '&' and '=' and decodes each value with PercentDecode.
 * Decoding also accepts lower-case hex digits and '+' for a blank, so it reads more than the
 * encoder writes.
 */
#include "libs/wirex/wirex_form.h"

namespace wirex {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Every byte costs at most three characters, so this one reservation covers the worst case.
  text.reserve(bytes.size() * 3);
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (IsUnreserved(c)) {
      text.push_back(byte);
    } else {
      text.push_back('%');
      // The high nibble comes first, then the low one: byte 0x2F gives "%2F".
      text.push_back(kHex[c >> 4]);
      text.push_back(kHex[c & 0x0F]);
    }
  }
  return text;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes.push_back(' ');
    } else if (text[i] == '%') {
      // Both i+1 and i+2 must exist: for "%4" (size 2, i 0), 2 >= 2 rejects the text.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  return bytes;
}

std::string EncodePostBody(std::string_view cgi_protocol_version, std::string_view stamp) {
  return "version=" + PercentEncode(cgi_protocol_version) + "&stamp=" + PercentEncode(stamp);
}

std::optional<PostBody> DecodePostBody(std::string_view body) {
  PostBody post;
  bool have_version = false;
  bool have_stamp = false;
  while (true) {
    // With no '&' left, end is npos and substr takes the rest, which is the last field.
    const std::size_t end = body.find('&');
    const std::string_view field = body.substr(0, end);
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = field.substr(0, equals);
    std::optional<std::string> value = PercentDecode(field.substr(equals + 1));
    if (!value) return std::nullopt;
    // A second "version" or "stamp" falls to the else branch and rejects the body. So does an
    // empty body, whose only field has no '='.
    if (name == "version" && !have_version) {
      post.version = std::move(*value);
      have_version = true;
    } else if (name == "stamp" && !have_stamp) {
      post.stamp = std::move(*value);
      have_stamp = true;
    } else {
      return std::nullopt;
    }
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  if (!have_version || !have_stamp) return std::nullopt;
  return post;
}

}  // namespace wirex
