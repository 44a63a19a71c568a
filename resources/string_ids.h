// Ids of the program's string table.
#pragma once

namespace resources {

inline constexpr unsigned kIdsModemErrorCaption = 501;     // "Error During Modem Transmission"
inline constexpr unsigned kIdsReadStampFileError = 503;
inline constexpr unsigned kIdsHangUpError = 504;
inline constexpr unsigned kIdsStampWriteError = 505;
inline constexpr unsigned kIdsOutOfMemory = 506;
inline constexpr unsigned kIdsDialingTollFree = 511;
inline constexpr unsigned kIdsStampFilePrefix = 512;  // "REG"
inline constexpr unsigned kIdsSettingsFileName = 513;  // "vexa32.ini"
inline constexpr unsigned kIdsServerUrl = 514;
inline constexpr unsigned kIdsCgiVersion = 515;  // "1.0"
// Entries of the form's selection lists; 532 is the blank first entry of each.
inline constexpr unsigned kIdsBlankEntry = 532;
inline constexpr unsigned kIdsAddressHome = 533;
inline constexpr unsigned kIdsAddressWork = 534;
inline constexpr unsigned kIdsPhoneHome = 535;
inline constexpr unsigned kIdsPhoneWork = 536;
inline constexpr unsigned kIdsGenderMale = 537;
inline constexpr unsigned kIdsGenderFemale = 538;
inline constexpr unsigned kIdsGenderDeclined = 539;
inline constexpr unsigned kIdsUsePersonal = 540;
inline constexpr unsigned kIdsUseBusiness = 541;
inline constexpr unsigned kIdsUseTeaching = 542;
inline constexpr unsigned kIdsIntroUpdates = 543;
inline constexpr unsigned kIdsIntroDiscounts = 544;
inline constexpr unsigned kIdsFormMailTo = 554;
inline constexpr unsigned kIdsFormFaxTo = 555;
inline constexpr unsigned kIdsFormOr = 556;
inline constexpr unsigned kIdsMainWindowTitle = 562;
inline constexpr unsigned kIdsShortGreeting = 564;

}  // namespace resources
