// A product of our own for the program's tests: a private system root, a
// program folder with a settings file, the scripted dialog player and the
// display-free window backend, and readers for the data files a run leaves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/scripted_player.h"
#include "platform/window/scripted_windows.h"
#include "settings/registration_context.h"
#include "tests/support/temp_root.h"

namespace app_tests {

// Sections every test product has; a test adds or overrides keys.
inline constexpr char kProductSettings[] =
    "[Product Identification]\n"
    "company=Acme\n"
    "family=Tools\n"
    "product=Editor\n"
    "version=2.0\n"
    "product identification number=ED-2000-0001\n"
    "[Vexa Dialog GUI]\n"
    "Product Name=Editor Pro\n"
    "Company Name=Acme Software\n";

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Writes the settings file: the product's sections followed by `extra`.
  void WriteSettings(const std::string& extra = {});
  [[nodiscard]] const std::string& SettingsPath() const { return settings_path_; }
  // Writes the version-level data file as an earlier run would have left it.
  void WriteDataFile(const std::string& text);

  // The data file at the version, product or company level.
  [[nodiscard]] std::string DataFile(int depth = 4) const;
  // A value of the data file at `depth`, empty when absent.
  [[nodiscard]] std::string DataValue(const char* section, const char* key, int depth = 4) const;
  [[nodiscard]] std::string ProgramValue(const char* key, int depth = 4) const {
    return DataValue("Vexa Client Program Info", key, depth);
  }
  // The template ids of the pages shown so far, in order.
  [[nodiscard]] std::vector<int> PagesShown() const;
  // A window that owns the pages, as the program's main window does.
  [[nodiscard]] platform::Window* MainWindow();

  testing_support::TempRoot root_;
  platform::ScriptedPlayer player_;
  platform::ScriptedWindows windows_;

 private:
  std::string settings_path_;
  std::unique_ptr<platform::Window> main_window_;
};

}  // namespace app_tests
