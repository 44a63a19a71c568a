#include "transmit/stamp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog/message_box.h"
#include "platform/profile/private_profile.h"
#include "tests/unit/transmit/transmit_fixture.h"
#include "transmit/user_identifier.h"

namespace {

using testing_support::ReadFile;
using testing_support::RecordedMessageBoxes;
using testing_support::WriteFile;

// The questionnaire's answers: its own keys, two that only a questionnaire
// asks ("Use", "Address Type") and which replace the record's values in their
// places, and two the file is checked and the customer known by, which an
// answer never replaces.
constexpr char kAnswers[] =
    "[Basic User Info (Vexa)]\r\nfirstname=Ada\r\n"
    "[STAMP]\r\nSURVEYVER=2\r\nserial number=forged\r\nKIDGEN1=F\r\nKIDBDAY1=03/15/2012\r\n"
    "Use=EDUCATION\r\nUSER IDENTIFICATION=forged\r\nAddress Type=HOME\r\n"
    "Favourite feature=Charts, tables\r\n";

class StampFileTest : public testing_support::TransmitTest {};

TEST_F(StampFileTest, FilledInRecordGivesTheFixedEntriesThenTheAnswersReadableByItsOwnerOnly) {
  StoreUserIdentifier(testing_support::kFixedUserIdentifier);
  settings::RegistrationContext context = FilledInContext();
  WriteFile(context.data_file_path.str(), kAnswers);

  char path[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, path, sizeof path);
  const std::filesystem::path written(path);
  EXPECT_EQ(written.parent_path().string() + "/", temp_directory_ + "/");
  EXPECT_EQ(written.filename().string().rfind("REG", 0), 0u);
  EXPECT_EQ(written.extension(), ".tmp");

  EXPECT_EQ(ReadFile(path), ReadFile(VEXA_TEST_GOLDEN_DIR "/stamp.ini"));
  struct stat status {};
  ASSERT_EQ(::stat(path, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(context.user_info.user_identifier, testing_support::kFixedUserIdentifier);
  EXPECT_EQ(transmit::VerifyStampFile(nullptr, path, "PLN-200-EN"), 1);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(StampFileTest, ConsentFlagsAreWrittenInverted) {
  settings::RegistrationContext context = FilledInContext();
  context.user_info.email_contact = 0;
  context.user_info.phone_rental = 5;
  context.user_info.vuvozeri_rental = 1;
  char path[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, path, sizeof path);
  auto value = [&](const char* key) {
    char text[64];
    platform::GetPrivateProfileStringA("STAMP", key, "<absent>", text, sizeof text, path);
    return std::string(text);
  };
  EXPECT_EQ(value("no email contact"), "1");
  EXPECT_EQ(value("no phone rental"), "0");
  EXPECT_EQ(value("Vuvozeri rental"), "0");
}

TEST_F(StampFileTest, QuestionnaireSectionWithoutKeysOrFileAddsNothing) {
  settings::RegistrationContext context = FilledInContext();
  context.dialog_settings.questionnaire_section_name = "Survey";
  WriteFile(context.data_file_path.str(), kAnswers);
  char path[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, path, sizeof path);
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.substr(text.size() - std::strlen("PrimaryAndSubLangID=9,4\r\n")),
            "PrimaryAndSubLangID=9,4\r\n");

  std::filesystem::remove(context.data_file_path.str());
  char second[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, second, sizeof second);
  EXPECT_EQ(ReadFile(second), text.substr(0, text.size()));
}

TEST_F(StampFileTest, HundredsOfAnswersCopyOnlyWholeKeysOfTheFirst512Characters) {
  settings::RegistrationContext context = FilledInContext();
  std::string answers = "[STAMP]\r\n";
  for (int i = 0; i < 300; ++i) {
    answers += "QUESTION" + std::to_string(100 + i) + "=" + std::string(300, 'a' + i % 26) + "\r\n";
  }
  WriteFile(context.data_file_path.str(), answers);
  char path[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, path, sizeof path);

  char keys[8192];
  const platform::DWORD length =
      platform::GetPrivateProfileStringA("STAMP", nullptr, "", keys, sizeof keys, path);
  std::vector<std::string> names;
  for (const char* key = keys; key < keys + length && *key != '\0'; key += std::strlen(key) + 1) {
    names.emplace_back(key);
  }
  ASSERT_EQ(names.size(), 39u + 42u);  // 42 names of 12 characters fit 512 with their zeros
  EXPECT_EQ(names[39], "QUESTION100");
  EXPECT_EQ(names.back(), "QUESTION141");
  char value[512];
  platform::GetPrivateProfileStringA("STAMP", "QUESTION141", "", value, sizeof value, path);
  EXPECT_EQ(std::strlen(value), 255u);
}

TEST_F(StampFileTest, NoTemporaryDirectoryWritesNothingAndVerificationFails) {
  ::setenv("TMPDIR", (root_.path() + "/missing").c_str(), 1);
  settings::RegistrationContext context = FilledInContext();
  context.product_info.sku = "";
  char path[transmit::kStampPathCapacity] = "stale";
  EXPECT_EQ(transmit::MakeStampFileName(path), -1);
  EXPECT_EQ(transmit::WriteStampFile(context, path, sizeof path), -1);
  EXPECT_STREQ(path, "");
  // Even an empty serial number does not pass for a file that is not there.
  EXPECT_EQ(transmit::VerifyStampFile(nullptr, path, ""), 0);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(transmit::DeleteStampFile(path), 0);
}

TEST_F(StampFileTest, VerificationComparesTheSerialNumberExactly) {
  settings::RegistrationContext context = FilledInContext();
  char path[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, path, sizeof path);
  int owner = 0;
  EXPECT_EQ(transmit::VerifyStampFile(&owner, path, "pln-200-en"), 0);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  const testing_support::RecordedMessageBox& box = RecordedMessageBoxes()[0];
  EXPECT_EQ(box.owner, &owner);
  EXPECT_EQ(box.text,
            "There was an error writing the registration file. Try again when more disk space is "
            "available.");
  EXPECT_FALSE(box.has_caption);  // the system's default caption
  EXPECT_EQ(box.type, platform::kMbOk);
  EXPECT_EQ(transmit::VerifyStampFile(&owner, path, "PLN-200-EN"), 1);
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
}

TEST_F(StampFileTest, DeletionAndTheCleanupOnEveryWayOut) {
  settings::RegistrationContext context = FilledInContext();
  char path[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context, path, sizeof path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(transmit::DeleteStampFile(path), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(transmit::DeleteStampFile(path), -1);
  EXPECT_EQ(transmit::DeleteStampFile(""), 0);
  EXPECT_EQ(transmit::DeleteStampFile(nullptr), 0);

  char early_exit[transmit::kStampPathCapacity] = "";
  {
    transmit::StampFileCleanup cleanup(early_exit);
    transmit::WriteStampFile(context, early_exit, sizeof early_exit);
    ASSERT_TRUE(std::filesystem::exists(early_exit));
  }
  EXPECT_FALSE(std::filesystem::exists(early_exit));
  EXPECT_TRUE(std::filesystem::is_empty(temp_directory_));
}

TEST_F(StampFileTest, UserIdentifierIsMadeOnceAndKept) {
  settings::RegistrationContext first;
  EXPECT_EQ(transmit::GetUserIdentifier(first), 1);
  const std::string identifier = first.user_info.user_identifier.str();
  ASSERT_EQ(identifier.size(), 38u);
  EXPECT_EQ(identifier.front(), '{');
  EXPECT_EQ(identifier.back(), '}');

  settings::RegistrationContext second;  // a later run, of any product
  EXPECT_EQ(transmit::GetUserIdentifier(second), 0);
  EXPECT_EQ(second.user_info.user_identifier, identifier);

  StoreUserIdentifier("");
  settings::RegistrationContext third;
  EXPECT_EQ(transmit::GetUserIdentifier(third), 1);
  EXPECT_EQ(third.user_info.user_identifier.size(), 38u);
  EXPECT_NE(third.user_info.user_identifier, identifier);
  settings::RegistrationContext fourth;
  EXPECT_EQ(transmit::GetUserIdentifier(fourth), 0);
  EXPECT_EQ(fourth.user_info.user_identifier, third.user_info.user_identifier);
}

// "UserID" is shared by every product on the machine: only an empty one is
// replaced, whatever else another program left there.
TEST_F(StampFileTest, AnExistingIdentifierIsNeverReplaced) {
  const std::string long_text = "{LONG-" + std::string(249, 'A') + "}";  // 256 characters
  const std::uint32_t number = 42;
  struct Row {
    const char* name;
    platform::DWORD type;
    std::string data;
    int result;
    std::string record;  // empty: a fresh identifier for this run
  };
  const Row rows[] = {
      {"longer than 255 characters", platform::kRegSz, long_text + '\0', 0, long_text.substr(0, 63)},
      {"255 characters", platform::kRegSz, long_text.substr(1) + '\0', 0, long_text.substr(1, 63)},
      {"a number", platform::kRegDword,
       std::string(reinterpret_cast<const char*>(&number), sizeof number), 1, ""},
  };
  const auto stored = [] {
    platform::HKEY key = nullptr;
    EXPECT_EQ(platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KVT\\VEXA\\", 0,
                                      platform::kKeyQueryValue, &key),
              0);
    platform::DWORD type = 0;
    platform::DWORD size = 1024;
    std::string data(size, '\0');
    EXPECT_EQ(platform::RegQueryValueExA(key, "UserID", &type,
                                         reinterpret_cast<unsigned char*>(data.data()), &size),
              0);
    platform::RegCloseKey(key);
    data.resize(size);
    return std::make_pair(type, data);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KVT\\VEXA\\",
                                        platform::kKeyAllAccess, &key, nullptr),
              0);
    platform::RegSetValueExA(key, "UserID", row.type,
                             reinterpret_cast<const unsigned char*>(row.data.data()),
                             static_cast<platform::DWORD>(row.data.size()));
    platform::RegCloseKey(key);

    settings::RegistrationContext first, second;
    EXPECT_EQ(transmit::GetUserIdentifier(first), row.result);
    EXPECT_EQ(transmit::GetUserIdentifier(second), row.result);
    if (row.record.empty()) {
      EXPECT_EQ(first.user_info.user_identifier.size(), 38u);
      EXPECT_NE(first.user_info.user_identifier, second.user_info.user_identifier);
    } else {
      EXPECT_EQ(first.user_info.user_identifier, row.record);
      EXPECT_EQ(second.user_info.user_identifier, row.record);
    }
    EXPECT_EQ(stored(), std::make_pair(row.type, row.data));
  }
}

TEST_F(StampFileTest, UnavailableRegistryGivesAnIdentifierForThisRunOnly) {
  WriteFile(root_.path() + "/registry", "not a directory");
  settings::RegistrationContext first, second;
  EXPECT_EQ(transmit::GetUserIdentifier(first), 1);
  EXPECT_EQ(transmit::GetUserIdentifier(second), 1);
  EXPECT_EQ(first.user_info.user_identifier.size(), 38u);
  EXPECT_NE(first.user_info.user_identifier, second.user_info.user_identifier);
}

}  // namespace
