// The customer's record as the run holds it. Its readers and writers are in
// userinfo/; the country tables its derived members come from are in settings/.
#pragma once

#include <cstdint>

#include "platform/base/fixed_text.h"

namespace settings {

using platform::FixedText;

// The record's section in the data files (and its contact defaults in the settings file).
inline constexpr char kUserInfoSection[] = "Basic User Info (Vexa)";

struct UserInfo {
  FixedText<64> user_identifier;
  FixedText<64> first_name;
  FixedText<8> middle_initial;
  FixedText<64> last_name;
  FixedText<128> company;
  FixedText<128> address;
  FixedText<128> address2;
  FixedText<128> address3;
  FixedText<64> city;
  FixedText<64> state;
  FixedText<64> country;
  FixedText<16> zip_code;
  FixedText<32> phone;
  FixedText<16> phone_extension;
  FixedText<128> email;
  FixedText<128> email2;
  FixedText<16> gender;
  FixedText<16> address_type;
  FixedText<16> phone_type;
  FixedText<16> use;
  FixedText<64> country_display_name;
  FixedText<8> country_abbreviation;
  FixedText<64> state_display_name;
  FixedText<8> state_abbreviation;
  FixedText<8> dialout_prefix;
  FixedText<8> use_dialout_prefix;
  std::int32_t email_contact = 0;
  std::int32_t mail_contact = 0;
  std::int32_t phone_contact = 0;
  std::int32_t twelve_or_younger = 0;
  std::int32_t thirteen_or_older = 0;
  std::int32_t adult_registering_child = 0;
  std::int32_t email_rental = 0;
  std::int32_t mail_rental = 0;
  std::int32_t phone_rental = 0;
  std::int32_t vuvozeri_rental = 0;
};

}  // namespace settings
