// Playing pages without a display: what the user does reaches the procedure as
// on the system's dialogs, and every control's state can be read back.
#include "platform/dialog/scripted_player.h"

#include <gtest/gtest.h>

#include "tests/support/resource_module_scope.h"
#include "tests/support/sample_page.h"
#include "tests/support/test_templates.h"

namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;
using platform::ScriptedPlayer;
using namespace testing_support;

const int kChoice = kChoicePage.id;

TEST(ScriptedPlayer, PlaysThePageAndReadsBackItsControls) {
  ScriptedPlayer player;
  player.OnPage(kChoice).Click(kFirstRadio).Click(kSecondRadio).Click(kOk);
  SamplePage page;
  EXPECT_EQ(RunSample(page), kSecondRadio);
  ASSERT_EQ(player.Pages().size(), 1u);
  const platform::PageRecord& record = player.Pages()[0];
  EXPECT_EQ(record.at_start.title, "Choices");
  EXPECT_EQ(record.at_start[kOptionsGroup].text, "Choose one.");
  EXPECT_FALSE(record.at_start[kOk].enabled);
  EXPECT_EQ(record.at_start.focus, kFirstRadio) << "the first tab stop that can take the focus";
  EXPECT_TRUE(record.at_end[kOk].enabled);
  EXPECT_EQ(record.at_end[kFirstRadio].check, platform::kUnchecked);
  EXPECT_EQ(record.at_end[kSecondRadio].check, platform::kChecked);
  EXPECT_EQ(page.commands, 3);
  EXPECT_TRUE(player.Problems().empty());
}

TEST(ScriptedPlayer, ReportsWhatTheUserCouldNotDo) {
  ScriptedPlayer player;
  player.OnPage(kChoice).Click(kOk).Type(kOptionsGroup, "x").Click(4242).PressEscape().Click(kFirstRadio);
  SamplePage page;
  EXPECT_EQ(RunSample(page), platform::kIdCancel);
  ASSERT_EQ(player.Problems().size(), 4u);
  EXPECT_NE(player.Problems()[0].find("control 1 cannot be used"), std::string::npos) << "OK starts disabled";
  EXPECT_NE(player.Problems()[1].find("takes no typing"), std::string::npos);
  EXPECT_NE(player.Problems()[2].find("does not exist"), std::string::npos);
  EXPECT_NE(player.Problems()[3].find("left over"), std::string::npos);
}

TEST(ScriptedPlayer, PageWithoutScriptIsClosedAndReported) {
  ScriptedPlayer player;
  SamplePage page;
  EXPECT_EQ(RunSample(page), platform::kIdCancel)
      << "closed, and the procedure answered the close with IDCANCEL";
  EXPECT_EQ(player.Problems().size(), 2u);
}

TEST(ScriptedPlayer, APageThatIgnoresItsCloseBoxFailsWhenTheScriptRunsOut) {
  ScriptedPlayer player;
  const INT_PTR result = platform::DialogBoxIndirectParam(
      nullptr, kChoicePage, [](Dialog&, const DialogMessage&) { return INT_PTR{platform::kTrue}; }, nullptr);
  EXPECT_EQ(result, platform::kDialogFailed);
}

TEST(ScriptedPlayer, TextIsReadBackCutToTheBuffer) {
  ScriptedPlayer player;
  player.OnPage(kFieldPage.id).Type(kNameEdit, "caf\xC3\xA9").Click(kOk);
  const INT_PTR result = platform::DialogBoxIndirectParam(
      nullptr, kFieldPage,
      [](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::Command && message.id == kOk) {
          // Four bytes of room keep three and never half a character.
          page.End(static_cast<INT_PTR>(page.GetText(kNameEdit, 5).size()));
        }
        return platform::kTrue;
      },
      nullptr);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(player.Pages()[0].at_end[kNameEdit].text, "caf\xC3\xA9");
  EXPECT_TRUE(player.Problems().empty());
}

TEST(ScriptedPlayer, NestedPageReturnsItsResultToThePageBelow) {
  ScriptedPlayer player;
  player.OnPage(kChoice).Click(kSecondRadio).PressEscape();
  player.OnPage(kMessagePage.id).PressEnter();
  INT_PTR nested = 0;
  const INT_PTR result = platform::DialogBoxIndirectParam(
      nullptr, kChoicePage,
      [&nested](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::Command && message.id == kSecondRadio) {
          nested = OpenNested(page);
        } else if (message.event == DialogEvent::Command && message.id == platform::kIdCancel) {
          page.End(77);
        }
        return platform::kTrue;
      },
      nullptr);
  EXPECT_EQ(nested, kPlainButton) << "Enter pressed the nested page's only button, its default";
  EXPECT_EQ(result, 77);
  ASSERT_EQ(player.Pages().size(), 2u);
  EXPECT_EQ(player.Pages()[1].template_id, kMessagePage.id);
  EXPECT_EQ(player.Pages()[1].result, kPlainButton);
}

TEST(ScriptedPlayer, CombosFocusNotifyAndChooseByExactText) {
  ScriptedPlayer player;
  std::vector<int> notifications;
  player.OnPage(kFieldPage.id)
      .Inspect([](Dialog& page) {
        EXPECT_EQ(page.ComboCount(kList), 1) << "the template's one entry";
        page.ComboReset(kList);
        for (const char* name : {"Germany", "Canada", "France"}) page.ComboAdd(kList, name);
        EXPECT_EQ(page.ComboSelectString(kList, -1, "fr"), 1);
      })
      .Choose(kList, "Canada")
      .Choose(kList, "Germany")
      .Click(kOk);
  platform::DialogBoxIndirectParam(
      nullptr, kFieldPage,
      [&](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event != DialogEvent::Command) return platform::kFalse;
        if (message.id == kList) notifications.push_back(message.code);
        if (message.id == kOk) page.End(page.ComboSelection(kList));
        return platform::kTrue;
      },
      nullptr);
  EXPECT_EQ(player.Pages()[0].result, 2) << "a sorted list";
  EXPECT_EQ(notifications,
            (std::vector<int>{platform::kCbnSetFocus, platform::kCbnSelChange, platform::kCbnSelChange}))
      << "the list already holding the focus is not focused again";
  EXPECT_EQ(player.Pages()[0].at_end[kList].text, "Germany");
}

TEST(ScriptedPlayer, TimersFireOnlyWhenSet) {
  ScriptedPlayer player;
  player.OnPage(kChoice).FireTimer(2).FireTimer(1);
  const INT_PTR result = platform::DialogBoxIndirectParam(
      nullptr, kChoicePage,
      [](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::InitDialog) page.SetTimer(1, 40500);
        if (message.event == DialogEvent::Timer) page.End(message.id);
        return platform::kTrue;
      },
      nullptr);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(player.Problems().size(), 1u);
  EXPECT_NE(player.Problems()[0].find("timer 2 is not set"), std::string::npos);
}

TEST(ScriptedPlayer, ModelessWindowsActWhenEventsArePumped) {
  ScriptedPlayer player;
  player.OnPage(kStatusPage.id).Click(kStopButton);
  bool stop = false;
  Dialog* status = platform::CreateDialogIndirectParam(
      nullptr, kStatusPage,
      [&stop](Dialog& page, const DialogMessage& message) -> INT_PTR {
        if (message.event == DialogEvent::Command && message.id == kStopButton) {
          stop = true;
          page.Enable(kStopButton, false);
        }
        return platform::kTrue;
      },
      nullptr);
  ASSERT_NE(status, nullptr);
  status->SetText(kStatusText, "Dialing");
  EXPECT_FALSE(stop);
  platform::PumpEvents();
  EXPECT_TRUE(stop);
  platform::DestroyDialog(status);
  EXPECT_EQ(player.Pages()[0].at_end[kStatusText].text, "Dialing");
  EXPECT_FALSE(player.Pages()[0].at_end[kStopButton].enabled);
}

TEST(ScriptedPlayer, RecordsMessageBoxesAndTheWaitCursor) {
  ScriptedPlayer player;
  EXPECT_EQ(platform::MessageBoxA(nullptr, "Out of Memory", nullptr, platform::kMbIconExclamation),
            platform::kIdOk);
  platform::BeginWaitCursor();
  EXPECT_EQ(player.WaitCursorDepth(), 1);
  platform::EndWaitCursor();
  ASSERT_EQ(player.MessageBoxes().size(), 1u);
  EXPECT_EQ(player.MessageBoxes()[0].caption, "Error") << "no caption shows the system's default";
  EXPECT_EQ(player.MessageBoxes()[0].type, platform::kMbIconExclamation);
  EXPECT_EQ(player.WaitCursorDepth(), 0);
}

TEST(SimpleMessageDialogProc, ButtonEndsWithItsIdAndCloseWithIdCancel) {
  ScriptedPlayer player;
  player.OnPage(kMessagePage.id).Click(kPlainButton);
  player.OnPage(kMessagePage.id).CloseWindow();
  EXPECT_EQ(
      platform::DialogBoxIndirectParam(nullptr, kMessagePage, platform::SimpleMessageDialogProc, nullptr),
      kPlainButton);
  EXPECT_EQ(
      platform::DialogBoxIndirectParam(nullptr, kMessagePage, platform::SimpleMessageDialogProc, nullptr),
      platform::kIdCancel);
}

TEST(PostQuitMessage, NoModalWindowIsShownOnceTheQuitIsPosted) {
  ScriptedPlayer player;
  player.OnPage(kMessagePage.id).Click(kPlainButton);
  platform::PostQuitMessage(0);
  EXPECT_TRUE(platform::QuitPosted());
  EXPECT_EQ(
      platform::DialogBoxIndirectParam(nullptr, kMessagePage, platform::SimpleMessageDialogProc, nullptr), 0);
  {
    UseResourceModule tests(&kTestModule);
    EXPECT_EQ(platform::DialogBoxParam(nullptr, kMessagePage.id, platform::SimpleMessageDialogProc, nullptr),
              0);
  }
  EXPECT_EQ(platform::MessageBoxA(nullptr, "text", nullptr, platform::kMbOk), 0);
  EXPECT_TRUE(player.Pages().empty());
  EXPECT_TRUE(player.MessageBoxes().empty());
  platform::ClearPostedQuit();
  EXPECT_EQ(
      platform::DialogBoxIndirectParam(nullptr, kMessagePage, platform::SimpleMessageDialogProc, nullptr),
      kPlainButton);
}

}  // namespace
