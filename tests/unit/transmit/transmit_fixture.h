// A private system root and temporary directory, and a filled-in registration.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/profile/profile_store.h"
#include "platform/registry/registry.h"
#include "settings/registration_context.h"
#include "tests/support/temp_root.h"
#include "tests/unit/transmit/message_box_recorder.h"

namespace testing_support {

inline constexpr char kFixedUserIdentifier[] = "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}";

class TransmitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("TMPDIR");
    had_tmpdir_ = previous != nullptr;
    if (had_tmpdir_) previous_tmpdir_ = previous;
    temp_directory_ = root_.path() + "/tmp";
    std::filesystem::create_directories(temp_directory_);
    ::setenv("TMPDIR", temp_directory_.c_str(), 1);
    RecordedMessageBoxes().clear();
  }
  void TearDown() override {
    if (had_tmpdir_) {
      ::setenv("TMPDIR", previous_tmpdir_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  void StoreUserIdentifier(const char* identifier) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KVT\\VEXA\\",
                                        platform::kKeyAllAccess, &key, nullptr),
              0);
    platform::RegSetValueExA(key, "UserID", platform::kRegSz,
                             reinterpret_cast<const unsigned char*>(identifier),
                             static_cast<platform::DWORD>(std::strlen(identifier) + 1));
    platform::RegCloseKey(key);
  }

  // A registration as the pages leave it, with its data file and answers.
  settings::RegistrationContext FilledInContext() {
    settings::RegistrationContext context;
    settings::UserInfo& user = context.user_info;
    user.first_name = "Ada";
    user.middle_initial = "K";
    user.last_name = "Lovelace";
    user.company = "Analytical Engines Ltd";
    user.address = "12 St James's Square";
    user.address2 = "Suite 4";
    user.address3 = "";
    user.city = "Vancouver";
    user.state = "British Columbia";
    user.country = "Canada";
    user.zip_code = "V6W 1C3";
    user.phone = "604-555-0134";
    user.phone_extension = "22";
    user.email = "ada@example.com";
    user.email2 = "";
    user.gender = "FEMALE";
    user.address_type = "WORK";
    user.phone_type = "HOME";
    user.use = "BUSINESS";
    user.country_display_name = "Canada";
    user.country_abbreviation = "CAN";
    user.state_display_name = "British Columbia";
    user.state_abbreviation = "BC";
    user.email_contact = 1;
    user.mail_contact = 0;
    user.phone_contact = 0;
    user.email_rental = 0;
    user.mail_rental = 0;
    user.phone_rental = 0;
    user.vuvozeri_rental = 0;
    context.product_info.sku = "PLN-200-EN";
    context.product_info.version = "2.0";
    context.client_program_info.exe_type = "WIN32";
    context.client_program_info.exe_version = "1.0.0.1";
    context.client_program_info.transmit_type = "IP";
    context.client_program_info.activate_reminder_mode = 1;
    context.client_program_info.launch_count = 3;
    context.client_program_info.reminder_display_count = 2;
    context.client_program_info.register_count = 0;
    context.client_program_info.display_count = 4;
    context.locale_text = "9,4";
    context.product_identification.product = "Planner";
    context.product_identification.product_identification_number = "PLN-200-EN";
    context.dialog_settings.questionnaire_section_name = "STAMP";
    context.data_file_path = root_.File("QHSTORE/VEXA.INI");
    return context;
  }

  TempRoot root_;
  std::string temp_directory_;
  bool had_tmpdir_ = false;
  std::string previous_tmpdir_;
};

}  // namespace testing_support
