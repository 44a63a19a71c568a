// Small dialog templates of the platform's own tests, each built to show a few
// dialog rules, and a resource module holding them. None is a page of the program.
#pragma once

#include "platform/dialog/dialog_template.h"
#include "platform/dialog/resource_module.h"

namespace testing_support {

inline constexpr const char* kTestFace = "MS Sans Serif";
inline constexpr int kTestPoints = 8;

// Ids shared by the test templates.
inline constexpr int kOk = 1;
inline constexpr int kPlainButton = 3;

// Radio groups, a check box under a group box with an accelerator, a default
// button and a plain one. The static with WS_GROUP ends the first radio group.
inline constexpr int kFirstRadio = 11;
inline constexpr int kSecondRadio = 12;
inline constexpr int kThirdRadio = 13;
inline constexpr int kFourthRadio = 14;
inline constexpr int kFifthRadio = 15;
inline constexpr int kOptionsGroup = 20;
inline constexpr int kCheckBox = 21;

inline constexpr platform::ControlTemplate kChoiceControls[] = {
    {kOk, platform::ControlKind::DefaultPushButton, "&OK", 140, 86, 50, 14, platform::kWsTabStop},
    {kFirstRadio, platform::ControlKind::AutoRadioButton, "&First", 10, 8, 50, 10,
     platform::kWsGroup | platform::kWsTabStop},
    {kSecondRadio, platform::ControlKind::AutoRadioButton, "&Second", 10, 20, 50, 10},
    {kThirdRadio, platform::ControlKind::AutoRadioButton, "&Third", 10, 32, 50, 10},
    {platform::kNoId, platform::ControlKind::Text, "Other group:", 80, 8, 60, 8, platform::kWsGroup},
    {kFourthRadio, platform::ControlKind::AutoRadioButton, "Fo&urth", 80, 20, 50, 10, platform::kWsTabStop},
    {kFifthRadio, platform::ControlKind::AutoRadioButton, "F&ifth", 80, 32, 50, 10},
    {kOptionsGroup, platform::ControlKind::GroupBox, "O&ptions", 6, 48, 120, 30, platform::kWsGroup},
    {kCheckBox, platform::ControlKind::AutoCheckBox, "&Check", 12, 60, 50, 10, platform::kWsTabStop},
    {kPlainButton, platform::ControlKind::PushButton, "&Back", 84, 86, 50, 14, platform::kWsTabStop},
};
inline constexpr platform::DialogTemplate kChoicePage{
    9001, 200, 106, "Choices", kTestPoints, kTestFace, kChoiceControls};

// Edits of every kind, a sorted drop-down list with an initial entry, statics that do
// and do not notify, a frame to paint into and an icon.
inline constexpr int kDigitsEdit = 31;
inline constexpr int kNameEdit = 32;
inline constexpr int kReadOnlyEdit = 33;
inline constexpr int kList = 34;
inline constexpr int kNotes = 35;
inline constexpr int kLink = 36;
inline constexpr int kLabel = 37;
inline constexpr int kPanel = 38;
inline constexpr int kPicture = 39;
inline constexpr int kTestIcon = 7001;

inline constexpr unsigned kField = platform::kWsBorder | platform::kWsTabStop | platform::kEsAutoHScroll;
inline constexpr platform::ControlTemplate kFieldControls[] = {
    {kDigitsEdit, platform::ControlKind::Edit, "", 10, 8, 60, 12, kField | platform::kEsNumber},
    {kNameEdit, platform::ControlKind::Edit, "", 10, 24, 100, 12, kField},
    {kReadOnlyEdit, platform::ControlKind::Edit, "fixed", 10, 40, 100, 12, kField | platform::kEsReadOnly},
    {kList, platform::ControlKind::ComboBox, "First entry", 10, 56, 100, 60,
     platform::kCbsDropDownList | platform::kCbsSort | platform::kWsVScroll | platform::kWsTabStop},
    {kNotes, platform::ControlKind::Edit, "", 120, 8, 70, 40,
     platform::kEsMultiLine | platform::kEsReadOnly | platform::kWsVScroll | platform::kWsTabStop},
    {kLink, platform::ControlKind::Text, "Link", 120, 52, 40, 8, platform::kSsNotify},
    {kLabel, platform::ControlKind::Text, "Label", 120, 62, 40, 8},
    {kPanel, platform::ControlKind::Frame, "", 164, 52, 30, 30, platform::kSsWhiteFrame},
    {kPicture, platform::ControlKind::Icon, "", 10, 76, 20, 20, platform::kSsIcon, 0, kTestIcon},
    {kOk, platform::ControlKind::DefaultPushButton, "&OK", 90, 100, 50, 14, platform::kWsTabStop},
    {kPlainButton, platform::ControlKind::PushButton, "&Back", 144, 100, 50, 14, platform::kWsTabStop},
};
inline constexpr platform::DialogTemplate kFieldPage{9002,        200,       120,           "Fields",
                                                     kTestPoints, kTestFace, kFieldControls};

// Age choices listed bottom to top, as the welcome page's template lists
// them: the first in the template, which carries the tab stop, shows last.
inline constexpr int kOldest = 41;
inline constexpr int kMiddle = 42;
inline constexpr int kYoungest = 43;
inline constexpr platform::ControlTemplate kAgeControls[] = {
    {kOk, platform::ControlKind::DefaultPushButton, "&OK", 140, 60, 50, 14, platform::kWsTabStop},
    {kOldest, platform::ControlKind::AutoRadioButton, "&Oldest", 10, 32, 80, 10,
     platform::kWsGroup | platform::kWsTabStop},
    {kMiddle, platform::ControlKind::AutoRadioButton, "&Middle", 10, 20, 80, 10},
    {kYoungest, platform::ControlKind::AutoRadioButton, "&Youngest", 10, 8, 80, 10},
    {platform::kNoId, platform::ControlKind::GroupBox, "Age", 4, 2, 120, 44, platform::kWsGroup},
};
inline constexpr platform::DialogTemplate kAgePage{9005, 200, 80, "Ages", kTestPoints, kTestFace, kAgeControls};

// A small message over another page: its one button is the default, id 3.
inline constexpr platform::ControlTemplate kMessageControls[] = {
    {platform::kNoId, platform::ControlKind::Text, "A message.", 10, 8, 100, 8},
    {kPlainButton, platform::ControlKind::DefaultPushButton, "OK", 35, 22, 50, 14, platform::kWsTabStop},
};
inline constexpr platform::DialogTemplate kMessagePage{
    9003, 120, 42, "Message", kTestPoints, kTestFace, kMessageControls};

// A modeless status window with no default button.
inline constexpr int kStatusText = 41;
inline constexpr int kProgress = 42;
inline constexpr int kStopButton = 43;
inline constexpr platform::ControlTemplate kStatusControls[] = {
    {kStatusText, platform::ControlKind::Text, "", 10, 8, 150, 8},
    {kProgress, platform::ControlKind::Edit, "", 10, 20, 150, 12, kField | platform::kEsReadOnly},
    {kStopButton, platform::ControlKind::PushButton, "&Stop", 60, 38, 50, 14, platform::kWsTabStop},
};
inline constexpr platform::DialogTemplate kStatusPage{
    9004, 170, 58, "Status", kTestPoints, kTestFace, kStatusControls, true};

inline constexpr platform::DialogTemplate kTestTemplates[] = {kChoicePage, kFieldPage, kMessagePage,
                                                              kStatusPage, kAgePage};
inline constexpr unsigned kTestStringId = 7100;
inline constexpr platform::StringResource kTestStrings[] = {{kTestStringId, "A string of the tests' own"}};

// The tests' module, for what is found by id. Its icon is filled in by a test
// that can make one.
inline const platform::ResourceModule kTestModule{kTestTemplates, kTestStrings, {}};

}  // namespace testing_support
