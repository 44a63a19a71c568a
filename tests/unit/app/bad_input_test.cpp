// What the program makes of broken product files and an unwritable system
// root: each run ends as the wizard's rules say, never with a crash, never
// with a torn data file, and saves what it can.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/later_page.h"
#include "app/wizard_driver.h"
#include "platform/profile/private_profile.h"
#include "platform/profile/profile_store.h"
#include "resources/control_ids.h"
#include "tests/unit/app/app_fixture.h"

namespace app_tests {
namespace {

namespace fs = std::filesystem;
using pages::PageResult;

constexpr int kStepPage = resources::kDialogLocation;

class BadInputTest : public AppTest {
 protected:
  // A one-step wizard whose page the user leaves with Register Later, then OK.
  int RunLeavingLater() {
    player_.OnPage(kStepPage).Click(resources::kIdCancel);
    player_.OnPage(resources::kDialogLater).Click(resources::kIdOk);
    steps_ = {{"step", [](const app::StepCall& call) -> std::optional<PageResult> {
                 return pages::RunPage(call.main_window, kStepPage, platform::SimpleMessageDialogProc, nullptr);
               }}};
    return app::WizardDriver(MainWindow(), SettingsPath().c_str(), "",
                             {steps_, app::ShowLaterPage, {}, {}}, context_);
  }
  // The data file of a product without any identification: the store's base.
  std::string BaseDataFile() const { return root_.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/VEXA.INI"; }

  std::vector<app::WizardStep> steps_;
  settings::RegistrationContext context_;
};

TEST_F(BadInputTest, SettingsFilesWithoutAnythingOfUse) {
  struct Row {
    const char* name;
    std::function<void(const std::string&)> make;
  } const rows[] = {
      {"every section missing", [](const std::string& path) { testing_support::WriteFile(path, "; nothing\n"); }},
      {"a directory", [](const std::string& path) { fs::create_directories(path); }},
      {"binary",
       [](const std::string& path) {
         std::mt19937 random(8);
         std::string bytes(65536, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         testing_support::WriteFile(path, bytes);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(SettingsPath());
    fs::remove_all(root_.path() + "/QHSTORE");
    row.make(SettingsPath());
    platform::ForgetCachedProfiles();
    EXPECT_EQ(RunLeavingLater(), 2);
    // The run shows the pages without names and saves at the store's base.
    EXPECT_EQ(player_.Pages().back().at_start.title, "Installation of ");
    platform::ForgetCachedProfiles();
    char text[64] = "";
    platform::GetPrivateProfileStringA("Vexa Client Program Info", "program exit code", "", text, sizeof text,
                                       BaseDataFile().c_str());
    EXPECT_EQ(std::string(text), "IDCANCEL ;unsuccessful registration");
    EXPECT_TRUE(fs::is_directory(SettingsPath()) || fs::is_regular_file(SettingsPath()));
  }
}

TEST_F(BadInputTest, ALargeSettingsFileIsReadAndNeverWritten) {
  WriteSettings("[Vexa Client Program Info]\nShow AOL=0\n");
  {
    // 50 MB of comments after the product's sections.
    std::ofstream out(SettingsPath(), std::ios::app | std::ios::binary);
    const std::string line = "; " + std::string(97, 'x') + "\r\n";
    for (int i = 0; i < 50 * 10000; ++i) out << line;
  }
  platform::ForgetCachedProfiles();
  const auto size = fs::file_size(SettingsPath());
  const auto written = fs::last_write_time(SettingsPath());
  EXPECT_EQ(RunLeavingLater(), 2);
  EXPECT_EQ(player_.Pages().back().at_start.title, "Installation of Editor Pro");
  EXPECT_EQ(ProgramValue("program exit code"), "IDCANCEL ;unsuccessful registration");
  EXPECT_EQ(fs::file_size(SettingsPath()), size);
  EXPECT_EQ(fs::last_write_time(SettingsPath()), written);
}

// A system root nobody may write but the company level of the store: the run
// goes on, saves there, and leaves everything else as it was. Root may write
// anywhere, so the run happens in a child process without root's rights.
TEST_F(BadInputTest, AReadOnlySystemRootKeepsItsFilesAndTheRunSavesWhereItCan) {
  WriteSettings();
  WriteDataFile("[Product Info (Vexa)]\r\nregistered flag=0\r\n");
  const std::string company = root_.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/Acme";
  const std::string data_file = DataFile();
  const std::string before = testing_support::ReadFile(data_file);
  for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444),
                    fs::perm_options::replace);
  }
  fs::permissions(root_.path(), fs::perms(0555), fs::perm_options::replace);
  fs::permissions(company, fs::perms(0777), fs::perm_options::replace);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As nobody, where the test runs as root.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const int code = RunLeavingLater();
    ::_exit(code == 2 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
  }
  fs::permissions(root_.path(), fs::perms::owner_all, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status)) << "the run crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing_support::ReadFile(data_file), before);
  EXPECT_EQ(ProgramValue("program exit code", 1), "IDCANCEL ;unsuccessful registration");
  EXPECT_EQ(DataValue("Basic User Info (Vexa)", "email contact", 1), "0");
  EXPECT_EQ(ProgramValue("launch count", 1), "1");
  // No temporary file is left anywhere.
  for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

}  // namespace
}  // namespace app_tests
