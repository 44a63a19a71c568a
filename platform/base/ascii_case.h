// Letter case as the "A" interfaces ignore it: ASCII letters only, other bytes
// compared as they are.
#pragma once

#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] std::string FoldCase(std::string_view text);

// Negative, zero or positive, as strcmp on the folded texts would answer.
[[nodiscard]] int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
