// The dialog rules both backends share, played on the scripted player: one
// table of cases that the Qt backend's offscreen test plays with real input.
#include "platform/dialog/dialog_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/dialog/scripted_player.h"
#include "tests/support/dialog_rule_cases.h"

namespace {

using platform::Dialog;
using platform::ScriptedPlayer;
using namespace testing_support;

// The rules both backends share, played here with scripted input; the Qt
// backend's test plays the same rows with real keys and clicks.
class DialogRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DialogRules, PlayAsOnTheScreen) {
  const RuleCase& rule_case = GetParam();
  ScriptedPlayer player;
  platform::PageScript& script = player.OnPage(rule_case.page->id);
  std::vector<std::string> mismatches;
  for (const RuleAction& action : rule_case.actions) {
    switch (action.kind) {
      case RuleAction::Kind::Click:
        script.Click(action.id);
        break;
      case RuleAction::Kind::ProgramClick:
        script.Inspect([id = action.id](Dialog& page) { page.Click(id); });
        break;
      case RuleAction::Kind::Type:
        script.Type(action.id, action.text);
        break;
      case RuleAction::Kind::Focus:
        script.Focus(action.id);
        break;
      case RuleAction::Kind::Enter:
        script.PressEnter();
        break;
      case RuleAction::Kind::Escape:
        script.PressEscape();
        break;
      case RuleAction::Kind::Tab:
        script.PressTab();
        break;
      case RuleAction::Kind::ShiftTab:
        script.PressShiftTab();
        break;
      case RuleAction::Kind::ExpectFocus:
        script.Inspect([&mismatches, id = action.id](Dialog& page) {
          if (std::string problem = FocusMismatch(page, id); !problem.empty()) mismatches.push_back(problem);
        });
        break;
    }
  }
  RecordingPage recorder{&rule_case, {}};
  script.Inspect([&](Dialog& page) {
    for (std::string& problem : RuleMismatches(rule_case, page, recorder.commands))
      mismatches.push_back(problem);
    page.End(platform::kIdOk);
  });
  EXPECT_EQ(platform::DialogBoxIndirectParam(nullptr, *rule_case.page, std::ref(recorder), nullptr),
            platform::kIdOk);
  EXPECT_EQ(mismatches, std::vector<std::string>{});
  EXPECT_EQ(player.Problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, DialogRules, ::testing::ValuesIn(DialogRuleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return std::to_string(info.index) + "_" + name;
                         });

// What an edit takes of a paste: the scripted player only types, the Qt
// backend's paste goes through this rule.
TEST(EditInsertion, DigitsOnlyAndTheRoomLeftCutAPaste) {
  struct Case {
    const char* name;
    unsigned style;
    std::size_t limit, kept;
    std::string inserted, taken;
  };
  const Case cases[] = {
      {"all fits", 0, 10, 2, "abc", "abc"},
      {"cut to the room left", 0, 6, 2, "abcdef", "abcd"},
      {"cut before a character that would be split", 0, 6, 1, "a\xE2\x82\xAC\xE2\x82\xAC", "a\xE2\x82\xAC"},
      {"no room", 0, 4, 4, "a", ""},
      {"a text set longer than the limit leaves no room", 0, 4, 9, "a", ""},
      {"digits only keeps the digits of a paste", platform::kEsNumber, 10, 0, "+49 (30) 12", "493012"},
      {"digits only drops letters outside ASCII whole", platform::kEsNumber, 10, 0,
       "1\xC3\xA9"
       "2",
       "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::EditInsertion(c.style, c.limit, c.kept, c.inserted), c.taken);
  }
}

// The button Enter presses is the one the page marks: a focused push button
// takes the mark from the template's default button, a field leaves it there.
TEST(EnterButton, FollowsTheFocusToPushButtonsOnly) {
  struct Case {
    const char* name;
    const platform::DialogTemplate* page;
    int focus;
    int marked;
  };
  const Case cases[] = {
      {"an edit leaves it on the default button", &kFieldPage, kNameEdit, kOk},
      {"a list leaves it on the default button", &kFieldPage, kList, kOk},
      {"a focused push button takes it", &kFieldPage, kPlainButton, kPlainButton},
      {"a radio button leaves it", &kChoicePage, kSecondRadio, kOk},
      {"a page without a default button marks none", &kStatusPage, kProgress, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlayer player;
    platform::PageScript& script = player.OnPage(c.page->id);
    script.Focus(c.focus);
    int marked = -1;
    script.Inspect([&marked](Dialog& page) {
      marked = platform::EnterButton(page);
      page.End(platform::kIdOk);
    });
    const auto ignore = [](Dialog&, const platform::DialogMessage&) -> platform::INT_PTR { return platform::kTrue; };
    EXPECT_EQ(platform::DialogBoxIndirectParam(nullptr, *c.page, ignore, nullptr), platform::kIdOk);
    EXPECT_EQ(marked, c.marked);
  }
}

// Which static names a field: the one before it, also going round the end of
// the template, unless a control that takes the focus stands between them.
TEST(LabelOf, IsTheStaticOrGroupBoxBeforeAFocusableControl) {
  using platform::ControlKind;
  constexpr platform::ControlTemplate controls[] = {
      {20, ControlKind::ComboBox, "", 10, 20, 100, 60},       // 0: labelled by the static at the end
      {21, ControlKind::Text, "&Name:", 10, 40, 60, 8},        // 1
      {22, ControlKind::Edit, "", 10, 50, 100, 12},            // 2: labelled by 1
      {23, ControlKind::Edit, "", 10, 64, 100, 12},            // 3: an edit stands before it
      {24, ControlKind::GroupBox, "Policy", 5, 80, 190, 40},   // 4
      {-1, ControlKind::Frame, "", 10, 90, 20, 20},            // 5: a frame does not interrupt
      {25, ControlKind::Edit, "", 40, 90, 100, 20},            // 6: labelled by the group box
      {26, ControlKind::AutoCheckBox, "&Tick", 10, 124, 60, 10},  // 7: a check box follows a field
      {-1, ControlKind::Text, "Country:", 10, 8, 60, 8},       // 8
  };
  const platform::DialogTemplate dialog{9100, 200, 140, "Labels", 8, "MS Sans Serif", controls};
  const std::optional<std::size_t> expected[] = {8, std::nullopt, 1, std::nullopt, std::nullopt,
                                                 std::nullopt, 4, std::nullopt, std::nullopt};
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform::LabelOf(dialog, i), expected[i]);
  }
  EXPECT_EQ(platform::LabelOf(dialog, std::size(controls)), std::nullopt);
}

TEST(AccessibleText, DropsMarksAndTheColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"First Name (required):", "First Name (required)"},
      {"&Please indicate your location:", "Please indicate your location"},
      {"Mai&l", "Mail"},
      {"Tom && Jerry's:  ", "Tom & Jerry's"},
      {"< &Back", "< Back"},
      {"Two\r\nlines", "Two  lines"},
      {"&", "&"},
      {"", ""},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(platform::AccessibleText(text), name) << text;
}

// What a screen reader calls each field: by where its labels stand (a row's
// static to its left, a column's heading above), else by the label before it
// in template order, else by its kind and id; never by what a list shows.
TEST(AccessibleName, FieldsByTheirLabelsWhereverTheyStand) {
  using platform::ControlKind;
  constexpr unsigned kList = platform::kCbsDropDownList;
  constexpr platform::ControlTemplate controls[] = {
      {-1, ControlKind::Text, "&Country:", 10, 8, 60, 8},        // 0
      {20, ControlKind::ComboBox, "France", 10, 18, 100, 60, kList},  // 1: the heading of its column
      {-1, ControlKind::Text, "Gender", 80, 40, 40, 8},          // 2: heads a column
      {-1, ControlKind::Text, "Born", 130, 40, 40, 8},           // 3: heads a column
      {-1, ControlKind::Text, "Child &1:", 10, 52, 60, 8},       // 4
      {21, ControlKind::ComboBox, "", 80, 50, 40, 60, kList},    // 5: row and column
      {22, ControlKind::Edit, "", 130, 50, 40, 12},              // 6: row and column, a list between
      {23, ControlKind::ComboBox, "", 80, 66, 40, 60, kList},    // 7: a column without a row
      {24, ControlKind::GroupBox, "Policy", 5, 80, 190, 40},     // 8
      {25, ControlKind::Edit, "", 40, 92, 100, 20},              // 9: only the group box before it
      {26, ControlKind::Edit, "", 150, 124, 40, 12},             // 10: nothing near
      {27, ControlKind::AutoCheckBox, "&Tick", 10, 124, 60, 10}, // 11: its own text
      {28, ControlKind::Text, "a link", 10, 140, 60, 8, platform::kSsNotify},  // 12: its own text
      {-1, ControlKind::GroupBox, "&Others", 100, 120, 95, 30},                   // 13
      {29, ControlKind::AutoCheckBox, "Tic&k", 110, 134, 60, 10},              // 14: reads as 11 does
  };
  const platform::DialogTemplate dialog{9101, 200, 160, "Names", 8, "MS Sans Serif", controls};
  std::vector<std::string> texts;
  for (const auto& control : controls) texts.emplace_back(control.text);
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "Country"}, {5, "Child 1, Gender"}, {6, "Child 1, Born"}, {7, "Gender"},
      {9, "Policy"},  {10, "field 26"},       {11, "Tick"},          {12, "a link"},
      {14, "Others, Tick"},
  };
  for (const auto& [index, name] : cases) EXPECT_EQ(platform::AccessibleName(dialog, index, texts), name) << index;
  // Names follow the texts the page shows now.
  texts[0] = "Pays:";
  EXPECT_EQ(platform::AccessibleName(dialog, 1, texts), "Pays");
}

TEST(MnemonicOf, TheLetterAfterTheMark) {
  const std::pair<const char*, std::optional<char32_t>> cases[] = {
      {"&Next >", U'n'}, {"Mai&l", U'l'},        {"Tom && &Jerry", U'j'}, {"1&2 years", U'2'},
      {"no mark", {}},   {"trailing &", {}},      {"&&", {}},              {"\xC3\xA9&\xC3\x89t\xC3\xA9", U'\u00C9'},
  };
  for (const auto& [text, letter] : cases) EXPECT_EQ(platform::MnemonicOf(text), letter) << text;
}

// A window stands centred over its owner and inside the screen.
TEST(CentredPlace, OverTheOwnerInsideTheScreen) {
  const platform::Rect screen{0, 0, 1024, 768};
  struct Case {
    platform::Rect owner;
    platform::Size size;
    platform::Rect expected;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, {400, 300}, {312, 234, 712, 534}},
      {{100, 100, 300, 200}, {100, 50}, {150, 125, 250, 175}},
      {{900, 700, 1100, 800}, {400, 300}, {624, 468, 1024, 768}},  // pulled back onto the screen
      {{-300, -200, -100, -100}, {100, 50}, {0, 0, 100, 50}},
      {{0, 0, 1024, 768}, {1200, 900}, {0, 0, 1200, 900}},        // larger than the screen: its corner shows
  };
  for (const Case& c : cases) {
    const platform::Rect place = platform::CentredPlace(c.owner, c.size, screen);
    EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom),
              std::tie(c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
  }
}

}  // namespace
