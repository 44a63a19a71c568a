// The checks of the customer form as plain functions over what its fields
// hold: which form a country gets, the e-mail question, the required fields
// and the formats. What the user is told, and where the focus goes, is the
// page's part.
#pragma once

#include <string>
#include <string_view>

#include "settings/user_info.h"

namespace userinfo {

// The form for a country abbreviation, letter case ignored: 625 "USA", 656
// "CAN", 660 "DEU", 661 "FRA" or "FXX", 657 for any other or none.
[[nodiscard]] int FormVariant(std::string_view country_abbreviation);

// One field as the checks read it.
struct FormField {
  bool usable = false;  // the control exists and is enabled
  std::string text;
};

// What the form's fields hold when Next is pressed, each read with the limit
// its check reads it with.
struct FormEntries {
  std::string country_abbreviation;
  FormField email;       // at most 255 characters
  FormField first_name;  // these five at most 63
  FormField last_name;
  FormField address;
  FormField city;
  FormField state;
  bool state_is_list = false;  // only a drop-down list of states is required
  FormField zip_code;          // at most 63 for the required test
  std::string zip_code_text;   // at most 15 for its format
  std::string phone;           // at most 31
};

// True when the e-mail question must be asked: the address is empty (or its
// field unusable) and the customer has not said there is none.
[[nodiscard]] bool NeedsEmailQuestion(const FormEntries& entries, bool email_declined);

// A name that reads as a number other than 0, as the standard decimal reading
// takes one: leading blanks and a sign skipped ("2nd", " -3"; not "0abc").
[[nodiscard]] bool ReadsAsNumber(std::string_view text);

// The control to report as not filled in, or 0. The fields are tested in the
// order first name, last name, address, city, state (a list only), zip code;
// when the first that fails cannot be used the test counts as passed.
[[nodiscard]] int FirstMissingField(const FormEntries& entries);

struct FormatFault {
  int dialog = 0;   // the message to show; 0 when every format passed
  int control = 0;  // the field at fault
};

// The e-mail, zip or postal code and telephone checks, in that order. The zip
// code and the phone are stored in `record` as their checks read them,
// normalised once accepted, also when a later check fails; a check that is
// not reached stores nothing.
[[nodiscard]] FormatFault CheckFieldFormats(const FormEntries& entries, settings::UserInfo& record);

}  // namespace userinfo
