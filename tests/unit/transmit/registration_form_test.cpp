#include "transmit/registration_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tests/unit/transmit/transmit_fixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr char kAnswers[] =
    "[STAMP]\r\nKIDGEN1=F\r\nKIDBDAY1=03/15/2012\r\nKIDGEN2=M\r\nKIDBDAY2=12/01/1995\r\n"
    "KIDBDAY3=2001\r\n";

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", std::localtime(&now));
  return text;
}

class RegistrationFormTest : public testing_support::TransmitTest {
 protected:
  void SetUp() override {
    TransmitTest::SetUp();
    StoreUserIdentifier(testing_support::kFixedUserIdentifier);
  }
  std::string Build(settings::RegistrationContext& context) {
    char path[260];
    EXPECT_EQ(transmit::BuildRegistrationForm(context, path, sizeof path), 0);
    std::string text = ReadFile(path);
    std::filesystem::remove(path);
    return text;
  }
  static std::string Line(const std::string& form, int number) {
    std::size_t begin = 0;
    for (int i = 1; i < number; ++i) begin = form.find("\r\n", begin) + 2;
    return form.substr(begin, form.find("\r\n", begin) - begin);
  }
  void UseShippedMailFax() {
    WriteFile(root_.File("MailFax.ini"), ReadFile(VEXA_SOURCE_DIR "/demo/MailFax.ini"));
  }
};

TEST_F(RegistrationFormTest, FilledInRecordGivesTheFormLineByLine) {
  UseShippedMailFax();
  settings::RegistrationContext context = FilledInContext();
  WriteFile(context.data_file_path.str(), kAnswers);
  char path[260];
  const std::string before = Today();
  ASSERT_EQ(transmit::BuildRegistrationForm(context, path, sizeof path), 0);
  const std::string after = Today();
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("Reg", 0), 0u);
  struct stat status {};
  ASSERT_EQ(::stat(path, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  std::string golden = ReadFile(VEXA_TEST_GOLDEN_DIR "/registration_form.txt");
  const std::string form = ReadFile(path);
  const std::size_t date = golden.find("@DATE@");
  ASSERT_NE(date, std::string::npos);
  // The date is today's, whichever side of midnight the form was written on.
  std::string golden_after = golden;
  golden.replace(date, 6, before);
  golden_after.replace(date, 6, after);
  EXPECT_TRUE(form == golden || form == golden_after) << form;
  EXPECT_EQ(context.user_info.country_abbreviation, "CAN");
}

TEST_F(RegistrationFormTest, MailFaxLookupFallsBackToDefaultAndTheFallbackBlock) {
  WriteFile(root_.File("MailFax.ini"),
            "[DEFAULT]\r\nMailFax=World\r\n[Z$_]\r\nMailFax=Central\r\n"
            "[CAN]\r\nMailFax=Canada\r\n[USA]\r\nMailFax=Missing Block\r\n"
            "[GBR]\r\nMailFax=Fax Only\r\n"
            "[Canada]\r\nMail1=Canada line 1\r\nMail2=Canada line 2\r\n"
            "[Fax Only]\r\nFAX=44 1\r\nMail2=never printed\r\n"
            "[World]\r\nFAX=00 1\r\nMail1=World line 1\r\n"
            "[Central]\r\nFAX=99 1\r\nMail1=Central line 1\r\nMail8=Central line 8\r\n");
  struct Case {
    const char* name;
    const char* country;
    const char* fax;
    const char* mail1;
    const char* mail2;
    const char* mail8;
  } cases[] = {
      {"country without section uses DEFAULT", "MEX", "00 1", "World line 1", "", ""},
      {"no country at all uses DEFAULT", "", "00 1", "World line 1", "", ""},
      {"block without FAX takes it from the fallback", "CAN", "99 1", "Canada line 1",
       "Canada line 2", ""},
      {"block without Mail1 takes every line from the fallback", "GBR", "44 1", "Central line 1",
       "", "Central line 8"},
      {"missing block falls back entirely", "USA", "99 1", "Central line 1", "", "Central line 8"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    settings::RegistrationContext context = FilledInContext();
    context.user_info.country_abbreviation = row.country;
    const std::string form = Build(context);
    EXPECT_EQ(Line(form, 6), std::string("\t\t") + row.fax);
    EXPECT_EQ(Line(form, 11), std::string("\t\t") + row.mail1);
    EXPECT_EQ(Line(form, 12), std::string("\t\t") + row.mail2);
    EXPECT_EQ(Line(form, 18), std::string("\t\t") + row.mail8);
    EXPECT_EQ(context.user_info.country_abbreviation, row.country);  // restored
  }
  settings::UserInfo user;
  user.country_abbreviation = "CAN";
  platform::FixedText<64> value("old");
  transmit::LookUpMailFax("FAX", user, value);
  EXPECT_EQ(value, "");  // the lookup itself knows no fallback block
  transmit::LookUpMailFax("Mail2", user, value);
  EXPECT_EQ(value, "Canada line 2");
}

TEST_F(RegistrationFormTest, NoMailFaxFileStillGivesTheWholeFormWithEmptyLines) {
  settings::RegistrationContext context = FilledInContext();
  const std::string form = Build(context);
  EXPECT_EQ(Line(form, 6), "\t\t");
  for (int line = 11; line <= 18; ++line) EXPECT_EQ(Line(form, line), "\t\t");
  EXPECT_EQ(Line(form, 41), "\tContact Flags:    100-0000");
  EXPECT_EQ(Line(form, 57), "\t    D.O.B.:       ");
  EXPECT_EQ(form.substr(form.size() - 2), "\r\n");
  EXPECT_EQ(form.find("\r\n\r\n\r\n\r\n\t"), 0u);
}

TEST_F(RegistrationFormTest, HugeMailFaxFileAndLongValuesAreCut) {
  std::string text = "[DEFAULT]\r\nMailFax=" + std::string(100, 'B') + "\r\n[" +
                     std::string(63, 'B') + "]\r\nFAX=" + std::string(300, '7') + "\r\n";
  for (int i = 0; i < 3000; ++i) text += "[Block" + std::to_string(i) + "]\r\nFAX=1\r\n";
  WriteFile(root_.File("MailFax.ini"), text);
  settings::RegistrationContext context = FilledInContext();
  const std::string form = Build(context);
  EXPECT_EQ(Line(form, 6), "\t\t" + std::string(63, '7'));
}

TEST_F(RegistrationFormTest, NoTemporaryDirectoryFails) {
  ::setenv("TMPDIR", (root_.path() + "/missing").c_str(), 1);
  settings::RegistrationContext context = FilledInContext();
  char path[260] = "stale";
  EXPECT_EQ(transmit::BuildRegistrationForm(context, path, sizeof path), 1);
}

TEST(MonthAndYear, DropsTheDay) {
  struct Case {
    const char* date;
    const char* expected;
  } cases[] = {
      {"03/15/1990", "03/1990"}, {"12/01/1995", "12/1995"}, {"1/2/3/4", "1/3"},
      {"03//1990", "03/1990"},   {"12/1995", "12/1995"},    {"1995", "1995"},
      {"", ""},                  {"03/15/", "03/"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.date);
    EXPECT_EQ(transmit::MonthAndYear(row.date), row.expected);
  }
}

}  // namespace
