// The transmission step's own sequence: method page, dial-out prefix page for
// the modem, channel; Retry runs the channel again, Back walks back through the
// dial-out page for the modem only. The channels are the real ones, made to
// fail by their settings (a posting library that answers as told, a modem port
// that does not exist).
#include "transmit/transmission_step.h"

#include "pages/page_navigation.h"
#include "resources/control_ids.h"
#include "tests/unit/transmit/channel_fixture.h"

namespace {

using pages::NavigationAction;
using pages::PageResult;
using testing_support::ReadFile;
using namespace resources;

class TransmissionStepTest : public testing_support::ChannelTest {
 protected:
  PageResult Step() { return transmit::TransmissionStep(nullptr, NavigationAction::Forward, &context_); }
  std::string record_ = root_.File("posted.txt");
  const std::string failing_ =
      "test:result=7;status=7 Couldn't connect;texts=7 Couldn't connect;record=" + record_;
};

TEST_F(TransmissionStepTest, SentByInternetAtTheFirstAttempt) {
  pages::InstallOutcomeMapping(pages::kDriverOutcomes);
  Setting("Transmission", "URL", "test:record=" + record_);
  player_.OnPage(kDialogMethod).Click(kIdcByInternet);
  player_.OnPage(kDialogInternetStatus);

  EXPECT_EQ(Step(), PageResult::Next);

  EXPECT_EQ(Shown(), (std::vector<int>{kDialogMethod, kDialogInternetStatus}));
  EXPECT_EQ(context_.client_program_info.tcpip_trans_result, "0 ;successful transmission");
  EXPECT_EQ(context_.client_program_info.transmit_type, "IP");
  EXPECT_NE(ReadFile(record_).find("Serial Number=PLN-200-EN"), std::string::npos);
  EXPECT_EQ(pages::InstalledOutcomeMapping().stay, PageResult::Retry);
  EXPECT_EQ(transmit::CurrentTransmissionState().internet.settings.internet_library, nullptr)
      << "the library is released after a success";
}

TEST_F(TransmissionStepTest, RetryRunsTheChannelAgainFromANewStampFile) {
  Setting("Transmission", "URL", failing_);
  player_.OnPage(kDialogMethod).Click(kIdcByInternet);
  player_.OnPage(kDialogInternetStatus);
  player_.OnPage(kDialogInternetProblem)
      .Inspect([&](platform::Dialog&) {
        EXPECT_NE(transmit::CurrentTransmissionState().internet.settings.internet_library, nullptr)
            << "the library is kept after a failure";
        Setting("Transmission", "URL", "test:record=" + record_);  // the server is back
      })
      .Click(kIdcRetry);
  player_.OnPage(kDialogInternetStatus);

  EXPECT_EQ(Step(), PageResult::Next);

  EXPECT_EQ(Shown(), (std::vector<int>{kDialogMethod, kDialogInternetStatus, kDialogInternetProblem,
                                       kDialogInternetStatus}));
  EXPECT_EQ(player_.Pages()[2].at_start[kProblemStatusText].text, "7 Couldn't connect");
  const std::string posted = ReadFile(record_);
  const std::string first = posted.substr(0, posted.find('\n'));
  const std::size_t second_at = posted.find(root_.path() + "/tmp/REG", first.size());
  ASSERT_NE(second_at, std::string::npos);
  EXPECT_NE(posted.substr(second_at, posted.find('\n', second_at) - second_at), first);
  EXPECT_EQ(context_.client_program_info.tcpip_trans_result, "0 ;successful transmission");
}

TEST_F(TransmissionStepTest, BackFromTheInternetProblemPageShowsTheMethodPageWithItsFocus) {
  Setting("Transmission", "URL", failing_);
  player_.OnPage(kDialogMethod).Click(kIdcByInternet);
  player_.OnPage(kDialogInternetStatus);
  player_.OnPage(kDialogInternetProblem).Click(kIdcBack);
  player_.OnPage(kDialogMethod).Click(kIdCancel);

  EXPECT_EQ(Step(), PageResult::RegisterLater);

  EXPECT_EQ(Shown(),
            (std::vector<int>{kDialogMethod, kDialogInternetStatus, kDialogInternetProblem, kDialogMethod}));
  EXPECT_EQ(player_.Pages().back().at_start.focus, kIdcByInternet);
  EXPECT_EQ(context_.client_program_info.tcpip_trans_result, "7 ;internet access error");
}

TEST_F(TransmissionStepTest, ModemGoesBackThroughTheDialOutPageAndRetryDialsAgain) {
  // No port 99 here: the library answers that it cannot find the port.
  Setting("Transmission", "port", "99");
  player_.OnPage(kDialogMethod).Click(kIdcByModem);
  player_.OnPage(kDialogDialOutPrefix).Click(kIdOk);
  player_.OnPage(kDialogModemStatus);
  player_.OnPage(kDialogModemNotReady).Click(kIdcRetry);
  player_.OnPage(kDialogModemStatus);
  player_.OnPage(kDialogModemNotReady).Click(kIdcBack);
  player_.OnPage(kDialogDialOutPrefix).Click(kIdcBack);
  player_.OnPage(kDialogMethod).Click(kIdcBack);

  EXPECT_EQ(Step(), PageResult::Back);

  EXPECT_EQ(Shown(), (std::vector<int>{kDialogMethod, kDialogDialOutPrefix, kDialogModemStatus,
                                       kDialogModemNotReady, kDialogModemStatus, kDialogModemNotReady,
                                       kDialogDialOutPrefix, kDialogMethod}));
  EXPECT_EQ(player_.Pages().back().at_start.focus, kIdcByModem);
  EXPECT_EQ(context_.client_program_info.modem_trans_result, "ENOPORTS ;can't find ports");
  EXPECT_EQ(context_.client_program_info.transmit_type, "MODEM");
}

TEST_F(TransmissionStepTest, MissingInternetServicesLeadBackToTheMethodPage) {
  Setting("Transmission", "override WININET detect", "1");
  Setting("Transmission", "URL", "test:record=" + record_);
  player_.OnPage(kDialogMethod).Click(kIdcByInternet);
  player_.OnPage(kDialogWininetRequired).Click(kIdOk);
  player_.OnPage(kDialogMethod).Click(kIdCancel);

  EXPECT_EQ(Step(), PageResult::RegisterLater);

  EXPECT_EQ(Shown(), (std::vector<int>{kDialogMethod, kDialogWininetRequired, kDialogMethod}));
  EXPECT_FALSE(std::filesystem::exists(record_)) << "the library was never called";
}

TEST_F(TransmissionStepTest, RegisterLaterOnTheDialOutPageAndAPageThatFailsEndTheStep) {
  player_.OnPage(kDialogMethod).Click(kIdcByModem);
  player_.OnPage(kDialogDialOutPrefix).Click(kIdCancel);
  EXPECT_EQ(Step(), PageResult::RegisterLater);

  player_.OnPage(kDialogMethod);
  EXPECT_EQ(transmit::TransmissionStep(nullptr, NavigationAction::Forward, nullptr), PageResult::Failed);
}

}  // namespace
