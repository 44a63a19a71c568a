// The product's branding and dialog settings (section "Vexa Dialog GUI" of the
// settings file), the revision addendum, and the locale value of the data file.
#pragma once

#include <cstdint>

#include "platform/base/fixed_text.h"
#include "platform/base/win_types.h"
#include "settings/source_kind.h"

namespace settings {

using platform::FixedText;

inline constexpr char kDialogSection[] = "Vexa Dialog GUI";
// Older settings files carry the product and branding keys here.
inline constexpr char kOlderDialogSection[] = "Register Options";

struct DialogSettings {
  FixedText<128> product_name;
  FixedText<128> product_parent;
  FixedText<128> product_family;
  FixedText<64> company_name;
  FixedText<64> brand_name;
  FixedText<80> program_manager_group_name;
  FixedText<80> program_manager_icon_name;
  FixedText<8> insist_on_email;
  std::int32_t trial_variant = 0;
  std::int32_t allow_mail_fax = 0;
  FixedText<8> no_mail_variant;
  FixedText<16> bitmap_variant;
  FixedText<260> questionnaire_dll;
  FixedText<64> questionnaire_section_name;
};

// Reads "Vexa Dialog GUI" and returns the characters read into the text
// members, defaults included; 0 and the record untouched when the file does
// not exist or `kind` is not an INI file. A file without that section but with
// "Register Options" gives the seven product and branding keys from there.
int ReadDialogSettings(DialogSettings& record, const char* settings_file, SourceKind kind);

// "revision" of "Product Identification Addenda"; the characters read, 0 when
// the file does not exist.
int ReadRevision(FixedText<8>& revision, const char* settings_file);

// "%d,%d" of the primary language and the sublanguage of `language`.
[[nodiscard]] FixedText<32> LocaleText(platform::LANGID language);

// "PrimaryAndSubLangID" of section "locale" in the data file.
void WriteLocale(const char* locale_text, const char* data_file);

}  // namespace settings
