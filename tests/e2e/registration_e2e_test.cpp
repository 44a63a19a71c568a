// Whole registrations with the built program, from the welcome page to the
// thank-you page. The offscreen tour starts the program from a product folder
// made as tools/demo.sh makes one, with a system root and a temporary directory
// of its own, and answers every page as a customer would; behind the method
// page stand the real peers: the receiver over HTTP and HTTPS, the modem
// emulator with lrzsz's rx, and the private CUPS scheduler. Where a row's first
// attempt fails, the tour holds the problem page until the test has put the
// world right (the server back, the right library, a modem, a printer), then
// presses Retry.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/profile/private_profile.h"
#include "server/registration_store.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/fake_http_server.h"
#include "tests/e2e/holding_relay.h"
#include "tests/e2e/receiver_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ScopedEnvironment;

constexpr char kProgramSection[] = "Vexa Client Program Info";
constexpr char kDialled[] = "1-800-555-0142";  // the demo's modem number

// The customer's side of every run up to the method page: 13 or older, the
// United States, the contact preferences as they are, the form (the phone
// number in a form it is normalised from), and the questionnaire's page.
constexpr char kToTheMethodPage[] =
    "653 | click 532 | click 1\n"
    "669 | choose 413 United States | click 1\n"
    "662 | click 1\n"
    "625 | type 446 rene@example.com | type 422 Ren\xC3\xA9 | type 423 O'Brien | type 425 12 Analytical Way | "
    "type 426 Springfield | choose 412 Illinois | type 428 62701 | type 429 (217) 555-0142 | choose 464 Male | "
    "click 1\n"
    "9100 | choose 9101 Web site | choose 9111 Female | type 9121 03/15/2012 | choose 9112 Male | "
    "type 9122 7/4/2016 | click 1\n";
constexpr char kPagesToTheMethodPage[] = "653 669 662 625 9100 112";
constexpr char kThankYou[] = "106 | click 1\n673 | click 1\n";
constexpr char kThankYouPrinted[] = "672 | click 1\n673 | click 1\n";
constexpr char kRegisterLater[] = "670 | click 1\n673 | click 1\n";

std::string Replace(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [placeholder, value] : values) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
      text.replace(at, placeholder.size(), value);
      at += value.size();
    }
  }
  return text;
}

// A loopback port that nothing listens on (a moment ago, nothing did).
int FreePort() {
  int port = 0;
  const int probe = e2e::ListenOnLoopback(port);
  if (probe < 0) return 0;
  close(probe);
  return port;
}

// Today as the printed form writes it.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

class Registration : public testing::Test {
 protected:
  static void SetUpTestSuite() { certificates_ = new e2e::TestCertificates(); }
  static void TearDownTestSuite() {
    delete certificates_;
    certificates_ = nullptr;
  }
  static std::string Certificate(const char* name) { return certificates_->File(name); }

  void SetUp() override {
    ASSERT_TRUE(certificates_->made());
    for (const fs::path& folder : {program_, root_ / "dosdevices", temp_, runtime_}) fs::create_directories(folder);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    // The product's folder: its files, and links to the program and the libraries its settings name.
    for (const char* program : {"vexa-register", "vexa-register-tour"}) {
      fs::create_symlink(fs::path(VEXA_PROGRAM_DIR) / program, program_ / program);
    }
    for (const char* file : {"vexa32.ini", "privacy.txt", "side.bmp", "offer.bmp", "cou_sta.ini", "MailFax.ini"}) {
      fs::copy_file(fs::path(VEXA_DEMO_DIR) / file, program_ / file);
    }
    Relink(program_ / "libwirex.so", WIREX_LIBRARY);
    Relink(program_ / "libquestionnaire.so", VEXA_QUESTIONNAIRE_LIBRARY);
    // A port that leads nowhere until a modem is plugged in: never the machine's own serial ports.
    Relink(ModemPort(), "nothing-plugged-in");
    // Registered four times before: the run must count on from there. The count
    // is read from the settings file and written to the data files.
    Setting(kProgramSection, "register count", "4");
  }

  void TearDown() override {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp_)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "customer data left in the temporary directory";
    // Everything the program started (the posting helper and whatever it runs) carries this
    // row's system root in its environment; the row's own peers are gone by now.
    std::vector<std::string> running;
    (void)e2e::WaitUntil([&] { return (running = StillRunning()).empty(); }, 5s);
    EXPECT_EQ(running, std::vector<std::string>{}) << "processes of the run still running";
  }

  // The processes other than this one that were started with this row's system root.
  [[nodiscard]] std::vector<std::string> StillRunning() const {
    const std::string marker = "VEXA_ROOT=" + root_.string();
    const std::string self = std::to_string(getpid());
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      const std::string pid = entry.path().filename().string();
      if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::string environment = e2e::ReadBytes((entry.path() / "environ").string());
      std::replace(environment.begin(), environment.end(), '\0', '\n');
      if (("\n" + environment).find("\n" + marker + "\n") != std::string::npos) {
        std::string name = e2e::ReadBytes((entry.path() / "comm").string());
        if (!name.empty() && name.back() == '\n') name.pop_back();
        found.push_back(pid + " " + name);
      }
    }
    return found;
  }

  static void Relink(const fs::path& link, const fs::path& target) {
    const fs::path fresh = link.string() + ".new";
    fs::remove(fresh);
    fs::create_symlink(target, fresh);
    fs::rename(fresh, link);
  }
  [[nodiscard]] fs::path ModemPort() const { return root_ / "dosdevices/com1"; }

  void Setting(const char* section, const char* key, const std::string& value) {
    const std::string file = (program_ / "vexa32.ini").string();
    platform::WritePrivateProfileStringA(section, key, value.c_str(), file.c_str());
    platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  }

  // One run of the tour; its answers file, pictures and release file are named by `run`.
  std::unique_ptr<e2e::ChildProcess> StartTour(const std::string& run, const std::string& answers,
                                               const std::vector<std::string>& switches = {}) {
    const std::string file = work_.File(run + ".txt");
    e2e::WriteBytes(file, answers);
    std::vector<std::string> command = {(program_ / "vexa-register-tour").string(), file, work_.File(run)};
    if (!switches.empty()) command.push_back("--");
    command.insert(command.end(), switches.begin(), switches.end());
    return std::make_unique<e2e::ChildProcess>(command);
  }
  // The file whose coming releases a page held by "wait-file".
  [[nodiscard]] std::string Release(const std::string& run) const { return work_.File(run + ".go"); }
  void ReleaseNow(const std::string& run) const { e2e::WriteBytes(Release(run), ""); }

  [[nodiscard]] std::string Index(const std::string& run) const { return e2e::ReadBytes(work_.File(run + "/tour.txt")); }
  // The pages of a run as their pictures name them ("653 669 ..."), one per showing.
  [[nodiscard]] std::string Pages(const std::string& run) const {
    std::istringstream lines(Index(run));
    std::string pages;
    for (std::string line; std::getline(lines, line);) {
      const std::size_t dash = line.find('-'), dot = line.find(".png");
      const std::string page = line.substr(dash + 1, dot - dash - 1);
      if (page.find("-now") == std::string::npos) pages += (pages.empty() ? "" : " ") + page;
    }
    return pages;
  }
  // Waits until the run's tour has reached its `nth` showing of `page`.
  [[nodiscard]] bool WaitForPage(const std::string& run, int page, int nth = 1) const {
    const std::string name = "-" + std::to_string(page) + ".png\t";
    return e2e::WaitUntil(
        [&] {
          const std::string index = Index(run);
          int seen = 0;
          for (std::size_t at = index.find(name); at != std::string::npos; at = index.find(name, at + 1)) {
            ++seen;
          }
          return seen >= nth;
        },
        60s);
  }

  // The data files at company (1), product (2) and version (3) level.
  [[nodiscard]] fs::path DataFile(int level) const {
    fs::path file = root_ / "QHSTORE/SCOPEUSR/SOFTWARE/Quintarbel Demo Software";
    if (level >= 2) file /= "Writing Tools/Vexa Demo Editor";
    if (level >= 3) file /= "3.1";
    return file / "VEXA.INI";
  }
  [[nodiscard]] std::string Data(int level, const char* section, const char* key) const {
    char value[256] = "";
    platform::GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, DataFile(level).c_str());
    return value;
  }

  // What a registration run leaves in all three data files, and the channel's result in the run's.
  void ExpectRegistered(const char* result_key, const char* transmit_type) const {
    for (int level = 1; level <= 3; ++level) {
      SCOPED_TRACE("data file level " + std::to_string(level));
      EXPECT_EQ(Data(level, "Product Info (Vexa)", "registered flag"), "1");
      EXPECT_EQ(Data(level, kProgramSection, "register count"), "5");
      EXPECT_EQ(Data(level, kProgramSection, "program exit code"), "IDOK ;successful registration");
    }
    EXPECT_EQ(Data(3, kProgramSection, result_key), "0 ;successful transmission");
    EXPECT_EQ(Data(3, kProgramSection, "transmit type"), transmit_type);
  }
  void ExpectNotRegistered(const char* result_key, const char* result) const {
    EXPECT_EQ(Data(3, "Product Info (Vexa)", "registered flag"), "0");
    EXPECT_EQ(Data(3, kProgramSection, "register count"), "4");
    EXPECT_EQ(Data(3, kProgramSection, "program exit code"), "IDCANCEL ;unsuccessful registration");
    EXPECT_EQ(Data(3, kProgramSection, result_key), result);
  }

  // The machine's user identifier, as the registry store holds it.
  [[nodiscard]] std::string UserIdentifier() const {
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "registry")) {
      if (!entry.is_regular_file()) continue;
      const std::string text = e2e::ReadBytes(entry.path().string());
      // A string value is stored as "sz:" and the text.
      const std::size_t at = text.find("UserID=sz:");
      if (at != std::string::npos) return text.substr(at + 10, 38);
    }
    return "(none)";
  }
  [[nodiscard]] std::string Golden(const char* name, std::map<std::string, std::string> values) const {
    values["@USER_ID@"] = UserIdentifier();
    values["@EXE_VERSION@"] = VEXA_PROGRAM_VERSION;
    return Replace(e2e::ReadBytes(std::string(VEXA_GOLDEN_DIR) + "/" + name), values);
  }
  [[nodiscard]] std::string ExpectedStamp(const char* source) const {
    return Golden("stamp.ini", {{"@SOURCE@", source}});
  }

  static inline e2e::TestCertificates* certificates_ = nullptr;
  e2e::TempDir work_;
  fs::path program_ = fs::path(work_.path()) / "program";
  fs::path root_ = fs::path(work_.path()) / "root";
  fs::path temp_ = fs::path(work_.path()) / "tmp";
  fs::path runtime_ = fs::path(work_.path()) / "runtime";
  ScopedEnvironment root_variable_{"VEXA_ROOT", root_.string()};
  ScopedEnvironment temp_variable_{"TMPDIR", temp_.string()};
  ScopedEnvironment runtime_variable_{"XDG_RUNTIME_DIR", runtime_.string()};
  ScopedEnvironment cache_variable_{"XDG_CACHE_HOME", work_.File("cache")};
  ScopedEnvironment config_variable_{"XDG_CONFIG_HOME", work_.File("config")};
  ScopedEnvironment platform_variable_{"QT_QPA_PLATFORM", "offscreen"};
  ScopedEnvironment no_display_{"DISPLAY", std::nullopt};
  ScopedEnvironment no_wayland_{"WAYLAND_DISPLAY", std::nullopt};
  // The stamp's language key follows the locale.
  ScopedEnvironment language_{"LANG", "en_US.UTF-8"};
  ScopedEnvironment no_lc_all_{"LC_ALL", std::nullopt};
  ScopedEnvironment no_lc_messages_{"LC_MESSAGES", std::nullopt};
  ScopedEnvironment trust_{"SSL_CERT_FILE", Certificate("ca.pem")};
  ScopedEnvironment no_trust_folder_{"SSL_CERT_DIR", std::nullopt};
  e2e::NoProxy no_proxy_;
  ScopedEnvironment no_test_posting_{"VEXA_TEST_POSTING", std::nullopt};
  ScopedEnvironment no_printer_{"PRINTER", std::nullopt};
  ScopedEnvironment no_lpdest_{"LPDEST", std::nullopt};
};

// ---------------------------------------------------------------- Internet

enum class Trouble { None, NotFound, ServerError, Refused, Untrusted, LibraryCrashes };

struct InternetRow {
  const char* name;
  bool https;
  Trouble trouble;          // at the first attempt
  const char* problem_text;  // what the problem page then shows first
};

// Rows print as their names, so that the tests' names stay the same from build to build.
void PrintTo(const InternetRow& row, std::ostream* out) { *out << row.name; }

class InternetRegistration : public Registration, public testing::WithParamInterface<InternetRow> {};

TEST_P(InternetRegistration, ArrivesWithEveryKeyAndAnsweredQuestionAndIsNotAskedAgain) {
  const InternetRow& row = GetParam();
  const bool trouble = row.trouble != Trouble::None;
  const std::string database = work_.File("registrations.db");
  const std::string certificate = row.https ? Certificate("server.pem") : "";
  const std::string key = row.https ? Certificate("server.key") : "";
  std::optional<e2e::ReceiverProcess> receiver, impostor;
  std::optional<e2e::FakeHttpServer> failing;
  std::optional<ScopedEnvironment> crash;
  int port = 0;
  switch (row.trouble) {
    case Trouble::None:
      receiver.emplace(database, certificate, key);
      port = receiver->port();
      break;
    case Trouble::NotFound:
    case Trouble::ServerError:
      failing.emplace(row.trouble == Trouble::NotFound ? e2e::FakeBehaviour::Answer404
                                                       : e2e::FakeBehaviour::Answer500);
      port = failing->port();
      break;
    case Trouble::Refused:
      port = FreePort();
      break;
    case Trouble::Untrusted:
      impostor.emplace(work_.File("impostor.db"), Certificate("untrusted.pem"), Certificate("untrusted.key"));
      port = impostor->port();
      break;
    case Trouble::LibraryCrashes:
      receiver.emplace(database, certificate, key);
      port = receiver->port();
      Relink(program_ / "libwirex.so", VEXA_TEST_POSTING_LIBRARY);
      crash.emplace("VEXA_TEST_POSTING", "texts=Connecting to the server.;abort");
      break;
  }
  ASSERT_NE(port, 0);
  Setting("Transmission", "URL",
          (row.https ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port) + "/cgi-bin/ipreg.exe");

  std::string answers = std::string(kToTheMethodPage) + "112 | click 458\n114 | wait-closed\n";
  std::string pages = std::string(kPagesToTheMethodPage) + " 114";
  if (trouble) {
    answers += std::string("115 | expect 420 ") + row.problem_text + " | wait-file " + Release("register") +
               " | click 4\n114 | wait-closed\n";
    pages += " 115 114";
  }
  auto tour = StartTour("register", answers + kThankYou);
  if (trouble) {
    ASSERT_TRUE(WaitForPage("register", 115)) << Index("register");
    // The server is back where the product sends to, or the right library is in place.
    failing.reset();
    impostor.reset();
    if (!receiver) receiver.emplace(database, certificate, key, port);
    ASSERT_EQ(receiver->port(), port);
    Relink(program_ / "libwirex.so", WIREX_LIBRARY);
    ReleaseNow("register");
  }
  ASSERT_EQ(tour->Wait(120s), std::optional<int>(0)) << Index("register");

  EXPECT_EQ(Pages("register"), pages + " 106 673");
  std::string error;
  auto store = receiver::RegistrationStore::Open(database, error);
  ASSERT_TRUE(store) << error;
  const auto stored = store->List();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].stamp, ExpectedStamp("IP"));
  ExpectRegistered("tcpip trans result", "IP");

  // A later start that may only register an unregistered product.
  auto again = StartTour("again", "message | ok\n", {"/nonregonly"});
  ASSERT_EQ(again->Wait(60s), std::optional<int>(0));
  EXPECT_EQ(Index("again"), "01-message.png\tVexa: Vexa Demo Editor has already been registered\n");
  EXPECT_EQ(store->List().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InternetRegistration,
    testing::Values(InternetRow{"http", false, Trouble::None, nullptr},
                    InternetRow{"https", true, Trouble::None, nullptr},
                    InternetRow{"not_found", false, Trouble::NotFound, "404 Not Found"},
                    InternetRow{"server_error", false, Trouble::ServerError, "500 Internal Server Error"},
                    InternetRow{"connection_refused", false, Trouble::Refused, "7 "},
                    InternetRow{"untrusted_certificate", true, Trouble::Untrusted, "60 "},
                    InternetRow{"library_crashes", false, Trouble::LibraryCrashes,
                                "-1 The Internet transmission library failed."}),
    [](const testing::TestParamInfo<InternetRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- killed while it sends

enum class InFlight {
  Handshake,  // over HTTPS to a receiver that holds its answers: nothing of the post has left
  Silent,     // a posting library that says nothing while it waits
  Answer,     // over HTTP: the post has arrived, its answer is held
};

struct KillRow {
  const char* name;
  InFlight in_flight;
};

void PrintTo(const KillRow& row, std::ostream* out) { *out << row.name; }

// The wizard killed with SIGKILL while its post is under way: the posting
// helper goes with it, however quiet its library, and a post that had not
// arrived never does; another start meanwhile keeps the wizard's stamp file,
// and the next start after it removes it. When the post had arrived, the
// customer's next registration counts as the same one.
class KilledWhileSending : public Registration, public testing::WithParamInterface<KillRow> {
 protected:
  // The names in the run's temporary directory that start with `prefix`.
  [[nodiscard]] std::vector<std::string> TempFiles(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  [[nodiscard]] bool HelperRuns() const {
    const std::vector<std::string> running = StillRunning();
    return std::any_of(running.begin(), running.end(), [](const std::string& process) {
      return process.find(" vexa_posting") != std::string::npos;
    });
  }
};

TEST_P(KilledWhileSending, TheHelperGoesWithTheWizardAndTheNextStartRemovesTheStamp) {
  const KillRow& row = GetParam();
  const std::string database = work_.File("registrations.db");
  const bool https = row.in_flight != InFlight::Answer;
  e2e::ReceiverProcess receiver(database, https ? Certificate("server.pem") : "",
                                https ? Certificate("server.key") : "");
  ASSERT_NE(receiver.port(), 0);
  e2e::HoldingRelay slow(receiver.port());
  ASSERT_NE(slow.port(), 0);
  Setting("Transmission", "URL",
          (https ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(slow.port()) +
              "/cgi-bin/ipreg.exe");
  std::optional<ScopedEnvironment> silent;
  if (row.in_flight == InFlight::Silent) {
    Relink(program_ / "libwirex.so", VEXA_TEST_POSTING_LIBRARY);
    silent.emplace("VEXA_TEST_POSTING", "texts=Connecting to the server.;hang");
  }

  auto wizard = StartTour("killed", std::string(kToTheMethodPage) + "112 | click 458\n114 | wait-closed\n");
  const auto stored = [&] {
    std::string error;
    auto store = receiver::RegistrationStore::Open(database, error);
    return store ? store->List().size() : 0u;
  };
  const auto under_way = [&] {
    switch (row.in_flight) {
      case InFlight::Handshake:
        return slow.ClientBytes() > 0;
      case InFlight::Silent:
        return HelperRuns();
      case InFlight::Answer:
        return stored() == 1;
    }
    return false;
  };
  ASSERT_TRUE(e2e::WaitUntil(under_way, 60s)) << Index("killed");
  std::this_thread::sleep_for(300ms);  // well into it
  ASSERT_TRUE(HelperRuns());
  const std::vector<std::string> stamp = TempFiles("REG");
  ASSERT_EQ(std::count_if(stamp.begin(), stamp.end(),
                          [](const std::string& name) { return name.ends_with(".tmp"); }),
            1);

  // Another start while the wizard lives hands over to it, and leaves its files alone.
  auto second = StartTour("second", "");
  ASSERT_EQ(second->Wait(60s), std::optional<int>(0));
  EXPECT_EQ(TempFiles("REG"), stamp);

  wizard->Kill();
  EXPECT_TRUE(e2e::WaitUntil([&] { return !HelperRuns(); }, 5s)) << "the posting helper outlived the wizard";
  // Were the helper still there, its post would now go through.
  slow.Release();
  std::this_thread::sleep_for(2s);
  const std::size_t arrived = row.in_flight == InFlight::Answer ? 1 : 0;
  EXPECT_EQ(stored(), arrived) << "the registration arrived after the wizard died";
  EXPECT_EQ(TempFiles("REG"), stamp) << "what the killed run left";

  // The next start removes it: the customer's name and address do not stay
  // behind. Where the post had arrived, the customer registers again.
  const std::string again =
      arrived != 0 ? std::string(kToTheMethodPage) + "112 | click 458\n114 | wait-closed\n" + kThankYou
                   : std::string("653 | escape\n") + kRegisterLater;
  auto next = StartTour("next", again);
  ASSERT_EQ(next->Wait(60s), std::optional<int>(0)) << Index("next");
  EXPECT_EQ(TempFiles("REG"), std::vector<std::string>{});
  EXPECT_EQ(stored(), arrived) << "a registration that arrived twice counts once";
  if (arrived != 0) ExpectRegistered("tcpip trans result", "IP");
}

INSTANTIATE_TEST_SUITE_P(Rows, KilledWhileSending,
                         testing::Values(KillRow{"in_the_handshake", InFlight::Handshake},
                                         KillRow{"library_silent_while_it_waits", InFlight::Silent},
                                         KillRow{"after_the_post_arrived", InFlight::Answer}),
                         [](const testing::TestParamInfo<KillRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- modem

struct ModemRow {
  const char* name;
  const char* scenario;      // the emulator at the first attempt; empty: nothing plugged in
  const char* prefix;        // typed on the dial-out prefix page, its box ticked; empty: none
  bool stop;                 // the customer stops the first attempt while it dials
  int problem_page;          // 0: the first attempt goes through
  const char* problem_text;  // what the problem page shows first; empty: no text to show
  bool retry;                // after the problem page: a working modem, then Retry; else Register Later
  std::size_t dials;         // how often the number is dialled in all
  const char* result;        // "modem trans result" at the end
};

void PrintTo(const ModemRow& row, std::ostream* out) { *out << row.name; }

class ModemRegistration : public Registration, public testing::WithParamInterface<ModemRow> {
 protected:
  void StartModem(const std::string& scenario, const std::vector<std::string>& extra = {}) {
    modem_.reset();
    fs::remove(ModemPort());
    const std::string log = work_.File("modem-" + std::to_string(++modems_) + ".log");
    std::vector<std::string> arguments = {"python3", MODEM_EMULATOR, "--link", ModemPort().string(), "--scenario",
                                          scenario,  "--output", received_, "--log", log,
                                          "--expect-serial", "VDE-3100-0042"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    modem_ = std::make_unique<e2e::ChildProcess>(arguments);
    ASSERT_TRUE(e2e::WaitForFile(ModemPort().string(), 10s));
  }
  [[nodiscard]] std::string ModemLog(int modem) const {
    return e2e::ReadBytes(work_.File("modem-" + std::to_string(modem) + ".log"));
  }
  // Every number dialled, by every modem of the test, in order.
  [[nodiscard]] std::vector<std::string> Dialled() const {
    std::vector<std::string> numbers;
    for (int modem = 1; modem <= modems_; ++modem) {
      const std::vector<std::string> dialled = e2e::DialledNumbers(ModemLog(modem));
      numbers.insert(numbers.end(), dialled.begin(), dialled.end());
    }
    return numbers;
  }
  void TearDown() override {
    modem_.reset();
    Registration::TearDown();
  }

  std::string received_ = work_.File("received.ini");
  std::unique_ptr<e2e::ChildProcess> modem_;
  int modems_ = 0;
};

TEST_P(ModemRegistration, DialsAndDeliversTheStampOrShowsItsProblemPage) {
  const ModemRow& row = GetParam();
  const std::string prefix = row.prefix;
  if (*row.scenario != '\0') {
    StartModem(row.scenario, row.stop ? std::vector<std::string>{"--connect-delay", "60"} : std::vector<std::string>{});
  }
  Setting("Transmission", "connect attempts", "1");
  Setting("Transmission", "connect time", row.stop ? "30" : "3");

  std::string answers = std::string(kToTheMethodPage) + "112 | click 450\n111 | " +
                        (prefix.empty() ? "" : "click 459 | type 439 " + prefix + " | picture | ") + "click 1\n" +
                        (row.stop ? "103 | wait-file " + Release("dialling") + " | click 2 | wait-closed\n"
                                  : "103 | wait-closed\n");
  std::string pages = std::string(kPagesToTheMethodPage) + " 111 103";
  if (row.problem_page != 0) {
    answers += std::to_string(row.problem_page) + " | ";
    if (*row.problem_text != '\0') answers += std::string("expect 420 ") + row.problem_text + " | ";
    answers += row.retry ? "wait-file " + Release("register") + " | click 4\n103 | wait-closed\n" : "click 2\n";
    pages += " " + std::to_string(row.problem_page) + (row.retry ? " 103" : "");
  }
  const bool registered = row.problem_page == 0 || row.retry;
  auto tour = StartTour("register", answers + (registered ? kThankYou : kRegisterLater));
  if (row.stop) {
    // Stop once the modem dials, not while it is still being reset.
    (void)e2e::WaitUntil([&] { return ModemLog(1).find("dialling ") != std::string::npos; }, 30s);
    ReleaseNow("dialling");
  }
  if (row.problem_page != 0 && row.retry) {
    ASSERT_TRUE(WaitForPage("register", row.problem_page)) << Index("register");
    StartModem("normal");
    ReleaseNow("register");
  }
  ASSERT_EQ(tour->Wait(120s), std::optional<int>(0)) << Index("register");

  EXPECT_EQ(Pages("register"), pages + (registered ? " 106 673" : " 670 673"));
  const std::string number = prefix + kDialled;
  EXPECT_EQ(Dialled(), std::vector<std::string>(row.dials, number));
  if (registered) {
    ASSERT_TRUE(e2e::WaitForFile(received_, 5s));
    EXPECT_EQ(e2e::ReadBytes(received_), ExpectedStamp("MODEM"));
    ExpectRegistered("modem trans result", "MODEM");
  } else {
    ExpectNotRegistered("modem trans result", row.result);
  }
  EXPECT_EQ(Data(3, "Basic User Info (Vexa)", "use dialout prefix"), prefix.empty() ? "0" : "1");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ModemRegistration,
    testing::Values(
        ModemRow{"dial_out_prefix", "normal", "9", false, 0, "", false, 1, "0 ;successful transmission"},
        ModemRow{"nothing_plugged_in_then_retry", "", "", false, 105, "The communications port cannot be opened.",
                 true, 1, "0 ;successful transmission"},
        ModemRow{"no_modem_answers", "silent", "", false, 105, "The modem does not answer.", false, 0,
                 "ENOMODEM ;no modem was found"},
        ModemRow{"busy_line", "busy", "", false, 104, "The registration line is busy.", false, 1, "EBUSY ;busy"},
        ModemRow{"stopped_then_retry_dials_again", "slow-connect", "", true, 647, "", true, 2,
                 "0 ;successful transmission"}),
    [](const testing::TestParamInfo<ModemRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- printed form

struct PrintRow {
  const char* name;
  const char* printer;   // the destination at the first attempt
  const char* output;    // where its test backend writes, in the scheduler's print folder
  bool installed_later;  // it does not exist until the printing problem page asks for Retry
};

void PrintTo(const PrintRow& row, std::ostream* out) { *out << row.name; }

class PrintRegistration : public Registration, public testing::WithParamInterface<PrintRow> {
 protected:
  void SetUp() override {
    Registration::SetUp();
    // Never the machine's own scheduler: the private one of tests/e2e/private_cups.sh.
    const char* server = std::getenv("CUPS_SERVER");
    ASSERT_TRUE(server != nullptr && server[0] == '/') << "CUPS_SERVER must name the private scheduler's socket";
    std::error_code error;
    // The socket's own path: the build folder's link to it may be too long for a socket address.
    const fs::path socket = fs::canonical(server, error);
    ASSERT_FALSE(error) << server << ": " << error.message();
    server_ = std::make_unique<ScopedEnvironment>("CUPS_SERVER", socket.string());
    output_ = socket.parent_path().parent_path() / "print";
  }
  void TearDown() override {
    if (installed_) e2e::Run({"lpadmin", "-x", installed_});
    Registration::TearDown();
  }

  std::unique_ptr<ScopedEnvironment> server_;
  fs::path output_;
  const char* installed_ = nullptr;
};

TEST_P(PrintRegistration, TheFormReachesThePrinterByteForByte) {
  const PrintRow& row = GetParam();
  const fs::path printed = output_ / row.output;
  fs::remove(printed);
  ScopedEnvironment printer("PRINTER", row.printer);
  std::string answers = std::string(kToTheMethodPage) + "112 | click 419\n";
  if (row.installed_later) answers += "671 | wait-file " + Release("register") + " | click 4\n";
  const std::string date_before = Today();
  auto tour = StartTour("register", answers + kThankYouPrinted);
  if (row.installed_later) {
    ASSERT_TRUE(WaitForPage("register", 671)) << Index("register");
    installed_ = row.printer;
    ASSERT_EQ(e2e::Run({"lpadmin", "-p", row.printer, "-v", "vexatest:/capture" + printed.string(), "-m", "raw",
                        "-E"}),
              0);
    ReleaseNow("register");
  }
  ASSERT_EQ(tour->Wait(120s), std::optional<int>(0)) << Index("register");

  EXPECT_EQ(Pages("register"), std::string(kPagesToTheMethodPage) + (row.installed_later ? " 671" : "") + " 672 673");
  ASSERT_TRUE(e2e::WaitForFile(printed.string(), 10s));
  const std::string form = e2e::ReadBytes(printed.string());
  // The date is the day the form was made: either end of the run.
  if (form != Golden("form.txt", {{"@DATE@", date_before}})) {
    EXPECT_EQ(form, Golden("form.txt", {{"@DATE@", Today()}}));
  }
  ExpectRegistered("print trans result", "PRINT");
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintRegistration,
                         testing::Values(PrintRow{"capture_queue", "vexa-raw", "raw.out", false},
                                         PrintRow{"no_printer_then_one_is_installed", "vexa-late",
                                                  "late.out", true}),
                         [](const testing::TestParamInfo<PrintRow>& info) { return info.param.name; });

// A print that found no printer, then the Internet: the thank-you page is the
// one for a registration sent, not for a form printed.
class PrintThenInternet : public PrintRegistration {};

TEST_P(PrintThenInternet, ThanksForTheChannelThatCompletedTheRegistration) {
  const PrintRow& row = GetParam();
  ScopedEnvironment printer("PRINTER", row.printer);
  const std::string database = work_.File("registrations.db");
  e2e::ReceiverProcess receiver(database);
  ASSERT_NE(receiver.port(), 0);
  Setting("Transmission", "URL", receiver.Url());
  auto tour = StartTour("register", std::string(kToTheMethodPage) +
                                        "112 | click 419\n671 | click 888\n112 | click 458\n114 | wait-closed\n" +
                                        kThankYou);
  ASSERT_EQ(tour->Wait(120s), std::optional<int>(0)) << Index("register");

  EXPECT_EQ(Pages("register"), std::string(kPagesToTheMethodPage) + " 671 112 114 106 673");
  std::string error;
  auto store = receiver::RegistrationStore::Open(database, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->List().size(), 1u);
  ExpectRegistered("tcpip trans result", "IP");
  EXPECT_EQ(Data(3, kProgramSection, "print trans result"), "ENOPRINTER ;no printer was found");
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintThenInternet,
                         testing::Values(PrintRow{"no_printer_then_by_internet", "vexa-absent", "", false}),
                         [](const testing::TestParamInfo<PrintRow>& info) { return info.param.name; });

}  // namespace
