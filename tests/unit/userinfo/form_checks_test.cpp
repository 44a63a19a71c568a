// The customer form's checks over plain entries, with no page: the variant of a
// country, the required fields in their order, and the formats with what each
// stores.
#include "userinfo/form_checks.h"

#include <gtest/gtest.h>

#include "resources/control_ids.h"

namespace {

using namespace resources;
using userinfo::FormEntries;
using userinfo::FormField;

TEST(FormVariant, ChosenByTheCountryIgnoringLetterCase) {
  struct Row {
    const char* country;
    int dialog;
  };
  const Row rows[] = {
      {"USA", kDialogFormUsa},     {"usa", kDialogFormUsa},    {"CAN", kDialogFormCanada},
      {"DEU", kDialogFormGermany}, {"fra", kDialogFormFrance}, {"FXX", kDialogFormFrance},
      {"GBR", kDialogFormOther},   {"", kDialogFormOther},     {"US", kDialogFormOther},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.country);
    EXPECT_EQ(userinfo::FormVariant(row.country), row.dialog);
  }
}

TEST(ReadsAsNumber, AsTheStandardDecimalReadingTakesANumber) {
  struct Row {
    const char* text;
    bool number;
  };
  const Row rows[] = {
      {"2nd", true},   {" \t-3 x", true}, {"+7", true},   {"0009", true}, {"99999999999999999999", true},
      {"0abc", false}, {"-0", false},     {"Ann", false}, {"", false},    {"- 3", false},
      {"x2", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(userinfo::ReadsAsNumber(row.text), row.number);
  }
}

FormEntries Filled() {
  FormEntries entries;
  entries.country_abbreviation = "USA";
  entries.email = {true, "ann@example.com"};
  entries.first_name = {true, "Ann"};
  entries.last_name = {true, "Lee"};
  entries.address = {true, "1 Main St"};
  entries.city = {true, "Albany"};
  entries.state = {true, "New York"};
  entries.state_is_list = true;
  entries.zip_code = {true, "12345"};
  entries.zip_code_text = "12345";
  return entries;
}

TEST(FirstMissingField, TheFirstEmptyOrNumberFieldInOrder) {
  struct Row {
    const char* name;
    void (*change)(FormEntries&);
    int control;
  };
  const Row rows[] = {
      {"all filled", [](FormEntries&) {}, 0},
      {"first name empty", [](FormEntries& e) { e.first_name.text.clear(); }, kFormFirstName},
      {"first name a number", [](FormEntries& e) { e.first_name.text = "2nd"; }, kFormFirstName},
      {"a name beginning with 0", [](FormEntries& e) { e.first_name.text = "0mar"; }, 0},
      {"last name a negative number", [](FormEntries& e) { e.last_name.text = " -3"; }, kFormLastName},
      {"address", [](FormEntries& e) { e.address.text.clear(); }, kFormAddress},
      {"city", [](FormEntries& e) { e.city.text.clear(); }, kFormCity},
      {"state list", [](FormEntries& e) { e.state.text.clear(); }, kFormState},
      {"state edit is not required",
       [](FormEntries& e) {
         e.state.text.clear();
         e.state_is_list = false;
       },
       0},
      {"zip code", [](FormEntries& e) { e.zip_code.text.clear(); }, kFormZipCode},
      {"all empty: the first name first",
       [](FormEntries& e) {
         for (FormField* field : {&e.first_name, &e.last_name, &e.address, &e.city, &e.state, &e.zip_code}) {
           field->text.clear();
         }
       },
       kFormFirstName},
      {"then the last name",
       [](FormEntries& e) {
         for (FormField* field : {&e.last_name, &e.address, &e.city, &e.state, &e.zip_code})
           field->text.clear();
       },
       kFormLastName},
      {"then the address",
       [](FormEntries& e) {
         for (FormField* field : {&e.address, &e.city, &e.state, &e.zip_code}) field->text.clear();
       },
       kFormAddress},
      {"then the city",
       [](FormEntries& e) {
         for (FormField* field : {&e.city, &e.state, &e.zip_code}) field->text.clear();
       },
       kFormCity},
      {"then the state",
       [](FormEntries& e) {
         for (FormField* field : {&e.state, &e.zip_code}) field->text.clear();
       },
       kFormState},
      {"a field that cannot be used ends the test",
       [](FormEntries& e) {
         e.address = {false, ""};
         e.zip_code.text.clear();
       },
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FormEntries entries = Filled();
    row.change(entries);
    EXPECT_EQ(userinfo::FirstMissingField(entries), row.control);
  }
}

TEST(NeedsEmailQuestion, OnlyForAMissingAddressNotDeclined) {
  FormEntries entries = Filled();
  EXPECT_FALSE(userinfo::NeedsEmailQuestion(entries, false));
  entries.email.text.clear();
  EXPECT_TRUE(userinfo::NeedsEmailQuestion(entries, false));
  EXPECT_FALSE(userinfo::NeedsEmailQuestion(entries, true));
  entries.email = {false, "ann@example.com"};  // a field that cannot be read reads as nothing
  EXPECT_TRUE(userinfo::NeedsEmailQuestion(entries, false));
}

TEST(CheckFieldFormats, ChecksInOrderAndStoresZipAndPhoneAsTheyWereRead) {
  struct Row {
    const char* name;
    const char* country;
    const char* email;
    const char* zip;
    const char* phone;
    int dialog;
    int control;
    const char* stored_zip;  // "old": not reached
    const char* stored_phone;
  };
  const Row rows[] = {
      {"all accepted and normalised", "USA", "", "123456789", "(800) 555-1212", 0, 0, "12345-6789",
       "800-555-1212"},
      {"lower-case country is checked too", "usa", "a@b.cc", " 12345 ", "1-800-555-1212", 0, 0, "12345",
       "800-555-1212"},
      {"bad e-mail first: nothing stored", "USA", "ann@host", "1234", "x", kDialogBadEmail, kFormEmail, "old",
       "old"},
      {"bad zip code", "USA", "", "1234", "x", kDialogBadZipCode, kFormZipCode, "1234", "old"},
      {"bad phone after a good zip code", "USA", "", "12345 - 6789", "555-1212", kDialogBadPhone, kFormPhone,
       "12345-6789", "555-1212"},
      {"Canadian postal code", "CAN", "", "v6w-1c3", "800.555.1212", 0, 0, "V6W 1C3", "800-555-1212"},
      {"bad Canadian postal code", "CAN", "", "D6W 1C3", "", kDialogBadPostalCode, kFormZipCode, "D6W 1C3",
       "old"},
      {"other countries as typed", "DEU", "", "D-10115 x", "+49 30 1234", 0, 0, "D-10115 x", "+49 30 1234"},
      {"no country: as typed", "", "", "abc", "abc", 0, 0, "abc", "abc"},
      {"empty fields pass", "USA", "", "", "", 0, 0, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FormEntries entries = Filled();
    entries.country_abbreviation = row.country;
    entries.email.text = row.email;
    entries.zip_code_text = row.zip;
    entries.phone = row.phone;
    settings::UserInfo record;
    record.zip_code = "old";
    record.phone = "old";
    const userinfo::FormatFault fault = userinfo::CheckFieldFormats(entries, record);
    EXPECT_EQ(fault.dialog, row.dialog);
    EXPECT_EQ(fault.control, row.control);
    EXPECT_EQ(record.zip_code, row.stored_zip);
    EXPECT_EQ(record.phone, row.stored_phone);
  }
}

}  // namespace
