// The keys the registration program writes into every stamp, in its order
// (transmit/stamp_file.cpp); a product's questionnaire adds keys of its own.
#pragma once

#include <string_view>

namespace receiver {

inline constexpr std::string_view kKnownStampKeys[] = {
    "Run Count", "User Identification", "FirstName", "Initial", "LastName", "Company", "Address",
    "address2", "address3", "City", "Country", "State", "Zip", "Phone", "Phone Extension", "Email",
    "Email2", "Gender", "Address Type", "Phone Type", "Use", "no email contact", "no mail contact",
    "no phone contact", "no email rental", "no mail rental", "no phone rental", "Vuvozeri rental",
    "Serial Number", "ProductVersion", "Vexa EXE type", "Vexa EXE Version", "Vexa Source",
    "reminder active", "launch count", "reminder display count", "register count", "display count",
    "PrimaryAndSubLangID"};
static_assert(std::size(kKnownStampKeys) == 39);

}  // namespace receiver
