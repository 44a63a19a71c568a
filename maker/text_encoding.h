// What the checker tells of a text file's bytes: the encoding they are in, as
// far as bytes tell it, and where they stop being UTF-8, which every text file
// of a product is read as.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace maker {

enum class TextEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, NotUtf8, Binary };

// Binary: a zero byte without a UTF-16 byte-order mark. NotUtf8: some sequence
// is not UTF-8 (a file saved in a single-byte code page, say).
[[nodiscard]] TextEncoding DetectEncoding(std::string_view bytes);
[[nodiscard]] const char* EncodingName(TextEncoding encoding);

// The offset of the first byte that does not start or continue a valid UTF-8
// sequence (overlong forms, surrogates and values past U+10FFFF included).
[[nodiscard]] std::optional<std::size_t> FirstNonUtf8Byte(std::string_view bytes);

// The line (from 1) that holds `offset`.
[[nodiscard]] int LineAt(std::string_view bytes, std::size_t offset);

}  // namespace maker
