// Any privacy text, shown with any line limit: every byte but line ends and
// spaces is shown in order, no line is longer than the limit unless it is one
// character, a text of whole UTF-8 characters stays one, and the wrap column
// found is 0 or a usual one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dialog/text_flow.h"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Words(std::string_view text) {
  std::string words;
  for (const char c : text) {
    if (c != '\r' && c != '\n' && c != ' ') words.push_back(c);
  }
  return words;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(text[i + k])) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Small limits, so that breaks happen within what the fuzzer makes.
  const std::size_t longest = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string shown = platform::TextForReading(text, longest);
  if (Words(shown) != Words(text)) std::abort();
  if (IsUtf8(text) && !IsUtf8(shown)) std::abort();
  for (std::size_t begin = 0; begin <= shown.size();) {
    const std::size_t end = std::min(shown.find('\n', begin), shown.size());
    const std::string_view line = std::string_view(shown).substr(begin, end - begin);
    if (line.size() > longest) {
      for (std::size_t i = 1; i < line.size(); ++i) {
        if (!IsContinuation(line[i])) std::abort();
      }
    }
    begin = end + 1;
  }
  const std::size_t column = platform::WrapColumn(text);
  if (column != 0 && (column < 60 || column > 100)) std::abort();
  return 0;
}
