// The contact preferences page: the boxes start from the record, and leaving
// forwards or backwards puts the whole record in the data file at once, with
// "3rdPartyActive" in the application list where the product has its key.
#include "userinfo/contact_preferences_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "resources/control_ids.h"
#include "tests/support/page_fixture.h"

namespace {

using pages::PageResult;
using namespace resources;

constexpr char kAppListKey[] = "SOFTWARE\\Quintarbel Software\\RAX\\AppList\\PLN-1";

class ContactPageTest : public testing_support::PageTest {
 protected:
  ContactPageTest() {
    context_.product_info.sku = "PLN-1";
    settings::UserInfo& user = context_.user_info;
    user.email_contact = user.mail_contact = user.phone_contact = 1;
    user.email_rental = user.mail_rental = user.phone_rental = 1;
    user.vuvozeri_rental = 1;
    user.first_name = "Ann";
  }
  PageResult Show() { return userinfo::RunContactPreferencesPage(nullptr, &context_); }

  static void CreateAppListKey() {
    platform::HKEY key = nullptr;
    ASSERT_EQ(
        platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppListKey, platform::kKeyAllAccess, &key, nullptr),
        0);
    platform::RegCloseKey(key);
  }
  // "3rdPartyActive", or -1 when it is not set.
  static long long ThirdPartyActive() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppListKey, 0, platform::kKeyQueryValue, &key) != 0)
      return -1;
    std::uint32_t value = 0;
    platform::DWORD size = sizeof value;
    const platform::LONG read = platform::RegQueryValueExA(key, "3rdPartyActive", nullptr,
                                                           reinterpret_cast<unsigned char*>(&value), &size);
    platform::RegCloseKey(key);
    return read == 0 ? static_cast<long long>(value) : -1;
  }
};

TEST_F(ContactPageTest, LeavingStoresTheBoxesAtOnce) {
  CreateAppListKey();
  for (const int button : {kIdOk, kIdcBack}) {
    SCOPED_TRACE(button);
    std::filesystem::remove(context_.data_file_path.str());
    context_.user_info.vuvozeri_rental = 1;
    player_.OnPage(kDialogContactPreferences).Click(kRentalMail).Click(kContactPhone).Click(button);
    EXPECT_EQ(Show(), pages::AsPageResult(button));
    const platform::PageSnapshot& start = player_.Pages().back().at_start;
    for (const int box :
         {kContactEmail, kContactMail, kContactPhone, kRentalEmail, kRentalMail, kRentalPhone}) {
      EXPECT_EQ(start[box].check, platform::kChecked) << box;
    }
    EXPECT_EQ(start[kContactCompanyText].text.substr(0, 24), "Quintarbel often notifie");
    const settings::UserInfo& user = context_.user_info;
    EXPECT_EQ(user.mail_rental, 0);
    EXPECT_EQ(user.phone_contact, 0);
    EXPECT_EQ(user.email_contact, 1);
    EXPECT_EQ(user.vuvozeri_rental, 0);
    // On disk already, not only in the profile layer's copy.
    const std::string bytes = testing_support::ReadFile(context_.data_file_path.str());
    EXPECT_NE(bytes.find("mail rental=0"), std::string::npos);
    EXPECT_NE(bytes.find("phone contact=0"), std::string::npos);
    EXPECT_NE(bytes.find("email contact=1"), std::string::npos);
    EXPECT_NE(bytes.find("Vuvozeri rental=0"), std::string::npos);
    EXPECT_NE(bytes.find("firstname=Ann"), std::string::npos) << "the whole record is written";
    EXPECT_EQ(ThirdPartyActive(), 0);
    // The next showing starts from what was stored.
    context_.user_info.mail_rental = 1;
    context_.user_info.phone_contact = 1;
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ContactPageTest, RegisterLaterAndTheCloseBoxStoreNothing) {
  CreateAppListKey();
  player_.OnPage(kDialogContactPreferences).Click(kRentalMail).Click(kIdCancel);
  player_.OnPage(kDialogContactPreferences).Click(kRentalMail).CloseWindow();
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_EQ(context_.user_info.mail_rental, 1);
  EXPECT_EQ(context_.user_info.vuvozeri_rental, 1);
  EXPECT_FALSE(DataFileExists());
  EXPECT_EQ(ThirdPartyActive(), -1);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ContactPageTest, UntickedFlagsAndAMissingApplicationListKey) {
  settings::UserInfo& user = context_.user_info;
  user.email_contact = user.mail_contact = user.phone_contact = 0;
  user.email_rental = 0;
  user.mail_rental = 7;  // any other value ticks its box
  user.phone_rental = -1;
  player_.OnPage(kDialogContactPreferences).PressEnter();
  EXPECT_EQ(Show(), PageResult::Next);
  const platform::PageSnapshot& start = player_.Pages().back().at_start;
  EXPECT_EQ(start[kContactEmail].check, platform::kUnchecked);
  EXPECT_EQ(start[kRentalMail].check, platform::kChecked);
  EXPECT_EQ(start[kRentalPhone].check, platform::kChecked);
  EXPECT_EQ(user.mail_rental, 1);
  EXPECT_EQ(user.phone_rental, 1);
  EXPECT_EQ(DataValue("email contact"), "0");
  EXPECT_EQ(ThirdPartyActive(), -1) << "the key is never created";
  platform::HKEY key = nullptr;
  EXPECT_NE(platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppListKey, 0, platform::kKeyQueryValue, &key), 0);
  EXPECT_EQ(userinfo::RunContactPreferencesPage(nullptr, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Problems().empty());
}

}  // namespace
