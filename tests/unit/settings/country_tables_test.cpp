#include "settings/country_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/private_profile.h"
#include "platform/system/system_info.h"
#include "tests/support/temp_root.h"

namespace {

using platform::FixedText;
using testing_support::TempRoot;
using testing_support::WriteFile;

constexpr char kTable[] =
    "[countries]\r\n"
    "United States=USA\r\n"
    "Canada=CAN\r\n"
    "Germany=DEU\r\n"
    "Deutschland=DEU\r\n"
    "[USA]\r\n"
    "Georgia=GA\r\n"
    "New York=NY\r\n"
    "[CAN]\r\n"
    "British Columbia=BC\r\n"
    "[XYZ]\r\n"
    "A state whose name is far too long for the sixty-four byte field of the form=LONG\r\n";

class CountryTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(root_.File("cou_sta.ini"), kTable); }
  TempRoot root_;
};

struct ComboLog {
  std::vector<std::string> events;
  void Fill(const char* section) {
    settings::FillLocationCombo(
        section, [&] { events.emplace_back("reset"); },
        [&](const char* key) { events.emplace_back(key); });
  }
};

TEST_F(CountryTablesTest, ComboReceivesEveryKeyOfALongSectionInFileOrder) {
  std::string text = "[Many]\r\n";
  std::vector<std::string> expected = {"reset"};
  for (int i = 0; i < 400; ++i) {  // about 10 KB of names: the list buffer doubles four times
    const std::string name = "Place number " + std::to_string(1000 - i);
    text += name + "=P" + std::to_string(i) + "\r\n";
    expected.push_back(name);
  }
  WriteFile(root_.File("cou_sta.ini"), text);
  ComboLog combo;
  combo.Fill("Many");
  EXPECT_EQ(combo.events, expected);
}

TEST_F(CountryTablesTest, ComboOfMissingSectionOrFileIsClearedAndLeftEmpty) {
  ComboLog missing_section;
  missing_section.Fill("FRA");
  EXPECT_EQ(missing_section.events, std::vector<std::string>{"reset"});

  ComboLog countries;
  countries.Fill(nullptr);  // no section name means "countries"
  EXPECT_EQ(countries.events,
            (std::vector<std::string>{"reset", "United States", "Canada", "Germany", "Deutschland"}));

  std::filesystem::remove(root_.File("cou_sta.ini"));
  ComboLog missing_file;
  missing_file.Fill("USA");
  EXPECT_EQ(missing_file.events, std::vector<std::string>{"reset"});
}

TEST_F(CountryTablesTest, LookupAbbreviation) {
  struct Case {
    const char* name;
    const char* section;
    const char* display_name;
    const char* expected;
  } cases[] = {
      {"found", "USA", "New York", "NY"},
      {"countries by default", "", "Canada", "CAN"},
      {"key names ignore case", "USA", "new york", "NY"},
      {"unknown name empties", "USA", "Ontario", ""},
      {"missing section empties", "MEX", "Jalisco", ""},
      {"empty name keeps", "USA", "", "old"},
      {"null name keeps", "USA", nullptr, "old"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FixedText<8> abbreviation("old");
    settings::LookupAbbreviation(row.section, row.display_name, abbreviation);
    EXPECT_EQ(abbreviation, row.expected);
  }
  FixedText<3> narrow("x");
  settings::LookupAbbreviation("CAN", "British Columbia", narrow);
  EXPECT_EQ(narrow, "BC");
  FixedText<2> narrower("x");
  settings::LookupAbbreviation("countries", "Canada", narrower);
  EXPECT_EQ(narrower, "C");
}

TEST_F(CountryTablesTest, ReverseLookupsDifferInCaseAndSectionChoice) {
  struct Case {
    const char* name;
    const char* section;
    int selector;
    const char* abbreviation;
    const char* by_abbreviation;  // case-insensitive result
    const char* by_selector;      // case-sensitive result
  } cases[] = {
      {"upper case", "countries", 0, "USA", "United States", "United States"},
      {"lower case", "", 0, "usa", "United States", "old"},
      {"first of two equal values", "countries", 0, "DEU", "Germany", "Germany"},
      {"state section", "USA", 1, "GA", "Georgia", "Georgia"},
      {"province section", "CAN", 2, "BC", "British Columbia", "British Columbia"},
      {"no match", "USA", 1, "ZZ", "old", "old"},
      {"empty abbreviation", "USA", 1, "", "old", "old"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FixedText<64> by_abbreviation("old");
    settings::FindNameByAbbreviation(row.section, row.abbreviation, by_abbreviation);
    EXPECT_EQ(by_abbreviation, row.by_abbreviation);
    FixedText<64> by_selector("old");
    settings::FindNameBySelector(row.selector, row.abbreviation, by_selector);
    EXPECT_EQ(by_selector, row.by_selector);
  }
}

TEST_F(CountryTablesTest, SelectorLookupKnowsThreeSectionsAndNeverCutsAName) {
  FixedText<64> output("old");
  settings::FindNameBySelector(3, "LONG", output);
  EXPECT_EQ(output, "old");
  settings::FindNameBySelector(-1, "USA", output);
  EXPECT_EQ(output, "old");

  FixedText<8> narrow("old");
  settings::FindNameBySelector(0, "CAN", narrow);  // "Canada" fits 8
  EXPECT_EQ(narrow, "Canada");
  settings::FindNameBySelector(0, "USA", narrow);  // "United States" does not
  EXPECT_EQ(narrow, "Canada");

  // Any section works for the case-insensitive lookup; a long name is cut to the field.
  FixedText<64> long_name("old");
  settings::FindNameByAbbreviation("XYZ", "long", long_name);
  EXPECT_EQ(long_name.size(), 63u);
}

TEST_F(CountryTablesTest, ReverseLookupsCompareOnlyTheValuesTheyRead) {
  const std::string value40(40, 'Q');
  WriteFile(root_.File("cou_sta.ini"), "[countries]\r\nLong=" + value40 + "\r\n");
  FixedText<64> output("old");
  settings::FindNameByAbbreviation("countries", value40.c_str(), output);
  EXPECT_EQ(output, "old");  // only 31 characters of the value are read
  settings::FindNameBySelector(0, value40.c_str(), output);
  EXPECT_EQ(output, "Long");
}

TEST(AbbreviationAfterBar, TakesWhatFollowsTheFirstBar) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"name and abbreviation", "Canada|CAN", "CAN"},
      {"no bar keeps", "Canada", "old"},
      {"bar at the end empties", "Canada|", ""},
      {"first bar counts", "A|B|C", "B|C"},
      {"cut to the field", "Name|ABCDEFGHIJ", "ABCDEFG"},
      {"null keeps", nullptr, "old"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FixedText<8> output("old");
    settings::AbbreviationAfterBar(row.text, output);
    EXPECT_EQ(output, row.expected);
  }
}

TEST(DefaultCountryFromLanguage, FollowsTheUsersLanguage) {
  struct Case {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"en_US.UTF-8", "USA"}, {"en_GB.UTF-8", "GBR"}, {"en_CA.UTF-8", "CAN"},
      {"de_DE.UTF-8", "DEU"}, {"fr_FR.UTF-8", "FRA"}, {"fr_CA.UTF-8", "CAN"},
      {"de_CH.UTF-8", "old"}, {"fr_BE.UTF-8", "old"}, {"es_ES.UTF-8", "old"},
      // A language's default country only where its territory is that country.
      {"en_NG.UTF-8", "old"}, {"de_XX", "old"}, {"fr_SN.UTF-8", "old"},
      {"sw_KE.UTF-8", "old"}, {"C.UTF-8", "USA"},
  };
  const platform::SystemOverrides previous = platform::CurrentSystemOverrides();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.locale);
    platform::SystemOverrides overrides = previous;
    overrides.locale = row.locale;
    platform::SetSystemOverrides(overrides);
    FixedText<8> output("old");
    settings::DefaultCountryFromLanguage(output);
    EXPECT_EQ(output, row.expected);
  }
  platform::SetSystemOverrides(previous);
}

// The table the demo product ships: generated, but the program depends on its contents.
TEST(ShippedCountryTable, HoldsTheKnownAbbreviationsWithinTheFieldLimits) {
  TempRoot root;
  WriteFile(root.File("cou_sta.ini"),
            testing_support::ReadFile(VEXA_SOURCE_DIR "/demo/cou_sta.ini"));
  for (const char* abbreviation : {"USA", "CAN", "GBR", "DEU", "FRA", "FXX"}) {
    SCOPED_TRACE(abbreviation);
    FixedText<64> name;
    settings::FindNameBySelector(0, abbreviation, name);
    EXPECT_FALSE(name.empty());
  }
  std::vector<std::string> countries, states, provinces;
  ASSERT_TRUE(settings::ReadLocationKeys("countries", countries));
  ASSERT_TRUE(settings::ReadLocationKeys("USA", states));
  ASSERT_TRUE(settings::ReadLocationKeys("CAN", provinces));
  EXPECT_GE(countries.size(), 240u);
  EXPECT_EQ(states.size(), 56u);     // 50 states, the district and 5 territories
  EXPECT_EQ(provinces.size(), 13u);  // 10 provinces and 3 territories
  for (const char* section : {"countries", "USA", "CAN"}) {
    std::vector<std::string> keys;
    settings::ReadLocationKeys(section, keys);
    for (const std::string& key : keys) {
      SCOPED_TRACE(key);
      EXPECT_LE(key.size(), 63u);
      char value[64];
      platform::GetPrivateProfileStringA(section, key.c_str(), "", value, sizeof value,
                                         "cou_sta.ini");
      EXPECT_GE(std::strlen(value), 2u);
      EXPECT_LE(std::strlen(value), 7u);
    }
  }
  FixedText<8> state;
  settings::LookupAbbreviation("CAN", "British Columbia", state);
  EXPECT_EQ(state, "BC");
}

}  // namespace
