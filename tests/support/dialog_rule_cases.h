// One table of dialog rules that both backends must play alike: a test
// template, what the page sets up, what the user does, and the commands the
// page is sent and the state it is left in. The scripted player's unit test
// and the Qt backend's offscreen test each run every row with their own input.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog/dialog.h"
#include "tests/support/test_templates.h"

namespace testing_support {

struct RuleAction {
  enum class Kind {
    Click,         // the user's mouse click
    ProgramClick,  // Dialog::Click, the BM_CLICK of the program
    Type,          // select the edit's text and type over it, key by key; nothing: delete it
    Focus,         // the user puts the focus on the control
    Enter,
    Escape,
    Tab,
    ShiftTab,
    ExpectFocus,  // no action: the focus must be on `id` now
  };
  Kind kind;
  int id = 0;
  std::string text = {};
};

struct RuleCommand {
  int id;
  int code;
  friend bool operator==(const RuleCommand&, const RuleCommand&) = default;
};

struct RuleSetUp {
  enum class Kind { Enable, Check, Text, Limit };
  Kind kind;
  int id;
  int value = 0;
  std::string text = {};
};

struct RuleCase {
  const char* name;
  const platform::DialogTemplate* page;
  std::vector<RuleSetUp> set_up;  // done while the page starts
  std::vector<RuleAction> actions;
  std::vector<RuleCommand> commands;  // every command the page got, in order
  std::vector<std::pair<int, int>> checks = {};
  std::vector<std::pair<int, std::string>> texts = {};
  std::optional<int> focus = std::nullopt;  // where the focus is at the end
};

// Test frameworks print a row by its name.
inline void PrintTo(const RuleCase& rule_case, std::ostream* out) { *out << rule_case.name; }

namespace rule {
inline RuleAction Click(int id) { return {RuleAction::Kind::Click, id}; }
inline RuleAction ProgramClick(int id) { return {RuleAction::Kind::ProgramClick, id}; }
inline RuleAction Type(int id, std::string text) { return {RuleAction::Kind::Type, id, std::move(text)}; }
inline RuleAction Focus(int id) { return {RuleAction::Kind::Focus, id}; }
inline RuleAction Enter() { return {RuleAction::Kind::Enter}; }
inline RuleAction Escape() { return {RuleAction::Kind::Escape}; }
inline RuleAction Tab() { return {RuleAction::Kind::Tab}; }
inline RuleAction ShiftTab() { return {RuleAction::Kind::ShiftTab}; }
inline RuleAction FocusIs(int id) { return {RuleAction::Kind::ExpectFocus, id}; }

inline RuleSetUp Disable(int id) { return {RuleSetUp::Kind::Enable, id, 0}; }
inline RuleSetUp Check(int id) { return {RuleSetUp::Kind::Check, id, platform::kChecked}; }
inline RuleSetUp Text(int id, std::string text) { return {RuleSetUp::Kind::Text, id, 0, std::move(text)}; }
inline RuleSetUp Limit(int id, int bytes) { return {RuleSetUp::Kind::Limit, id, bytes}; }

inline RuleCommand Clicked(int id) { return {id, platform::kBnClicked}; }
inline RuleCommand Changed(int id) { return {id, platform::kEnChange}; }
inline RuleCommand ListFocused(int id) { return {id, platform::kCbnSetFocus}; }
}  // namespace rule

inline const std::vector<RuleCase>& DialogRuleCases() {
  using namespace rule;
  const RuleCommand ok = Clicked(kOk);
  const RuleCommand cancel = Clicked(platform::kIdCancel);
  static const std::vector<RuleCase> cases = {
      // Radio groups and check boxes.
      {"a click on a radio button checks it and clears the rest of its group",
       &kChoicePage,
       {},
       {Click(kFirstRadio), Click(kThirdRadio)},
       {Clicked(kFirstRadio), Clicked(kThirdRadio)},
       {{kFirstRadio, 0}, {kSecondRadio, 0}, {kThirdRadio, 1}},
       {},
       kThirdRadio},
      {"a static with WS_GROUP ends a radio group",
       &kChoicePage,
       {},
       {Click(kFourthRadio), Click(kSecondRadio)},
       {Clicked(kFourthRadio), Clicked(kSecondRadio)},
       {{kFourthRadio, 1}, {kSecondRadio, 1}}},
      {"a click on the checked radio button keeps it checked",
       &kChoicePage,
       {Check(kSecondRadio)},
       {Click(kSecondRadio)},
       {Clicked(kSecondRadio)},
       {{kSecondRadio, 1}}},
      {"a check box toggles on every click",
       &kChoicePage,
       {},
       {Click(kCheckBox), Click(kCheckBox), Click(kCheckBox)},
       {Clicked(kCheckBox), Clicked(kCheckBox), Clicked(kCheckBox)},
       {{kCheckBox, 1}}},
      {"the program's click is the user's: marks, command and focus",
       &kChoicePage,
       {Check(kFirstRadio)},
       {ProgramClick(kSecondRadio), ProgramClick(kCheckBox), ProgramClick(kPlainButton)},
       {Clicked(kSecondRadio), Clicked(kCheckBox), Clicked(kPlainButton)},
       {{kFirstRadio, 0}, {kSecondRadio, 1}, {kCheckBox, 1}},
       {},
       kPlainButton},
      {"the program's click on a disabled control does nothing",
       &kChoicePage,
       {Disable(kCheckBox), Disable(kPlainButton)},
       {ProgramClick(kCheckBox), ProgramClick(kPlainButton)},
       {},
       {{kCheckBox, 0}}},
      // Enter and Escape.
      {"Enter presses the default button", &kChoicePage, {}, {Focus(kCheckBox), Enter()}, {ok}},
      {"Enter on a focused push button presses that button",
       &kChoicePage,
       {},
       {Focus(kPlainButton), Enter()},
       {Clicked(kPlainButton)}},
      {"Enter on a disabled default button does nothing",
       &kChoicePage,
       {Disable(kOk)},
       {Focus(kFirstRadio), Enter()},
       {}},
      {"Enter without a default button gives IDOK", &kStatusPage, {}, {Focus(kProgress), Enter()}, {ok}},
      {"Escape gives IDCANCEL though the page has no button 2", &kChoicePage, {}, {Escape()}, {cancel}},
      {"Enter and Escape reach the page from an edit",
       &kFieldPage,
       {},
       {Focus(kNameEdit), Enter(), Escape()},
       {ok, cancel}},
      {"Enter and Escape reach the page from a drop-down list",
       &kFieldPage,
       {},
       {Focus(kList), Enter(), Escape()},
       {ListFocused(kList), ok, cancel}},
      {"Enter and Escape reach the page from a multi-line text",
       &kFieldPage,
       {},
       {Focus(kNotes), Enter(), Escape()},
       {ok, cancel}},
      {"Enter and Escape reach the page from a check box",
       &kChoicePage,
       {},
       {Focus(kCheckBox), Enter(), Escape()},
       {ok, cancel}},
      // Focus and tab stops.
      {"the default focus is the first tab stop", &kFieldPage, {}, {}, {}, {}, {}, kDigitsEdit},
      {"the default focus passes over a disabled control",
       &kFieldPage,
       {Disable(kDigitsEdit)},
       {},
       {},
       {},
       {},
       kNameEdit},
      {"the default focus goes to a radio group's checked button",
       &kChoicePage,
       {Disable(kOk), Check(kThirdRadio)},
       {},
       {},
       {},
       {},
       kThirdRadio},
      {"Tab follows the template's order over the tab stops and wraps",
       &kFieldPage,
       {},
       {Tab(), FocusIs(kNameEdit), Tab(), FocusIs(kReadOnlyEdit), Tab(), FocusIs(kList), Tab(),
        FocusIs(kNotes), Tab(), FocusIs(kLink), Tab(), FocusIs(kOk), Tab(), FocusIs(kPlainButton), Tab(),
        FocusIs(kDigitsEdit), ShiftTab(), FocusIs(kPlainButton)},
       {ListFocused(kList)}},
      {"a link is a tab stop; Enter follows it and presses no button",
       &kFieldPage,
       {},
       {Focus(kNotes), Tab(), FocusIs(kLink), Enter()},
       {{kLink, platform::kStnClicked}}},
      {"a radio group with nothing chosen is reached at the choice shown first",
       &kAgePage,
       {},
       {FocusIs(kOk), Tab(), FocusIs(kYoungest), Tab(), FocusIs(kOk), ShiftTab(), FocusIs(kYoungest)},
       {},
       {},
       {},
       kYoungest},
      {"a page with nothing chosen and its button disabled opens at the choice shown first",
       &kAgePage,
       {Disable(kOk)},
       {},
       {},
       {},
       {},
       kYoungest},
      {"Tab into a radio group lands on its checked button",
       &kChoicePage,
       {Check(kThirdRadio)},
       {Focus(kOk), Tab(), FocusIs(kThirdRadio), Tab(), FocusIs(kFourthRadio), ShiftTab(),
        FocusIs(kThirdRadio), ShiftTab(), FocusIs(kOk)},
       {},
       {{kThirdRadio, 1}}},
      {"a radio group with no checked button keeps its template's tab stop",
       &kChoicePage,
       {},
       {Focus(kOk), Tab(), FocusIs(kFirstRadio), Tab(), FocusIs(kFourthRadio)},
       {}},
      {"a disabled checked radio button leaves the stop to the template's",
       &kChoicePage,
       {Check(kThirdRadio), Disable(kThirdRadio)},
       {Focus(kOk), Tab(), FocusIs(kFirstRadio)},
       {}},
      // Clicks that are no button's.
      {"a click on a notifying static is a click; on another static, nothing",
       &kFieldPage,
       {},
       {Click(kLink), Click(kLabel)},
       {{kLink, platform::kStnClicked}}},
      {"a click on an edit only moves the focus there",
       &kFieldPage,
       {},
       {Click(kNameEdit)},
       {},
       {},
       {},
       kNameEdit},
      // Typing.
      {"a digits-only edit refuses every other key",
       &kFieldPage,
       {},
       {Type(kDigitsEdit, "9a8-7 6")},
       {Changed(kDigitsEdit), Changed(kDigitsEdit), Changed(kDigitsEdit), Changed(kDigitsEdit)},
       {},
       {{kDigitsEdit, "9876"}}},
      {"an edit's byte limit refuses a character that no longer fits whole",
       &kFieldPage,
       {Limit(kNameEdit, 4)},
       {Type(kNameEdit,
             "ab\xE2\x82\xAC"
             "cd")},
       {Changed(kNameEdit), Changed(kNameEdit), Changed(kNameEdit), Changed(kNameEdit)},
       {},
       {{kNameEdit, "abcd"}}},
      {"a two-byte character fits where two bytes are left",
       &kFieldPage,
       {Limit(kNameEdit, 3)},
       {Type(kNameEdit, "a\xC3\xA9x")},
       {Changed(kNameEdit), Changed(kNameEdit)},
       {},
       {{kNameEdit, "a\xC3\xA9"}}},
      {"a limit of 0 gives back the default limit",
       &kFieldPage,
       {Limit(kNameEdit, 1), Limit(kNameEdit, 0)},
       {Type(kNameEdit, "abc")},
       {Changed(kNameEdit), Changed(kNameEdit), Changed(kNameEdit)},
       {},
       {{kNameEdit, "abc"}}},
      {"typing replaces the edit's text",
       &kFieldPage,
       {Text(kNameEdit, "old text")},
       {Type(kNameEdit, "new")},
       {Changed(kNameEdit), Changed(kNameEdit), Changed(kNameEdit)},
       {},
       {{kNameEdit, "new"}}},
      {"typing nothing deletes the edit's text",
       &kFieldPage,
       {Text(kNameEdit, "old text")},
       {Type(kNameEdit, "")},
       {Changed(kNameEdit)},
       {},
       {{kNameEdit, ""}}},
      {"keys a digits-only edit refuses leave its text as it was",
       &kFieldPage,
       {Text(kDigitsEdit, "12")},
       {Type(kDigitsEdit, "ab")},
       {},
       {},
       {{kDigitsEdit, "12"}}},
  };
  return cases;
}

// The procedure every case runs: the case's set-up, then every command recorded.
struct RecordingPage {
  const RuleCase* rule_case;
  std::vector<RuleCommand> commands;

  platform::INT_PTR operator()(platform::Dialog& page, const platform::DialogMessage& message) {
    switch (message.event) {
      case platform::DialogEvent::InitDialog:
        for (const RuleSetUp& step : rule_case->set_up) {
          switch (step.kind) {
            case RuleSetUp::Kind::Enable:
              page.Enable(step.id, step.value != 0);
              break;
            case RuleSetUp::Kind::Check:
              page.SetCheck(step.id, step.value);
              break;
            case RuleSetUp::Kind::Text:
              page.SetText(step.id, step.text);
              break;
            case RuleSetUp::Kind::Limit:
              page.SetTextLimit(step.id, static_cast<std::size_t>(step.value));
              break;
          }
        }
        return platform::kTrue;
      case platform::DialogEvent::Command:
        commands.push_back({message.id, message.code});
        return platform::kTrue;
      case platform::DialogEvent::Close:
        page.End(platform::kIdCancel);
        return platform::kTrue;
      default:
        return platform::kFalse;
    }
  }
};

// What differs between the case's expectations and the page as it is now.
inline std::vector<std::string> RuleMismatches(const RuleCase& rule_case, const platform::Dialog& page,
                                               const std::vector<RuleCommand>& seen) {
  std::vector<std::string> found;
  auto describe = [](const std::vector<RuleCommand>& commands) {
    std::string text;
    for (const RuleCommand& command : commands) {
      text += " " + std::to_string(command.id) + "/" + std::to_string(command.code);
    }
    return text.empty() ? std::string(" none") : text;
  };
  if (seen != rule_case.commands) {
    found.push_back("commands" + describe(seen) + " where" + describe(rule_case.commands) + " were expected");
  }
  for (const auto& [id, check] : rule_case.checks) {
    if (page.GetCheck(id) != check) {
      found.push_back("control " + std::to_string(id) + " has check " + std::to_string(page.GetCheck(id)));
    }
  }
  for (const auto& [id, text] : rule_case.texts) {
    const std::string actual = page.GetText(id, std::string::npos);
    if (actual != text) found.push_back("control " + std::to_string(id) + " holds \"" + actual + "\"");
  }
  if (rule_case.focus && page.FocusedControl() != *rule_case.focus) {
    found.push_back("the focus is on " + std::to_string(page.FocusedControl()));
  }
  return found;
}

inline std::string FocusMismatch(const platform::Dialog& page, int expected) {
  const int actual = page.FocusedControl();
  return actual == expected
             ? std::string()
             : "the focus is on " + std::to_string(actual) + ", not " + std::to_string(expected);
}

}  // namespace testing_support
