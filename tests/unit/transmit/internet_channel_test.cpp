// The Internet channel against a posting library that answers as its server URL
// tells it: each outcome's result text and page, the status window's texts, the
// library kept or released, and no stamp file left whatever the library did.
#include "transmit/internet_channel.h"

#include "resources/control_ids.h"
#include "tests/unit/transmit/channel_fixture.h"

namespace {

using pages::PageResult;
using testing_support::ReadFile;
using namespace resources;

class InternetChannelTest : public testing_support::ChannelTest {
 protected:
  PageResult Transmit() { return transmit::TransmitByInternet(nullptr, &context_); }
  platform::HMODULE KeptLibrary() const {
    return transmit::CurrentTransmissionState().internet.settings.internet_library;
  }
  std::string record_ = root_.File("posted.txt");
};

TEST_F(InternetChannelTest, EachOutcomeGivesItsResultTextAndPage) {
  struct Case {
    const char* name;
    std::string behaviour;
    const char* result_text;
    const char* problem_text;  // null: sent, no problem page
  };
  const Case cases[] = {
      {"accepted", "texts=Connecting.|Registration sent.", "0 ;successful transmission", nullptr},
      {"moved, no reply", "status=302 Found;reply=", "0 ;successful transmission", nullptr},
      {"no connection", "result=7;status=7 Couldn't connect;reply=;texts=Connecting.|7 Couldn't connect",
       "7 ;internet access error", "7 Couldn't connect"},
      {"not found", "status=404 Not Found;reply=404 Not Found;texts=404 Not Found",
       "404 Not Found; internet server error", "404 Not Found"},
      {"refused", "reply=400 missing User Identification;texts=400 missing User Identification",
       "400 missing User Identification", "400 missing User Identification"},
      // A library that fails in its own process leaves the channel running.
      {"abort", "texts=Connecting.;abort", "-1 ;internet access error",
       "-1 The Internet transmission library failed."},
      {"crash", "segv", "-1 ;internet access error", "-1 The Internet transmission library failed."},
      {"exception", "throw", "-1 ;internet access error", "-1 The Internet transmission library failed."},
      {"exit without an answer", "exit", "-1 ;internet access error",
       "-1 The Internet transmission library failed."},
      {"noise on the helper's channel", "garbage", "-1 ;internet access error",
       "-1 The Internet transmission library failed."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    transmit::ResetTransmissionState();
    std::filesystem::remove(record_);
    Setting("Transmission", "URL", "test:record=" + record_ + ";" + row.behaviour);
    player_.OnPage(kDialogInternetStatus);
    if (row.problem_text != nullptr) player_.OnPage(kDialogInternetProblem).Click(kIdcRetry);

    const PageResult result = Transmit();

    EXPECT_EQ(result, row.problem_text != nullptr ? PageResult::Retry : PageResult::Next);
    EXPECT_EQ(context_.client_program_info.tcpip_trans_result, row.result_text);
    EXPECT_NE(ReadFile(record_).find("[STAMP]"), std::string::npos) << "the library had the stamp file";
    if (row.problem_text != nullptr) {
      EXPECT_EQ(player_.Pages().back().template_id, kDialogInternetProblem);
      EXPECT_EQ(player_.Pages().back().at_start.title, "Registration for Planner");
      EXPECT_EQ(player_.Pages().back().at_start[kProblemStatusText].text, row.problem_text);
      EXPECT_NE(KeptLibrary(), nullptr);
    } else {
      EXPECT_EQ(player_.Pages().back().template_id, kDialogInternetStatus);
      EXPECT_EQ(KeptLibrary(), nullptr);
    }
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

TEST_F(InternetChannelTest, StatusWindowShowsTheTextsAndStaysLiveWhileTheLibraryWorks) {
  // Empty texts and calls without a text leave the last text that said something.
  Setting("Transmission", "URL", "test:result=28;texts=Connecting.|Sending.||~;pace=100");
  player_.OnPage(kDialogInternetStatus).Paint().Paint().Paint();
  player_.OnPage(kDialogInternetProblem).Click(kIdCancel);

  EXPECT_EQ(Transmit(), PageResult::RegisterLater);

  const platform::PageRecord& status = player_.Pages()[0];
  EXPECT_EQ(status.template_id, kDialogInternetStatus);
  EXPECT_EQ(status.at_start.title, "Internet Transmission Status");
  EXPECT_EQ(status.at_start.focus, kStopButton);
  EXPECT_FALSE(status.at_start[kStopButton].visible) << "an Internet transfer cannot be stopped";
  EXPECT_EQ(status.at_end[kStatusText].text, "");
  EXPECT_EQ(player_.Pages()[1].at_start[kProblemStatusText].text, "Sending.");
  EXPECT_EQ(player_.WaitCursorDepth(), 0);
}

TEST_F(InternetChannelTest, LibraryIsLoadedOnceKeptAfterAFailureAndFreshAfterASuccess) {
  Setting("Transmission", "URL", "test:result=7");
  player_.OnPage(kDialogInternetStatus);
  player_.OnPage(kDialogInternetProblem).Click(kIdcRetry);
  EXPECT_EQ(Transmit(), PageResult::Retry);
  const platform::HMODULE kept = KeptLibrary();
  ASSERT_NE(kept, nullptr);

  // Named differently now, the kept library is still the one used.
  Setting("Transmission", "IP post Lib", root_.File("missing.dll"));
  Setting("Transmission", "URL", "test:");
  player_.OnPage(kDialogInternetStatus);
  EXPECT_EQ(Transmit(), PageResult::Next);
  EXPECT_EQ(KeptLibrary(), nullptr);

  player_.OnPage(kDialogLoadError).Click(kIdOk);
  EXPECT_EQ(Transmit(), PageResult::RegisterLater);
}

TEST_F(InternetChannelTest, LibraryThatCannotBeUsedGivesTheLoadErrorAndNoServicesTheWininetMessage) {
  struct Case {
    const char* name;
    std::string library;
    const char* override_detect;
    int message;
    PageResult result;
  };
  const Case cases[] = {
      {"no such file", root_.File("Missing.dll"), "0", kDialogLoadError, PageResult::RegisterLater},
      {"no name", "", "0", kDialogLoadError, PageResult::RegisterLater},
      {"no WirexTransmit in it", VEXA_VEXALB32_LIBRARY, "0", kDialogLoadError, PageResult::RegisterLater},
      {"detection overridden", VEXA_TEST_POSTING_LIBRARY, "1", kDialogWininetRequired, PageResult::Back},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Setting("Transmission", "IP post Lib", row.library);
    Setting("Transmission", "override WININET detect", row.override_detect);
    player_.OnPage(row.message).Click(kIdOk);

    EXPECT_EQ(Transmit(), row.result);

    EXPECT_EQ(player_.Pages().back().template_id, row.message);
    EXPECT_EQ(KeptLibrary(), nullptr);
    EXPECT_EQ(player_.WaitCursorDepth(), 0);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

TEST_F(InternetChannelTest, StampFileThatReadsBackWrongEndsTheAttempt) {
  // A serial number with a trailing blank does not read back as written.
  context_.product_info.sku = "PLN-200-EN ";
  EXPECT_EQ(Transmit(), PageResult::RegisterLater);
  ASSERT_EQ(player_.MessageBoxes().size(), 1u);
  EXPECT_EQ(player_.MessageBoxes()[0].text,
            "There was an error writing the registration file. Try again when more disk space is available.");
  EXPECT_TRUE(player_.Pages().empty());
}

}  // namespace
