// Windows language identifiers from POSIX locale names.
#pragma once

#include <string_view>

#include "platform/base/win_types.h"

namespace platform {

inline constexpr LANGID kLangEnglishUs = 0x0409;

// "fr_CA.UTF-8@euro" -> 0x0C0C. A known language with an unknown territory
// gets the language's default sublanguage; "C", "POSIX", empty and unknown
// languages give English (United States).
[[nodiscard]] LANGID LangIdFromLocaleName(std::string_view locale);

[[nodiscard]] constexpr unsigned PrimaryLanguage(LANGID id) { return id & 0x3FFu; }
[[nodiscard]] constexpr unsigned SubLanguage(LANGID id) { return id >> 10; }

}  // namespace platform
