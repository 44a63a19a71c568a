// The real program, started as its own process offscreen on a copy of the
// demo product with a system root of its own: left without registering,
// refused without a settings file, and started a second time while the first
// shows a modal window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every regular file below `folder` with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = Read(entry.path());
  }
  return files;
}

class ProgramRunTest : public ::testing::Test {
 protected:
  ProgramRunTest()
      : program_(fs::path(temp_.path()) / "program"),
        root_(fs::path(temp_.path()) / "root"),
        runtime_(fs::path(temp_.path()) / "runtime"),
        pictures_(fs::path(temp_.path()) / "pictures"),
        root_variable_("VEXA_ROOT", root_.string()),
        runtime_variable_("XDG_RUNTIME_DIR", runtime_.string()),
        platform_variable_("QT_QPA_PLATFORM", "offscreen") {
    for (const fs::path& folder : {root_, runtime_}) fs::create_directories(folder);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    MakeProductFolder(program_);
    for (const char* file : {"cou_sta.ini", "MailFax.ini"}) fs::copy_file(fs::path(VEXA_DEMO_DIR) / file, root_ / file);
  }

  // The demo product's folder with the programs beside its files.
  static void MakeProductFolder(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* program : {"vexa-register", "vexa-register-tour"}) {
      fs::copy_file(fs::path(VEXA_PROGRAM_DIR) / program, folder / program);
    }
    for (const char* file : {"vexa32.ini", "privacy.txt", "side.bmp", "offer.bmp"}) {
      fs::copy_file(fs::path(VEXA_DEMO_DIR) / file, folder / file);
    }
  }

  // The tour with these answers, started from `folder` with `switches`; its pictures go to pictures_.
  std::unique_ptr<e2e::ChildProcess> StartTour(const std::string& answers, const fs::path& folder = {},
                                               const std::vector<std::string>& switches = {}) {
    const fs::path file = fs::path(temp_.path()) / "answers.txt";
    Write(file, answers);
    std::vector<std::string> command = {((folder.empty() ? program_ : folder) / "vexa-register-tour").string(),
                                        file.string(), pictures_.string()};
    if (!switches.empty()) command.push_back("--");
    command.insert(command.end(), switches.begin(), switches.end());
    return std::make_unique<e2e::ChildProcess>(command);
  }
  [[nodiscard]] std::string Data(const char* section, const char* key) const {
    std::string data = Read(DataFile());
    std::erase(data, '\r');
    const std::size_t start = data.find("[" + std::string(section) + "]\n");
    if (start == std::string::npos) return "(none)";
    const std::size_t end = data.find("\n[", start);
    const std::string lines = "\n" + data.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = lines.find("\n" + std::string(key) + "=");
    if (at == std::string::npos) return "(none)";
    const std::size_t value = at + std::strlen(key) + 2;
    return lines.substr(value, lines.find('\n', value) - value);
  }

  [[nodiscard]] fs::path DataFile() const {
    return root_ / "QHSTORE/SCOPEUSR/SOFTWARE/Quintarbel Demo Software/Writing Tools/Vexa Demo Editor/3.1/VEXA.INI";
  }
  [[nodiscard]] std::string PageList() const { return Read(pictures_ / "tour.txt"); }

  e2e::TempDir temp_;
  fs::path program_, root_, runtime_, pictures_;
  e2e::ScopedEnvironment root_variable_, runtime_variable_, platform_variable_;
};

// The pages of a run as its pictures name them ("653 669 ..."), one per showing.
std::string Pages(const std::string& list) {
  std::istringstream lines(list);
  std::string pages;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t dash = line.find('-'), dot = line.find(".png");
    pages += (pages.empty() ? "" : " ") + line.substr(dash + 1, dot - dash - 1);
  }
  return pages;
}

// Leaving the wizard without registering: by Register Later and by the window's
// close box, on "Complete at a Later Time" too, back from it to the same step,
// and back from the method page to the first.
constexpr char kLeaveByRegisterLater[] =
    "653 | click 532 | click 1\n"
    "669 | choose 413 United States | click 2\n"
    "670 | click 1\n"
    "673 | click 1\n";

struct LeaveRow {
  const char* name;
  const char* answers;
  const char* pages;
  const char* kept = "";  // in the data file after the run: what the customer typed is not lost
};

const LeaveRow kLeaveRows[] = {
    {"register_later", kLeaveByRegisterLater, "653 669 670 673"},
    {"window_closed", "653 | close\n670 | click 1\n673 | click 1\n", "653 670 673"},
    {"back_to_the_same_step_then_every_window_closed",
     "653 | click 532 | click 1\n669 | click 2\n670 | click 888\n669 | close\n670 | close\n673 | close\n",
     "653 669 670 669 670 673"},
    // Forward to the method page with Enter on every page it can press, then Back
    // through every step to the welcome page.
    {"to_the_method_page_and_back_to_the_welcome_page",
     "653 | click 532 | enter\n"
     // The first Enter closes the list the page dropped open, the second presses Next.
     "669 | choose 413 United States | enter | enter\n"
     "662 | enter\n"
     "625 | type 446 ann@example.com | type 422 Ann | type 423 Lee | type 425 1 Main St | type 426 Springfield | "
     "choose 412 Illinois | type 428 62701 | type 429 (217) 555-0142 | enter\n"
     "112 | click 888\n625 | click 888\n662 | click 888\n669 | click 888\n"
     "653 | close\n670 | click 1\n673 | click 1\n",
     "653 669 662 625 112 625 662 669 653 670 673", "lastname=Lee\n"},
};

TEST_F(ProgramRunTest, TheDemoProductIsLeftWithoutRegistering) {
  for (const LeaveRow& row : kLeaveRows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(root_ / "QHSTORE");
    fs::remove_all(pictures_);
    auto tour = StartTour(row.answers);
    ASSERT_EQ(tour->Wait(60s), std::optional<int>(0)) << PageList();
    const std::string pages = PageList();
    EXPECT_EQ(Pages(pages), row.pages) << pages;
    std::istringstream lines(pages);
    for (std::string line; std::getline(lines, line);) {
      const fs::path picture = pictures_ / line.substr(0, line.find('\t'));
      EXPECT_EQ(Read(picture).substr(1, 3), "PNG") << picture;
    }
    std::string data = Read(DataFile());
    std::erase(data, '\r');
    EXPECT_NE(data.find("launch count=1\n"), std::string::npos) << data;
    EXPECT_NE(data.find("VERSION=3.1.2\n"), std::string::npos) << data;
    EXPECT_NE(data.find("PrimaryAndSubLangID="), std::string::npos) << data;
    EXPECT_NE(data.find("program exit code=IDCANCEL ;unsuccessful registration\n"), std::string::npos) << data;
    EXPECT_NE(data.find("register count=0\n"), std::string::npos) << data;
    EXPECT_NE(data.find("registered flag=0\n"), std::string::npos) << data;
    EXPECT_NE(data.find(row.kept), std::string::npos) << data;
    // The company and product levels hold the run too.
    EXPECT_TRUE(fs::exists(root_ / "QHSTORE/SCOPEUSR/SOFTWARE/Quintarbel Demo Software/VEXA.INI"));
  }
}

TEST_F(ProgramRunTest, WithoutASettingsFileTheProgramEndsWith255BeforeAnyWindow) {
  fs::remove(program_ / "vexa32.ini");
  // Qt could not start here at all: the program must end before it needs a display.
  e2e::ScopedEnvironment no_platform("QT_QPA_PLATFORM", std::nullopt);
  e2e::ScopedEnvironment no_display("DISPLAY", std::nullopt);
  e2e::ScopedEnvironment no_wayland("WAYLAND_DISPLAY", std::nullopt);
  e2e::ChildProcess program({(program_ / "vexa-register").string()});
  EXPECT_EQ(program.Wait(20s), std::optional<int>(255));
  EXPECT_FALSE(fs::exists(root_ / "QHSTORE"));
  // Named like the program with the extension "INI", the settings file is
  // found (the tour is a program of its own name).
  fs::copy_file(fs::path(VEXA_DEMO_DIR) / "vexa32.ini", program_ / "vexa-register-tour.INI");
  e2e::ScopedEnvironment offscreen("QT_QPA_PLATFORM", "offscreen");
  auto tour = StartTour("653 | close\n670 | click 1\n673 | click 1\n");
  ASSERT_EQ(tour->Wait(60s), std::optional<int>(0));
  EXPECT_TRUE(fs::exists(DataFile()));
}

// Installed once, the program runs for a product from a link to it beside the
// product's settings file: its own path is the path it was started by, as
// given to exec (found through PATH or not), never argv[0], which the caller
// chooses freely.
TEST_F(ProgramRunTest, ALinkBesideAProductsSettingsRunsTheInstalledProgramThere) {
  const fs::path installed = fs::path(temp_.path()) / "installed";
  fs::create_directories(installed);
  for (const char* program : {"vexa-register", "vexa-register-tour"}) {
    fs::rename(program_ / program, installed / program);
    fs::create_symlink(installed / program, program_ / program);
  }
  const fs::path answers = fs::path(temp_.path()) / "answers.txt";
  Write(answers, kLeaveByRegisterLater);
  struct Row {
    const char* name;
    std::vector<std::string> command;
    std::optional<std::string> path;
    int exit_code;
  } rows[] = {
      {"by_the_link", {(program_ / "vexa-register-tour").string()}, std::nullopt, 0},
      {"through_path", {"vexa-register-tour"}, program_.string(), 0},
      {"argv0_names_the_link",
       {"bash", "-c", "exec -a \"$0\" \"$1\" \"${@:2}\"", (program_ / "vexa-register-tour").string(),
        (installed / "vexa-register-tour").string()},
       std::nullopt, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(root_ / "QHSTORE");
    fs::remove_all(pictures_);
    e2e::ScopedEnvironment path("PATH", row.path ? *row.path : std::string(std::getenv("PATH")));
    std::vector<std::string> command = row.command;
    command.insert(command.end(), {answers.string(), pictures_.string()});
    e2e::ChildProcess tour(command);
    ASSERT_EQ(tour.Wait(60s), std::optional<int>(row.exit_code));
    EXPECT_EQ(fs::exists(DataFile()), row.exit_code == 0);
  }
}

// A product installed in a folder named like a switch: the program's own path
// switches nothing, only its arguments do.
TEST_F(ProgramRunTest, AFolderNamedLikeASwitchSwitchesNothing) {
  constexpr char kProgramSection[] = "Vexa Client Program Info";
  struct Row {
    const char* name;
    const char* folder;
    std::vector<std::string> switches;
    const char* registered;  // "registered flag" in the data file before the run
    const char* pages;
    const char* reminder_mode;
  } const rows[] = {
      {"reminder", "reminder", {}, "0", "653 669 670 673", "0"},
      {"nonregonly", "nonregonly", {}, "1", "653 669 670 673", "0"},
      {"the_switch_itself", "reminder", {"/reminder"}, "0", "", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = fs::path(temp_.path()) / "products" / row.folder;
    if (!fs::exists(folder)) MakeProductFolder(folder);
    fs::remove_all(root_ / "QHSTORE");
    fs::remove_all(pictures_);
    fs::create_directories(DataFile().parent_path());
    Write(DataFile(), std::string("[Product Info (Vexa)]\nregistered flag=") + row.registered + "\n");
    auto tour = StartTour(row.pages[0] == '\0' ? "" : kLeaveByRegisterLater, folder, row.switches);
    ASSERT_EQ(tour->Wait(60s), std::optional<int>(0)) << PageList();
    EXPECT_EQ(Pages(PageList()), row.pages);
    EXPECT_EQ(Data(kProgramSection, "activate reminder mode"), row.reminder_mode);
    EXPECT_EQ(Data(kProgramSection, "reminder launch count"), row.reminder_mode);
  }

  // The program itself, started from such a folder without a switch, shows the
  // wizard (and is ended here) instead of leaving as a reminder that is not due.
  fs::remove_all(root_ / "QHSTORE");
  e2e::ChildProcess program({(fs::path(temp_.path()) / "products/reminder/vexa-register").string()});
  ASSERT_TRUE(e2e::WaitForFile(DataFile().string(), 20s));
  EXPECT_EQ(program.Wait(2s), std::nullopt) << "the program left without showing the wizard";
  EXPECT_EQ(Data(kProgramSection, "activate reminder mode"), "0");
  EXPECT_EQ(Data(kProgramSection, "reminder launch count"), "0");
}

TEST_F(ProgramRunTest, ASecondStartBringsTheFirstCopysModalWindowToTheFrontAndChangesNothing) {
  // The first copy holds its first page until a second start has raised it;
  // it fails otherwise.
  auto first = StartTour("653 | wait-raised | escape\n670 | click 1\n673 | click 1\n");
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!fs::exists(pictures_ / "tour.txt") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(fs::exists(pictures_ / "tour.txt")) << "the first copy showed nothing";
  const auto program_before = Files(program_);

  // The second start gets a system root of its own: had it run at all, its
  // start-up would have made the data store there.
  const fs::path second_root = fs::path(temp_.path()) / "second-root";
  fs::create_directories(second_root);
  e2e::ScopedEnvironment second_root_variable("VEXA_ROOT", second_root.string());
  e2e::ChildProcess second({(program_ / "vexa-register").string(), "/reminder"});
  EXPECT_EQ(second.Wait(20s), std::optional<int>(0));
  EXPECT_TRUE(fs::is_empty(second_root));
  EXPECT_EQ(Files(program_), program_before);

  EXPECT_EQ(first->Wait(60s), std::optional<int>(0)) << "the first copy was not brought to the front";
}

}  // namespace
