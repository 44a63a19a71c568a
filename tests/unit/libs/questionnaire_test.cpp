// The sample questionnaire plug-in, loaded as the program loads it: this test
// program exports the window layer and the profile functions the plug-in calls
// back into. Its page is played with the scripted player; the answers must land
// in the questionnaire section and from there in the stamp file and the form.
#include "libs/questionnaire/questionnaire.h"

#include <gtest/gtest.h>

#include <set>

#include <string>

#include "libs/questionnaire/survey_page.h"
#include "platform/dialog/dialog_rules.h"
#include "platform/dialog/scripted_player.h"
#include "platform/library/library.h"
#include "platform/profile/private_profile.h"
#include "settings/registration_context.h"
#include "tests/support/temp_root.h"
#include "transmit/registration_form.h"
#include "transmit/stamp_file.h"

namespace {

using testing_support::ReadFile;
using namespace survey;

constexpr int kNext = 1;
constexpr int kRegisterLater = 2;
constexpr int kBack = 888;

class QuestionnaireTest : public testing::Test {
 protected:
  void SetUp() override {
    library_ = platform::LoadLibraryA(VEXA_QUESTIONNAIRE_LIBRARY);
    ASSERT_NE(library_, nullptr) << "the plug-in resolves everything it needs from this program";
    do_survey_ = reinterpret_cast<VexaDoSurveyProc>(platform::GetProcAddress(library_, "DoSurvey"));
    do_survey_v2_ = reinterpret_cast<VexaDoSurveyV2Proc>(platform::GetProcAddress(library_, "DoSurveyV2"));
    ASSERT_NE(do_survey_, nullptr);
    ASSERT_NE(do_survey_v2_, nullptr);
    context_.settings_path = root_.File("vexa32.ini");
    context_.data_file_path = root_.File("QHSTORE/Planner/VEXA.INI");
    context_.dialog_settings.product_name = "Planner";
    context_.dialog_settings.questionnaire_section_name = "Survey";
  }
  void TearDown() override {
    EXPECT_EQ(player_.Problems(), std::vector<std::string>{});
    platform::FreeLibrary(library_);
  }

  int RunV2() { return do_survey_v2_(nullptr, nullptr, 1, Records()); }
  int RunV1(int direction = 1) {
    return do_survey_(nullptr, nullptr, direction, context_.data_file_path.c_str(),
                      &Records()->dialog_settings);
  }
  VexaRegistrationContext* Records() { return reinterpret_cast<VexaRegistrationContext*>(&context_); }

  std::string Answer(const std::string& key) {
    char value[256];
    platform::GetPrivateProfileStringA(context_.dialog_settings.questionnaire_section_name.c_str(),
                                       key.c_str(), "<none>", value, sizeof value,
                                       context_.data_file_path.c_str());
    return value;
  }

  testing_support::TempRoot root_;
  platform::ScriptedPlayer player_;
  settings::RegistrationContext context_;
  platform::HMODULE library_ = nullptr;
  VexaDoSurveyProc do_survey_ = nullptr;
  VexaDoSurveyV2Proc do_survey_v2_ = nullptr;
};

// A screen reader tells every field of the page from every other by its
// labels, and Alt reaches each label's row or column by a letter of its own.
TEST_F(QuestionnaireTest, EveryFieldHasANameOfItsOwnAndEveryLabelALetter) {
  std::vector<std::string> names;
  std::vector<char32_t> letters;
  player_.OnPage(kSurveyPage)
      .Inspect([&](platform::Dialog& page) {
        const platform::DialogTemplate& source = page.Template();
        std::vector<std::string> texts;
        for (const auto& control : source.controls) {
          texts.push_back(control.id == platform::kNoId ? control.text : page.GetText(control.id, 1024));
        }
        for (std::size_t i = 0; i < source.controls.size(); ++i) {
          const auto& control = source.controls[i];
          if (control.kind == platform::ControlKind::Edit || control.kind == platform::ControlKind::ComboBox) {
            names.push_back(platform::AccessibleName(source, i, texts));
          }
          if (const auto letter = platform::MnemonicOf(control.text)) letters.push_back(*letter);
        }
      })
      .Click(kNext);
  EXPECT_EQ(RunV2(), kNext);
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names[0], "How did you first hear about Planner?");
  EXPECT_EQ(names[1], "Child 1, Gender");
  EXPECT_EQ(names[10], "Child 5, Date of birth (MM/DD/YYYY)");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(std::set<char32_t>(letters.begin(), letters.end()).size(), letters.size());
  EXPECT_EQ(letters.size(), 11u) << "the question, two headings, five rows and three buttons";
}

TEST_F(QuestionnaireTest, AnswersReachTheSectionTheStampFileAndThePrintedForm) {
  player_.OnPage(kSurveyPage)
      .Choose(kHeardFrom, "Web site")
      .Choose(ChildGender(1), "Female")
      .Type(ChildBirthday(1), "3/5/2012")
      .Choose(ChildGender(3), "Male")
      .Type(ChildBirthday(3), "12/01/1995")
      .Click(kNext);

  EXPECT_EQ(RunV2(), kNext);

  const platform::PageRecord& page = player_.Pages().back();
  EXPECT_EQ(page.at_start.title, "Registration for Planner");
  EXPECT_EQ(page.at_start[9102].text, "&How did you first hear about Planner?");
  EXPECT_EQ(Answer("HOWHEARD"), "Web site");
  EXPECT_EQ(Answer("KIDGEN1"), "F");
  EXPECT_EQ(Answer("KIDBDAY1"), "03/05/2012");
  EXPECT_EQ(Answer("KIDGEN3"), "M");
  EXPECT_EQ(Answer("KIDGEN2"), "<none>") << "an unanswered question is not stored";

  char stamp[transmit::kStampPathCapacity];
  transmit::WriteStampFile(context_, stamp, sizeof stamp);
  const std::string stamped = ReadFile(stamp);
  transmit::DeleteStampFile(stamp);
  EXPECT_NE(stamped.find("PrimaryAndSubLangID=\r\nHOWHEARD=Web site\r\nKIDGEN1=F\r\nKIDBDAY1=03/05/2012\r\n"
                         "KIDGEN3=M\r\nKIDBDAY3=12/01/1995\r\n"),
            std::string::npos)
      << stamped;

  char form[transmit::kStampPathCapacity];
  ASSERT_EQ(transmit::BuildRegistrationForm(context_, form, sizeof form), 0);
  const std::string printed = ReadFile(form);
  transmit::DeleteStampFile(form);
  EXPECT_NE(printed.find("\tChild 3:\r\n\t    Gender:       M\r\n\t    D.O.B.:       12/1995\r\n"),
            std::string::npos)
      << printed;
}

TEST_F(QuestionnaireTest, BothEntriesForOneStepShowThePageOnceEitherAloneShowsIt) {
  player_.OnPage(kSurveyPage).Click(kBack);
  EXPECT_EQ(RunV1(2), kBack);
  EXPECT_EQ(RunV2(), kBack) << "the result of the page DoSurvey showed";
  EXPECT_EQ(player_.Pages().size(), 1u);

  player_.OnPage(kSurveyPage).Click(kNext);
  EXPECT_EQ(RunV2(), kNext);
  player_.OnPage(kSurveyPage).Click(kRegisterLater);
  EXPECT_EQ(RunV1(), kRegisterLater);
  EXPECT_EQ(player_.Pages().size(), 3u);
}

TEST_F(QuestionnaireTest, DateThatIsNoDateKeepsThePageUntilItIsCorrected) {
  player_.OnPage(kSurveyPage)
      .Type(ChildBirthday(2), "13/01/2010")
      .Click(kNext)
      .Inspect([](platform::Dialog& page) { EXPECT_EQ(page.FocusedControl(), ChildBirthday(2)); })
      .Type(ChildBirthday(2), "01/13/2010")
      .Click(kNext);

  EXPECT_EQ(RunV2(), kNext);

  ASSERT_EQ(player_.MessageBoxes().size(), 1u);
  EXPECT_EQ(player_.MessageBoxes()[0].text,
            "Please enter each child's date of birth as MM/DD/YYYY, for example 03/15/2012.");
  EXPECT_EQ(player_.MessageBoxes()[0].caption, "Registration for Planner");
  EXPECT_EQ(player_.MessageBoxes()[0].owner_template, kSurveyPage);
  EXPECT_EQ(Answer("KIDBDAY2"), "01/13/2010");
}

TEST_F(QuestionnaireTest, PageStartsFromEarlierAnswersAndOnlyNextAndBackStore) {
  testing_support::WriteFile(context_.data_file_path.str(),
                             "[Survey]\r\nHOWHEARD=Store\r\nKIDGEN4=m\r\nKIDBDAY4=07/04/2001\r\n");
  player_.OnPage(kSurveyPage).Choose(kHeardFrom, "Other").Click(kRegisterLater);
  player_.OnPage(kSurveyPage).Choose(ChildGender(4), "").Type(ChildBirthday(4), "").Click(kBack);

  EXPECT_EQ(RunV2(), kRegisterLater);
  const platform::PageSnapshot& first = player_.Pages()[0].at_start;
  EXPECT_EQ(first[kHeardFrom].text, "Store");
  EXPECT_EQ(first[ChildGender(4)].text, "Male");
  EXPECT_EQ(first[ChildBirthday(4)].text, "07/04/2001");
  EXPECT_EQ(Answer("HOWHEARD"), "Store") << "Register Later stores nothing";

  EXPECT_EQ(RunV2(), kBack);
  EXPECT_EQ(Answer("HOWHEARD"), "Store");
  EXPECT_EQ(Answer("KIDGEN4"), "<none>") << "an answer taken back is removed";
  EXPECT_EQ(Answer("KIDBDAY4"), "<none>");
}

TEST_F(QuestionnaireTest, WithoutASectionNameTheAnswersGoToStampAndWithoutRecordsTheStepFails) {
  EXPECT_EQ(do_survey_v2_(nullptr, nullptr, 1, nullptr), -1);
  EXPECT_EQ(do_survey_(nullptr, nullptr, 1, nullptr, &Records()->dialog_settings), -1);

  context_.dialog_settings.questionnaire_section_name = "";
  player_.OnPage(kSurveyPage).Choose(kHeardFrom, "Store").Click(kNext);
  EXPECT_EQ(RunV1(), kNext);
  context_.dialog_settings.questionnaire_section_name = "STAMP";
  EXPECT_EQ(Answer("HOWHEARD"), "Store");
}

TEST(SurveyBirthday, OnlyRealDatesAreTakenAndStoredInOneForm) {
  struct Case {
    const char* typed;
    const char* stored;  // null: refused
  };
  const Case cases[] = {
      {"03/15/2012", "03/15/2012"}, {"3/5/2012", "03/05/2012"},   {"02/29/2012", "02/29/2012"},
      {"02/29/2013", nullptr},      {"02/29/1900", nullptr},      {"02/29/2000", "02/29/2000"},
      {"04/31/2012", nullptr},      {"13/01/2012", nullptr},      {"00/10/2012", nullptr},
      {"12/00/2012", nullptr},      {"1/1/12", nullptr},          {"01/01/1899", nullptr},
      {"01/01/2027", nullptr},      {"12/31/2026", "12/31/2026"}, {"01-01-2012", nullptr},
      {"01/01/2012/", nullptr},     {"+1/01/2012", nullptr},      {"", nullptr},
      {"001/01/2012", nullptr},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.typed);
    const auto stored = NormalisedBirthday(row.typed, 2026);
    if (row.stored == nullptr) {
      EXPECT_FALSE(stored);
    } else {
      ASSERT_TRUE(stored);
      EXPECT_EQ(*stored, row.stored);
    }
  }
}

}  // namespace
