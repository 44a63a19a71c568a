// The transmission's pages and channels under the scripted player: a private
// system root and temporary directory, a settings file, a registration as the
// wizard leaves it, the posting helper from the build, and a fresh
// transmission state. Every test ends with nothing of the customer's left in
// the temporary directory and no step of a script left over.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/scripted_player.h"
#include "platform/profile/private_profile.h"
#include "platform/system/system_info.h"
#include "settings/registration_context.h"
#include "tests/support/temp_root.h"
#include "transmit/transmission_state.h"
#include "transmit/transmission_step.h"

namespace testing_support {

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("TMPDIR")) previous_tmpdir_ = previous;
    temp_directory_ = root_.path() + "/tmp";
    std::filesystem::create_directories(temp_directory_);
    ::setenv("TMPDIR", temp_directory_.c_str(), 1);
    platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
    overrides.program_directory = VEXA_POSTING_HELPER_DIR;
    platform::SetSystemOverrides(overrides);
    transmit::ResetTransmissionState();

    settings_path_ = root_.File("product/vexa32.ini");
    Setting("Transmission", "IP post Lib", VEXA_TEST_POSTING_LIBRARY);
    Setting("Transmission", "URL", "test:");
    context_ = Registration();
  }

  void TearDown() override {
    transmit::ResetTransmissionState();
    EXPECT_EQ(player_.Problems(), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{}) << "customer data left behind";
    if (previous_tmpdir_) {
      ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  void Setting(const char* section, const char* key, const std::string& value) {
    platform::WritePrivateProfileStringA(section, key, value.c_str(), settings_path_.c_str());
    platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, settings_path_.c_str());
  }

  [[nodiscard]] std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp_directory_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // The templates of the pages and windows shown, in order.
  [[nodiscard]] std::vector<int> Shown() const {
    std::vector<int> ids;
    for (const platform::PageRecord& page : player_.Pages()) ids.push_back(page.template_id);
    return ids;
  }

  [[nodiscard]] settings::RegistrationContext Registration() const {
    settings::RegistrationContext context;
    context.settings_path = settings_path_;
    context.data_file_path = root_.File("QHSTORE/Vexa/Planner/2.0/VEXA.INI");
    context.dialog_settings.product_name = "Planner";
    context.dialog_settings.allow_mail_fax = 1;
    context.dialog_settings.questionnaire_section_name = "STAMP";
    settings::UserInfo& user = context.user_info;
    user.first_name = "Ada";
    user.last_name = "Lovelace";
    user.address = "12 Main Street";
    user.city = "Springfield";
    user.country_abbreviation = "USA";
    user.country_display_name = "United States";
    user.state_abbreviation = "IL";
    user.zip_code = "62701";
    user.phone = "217-555-0134";
    user.email = "ada@example.com";
    user.email_contact = 1;
    context.product_info.sku = "PLN-200-EN";
    context.product_info.version = "2.0";
    context.client_program_info.exe_type = "WIN32";
    context.client_program_info.exe_version = "1.0.0.1";
    context.product_identification.product = "Planner";
    context.product_identification.product_identification_number = "PLN-200-EN";
    context.locale_text = "9,1";
    return context;
  }

  TempRoot root_;
  platform::ScriptedPlayer player_;
  std::string temp_directory_;
  std::optional<std::string> previous_tmpdir_;
  std::string settings_path_;
  settings::RegistrationContext context_;
};

}  // namespace testing_support
