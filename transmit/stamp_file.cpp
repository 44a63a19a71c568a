#include "transmit/stamp_file.h"

#include <cstring>
#include <string>

#include "platform/dialog/message_box.h"
#include "platform/files/paths.h"
#include "platform/files/temp_files.h"
#include "platform/profile/private_profile.h"
#include "platform/profile/profile_document.h"
#include "platform/strings/load_string.h"
#include "resources/string_ids.h"
#include "settings/profile_fields.h"
#include "transmit/registration_form.h"
#include "transmit/user_identifier.h"

namespace transmit {
namespace {

using settings::RegistrationContext;

std::string Flag(std::int32_t allowed) { return allowed == 0 ? "1" : "0"; }

struct StampEntry {
  const char* key;
  std::string (*value)(const RegistrationContext& context);
};

// The fixed entries in the order the maker reads them. The consent flags are
// written inverted ("no ... contact"), and so is "Vuvozeri rental" despite its key.
const StampEntry kStampEntries[] = {
    {"Run Count", [](const RegistrationContext&) { return std::string("1"); }},
    {"User Identification", [](const RegistrationContext& c) { return c.user_info.user_identifier.str(); }},
    {"FirstName", [](const RegistrationContext& c) { return c.user_info.first_name.str(); }},
    {"Initial", [](const RegistrationContext& c) { return c.user_info.middle_initial.str(); }},
    {"LastName", [](const RegistrationContext& c) { return c.user_info.last_name.str(); }},
    {"Company", [](const RegistrationContext& c) { return c.user_info.company.str(); }},
    {"Address", [](const RegistrationContext& c) { return c.user_info.address.str(); }},
    {"address2", [](const RegistrationContext& c) { return c.user_info.address2.str(); }},
    {"address3", [](const RegistrationContext& c) { return c.user_info.address3.str(); }},
    {"City", [](const RegistrationContext& c) { return c.user_info.city.str(); }},
    {"Country", [](const RegistrationContext& c) { return c.user_info.country_abbreviation.str(); }},
    {"State", [](const RegistrationContext& c) { return c.user_info.state_abbreviation.str(); }},
    {"Zip", [](const RegistrationContext& c) { return c.user_info.zip_code.str(); }},
    {"Phone", [](const RegistrationContext& c) { return c.user_info.phone.str(); }},
    {"Phone Extension", [](const RegistrationContext& c) { return c.user_info.phone_extension.str(); }},
    {"Email", [](const RegistrationContext& c) { return c.user_info.email.str(); }},
    {"Email2", [](const RegistrationContext& c) { return c.user_info.email2.str(); }},
    {"Gender", [](const RegistrationContext& c) { return c.user_info.gender.str(); }},
    {"Address Type", [](const RegistrationContext& c) { return c.user_info.address_type.str(); }},
    {"Phone Type", [](const RegistrationContext& c) { return c.user_info.phone_type.str(); }},
    {"Use", [](const RegistrationContext& c) { return c.user_info.use.str(); }},
    {"no email contact", [](const RegistrationContext& c) { return Flag(c.user_info.email_contact); }},
    {"no mail contact", [](const RegistrationContext& c) { return Flag(c.user_info.mail_contact); }},
    {"no phone contact", [](const RegistrationContext& c) { return Flag(c.user_info.phone_contact); }},
    {"no email rental", [](const RegistrationContext& c) { return Flag(c.user_info.email_rental); }},
    {"no mail rental", [](const RegistrationContext& c) { return Flag(c.user_info.mail_rental); }},
    {"no phone rental", [](const RegistrationContext& c) { return Flag(c.user_info.phone_rental); }},
    {"Vuvozeri rental", [](const RegistrationContext& c) { return Flag(c.user_info.vuvozeri_rental); }},
    {"Serial Number", [](const RegistrationContext& c) { return c.product_info.sku.str(); }},
    {"ProductVersion", [](const RegistrationContext& c) { return c.product_info.version.str(); }},
    {"Vexa EXE type", [](const RegistrationContext& c) { return c.client_program_info.exe_type.str(); }},
    {"Vexa EXE Version", [](const RegistrationContext& c) { return c.client_program_info.exe_version.str(); }},
    {"Vexa Source", [](const RegistrationContext& c) { return c.client_program_info.transmit_type.str(); }},
    {"reminder active", [](const RegistrationContext& c) { return std::to_string(c.client_program_info.activate_reminder_mode); }},
    {"launch count", [](const RegistrationContext& c) { return std::to_string(c.client_program_info.launch_count); }},
    {"reminder display count", [](const RegistrationContext& c) { return std::to_string(c.client_program_info.reminder_display_count); }},
    {"register count", [](const RegistrationContext& c) { return std::to_string(c.client_program_info.register_count); }},
    {"display count", [](const RegistrationContext& c) { return std::to_string(c.client_program_info.display_count); }},
    {"PrimaryAndSubLangID", [](const RegistrationContext& c) { return c.locale_text.str(); }},
};
static_assert(std::size(kStampEntries) == 39);

constexpr platform::DWORD kQuestionnaireKeyListSize = 512;
constexpr platform::DWORD kQuestionnaireValueSize = 256;

// The entries an answer must not replace: the serial number the file is
// checked by after writing, and the identifier the receiver knows the
// customer by. Any other answer replaces the fixed entry of its name in
// place, as a questionnaire may be the only source of "Use" or "Address Type".
constexpr const char* kProtectedEntries[] = {"Serial Number", "User Identification"};

bool IsProtectedEntry(const char* key) {
  const std::string folded = platform::FoldCase(key);
  for (const char* entry : kProtectedEntries) {
    if (platform::FoldCase(entry) == folded) return true;
  }
  return false;
}

// Copies the questionnaire's answers from the data file. The key list is read
// into 512 characters; a name the list cut short is not copied.
void CopyQuestionnaire(const RegistrationContext& context, const char* path) {
  const char* section = context.dialog_settings.questionnaire_section_name.c_str();
  const char* data_file = context.data_file_path.c_str();
  char keys[kQuestionnaireKeyListSize];
  const platform::DWORD count = platform::GetPrivateProfileStringA(section, nullptr, "", keys,
                                                                   sizeof keys, data_file);
  if (count == 0) return;
  const bool cut = count == sizeof keys - 2;
  for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
    const bool last = key[std::strlen(key) + 1] == '\0';
    if (cut && last) break;
    if (IsProtectedEntry(key)) continue;
    settings::FixedText<kQuestionnaireValueSize> value;
    settings::ReadText(section, key, "", value, data_file);
    settings::WriteText(kStampSection, key, value, path);
  }
}

}  // namespace

int MakeStampFileName(char* path) {
  path[0] = '\0';
  char prefix[16];
  if (platform::LoadStringA(resources::kIdsStampFilePrefix, prefix, sizeof prefix) == 0) return -1;
  char directory[257];
  const platform::DWORD length = platform::GetTempPathA(256, directory);
  if (length == 0 || length > 256) return -1;
  if (platform::GetTempFileNameA(directory, prefix, 0, path) == 0) {
    path[0] = '\0';
    return -1;
  }
  return 0;
}

int WriteStampFile(RegistrationContext& context, char* path, std::size_t capacity) {
  char made[kStampPathCapacity];
  if (path == nullptr || capacity == 0) return -1;
  path[0] = '\0';
  if (MakeStampFileName(made) != 0) return -1;
  if (std::strlen(made) >= capacity) {
    platform::DeleteFileA(made);
    return -1;
  }
  std::memcpy(path, made, std::strlen(made) + 1);

  GetUserIdentifier(context);
  for (const StampEntry& entry : kStampEntries) {
    settings::WriteText(kStampSection, entry.key, entry.value(context), path);
  }
  CopyQuestionnaire(context, path);
  return platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
}

int VerifyStampFile(void* owner, const char* path, const char* expected_serial) {
  char serial[128] = {};
  // A file that is not there cannot pass, even against an empty serial number.
  const bool exists = platform::FileExists(path);
  if (exists) {
    platform::GetPrivateProfileStringA(kStampSection, "Serial Number", "", serial, sizeof serial,
                                       path);
  }
  if (exists && std::strcmp(serial, expected_serial == nullptr ? "" : expected_serial) == 0) {
    return 1;
  }
  const std::string text = platform::LoadStringText(resources::kIdsStampWriteError);
  platform::MessageBoxA(owner, text.c_str(), nullptr, platform::kMbOk);
  return 0;
}

int DeleteStampFile(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  return platform::DeleteFileA(path) ? 0 : -1;
}

void RemoveFilesOfEndedRuns() {
  char directory[257];
  const platform::DWORD length = platform::GetTempPathA(256, directory);
  if (length == 0 || length > 256) return;
  char prefix[16];
  if (platform::LoadStringA(resources::kIdsStampFilePrefix, prefix, sizeof prefix) != 0) {
    (void)platform::RemoveTempFilesOfEndedRuns(directory, prefix);
  }
  (void)platform::RemoveTempFilesOfEndedRuns(directory, kFormFilePrefix);
}

}  // namespace transmit
