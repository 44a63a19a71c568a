#include "tests/unit/app/app_fixture.h"

#include "app/questionnaire.h"
#include "pages/page_navigation.h"
#include "platform/profile/private_profile.h"
#include "platform/profile/profile_store.h"

namespace app_tests {

namespace {

const char* const kLevels[] = {"", "Acme/", "", "Acme/Tools/Editor/", "Acme/Tools/Editor/2.0/"};

}  // namespace

AppTest::AppTest() : settings_path_(root_.File("program/vexa32.ini")) {
  platform::ClearPostedQuit();
  platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
  overrides.locale = "en_US.UTF-8";
  overrides.arguments = "";
  platform::SetSystemOverrides(overrides);
}

AppTest::~AppTest() {
  app::UnloadQuestionnaire();
  pages::InstallOutcomeMapping(pages::kDriverOutcomes);
  platform::ClearPostedQuit();
  EXPECT_TRUE(player_.Problems().empty()) << ::testing::PrintToString(player_.Problems());
}

void AppTest::WriteSettings(const std::string& extra) {
  testing_support::WriteFile(settings_path_, kProductSettings);
  platform::ForgetCachedProfiles();
  // Each key of `extra` set in its section, so that a section given again adds to the product's.
  std::string section;
  std::size_t start = 0;
  while (start < extra.size()) {
    std::size_t end = extra.find('\n', start);
    if (end == std::string::npos) end = extra.size();
    const std::string line = extra.substr(start, end - start);
    start = end + 1;
    if (line.size() > 1 && line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      platform::WritePrivateProfileStringA(section.c_str(), line.substr(0, equals).c_str(),
                                           line.substr(equals + 1).c_str(), settings_path_.c_str());
    }
  }
  platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, settings_path_.c_str());
  platform::ForgetCachedProfiles();
}

void AppTest::WriteDataFile(const std::string& text) {
  testing_support::WriteFile(root_.File("QHSTORE/SCOPEUSR/SOFTWARE/Acme/Tools/Editor/2.0/VEXA.INI"), text);
  platform::ForgetCachedProfiles();
}

std::string AppTest::DataFile(int depth) const {
  return root_.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/" + kLevels[depth] + "VEXA.INI";
}

std::string AppTest::DataValue(const char* section, const char* key, int depth) const {
  platform::ForgetCachedProfiles();
  char value[256] = "";
  platform::GetPrivateProfileStringA(section, key, "", value, sizeof value, DataFile(depth).c_str());
  return value;
}

std::vector<int> AppTest::PagesShown() const {
  std::vector<int> shown;
  for (const platform::PageRecord& page : player_.Pages()) shown.push_back(page.template_id);
  return shown;
}

platform::Window* AppTest::MainWindow() {
  if (!main_window_) main_window_ = windows_.Make({"TestOwner", {}, {}, {}}, "Please Complete Installation");
  return main_window_.get();
}

}  // namespace app_tests
