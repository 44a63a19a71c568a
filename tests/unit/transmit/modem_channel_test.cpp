// The modem channel's own rules: the number dialled, the block size handed on,
// and what the customer sees for every result the library can give.
#include "transmit/modem_channel.h"

#include "libs/vexalb32/vexalb32.h"
#include "resources/control_ids.h"
#include "tests/unit/transmit/channel_fixture.h"

namespace {

using pages::PageResult;
using namespace resources;

TEST(DialString, PrefixOnlyWhenItsUseIsExactlyOne) {
  struct Case {
    const char* use;
    const char* prefix;
    const char* number;
    const char* dialled;
  };
  const Case cases[] = {
      {"1", "9", "800-555-1212", "9800-555-1212"},
      {"1", "", "800-555-1212", "800-555-1212"},
      {"0", "9", "800-555-1212", "800-555-1212"},
      {"", "9", "800-555-1212", "800-555-1212"},
      {"1 ", "9", "800-555-1212", "800-555-1212"},
      {"11", "9", "800-555-1212", "800-555-1212"},
      {"1", "9", "", "9"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("use \"") + row.use + "\"");
    settings::UserInfo user;
    user.use_dialout_prefix = row.use;
    user.dialout_prefix = row.prefix;
    EXPECT_EQ(transmit::DialString(user, row.number), row.dialled);
  }
  settings::UserInfo user;
  user.use_dialout_prefix = "1";
  user.dialout_prefix = "1234567";
  EXPECT_EQ(transmit::DialString(user, std::string(63, '8')), "1234567" + std::string(56, '8'))
      << "cut to 63 characters";
}

TEST(BlockSize, RaisedOnlyWhenTheStampLeavesTooLittleRoom) {
  EXPECT_EQ(transmit::BlockSizeFor(2000, 1024), 2201);
  EXPECT_EQ(transmit::BlockSizeFor(2000, 4096), 4096);
  EXPECT_EQ(transmit::BlockSizeFor(823, 1024), 1024);
  EXPECT_EQ(transmit::BlockSizeFor(824, 1024), 1025);
  EXPECT_EQ(transmit::BlockSizeFor(-1, 1024), 1024) << "no file to measure";
  EXPECT_EQ(transmit::BlockSizeFor(100, INT32_MIN), 301) << "no overflow below";
  EXPECT_EQ(transmit::BlockSizeFor(INT64_C(5000000000), 1024), INT32_MAX) << "no overflow above";
}

class ModemReactionTest : public testing_support::ChannelTest {};

TEST_F(ModemReactionTest, EveryResultGivesItsPageOrMessage) {
  const std::string titled = "Registration for Planner";
  const std::string modem_error = "Error During Modem Transmission";
  struct Case {
    std::int32_t code;
    int page;             // 0: none
    const char* message;  // null: none
    std::string caption;
    PageResult result;
  };
  const Case cases[] = {
      {VEXALB_SUCCESS, 0, nullptr, "", PageResult::Next},
      {VEXALB_EACCESS, 0,
       "There was an error reading the registration file. Try again when more disk space is available.",
       titled, PageResult::RegisterLater},
      {VEXALB_EGENERIC, 0, nullptr, "", PageResult::RegisterLater},
      {VEXALB_ENOPORTS, kDialogModemNotReady, nullptr, "", PageResult::Retry},
      {VEXALB_ENOMODEM, kDialogModemNotReady, nullptr, "", PageResult::Retry},
      {VEXALB_EMEMORY, 0, "Out of Memory", modem_error, PageResult::RegisterLater},
      {VEXALB_ECONNECT, kDialogModemNotReady, nullptr, "", PageResult::Retry},
      {VEXALB_ELOGON, kDialogModemBusy, nullptr, "", PageResult::Retry},
      {VEXALB_ETRANSMIT, kDialogModemBusy, nullptr, "", PageResult::Retry},
      {VEXALB_EHANGUP, 0, "Unable to hang up modem.", titled, PageResult::RegisterLater},
      {VEXALB_EABORT, kDialogModemAborted, nullptr, "", PageResult::Retry},
      {VEXALB_ESIZE, 0, nullptr, "", PageResult::RegisterLater},
      {VEXALB_ENOPRINTER, 0, nullptr, "", PageResult::RegisterLater},
      {VEXALB_ENOPAPER, 0, nullptr, "", PageResult::RegisterLater},
      {VEXALB_EINOUT, 0, nullptr, "", PageResult::RegisterLater},
      {VEXALB_ETIMEOUT, 0, nullptr, "", PageResult::RegisterLater},
      {VEXALB_EBUSY, kDialogModemBusy, nullptr, "", PageResult::Retry},
      {VEXALB_ENODIALTONE, kDialogModemNotReady, nullptr, "", PageResult::Retry},
      {VEXALB_ENOANSWER, kDialogModemBusy, nullptr, "", PageResult::Retry},
      {-1, 0, nullptr, "", PageResult::RegisterLater},
      {1000, 0, nullptr, "", PageResult::RegisterLater},
  };
  transmit::CurrentTransmissionState().modem.status.last_text = "Line busy.";
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    const std::size_t pages_before = player_.Pages().size();
    const std::size_t boxes_before = player_.MessageBoxes().size();
    if (row.page != 0) player_.OnPage(row.page).Click(kIdcRetry);

    EXPECT_EQ(transmit::ReactToModemResult(nullptr, row.code, &context_), row.result);

    ASSERT_EQ(player_.Pages().size(), pages_before + (row.page != 0 ? 1 : 0));
    if (row.page != 0) {
      const platform::PageRecord& page = player_.Pages().back();
      EXPECT_EQ(page.template_id, row.page);
      EXPECT_EQ(page.at_start.title, titled);
      if (row.page != kDialogModemAborted) {
        EXPECT_EQ(page.at_start[kProblemStatusText].text, "Line busy.");
      }
    }
    ASSERT_EQ(player_.MessageBoxes().size(), boxes_before + (row.message != nullptr ? 1 : 0));
    if (row.message != nullptr) {
      const platform::MessageBoxRecord& box = player_.MessageBoxes().back();
      EXPECT_EQ(box.text, row.message);
      EXPECT_EQ(box.caption, row.caption);
      EXPECT_EQ(box.type, platform::kMbIconExclamation | platform::kMbOk);
    }
  }
}

TEST_F(ModemReactionTest, ProblemPagesEndWithTheButtonPressed) {
  const struct {
    int page;
    std::int32_t code;
  } pages[] = {{kDialogModemBusy, VEXALB_EBUSY},
               {kDialogModemNotReady, VEXALB_ENOMODEM},
               {kDialogModemAborted, VEXALB_EABORT}};
  for (const auto& shown : pages) {
    SCOPED_TRACE(shown.page);
    player_.OnPage(shown.page).Click(kIdcBack);
    player_.OnPage(shown.page).Click(kIdCancel);
    player_.OnPage(shown.page).CloseWindow();
    EXPECT_EQ(transmit::ReactToModemResult(nullptr, shown.code, &context_), PageResult::Back);
    EXPECT_EQ(transmit::ReactToModemResult(nullptr, shown.code, &context_), PageResult::RegisterLater);
    EXPECT_EQ(transmit::ReactToModemResult(nullptr, shown.code, &context_), PageResult::RegisterLater);
  }
  EXPECT_EQ(transmit::ReactToModemResult(nullptr, VEXALB_EBUSY, nullptr), PageResult::Failed);
}

}  // namespace
