// The modem library against the Hayes emulator on a pseudo-terminal, with
// lrzsz's rx receiving behind the emulated registration host.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "libs/vexalb32/vexalb32.h"
#include "tests/e2e/e2e_support.h"

namespace {

std::vector<int32_t> statuses;
int32_t stop_at_status = -1;

void RecordStatus(int32_t code) {
  if (code != VEXALB_STATUS_WORKING) statuses.push_back(code);
  if (code == stop_at_status) VexalbStopTransfer();
}

// A connect time that bounds logon and transfer loosely enough for one resent block.
constexpr int32_t kRoomForResend = 30;

struct Call {
  int32_t protocol = 2;
  int32_t block_size = 4096;
  int32_t connect_attempts = 1;
  int32_t connect_time = 3;
  int32_t port = 1;
};

class ModemTest : public testing::Test {
 protected:
  void SetUp() override {
    statuses.clear();
    stop_at_status = -1;
    ASSERT_EQ(e2e::Run({"mkdir", "-p", temp_.File("root/dosdevices")}), 0);
    stamp_ = e2e::SampleStamp(2500);
    e2e::WriteBytes(stamp_path_, stamp_);
  }

  // Starts the emulator as COM1 of the private root.
  void StartModem(const std::string& scenario, std::vector<std::string> extra = {}) {
    // The link of an emulator that ended before must not be taken for the new one.
    std::remove(port_link_.c_str());
    std::vector<std::string> arguments = {"python3", MODEM_EMULATOR, "--link", port_link_,
                                          "--scenario", scenario, "--output", received_};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    modem_ = std::make_unique<e2e::ChildProcess>(arguments);
    ASSERT_TRUE(e2e::WaitForFile(port_link_, std::chrono::seconds(10)));
  }

  int32_t Transmit(const Call& call = {}) {
    VexalbBeginSession(1);
    return VexalbTransmitStamp(nullptr, nullptr, RecordStatus, 2, stamp_path_.c_str(),
                               "1-800-555-0199", "SKU-4711", call.connect_attempts,
                               call.connect_time, call.port, 9600, call.protocol, call.block_size, 0);
  }

  e2e::TempDir temp_;
  e2e::ScopedEnvironment root_{"VEXA_ROOT", temp_.File("root")};
  std::string port_link_ = temp_.File("root/dosdevices/com1");
  std::string stamp_path_ = temp_.File("REG0001.tmp");
  std::string received_ = temp_.File("received.ini");
  std::string stamp_;
  std::unique_ptr<e2e::ChildProcess> modem_;
};

TEST_F(ModemTest, StampArrivesByteForByteAtRx) {
  for (const int32_t protocol : {2, 1}) {
    SCOPED_TRACE(protocol == 2 ? "XMODEM-1K" : "XMODEM");
    StartModem("normal", {"--expect-serial", "SKU-4711"});
    statuses.clear();

    // rx clears its input after each answer; on a loaded machine a block may be
    // lost to that and sent again after the answer wait: leave time for it.
    EXPECT_EQ(Transmit({.protocol = protocol, .connect_time = kRoomForResend}), VEXALB_SUCCESS);

    ASSERT_TRUE(e2e::WaitForFile(received_, std::chrono::seconds(5)));
    EXPECT_EQ(e2e::ReadBytes(received_), stamp_);
    const std::vector<int32_t> expected = {
        VEXALB_STATUS_OPENING_PORT, VEXALB_STATUS_RESETTING_MODEM, VEXALB_STATUS_MODEM_READY,
        VEXALB_STATUS_DIALING,      VEXALB_STATUS_LOGGING_ON,      VEXALB_STATUS_SENDING,
        VEXALB_STATUS_HANGING_UP,   VEXALB_STATUS_DELIVERED};
    EXPECT_EQ(statuses, expected);
    modem_.reset();
  }
}

TEST_F(ModemTest, EachEmulatedSituationGivesItsResultCode) {
  struct Case {
    const char* scenario;
    int32_t result;
    int32_t connect_time = 3;
  };
  const Case cases[] = {
      {"busy", VEXALB_EBUSY},
      {"nodialtone", VEXALB_ENODIALTONE},
      {"noanswer", VEXALB_ENOANSWER},
      {"nocarrier", VEXALB_ECONNECT},
      {"silent-dial", VEXALB_ECONNECT},
      {"silent", VEXALB_ENOMODEM},
      {"garbage", VEXALB_ENOMODEM},
      {"echo-only", VEXALB_ENOMODEM},
      {"refuse", VEXALB_ELOGON},
      {"drop", VEXALB_ETRANSMIT},
      {"nohangup", VEXALB_EHANGUP, kRoomForResend},  // the file is delivered first
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.scenario);
    StartModem(row.scenario);
    statuses.clear();
    const auto start = std::chrono::steady_clock::now();

    EXPECT_EQ(Transmit({.connect_time = row.connect_time}), row.result);

    // Never longer than the waits the contract allows with this connect time.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(row.connect_time) + std::chrono::seconds(12));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), VEXALB_STATUS_FAILURE_BASE + row.result);
    modem_.reset();
  }
}

// A receiver that clears its input just after asking loses the start of a block
// sent at once; it asks again, and the block goes again at once, well within the
// call's deadline, not after the ten-second answer wait.
TEST_F(ModemTest, FirstBlockMissedByTheReceiverIsSentAgainWhenItAsksAgain) {
  StartModem("clip-first-block");
  EXPECT_EQ(Transmit({.connect_time = 3}), VEXALB_SUCCESS);
  ASSERT_TRUE(e2e::WaitForFile(received_, std::chrono::seconds(5)));
  EXPECT_EQ(e2e::ReadBytes(received_), stamp_);
}

TEST_F(ModemTest, BusyLineIsDialledAgainForEachAttempt) {
  StartModem("busy");
  EXPECT_EQ(Transmit({.connect_attempts = 3}), VEXALB_EBUSY);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), VEXALB_STATUS_DIALING), 3);
}

TEST_F(ModemTest, StopRequestEndsTheCallWithAbort) {
  struct Case {
    const char* name;
    const char* scenario;
    std::vector<std::string> options;
    int32_t stop_at;
  };
  const Case cases[] = {
      {"while dialling", "slow-connect", {"--connect-delay", "30"}, VEXALB_STATUS_DIALING},
      {"while sending", "normal", {"--baud", "2400"}, VEXALB_STATUS_SENDING},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    StartModem(row.scenario, row.options);
    stop_at_status = row.stop_at;
    const auto start = std::chrono::steady_clock::now();

    EXPECT_EQ(Transmit({.connect_time = 60}), VEXALB_EABORT);

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(e2e::WaitForFile(received_, std::chrono::milliseconds(500)));
    modem_.reset();
  }
}

TEST_F(ModemTest, FailuresFoundBeforeDialling) {
  StartModem("normal");
  EXPECT_EQ(Transmit({.block_size = 1024}), VEXALB_ESIZE);
  EXPECT_EQ(Transmit({.protocol = 3}), VEXALB_EGENERIC);
  EXPECT_EQ(Transmit({.port = 99}), VEXALB_ENOPORTS);  // no com99 link and no /dev/ttyS98
  stamp_path_ = temp_.File("missing.tmp");
  EXPECT_EQ(Transmit(), VEXALB_EACCESS);
}

TEST(ModemStatusTextTest, EveryCodeTheLibraryReportsHasAShortText) {
  const int32_t codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 107, 1101, 1102, 1103, 1104, 1105, 1106, 1107,
                           1108, 1109, 1110, 1111, 1116, 1117, 1118};
  for (const int32_t code : codes) {
    char text[VEXALB_STATUS_TEXT_MAX + 1];
    std::memset(text, 'x', sizeof text);
    VexalbStatusText(code, text);
    EXPECT_GT(std::strlen(text), 0u) << code;
    EXPECT_LE(std::strlen(text), static_cast<std::size_t>(VEXALB_STATUS_TEXT_MAX)) << code;
  }
  char text[VEXALB_STATUS_TEXT_MAX + 1] = "unchanged";
  VexalbStatusText(0, text);
  EXPECT_STREQ(text, "");
  VexalbStatusText(4242, text);
  EXPECT_STREQ(text, "");
}

}  // namespace
