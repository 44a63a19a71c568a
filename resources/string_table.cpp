#include "resources/string_table.h"

#include "resources/string_ids.h"

namespace resources {
namespace {

constexpr StringEntry kStrings[] = {
    {kIdsStampWriteError,
     "There was an error writing the registration file. Try again when more disk space is "
     "available."},
    {kIdsStampFilePrefix, "REG"},
    {kIdsSettingsFileName, "vexa32.ini"},
    // The reserved ".example" host is a placeholder: a product sets its own server
    // under "Transmission" in its settings file.
    {kIdsServerUrl, "https://registration.vexa.example/cgi-bin/ipreg.exe"},
    {kIdsCgiVersion, "1.0"},
    {kIdsFormMailTo, "\tMail this form to:"},
    {kIdsFormFaxTo, "\tFax this form (without a cover sheet) to:"},
    {kIdsFormOr, "\t\t\tOR"},
    {kIdsMainWindowTitle, "Please Complete Installation"},
};

}  // namespace

std::span<const StringEntry> StringTable() { return kStrings; }

}  // namespace resources
