#include "settings/dialog_settings.h"

#include <cstdio>

#include "platform/files/paths.h"
#include "platform/profile/profile_store.h"
#include "platform/system/language.h"
#include "settings/profile_fields.h"

namespace settings {
namespace {

int ReadBranding(DialogSettings& record, const char* section, const char* file) {
  int total = 0;
  total += ReadText(section, "Product Name", "", record.product_name, file);
  total += ReadText(section, "Product Parent", "", record.product_parent, file);
  total += ReadText(section, "Product Family", "", record.product_family, file);
  total += ReadText(section, "Company Name", "", record.company_name, file);
  total += ReadText(section, "Brand Name", "", record.brand_name, file);
  total += ReadText(section, "Program Manager Group Name", "", record.program_manager_group_name, file);
  total += ReadText(section, "Program Manager Icon Name", "", record.program_manager_icon_name, file);
  return total;
}

bool HasSection(const char* file, const char* section) {
  const auto document = platform::LoadProfileFile(platform::ResolveProfilePath(file));
  return document != nullptr && document->HasSection(section);
}

}  // namespace

int ReadDialogSettings(DialogSettings& record, const char* settings_file, SourceKind kind) {
  if (kind != SourceKind::IniFile || !platform::FileExists(settings_file)) return 0;
  const char* file = settings_file;
  int total = ReadBranding(record, kDialogSection, file);
  total += ReadText(kDialogSection, "Insist On EMail", "", record.insist_on_email, file);
  ReadInteger(kDialogSection, "trial variant", 0, record.trial_variant, file);
  ReadInteger(kDialogSection, "allow Mail/FAX", 0, record.allow_mail_fax, file);
  total += ReadText(kDialogSection, "questionnaire DLL", "", record.questionnaire_dll, file);
  total += ReadText(kDialogSection, "questionnaire section name", "STAMP",
                    record.questionnaire_section_name, file);
  total += ReadText(kDialogSection, "no mail variant", "", record.no_mail_variant, file);
  total += ReadText(kDialogSection, "bitmap variant", "QH", record.bitmap_variant, file);

  // An older file names the product only in "Register Options".
  if (!HasSection(file, kDialogSection) && HasSection(file, kOlderDialogSection)) {
    total += ReadBranding(record, kOlderDialogSection, file);
  }
  return total;
}

int ReadRevision(FixedText<8>& revision, const char* settings_file) {
  if (!platform::FileExists(settings_file)) return 0;
  return static_cast<int>(
      ReadText("Product Identification Addenda", "revision", "", revision, settings_file));
}

FixedText<32> LocaleText(platform::LANGID language) {
  char text[32];
  std::snprintf(text, sizeof text, "%u,%u", platform::PrimaryLanguage(language),
                platform::SubLanguage(language));
  return FixedText<32>(text);
}

void WriteLocale(const char* locale_text, const char* data_file) {
  platform::WritePrivateProfileStringA("locale", "PrimaryAndSubLangID", locale_text, data_file);
}

}  // namespace settings
