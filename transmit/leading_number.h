// The number at the start of a text, as the C library's atoi reads it: blanks
// skipped, an optional sign, then decimal digits; no digits give 0. Values
// beyond the 32-bit range stop at its ends instead of overflowing.
#pragma once

#include <cstdint>
#include <string_view>

namespace transmit {

[[nodiscard]] std::int32_t LeadingNumber(std::string_view text);

}  // namespace transmit
