// The process entry's parts without a display: the settings file it finds,
// the main window's messages, how it is shown and where it is placed.
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "tests/unit/app/app_fixture.h"

namespace app_tests {
namespace {

class ProgramEntryTest : public AppTest {
 protected:
  ProgramEntryTest() : previous_(std::filesystem::current_path()) {
    folder_ = root_.path() + "/program";
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~ProgramEntryTest() override { std::filesystem::current_path(previous_); }
  std::string Found(const std::string& program) {
    char path[260] = "x";
    return app::FindSettingsFile(program.c_str(), path, sizeof path) ? path : "none:" + std::string(path);
  }
  std::filesystem::path previous_;
  std::string folder_;
};

TEST_F(ProgramEntryTest, TheSettingsFileIsVexa32IniElseTheProgramsNameWithIni) {
  const std::string program = folder_ + "/vexa-register";
  EXPECT_EQ(Found(program), "none:");
  testing_support::WriteFile(folder_ + "/vexa-register.ini", "");  // the extension is "INI" exactly
  EXPECT_EQ(Found(program), "none:");
  testing_support::WriteFile(folder_ + "/vexa-register.INI", "");
  EXPECT_EQ(Found(program), folder_ + "/vexa-register.INI");
  EXPECT_EQ(Found(folder_ + "/vexa-register.bin"), folder_ + "/vexa-register.INI");
  testing_support::WriteFile(folder_ + "/vexa32.ini", "");
  EXPECT_EQ(Found(program), folder_ + "/vexa32.ini");
}

TEST_F(ProgramEntryTest, TheWindowRunsTheWizardOnceAndEndsTheLoopWithZero) {
  platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
  overrides.arguments = "/chained --x";
  platform::SetSystemOverrides(overrides);
  std::string seen;
  const platform::WindowClass window_class = app::MainWindowClass(
      [&](platform::Window& window, const char* settings_path, const char* command_line) {
        seen = std::string(settings_path) + "|" + command_line + "|" + window.GetText(platform::kDialogItself, 256);
        // A page that ends the program posts its own quit request; the run still ends with 0.
        platform::PostQuitMessage(5);
      });
  ASSERT_TRUE(platform::RegisterClassExA(window_class));
  char settings_path[] = "/opt/vexa/vexa32.ini";
  platform::Window* window = platform::CreateWindowExA(app::kWindowClassName, "Please Complete Installation",
                                                       settings_path);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(seen.empty()) << "the wizard runs from the message loop, not from creation";
  EXPECT_EQ(platform::RunMessageLoop(), 0);
  EXPECT_EQ(seen, "/opt/vexa/vexa32.ini|/chained --x|Please Complete Installation");
  EXPECT_FALSE(platform::IsWindow(window));
  EXPECT_TRUE(windows_.Records().back()->destroyed);
  // Without a settings path the window refuses to be made.
  platform::ClearPostedQuit();
  EXPECT_EQ(platform::CreateWindowExA(app::kWindowClassName, "t", nullptr), nullptr);
  platform::UnregisterClassA(app::kWindowClassName);
}

TEST_F(ProgramEntryTest, ChainedShowsTheWindowMinimisedOnTopElseMaximised) {
  struct Row {
    const char* command_line;
    platform::ShowCommand shown;
    bool topmost;
  } const rows[] = {
      {"", platform::ShowCommand::ShowMaximized, false},
      {"/chained", platform::ShowCommand::ShowMinimized, true},
      {"/chainedX", platform::ShowCommand::ShowMinimized, true},
      {"/CHAINED", platform::ShowCommand::ShowMaximized, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command_line);
    auto window = windows_.Make({"Plain", {}, {}, {}}, "t");
    app::ShowMainWindow(window.get(), row.command_line);
    const platform::WindowRecord& record = *windows_.Records().back();
    EXPECT_EQ(record.commands, std::vector<platform::ShowCommand>{row.shown});
    EXPECT_EQ(record.topmost, row.topmost);
    EXPECT_EQ(record.updates, 1);
  }
}

TEST_F(ProgramEntryTest, BeingShownCentresTheWindowOnTheDesktopWithinItsEdges) {
  struct Row {
    platform::Rect desktop, window, placed;
  } const rows[] = {
      {{0, 0, 1024, 768}, {5, 5, 645, 485}, {192, 144, 832, 624}},
      {{0, 0, 1025, 769}, {0, 0, 640, 480}, {192, 144, 832, 624}},   // halves truncate
      {{0, 0, 600, 400}, {50, 50, 690, 530}, {0, 0, 640, 480}},      // larger than the desktop: left and top edges
      {{100, 50, 900, 650}, {0, 0, 400, 200}, {300, 250, 700, 450}},
  };
  ASSERT_TRUE(platform::RegisterClassExA(app::MainWindowClass([](platform::Window&, const char*, const char*) {})));
  char settings_path[] = "s";
  for (const Row& row : rows) {
    windows_.SetDesktop(row.desktop);
    platform::Window* window = platform::CreateWindowExA(app::kWindowClassName, "t", settings_path);
    ASSERT_NE(window, nullptr);
    window->MoveWindow(row.window);
    window->ShowWindow(platform::ShowCommand::ShowMaximized);
    EXPECT_EQ(window->WindowRect(), row.placed);
    platform::DestroyWindow(window);
  }
  platform::UnregisterClassA(app::kWindowClassName);
}

}  // namespace
}  // namespace app_tests
