// The behaviour every page shares, on the scripted backend.
#include <gtest/gtest.h>

#include "pages/page_frame.h"
#include "platform/dialog/scripted_player.h"
#include "resources/control_ids.h"
#include "tests/support/temp_root.h"

namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

// A page built only from the frame: the common start, the Back rule and the common messages.
struct FramePage {
  pages::PageParams params;
  pages::SideBitmap bitmap;

  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    if (message.event == DialogEvent::InitDialog) {
      const auto* given = static_cast<const pages::PageParams*>(message.param);
      if (given == nullptr || !pages::StartPage(page, given->context, bitmap)) {
        if (!page.Ended()) page.End(-1);
        return 1;
      }
      pages::ApplyBackRule(page, *given);
      return 1;
    }
    // A list that takes the default focus notifies the page; only buttons end it.
    if (message.event == DialogEvent::Command && message.code == platform::kBnClicked) {
      page.End(message.id);
      return 1;
    }
    return pages::CommonPageMessage(page, message, bitmap);
  }
};

TEST(PageFrame, NoContextEndsThePageWithMinusOne) {
  platform::ScriptedPlayer player;
  player.OnPage(resources::kDialogLocation);
  FramePage page;
  EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogLocation, std::ref(page), &page.params), -1);
  EXPECT_FALSE(player.Pages().back().set_up);
}

TEST(PageFrame, TitleTakesTheProductNameAndBackFollowsTheFlag) {
  testing_support::TempRoot root;
  settings::RegistrationContext context;
  context.settings_path = root.File("vexa32.ini");
  context.dialog_settings.product_name = "Sample";
  for (const int show_back : {0, 1}) {
    SCOPED_TRACE(show_back);
    platform::ScriptedPlayer player;
    player.OnPage(resources::kDialogLocation).CloseWindow();
    FramePage page;
    page.params = {show_back, &context};
    EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogLocation, std::ref(page), &page.params), 2)
        << "closing the window ends the page with 2";
    const platform::PageSnapshot& start = player.Pages().back().at_start;
    EXPECT_EQ(start.title, "Registration for Sample");
    EXPECT_EQ(start[resources::kIdcBack].visible, show_back != 0);
    EXPECT_EQ(start[resources::kIdcBack].enabled, show_back != 0);
    EXPECT_TRUE(player.Problems().empty());
  }
}

TEST(PageFrame, PaletteMessagesAreAcceptedAndDoNothing) {
  platform::ScriptedPlayer player;
  INT_PTR answers[2] = {-1, -1};
  player.OnPage(resources::kDialogThankYou).Inspect([&](Dialog& page) {
    pages::SideBitmap bitmap;
    answers[0] = pages::CommonPageMessage(page, {DialogEvent::QueryNewPalette}, bitmap);
    answers[1] = pages::CommonPageMessage(page, {DialogEvent::PaletteChanged}, bitmap);
    page.End(1);
  });
  platform::DialogBoxParam(nullptr, resources::kDialogThankYou,
                           [](Dialog&, const DialogMessage&) { return INT_PTR{1}; }, nullptr);
  EXPECT_EQ(answers[0], 0);
  EXPECT_EQ(answers[1], 0);
  EXPECT_FALSE(player.Pages().back().at_end.controls.empty());
}

}  // namespace
