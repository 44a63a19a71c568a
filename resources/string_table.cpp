#include "resources/resource_tables.h"

#include "resources/string_ids.h"

namespace resources {
namespace {

constexpr platform::StringResource kStrings[] = {
    {kIdsModemErrorCaption, "Error During Modem Transmission"},
    {kIdsReadStampFileError,
     "There was an error reading the registration file. Try again when more disk space is "
     "available."},
    {kIdsHangUpError, "Unable to hang up modem."},
    {kIdsStampWriteError,
     "There was an error writing the registration file. Try again when more disk space is "
     "available."},
    {kIdsOutOfMemory, "Out of Memory"},
    {kIdsDialingTollFree, "Dialing the Toll-Free Registration Phone Number."},
    {kIdsStampFilePrefix, "REG"},
    {kIdsSettingsFileName, "vexa32.ini"},
    // The reserved ".example" host is a placeholder: a product sets its own server
    // under "Transmission" in its settings file.
    {kIdsServerUrl, "https://registration.vexa.example/cgi-bin/ipreg.exe"},
    {kIdsCgiVersion, "1.0"},
    {kIdsBlankEntry, " "},
    {kIdsAddressHome, "Home"},
    {kIdsAddressWork, "Work"},
    {kIdsPhoneHome, "Home"},
    {kIdsPhoneWork, "Work"},
    {kIdsGenderMale, "Male"},
    {kIdsGenderFemale, "Female"},
    {kIdsGenderDeclined, "Decline to state"},
    {kIdsUsePersonal, "Personal Use"},
    {kIdsUseBusiness, "Business Use"},
    {kIdsUseTeaching, "Teaching"},
    {kIdsIntroUpdates, "Priority notification of updates of %1."},
    {kIdsIntroDiscounts, "Special offers and discounts on other products from %1."},
    {kIdsFormMailTo, "\tMail this form to:"},
    {kIdsFormFaxTo, "\tFax this form (without a cover sheet) to:"},
    {kIdsFormOr, "\t\t\tOR"},
    {kIdsMainWindowTitle, "Please Complete Installation"},
    {kIdsShortGreeting, "Thank you for purchasing a product from %1."},
};

}  // namespace

std::span<const platform::StringResource> StringTable() { return kStrings; }

}  // namespace resources
