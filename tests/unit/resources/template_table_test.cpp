// The program's resource module: every page the program shows is there, with
// controls inside the page, addressable ids unique, and no two controls
// covering each other except inside group boxes; its strings and icons. The
// module is installed for these tests as the program installs it, so they
// read it through the platform's lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog_rules.h"
#include "platform/dialog/resource_module.h"
#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/program_resources.h"
#include "resources/string_ids.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;

TEST(DialogTemplates, EveryDialogOfTheProgramIsThere) {
  const int ids[] = {103, 104, 105, 106, 109, 111, 112, 113, 114, 115, 116, 120, 127, 621, 625, 645, 646,
                     647, 649, 653, 656, 657, 659, 660, 661, 662, 666, 667, 668, 669, 670, 671, 672, 673};
  std::set<int> seen;
  for (const auto& dialog : resources::ProgramResources().templates) {
    EXPECT_TRUE(seen.insert(dialog.id).second) << dialog.id;
  }
  EXPECT_EQ(seen, std::set<int>(std::begin(ids), std::end(ids)));
}

bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
  // A drop-down list covers one line when closed.
  const int a_height = a.kind == ControlKind::ComboBox ? 12 : a.height;
  const int b_height = b.kind == ControlKind::ComboBox ? 12 : b.height;
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b_height && b.y < a.y + a_height;
}

TEST(DialogTemplates, ControlsFitAndDoNotCoverEachOther) {
  for (const auto& dialog : resources::ProgramResources().templates) {
    SCOPED_TRACE(dialog.id);
    std::set<int> ids;
    for (const ControlTemplate& control : dialog.controls) {
      if (control.id != platform::kNoId) {
        EXPECT_TRUE(ids.insert(control.id).second) << "id " << control.id;
      }
      EXPECT_GE(control.x, 0);
      EXPECT_GE(control.y, 0);
      EXPECT_LE(control.x + control.width, dialog.width) << control.text;
      const int height = control.kind == ControlKind::ComboBox ? 12 : control.height;
      EXPECT_LE(control.y + height, dialog.height) << control.text;
    }
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
      for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
        const ControlTemplate& a = dialog.controls[i];
        const ControlTemplate& b = dialog.controls[j];
        if (a.kind == ControlKind::GroupBox || b.kind == ControlKind::GroupBox) continue;
        EXPECT_FALSE(Overlap(a, b)) << a.id << " \"" << a.text << "\" and " << b.id << " \"" << b.text << "\"";
      }
    }
  }
}

TEST(DialogTemplates, PagesShareTheFrame) {
  for (const auto& dialog : resources::ProgramResources().templates) {
    if (dialog.width != 380) continue;
    SCOPED_TRACE(dialog.id);
    const ControlTemplate* panel = platform::FindControl(dialog, resources::kIdcSideBitmap);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->style & 0x0E, 0x08u) << "a white frame, never a bitmap static";
    EXPECT_STREQ(dialog.font_face, "MS Sans Serif");
    EXPECT_EQ(dialog.font_points, 8);
  }
  const auto* welcome = platform::FindDialogTemplate(resources::kDialogWelcome);
  const ControlTemplate* next = platform::FindControl(*welcome, resources::kIdOk);
  EXPECT_EQ((std::array{next->x, next->y, next->width, next->height}), (std::array{323, 218, 50, 14}));
  EXPECT_EQ(next->kind, ControlKind::DefaultPushButton);
  EXPECT_NE(next->state & platform::kDisabled, 0u);
  EXPECT_EQ(platform::FindDialogTemplate(resources::kDialogFinalOffer)->height, 282);
}

// Every control the page descriptions list, with the id, kind, text, place and
// initial state given there. -1 for a place means the description leaves the
// layout to us; controls without an id are found by their text.
struct Expected {
  int dialog;
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;
  unsigned state = 0;
  unsigned style = 0;  // bits that must be set
  int icon = 0;
};

constexpr unsigned kHD = platform::kHidden | platform::kDisabled;
constexpr unsigned kH = platform::kHidden;
constexpr unsigned kD = platform::kDisabled;
constexpr int kNone = platform::kNoId;
constexpr int kFree = -1;
using enum ControlKind;

constexpr const char* kLaterText =
    "Please remember to complete this later by selecting Complete Registration from the Start Menu.";
constexpr const char* kReminderText =
    "This has been a reminder for you to complete installation of your product. If you do not wish to be "
    "reminded again, check the box below.";
constexpr const char* kNoRemind = "&Please do not remind me about completing installation of my product.";
constexpr const char* kBenefits = "Registering your software provides you with the following benefits.";
constexpr const char* kGreeting = "Thank you for purchasing a product from %1, a brand of %2.";
constexpr const char* kReward1 =
    "Now that you've registered, you're entitled to some great reward. Here are the instructions for getting "
    "that great reward.";
constexpr const char* kReward2 =
    "Here is some additional verbiage on how great the reward is, or on how to get the reward if something "
    "messed up with the instructions above.";
constexpr const char* kDeselect =
    "If you do NOT wish to receive this information, please let us know by deselecting the appropriate check "
    "box below:";
constexpr unsigned kPanelStyle = platform::kSsWhiteFrame | platform::kSsCenterImage;

#define VEXA_FRAME(dialog) {dialog, 505, Frame, "", 7, 7, 93, 225, 0, kPanelStyle}
#define VEXA_BUTTONS(dialog, next)                                   \
  {dialog, 1, DefaultPushButton, next, 323, 218, 50, 14},           \
      {dialog, 888, PushButton, "< &Back", 248, 218, 50, 14},       \
      {dialog, 2, PushButton, "&Register Later", 107, 218, 60, 14}
#define VEXA_PROBLEM_BUTTONS(dialog, back)                            \
  {dialog, 4, DefaultPushButton, "R&etry", 323, 218, 50, 14},        \
      {dialog, 888, PushButton, back, 248, 218, 50, 14},             \
      {dialog, 2, PushButton, "&Register Later", 107, 218, 60, 14}, VEXA_FRAME(dialog)

constexpr Expected kExpected[] = {
    // Complete at a Later Time.
    {113, 1, DefaultPushButton, "&OK", 323, 218, 50, 14},
    {113, 888, PushButton, "< &Back", 248, 218, 50, 14},
    {113, 2, PushButton, "&Register Later", 107, 218, 60, 14, kHD},
    {113, 481, AutoCheckBox, kNoRemind, 114, 115, 252, 10, kHD},
    VEXA_FRAME(113),
    {113, kNone, GroupBox, "Complete at a Later Time", 107, 7, 266, 55},
    {113, 478, Text, kLaterText, 114, 24, 252, 24},
    {113, 482, GroupBox, "Installation Completion Reminder", 107, 70, 266, 67, kHD},
    {113, 483, Text, kReminderText, 114, 84, 252, 24, kHD},
    {670, 1, DefaultPushButton, "&OK", 323, 218, 50, 14},
    {670, 888, PushButton, "< &Back", 248, 218, 50, 14},
    {670, 2, PushButton, "&Register Later", 107, 218, 60, 14, kHD},
    {670, 481, AutoCheckBox, kNoRemind, 114, 181, 252, 10, kHD},
    VEXA_FRAME(670),
    {670, kNone, GroupBox, "Complete at a Later Time", 107, 7, 266, 127},
    {670, 478, Text, kLaterText, 114, 24, 252, 24},
    {670, 482, GroupBox, "Installation Completion Reminder", 107, 136, 266, 67, kHD},
    {670, 483, Text, kReminderText, 114, 150, 252, 24, kHD},
    {670, 461, Text, kBenefits, 114, 48, 252, 10},
    {670, 448, Icon, "", 122, 65, 20, 20, 0, 0, 646},
    {670, 449, Text, "", 152, 65, 214, 16, kH},
    {670, 450, Icon, "", 122, 88, 20, 20, 0, 0, 646},
    {670, 455, Text, "", 152, 88, 214, 16, kH},
    {670, 451, Icon, "", 122, 111, 20, 20, 0, 0, 646},
    {670, 456, Text, "", 152, 111, 214, 16, kH},
    // Welcome and child stop pages.
    {116, 1, DefaultPushButton, "&Next >", 323, 218, 50, 14, kD},
    {116, 533, AutoRadioButton, "&Adult installing for a child", 114, 82, 93, 10},
    {116, 532, AutoRadioButton, "1&3 years of age or older", 114, 70, 95, 9},
    {116, 531, AutoRadioButton, "1&2 years of age or younger", 114, 57, 100, 10},
    {116, 460, Text, kGreeting, 114, 23, 252, 20},
    VEXA_FRAME(116),
    {116, kNone, GroupBox, "Welcome", 107, 7, 266, 91},
    {116, kNone, Text, "What is your age?", 114, 46, 252, 8},
    {653, 1, DefaultPushButton, "&Next >", 323, 218, 50, 14, kD},
    {653, 449, Text, "Static", 152, 65, 214, 16, kHD},
    {653, 455, Text, "Static", 152, 88, 214, 16, kHD},
    {653, 456, Text, "Static", 152, 111, 214, 16, kHD},
    {653, 448, Icon, "", 122, 65, 20, 20, kHD, 0, 646},
    {653, 450, Icon, "", 122, 88, 20, 20, kHD, 0, 646},
    {653, 451, Icon, "", 122, 111, 20, 20, kHD, 0, 646},
    {653, 461, Text, kBenefits, 114, 48, 252, 10},
    VEXA_FRAME(653),
    {653, 533, AutoRadioButton, "&Adult installing for a child", 114, 186, 93, 10},
    {653, 532, AutoRadioButton, "1&3 years of age or older", 114, 173, 95, 9},
    {653, 531, AutoRadioButton, "1&2 years of age or younger", 114, 159, 100, 10},
    {653, kNone, GroupBox, "Welcome", 107, 7, 266, 130},
    {653, 460, Text, kGreeting, 114, 21, 252, 20},
    {653, kNone, GroupBox, "What is your age?", 107, 144, 266, 57},
    {667, 2, DefaultPushButton, "&Quit", 323, 218, 50, 14},
    VEXA_FRAME(667),
    {667, kNone, GroupBox, "Thank You", 107, 7, 266, 69},
    {667, 485, Text,
     "You can still enjoy %1, however to maximize your product experience, you will need to have a parent or "
     "guardian complete this for you. They can do so anytime by simply launching Complete Registration from the "
     "Start Menu.",
     114, 23, 252, 42},
    {667, 888, PushButton, "< &Back", 248, 218, 50, 14, kHD},
    // Location and privacy pages.
    {669, 413, ComboBox, "Macedonia, The Former Yugoslav Republic of", 114, 33, 252, 50, 0,
     platform::kCbsDropDownList | platform::kCbsSort | platform::kWsVScroll},
    {669, 560, PushButton, "Privacy &Statement", 198, 111, 85, 14},
    VEXA_BUTTONS(669, "&Next >"),
    {669, 538, Text,
     "%1 is very concerned about the protection of consumer privacy. Click the button below to view our privacy "
     "policy.",
     114, 83, 252, 17},
    {669, kNone, Text, "&Please indicate your location:", 114, 21, 252, 8},
    VEXA_FRAME(669),
    {669, kNone, GroupBox, "Your Privacy", 107, 66, 266, 71},
    {669, kNone, GroupBox, "Registration Location", 107, 7, 266, 50},
    {666, 2, PushButton, "&Register Later", 114, 218, 60, 14, kH},
    {666, 1, DefaultPushButton, "&OK", 323, 218, 50, 14},
    VEXA_FRAME(666),
    {666, 546, GroupBox, "%1's Data Privacy Policy", 107, 7, 266, 199},
    {666, 561, Edit, "", 114, 19, 252, 176, 0,
     platform::kEsMultiLine | platform::kEsReadOnly | platform::kWsVScroll | platform::kEsAutoVScroll},
    // Thank-you pages and the final offer page.
    {106, 1, DefaultPushButton, "&OK", 323, 218, 50, 14},
    {106, 888, PushButton, "< &Back", 248, 218, 50, 14, kHD},
    {106, 2, PushButton, "&Register Later", 107, 218, 60, 14, kHD},
    VEXA_FRAME(106),
    {106, kNone, GroupBox, "Congratulations", 107, 7, 266, 65},
    {106, 485, Text,
     "Registration Successful!\n\nYour copy of %1 is now registered!\n\nThank you for your time and we hope that "
     "you enjoy %1.",
     113, 23, 252, 48},
    {106, 520, GroupBox, "Some Great Reward!", 107, 81, 266, 111, kHD},
    {106, 521, Text, kReward1, 114, 95, 252, 24, kHD},
    {106, 522, Text, kReward2, 114, 126, 252, 24, kHD},
    {106, 523, Text, "URL", 114, 159, 252, 24, kHD, platform::kSsNotify},
    {672, 1, DefaultPushButton, "&OK", 323, 218, 50, 14},
    {672, 888, PushButton, "< &Back", 248, 218, 50, 14, kHD},
    {672, 2, PushButton, "&Register Later", 107, 218, 60, 14, kHD},
    VEXA_FRAME(672),
    {672, kNone, GroupBox, "Congratulations", 107, 7, 266, 65},
    {672, 485, Text,
     "Registration Printed Successfully!\n\nBe sure to mail or Fax the printed page to complete registration of "
     "%1\n\nThank you for your time and we hope that you enjoy %1.",
     113, 23, 252, 48},
    {672, 520, GroupBox, "Some Great Reward!", 107, 82, 266, 111, kHD},
    {672, 521, Text, kReward1, 114, 96, 252, 24, kHD},
    {672, 522, Text, kReward2, 114, 127, 252, 24, kHD},
    {672, 523, Text, "URL", 114, 159, 252, 24, kHD, platform::kSsNotify},
    // The picture keeps its 247 units; the page grows so that the button row
    // stands below the frame, 7 units clear of it as every margin is.
    {673, 1, DefaultPushButton, "&Finish", 323, 261, 50, 14},
    {673, 505, Frame, "", 7, 7, 366, 247},
    {673, 888, PushButton, "< &Back", 268, 261, 50, 14, kHD},
    // Contact preferences and dial-out prefix pages.
    {662, kNone, GroupBox, "Your Contact Preferences", kFree, kFree, kFree, kFree},
    {662, 530, Text,
     "%1 often notifies customers of new products, upgrades, special offers, and promotions.", kFree, kFree, kFree, kFree},
    {662, kNone, Text, kDeselect, kFree, kFree, kFree, kFree},
    {662, 527, AutoCheckBox, "&Email", kFree, kFree, kFree, kFree},
    {662, 528, AutoCheckBox, "&Mail", kFree, kFree, kFree, kFree},
    {662, 529, AutoCheckBox, "&Phone", kFree, kFree, kFree, kFree},
    {662, 534, GroupBox, "&Other Valuable Products", kFree, kFree, kFree, kFree},
    {662, 531, Text,
     "Occasionally, we share information about our customers with companies that we feel offer products and "
     "services that would be of value to you.",
     kFree, kFree, kFree, kFree},
    {662, kNone, Text, kDeselect, kFree, kFree, kFree, kFree},  // the same text again, for the second group
    {662, 532, AutoCheckBox, "Em&ail", kFree, kFree, kFree, kFree},
    {662, 533, AutoCheckBox, "Mai&l", kFree, kFree, kFree, kFree},
    {662, 535, AutoCheckBox, "P&hone", kFree, kFree, kFree, kFree},
    VEXA_BUTTONS(662, "&Next >"),
    VEXA_FRAME(662),
    {111, kNone, GroupBox, "Dial-Out Prefix", kFree, kFree, kFree, kFree},
    {111, kNone, Text,
     "Some business phone systems require you to dial a prefix number to reach an outside line.", kFree, kFree, kFree, kFree},
    {111, 459, AutoCheckBox, "&Check here if you use a dial-out prefix.", kFree, kFree, kFree, kFree},
    {111, 457, Text, "&Enter your dial-out prefix:", kFree, kFree, kFree, kFree, kD},
    // 44 units wide, not 10: ten units show one digit of a prefix such as 9123, forty-four
    // show eight; nothing else moves.
    {111, 439, Edit, "", kFree, kFree, 44, kFree, kD, platform::kEsNumber | platform::kEsAutoHScroll},
    VEXA_BUTTONS(111, "&Next >"),
    VEXA_FRAME(111),
    // Method page.
    {112, 458, PushButton, "Send Via &Internet >", kFree, kFree, kFree, kFree},
    {112, 450, PushButton, "Send Via &Modem >", kFree, kFree, kFree, kFree, 0, platform::kBsMultiLine},
    {112, 419, PushButton, "&Print Form >", kFree, kFree, kFree, kFree},
    {112, 1, DefaultPushButton, "&Next >", 323, 218, 50, 14, kHD},
    {112, 888, PushButton, "< &Back", 248, 218, 50, 14},
    {112, 2, PushButton, "&Register Later", 107, 218, 60, 14},
    {112, kNone, Text, "You can register your product by one of the following methods.", kFree, kFree, kFree, kFree},
    VEXA_FRAME(112),
    {112, 258, Icon, "", kFree, kFree, kFree, kFree, 0, 0, 203},
    {112, kNone, GroupBox, "Via Internet", kFree, kFree, kFree, kFree},
    {112, kNone, Text,
     "Your information will be sent directly and securely via the Internet. You must have an active Internet "
     "connection.",
     kFree, kFree, kFree, kFree},
    {112, 257, Icon, "", kFree, kFree, kFree, kFree, 0, 0, 202},
    {112, 445, GroupBox, "Via Modem", kFree, kFree, kFree, kFree},
    {112, 446, Text,
     "Your information will be sent toll-free via modem. Choose this option if you have a modem but do not have "
     "Internet access.",
     kFree, kFree, kFree, kFree},
    {112, 556, GroupBox, "Via Fax or Mail", kFree, kFree, kFree, kFree},
    {112, 557, Icon, "", kFree, kFree, kFree, kFree, 0, 0, 201},
    {112, 555, Text,
     "Print this form and either fax or mail it to the phone number or address included. You don't need a cover "
     "sheet to fax.",
     kFree, kFree, kFree, kFree},
    // Transmission windows and problem pages.
    {114, kNone, Text, "Status:", kFree, kFree, kFree, kFree},
    {114, 419, Text, "", kFree, kFree, kFree, kFree},
    {114, kNone, Text, "This transmission may take just over 1 minute.", kFree, kFree, kFree, kFree},
    {114, 2, PushButton, "&Stop Transmission", kFree, kFree, kFree, kFree, kH},
    {103, kNone, Text, "Status:", kFree, kFree, kFree, kFree},
    {103, 419, Text, "", kFree, kFree, kFree, kFree},
    {103, kNone, Text, "This transmission may take just over 1 minute.", kFree, kFree, kFree, kFree},
    {103, 2, PushButton, "&Stop Transmission", kFree, kFree, kFree, kFree},
    VEXA_PROBLEM_BUTTONS(115, "< &Back"),
    {115, kNone, GroupBox, "Transmission Problem", kFree, kFree, kFree, kFree},
    {115, 420, Text, "Internet Transmission Error.", kFree, kFree, kFree, kFree},
    {115, kNone, Text, "Due to technical difficulties, your registration did not go through.", kFree, kFree, kFree, kFree},
    {115, kNone, Text,
     "Please make sure you are connected to the Internet and then click the \"Retry\" button to try transmitting "
     "again.",
     kFree, kFree, kFree, kFree},
    VEXA_PROBLEM_BUTTONS(104, "< &Back"),
    {104, kNone, GroupBox, "Transmission Problem", kFree, kFree, kFree, kFree},
    {104, 420, Text, "Transmission Error String", kFree, kFree, kFree, kFree},
    {104, kNone, Text, "Due to busy lines or technical difficulties, your registration did not go through.", kFree,
     kFree, kFree, kFree},
    {104, kNone, Text, "You may try again by clicking the \"Retry\" button.", kFree, kFree, kFree, kFree},
    {104, kNone, Text,
     "If a dialing prefix is required, click the \"Back\" button, and make sure the prefix is correct.", kFree, kFree, kFree, kFree},
    VEXA_PROBLEM_BUTTONS(105, "< &Back"),
    {105, kNone, GroupBox, "Transmission Problem", kFree, kFree, kFree, kFree},
    {105, 420, Text, "Transmission Error String", kFree, kFree, kFree, kFree},
    {105, kNone, Text,
     "Your registration could not be transmitted. Please make sure your modem is turned on, properly connected, "
     "and not in use.",
     kFree, kFree, kFree, kFree},
    {105, kNone, Text, "Then click the \"Retry\" button to try transmitting again.", kFree, kFree, kFree, kFree},
    VEXA_PROBLEM_BUTTONS(647, "< &Back"),
    {647, kNone, GroupBox, "Transmission Aborted", kFree, kFree, kFree, kFree},
    {647, kNone, Text, "You have elected to stop modem transmission of your product registration.", kFree, kFree, kFree, kFree},
    {647, kNone, Text, "You may try again by clicking the \"Retry\" button.", kFree, kFree, kFree, kFree},
    VEXA_PROBLEM_BUTTONS(671, "<< &Back"),
    {671, kNone, GroupBox, "Printing Problem", kFree, kFree, kFree, kFree},
    {671, kNone, Text,
     "Due to a problem with your printer, the registration has not been printed. Please correct the problem and "
     "press Retry.",
     kFree, kFree, kFree, kFree},
    // Message dialogs.
    {109, kNone, Text, "Please fill in all fields so that we can correctly process your registration.", kFree, kFree, kFree,
     kFree},
    {109, 1, DefaultPushButton, "OK", kFree, kFree, kFree, kFree},
    // The sample address is ours; the first line is read with a tab before the example.
    {621, kNone, Text, "The e-mail address should have the form\n\tuser@example.com", kFree, kFree, kFree, kFree},
    {621, kNone, Text, "For example:\n\t\"jane.doe@example.com\"", kFree, kFree, kFree, kFree},
    {621, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
    {621, kNone, Text, "Please try again.", kFree, kFree, kFree, kFree},
    {645, kNone, Text, "The zip code should be similar to this:\n\t12345-6789", kFree, kFree, kFree, kFree},
    {645, kNone, Text, "Please try again.", kFree, kFree, kFree, kFree},
    {645, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
    {646, kNone, Text, "The phone number should be similar to this:\n\t800-555-1212", kFree, kFree, kFree, kFree},
    {646, kNone, Text, "Please try again.", kFree, kFree, kFree, kFree},
    {646, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
    {649, kNone, Text, "The postal code should be similar to this:\n\tV6W 1C3", kFree, kFree, kFree, kFree},
    {649, kNone, Text, "Please try again.", kFree, kFree, kFree, kFree},
    {649, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
    {659, kNone, Text, "Please enter your email address so we may correctly process your registration.", kFree, kFree, kFree,
     kFree},
    {659, kNone, Text, "If you do not have an email address, please check the box below.", kFree, kFree, kFree, kFree},
    {659, 470, AutoCheckBox, "&I don't have an email address.", kFree, kFree, kFree, kFree},
    {659, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
    {668, kNone, Text, "Please enter the names as characters.", kFree, kFree, kFree, kFree},
    {668, 3, DefaultPushButton, "OK", kFree, kFree, kFree, kFree},
    {120, kNone, Text, "Internet transmission cannot be completed.", kFree, kFree, kFree, kFree},
    {120, kNone, Text, "This program relies on services that are not present on your system.", kFree, kFree, kFree, kFree},
    {120, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
    {127, kNone, Text, "An error occurred while trying to load internet transmission utilities.", kFree, kFree, kFree, kFree},
    {127, 1, DefaultPushButton, "&OK", kFree, kFree, kFree, kFree},
};

#undef VEXA_PROBLEM_BUTTONS
#undef VEXA_BUTTONS
#undef VEXA_FRAME

struct ExpectedDialog {
  int id;
  int width, height;
  const char* title;
  bool modeless = false;
};

constexpr const char* kRegistration = "Registration for %1";
constexpr const char* kInstallation = "Installation of %1";

constexpr ExpectedDialog kExpectedDialogs[] = {
    {113, 380, 239, kInstallation},
    {670, 380, 239, kInstallation},
    {116, 380, 239, "Completing Installation of %1"},
    {653, 380, 239, kRegistration},
    {667, 380, 239, kInstallation},
    {669, 380, 239, kRegistration},
    {666, 380, 239, kRegistration},
    {106, 380, 239, kRegistration},
    {672, 380, 239, kRegistration},
    {673, 380, 282, "Registration for %1"},
    {662, 380, 239, kRegistration},
    {111, 380, 239, kRegistration},
    {112, 380, 239, kRegistration},
    {625, 380, 239, kRegistration},
    {656, 380, 239, kRegistration},
    {657, 380, 239, kRegistration},
    {660, 380, 239, kRegistration},
    {661, 380, 239, kRegistration},
    {115, 380, 239, kRegistration},
    {104, 380, 239, kRegistration},
    {105, 380, 239, kRegistration},
    {647, 380, 239, kRegistration},
    {671, 380, 239, kRegistration},
    {114, 271, 73, "Internet Transmission Status", true},
    {103, 271, 73, "Modem Transmission Status", true},
    {120, 200, 69, "WININET Required"},
    {127, 186, 54, "Vexa Error"},
    {109, kFree, kFree, "All Fields Required"},
    {621, kFree, kFree, "Invalid Or Incomplete E-Mail Address"},
    {645, kFree, kFree, "Invalid Or Incomplete Zip Code"},
    {646, kFree, kFree, "Invalid Or Incomplete Phone Number"},
    {649, kFree, kFree, "Invalid Or Incomplete Postal Code"},
    {659, kFree, kFree, "Email Address"},
    {668, kFree, kFree, "Enter Name"},
};

const ControlTemplate* FindExpected(const platform::DialogTemplate& dialog, const Expected& row) {
  if (row.id != kNone) return platform::FindControl(dialog, row.id);
  for (const ControlTemplate& control : dialog.controls) {
    if (control.id == kNone && control.kind == row.kind && std::string_view(control.text) == row.text) return &control;
  }
  return nullptr;
}

TEST(DialogTemplates, DialogsHaveTheirSizesAndTitles) {
  for (const ExpectedDialog& row : kExpectedDialogs) {
    SCOPED_TRACE(row.id);
    const auto* dialog = platform::FindDialogTemplate(row.id);
    ASSERT_NE(dialog, nullptr);
    if (row.width != kFree) {
      EXPECT_EQ(dialog->width, row.width);
    }
    if (row.height != kFree) {
      EXPECT_EQ(dialog->height, row.height);
    }
    EXPECT_STREQ(dialog->title, row.title);
    EXPECT_EQ(dialog->modeless, row.modeless);
  }
}

TEST(DialogTemplates, ControlsAreThoseThePagesDescribe) {
  std::map<int, std::size_t> described;
  for (const Expected& row : kExpected) {
    SCOPED_TRACE(std::to_string(row.dialog) + " control " + std::to_string(row.id) + " \"" + row.text + "\"");
    ++described[row.dialog];
    const auto* dialog = platform::FindDialogTemplate(row.dialog);
    ASSERT_NE(dialog, nullptr);
    const ControlTemplate* control = FindExpected(*dialog, row);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, row.kind);
    EXPECT_STREQ(control->text, row.text);
    if (row.x != kFree) {
      EXPECT_EQ(control->x, row.x);
    }
    if (row.y != kFree) {
      EXPECT_EQ(control->y, row.y);
    }
    if (row.width != kFree) {
      EXPECT_EQ(control->width, row.width);
    }
    if (row.height != kFree) {
      EXPECT_EQ(control->height, row.height);
    }
    EXPECT_EQ(control->state, row.state);
    EXPECT_EQ(control->style & row.style, row.style);
    EXPECT_EQ(control->icon, row.icon);
  }
  // Nothing beyond what is described (the form variants are checked below).
  for (const auto& [id, count] : described) {
    EXPECT_EQ(platform::FindDialogTemplate(id)->controls.size(), count) << "dialog " << id;
  }
}

TEST(DialogTemplates, FormVariantsListTheirFieldsInTabOrder) {
  struct Variant {
    int id;
    std::vector<int> tab_order;
    std::vector<const char*> labels;
    std::optional<ControlKind> state;  // control 412, where the variant has one
  };
  const std::vector<const char*> common = {
      "Company, Organization, or School:", "First Name (required):", "Last Name (required):", "Address:",
      "City (required):", "Location:", "Phone Number:", "Ext:", "My gender is:"};
  const std::vector<int> head = {446, 424, 422, 423, 425, 427, 426};
  const std::vector<int> tail = {429, 442, 464, 1, 888, 2};
  auto order = [&](std::vector<int> middle) {
    std::vector<int> all = head;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Variant variants[] = {
      {625, order({412, 428, 413}), {"Email Address:", "Address (required):", "State (required):", "Zip Code (required):"}, ControlKind::ComboBox},
      {656, order({412, 428, 413}), {"Email Address:", "Address (required):", "Province (required):", "Postal Code (required):"}, ControlKind::ComboBox},
      {660, order({428, 413}), {"Email Address:", "Address (required):", "Postal Code (required):"}, std::nullopt},
      {661, order({428, 413}), {"Email Address:", "Address (required):", "Postal Code (required):"}, std::nullopt},
      {657, order({430, 412, 428, 413}),
       {"Email Address (required):", "Street Address (required):", "Neighborhood", "State or Province:", "Postal Code"},
       ControlKind::Edit},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.id);
    const auto& dialog = *platform::FindDialogTemplate(variant.id);
    std::vector<int> tab_order;
    std::set<std::string> labels;
    for (const ControlTemplate& control : dialog.controls) {
      if ((control.style & platform::kWsTabStop) != 0) tab_order.push_back(control.id);
      // Each label carries its Alt letter; the text is otherwise as described.
      if (control.kind == ControlKind::Text) {
        std::string text = control.text;
        text.erase(std::find(text.begin(), text.end(), '&'));
        labels.insert(text);
      }
    }
    EXPECT_EQ(tab_order, variant.tab_order);
    for (const char* label : common) EXPECT_EQ(labels.count(label), 1u) << label;
    for (const char* label : variant.labels) EXPECT_EQ(labels.count(label), 1u) << label;
    const ControlTemplate* state = platform::FindControl(dialog, 412);
    ASSERT_EQ(state != nullptr, variant.state.has_value());
    if (state != nullptr) {
      EXPECT_EQ(state->kind, *variant.state);
      // A list of states is offered in the file's order.
      if (state->kind == ControlKind::ComboBox) {
        EXPECT_EQ(state->style & platform::kCbsSort, 0u);
      }
    }
    const ControlTemplate* location = platform::FindControl(dialog, 413);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->kind, ControlKind::Edit);
    EXPECT_NE(location->style & platform::kEsReadOnly, 0u);
    EXPECT_EQ(platform::FindControl(dialog, 464)->kind, ControlKind::ComboBox);
    const ControlTemplate* later = platform::FindControl(dialog, 2);
    EXPECT_STREQ(later->text, "&Register Later");
    EXPECT_STREQ(platform::FindControl(dialog, 1)->text, "&Next >");
    EXPECT_STREQ(platform::FindControl(dialog, 888)->text, "< &Back");
  }
}

// Alt and a letter reach one control of a page: every label of a field has a
// letter, and no two controls of a page share one.
TEST(DialogTemplates, EveryFieldLabelHasAnAltLetterOfItsOwn) {
  for (const platform::DialogTemplate& dialog : resources::ProgramResources().templates) {
    SCOPED_TRACE(dialog.id);
    std::map<char32_t, std::string> letters;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
      const ControlTemplate& control = dialog.controls[i];
      if (control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox) {
        const auto label = platform::LabelOf(dialog, i);
        if (label && dialog.controls[*label].kind == ControlKind::Text) {
          EXPECT_TRUE(platform::MnemonicOf(dialog.controls[*label].text)) << dialog.controls[*label].text;
        }
      }
      const auto letter = platform::MnemonicOf(control.text);
      if (!letter || (control.kind == ControlKind::Text && (control.style & platform::kSsNoPrefix) != 0)) continue;
      const auto [found, fresh] = letters.emplace(*letter, control.text);
      EXPECT_TRUE(fresh) << "\"" << control.text << "\" and \"" << found->second << "\"";
    }
  }
}

TEST(StringTable, HoldsTheProgramsTexts) {
  struct Entry {
    unsigned id;
    const char* text;
  };
  const Entry entries[] = {
      {501, "Error During Modem Transmission"},
      {503, "There was an error reading the registration file. Try again when more disk space is available."},
      {504, "Unable to hang up modem."},
      {505, "There was an error writing the registration file. Try again when more disk space is available."},
      {506, "Out of Memory"},
      {511, "Dialing the Toll-Free Registration Phone Number."},
      {512, "REG"},
      {513, "vexa32.ini"},
      {515, "1.0"},
      {532, " "},
      {533, "Home"},
      {534, "Work"},
      {535, "Home"},
      {536, "Work"},
      {537, "Male"},
      {538, "Female"},
      {539, "Decline to state"},
      {540, "Personal Use"},
      {541, "Business Use"},
      {542, "Teaching"},
      {543, "Priority notification of updates of %1."},
      {544, "Special offers and discounts on other products from %1."},
      {554, "\tMail this form to:"},
      {555, "\tFax this form (without a cover sheet) to:"},
      {556, "\t\t\tOR"},
      {562, "Please Complete Installation"},
      {564, "Thank you for purchasing a product from %1."},
  };
  for (const Entry& entry : entries) EXPECT_EQ(platform::LoadStringText(entry.id), entry.text) << entry.id;
  EXPECT_EQ(platform::LoadStringText(514).find("/cgi-bin/ipreg.exe"), platform::LoadStringText(514).size() - 18);
}

TEST(Icons, EveryIconIsAPng) {
  for (int id : {201, 202, 203, 646, 660}) {
    const auto png = platform::FindIconPng(id);
    ASSERT_GT(png.size(), 8u) << id;
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
  }
  EXPECT_TRUE(platform::FindIconPng(999).empty());
}

}  // namespace
