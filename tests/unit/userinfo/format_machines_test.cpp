#include "userinfo/format_machines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using userinfo::FormatMachine;

struct MachineCase {
  const char* text;
  bool valid;
};

void ExpectVerdicts(int (*check)(const char*), std::initializer_list<MachineCase> cases) {
  for (const MachineCase& row : cases) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    EXPECT_EQ(check(row.text), row.valid ? 1 : 0);
  }
}

TEST(FormatMachines, TablesAreClosedAndTheirDeadStatesAbsorb) {
  for (const FormatMachine* machine :
       {&userinfo::kEmailMachine, &userinfo::kUsZipCodeMachine,
        &userinfo::kCanadianPostalCodeMachine, &userinfo::kPhoneNumberMachine}) {
    for (int c = 0; c < 256; ++c) EXPECT_LT(machine->classes[c], machine->class_count);
    for (int state = 0; state < machine->state_count; ++state) {
      for (int input = 0; input < machine->class_count; ++input) {
        const int next = machine->transitions[state * machine->class_count + input];
        EXPECT_GE(next, 0);
        EXPECT_LT(next, machine->state_count);
        if (state == machine->dead_state) {
          EXPECT_EQ(next, machine->dead_state);
        }
      }
    }
    EXPECT_FALSE(userinfo::IsAcceptingState(*machine, 0));
    EXPECT_FALSE(userinfo::IsAcceptingState(*machine, machine->dead_state));
  }
}

TEST(FormatMachines, EmailAddress) {
  ExpectVerdicts(userinfo::IsValidEmailAddress, {
      {"user@example.com", true},
      {"first.middle.last@mail.example.co.uk", true},
      {"a@b.c", true},
      {"user+tag@example-mail.com", true},
      {"j\xC3\xBCrgen@b\xC3\xBC" "cher.de", true},  // bytes above 0x7F are address characters
      {"user@example", false},                       // one domain label
      {".user@example.com", false},
      {"user.@example.com", false},
      {"user@example.com.", false},
      {"user..name@example.com", false},
      {"user@example..com", false},
      {"user name@example.com", false},
      {"\"user\"@example.com", false},
      {"user@[192.168.0.1]", false},
      {"user@exa@mple.com", false},
      {"user@example.com\r", false},
      {"user@example.com\t", false},
      {"user\\@example.com", false},
      {"@example.com", false},
      {"user@", false},
      {"", false},
  });
  EXPECT_EQ(userinfo::IsValidEmailAddress(nullptr), 0);
}

TEST(FormatMachines, UsZipCode) {
  ExpectVerdicts(userinfo::IsValidUsZipCode, {
      {"12345", true},
      {"123456789", true},
      {"12345-6789", true},
      {"12345 6789", true},
      {"12345 - 6789", true},
      {"  12345  ", true},
      {"1 2 3 4 5", true},
      {"1234", false},
      {"123456", false},
      {"12345-", false},
      {"12345-678", false},
      {"12345--6789", false},
      {"1234-56789", false},
      {"12345-67890", false},
      {"1234a", false},
      {"-12345", false},
      {"", false},
  });
}

TEST(FormatMachines, CanadianPostalCode) {
  ExpectVerdicts(userinfo::IsValidCanadianPostalCode, {
      {"V6W 1C3", true},
      {"V6W1C3", true},
      {"v6w-1c3", true},
      {"V 6 W 1 C 3", true},
      {"  K1A 0B1  ", true},
      {"K1A  0B1", true},
      {"A1Z 1W1", true},  // W and Z after the first letter
      {"W6W 1C3", false},
      {"Z6W 1C3", false},
      {"D6W 1C3", false},
      {"V6F 1C3", false},
      {"V6W 1I3", false},
      {"V6O 1C3", false},
      {"Q6W 1C3", false},
      {"V6U 1C3", false},
      {"V6W 1C3A", false},
      {"V6W 1C34", false},
      {"V6W 1C", false},
      {"V6W_1C3", false},
      {"", false},
  });
}

TEST(FormatMachines, PhoneNumber) {
  ExpectVerdicts(userinfo::IsValidPhoneNumber, {
      {"800-555-1212", true},
      {"(800) 555-1212", true},
      {"1-800-555-1212", true},
      {"1 (800) 555-1212", true},
      {"8005551212", true},
      {"800.555.1212", true},
      {"800) 555-1212", true},
      {"1(800)555-1212", true},
      {"18005551212", true},
      {"  800 555 1212", true},
      {"800/555\\1212", true},
      {"012-555-1212", true},  // an area code may begin with 0
      {"(800)-555-1212", false},
      {"(800) -555-1212", true},  // a blank between ")" and a separator lets it pass
      {" (800) 555-1212", false},
      {"800-555-1212 ", false},
      {"800-555-12123", false},
      {"1-100-555-1212", false},
      {"(100) 555-1212", false},
      {"800--555-1212", false},
      {"555-1212", false},
      {"800-555-121", false},
      {"800-555-1212x", false},
      {"", false},
  });
}

struct FormatCase {
  const char* text;
  const char* expected;
};

void ExpectFormatted(void (*format)(const char*, char*, std::size_t),
                     std::initializer_list<FormatCase> cases) {
  for (const FormatCase& row : cases) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    char output[256];
    std::memset(output, 'x', sizeof output);
    format(row.text, output, sizeof output);
    EXPECT_STREQ(output, row.expected);
    EXPECT_EQ(output[sizeof output - 1], '\0');  // the whole output is zero-filled
  }
}

TEST(FormatMachines, NormalisersWriteTheLayoutTheMessagesShow) {
  ExpectFormatted(userinfo::FormatUsZipCode, {
      {"12345", "12345"},
      {"  12345  ", "12345"},
      {"123456789", "12345-6789"},
      {"12345 6789", "12345-6789"},
      {"12345 - 6789", "12345-6789"},
      {"12345-6789", "12345-6789"},
  });
  ExpectFormatted(userinfo::FormatCanadianPostalCode, {
      {"V6W 1C3", "V6W 1C3"},
      {"V6W1C3", "V6W 1C3"},
      {"v6w-1c3", "V6W 1C3"},
      {" v 6 w 1 c 3 ", "V6W 1C3"},
  });
  ExpectFormatted(userinfo::FormatPhoneNumber, {
      {"1(800)555-1212", "800-555-1212"},
      {"(800) 555-1212", "800-555-1212"},
      {"1 (800) 555-1212", "800-555-1212"},
      {"8005551212", "800-555-1212"},
      {"800.555.1212", "800-555-1212"},
      {"800) 555-1212", "800-555-1212"},
      {"18005551212", "800-555-1212"},
      {"  800 555 1212", "800-555-1212"},
      {"012-515-1212", "012-515-1212"},
      {"1 (800) -555-1212", "800-555-1212"},  // two separators after the area code
  });
}

TEST(FormatMachines, NormalisersLeaveTheOutputAloneWithoutTextAndNeverOverrun) {
  char output[8] = "keep";
  userinfo::FormatPhoneNumber("", output, sizeof output);
  EXPECT_STREQ(output, "keep");
  userinfo::FormatUsZipCode(nullptr, output, sizeof output);
  EXPECT_STREQ(output, "keep");

  char small[6];
  std::memset(small, 'x', sizeof small);
  userinfo::FormatPhoneNumber("800-555-1212", small, sizeof small);
  EXPECT_STREQ(small, "800-5");
}

}  // namespace
