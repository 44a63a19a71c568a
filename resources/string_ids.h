// Ids of the program's string table.
#pragma once

namespace resources {

inline constexpr unsigned kIdsStampWriteError = 505;
inline constexpr unsigned kIdsStampFilePrefix = 512;  // "REG"
inline constexpr unsigned kIdsSettingsFileName = 513;  // "vexa32.ini"
inline constexpr unsigned kIdsServerUrl = 514;
inline constexpr unsigned kIdsCgiVersion = 515;  // "1.0"
inline constexpr unsigned kIdsFormMailTo = 554;
inline constexpr unsigned kIdsFormFaxTo = 555;
inline constexpr unsigned kIdsFormOr = 556;
inline constexpr unsigned kIdsMainWindowTitle = 562;

}  // namespace resources
