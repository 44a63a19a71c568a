// The text of the printed registration form: where to fax or mail it (from
// "MailFax.ini", chosen by the customer's country) and the registration data,
// written to a temporary file with CR LF line ends. Printing it is the channel's part.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/fixed_text.h"
#include "settings/registration_context.h"

namespace transmit {

inline constexpr char kMailFaxFile[] = "MailFax.ini";
// The form's temporary file is "Reg<unique>.tmp".
inline constexpr char kFormFilePrefix[] = "Reg";
// The block used when the country's block lacks the fax number or the address.
inline constexpr char kFallbackBlock[] = "Z$_";

// `key` ("FAX", "Mail1" ... "Mail8") of the address block that the section of
// the customer's country abbreviation names under "MailFax", or else the one
// "DEFAULT" names; empty when there is none.
void LookUpMailFax(const char* key, const settings::UserInfo& user, platform::FixedText<64>& value);

// Writes the form into a new temporary file "Reg<unique>.tmp" (mode 0600) and
// puts its path into `path`. 0 on success, 1 on any failure; a file made
// before a failure is left for the caller to delete.
int BuildRegistrationForm(settings::RegistrationContext& context, char* path, std::size_t capacity);

// Where the printed form is sent for the customer's country: the fax number
// and the eight address lines. A block without a fax number takes it from the
// block "Z$_" names; one without a first address line takes all eight from there.
struct FormAddress {
  platform::FixedText<64> fax;
  platform::FixedText<64> lines[8];
};
[[nodiscard]] FormAddress LookUpFormAddress(const settings::UserInfo& user);

// A child's date of birth month/day/year as month/year. A value with fewer than
// two "/" names no day that could be dropped and is printed as it stands.
[[nodiscard]] std::string MonthAndYear(std::string_view date);

}  // namespace transmit
