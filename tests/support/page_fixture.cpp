#include "tests/support/page_fixture.h"

#include <filesystem>

#include "pages/location_page.h"
#include "pages/welcome_page.h"
#include "platform/dialog/dialog.h"
#include "platform/profile/private_profile.h"
#include "settings/user_info.h"
#include "userinfo/user_info_page.h"

namespace testing_support {

PageTest::PageTest() {
  context_.settings_path = root_.File("product/vexa32.ini");
  context_.data_file_path = root_.File("store/Quintarbel/VEXA.INI");
  context_.dialog_settings.product_name = "Planner";
  context_.dialog_settings.company_name = "Quintarbel";
  pages::ResetWelcomePageState();
  pages::ResetLocationPageState();
  userinfo::ResetUserInfoPageState();
  platform::ClearPostedQuit();
}

PageTest::~PageTest() { platform::ClearPostedQuit(); }

std::string PageTest::DataValue(const char* key) const {
  char value[512];
  platform::GetPrivateProfileStringA(settings::kUserInfoSection, key, "<absent>", value, sizeof value,
                                     context_.data_file_path.c_str());
  return value;
}

bool PageTest::DataFileExists() const { return std::filesystem::exists(context_.data_file_path.str()); }

const platform::PageRecord& PageTest::Page(int template_id, std::size_t showing) const {
  for (const platform::PageRecord& record : player_.Pages()) {
    if (record.template_id != template_id) continue;
    if (showing == 0) return record;
    --showing;
  }
  static const platform::PageRecord kNone;
  ADD_FAILURE() << "dialog " << template_id << " was not shown";
  return kNone;
}

std::size_t PageTest::Showings(int template_id) const {
  std::size_t count = 0;
  for (const platform::PageRecord& record : player_.Pages())
    count += record.template_id == template_id ? 1 : 0;
  return count;
}

}  // namespace testing_support
