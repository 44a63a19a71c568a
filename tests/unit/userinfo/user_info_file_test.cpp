#include "userinfo/user_info_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/profile/private_profile.h"
#include "platform/system/system_info.h"
#include "settings/product_identification.h"
#include "tests/support/temp_root.h"

namespace {

using settings::SourceKind;
using settings::UserInfo;
using testing_support::ReadFile;
using testing_support::TempRoot;
using testing_support::WriteFile;

constexpr char kSection[] = "Basic User Info (Vexa)";

constexpr char kTable[] =
    "[countries]\r\n"
    "United States=USA\r\n"
    "Canada=CAN\r\n"
    "Mexico=MEX\r\n"
    "[USA]\r\n"
    "Georgia=GA\r\n"
    "New York=NY\r\n"
    "[CAN]\r\n"
    "British Columbia=BC\r\n"
    "[MEX]\r\n"
    "Jalisco=JAL\r\n";

class UserInfoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(root_.File("cou_sta.ini"), kTable);
    previous_ = platform::CurrentSystemOverrides();
    platform::SystemOverrides overrides = previous_;
    overrides.locale = "en_GB.UTF-8";
    platform::SetSystemOverrides(overrides);
    identification_.company = "Vexa";
    identification_.family = "Tools";
    identification_.product = "Planner";
    identification_.version = "2.0";
  }
  void TearDown() override { platform::SetSystemOverrides(previous_); }

  std::string Location(const settings::DataFileLocation& location) {
    char path[260];
    EXPECT_TRUE(settings::ResolveLocation(path, sizeof path, location, identification_));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  std::string Value(const std::string& file, const char* key) {
    char value[256];
    platform::GetPrivateProfileStringA(kSection, key, "<absent>", value, sizeof value,
                                       file.c_str());
    return value;
  }

  TempRoot root_;
  platform::SystemOverrides previous_;
  settings::ProductIdentification identification_;
};

// Every stored member, filled past its width, with the width it has.
template <typename Visit>
void ForEachStoredText(UserInfo& record, Visit visit) {
  visit(record.first_name); visit(record.middle_initial); visit(record.last_name);
  visit(record.company); visit(record.address); visit(record.address2); visit(record.address3);
  visit(record.city); visit(record.state); visit(record.country); visit(record.zip_code);
  visit(record.phone); visit(record.phone_extension); visit(record.email); visit(record.email2);
  visit(record.gender); visit(record.address_type); visit(record.phone_type); visit(record.use);
  visit(record.country_abbreviation); visit(record.state_abbreviation);
  visit(record.dialout_prefix); visit(record.use_dialout_prefix);
}

TEST_F(UserInfoFileTest, WrittenRecordReadsBackCutToWidthWithIntegersUnchanged) {
  const std::string file = root_.File("data/VEXA.INI");
  UserInfo written;
  char letter = 'a';
  std::vector<std::string> originals;
  ForEachStoredText(written, [&](auto& member) {
    // Longer than any field, and with a two-byte character across the last byte.
    std::string text(member.kCapacity - 2, letter++);
    text += "\xC3\xA9 and more";
    originals.push_back(text);
    // Assign to a wider buffer first so that the write itself carries the whole text.
    member = text;
  });
  written.country_abbreviation = "ZZZ";  // no table entry: the texts stay as they are
  written.state_abbreviation = "QQ";
  std::int32_t value = -40000;
  for (std::int32_t* flag :
       {&written.email_contact, &written.mail_contact, &written.phone_contact,
        &written.twelve_or_younger, &written.thirteen_or_older, &written.adult_registering_child,
        &written.email_rental, &written.mail_rental, &written.phone_rental,
        &written.vuvozeri_rental}) {
    *flag = value;
    value += 12345;
  }
  const UserInfo expected = written;

  userinfo::WriteUserInfo(written, file.c_str(), SourceKind::IniFile);
  UserInfo read;
  EXPECT_GT(userinfo::ReadUserInfo(read, file.c_str(), SourceKind::IniFile), 0);

  UserInfo expected_copy = expected;
  std::vector<std::string> got, want;
  ForEachStoredText(read, [&](auto& member) { got.push_back(member.str()); });
  ForEachStoredText(expected_copy, [&](auto& member) { want.push_back(member.str()); });
  EXPECT_EQ(got, want);
  for (const std::string& text : got) EXPECT_EQ(text.find('\xC3'), std::string::npos);
  EXPECT_EQ(read.email_contact, expected.email_contact);
  EXPECT_EQ(read.mail_contact, expected.mail_contact);
  EXPECT_EQ(read.phone_contact, expected.phone_contact);
  EXPECT_EQ(read.twelve_or_younger, expected.twelve_or_younger);
  EXPECT_EQ(read.thirteen_or_older, expected.thirteen_or_older);
  EXPECT_EQ(read.adult_registering_child, expected.adult_registering_child);
  EXPECT_EQ(read.email_rental, expected.email_rental);
  EXPECT_EQ(read.mail_rental, expected.mail_rental);
  EXPECT_EQ(read.phone_rental, expected.phone_rental);
  EXPECT_EQ(read.vuvozeri_rental, expected.vuvozeri_rental);
}

TEST_F(UserInfoFileTest, TextsLongerThanTheirMembersInTheFileAreCut) {
  const std::string file = root_.File("data/VEXA.INI");
  WriteFile(file, "[Basic User Info (Vexa)]\r\nmiddle initial=ABCDEFGHIJKLMNOP\r\nzip code=" +
                      std::string(5000, '9') + "\r\n");
  UserInfo record;
  EXPECT_EQ(userinfo::ReadUserInfo(record, file.c_str(), SourceKind::IniFile), 7 + 15);
  EXPECT_EQ(record.middle_initial, "ABCDEFG");
  EXPECT_EQ(record.zip_code, std::string(15, '9'));
}

TEST_F(UserInfoFileTest, WrittenSectionKeepsItsKeyOrder) {
  const std::string file = root_.File("data/VEXA.INI");
  UserInfo record;
  record.first_name = "Ada";
  record.last_name = "Lovelace";
  record.country_abbreviation = "USA";
  record.state_abbreviation = "NY";
  record.state = "N.Y.";
  record.email_contact = 1;
  record.thirteen_or_older = 1;
  userinfo::WriteUserInfo(record, file.c_str(), SourceKind::IniFile);
  // The record reaches the file at a flush, as the program's save makes one.
  (void)platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  EXPECT_EQ(ReadFile(file),
            "[Basic User Info (Vexa)]\r\n"
            "firstname=Ada\r\nmiddle initial=\r\nlastname=Lovelace\r\ncompany=\r\naddress=\r\n"
            "address2=\r\naddress3=\r\ncity=\r\nCountry=United States\r\ncountry abbr=USA\r\n"
            "state=New York\r\nstate abbr=NY\r\nzip code=\r\nphone=\r\nphone extension=\r\n"
            "dialout prefix=\r\nuse dialout prefix=\r\nemail=\r\nemail2=\r\nGender=\r\n"
            "Address Type=\r\nPhone Type=\r\nUse=\r\n"
            "email contact=1\r\nmail contact=0\r\nphone contact=0\r\nemail rental=0\r\n"
            "mail rental=0\r\nphone rental=0\r\nVuvozeri rental=0\r\n12 years or younger=0\r\n"
            "13 years or older=1\r\nadult reg. child=0\r\n");
}

TEST_F(UserInfoFileTest, WritingResolvesCountryAndStateTexts) {
  struct Case {
    const char* name;
    const char* country_abbreviation;
    const char* state_abbreviation;
    const char* country;
    const char* state;
  } cases[] = {
      {"United States state", "USA", "GA", "United States", "Georgia"},
      {"lower-case country still picks the section", "usa", "GA", "as typed", "Georgia"},
      {"Canadian province", "CAN", "BC", "Canada", "British Columbia"},
      {"other country keeps its state text", "MEX", "JAL", "Mexico", "as typed"},
      {"unknown abbreviations keep both", "USA", "XX", "United States", "as typed"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    UserInfo record;
    record.country = "as typed";
    record.state = "as typed";
    record.country_abbreviation = row.country_abbreviation;
    record.state_abbreviation = row.state_abbreviation;
    const std::string file = root_.File("resolve.ini");
    userinfo::WriteUserInfo(record, file.c_str(), SourceKind::IniFile);
    EXPECT_EQ(Value(file, "Country"), row.country);
    EXPECT_EQ(Value(file, "state"), row.state);
    EXPECT_EQ(record.state, row.state);
  }
}

TEST_F(UserInfoFileTest, ReadingDerivesAbbreviationsAndDisplayNames) {
  struct Case {
    const char* name;
    std::string section;
    const char* country_abbreviation;
    const char* country_display_name;
    const char* state_abbreviation;
    const char* state_display_name;
  } cases[] = {
      {"name and bar", "Country=Canada|CAN\r\nstate=British Columbia|BC\r\n", "CAN", "Canada", "BC",
       "British Columbia"},
      {"stored abbreviations win", "Country=Canada|CAN\r\ncountry abbr=usa\r\nstate abbr=ny\r\n",
       "usa", "United States", "ny", "New York"},
      {"nothing stored: the language decides", "firstname=Ada\r\n", "GBR", "", "", ""},
      {"a country text without bar stays without abbreviation", "Country=Atlantis\r\n", "", "",
       "", ""},
      {"any section gives state names", "country abbr=MEX\r\nstate abbr=JAL\r\n", "MEX", "Mexico",
       "JAL", "Jalisco"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string file = root_.File("derive.ini");
    WriteFile(file, "[Basic User Info (Vexa)]\r\n" + row.section);
    UserInfo record;
    userinfo::ReadUserInfo(record, file.c_str(), SourceKind::IniFile);
    EXPECT_EQ(record.country_abbreviation, row.country_abbreviation);
    EXPECT_EQ(record.country_display_name, row.country_display_name);
    EXPECT_EQ(record.state_abbreviation, row.state_abbreviation);
    EXPECT_EQ(record.state_display_name, row.state_display_name);
  }
}

TEST_F(UserInfoFileTest, MissingFileOrOtherKindReadsNothingButStillDerives) {
  UserInfo record;
  record.first_name = "kept";
  record.mail_contact = 7;
  EXPECT_EQ(userinfo::ReadUserInfo(record, root_.File("none.ini").c_str(), SourceKind::IniFile), 0);
  EXPECT_EQ(record.first_name, "kept");
  EXPECT_EQ(record.mail_contact, 7);
  EXPECT_EQ(record.country_abbreviation, "GBR");

  const std::string file = root_.File("data.ini");
  WriteFile(file, "[Basic User Info (Vexa)]\r\nfirstname=Ada\r\ncountry abbr=CAN\r\n");
  UserInfo other;
  EXPECT_EQ(userinfo::ReadUserInfo(other, file.c_str(), SourceKind::None), 0);
  EXPECT_TRUE(other.first_name.empty());
  EXPECT_EQ(other.country_abbreviation, "GBR");

  other.country_abbreviation = "CAN";
  userinfo::WriteUserInfo(other, file.c_str(), SourceKind::None);
  EXPECT_EQ(other.country, "Canada");  // resolved, though nothing is written
  EXPECT_EQ(Value(file, "Country"), "<absent>");
}

TEST_F(UserInfoFileTest, AbsentIntegerKeysKeepTheMembersAndOnlyIntegersCountAsEmpty) {
  const std::string file = root_.File("data.ini");
  WriteFile(file, "[Basic User Info (Vexa)]\r\nemail contact=1\r\nphone rental=0\r\n");
  UserInfo record;
  record.mail_contact = 5;
  record.phone_rental = 5;
  EXPECT_EQ(userinfo::ReadUserInfo(record, file.c_str(), SourceKind::IniFile), 0);
  EXPECT_EQ(record.email_contact, 1);
  EXPECT_EQ(record.mail_contact, 5);
  EXPECT_EQ(record.phone_rental, 0);
}

TEST_F(UserInfoFileTest, ContactDefaultsReadOnlyTheSevenFlags) {
  const std::string file = root_.File("vexa32.ini");
  WriteFile(file,
            "[Basic User Info (Vexa)]\r\nemail contact=1\r\nmail rental=1\r\n"
            "Vuvozeri rental=1\r\n13 years or older=1\r\nfirstname=Ada\r\n");
  UserInfo record;
  record.phone_contact = 3;
  userinfo::ReadContactDefaults(record, file.c_str(), SourceKind::IniFile);
  EXPECT_EQ(record.email_contact, 1);
  EXPECT_EQ(record.mail_rental, 1);
  EXPECT_EQ(record.vuvozeri_rental, 1);
  EXPECT_EQ(record.phone_contact, 3);
  EXPECT_EQ(record.thirteen_or_older, 0);
  EXPECT_TRUE(record.first_name.empty());
}

TEST_F(UserInfoFileTest, LoadStopsAtTheFirstLocationWithUserText) {
  const std::string version = Location(settings::kVersionLevel);
  const std::string product = Location(settings::kProductLevel);
  const std::string company = Location(settings::kCompanyLevel);
  WriteFile(version, "[Basic User Info (Vexa)]\r\nfirstname=Version\r\nemail contact=0\r\n");
  WriteFile(company, "[Basic User Info (Vexa)]\r\nfirstname=Company\r\nlastname=Only\r\n");

  UserInfo record;
  record.email_contact = 1;  // the settings file's default
  EXPECT_EQ(userinfo::LoadUserInfo(record, identification_), 7);
  EXPECT_EQ(record.first_name, "Version");
  EXPECT_TRUE(record.last_name.empty());
  // The version level received the defaults before it was read.
  EXPECT_EQ(record.email_contact, 1);
  EXPECT_EQ(Value(version, "email contact"), "1");
  EXPECT_FALSE(std::filesystem::exists(product));
}

TEST_F(UserInfoFileTest, LoadGoesOnPastFilesWithoutUserText) {
  const std::string version = Location(settings::kVersionLevel);
  const std::string product = Location(settings::kProductLevel);
  const std::string company = Location(settings::kCompanyLevel);
  WriteFile(version, "[Basic User Info (Vexa)]\r\nphone contact=1\r\n");
  WriteFile(product,
            "[Basic User Info (Vexa)]\r\nfirstname=Product\r\nemail contact=0\r\nmail contact=1\r\n");
  WriteFile(company, "[Basic User Info (Vexa)]\r\nfirstname=Company\r\n");

  UserInfo record;
  record.email_contact = 1;
  EXPECT_EQ(userinfo::LoadUserInfo(record, identification_), 7);
  EXPECT_EQ(record.first_name, "Product");
  EXPECT_EQ(record.email_contact, 0);  // the stored flags replace the defaults
  EXPECT_EQ(record.mail_contact, 1);
  // The version level's own flag was overwritten by the defaults first.
  EXPECT_EQ(Value(version, "phone contact"), "0");
  EXPECT_EQ(Value(version, "email contact"), "1");
  EXPECT_EQ(Value(product, "email contact"), "0");
}

TEST_F(UserInfoFileTest, LoadWithoutAnyUserTextKeepsDefaultsAndDerives) {
  UserInfo record;
  record.mail_rental = 1;
  EXPECT_EQ(userinfo::LoadUserInfo(record, identification_), 0);
  EXPECT_EQ(record.mail_rental, 1);
  EXPECT_EQ(record.country_abbreviation, "GBR");
}

TEST_F(UserInfoFileTest, SaveWritesEveryLocationAndCreatesItsDirectories) {
  UserInfo record;
  record.first_name = "Ada";
  record.country_abbreviation = "CAN";
  record.state_abbreviation = "BC";
  userinfo::SaveUserInfo(record, identification_, settings::Flush::Yes);
  for (const settings::DataFileLocation* location : settings::kDataFileLocations) {
    const std::string file = Location(*location);
    SCOPED_TRACE(file);
    EXPECT_EQ(Value(file, "firstname"), "Ada");
    EXPECT_EQ(Value(file, "state"), "British Columbia");
  }
}

}  // namespace
