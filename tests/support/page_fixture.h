// What a page test starts from: a private system root, a context whose
// settings file and data file live in it, the page state of a fresh process,
// and the scripted player standing in for the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/dialog/scripted_player.h"
#include "settings/registration_context.h"
#include "tests/support/temp_root.h"

namespace testing_support {

class PageTest : public ::testing::Test {
 protected:
  PageTest();
  ~PageTest() override;

  void WriteSettings(std::string_view text) { WriteFile(context_.settings_path.str(), text); }
  void WriteCountryFile(std::string_view text) { WriteFile(root_.File("cou_sta.ini"), text); }
  // A key of "Basic User Info (Vexa)" in the data file, "<absent>" when it is not there.
  [[nodiscard]] std::string DataValue(const char* key) const;
  [[nodiscard]] bool DataFileExists() const;
  [[nodiscard]] const platform::PageRecord& Page(int template_id, std::size_t showing = 0) const;
  [[nodiscard]] std::size_t Showings(int template_id) const;

  TempRoot root_;
  settings::RegistrationContext context_;
  platform::ScriptedPlayer player_;
};

}  // namespace testing_support
