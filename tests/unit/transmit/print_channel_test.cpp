// The printed form's channel: what the customer sees for every print result,
// and a form that cannot be written.
#include "transmit/print_channel.h"

#include "libs/vexalb32/vexalb32.h"
#include "resources/control_ids.h"
#include "tests/unit/transmit/channel_fixture.h"

namespace {

using pages::PageResult;
using namespace resources;

class PrintChannelTest : public testing_support::ChannelTest {};

TEST_F(PrintChannelTest, EveryResultGivesItsPageOrMessage) {
  const char* const kReadError =
      "There was an error reading the registration file. Try again when more disk space is available.";
  struct Case {
    std::int32_t code;
    bool page;
    const char* message;  // null: none
    const char* caption;
    PageResult result;
  };
  const Case cases[] = {
      {VEXALB_SUCCESS, false, nullptr, "", PageResult::Next},
      {VEXALB_EACCESS, false, kReadError, "Registration for Planner", PageResult::RegisterLater},
      {VEXALB_EGENERIC, false, nullptr, "", PageResult::RegisterLater},
      {VEXALB_ENOPORTS, true, nullptr, "", PageResult::Retry},
      {VEXALB_ENOMODEM, false, nullptr, "", PageResult::RegisterLater},
      {VEXALB_EMEMORY, false, "Out of Memory", "Error During Modem Transmission", PageResult::RegisterLater},
      {VEXALB_EABORT, false, nullptr, "", PageResult::RegisterLater},
      {VEXALB_ENOPRINTER, true, nullptr, "", PageResult::Retry},
      {VEXALB_ENOPAPER, true, nullptr, "", PageResult::Retry},
      {VEXALB_EINOUT, true, nullptr, "", PageResult::Retry},
      {VEXALB_ETIMEOUT, true, nullptr, "", PageResult::Retry},
      {VEXALB_EBUSY, false, nullptr, "", PageResult::RegisterLater},
      {-1, false, nullptr, "", PageResult::RegisterLater},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    const std::size_t pages_before = player_.Pages().size();
    const std::size_t boxes_before = player_.MessageBoxes().size();
    if (row.page) player_.OnPage(kDialogPrintProblem).Click(kIdcRetry);

    EXPECT_EQ(transmit::ReactToPrintResult(nullptr, row.code, &context_), row.result);

    ASSERT_EQ(player_.Pages().size(), pages_before + (row.page ? 1 : 0));
    if (row.page) {
      EXPECT_EQ(player_.Pages().back().at_start.title, "Registration for Planner");
    }
    ASSERT_EQ(player_.MessageBoxes().size(), boxes_before + (row.message != nullptr ? 1 : 0));
    if (row.message != nullptr) {
      EXPECT_EQ(player_.MessageBoxes().back().text, row.message);
      EXPECT_EQ(player_.MessageBoxes().back().caption, row.caption);
      EXPECT_EQ(player_.MessageBoxes().back().type, platform::kMbIconExclamation | platform::kMbOk);
    }
  }
  player_.OnPage(kDialogPrintProblem).Click(kIdcBack);
  EXPECT_EQ(transmit::ReactToPrintResult(nullptr, VEXALB_ENOPAPER, &context_), PageResult::Back);
}

TEST_F(PrintChannelTest, FormThatCannotBeWrittenIsReportedAndNothingPrinted) {
  ::setenv("TMPDIR", (root_.path() + "/no-such-directory").c_str(), 1);
  context_.client_program_info.print_trans_result = "earlier";

  EXPECT_EQ(transmit::PrintRegistrationForm(nullptr, &context_), PageResult::RegisterLater);

  ::setenv("TMPDIR", temp_directory_.c_str(), 1);
  ASSERT_EQ(player_.MessageBoxes().size(), 1u);
  EXPECT_EQ(player_.MessageBoxes()[0].caption, "Registration for Planner");
  EXPECT_EQ(context_.client_program_info.transmit_type, "PRINT");
  EXPECT_EQ(context_.client_program_info.print_trans_result, "earlier");
}

}  // namespace
