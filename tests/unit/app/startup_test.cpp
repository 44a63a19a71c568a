// Start-up's run modes and the end-of-run registry flags, start by start
// through the data file, as a product sees them over many starts.
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/registry/registry.h"
#include "platform/system/system_info.h"
#include "tests/unit/app/app_fixture.h"

namespace app_tests {
namespace {

using app::StartDecision;

class StartUpTest : public AppTest {
 protected:
  // One start with a fresh record, as the driver makes it.
  StartDecision Start(const char* command_line) {
    context_ = std::make_unique<settings::RegistrationContext>();
    context_->settings_path = SettingsPath();
    return app::StartUp(command_line, *context_);
  }
  void SetWindows(platform::DWORD major, platform::DWORD minor, bool administrator,
                  platform::DWORD platform_id = platform::kVerPlatformWin32Nt) {
    platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
    overrides.windows_version = platform::OsVersionInfo{major, minor, 2600, platform_id};
    overrides.administrator = administrator;
    platform::SetSystemOverrides(overrides);
  }
  std::unique_ptr<settings::RegistrationContext> context_;
};

TEST_F(StartUpTest, AReminderEveryThirdStartUpToTwoReminders) {
  WriteSettings("[Launch Control]\nfrequency=3\nlimit=2\n");
  std::vector<int> shown;
  for (int start = 1; start <= 8; ++start) {
    if (Start("/reminder") == StartDecision::Run) shown.push_back(start);
    EXPECT_EQ(ProgramValue("reminder launch count"), std::to_string(start));
    // Most counters come from the settings file, which the program never writes; these carry on.
    EXPECT_EQ(ProgramValue("launch count"), "1");
    EXPECT_EQ(ProgramValue("activate reminder mode"), "1");
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 6}));
  EXPECT_EQ(ProgramValue("reminder display count"), "2");
  EXPECT_TRUE(player_.MessageBoxes().empty());
}

TEST_F(StartUpTest, TheReminderGateStopsSilently) {
  struct Row {
    const char* name;
    const char* settings;
    const char* data;
  } const rows[] = {
      {"frequency 0", "frequency=0\nlimit=5\n", ""},
      {"do not remind", "frequency=1\nlimit=5\n", "override reminder mode=1\n"},
      {"registered", "frequency=1\nlimit=5\n", "[Product Info (Vexa)]\nregistered flag=1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteSettings(std::string("[Launch Control]\n") + row.settings);
    WriteDataFile(std::string("[Vexa Client Program Info]\n") + row.data);
    EXPECT_EQ(Start("/reminder"), StartDecision::Stop);
    EXPECT_EQ(Start("no reminder switch"), StartDecision::Run);
  }
  EXPECT_TRUE(player_.MessageBoxes().empty());
}

struct RegisteredCase {
  const char* command_line;
  int only_if_unregistered;
  StartDecision decision;
};

TEST_F(StartUpTest, ARegisteredProductRunsAgainOnlyWhenNeitherTheSwitchNorTheSettingForbidsIt) {
  const RegisteredCase rows[] = {
      {"", 0, StartDecision::Run},
      {"/nonregonly", 0, StartDecision::Stop},
      {"--x/nonregonlyx", 0, StartDecision::Stop},  // a substring anywhere
      {"/NONREGONLY", 0, StartDecision::Run},       // letter case counts
      {"", 1, StartDecision::Stop},
  };
  WriteDataFile("[Product Info (Vexa)]\nregistered flag=1\n");
  int messages = 0;
  for (const RegisteredCase& row : rows) {
    SCOPED_TRACE(row.command_line);
    WriteSettings("[Launch Control]\nonly if unregistered=" + std::to_string(row.only_if_unregistered) + "\n");
    EXPECT_EQ(Start(row.command_line), row.decision);
    if (row.decision == StartDecision::Run) continue;
    ++messages;
    ASSERT_EQ(player_.MessageBoxes().size(), static_cast<std::size_t>(messages));
    const platform::MessageBoxRecord& box = player_.MessageBoxes().back();
    EXPECT_EQ(box.text, "Editor Pro has already been registered");
    EXPECT_EQ(box.caption, "Vexa");
    EXPECT_EQ(box.owner_template, 0);
    EXPECT_EQ(box.type, platform::kMbIconInformation);
  }
}

TEST_F(StartUpTest, OnlyANtVersionWithMinorAboveZeroAsksForAnAdministrator) {
  struct Row {
    platform::DWORD major, minor;
    bool administrator;
    platform::DWORD platform_id;
    StartDecision decision;
  } const rows[] = {
      {5, 1, false, platform::kVerPlatformWin32Nt, StartDecision::Stop},  // Windows XP
      {5, 1, true, platform::kVerPlatformWin32Nt, StartDecision::Run},
      {5, 0, false, platform::kVerPlatformWin32Nt, StartDecision::Run},  // Windows 2000
      {4, 0, false, platform::kVerPlatformWin32Nt, StartDecision::Run},  // NT 4.0
      {6, 0, false, platform::kVerPlatformWin32Nt, StartDecision::Run},  // a minor number of 0
      {6, 1, false, platform::kVerPlatformWin32Nt, StartDecision::Stop},
      {5, 1, false, 1, StartDecision::Run},  // not NT
  };
  WriteSettings("[Vexa Client Program Info]\nlaunch count=41\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.major) + "." + std::to_string(row.minor));
    const std::size_t before = player_.MessageBoxes().size();
    SetWindows(row.major, row.minor, row.administrator, row.platform_id);
    EXPECT_EQ(Start(""), row.decision);
    // Counted and saved either way.
    EXPECT_EQ(ProgramValue("launch count"), "42");
    if (row.decision == StartDecision::Run) {
      EXPECT_EQ(player_.MessageBoxes().size(), before);
      continue;
    }
    ASSERT_EQ(player_.MessageBoxes().size(), before + 1);
    EXPECT_EQ(player_.MessageBoxes().back().text,
              "Your version of Windows requires you be logged in as an administator to register.");
    EXPECT_EQ(player_.MessageBoxes().back().caption, "Vexa");
  }
}

TEST_F(StartUpTest, ComposesTheProductValuesAndCountsTheStart) {
  WriteSettings(
      "[Product Identification]\nproduct identification number=ED-2000-0001-XYZW9\n"
      "[Product Identification Addenda]\nrevision=b7\n"
      "[Vexa Client Program Info]\ndisplay count=40000\nvexa exe version=0.9\nvexa exe type=OTHER\n");
  ASSERT_EQ(Start(""), StartDecision::Run);
  EXPECT_EQ(DataValue("Product Info (Vexa)", "VERSION"), "2.0.b7");
  EXPECT_EQ(DataValue("Product Info (Vexa)", "SKU"), "ED-2000-0001-XY");
  EXPECT_EQ(ProgramValue("display count"), "-25535");
  EXPECT_EQ(ProgramValue("vexa exe type"), "WIN32");
  // The test program carries the program's compiled-in version.
  EXPECT_EQ(ProgramValue("vexa exe version"), "1.0.0.1");
  EXPECT_EQ(DataValue("locale", "PrimaryAndSubLangID"), "9,1");
}

TEST_F(StartUpTest, AFileWithoutVersionInformationLeavesTheVersionText) {
  platform::FixedText<32> version("0.9");
  const std::string file = root_.File("other-program");
  testing_support::WriteFile(file, "#!/bin/sh\n");
  app::ProductVersionOfFile(file.c_str(), version);
  EXPECT_EQ(version.view(), "0.9");
  app::ProductVersionOfFile("/proc/self/exe", version);
  EXPECT_EQ(version.view(), "1.0.0.1");
}

class EndOfRunTest : public AppTest {
 protected:
  platform::DWORD Flag(const std::string& key_path, const char* name) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, platform::kKeyQueryValue, &key) != 0) {
      return 99;
    }
    platform::DWORD value = 77, type = 0, size = sizeof value;
    platform::RegQueryValueExA(key, name, &type, reinterpret_cast<unsigned char*>(&value), &size);
    platform::RegCloseKey(key);
    return value;
  }
  void CreateKey(const std::string& key_path) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_path.c_str(), platform::kKeyAllAccess, &key, nullptr),
              0);
    platform::RegCloseKey(key);
  }
};

TEST_F(EndOfRunTest, TheFlagsGoOnlyIntoAKeyThatExists) {
  settings::RegistrationContext context;
  context.product_identification.company = "Acme";
  context.product_identification.product = "Editor";  // no family: no empty level
  context.product_identification.version = "2.0";
  const std::string key = "SOFTWARE\\Acme\\Editor\\2.0\\Vexa";
  EXPECT_EQ(app::ProductRegistryKey(context.product_identification), key);

  app::EndOfRun(context);
  EXPECT_EQ(Flag(key, "registered activate"), 99u) << "the key must not be created";

  CreateKey(key);
  struct Row {
    int registered, override_reminder, displayed, limit;
    platform::DWORD registered_activate, reminder_activate;
  } const rows[] = {
      {0, 0, 1, 2, 1, 1},
      {0, 0, 2, 2, 1, 0},  // every reminder shown
      {0, 1, 0, 2, 1, 0},  // "do not remind"
      {1, 0, 0, 2, 0, 0},
  };
  for (const Row& row : rows) {
    context.product_info.registered_flag = row.registered;
    context.client_program_info.override_reminder_mode = row.override_reminder;
    context.client_program_info.reminder_display_count = row.displayed;
    context.launch_control.limit = static_cast<std::int16_t>(row.limit);
    app::EndOfRun(context);
    EXPECT_EQ(Flag(key, "registered activate"), row.registered_activate);
    EXPECT_EQ(Flag(key, "reminder activate"), row.reminder_activate);
  }
}

TEST_F(EndOfRunTest, AKeyPathTooLongForTheRegistryGetsNoFlags) {
  settings::ProductIdentification identification;
  identification.company = std::string(240, 'c');
  identification.product = "Editor";
  EXPECT_EQ(app::ProductRegistryKey(identification), "");
}

}  // namespace
}  // namespace app_tests
