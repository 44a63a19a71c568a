// The transmission step from the method page to the end of each channel, played
// with the scripted player against the real peers: the receiver over HTTP and
// HTTPS (and servers and libraries that fail), the modem emulator with lrzsz's
// rx, and the CUPS queues of private_cups.sh. Whatever happens, each run ends in
// its page within the time-outs, the windows get their events meanwhile, and
// nothing of the customer's is left in the temporary directory.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/questionnaire/questionnaire.h"
#include "libs/questionnaire/survey_page.h"
#include "platform/dialog/scripted_player.h"
#include "platform/library/library.h"
#include "platform/profile/private_profile.h"
#include "platform/system/system_info.h"
#include "resources/control_ids.h"
#include "server/registration_store.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/fake_http_server.h"
#include "tests/e2e/receiver_process.h"
#include "tests/support/temp_root.h"
#include "transmit/posting_call.h"
#include "transmit/registration_form.h"
#include "transmit/stamp_file.h"
#include "transmit/transmission_state.h"
#include "transmit/transmission_step.h"
#include "transmit/transmission_windows.h"

namespace {

using e2e::ScopedEnvironment;
using pages::NavigationAction;
using pages::PageResult;
using Clock = std::chrono::steady_clock;
using namespace resources;

constexpr char kDialing[] = "Dialing the Toll-Free Registration Phone Number.";
constexpr char kPhoneNumber[] = "1-800-555-0199";

// Each test drives TransmissionStep with page scripts registered on the player beforehand, then
// checks what reached the receiver, the modem emulator or the print queue.
class ChannelsEndToEnd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificates_ = new e2e::TestCertificates();
    // The certificates are made once for the whole suite; the fixture's SSL_CERT_FILE member reads
    // them, so this must run before any fixture is constructed.
    ASSERT_TRUE(certificates_->made());
  }
  static void TearDownTestSuite() {
    delete certificates_;
    certificates_ = nullptr;
  }
  static std::string Certificate(const char* name) { return certificates_->File(name); }

  void SetUp() override {
    std::filesystem::create_directories(temp_directory_);
    platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
    overrides.program_directory = VEXA_POSTING_HELPER_DIR;
    platform::SetSystemOverrides(overrides);
    // The transmission state is reset so that nothing from an earlier test carries into this one.
    transmit::ResetTransmissionState();
    // The posting library found by the product's name for it, as the program finds it.
    Setting("Transmission", "IP post Lib", std::string(WIREX_LIBRARY_DIR) + "/Wirex.dll");
    Setting("Transmission", "Modem Phone Number", kPhoneNumber);
    Setting("Transmission", "baud", "9600");
    Setting("Transmission", "connect attempts", "1");
    Setting("Transmission", "connect time", "30");

    // The registration record every channel sends; the name holds a UTF-8 é and the last name
    // holds an apostrophe and an ampersand, so encoding is exercised.
    settings::RegistrationContext& context = context_;
    context.settings_path = settings_path_;
    context.data_file_path = root_.File("QHSTORE/Vexa/Planner/2.0/VEXA.INI");
    context.dialog_settings.product_name = "Planner";
    context.dialog_settings.allow_mail_fax = 1;
    context.dialog_settings.questionnaire_section_name = "Survey";
    settings::UserInfo& user = context.user_info;
    user.first_name = "Ren\xC3\xA9";
    user.last_name = "O'Brien & Sons";
    user.address = "12 Main Street";
    user.city = "Springfield";
    user.country_abbreviation = "USA";
    user.country_display_name = "United States";
    user.state_abbreviation = "IL";
    user.state_display_name = "Illinois";
    user.zip_code = "62701";
    user.phone = "217-555-0134";
    user.email = "rene@example.com";
    user.email_contact = 1;
    context.product_info.sku = "PLN-200-EN";
    context.product_info.version = "2.0";
    context.client_program_info.exe_type = "WIN32";
    context.client_program_info.exe_version = "1.0.0.1";
    context.product_identification.product = "Planner";
    context.product_identification.product_identification_number = "PLN-200-EN";
    context.locale_text = "9,1";
  }

  // The sample questionnaire, loaded as the program loads it, answered on its page.
  void AnswerQuestionnaire() {
    // The questionnaire library is loaded by path and its entry point looked up by name, then the
    // page is played with the script below.
    platform::HMODULE library = platform::LoadLibraryA(VEXA_QUESTIONNAIRE_LIBRARY);
    ASSERT_NE(library, nullptr);
    const auto entry = reinterpret_cast<VexaDoSurveyV2Proc>(platform::GetProcAddress(library, "DoSurveyV2"));
    ASSERT_NE(entry, nullptr);
    player_.OnPage(survey::kSurveyPage)
        .Choose(survey::kHeardFrom, "Magazine or newspaper")
        .Choose(survey::ChildGender(1), "Female")
        .Type(survey::ChildBirthday(1), "03/15/2012")
        .Choose(survey::ChildGender(2), "Male")
        .Type(survey::ChildBirthday(2), "11/2/2015")
        .Click(kIdOk);
    // The entry point is expected to return 1 after the OK click; its answers are written into
    // context_, which later tests send.
    EXPECT_EQ(entry(nullptr, nullptr, 1, reinterpret_cast<VexaRegistrationContext*>(&context_)), 1);
    platform::FreeLibrary(library);
  }

  void TearDown() override {
    transmit::ResetTransmissionState();
    // Any problem the player recorded while playing its scripts fails the test here.
    EXPECT_EQ(player_.Problems(), std::vector<std::string>{});
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temp_directory_)) {
      left.push_back(entry.path().filename().string());
    }
    // Every file or folder still in TMPDIR is listed, so a stamp or a body left behind by a
    // channel fails the test.
    EXPECT_EQ(left, std::vector<std::string>{}) << "customer data left in the temporary directory";
  }

  void Setting(const char* section, const char* key, const std::string& value) {
    platform::WritePrivateProfileStringA(section, key, value.c_str(), settings_path_.c_str());
    // The all-null call is the profile API's request to flush its cache, so the value is on disk
    // before the step reads the file.
    platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, settings_path_.c_str());
  }

  // One forward step from the method page, with no parent window.
  PageResult Step() { return transmit::TransmissionStep(nullptr, NavigationAction::Forward, &context_); }

  std::vector<int> Shown() const {
    std::vector<int> ids;
    for (const platform::PageRecord& page : player_.Pages()) ids.push_back(page.template_id);
    return ids;
  }
  const platform::PageRecord& LastPage(int template_id) const {
    for (auto page = player_.Pages().rbegin(); page != player_.Pages().rend(); ++page) {
      if (page->template_id == template_id) return *page;
    }
    // A static empty record is returned after a non-fatal failure, so callers can still index it
    // without crashing.
    static const platform::PageRecord kNone;
    ADD_FAILURE() << "dialog " << template_id << " was not shown";
    return kNone;
  }

  // The stamp file the channel wrote, written again from the same record.
  std::string ExpectedStamp() {
    // The record is copied so that writing the stamp cannot change context_; the file is deleted
    // after reading so that this helper leaves nothing behind for TearDown to find.
    settings::RegistrationContext copy = context_;
    char path[transmit::kStampPathCapacity];
    transmit::WriteStampFile(copy, path, sizeof path);
    std::string bytes = e2e::ReadBytes(path);
    transmit::DeleteStampFile(path);
    return bytes;
  }

  std::vector<receiver::StoredRegistration> Stored() {
    std::string error;
    auto store = receiver::RegistrationStore::Open(database_, error);
    // When the store cannot be opened the list is empty, so a size check fails instead of
    // crashing.
    return store ? store->List() : std::vector<receiver::StoredRegistration>{};
  }

  // Set by SetUpTestSuite and shared by every test in the suite.
  static inline e2e::TestCertificates* certificates_ = nullptr;
  testing_support::TempRoot root_;
  // Members are initialised in declaration order: root_ must come before temp_directory_, and
  // temp_directory_ before tmpdir_.
  std::string temp_directory_ = root_.path() + "/tmp";
  ScopedEnvironment tmpdir_{"TMPDIR", temp_directory_};
  // The libraries' own settings: the modem library's ports live under this root.
  ScopedEnvironment library_root_{"VEXA_ROOT", root_.path()};
  ScopedEnvironment trust_{"SSL_CERT_FILE", Certificate("ca.pem")};
  e2e::NoProxy no_proxy_;
  // PRINTER and LPDEST are given no value for the test's span, so no printer choice from outside
  // reaches the print channel.
  ScopedEnvironment printer_{"PRINTER", std::nullopt};
  ScopedEnvironment lpdest_{"LPDEST", std::nullopt};
  std::string settings_path_ = root_.File("product/vexa32.ini");
  std::string database_ = root_.File("registrations.db");
  platform::ScriptedPlayer player_;
  settings::RegistrationContext context_;
};

// ---------------------------------------------------------------- Internet

TEST_F(ChannelsEndToEnd, InternetRegistrationArrivesWithEveryKeyOverHttpAndHttps) {
  struct Case {
    const char* name;
    bool https;
  };
  // Each row removes the database first, so the store holds only that row's registration.
  for (const Case& row : {Case{"HTTP", false}, Case{"HTTPS", true}}) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(database_);
    // An empty certificate and key give a plain HTTP receiver.
    e2e::ReceiverProcess server(database_, row.https ? Certificate("server.pem") : "",
                                row.https ? Certificate("server.key") : "");
    ASSERT_NE(server.port(), 0);
    // The HTTPS URL names localhost, which is checked against the server certificate signed by the
    // ca.pem trusted above.
    Setting("Transmission", "URL", row.https ? server.Url("https", "localhost") : server.Url());
    AnswerQuestionnaire();
    player_.OnPage(kDialogMethod).Click(kIdcByInternet);
    player_.OnPage(kDialogInternetStatus);

    EXPECT_EQ(Step(), PageResult::Next);

    EXPECT_EQ(context_.client_program_info.tcpip_trans_result, "0 ;successful transmission");
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].stamp, ExpectedStamp());
    EXPECT_EQ(stored[0].version, "1.0");
    // 39 fixed keys plus five from the questionnaire (how heard, and the gender and birthday of
    // two children) at indexes 39 to 43.
    ASSERT_EQ(stored[0].entries.size(), 39u + 5u) << "the fixed keys and the questionnaire's";
    EXPECT_EQ(stored[0].entries[2].key, "FirstName");
    EXPECT_EQ(stored[0].entries[2].value, "Ren\xC3\xA9");
    EXPECT_EQ(stored[0].entries[32].value, "IP");
    EXPECT_EQ(stored[0].entries[39].key, "HOWHEARD");
    EXPECT_EQ(stored[0].entries[39].value, "Magazine or newspaper");
    EXPECT_EQ(stored[0].entries[42].key, "KIDGEN2");
    // The birthday typed as 11/2/2015 arrives padded as 11/02/2015.
    EXPECT_EQ(stored[0].entries[43].value, "11/02/2015");
    EXPECT_EQ(LastPage(kDialogInternetStatus).at_end[kStatusText].text, "Registration sent.");
  }
}

TEST_F(ChannelsEndToEnd, EachInternetFailureShowsItsProblemPageAndRetrySucceedsOnceTheServerIsBack) {
  e2e::ReceiverProcess receiver(database_);
  ASSERT_NE(receiver.port(), 0);
  e2e::ReceiverProcess untrusted(root_.File("untrusted.db"), Certificate("untrusted.pem"),
                                 Certificate("untrusted.key"));
  ASSERT_NE(untrusted.port(), 0);
  e2e::FakeHttpServer failing(e2e::FakeBehaviour::Answer500);
  e2e::FakeHttpServer garbage(e2e::FakeBehaviour::Garbage);
  e2e::FakeHttpServer silent(e2e::FakeBehaviour::Silent);
  // Fake servers get the same path as the real receiver, so only their behaviour differs.
  const auto fake = [](const e2e::FakeHttpServer& server) {
    return "http://127.0.0.1:" + std::to_string(server.port()) + "/cgi-bin/ipreg.exe";
  };
  struct Case {
    const char* name;
    std::string url;
    std::string library;    // empty: the real posting library
    std::string page_text;  // what control 420 starts with
    std::string result_text;
  };
  const std::string test_library = VEXA_TEST_POSTING_LIBRARY;
  // The posting library built to give up after 2 seconds instead of 65.
  const std::string quick_library = VEXA_QUICK_WIREX_LIBRARY;
  // page_text is checked only as the start of the problem page's text; result_text must match
  // tcpip_trans_result exactly.
  const Case cases[] = {
      {"404", "http://127.0.0.1:" + std::to_string(receiver.port()) + "/cgi-bin/other.exe", "",
       "404 Not Found", "404 Not Found; internet server error"},
      {"500", fake(failing), "", "500 Internal Server Error",
       "500 Internal Server Error; internet server error"},
      {"connection refused", "http://127.0.0.1:1/cgi-bin/ipreg.exe", "", "7 ", "7 ;internet access error"},
      {"untrusted certificate", untrusted.Url("https", "localhost"), "", "60 ", "60 ;internet access error"},
      {"garbage for an answer", fake(garbage), "", "1 ", "1 ;internet access error"},
      {"no answer ever", fake(silent), quick_library, "28 ", "28 ;internet access error"},
      {"library aborts", "test:texts=Connecting to the server.;abort", test_library,
       "-1 The Internet transmission library failed.", "-1 ;internet access error"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row starts from reset state and gets its own library and URL.
    transmit::ResetTransmissionState();
    Setting("Transmission", "IP post Lib",
            row.library.empty() ? std::string(WIREX_LIBRARY_DIR) + "/Wirex.dll" : row.library);
    Setting("Transmission", "URL", row.url);
    player_.OnPage(kDialogMethod).Click(kIdcByInternet);
    player_.OnPage(kDialogInternetStatus);
    player_.OnPage(kDialogInternetProblem)
        .Inspect([&](platform::Dialog&) {
          EXPECT_EQ(context_.client_program_info.tcpip_trans_result, row.result_text);
          // The server is back (for the aborting library, it now behaves).
          Setting("Transmission", "URL", row.library == test_library ? "test:" : receiver.Url());
        })
        .Click(kIdcRetry);
    player_.OnPage(kDialogInternetStatus);
    const auto start = Clock::now();

    EXPECT_EQ(Step(), PageResult::Next);

    // Even the silent server must finish quickly, which relies on the quick library giving up
    // after 2 seconds.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    const std::string shown = LastPage(kDialogInternetProblem).at_start[kProblemStatusText].text;
    // rfind with position 0 returning 0 means the shown text starts with page_text.
    EXPECT_EQ(shown.rfind(row.page_text, 0), 0u) << shown;
    EXPECT_EQ(context_.client_program_info.tcpip_trans_result, "0 ;successful transmission");
    if (row.library != test_library) {
      // The same registration every row: the first row's Retry stored it, and
      // the receiver takes each later one as a repeat and stores no second row.
      EXPECT_EQ(Stored().size(), 1u);
    }
  }
}

// The channel gives the helper the library's 65 seconds and a margin; here the
// call gets a deadline of one second, and a library that hangs is ended then
// while the status window keeps repainting.
TEST_F(ChannelsEndToEnd, HangingLibraryIsEndedAtTheDeadlineWhileTheWindowRepaints) {
  // Static so that the capture-less callback can reach it; cleared because it outlives a single
  // run of the test.
  static std::vector<std::string> texts;
  texts.clear();
  auto& status = player_.OnPage(kDialogInternetStatus);
  // Twenty paints are queued for the status window; each must be played while the call waits.
  for (int i = 0; i < 20; ++i) status.Paint();
  bool stop = false;
  // stop is the flag handed to the status window; nothing here sets it.
  platform::Dialog* window = transmit::OpenStatusWindow(nullptr, kDialogInternetStatus, context_, stop);
  ASSERT_NE(window, nullptr);
  const std::string stamp = root_.File("stamp.ini");
  e2e::WriteBytes(stamp, "[STAMP]\r\nSerial Number=PLN-200-EN\r\n");
  const transmit::PostingRequest request{VEXA_TEST_POSTING_LIBRARY, "1.0", stamp,
                                         "test:texts=Connecting to the server.;hang"};
  char status_text[transmit::kWirexTextCapacity];
  char reply_text[transmit::kWirexTextCapacity];
  const auto start = Clock::now();

  // The callback records each status text, with "(none)" for a null one; the last argument is a
  // one-second deadline.
  const std::int32_t result = transmit::CallWirexInHelper(
      request, [](const char* text) { texts.emplace_back(text != nullptr ? text : "(none)"); }, status_text,
      reply_text, std::chrono::seconds(1));

  const auto took = Clock::now() - start;
  transmit::CloseStatusWindow(window);
  EXPECT_EQ(result, -1);
  // The call must not return before its deadline, and must end far below the library's 65 seconds.
  EXPECT_GE(took, std::chrono::seconds(1));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_STREQ(status_text, "-1 The Internet transmission library did not finish in time.");
  EXPECT_STREQ(reply_text, "");
  // First the library's own text, then the channel's text about the deadline.
  EXPECT_EQ(texts, (std::vector<std::string>{"Connecting to the server.",
                                             "-1 The Internet transmission library did not finish in time."}));
  // Every paint the status window was sent was played while the call waited (else a step is left over).
}

// ---------------------------------------------------------------- modem

class ModemEndToEnd : public ChannelsEndToEnd {
 protected:
  // Ending the previous emulator and removing its link first makes WaitForFile wait for the new
  // emulator's link, not a stale one.
  void StartModem(const std::string& scenario, std::vector<std::string> extra = {}) {
    modem_.reset();
    std::remove(port_link_.c_str());
    std::vector<std::string> arguments = {"python3", MODEM_EMULATOR, "--link",  port_link_, "--scenario",
                                          scenario,  "--output",     received_, "--log",    log_};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    modem_ = std::make_unique<e2e::ChildProcess>(arguments);
    ASSERT_TRUE(e2e::WaitForFile(port_link_, std::chrono::seconds(10)));
  }
  // The numbers dialled, as parsed from the emulator's log.
  std::vector<std::string> Dialled() const { return e2e::DialledNumbers(e2e::ReadBytes(log_)); }
  void TearDown() override {
    // The emulator is ended before the base TearDown lists the temporary directory.
    modem_.reset();
    ChannelsEndToEnd::TearDown();
  }

  // Under the root given as VEXA_ROOT, where the modem library looks for its ports.
  std::string port_link_ = root_.File("dosdevices/com1");
  std::string received_ = root_.File("received.ini");
  std::string log_ = root_.File("modem.log");
  std::unique_ptr<e2e::ChildProcess> modem_;
};

TEST_F(ModemEndToEnd, StampArrivesByteForByteDialledWithThePrefix) {
  // The emulator is told to expect the serial number that matches context_'s sku.
  StartModem("normal", {"--expect-serial", "PLN-200-EN"});
  AnswerQuestionnaire();
  context_.user_info.use_dialout_prefix = "0";
  context_.user_info.dialout_prefix = "";
  player_.OnPage(kDialogMethod).Click(kIdcByModem);
  // The prefix is off in the record; the page turns it on and types 9, so the number dialled is
  // 91-800-555-0199.
  player_.OnPage(kDialogDialOutPrefix).Click(kDialOutBox).Type(kDialOutPrefix, "9").Click(kIdOk);
  player_.OnPage(kDialogModemStatus);

  EXPECT_EQ(Step(), PageResult::Next);

  EXPECT_EQ(context_.client_program_info.modem_trans_result, "0 ;successful transmission");
  EXPECT_EQ(Dialled(), (std::vector<std::string>{std::string("9") + kPhoneNumber}));
  // The received file may appear after the step returns, so it is waited for.
  ASSERT_TRUE(e2e::WaitForFile(received_, std::chrono::seconds(5)));
  EXPECT_EQ(e2e::ReadBytes(received_), ExpectedStamp());
}

TEST_F(ModemEndToEnd, BusyLineAndNoModemShowTheirPages) {
  struct Case {
    const char* scenario;
    int page;
    const char* result_text;
  };
  const Case cases[] = {
      {"busy", kDialogModemBusy, "EBUSY ;busy"},
      {"silent", kDialogModemNotReady, "ENOMODEM ;no modem was found"},
  };
  // A three-second connect time keeps the failing rows short; the setting stays for both rows.
  Setting("Transmission", "connect time", "3");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.scenario);
    StartModem(row.scenario);
    player_.OnPage(kDialogMethod).Click(kIdcByModem);
    player_.OnPage(kDialogDialOutPrefix).Click(kIdOk);
    player_.OnPage(kDialogModemStatus);
    // Cancel on the problem page makes the step return RegisterLater.
    player_.OnPage(row.page).Click(kIdCancel);

    EXPECT_EQ(Step(), PageResult::RegisterLater);

    EXPECT_EQ(player_.Pages().back().template_id, row.page);
    EXPECT_FALSE(player_.Pages().back().at_start[kProblemStatusText].text.empty());
    EXPECT_EQ(context_.client_program_info.modem_trans_result, row.result_text);
  }
}

TEST_F(ModemEndToEnd, StopWhileDiallingShowsTheAbortedPageAndRetryDialsAgain) {
  // The emulator takes 60 seconds to connect, longer than the 30-second connect time set in SetUp,
  // so the Stop click always comes while dialling.
  StartModem("slow-connect", {"--connect-delay", "60"});
  player_.OnPage(kDialogMethod).Click(kIdcByModem);
  player_.OnPage(kDialogDialOutPrefix).Click(kIdOk);
  // Two rounds of status and aborted pages: Retry after the first, Cancel after the second.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto& status = player_.OnPage(kDialogModemStatus);
    // The window repaints while the modem dials; then the customer stops it.
    for (int i = 0; i < 30; ++i) status.Paint();
    status.Inspect([](platform::Dialog& window) { EXPECT_EQ(window.GetText(kStatusText, 256), kDialing); })
        .Click(kStopButton);
    player_.OnPage(kDialogModemAborted).Click(attempt == 0 ? kIdcRetry : kIdCancel);
  }
  const auto start = Clock::now();

  EXPECT_EQ(Step(), PageResult::RegisterLater);

  // Both attempts together must end well before the emulator's 60-second delay.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(Shown(), (std::vector<int>{kDialogMethod, kDialogDialOutPrefix, kDialogModemStatus,
                                       kDialogModemAborted, kDialogModemStatus, kDialogModemAborted}));
  EXPECT_EQ(Dialled().size(), 2u);
  // By the end of the last status page the Stop button has been disabled.
  EXPECT_FALSE(LastPage(kDialogModemStatus).at_end[kStopButton].enabled);
  EXPECT_EQ(context_.client_program_info.modem_trans_result, "EABORT ;process aborted");
}

TEST_F(ModemEndToEnd, ModemHangingMidCallEndsInTheBusyPageWithinItsTimeOut) {
  StartModem("stall", {"--drop-after", "300"});
  Setting("Transmission", "connect time", "3");
  player_.OnPage(kDialogMethod).Click(kIdcByModem);
  player_.OnPage(kDialogDialOutPrefix).Click(kIdOk);
  auto& status = player_.OnPage(kDialogModemStatus);
  // Twenty repaints queued for the status window while the call stalls.
  for (int i = 0; i < 20; ++i) status.Paint();
  player_.OnPage(kDialogModemBusy).Click(kIdCancel);
  const auto start = Clock::now();

  EXPECT_EQ(Step(), PageResult::RegisterLater);

  // The stalled call must end within 40 seconds, in the busy page with a transmission error.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(40));
  EXPECT_EQ(context_.client_program_info.modem_trans_result, "ETRANSMIT ;error during transmission");
}

// ---------------------------------------------------------------- printed form

class PrintEndToEnd : public ChannelsEndToEnd {
 protected:
  void SetUp() override {
    ChannelsEndToEnd::SetUp();
    // Never the machine's own scheduler: the private one of tests/e2e/private_cups.sh.
    const char* server = std::getenv("CUPS_SERVER");
    // Only an absolute socket path is accepted, so the machine's own scheduler is never used.
    ASSERT_TRUE(server != nullptr && server[0] == '/')
        << "CUPS_SERVER must name the private scheduler's socket";
    std::error_code error;
    // The socket's own path: the build folder's link to it may be too long for a socket address.
    const std::filesystem::path socket = std::filesystem::canonical(server, error);
    ASSERT_FALSE(error) << server << ": " << error.message();
    server_ = std::make_unique<ScopedEnvironment>("CUPS_SERVER", socket.string());
    // The raw queue's output file, two levels above the socket in the private scheduler's tree.
    capture_ = (socket.parent_path().parent_path() / "print" / "raw.out").string();
  }

  std::string ExpectedForm() {
    settings::RegistrationContext copy = context_;
    char path[transmit::kStampPathCapacity];
    // The form is built again from a copy of the record, and its file is deleted after reading.
    EXPECT_EQ(transmit::BuildRegistrationForm(copy, path, sizeof path), 0);
    std::string bytes = e2e::ReadBytes(path);
    transmit::DeleteStampFile(path);
    return bytes;
  }
  std::unique_ptr<ScopedEnvironment> server_;
  std::string capture_;
};

TEST_F(PrintEndToEnd, FormReachesTheCaptureQueueByteForByte) {
  std::remove(capture_.c_str());
  AnswerQuestionnaire();
  player_.OnPage(kDialogMethod).Click(kIdcByPrint);

  EXPECT_EQ(Step(), PageResult::Next);

  EXPECT_EQ(context_.client_program_info.print_trans_result, "0 ;successful transmission");
  EXPECT_EQ(context_.client_program_info.transmit_type, "PRINT");
  ASSERT_TRUE(e2e::WaitForFile(capture_, std::chrono::seconds(10)));
  const std::string printed = e2e::ReadBytes(capture_);
  EXPECT_EQ(printed, ExpectedForm());
  // The child typed as 03/15/2012 is printed with gender F and only month and year.
  EXPECT_NE(printed.find("\tChild 1:\r\n\t    Gender:       F\r\n\t    D.O.B.:       03/2012\r\n"),
            std::string::npos);
}

TEST_F(PrintEndToEnd, NoPrinterGivesThePrintingProblemPageAndRetryPrintsANewForm) {
  std::remove(capture_.c_str());
  // For this test only; the problem page's Inspect switches PRINTER to the capture queue before
  // Retry.
  ScopedEnvironment nowhere("PRINTER", "no-such-printer");
  player_.OnPage(kDialogMethod).Click(kIdcByPrint);
  player_.OnPage(kDialogPrintProblem)
      .Inspect([](platform::Dialog&) { setenv("PRINTER", "vexa-raw", 1); })
      .Click(kIdcRetry);

  EXPECT_EQ(Step(), PageResult::Next);

  // Only the method and problem pages appear; the successful retry shows no further page.
  EXPECT_EQ(Shown(), (std::vector<int>{kDialogMethod, kDialogPrintProblem}));
  EXPECT_EQ(context_.client_program_info.print_trans_result, "0 ;successful transmission");
  EXPECT_TRUE(e2e::WaitForFile(capture_, std::chrono::seconds(10)));
}

// ctest runs this row with the tests' copy of the print library, which gives up
// on a job after 3 seconds (tests/e2e/CMakeLists.txt).
TEST_F(PrintEndToEnd, PrinterThatNeverFinishesEndsInThePageWhileTheWindowsRepaint) {
  Dl_info linked{};
  // dladdr on the resolved symbol names the file it came from, which must be the quick copy or the
  // job would not give up after 3 seconds.
  ASSERT_NE(::dladdr(::dlsym(RTLD_DEFAULT, "VexalbPrintTextFile"), &linked), 0);
  ASSERT_EQ(std::filesystem::path(linked.dli_fname).parent_path(),
            std::filesystem::path(VEXA_QUICK_VEXALB32_LIBRARY).parent_path())
      << "run through ctest, which points the loader at the quick copy";
  ScopedEnvironment slow("PRINTER", "vexa-slow");
  // A window of the program's that stays open meanwhile, as the wizard's main window does.
  player_.OnPage(kDialogInternetStatus).Paint().Paint().Paint().Paint().Paint();
  // The extra window's procedure returns 0 for every message; it only has to stay open and take
  // its five repaints.
  platform::Dialog* window = platform::CreateDialogParam(
      nullptr, kDialogInternetStatus, [](platform::Dialog&, const platform::DialogMessage&) { return 0; },
      nullptr);
  ASSERT_NE(window, nullptr);
  player_.OnPage(kDialogMethod).Click(kIdcByPrint);
  player_.OnPage(kDialogPrintProblem).Click(kIdCancel);
  const auto start = Clock::now();

  EXPECT_EQ(Step(), PageResult::RegisterLater);

  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
  // The slow printer ends in the timeout result, and Cancel on the problem page gives
  // RegisterLater.
  EXPECT_EQ(context_.client_program_info.print_trans_result, "ETIMEOUT ;printer not responding");
  platform::DestroyDialog(window);  // its five repaints must all have happened
}

}  // namespace
