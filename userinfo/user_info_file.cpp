#include "userinfo/user_info_file.h"

#include <cstdint>

#include "platform/base/ascii_case.h"
#include "platform/base/win_types.h"
#include "platform/files/paths.h"
#include "settings/country_tables.h"
#include "settings/profile_fields.h"

namespace userinfo {
namespace {

using settings::AbbreviationAfterBar;
using settings::DefaultCountryFromLanguage;
using settings::FindNameByAbbreviation;
using settings::FindNameBySelector;
using settings::kCountriesSection;
using settings::SourceKind;
using settings::UserInfo;

// The stored texts in the order they are read and written.
template <typename Record, typename Visit>
void ForEachTextKey(Record& record, Visit visit) {
  visit("firstname", record.first_name);
  visit("middle initial", record.middle_initial);
  visit("lastname", record.last_name);
  visit("company", record.company);
  visit("address", record.address);
  visit("address2", record.address2);
  visit("address3", record.address3);
  visit("city", record.city);
  visit("Country", record.country);
  visit("country abbr", record.country_abbreviation);
  visit("state", record.state);
  visit("state abbr", record.state_abbreviation);
  visit("zip code", record.zip_code);
  visit("phone", record.phone);
  visit("phone extension", record.phone_extension);
  visit("dialout prefix", record.dialout_prefix);
  visit("use dialout prefix", record.use_dialout_prefix);
  visit("email", record.email);
  visit("email2", record.email2);
  visit("Gender", record.gender);
  visit("Address Type", record.address_type);
  visit("Phone Type", record.phone_type);
  visit("Use", record.use);
}

struct IntegerKey {
  const char* key;
  std::int32_t UserInfo::*member;
};

// The first seven are the contact and sharing flags; the age answers follow.
constexpr IntegerKey kIntegerKeys[] = {
    {"email contact", &UserInfo::email_contact},
    {"mail contact", &UserInfo::mail_contact},
    {"phone contact", &UserInfo::phone_contact},
    {"email rental", &UserInfo::email_rental},
    {"mail rental", &UserInfo::mail_rental},
    {"phone rental", &UserInfo::phone_rental},
    {"Vuvozeri rental", &UserInfo::vuvozeri_rental},
    {"12 years or younger", &UserInfo::twelve_or_younger},
    {"13 years or older", &UserInfo::thirteen_or_older},
    {"adult reg. child", &UserInfo::adult_registering_child},
};
constexpr std::size_t kContactFlagCount = 7;

void ReadIntegers(UserInfo& record, std::size_t count, const char* file) {
  for (std::size_t i = 0; i < count; ++i) {
    const IntegerKey& row = kIntegerKeys[i];
    settings::ReadInteger(kUserInfoSection, row.key, record.*row.member, record.*row.member, file);
  }
}

void WriteIntegers(const UserInfo& record, std::size_t count, const char* file) {
  for (std::size_t i = 0; i < count; ++i) {
    const IntegerKey& row = kIntegerKeys[i];
    settings::WriteInteger(kUserInfoSection, row.key, record.*row.member, file);
  }
}

void DeriveNames(UserInfo& record) {
  if (record.country_abbreviation.empty()) {
    if (!record.country.empty()) {
      AbbreviationAfterBar(record.country.c_str(), record.country_abbreviation);
    } else {
      DefaultCountryFromLanguage(record.country_abbreviation);
    }
  }
  FindNameByAbbreviation(kCountriesSection, record.country_abbreviation.c_str(),
                         record.country_display_name);
  if (record.state_abbreviation.empty() && !record.state.empty()) {
    AbbreviationAfterBar(record.state.c_str(), record.state_abbreviation);
  }
  // Any country whose abbreviation names a section gets a state display name.
  FindNameByAbbreviation(record.country_abbreviation.c_str(), record.state_abbreviation.c_str(),
                         record.state_display_name);
}

bool IsAbbreviation(const settings::FixedText<8>& abbreviation, const char* expected) {
  return platform::CompareIgnoringCase(abbreviation.view(), expected) == 0;
}

void ResolveStoredNames(UserInfo& record) {
  FindNameBySelector(0, record.country_abbreviation.c_str(), record.country);
  if (IsAbbreviation(record.country_abbreviation, "USA")) {
    FindNameBySelector(1, record.state_abbreviation.c_str(), record.state);
  } else if (IsAbbreviation(record.country_abbreviation, "CAN")) {
    FindNameBySelector(2, record.state_abbreviation.c_str(), record.state);
  }
  // The lookup copies whole keys only, but a file's key may end inside a character.
  record.country.Settle();
  record.state.Settle();
}

}  // namespace

void ReadContactDefaults(UserInfo& record, const char* settings_file, SourceKind kind) {
  if (kind != SourceKind::IniFile) return;
  ReadIntegers(record, kContactFlagCount, settings_file);
}

int ReadUserInfo(UserInfo& record, const char* data_file, SourceKind kind) {
  int total = 0;
  if (kind == SourceKind::IniFile && platform::FileExists(data_file)) {
    ForEachTextKey(record, [&](const char* key, auto& member) {
      total += static_cast<int>(settings::ReadText(kUserInfoSection, key, "", member, data_file));
    });
    ReadIntegers(record, std::size(kIntegerKeys), data_file);
  }
  DeriveNames(record);
  return total;
}

void WriteUserInfo(UserInfo& record, const char* data_file, SourceKind kind) {
  ResolveStoredNames(record);
  if (kind != SourceKind::IniFile) return;
  ForEachTextKey(record, [&](const char* key, const auto& member) {
    settings::WriteText(kUserInfoSection, key, member.view(), data_file);
  });
  WriteIntegers(record, std::size(kIntegerKeys), data_file);
}

void WriteContactFlags(UserInfo& record, const char* data_file, SourceKind kind) {
  ResolveStoredNames(record);
  if (kind != SourceKind::IniFile) return;
  WriteIntegers(record, kContactFlagCount, data_file);
}

int LoadUserInfo(UserInfo& record, const settings::ProductIdentification& identification) {
  char path[platform::kMaxPath];
  int total = 0;
  for (const settings::DataFileLocation* location : settings::kDataFileLocations) {
    // A location that cannot be resolved reads as a missing file.
    const bool resolved = settings::ResolveLocation(path, sizeof path, *location, identification);
    if (resolved && location == &settings::kVersionLevel) {
      WriteContactFlags(record, path, SourceKind::IniFile);
    }
    if (!resolved) path[0] = '\0';
    total = ReadUserInfo(record, path, SourceKind::IniFile);
    if (total != 0) return total;
  }
  return total;
}

void SaveUserInfo(UserInfo& record, const settings::ProductIdentification& identification,
                  settings::Flush flush) {
  char path[platform::kMaxPath];
  for (const settings::DataFileLocation* location : settings::kDataFileLocations) {
    if (!settings::ResolveLocation(path, sizeof path, *location, identification)) continue;
    settings::CreateDirectoriesForFile(path);
    WriteUserInfo(record, path, SourceKind::IniFile);
    if (flush == settings::Flush::Yes) settings::FlushFile(path);
  }
}

}  // namespace userinfo
