// The customer form played as a customer fills it: the variant of the
// country, each check failing once with its message and the focus on the
// field at fault, the e-mail question, and what the record holds afterwards.
#include "userinfo/user_info_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "resources/control_ids.h"
#include "tests/support/page_fixture.h"

namespace {

using pages::NavigationAction;
using pages::PageResult;
using namespace resources;

constexpr char kCountries[] =
    "[countries]\r\n"
    "Canada=CAN\r\n"
    "Germany=DEU\r\n"
    "United Kingdom=GBR\r\n"
    "United States=USA\r\n"
    "[USA]\r\n"
    "New York=NY\r\n"
    "Alaska=AK\r\n"
    "New Mexico=NM\r\n"
    "[CAN]\r\n"
    "British Columbia=BC\r\n";

class UserInfoPageTest : public testing_support::PageTest {
 protected:
  UserInfoPageTest() {
    WriteCountryFile(kCountries);
    Country("USA", "United States");
  }
  void Country(const char* abbreviation, const char* name) {
    context_.user_info.country_abbreviation = abbreviation;
    context_.user_info.country_display_name = name;
  }
  PageResult Show() { return userinfo::RunUserInfoPage(nullptr, NavigationAction::Forward, &context_); }
  // Fills every required field of the United States form.
  static platform::PageScript& FillUsa(platform::PageScript& script) {
    return script.Type(kFormEmail, "ann@example.com")
        .Type(kFormFirstName, "Ann")
        .Type(kFormLastName, "Lee")
        .Type(kFormAddress, "1 Main St")
        .Type(kFormCity, "Albany")
        .Choose(kFormState, "New York")
        .Type(kFormZipCode, "12345");
  }
  // The form's message dialogs, in the order they were shown.
  [[nodiscard]] std::vector<int> MessagesShown() const {
    const std::set<int> messages{kDialogEmailAddress, kDialogAllFieldsRequired, kDialogBadEmail,
                                 kDialogBadZipCode,   kDialogBadPhone,          kDialogBadPostalCode};
    std::vector<int> shown;
    for (const platform::PageRecord& page : player_.Pages()) {
      if (messages.count(page.template_id) != 0) shown.push_back(page.template_id);
    }
    return shown;
  }
};

TEST_F(UserInfoPageTest, EachCountryGetsItsVariant) {
  struct Row {
    const char* abbreviation;
    const char* name;
    int dialog;
    bool state_list;
    bool neighbourhood;
  };
  const Row rows[] = {
      {"USA", "United States", kDialogFormUsa, true, false},
      {"CAN", "Canada", kDialogFormCanada, true, false},
      {"DEU", "Germany", kDialogFormGermany, false, false},
      {"fra", "France", kDialogFormFrance, false, false},
      {"FXX", "France, Metropolitan", kDialogFormFrance, false, false},
      {"GBR", "United Kingdom", kDialogFormOther, false, true},
      {"", "", kDialogFormOther, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.abbreviation);
    Country(row.abbreviation, row.name);
    player_.OnPage(row.dialog).CloseWindow();
    EXPECT_EQ(Show(), PageResult::RegisterLater);
    const platform::PageSnapshot& start = player_.Pages().back().at_start;
    EXPECT_EQ(player_.Pages().back().template_id, row.dialog);
    EXPECT_EQ(start.title, "Registration for Planner");
    EXPECT_EQ(start[kFormLocation].text, row.name);
    EXPECT_EQ(start.controls.count(kFormState) == 1, row.state_list || row.neighbourhood);
    EXPECT_EQ(start.controls.count(kFormAddress3) == 1, row.neighbourhood);
  }
  EXPECT_EQ(userinfo::RunUserInfoPage(nullptr, NavigationAction::Forward, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, TheFormStartsFromTheRecord) {
  struct Row {
    const char* state;
    int state_selection;
    const char* gender;
    int gender_selection;
  };
  const Row rows[] = {
      {"New York", 0, "female", 2},
      {"", -1, "", 0},  // no state: the customer must choose one
      {"Atlantis", -1, "bogus", 0},
  };
  context_.user_info.first_name = "Ann";
  context_.user_info.zip_code = "12345-6789";
  context_.user_info.email = "ann@example.com";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    context_.user_info.state_display_name = row.state;
    context_.user_info.gender = row.gender;
    player_.OnPage(kDialogFormUsa).Focus(kFormGender).CloseWindow();
    EXPECT_EQ(Show(), PageResult::RegisterLater);
    const platform::PageRecord& page = player_.Pages().back();
    const platform::PageSnapshot& start = page.at_start;
    EXPECT_EQ(start[kFormState].items, (std::vector<std::string>{"New York", "Alaska", "New Mexico"}))
        << "the states in the file's order";
    EXPECT_EQ(start[kFormState].selection, row.state_selection);
    EXPECT_EQ(start[kFormGender].items,
              (std::vector<std::string>{" ", "Male", "Female", "Decline to state"}));
    EXPECT_EQ(start[kFormGender].selection, row.gender_selection);
    EXPECT_EQ(start[kFormFirstName].text, "Ann");
    EXPECT_EQ(start[kFormZipCode].text, "12345-6789");
    EXPECT_EQ(start[kFormEmail].text, "ann@example.com");
    EXPECT_EQ(page.at_end.dropped, kFormGender) << "a list opens when it gets the focus";
  }
  EXPECT_EQ(context_.user_info.gender, "bogus") << "the close box stores nothing";
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, EachCheckFailsOnceThenTheFormIsAccepted) {
  struct Step {
    const char* name;
    void (*fix)(platform::PageScript&);  // what the customer does before pressing Next
    int dialog;                          // what Next shows
    int focus;
  };
  const Step steps[] = {
      {"no e-mail address: the customer has none", [](platform::PageScript&) {}, kDialogEmailAddress, kIdOk},
      {"first name missing", [](platform::PageScript&) {}, kDialogAllFieldsRequired, kFormFirstName},
      {"first name a number", [](platform::PageScript& s) { s.Type(kFormFirstName, "2nd"); },
       kDialogAllFieldsRequired, kFormFirstName},
      {"last name missing", [](platform::PageScript& s) { s.Type(kFormFirstName, "Ann"); },
       kDialogAllFieldsRequired, kFormLastName},
      {"address missing", [](platform::PageScript& s) { s.Type(kFormLastName, "Lee"); },
       kDialogAllFieldsRequired, kFormAddress},
      {"city missing", [](platform::PageScript& s) { s.Type(kFormAddress, "1 Main St"); },
       kDialogAllFieldsRequired, kFormCity},
      {"state missing", [](platform::PageScript& s) { s.Type(kFormCity, "Albany"); },
       kDialogAllFieldsRequired, kFormState},
      {"zip code missing", [](platform::PageScript& s) { s.Choose(kFormState, "New York"); },
       kDialogAllFieldsRequired, kFormZipCode},
      {"e-mail address malformed",
       [](platform::PageScript& s) { s.Type(kFormZipCode, "1234").Type(kFormEmail, "ann@host"); },
       kDialogBadEmail, kFormEmail},
      {"zip code malformed", [](platform::PageScript& s) { s.Type(kFormEmail, "ann@example.com"); },
       kDialogBadZipCode, kFormZipCode},
      {"phone malformed",
       [](platform::PageScript& s) { s.Type(kFormZipCode, "12345 6789").Type(kFormPhone, "555-1212"); },
       kDialogBadPhone, kFormPhone},
  };
  context_.user_info.use = "BUSINESS";
  context_.user_info.address_type = "HOME";
  context_.user_info.phone_type = "WORK";
  context_.user_info.email_contact = 1;
  platform::PageScript& form = player_.OnPage(kDialogFormUsa);
  for (const Step& step : steps) {
    step.fix(form);
    form.Click(kIdOk).Inspect([&step](platform::Dialog& page) {
      SCOPED_TRACE(step.name);
      EXPECT_FALSE(page.Ended());
      EXPECT_EQ(page.FocusedControl(), step.focus);
    });
    if (step.dialog == kDialogEmailAddress) {
      player_.OnPage(step.dialog).Click(kEmailDeclinedBox).Click(kIdOk);
    } else {
      player_.OnPage(step.dialog).PressEnter();
    }
  }
  form.Type(kFormPhone, "(800) 555-1212").Click(kIdOk);

  EXPECT_EQ(Show(), PageResult::Next);
  std::vector<int> expected;
  for (const Step& step : steps) expected.push_back(step.dialog);
  EXPECT_EQ(MessagesShown(), expected);
  const platform::PageRecord& page = Page(kDialogFormUsa);
  EXPECT_EQ(page.at_end.selected_all, kFormPhone) << "the whole text of the field at fault was selected";
  EXPECT_EQ(page.at_end[kFormZipCode].text, "12345-6789") << "the accepted layout is shown";
  EXPECT_EQ(page.at_end[kFormPhone].text, "800-555-1212");
  const settings::UserInfo& user = context_.user_info;
  EXPECT_EQ(user.email, "ann@example.com");
  EXPECT_EQ(user.email_contact, 0) << "the customer said there was no address";
  EXPECT_EQ(user.first_name, "Ann");
  EXPECT_EQ(user.last_name, "Lee");
  EXPECT_EQ(user.address, "1 Main St");
  EXPECT_EQ(user.city, "Albany");
  EXPECT_EQ(user.state, "New York");
  EXPECT_EQ(user.state_display_name, "New York");
  EXPECT_EQ(user.state_abbreviation, "NY");
  EXPECT_EQ(user.zip_code, "12345-6789");
  EXPECT_EQ(user.phone, "800-555-1212");
  EXPECT_EQ(user.use, "");
  EXPECT_EQ(user.address_type, "");
  EXPECT_EQ(user.phone_type, "");
  EXPECT_FALSE(DataFileExists()) << "the form only changes the record";
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, CanadaAndGermanyAndTheOtherCountries) {
  struct Row {
    const char* abbreviation;
    int dialog;
    const char* zip;
    const char* phone;
    const char* stored_zip;
    const char* stored_phone;
  };
  const Row rows[] = {
      {"CAN", kDialogFormCanada, "v6w-1c3", "800.555.1212", "V6W 1C3", "800-555-1212"},
      {"DEU", kDialogFormGermany, "D-10115", "+49 (30) 1234", "D-10115", "+49 (30) 1234"},
      {"GBR", kDialogFormOther, "SW1A 1AA", "020 7946 0000", "SW1A 1AA", "020 7946 0000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.abbreviation);
    Country(row.abbreviation, "");
    context_.user_info.state = "Old State";
    context_.user_info.state_display_name = "Old State";
    context_.user_info.address3 = "Old Neighbourhood";
    platform::PageScript& script = player_.OnPage(row.dialog)
                                       .Type(kFormEmail, "ann@example.com")
                                       .Type(kFormFirstName, "Ann")
                                       .Type(kFormLastName, "Lee")
                                       .Type(kFormAddress, "1 Main St")
                                       .Type(kFormCity, "Town")
                                       .Type(kFormZipCode, row.zip)
                                       .Type(kFormPhone, row.phone);
    if (row.dialog == kDialogFormCanada) script.Choose(kFormState, "British Columbia");
    if (row.dialog == kDialogFormOther) script.Type(kFormState, "").Type(kFormAddress3, "");
    script.Click(kIdOk);
    EXPECT_EQ(Show(), PageResult::Next);
    const settings::UserInfo& user = context_.user_info;
    EXPECT_EQ(user.zip_code, row.stored_zip);
    EXPECT_EQ(user.phone, row.stored_phone);
    if (row.dialog == kDialogFormCanada) {
      EXPECT_EQ(user.state_abbreviation, "BC");
    } else {
      // No state list: the state texts and the third line are stored empty.
      EXPECT_EQ(user.state, "");
      EXPECT_EQ(user.state_display_name, "");
      EXPECT_EQ(user.address3, "");
    }
  }
  EXPECT_TRUE(MessagesShown().empty());
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, TheOtherCountriesFormStillRequiresThePostalCode) {
  Country("GBR", "United Kingdom");
  player_.OnPage(kDialogFormOther)
      .Type(kFormEmail, "ann@example.com")
      .Type(kFormFirstName, "Ann")
      .Type(kFormLastName, "Lee")
      .Type(kFormAddress, "1 Main St")
      .Type(kFormCity, "Town")
      .Click(kIdOk)
      .Inspect([](platform::Dialog& page) { EXPECT_EQ(page.FocusedControl(), kFormZipCode); })
      .Click(kIdcBack);
  player_.OnPage(kDialogAllFieldsRequired).CloseWindow();
  EXPECT_EQ(Show(), PageResult::Back);
  EXPECT_EQ(MessagesShown(), std::vector<int>{kDialogAllFieldsRequired});
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, TheDeclinedAddressHoldsForTheRunOnly) {
  // A later visit accepts an empty address without asking, until the program starts anew.
  FillUsa(player_.OnPage(kDialogFormUsa)).Type(kFormEmail, "").Click(kIdOk).Click(kIdOk);
  FillUsa(player_.OnPage(kDialogFormUsa)).Type(kFormEmail, "").Click(kIdOk);
  player_.OnPage(kDialogEmailAddress).Click(kEmailDeclinedBox).Click(kIdOk);
  EXPECT_EQ(Show(), PageResult::Next);
  EXPECT_EQ(Show(), PageResult::Next);
  EXPECT_EQ(MessagesShown(), std::vector<int>{kDialogEmailAddress});

  userinfo::ResetUserInfoPageState();
  FillUsa(player_.OnPage(kDialogFormUsa)).Type(kFormEmail, "").Click(kIdOk).PressEscape();
  player_.OnPage(kDialogEmailAddress).Click(kIdOk);
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_EQ(MessagesShown(), (std::vector<int>{kDialogEmailAddress, kDialogEmailAddress}));
  EXPECT_EQ(Page(kDialogFormUsa, 2).at_end.focus, kFormEmail);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, ATickFromAClosedQuestionDoesNotCountNextTime) {
  context_.user_info.email_contact = 1;
  FillUsa(player_.OnPage(kDialogFormUsa)).Type(kFormEmail, "").Click(kIdOk).Click(kIdOk).PressEscape();
  player_.OnPage(kDialogEmailAddress).Click(kEmailDeclinedBox).CloseWindow();
  player_.OnPage(kDialogEmailAddress).Click(kIdOk);
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_EQ(Page(kDialogEmailAddress, 0).result, kIdCancel);
  EXPECT_EQ(Page(kDialogEmailAddress, 1).result, kIdOk);
  EXPECT_EQ(context_.user_info.email_contact, 1);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, LeavingWithoutNextCopiesTheFormUnchecked) {
  for (const int button : {kIdcBack, kIdCancel}) {
    SCOPED_TRACE(button);
    context_.user_info.use = "PERSONAL";
    player_.OnPage(kDialogFormUsa)
        .Type(kFormZipCode, "not a zip")
        .Type(kFormFirstName, "2nd")
        .Choose(kFormGender, "Decline to state")
        .Click(button);
    EXPECT_EQ(Show(), pages::AsPageResult(button));
    const settings::UserInfo& user = context_.user_info;
    EXPECT_EQ(user.zip_code, "not a zip");
    EXPECT_EQ(user.first_name, "2nd");
    EXPECT_EQ(user.gender, "NONE");
    EXPECT_EQ(user.use, "");
  }
  EXPECT_TRUE(MessagesShown().empty());

  player_.OnPage(kDialogFormUsa).Type(kFormFirstName, "Changed").CloseWindow();
  EXPECT_EQ(Show(), PageResult::RegisterLater);
  EXPECT_EQ(context_.user_info.first_name, "2nd") << "the close box leaves the record alone";
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(UserInfoPageTest, TextsAreCutToTheirFieldsAndOtherwiseKeptByteForByte) {
  // 62 bytes, then a character of two that does not fit a 63-byte field.
  const std::string long_name = std::string(62, 'a') + "\xC3\xA9" + "tail";
  const std::string hostile = "<b>Lee</b>; rm -rf / $(reboot) \xFF\xFE %1";
  const std::string long_company = std::string(200, 'c');
  Country("GBR", "United Kingdom");
  player_.OnPage(kDialogFormOther)
      .Type(kFormEmail, "ann@example.com")
      .Type(kFormFirstName, long_name)
      .Type(kFormLastName, hostile)
      .Type(kFormCompany, long_company)
      .Type(kFormAddress, "1 Main St")
      .Type(kFormCity, "Town")
      .Type(kFormState, "\xE9tat")
      .Type(kFormZipCode, "12345678901234567890")
      .Click(kIdOk);
  EXPECT_EQ(Show(), PageResult::Next);
  const settings::UserInfo& user = context_.user_info;
  EXPECT_EQ(user.first_name, std::string(62, 'a'));
  EXPECT_EQ(user.last_name, hostile);
  EXPECT_EQ(user.company, std::string(127, 'c'));
  EXPECT_EQ(user.state, "\xE9tat");
  EXPECT_EQ(user.state_display_name, "\xE9tat");
  EXPECT_EQ(user.zip_code, "123456789012345");
  EXPECT_TRUE(player_.Problems().empty());
}

}  // namespace
