// Templates, strings and icons named by id come from the installed resource
// module, and from nothing when none is installed.
#include <gtest/gtest.h>

#include "platform/dialog/scripted_player.h"
#include "platform/strings/load_string.h"
#include "tests/support/resource_module_scope.h"
#include "tests/support/sample_page.h"
#include "tests/support/test_templates.h"

namespace {

using platform::ScriptedPlayer;
using namespace testing_support;

const int kChoice = kChoicePage.id;

TEST(ResourceModule, LookupsByIdGoThroughTheInstalledModule) {
  SamplePage page;
  {
    UseResourceModule none(nullptr);
    ScriptedPlayer player;
    EXPECT_EQ(platform::DialogBoxParam(nullptr, kChoice, std::ref(page), nullptr), platform::kDialogFailed);
    EXPECT_EQ(platform::CreateDialogParam(nullptr, kStatusPage.id, std::ref(page), nullptr), nullptr);
    char buffer[8] = "stale";
    EXPECT_EQ(platform::LoadStringA(kTestStringId, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(player.Pages().empty());
  }
  UseResourceModule tests(&kTestModule);
  EXPECT_EQ(platform::CurrentResourceModule(), &kTestModule);
  {
    UseResourceModule other(nullptr);
    EXPECT_EQ(platform::CurrentResourceModule(), nullptr);
  }
  EXPECT_EQ(platform::CurrentResourceModule(), &kTestModule) << "the previous module is put back";
  EXPECT_EQ(platform::DialogBoxParam(nullptr, kChoice, std::ref(page), nullptr), platform::kDialogFailed)
      << "no backend installed";
  ScriptedPlayer player;
  player.OnPage(kChoice).Click(kThirdRadio).Click(kOk);
  EXPECT_EQ(platform::DialogBoxParam(nullptr, kChoice, std::ref(page), nullptr), kThirdRadio);
  EXPECT_EQ(platform::DialogBoxParam(nullptr, 4242, std::ref(page), nullptr), platform::kDialogFailed);
  EXPECT_EQ(platform::DialogBoxParam(nullptr, kChoice, nullptr, nullptr), platform::kDialogFailed);
  EXPECT_EQ(platform::LoadStringText(kTestStringId), "A string of the tests' own");
  char buffer[6];
  EXPECT_EQ(platform::LoadStringA(kTestStringId, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "A str");
  EXPECT_EQ(platform::LoadStringText(4242), "");
  EXPECT_TRUE(platform::FindIconPng(kTestIcon).empty()) << "the tests' module has no icons";
}

}  // namespace
