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

}  // namespace
