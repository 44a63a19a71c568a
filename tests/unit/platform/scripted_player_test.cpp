// Playing pages without a display: what the user does reaches the procedure as
// on the system's dialogs, and every control's state can be read back.
#include <gtest/gtest.h>

#include "platform/dialog/scripted_player.h"
#include "resources/control_ids.h"
#include "tests/support/sample_page.h"

namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;
using platform::ScriptedPlayer;
using testing_support::SamplePage;

constexpr int kWelcome = resources::kDialogWelcome;

INT_PTR RunSample(SamplePage& page) {
  return platform::DialogBoxParam(nullptr, kWelcome, std::ref(page), nullptr);
}

TEST(ScriptedPlayer, PlaysThePageAndReadsBackItsControls) {
  ScriptedPlayer player;
  player.OnPage(kWelcome).Click(resources::kAge12OrYounger).Click(resources::kAge13OrOlder).Click(resources::kIdOk);
  SamplePage page;
  EXPECT_EQ(RunSample(page), resources::kAge13OrOlder);
  ASSERT_EQ(player.Pages().size(), 1u);
  const platform::PageRecord& record = player.Pages()[0];
  EXPECT_EQ(record.at_start.title, "Completing Installation of %1");
  EXPECT_EQ(record.at_start[resources::kWelcomeGreeting].text, "Choose an age group.");
  EXPECT_FALSE(record.at_start[resources::kIdOk].enabled);
  EXPECT_TRUE(record.at_end[resources::kIdOk].enabled);
  // The three choices are one group: the second click cleared the first.
  EXPECT_EQ(record.at_end[resources::kAge12OrYounger].check, 0);
  EXPECT_EQ(record.at_end[resources::kAge13OrOlder].check, 1);
  EXPECT_TRUE(player.Problems().empty());
}

TEST(ScriptedPlayer, EnterAndEscapeReachTheProcedureAsOnWindows) {
  struct Case {
    const char* name;
    std::function<void(platform::PageScript&)> script;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Escape gives IDCANCEL though the page has no button 2",
       [](platform::PageScript& s) { s.PressEscape(); }, 2},
      {"Enter on a disabled default button does nothing",
       [](platform::PageScript& s) { s.PressEnter().CloseWindow(); }, 2},
      {"Enter presses the default button",
       [](platform::PageScript& s) { s.Click(resources::kAgeAdultForChild).Focus(resources::kAge12OrYounger).PressEnter(); },
       resources::kAgeAdultForChild},
      {"Enter on a focused push button presses that button",
       [](platform::PageScript& s) { s.Click(resources::kAge13OrOlder).Focus(resources::kIdOk).PressEnter(); },
       resources::kAge13OrOlder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlayer player;
    c.script(player.OnPage(kWelcome));
    SamplePage page;
    EXPECT_EQ(RunSample(page), c.result);
    EXPECT_TRUE(player.Problems().empty());
  }
}

TEST(ScriptedPlayer, ReportsWhatTheUserCouldNotDo) {
  ScriptedPlayer player;
  player.OnPage(kWelcome).Click(resources::kIdOk).Type(resources::kWelcomeGreeting, "x").Click(4242).PressEscape().Click(1);
  SamplePage page;
  EXPECT_EQ(RunSample(page), 2);
  ASSERT_EQ(player.Problems().size(), 4u);
  EXPECT_NE(player.Problems()[0].find("control 1 cannot be used"), std::string::npos) << "Next starts disabled";
  EXPECT_NE(player.Problems()[1].find("takes no typing"), std::string::npos);
  EXPECT_NE(player.Problems()[2].find("does not exist"), std::string::npos);
  EXPECT_NE(player.Problems()[3].find("left over"), std::string::npos);
}

TEST(ScriptedPlayer, PageWithoutScriptIsClosedAndReported) {
  ScriptedPlayer player;
  SamplePage page;
  EXPECT_EQ(RunSample(page), 2) << "closed, and the procedure answered the close with 2";
  EXPECT_EQ(player.Problems().size(), 2u);
}

TEST(ScriptedPlayer, TypingHonoursDigitsOnlyAndTheByteLimit) {
  ScriptedPlayer player;
  player.OnPage(resources::kDialogDialOutPrefix)
      .Click(resources::kDialOutBox)
      .Type(resources::kDialOutPrefix, "9a8-7654321")
      .Inspect([](Dialog& page) { EXPECT_EQ(page.GetText(resources::kDialOutPrefix, 256), "987654"); })
      .Type(resources::kDialOutPrefix, "123456789")
      .Click(resources::kIdOk);
  const INT_PTR result = platform::DialogBoxParam(
      nullptr, resources::kDialogDialOutPrefix,
      [](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::InitDialog) {
          page.SetTextLimit(resources::kDialOutPrefix, 6);
        } else if (message.event == DialogEvent::Command && message.id == resources::kDialOutBox) {
          page.Enable(resources::kDialOutPrefix, platform::IsChecked(&page, resources::kDialOutBox));
        } else if (message.event == DialogEvent::Command && message.id == resources::kIdOk) {
          page.End(static_cast<INT_PTR>(page.GetText(resources::kDialOutPrefix, 4).size()));
        }
        return 1;
      },
      nullptr);
  EXPECT_EQ(result, 3) << "read back with a buffer of 4";
  EXPECT_EQ(player.Pages()[0].at_end[resources::kDialOutPrefix].text, "123456");
  EXPECT_TRUE(player.Problems().empty());
}

TEST(ScriptedPlayer, NestedPageReturnsItsResultToThePageBelow) {
  ScriptedPlayer player;
  player.OnPage(kWelcome).Click(resources::kAge13OrOlder).PressEscape();
  player.OnPage(resources::kDialogEnterName).PressEnter();
  INT_PTR nested = 0;
  const INT_PTR result = platform::DialogBoxParam(
      nullptr, kWelcome,
      [&nested](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::Command && message.id == resources::kAge13OrOlder) {
          nested = testing_support::OpenNested(page);
        } else if (message.event == DialogEvent::Command && message.id == resources::kIdCancel) {
          page.End(77);
        }
        return 1;
      },
      nullptr);
  EXPECT_EQ(nested, resources::kEnterNameOk) << "Enter pressed the nested page's only button, id 3";
  EXPECT_EQ(result, 77);
  ASSERT_EQ(player.Pages().size(), 2u);
  EXPECT_EQ(player.Pages()[1].template_id, resources::kDialogEnterName);
  EXPECT_EQ(player.Pages()[1].result, resources::kEnterNameOk);
}

TEST(ScriptedPlayer, CombosFocusNotifyAndChooseByExactText) {
  ScriptedPlayer player;
  std::vector<int> notifications;
  player.OnPage(resources::kDialogLocation)
      .Inspect([](Dialog& page) {
        EXPECT_EQ(page.ComboCount(resources::kLocationCountryList), 1) << "the template's one entry";
        page.ComboReset(resources::kLocationCountryList);
        for (const char* name : {"Germany", "Canada", "France"}) page.ComboAdd(resources::kLocationCountryList, name);
        EXPECT_EQ(page.ComboSelectString(resources::kLocationCountryList, -1, "fr"), 1);
      })
      .Choose(resources::kLocationCountryList, "Germany")
      .Click(resources::kIdOk);
  platform::DialogBoxParam(
      nullptr, resources::kDialogLocation,
      [&](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event != DialogEvent::Command) return 0;
        if (message.id == resources::kLocationCountryList) notifications.push_back(message.code);
        if (message.id == resources::kIdOk) page.End(page.ComboSelection(resources::kLocationCountryList));
        return 1;
      },
      nullptr);
  EXPECT_EQ(player.Pages()[0].result, 2);
  EXPECT_EQ(notifications, (std::vector<int>{platform::kCbnSetFocus, platform::kCbnSelChange}));
  EXPECT_EQ(player.Pages()[0].at_end[resources::kLocationCountryList].text, "Germany");
}

TEST(ScriptedPlayer, TimersFireOnlyWhenSet) {
  ScriptedPlayer player;
  player.OnPage(resources::kDialogFinalOffer).FireTimer(1);
  const INT_PTR result = platform::DialogBoxParam(
      nullptr, resources::kDialogFinalOffer,
      [](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::InitDialog) page.SetTimer(1, 40500);
        if (message.event == DialogEvent::Timer) page.End(2);
        return 1;
      },
      nullptr);
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(player.Problems().empty());
}

TEST(ScriptedPlayer, ModelessWindowsActWhenEventsArePumped) {
  ScriptedPlayer player;
  player.OnPage(resources::kDialogModemStatus).Click(resources::kStopButton);
  bool stop = false;
  Dialog* status = platform::CreateDialogParam(
      nullptr, resources::kDialogModemStatus,
      [&stop](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::Command && message.id == resources::kStopButton) {
          stop = true;
          page.Enable(resources::kStopButton, false);
        }
        return 1;
      },
      nullptr);
  ASSERT_NE(status, nullptr);
  status->SetText(resources::kStatusText, "Dialing");
  EXPECT_FALSE(stop);
  platform::PumpEvents();
  EXPECT_TRUE(stop);
  platform::DestroyDialog(status);
  EXPECT_EQ(player.Pages()[0].at_end[resources::kStatusText].text, "Dialing");
  EXPECT_FALSE(player.Pages()[0].at_end[resources::kStopButton].enabled);
}

TEST(ScriptedPlayer, RecordsMessageBoxesAndTheWaitCursor) {
  ScriptedPlayer player;
  EXPECT_EQ(platform::MessageBoxA(nullptr, "Out of Memory", nullptr, platform::kMbIconExclamation), 1);
  platform::BeginWaitCursor();
  EXPECT_EQ(player.WaitCursorDepth(), 1);
  platform::EndWaitCursor();
  ASSERT_EQ(player.MessageBoxes().size(), 1u);
  EXPECT_EQ(player.MessageBoxes()[0].caption, "Error") << "no caption shows the system's default";
  EXPECT_EQ(player.MessageBoxes()[0].type, platform::kMbIconExclamation);
  EXPECT_EQ(player.WaitCursorDepth(), 0);
}

TEST(DialogBoxParam, UnknownTemplateOrNoBackendGivesMinusOne) {
  SamplePage page;
  EXPECT_EQ(platform::DialogBoxParam(nullptr, kWelcome, std::ref(page), nullptr), -1) << "no backend installed";
  ScriptedPlayer player;
  EXPECT_EQ(platform::DialogBoxParam(nullptr, 4242, std::ref(page), nullptr), -1);
}

TEST(SimpleMessageDialogProc, ButtonEndsWithItsIdAndCloseWithTwo) {
  ScriptedPlayer player;
  player.OnPage(resources::kDialogAllFieldsRequired).Click(resources::kIdOk);
  player.OnPage(resources::kDialogAllFieldsRequired).CloseWindow();
  EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogAllFieldsRequired, platform::SimpleMessageDialogProc, nullptr), 1);
  EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogAllFieldsRequired, platform::SimpleMessageDialogProc, nullptr), 2);
}

}  // namespace

namespace {

TEST(PostQuitMessage, NoModalWindowIsShownOnceTheQuitIsPosted) {
  ScriptedPlayer player;
  player.OnPage(resources::kDialogAllFieldsRequired).Click(resources::kIdOk);
  platform::PostQuitMessage(0);
  EXPECT_TRUE(platform::QuitPosted());
  EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogAllFieldsRequired,
                                     platform::SimpleMessageDialogProc, nullptr),
            0);
  EXPECT_EQ(platform::MessageBoxA(nullptr, "text", nullptr, platform::kMbOk), 0);
  EXPECT_TRUE(player.Pages().empty());
  EXPECT_TRUE(player.MessageBoxes().empty());
  platform::ClearPostedQuit();
  EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogAllFieldsRequired,
                                     platform::SimpleMessageDialogProc, nullptr),
            1);
}

}  // namespace
