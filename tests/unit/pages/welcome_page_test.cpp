// The welcome page and the child stop page, played as a customer would: the
// benefits and greeting shown, the age group stored at once, and a child sent
// away with the program ending.
#include "pages/welcome_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dialog/dialog.h"
#include "resources/control_ids.h"
#include "tests/support/page_fixture.h"

namespace {

using pages::PageResult;
using namespace resources;

class WelcomePageTest : public testing_support::PageTest {
 protected:
  PageResult Show() { return pages::ShowWelcomePage(nullptr, &context_); }
  [[nodiscard]] std::string AgeFlags() const {
    return DataValue("12 years or younger") + DataValue("13 years or older") + DataValue("adult reg. child");
  }
};

TEST_F(WelcomePageTest, BenefitLinesFollowTheIntroSettings) {
  struct Line {
    bool shown;
    std::string text;
    bool bullet;
  };
  struct Row {
    const char* name;
    const char* intro;  // section "intro dialog"
    Line lines[3];
  };
  const Line hidden{false, "Static", false};
  const Row rows[] = {
      {"a keyword in any letter case",
       "activate=1\noffer2_text=#ids_intro_updates#\n",
       {hidden, {true, "Priority notification of updates of Planner.", true}, hidden}},
      {"the company's keyword",
       "activate=1\noffer1_text=#IDS_INTRO_DISCOUNTS#\n",
       {{true, "Special offers and discounts on other products from Quintarbel.", true}, hidden, hidden}},
      {"only the third line",
       "activate=1\noffer3_text=Free upgrades\n",
       {hidden, hidden, {true, "Free upgrades", true}}},
      {"more information without a text stays hidden",
       "activate=1\noffer1_more_info=details.htm\n",
       {hidden, hidden, hidden}},
      {"more information removes the bullet",
       "activate=1\noffer1_more_info=details.htm\noffer1_text=Support\n",
       {{true, "Support", false}, hidden, hidden}},
      {"a text is shown as written, never formatted",
       "activate=1\noffer1_text=<b>%1</b> $(reboot) \xff\n",
       {{true, "<b>%1</b> $(reboot) \xff", true}, hidden, hidden}},
  };
  const int texts[] = {kBenefitText1, kBenefitText2, kBenefitText3};
  const int bullets[] = {kBenefitBullet1, kBenefitBullet2, kBenefitBullet3};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteSettings(std::string("[intro dialog]\n") + row.intro);
    player_.OnPage(kDialogWelcomeOffers).PressEscape();
    EXPECT_EQ(Show(), PageResult::RegisterLater);
    const platform::PageSnapshot& start = player_.Pages().back().at_start;
    for (int n = 0; n < 3; ++n) {
      SCOPED_TRACE(n + 1);
      EXPECT_EQ(start[texts[n]].visible, row.lines[n].shown);
      EXPECT_EQ(start[texts[n]].enabled, row.lines[n].shown);
      EXPECT_EQ(start[texts[n]].text, row.lines[n].text);
      EXPECT_EQ(start[bullets[n]].visible, row.lines[n].bullet);
    }
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(WelcomePageTest, GreetingAndTitleOfEitherTemplate) {
  struct Row {
    const char* name;
    const char* settings;
    const char* brand;
    int template_id;
    const char* title;
    const char* greeting;
  };
  const Row rows[] = {
      {"no intro section", "", "", kDialogWelcome, "Completing Installation of Planner",
       "Thank you for purchasing a product from Quintarbel."},
      {"with a brand", "[intro dialog]\nactivate=1\n", "Vexa", kDialogWelcomeOffers,
       "Registration for Planner", "Thank you for purchasing a product from Quintarbel, a brand of Vexa."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteSettings(row.settings);
    context_.dialog_settings.brand_name = row.brand;
    player_.OnPage(row.template_id).CloseWindow();
    EXPECT_EQ(Show(), PageResult::RegisterLater);
    const platform::PageRecord& page = player_.Pages().back();
    EXPECT_EQ(page.template_id, row.template_id);
    EXPECT_EQ(page.at_start.title, row.title);
    EXPECT_EQ(page.at_start[kWelcomeGreeting].text, row.greeting);
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(WelcomePageTest, TheAgeChoiceIsStoredWhenNextIsPressed) {
  using Play = void (*)(platform::PageScript&);
  struct Row {
    const char* name;
    Play play;
    PageResult result;
    const char* flags;  // as stored, "12 years or younger" first
  };
  const Row rows[] = {
      {"13 or older", [](platform::PageScript& s) { s.Click(kAge13OrOlder).PressEnter(); }, PageResult::Next,
       "010"},
      {"an adult for a child", [](platform::PageScript& s) { s.Click(kAgeAdultForChild).Click(kIdOk); },
       PageResult::Next, "001"},
      {"a choice, then Escape", [](platform::PageScript& s) { s.Click(kAge13OrOlder).PressEscape(); },
       PageResult::RegisterLater, "<absent><absent><absent>"},
      {"Enter without a choice does nothing", [](platform::PageScript& s) { s.PressEnter().PressEscape(); },
       PageResult::RegisterLater, "<absent><absent><absent>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(context_.data_file_path.str());
    pages::ResetWelcomePageState();
    row.play(player_.OnPage(kDialogWelcome));
    EXPECT_EQ(Show(), row.result);
    EXPECT_EQ(AgeFlags(), row.flags);
  }
  EXPECT_EQ(player_.Pages().front().at_end.focus, kIdOk) << "a choice moves the focus to Next";
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(WelcomePageTest, AChildIsStoredThenSentAwayAndTheProgramEnds) {
  bool welcome_hidden = false;
  platform::Dialog* welcome = nullptr;
  player_.OnPage(kDialogWelcome)
      .Inspect([&](platform::Dialog& page) { welcome = &page; })
      .Click(kAge12OrYounger)
      .Click(kIdOk);
  player_.OnPage(kDialogChildStop)
      .Inspect([&](platform::Dialog&) {
        welcome_hidden =
            !welcome->IsVisible(platform::kDialogItself) && !welcome->IsEnabled(platform::kDialogItself);
        EXPECT_EQ(AgeFlags(), "100") << "stored before the child stop page shows";
      })
      .Click(kIdCancel);
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_TRUE(welcome_hidden);
  EXPECT_TRUE(platform::QuitPosted());
  EXPECT_EQ(platform::PostedExitCode(), 0);
  EXPECT_EQ(context_.user_info.twelve_or_younger, 1);
  const platform::PageSnapshot& stop = Page(kDialogChildStop).at_start;
  EXPECT_EQ(stop.title, "Installation of Planner");
  EXPECT_EQ(stop[kChildStopText].text.substr(0, 29), "You can still enjoy Planner, ");
  EXPECT_FALSE(stop[kIdcBack].visible);
  // No page shows once the quit is posted.
  EXPECT_EQ(Show(), PageResult{0});
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(WelcomePageTest, TheChildStopPageEndsWithTwoHoweverItIsLeft) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Escape");
    platform::PageScript& script = player_.OnPage(kDialogChildStop);
    enter ? script.PressEnter() : script.PressEscape();
    EXPECT_EQ(pages::ShowChildStopPage(nullptr, &context_), PageResult::RegisterLater);
  }
  EXPECT_FALSE(platform::QuitPosted()) << "only the welcome page posts the quit";
  EXPECT_EQ(pages::ShowChildStopPage(nullptr, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(WelcomePageTest, OnlyALaterShowingInTheRunRestoresTheChoice) {
  context_.user_info.thirteen_or_older = 1;  // as loaded from an earlier run
  player_.OnPage(kDialogWelcome).PressEscape();
  player_.OnPage(kDialogWelcome).PressEnter();
  player_.OnPage(kDialogWelcome).PressEscape();
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  const platform::PageSnapshot& first = Page(kDialogWelcome, 0).at_start;
  EXPECT_EQ(first[kAge13OrOlder].check, platform::kUnchecked);
  EXPECT_FALSE(first[kIdOk].enabled);

  EXPECT_EQ(Show(), PageResult::Next) << "the restored choice lets Next through";
  const platform::PageSnapshot& again = Page(kDialogWelcome, 1).at_start;
  EXPECT_EQ(again[kAge13OrOlder].check, platform::kChecked);
  EXPECT_EQ(again[kAge12OrYounger].check, platform::kUnchecked);
  EXPECT_TRUE(again[kIdOk].enabled);

  pages::ResetWelcomePageState();
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_EQ(Page(kDialogWelcome, 2).at_start[kAge13OrOlder].check, platform::kUnchecked);
  EXPECT_TRUE(player_.Problems().empty());
}

// Escape, Back from "Complete at a Later Time", then Next must not register
// without an age group: a later showing lets Next through only while exactly
// one offered age group is chosen.
TEST_F(WelcomePageTest, ALaterShowingEnablesNextOnlyForOneChosenAgeGroup) {
  struct Row {
    const char* name;
    const char* settings;
    int twelve, thirteen, adult;  // the age flags the earlier showing left
    bool next_enabled;
  };
  const Row rows[] = {
      {"none chosen", "", 0, 0, 0, false},
      {"13 or older", "", 0, 1, 0, true},
      {"an adult for a child", "", 0, 0, 1, true},
      {"two at once from a hand-edited data file", "", 1, 1, 0, false},
      {"the hidden adult choice of an adult product", "[Vexa Client Program Info]\nAdult Product=1\n", 0, 0, 1,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteSettings(row.settings);
    pages::ResetWelcomePageState();
    player_.OnPage(kDialogWelcome).PressEscape();
    EXPECT_EQ(Show(), PageResult::RegisterLater);
    context_.user_info.twelve_or_younger = row.twelve;
    context_.user_info.thirteen_or_older = row.thirteen;
    context_.user_info.adult_registering_child = row.adult;
    if (row.next_enabled) {
      player_.OnPage(kDialogWelcome).PressEnter();
      EXPECT_EQ(Show(), PageResult::Next);
    } else {
      // Enter does nothing until a choice is made; then Next goes on with it.
      player_.OnPage(kDialogWelcome).PressEnter().Click(kAge13OrOlder).PressEnter();
      EXPECT_EQ(Show(), PageResult::Next);
      EXPECT_EQ(AgeFlags(), "010");
    }
    EXPECT_EQ(player_.Pages().back().at_start[kIdOk].enabled, row.next_enabled);
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(WelcomePageTest, AnAdultProductOffersNoChildRegistration) {
  WriteSettings("[Vexa Client Program Info]\nAdult Product=1\n");
  player_.OnPage(kDialogWelcome).PressEscape();
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  const platform::PageSnapshot& start = player_.Pages().back().at_start;
  EXPECT_FALSE(start[kAgeAdultForChild].visible);
  EXPECT_FALSE(start[kAgeAdultForChild].enabled);
  EXPECT_TRUE(start[kAge12OrYounger].visible);
  EXPECT_TRUE(start[kAge13OrOlder].visible);
}

TEST_F(WelcomePageTest, WithoutAContextNothingIsShown) {
  EXPECT_EQ(pages::ShowWelcomePage(nullptr, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Pages().empty());
}

}  // namespace
