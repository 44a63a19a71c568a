// The location page and the privacy page over it: the country list from
// "cou_sta.ini", the state that goes when the country changes, and a privacy
// text shown as it is, whatever the file holds.
#include "pages/location_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pages/privacy_page.h"
#include "platform/dialog/dialog.h"
#include "resources/control_ids.h"
#include "tests/support/page_fixture.h"

namespace {

using pages::PageResult;
using namespace resources;

constexpr char kCountries[] =
    "[countries]\r\n"
    "Canada=CAN\r\n"
    "Germany=DEU\r\n"
    "United States=USA\r\n"
    "[USA]\r\n"
    "New York=NY\r\n";

class LocationPageTest : public testing_support::PageTest {
 protected:
  LocationPageTest() {
    WriteCountryFile(kCountries);
    context_.user_info.country_display_name = "United States";
    context_.user_info.country_abbreviation = "USA";
    context_.user_info.state = "New York";
    context_.user_info.state_display_name = "New York";
    context_.user_info.state_abbreviation = "NY";
  }
  PageResult Show(std::int32_t show_back = 1) {
    return pages::ShowLocationPage(nullptr, show_back, &context_);
  }
  [[nodiscard]] const platform::PageSnapshot& Start() const { return Page(kDialogLocation).at_start; }
};

TEST_F(LocationPageTest, TheListIsTheFileAndTheRecordsCountryIsChosen) {
  struct Row {
    const char* name;
    const char* country;
    int selection;
  };
  const Row rows[] = {
      {"in the list", "Germany", 1},
      {"letter case ignored", "united STATES", 2},
      {"not in the list", "Atlantis", -1},
      {"none", "", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    context_.user_info.country_display_name = row.country;
    player_.OnPage(kDialogLocation).PressEscape();
    EXPECT_EQ(Show(), PageResult::RegisterLater);
    const platform::PageSnapshot& start = player_.Pages().back().at_start;
    // The template's own entry is gone; the file's names remain.
    EXPECT_EQ(start[kLocationCountryList].items,
              (std::vector<std::string>{"Canada", "Germany", "United States"}));
    EXPECT_EQ(start[kLocationCountryList].selection, row.selection);
  }
  EXPECT_EQ(Start().title, "Registration for Planner");
  EXPECT_EQ(Start()[kLocationPrivacyNotice].text.substr(0, 36), "Quintarbel is very concerned about t");
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(LocationPageTest, NextKeepsOrEmptiesTheStateByTheCountry) {
  struct Row {
    const char* name;
    const char* choose;  // null: leave the list alone
    const char* country;
    const char* abbreviation;
    bool state_kept;
  };
  const Row rows[] = {
      {"the same country", "United States", "United States", "USA", true},
      {"no choice made", nullptr, "United States", "USA", true},
      {"another country", "Germany", "Germany", "DEU", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(context_.data_file_path.str());
    context_.user_info.country_display_name = "United States";
    context_.user_info.country_abbreviation = "USA";
    context_.user_info.state = "New York";
    context_.user_info.state_display_name = "New York";
    context_.user_info.state_abbreviation = "NY";
    platform::PageScript& script = player_.OnPage(kDialogLocation);
    if (row.choose != nullptr) script.Choose(kLocationCountryList, row.choose);
    script.Click(kIdOk);
    EXPECT_EQ(Show(), PageResult::Next);
    const settings::UserInfo& user = context_.user_info;
    EXPECT_EQ(user.country_display_name, row.country);
    EXPECT_EQ(user.country_abbreviation, row.abbreviation);
    EXPECT_EQ(user.state, row.state_kept ? "New York" : "");
    EXPECT_EQ(user.state_display_name, row.state_kept ? "New York" : "");
    EXPECT_EQ(user.state_abbreviation, row.state_kept ? "NY" : "");
    EXPECT_EQ(DataValue("state"), row.state_kept ? "<absent>" : "");
    EXPECT_EQ(DataValue("state abbr"), row.state_kept ? "<absent>" : "");
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(LocationPageTest, ACountryThatDiffersOnlyInLetterCaseKeepsTheState) {
  context_.user_info.country_display_name = "UNITED STATES";  // as a record may hold it
  player_.OnPage(kDialogLocation).Choose(kLocationCountryList, "United States").Click(kIdOk);
  EXPECT_EQ(Show(), PageResult::Next);
  EXPECT_EQ(context_.user_info.country_display_name, "United States");
  EXPECT_EQ(context_.user_info.state_abbreviation, "NY");
  EXPECT_FALSE(DataFileExists());
}

TEST_F(LocationPageTest, BackAndRegisterLaterStoreNothing) {
  for (const int button : {kIdcBack, kIdCancel}) {
    SCOPED_TRACE(button);
    player_.OnPage(kDialogLocation).Choose(kLocationCountryList, "Germany").Click(button);
    EXPECT_EQ(Show(), pages::AsPageResult(button));
    EXPECT_EQ(context_.user_info.country_display_name, "United States");
    EXPECT_EQ(context_.user_info.country_abbreviation, "USA");
    EXPECT_EQ(context_.user_info.state_abbreviation, "NY");
  }
  EXPECT_FALSE(DataFileExists());
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(LocationPageTest, WithoutTheCountryFileTheListIsEmptyAndTheNameIsLookedUpAgain) {
  for (const char* file : {static_cast<const char*>(nullptr), "", "[USA]\r\nNew York=NY\r\n"}) {
    SCOPED_TRACE(file == nullptr ? "missing" : file);
    std::filesystem::remove(root_.path() + "/cou_sta.ini");
    if (file != nullptr) WriteCountryFile(file);
    context_.user_info.country_abbreviation = "USA";
    player_.OnPage(kDialogLocation).PressEnter();
    EXPECT_EQ(Show(), PageResult::Next);
    EXPECT_TRUE(player_.Pages().back().at_start[kLocationCountryList].items.empty());
    EXPECT_EQ(context_.user_info.country_display_name, "United States");
    EXPECT_EQ(context_.user_info.country_abbreviation, "") << "a name the file lacks has no abbreviation";
    EXPECT_EQ(context_.user_info.state_abbreviation, "NY");
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(LocationPageTest, BackFollowsTheFlagAndTheListOpensOnFocus) {
  for (const std::int32_t show_back : {0, 1}) {
    SCOPED_TRACE(show_back);
    player_.OnPage(kDialogLocation).Focus(kLocationCountryList).CloseWindow();
    EXPECT_EQ(Show(show_back), PageResult::RegisterLater);
    const platform::PageRecord& page = player_.Pages().back();
    EXPECT_EQ(page.at_start[kIdcBack].visible, show_back != 0);
    EXPECT_EQ(page.at_start[kIdcBack].enabled, show_back != 0);
    EXPECT_EQ(page.at_end.dropped, kLocationCountryList);
  }
  EXPECT_EQ(pages::ShowLocationPage(nullptr, 1, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(LocationPageTest, ThePrivacyPageShowsOverTheHiddenLocationPage) {
  testing_support::WorkingDirectory here(root_.path());
  testing_support::WriteFile(root_.path() + "/privacy.txt", "We keep your data.\r\nWe never sell it.");
  platform::Dialog* location = nullptr;
  bool hidden_meanwhile = false;
  player_.OnPage(kDialogLocation)
      .Inspect([&](platform::Dialog& page) { location = &page; })
      .Click(kLocationPrivacyButton)
      .Click(kLocationPrivacyButton)
      .Click(kIdOk);
  player_.OnPage(kDialogPrivacy)
      .Inspect([&](platform::Dialog&) {
        hidden_meanwhile =
            !location->IsVisible(platform::kDialogItself) && !location->IsEnabled(platform::kDialogItself);
      })
      .Click(kIdOk);
  player_.OnPage(kDialogPrivacy).PressEscape();
  EXPECT_EQ(Show(), PageResult::Next);
  EXPECT_TRUE(hidden_meanwhile);
  EXPECT_EQ(Showings(kDialogPrivacy), 2u) << "each opening reads the file again";
  const platform::PageRecord& privacy = Page(kDialogPrivacy);
  EXPECT_EQ(privacy.result, 1);
  EXPECT_EQ(Page(kDialogPrivacy, 1).result, 2) << "Escape returns like OK";
  EXPECT_EQ(privacy.at_start.title, "Registration for Planner");
  EXPECT_EQ(privacy.at_start[kPrivacyGroup].text, "Quintarbel's Data Privacy Policy");
  EXPECT_EQ(privacy.at_start[kPrivacyText].text, "We keep your data.\r\nWe never sell it.");
  const platform::PageSnapshot& end = Page(kDialogLocation).at_end;
  EXPECT_TRUE(end.visible);
  EXPECT_TRUE(end.enabled);
  EXPECT_TRUE(player_.MessageBoxes().empty());
  EXPECT_TRUE(player_.Problems().empty());
}

// The privacy file as the customer's machine may have it.
class PrivacyTextTest : public testing_support::PageTest {
 protected:
  PrivacyTextTest() : here_(root_.path()) {}
  std::string File() const { return root_.path() + "/privacy.txt"; }
  testing_support::WorkingDirectory here_;
};

TEST_F(PrivacyTextTest, WhateverTheFileHoldsThePageShowsAndCloses) {
  std::string large;
  for (int i = 0; large.size() < 50u * 1024 * 1024; ++i)
    large += "Line " + std::to_string(i) + " of the policy.\r\n";
  // The cut at 1 MiB would fall inside this character.
  std::string straddling(1024 * 1024 - 1, 'x');
  straddling += "\xE2\x82\xAC and more";
  enum class Kind { Bytes, Missing, Directory, Pipe };
  struct Row {
    const char* name;
    Kind kind;
    std::string bytes;
    std::string shown;
    const char* message;  // null: none
  };
  const Row rows[] = {
      {"one line without a line end", Kind::Bytes, "Privacy matters.", "Privacy matters.", nullptr},
      {"bytes of another code page, and markup", Kind::Bytes, "Caf\xE9 <b>&amp;</b> \xFF\xFE",
       "Caf\xE9 <b>&amp;</b> \xFF\xFE", nullptr},
      {"a zero byte ends the text", Kind::Bytes, testing_support::Bytes("text\0binary\x01\x02"), "text",
       nullptr},
      {"a zero byte first", Kind::Bytes, testing_support::Bytes("\0after"), "", nullptr},
      {"50 MB", Kind::Bytes, large, large.substr(0, 1024 * 1024), nullptr},
      {"a character at the cut", Kind::Bytes, straddling, std::string(1024 * 1024 - 1, 'x'), nullptr},
      {"empty", Kind::Bytes, "", "", "Zero bytes read."},
      {"missing", Kind::Missing, "", "", "File open failed."},
      {"a directory", Kind::Directory, "", "", "File open failed."},
      {"a pipe nobody writes", Kind::Pipe, "", "", "File open failed."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(File());
    switch (row.kind) {
      case Kind::Bytes:
        testing_support::WriteFile(File(), row.bytes);
        break;
      case Kind::Missing:
        break;
      case Kind::Directory:
        std::filesystem::create_directory(File());
        break;
      case Kind::Pipe:
        ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
        break;
    }
    const std::size_t boxes = player_.MessageBoxes().size();
    player_.OnPage(kDialogPrivacy).Click(kIdOk);
    EXPECT_EQ(pages::ShowPrivacyPage(nullptr, &context_), PageResult::Next);
    EXPECT_TRUE(player_.Pages().back().at_start[kPrivacyText].text == row.shown);
    ASSERT_EQ(player_.MessageBoxes().size(), boxes + (row.message != nullptr ? 1 : 0));
    if (row.message != nullptr) {
      const platform::MessageBoxRecord& box = player_.MessageBoxes().back();
      EXPECT_EQ(box.text, row.message);
      EXPECT_EQ(box.caption, "Error");
      EXPECT_EQ(box.type, platform::kMbOk);
      EXPECT_EQ(box.owner_template, kDialogPrivacy);
    }
  }
  std::filesystem::remove_all(File());
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(PrivacyTextTest, LoadingReportsWhetherTheTextWasSet) {
  int loaded[2] = {-1, -1};
  testing_support::WriteFile(File(), "Policy");
  player_.OnPage(kDialogPrivacy).Inspect([&](platform::Dialog& page) {
    loaded[0] = pages::LoadPrivacyText(page, kPrivacyText);
    std::filesystem::remove(File());
    loaded[1] = pages::LoadPrivacyText(page, kPrivacyText);
    page.End(1);
  });
  EXPECT_EQ(pages::ShowPrivacyPage(nullptr, &context_), PageResult::Next);
  EXPECT_EQ(loaded[0], 1);
  EXPECT_EQ(loaded[1], 0);
  EXPECT_EQ(pages::ShowPrivacyPage(nullptr, nullptr), PageResult::Failed);
}

}  // namespace
