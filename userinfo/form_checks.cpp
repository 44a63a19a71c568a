#include "userinfo/form_checks.h"

#include "platform/base/ascii_case.h"
#include "resources/control_ids.h"
#include "userinfo/format_machines.h"

namespace userinfo {
namespace {

bool Is(std::string_view abbreviation, const char* expected) {
  return platform::CompareIgnoringCase(abbreviation, expected) == 0;
}

bool IsDecimalBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The normalisers write at most 12 characters; the form has always given them this much.
constexpr std::size_t kNormalisedSize = 256;

template <std::size_t N>
void StoreNormalised(void (*format)(const char*, char*, std::size_t), const std::string& text,
                     settings::FixedText<N>& member) {
  char normalised[kNormalisedSize];
  format(text.c_str(), normalised, sizeof normalised);
  member = normalised;
}

}  // namespace

int FormVariant(std::string_view country_abbreviation) {
  if (Is(country_abbreviation, "USA")) return resources::kDialogFormUsa;
  if (Is(country_abbreviation, "CAN")) return resources::kDialogFormCanada;
  if (Is(country_abbreviation, "DEU")) return resources::kDialogFormGermany;
  if (Is(country_abbreviation, "FRA") || Is(country_abbreviation, "FXX")) return resources::kDialogFormFrance;
  return resources::kDialogFormOther;
}

bool NeedsEmailQuestion(const FormEntries& entries, bool email_declined) {
  if (email_declined) return false;
  return !entries.email.usable || entries.email.text.empty();
}

bool ReadsAsNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsDecimalBlank(text[at])) ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (text[at] != '0') return true;
  }
  return false;
}

int FirstMissingField(const FormEntries& entries) {
  struct Required {
    const FormField* field;
    int control;
    bool name;
  };
  const Required required[] = {
      {&entries.first_name, resources::kFormFirstName, true},
      {&entries.last_name, resources::kFormLastName, true},
      {&entries.address, resources::kFormAddress, false},
      {&entries.city, resources::kFormCity, false},
      {entries.state_is_list ? &entries.state : nullptr, resources::kFormState, false},
      {&entries.zip_code, resources::kFormZipCode, false},
  };
  for (const Required& each : required) {
    if (each.field == nullptr) continue;
    const std::string& text = each.field->text;
    if (!text.empty() && !(each.name && ReadsAsNumber(text))) continue;
    // A field the customer cannot reach is not asked for, and ends the test.
    return each.field->usable ? each.control : 0;
  }
  return 0;
}

FormatFault CheckFieldFormats(const FormEntries& entries, settings::UserInfo& record) {
  if (!entries.email.text.empty() && IsValidEmailAddress(entries.email.text.c_str()) == 0) {
    return {resources::kDialogBadEmail, resources::kFormEmail};
  }

  record.zip_code = entries.zip_code_text;
  const std::string& country = entries.country_abbreviation;
  if (!entries.zip_code_text.empty() && !country.empty()) {
    if (Is(country, "USA")) {
      if (IsValidUsZipCode(entries.zip_code_text.c_str()) == 0) {
        return {resources::kDialogBadZipCode, resources::kFormZipCode};
      }
      StoreNormalised(FormatUsZipCode, entries.zip_code_text, record.zip_code);
    } else if (Is(country, "CAN")) {
      if (IsValidCanadianPostalCode(entries.zip_code_text.c_str()) == 0) {
        return {resources::kDialogBadPostalCode, resources::kFormZipCode};
      }
      StoreNormalised(FormatCanadianPostalCode, entries.zip_code_text, record.zip_code);
    }
  }

  record.phone = entries.phone;
  if (!entries.phone.empty() && (Is(country, "USA") || Is(country, "CAN"))) {
    if (IsValidPhoneNumber(entries.phone.c_str()) == 0) {
      return {resources::kDialogBadPhone, resources::kFormPhone};
    }
    StoreNormalised(FormatPhoneNumber, entries.phone, record.phone);
  }
  return {};
}

}  // namespace userinfo
