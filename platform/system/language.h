// Windows language identifiers from POSIX locale names.
#pragma once

#include <string_view>

#include "platform/base/win_types.h"

namespace platform {

inline constexpr LANGID kLangEnglishUs = 0x0409;

inline constexpr LANGID kLangNeutral = 0x0000;

// "fr_CA.UTF-8@euro" -> 0x0C0C. A language alone ("de") gets its default
// sublanguage; a known language with a territory the table lacks ("en_NG")
// gets the neutral sublanguage, and an unknown language is neutral altogether,
// so neither stands for a country. "C", "POSIX" and empty give English (United States).
[[nodiscard]] LANGID LangIdFromLocaleName(std::string_view locale);

[[nodiscard]] constexpr unsigned PrimaryLanguage(LANGID id) { return id & 0x3FFu; }
[[nodiscard]] constexpr unsigned SubLanguage(LANGID id) { return id >> 10; }
[[nodiscard]] constexpr LANGID NeutralSublanguage(LANGID id) {
  return static_cast<LANGID>(id & 0x3FFu);
}

}  // namespace platform
