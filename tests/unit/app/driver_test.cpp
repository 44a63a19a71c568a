// The driver's navigation: steps are real pages played by the scripted user,
// the questionnaire step is the program's own with test libraries, and
// "Complete at a Later Time" is the program's page.
#include <dlfcn.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/later_page.h"
#include "app/questionnaire.h"
#include "app/wizard_driver.h"
#include "resources/control_ids.h"
#include "tests/unit/app/app_fixture.h"

namespace app_tests {
namespace {

using pages::NavigationAction;
using pages::PageResult;
using resources::kIdcBack;
using resources::kIdCancel;
using resources::kIdOk;

// Each step shows a page of its own; its result is the button the user presses there.
constexpr int kStepPages[] = {resources::kDialogLocation, resources::kDialogContactPreferences,
                              resources::kDialogDialOutPrefix, resources::kDialogFormUsa, 0,
                              resources::kDialogFormCanada};
constexpr int kThankYou = resources::kDialogThankYou;
constexpr int kFinalOffer = resources::kDialogFinalOffer;
constexpr int kLater = resources::kDialogLater;

app::StepProcedure PageStep(int template_id, std::vector<NavigationAction>* directions) {
  return [template_id, directions](const app::StepCall& call) -> std::optional<PageResult> {
    directions->push_back(call.direction);
    return pages::RunPage(call.main_window, template_id, platform::SimpleMessageDialogProc, nullptr);
  };
}

app::PageProcedure ClosingPage(int template_id) {
  return [template_id](platform::Dialog* owner, settings::RegistrationContext*) {
    return pages::RunPage(owner, template_id, platform::SimpleMessageDialogProc, nullptr);
  };
}

std::string Library(const char* name) { return std::string(SURVEY_LIBRARY_DIR) + "/lib" + name + ".so"; }

class DriverTest : public AppTest {
 protected:
  // The wizard of the tests; `unbuilt` names a step without a page.
  // `method_page` gives steps 3 and 6 the method page, whose buttons end it with codes of their own.
  app::WizardPages Wizard(int unbuilt = 0, bool method_page = false) {
    steps_.clear();
    for (int index = 1; index <= 6; ++index) {
      const int page = method_page && (index == 3 || index == 6) ? resources::kDialogMethod : kStepPages[index - 1];
      app::StepProcedure run = index == 5 ? app::StepProcedure(app::RunQuestionnaireStep)
                                          : PageStep(page, &directions_[static_cast<std::size_t>(index)]);
      if (index == unbuilt) run = nullptr;
      steps_.push_back({"step", run});
    }
    return {steps_, app::ShowLaterPage, ClosingPage(kThankYou), ClosingPage(kFinalOffer)};
  }

  // The user presses `button` on the next showing of `page`.
  void Press(int page, int button) { player_.OnPage(page).Click(button); }

  int Run(const app::WizardPages& wizard) {
    return app::WizardDriver(MainWindow(), SettingsPath().c_str(), "", wizard, context_);
  }

  // Holds the test library loaded, so its log outlives the driver's unload.
  std::string SurveyLog() const { return survey_log_ != nullptr ? survey_log_() : ""; }
  void UseSurvey(const std::string& path, std::vector<int> results) {
    survey_ = ::dlopen(path.c_str(), RTLD_NOW);
    ASSERT_NE(survey_, nullptr) << ::dlerror();
    survey_log_ = reinterpret_cast<const char* (*)()>(::dlsym(survey_, "SurveyCallLog"));
    reinterpret_cast<void (*)(const int*, int)>(::dlsym(survey_, "SurveyQueueResults"))(
        results.data(), static_cast<int>(results.size()));
  }
  ~DriverTest() override {
    if (survey_ != nullptr) ::dlclose(survey_);
  }

  std::vector<app::WizardStep> steps_;
  std::array<std::vector<NavigationAction>, 7> directions_;
  settings::RegistrationContext context_;
  void* survey_ = nullptr;
  const char* (*survey_log_)() = nullptr;
};

TEST_F(DriverTest, BackFromStepOneEndsTheRunWithoutClosingPagesAndSavesTheRecords) {
  WriteSettings("[Vexa Client Program Info]\nShow AOL=1\n");
  Press(kStepPages[0], kIdcBack);
  EXPECT_EQ(Run(Wizard()), 888);
  EXPECT_EQ(PagesShown(), std::vector<int>{kStepPages[0]});
  EXPECT_EQ(ProgramValue("program exit code"), "888 ;unknown exit code");
  EXPECT_EQ(ProgramValue("launch count"), "1");
  EXPECT_EQ(ProgramValue("register count"), "0");
  EXPECT_TRUE(player_.MessageBoxes().empty());
}

TEST_F(DriverTest, RegisterLaterThenBackShowsTheSameStepAgainAndOkEndsTheRun) {
  WriteSettings("[Vexa Client Program Info]\nShow AOL=1\n");
  Press(kStepPages[0], kIdOk);
  Press(kStepPages[1], kIdOk);
  Press(kStepPages[2], kIdCancel);
  Press(kLater, kIdcBack);
  Press(kStepPages[2], kIdCancel);
  Press(kLater, kIdOk);
  Press(kFinalOffer, kIdOk);
  EXPECT_EQ(Run(Wizard()), 2);
  EXPECT_EQ(PagesShown(), (std::vector<int>{kStepPages[0], kStepPages[1], kStepPages[2], kLater, kStepPages[2],
                                            kLater, kFinalOffer}));
  // The step shown again is entered as the user left it before: forward.
  EXPECT_EQ(directions_[3], (std::vector<NavigationAction>{NavigationAction::Forward, NavigationAction::Forward}));
  EXPECT_EQ(ProgramValue("program exit code"), "IDCANCEL ;unsuccessful registration");
  EXPECT_EQ(DataValue("Product Info (Vexa)", "registered flag"), "0");
}

TEST_F(DriverTest, DoSurveyOtherThanOneSkipsStepFiveBothWays) {
  WriteSettings("[Vexa Client Program Info]\nDo Survey=2\n[Vexa Dialog GUI]\nquestionnaire DLL=" +
                Library("survey_both") + "\n");
  UseSurvey(Library("survey_both"), {});
  for (int step : {0, 1, 2, 3}) Press(kStepPages[step], kIdOk);
  Press(kStepPages[5], kIdcBack);
  Press(kStepPages[3], kIdOk);
  Press(kStepPages[5], kIdOk);
  Press(kThankYou, kIdOk);
  EXPECT_EQ(Run(Wizard()), 1);
  EXPECT_EQ(directions_[4], (std::vector<NavigationAction>{NavigationAction::Forward, NavigationAction::Back}));
  EXPECT_EQ(directions_[6], (std::vector<NavigationAction>{NavigationAction::Forward, NavigationAction::Forward}));
  EXPECT_EQ(SurveyLog(), "");
}

// Which entries run, with what, as the user goes to step 6, back, and on again.
struct SurveyCase {
  const char* name;
  const char* library;
  std::vector<int> results;  // one per call, in call order
  const char* log;
};

class DriverSurveyTest : public DriverTest, public ::testing::WithParamInterface<SurveyCase> {};

TEST_P(DriverSurveyTest, DoSurveyOneCallsTheEntriesOfTheLibrary) {
  const SurveyCase& row = GetParam();
  WriteSettings("[Vexa Client Program Info]\nDo Survey=1\n[Vexa Dialog GUI]\nquestionnaire DLL=" +
                Library(row.library) + "\n");
  UseSurvey(Library(row.library), row.results);
  for (int step : {0, 1, 2, 3}) Press(kStepPages[step], kIdOk);
  Press(kStepPages[5], kIdcBack);
  Press(kStepPages[3], kIdOk);
  Press(kStepPages[5], kIdOk);
  Press(kThankYou, kIdOk);
  EXPECT_EQ(Run(Wizard()), 1);
  EXPECT_EQ(SurveyLog(), std::string(row.log));
  // The driver made the name a full path in place and freed the library at the end.
  EXPECT_EQ(context_.dialog_settings.questionnaire_dll.view(), Library(row.library));
  EXPECT_FALSE(app::QuestionnaireLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, DriverSurveyTest,
    ::testing::Values(
        // Only "DoSurveyV2": always told 1, also when the user comes back from step 6
        // (and the library itself sends the user on back with 888).
        SurveyCase{"V2Only", "survey_v2_only", {1, 888, 1},
                   "DoSurveyV2 1 Editor Pro Acme owner;DoSurveyV2 1 Editor Pro Acme owner;"
                   "DoSurveyV2 1 Editor Pro Acme owner;"},
        // Both: "DoSurvey" hears the direction (2 coming back from step 6); "DoSurveyV2"
        // answers last, and its 888 takes the user on back to step 4.
        SurveyCase{"Both", "survey_both", {1, 1, 1, 888, 1, 1},
                   "DoSurvey 1 Editor Pro data owner;DoSurveyV2 1 Editor Pro Acme owner;"
                   "DoSurvey 2 Editor Pro data owner;DoSurveyV2 1 Editor Pro Acme owner;"
                   "DoSurvey 1 Editor Pro data owner;DoSurveyV2 1 Editor Pro Acme owner;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverTest, BothEntriesRunOnceEachWayAndTheSecondResultWins) {
  // The library sends the user back from step 5 going forward: step 4 shows again.
  WriteSettings("[Vexa Client Program Info]\nDo Survey=1\n[Vexa Dialog GUI]\nquestionnaire DLL=" +
                Library("survey_both") + "\n");
  UseSurvey(Library("survey_both"), {1, 888, 1, 1});
  for (int step : {0, 1, 2, 3, 3, 5}) Press(kStepPages[step], kIdOk);
  Press(kThankYou, kIdOk);
  EXPECT_EQ(Run(Wizard()), 1);
  EXPECT_EQ(directions_[4], (std::vector<NavigationAction>{NavigationAction::Forward, NavigationAction::Back}));
}

TEST_F(DriverTest, AQuestionnaireThatCannotBeUsedPassesStepFiveSilently) {
  const std::string not_a_library = root_.File("program/garbage.dll");
  testing_support::WriteFile(not_a_library, "MZ this is no library\n");
  for (const std::string& library :
       {Library("survey_none"), not_a_library, root_.path() + "/program/missing.dll", std::string("Survey.dll")}) {
    SCOPED_TRACE(library);
    WriteSettings("[Vexa Client Program Info]\nDo Survey=1\n[Vexa Dialog GUI]\nquestionnaire DLL=" + library + "\n");
    for (int step : {0, 1, 2, 3, 5}) Press(kStepPages[step], kIdOk);
    Press(kThankYou, kIdOk);
    EXPECT_EQ(Run(Wizard()), 1);
    EXPECT_FALSE(app::QuestionnaireLoaded());
  }
  EXPECT_EQ(PagesShown().size(), 4u * 6u);
}

TEST_F(DriverTest, AnOutcomeOutsideTheMappingCountsAsNext) {
  WriteSettings();
  Press(kStepPages[0], kIdOk);
  Press(kStepPages[1], kIdOk);
  Press(resources::kDialogMethod, resources::kIdcByInternet);
  Press(kStepPages[3], kIdOk);
  Press(resources::kDialogMethod, resources::kIdcByInternet);
  EXPECT_EQ(Run(Wizard(0, true)), 458);
  // Step 6's 458 completes the wizard, but no registration was made: no thank-you page.
  EXPECT_EQ(PagesShown(), (std::vector<int>{kStepPages[0], kStepPages[1], resources::kDialogMethod, kStepPages[3],
                                            resources::kDialogMethod}));
  EXPECT_EQ(ProgramValue("program exit code"), "458 ;unknown exit code");
  EXPECT_EQ(ProgramValue("register count"), "0");
}

TEST_F(DriverTest, ASuccessfulRunCountsTheRegistrationAtEveryLevel) {
  WriteSettings("[Vexa Client Program Info]\nShow AOL=1\nregister count=4\n");
  for (int step : {0, 1, 2, 3, 5}) Press(kStepPages[step], kIdOk);
  Press(kThankYou, kIdOk);
  Press(kFinalOffer, kIdOk);
  EXPECT_EQ(Run(Wizard()), 1);
  EXPECT_EQ(PagesShown(), (std::vector<int>{kStepPages[0], kStepPages[1], kStepPages[2], kStepPages[3],
                                            kStepPages[5], kThankYou, kFinalOffer}));
  for (int depth : {4, 3, 1}) {
    SCOPED_TRACE(depth);
    EXPECT_EQ(ProgramValue("register count", depth), "5");
    EXPECT_EQ(DataValue("Product Info (Vexa)", "registered flag", depth), "1");
    EXPECT_EQ(ProgramValue("program exit code", depth), "IDOK ;successful registration");
    EXPECT_EQ(ProgramValue("launch count", depth), "1");
  }
  EXPECT_EQ(DataValue("Product Info (Vexa)", "VERSION"), "2.0");
}

TEST_F(DriverTest, AStepThatCannotBeShownEndsTheRunWithTheErrorMessage) {
  WriteSettings("[Vexa Client Program Info]\nShow AOL=1\n");
  Press(kStepPages[0], kIdOk);
  // Step 2 has no page: it must fail, never pass as if the user had pressed Next.
  EXPECT_EQ(Run(Wizard(2)), -1);
  EXPECT_EQ(PagesShown(), std::vector<int>{kStepPages[0]});
  ASSERT_EQ(player_.MessageBoxes().size(), 1u);
  EXPECT_EQ(player_.MessageBoxes()[0].text, "An error occurred while displaying a Vexa dialog box.");
  EXPECT_EQ(player_.MessageBoxes()[0].caption, "Error");
  EXPECT_EQ(ProgramValue("program exit code"), "-1 ;unknown exit code");
  EXPECT_EQ(ProgramValue("register count"), "0");
}

TEST_F(DriverTest, ARunStoppedAtStartUpShowsNothingAndSavesOnlyTheStartCounters) {
  WriteSettings("[Launch Control]\nfrequency=0\n");
  EXPECT_EQ(app::WizardDriver(MainWindow(), SettingsPath().c_str(), "/reminder", Wizard(), context_),
            2);
  EXPECT_TRUE(PagesShown().empty());
  EXPECT_EQ(ProgramValue("launch count"), "1");
  EXPECT_EQ(ProgramValue("reminder launch count"), "1");
  // The driver saved nothing of its own: the product level was never written.
  EXPECT_EQ(ProgramValue("launch count", 3), "");
  EXPECT_TRUE(windows_.Records().front()->commands.empty());
}

TEST(ExitCodeTextTest, EachCodeHasItsText) {
  const std::pair<int, const char*> rows[] = {{1, "IDOK ;successful registration"},
                                             {2, "IDCANCEL ;unsuccessful registration"},
                                             {450, "IDC_BYMODEM ;modem registration selected"},
                                             {-1, "-1 ;unknown exit code"},
                                             {888, "888 ;unknown exit code"}};
  for (const auto& [code, text] : rows) EXPECT_EQ(app::ExitCodeText(code).view(), text) << code;
}

}  // namespace
}  // namespace app_tests
