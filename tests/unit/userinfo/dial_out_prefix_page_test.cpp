// The dial-out prefix page on the scripted backend: how it starts from the
// record, and what it stores when it is left.
#include "userinfo/dial_out_prefix_page.h"

#include <gtest/gtest.h>

#include "platform/dialog/scripted_player.h"
#include "resources/control_ids.h"
#include "tests/support/temp_root.h"

namespace {

using pages::PageResult;
using namespace resources;

class DialOutPrefixPageTest : public testing::Test {
 protected:
  void SetUp() override {
    context_.settings_path = root_.File("vexa32.ini");
    context_.dialog_settings.product_name = "Planner";
  }
  PageResult Run() { return userinfo::RunDialOutPrefixPage(nullptr, &context_); }

  testing_support::TempRoot root_;
  platform::ScriptedPlayer player_;
  settings::RegistrationContext context_;
};

TEST_F(DialOutPrefixPageTest, OnlyExactlyOneStartsWithThePrefixInUse) {
  struct Case {
    const char* use;
    bool in_use;
  };
  const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {"1 ", false}, {"11", false}, {"yes", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("\"") + row.use + "\"");
    context_.user_info.use_dialout_prefix = row.use;
    context_.user_info.dialout_prefix = "9";
    player_.OnPage(kDialogDialOutPrefix).Click(kIdOk);

    EXPECT_EQ(Run(), PageResult::Next);

    const platform::PageSnapshot& page = player_.Pages().back().at_start;
    EXPECT_EQ(page.title, "Registration for Planner");
    EXPECT_EQ(page[kDialOutBox].check, row.in_use ? platform::kChecked : platform::kUnchecked);
    EXPECT_EQ(page[kDialOutLabel].enabled, row.in_use);
    EXPECT_EQ(page[kDialOutPrefix].enabled, row.in_use);
    EXPECT_EQ(page[kDialOutPrefix].text, "9");
    // Otherwise the dialog's default: its first tab stop, the box.
    EXPECT_EQ(page.focus, row.in_use ? kDialOutPrefix : kDialOutBox);
    // Leaving by Next writes the box's state back as "1" or "0".
    EXPECT_EQ(context_.user_info.use_dialout_prefix, row.in_use ? "1" : "0");
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(DialOutPrefixPageTest, TickingEnablesThePrefixAndUntickingKeepsWhatWasTyped) {
  context_.user_info.use_dialout_prefix = "0";
  player_.OnPage(kDialogDialOutPrefix)
      .Click(kDialOutBox)
      .Inspect([](platform::Dialog& page) {
        EXPECT_TRUE(page.IsEnabled(kDialOutPrefix));
        EXPECT_TRUE(page.IsEnabled(kDialOutLabel));
        EXPECT_EQ(page.FocusedControl(), kDialOutPrefix);
      })
      .Type(kDialOutPrefix, "81")
      .Click(kDialOutBox)
      .Inspect([](platform::Dialog& page) { EXPECT_FALSE(page.IsEnabled(kDialOutPrefix)); })
      .Click(kIdOk);

  EXPECT_EQ(Run(), PageResult::Next);
  EXPECT_EQ(context_.user_info.use_dialout_prefix, "0");
  EXPECT_EQ(context_.user_info.dialout_prefix, "81");
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(DialOutPrefixPageTest, BackStoresTooOnlyDigitsAndAtMostSevenOfThem) {
  context_.user_info.use_dialout_prefix = "1";
  player_.OnPage(kDialogDialOutPrefix).Type(kDialOutPrefix, "9,8-76 5432109").Click(kIdcBack);

  EXPECT_EQ(Run(), PageResult::Back);
  EXPECT_EQ(context_.user_info.use_dialout_prefix, "1");
  EXPECT_EQ(context_.user_info.dialout_prefix, "9876543");
}

TEST_F(DialOutPrefixPageTest, RegisterLaterAndTheCloseBoxLeaveTheRecordAsItWas) {
  context_.user_info.use_dialout_prefix = "1";
  context_.user_info.dialout_prefix = "9";
  player_.OnPage(kDialogDialOutPrefix).Type(kDialOutPrefix, "5").Click(kDialOutBox).Click(kIdCancel);
  player_.OnPage(kDialogDialOutPrefix).Click(kDialOutBox).CloseWindow();

  EXPECT_EQ(Run(), PageResult::RegisterLater);
  EXPECT_EQ(Run(), PageResult::RegisterLater);
  EXPECT_EQ(context_.user_info.use_dialout_prefix, "1");
  EXPECT_EQ(context_.user_info.dialout_prefix, "9");
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(DialOutPrefixPageTest, WithoutARegistrationThePageEndsAtOnce) {
  player_.OnPage(kDialogDialOutPrefix);
  EXPECT_EQ(userinfo::RunDialOutPrefixPage(nullptr, nullptr), PageResult::Failed);
  EXPECT_FALSE(player_.Pages().back().set_up);
}

}  // namespace
