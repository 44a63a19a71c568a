#include "maker/text_encoding.h"

#include <algorithm>

namespace maker {

std::optional<std::size_t> FirstNonUtf8Byte(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return at;
    }
    if (at + length > bytes.size()) return at;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      const unsigned char from = i == 1 ? low : 0x80;
      const unsigned char to = i == 1 ? high : 0xBF;
      if (next < from || next > to) return at;
    }
    at += length;
  }
  return std::nullopt;
}

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return TextEncoding::Utf16LittleEndian;
  if (bytes.substr(0, 2) == "\xFE\xFF") return TextEncoding::Utf16BigEndian;
  if (bytes.find('\0') != std::string_view::npos) return TextEncoding::Binary;
  if (FirstNonUtf8Byte(bytes)) return TextEncoding::NotUtf8;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::Utf8WithMark;
  return TextEncoding::Utf8;
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf8WithMark:
      return "UTF-8 with a byte-order mark";
    case TextEncoding::Utf16LittleEndian:
      return "UTF-16 (little-endian, with its mark)";
    case TextEncoding::Utf16BigEndian:
      return "UTF-16 (big-endian, with its mark)";
    case TextEncoding::NotUtf8:
      return "not UTF-8";
    case TextEncoding::Binary:
      return "binary";
  }
  return "";
}

int LineAt(std::string_view bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace maker
