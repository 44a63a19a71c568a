#include "server/registration_export.h"

#include <gtest/gtest.h>

namespace {

using receiver::StoredRegistration;

StoredRegistration Stored(std::int64_t id, std::vector<receiver::StampEntry> entries) {
  StoredRegistration registration;
  registration.id = id;
  registration.received = "2026-12-13 10:00:0" + std::to_string(id);
  registration.version = "1.0";
  registration.entries = std::move(entries);
  return registration;
}

TEST(RegistrationsCsv, AColumnPerKeyInTheOrderFirstNamedAndEmptyFieldsForMissingKeys) {
  const std::string table = receiver::RegistrationsCsv({
      Stored(1, {{"Serial Number", "S1"}, {"FirstName", "Ada"}}),
      Stored(2, {{"FirstName", "Grace"}, {"Q1", "yes"}}),
      Stored(3, {{"Q1", "no"}, {"Serial Number", "S3"}, {"firstname", "lower"}}),
  });
  EXPECT_EQ(table,
            "id,received,version,Serial Number,FirstName,Q1,firstname\r\n"
            "1,2026-12-13 10:00:01,1.0,S1,Ada,,\r\n"
            "2,2026-12-13 10:00:02,1.0,,Grace,yes,\r\n"
            "3,2026-12-13 10:00:03,1.0,S3,,no,lower\r\n");
  EXPECT_EQ(receiver::RegistrationsCsv({}), "id,received,version\r\n");
}

TEST(RegistrationsCsv, ValuesAreQuotedAsNeededAndFormulasStayText) {
  struct Row {
    const char* name;
    std::string value;
    std::string field;
  } rows[] = {
      {"plain", "Springfield", "Springfield"},
      {"empty", "", ""},
      {"comma", "Smith, Jr.", "\"Smith, Jr.\""},
      {"quote", "the \"Engine\"", "\"the \"\"Engine\"\"\""},
      {"line_break", "line 1\r\nline 2", "\"line 1\r\nline 2\""},
      {"edge_blank", " padded ", "\" padded \""},
      {"utf8", "Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"formula", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"plus", "+1 555 0142", "\"'+1 555 0142\""},
      {"minus", "-2+3", "\"'-2+3\""},
      {"at", "@SUM(A1)", "\"'@SUM(A1)\""},
      {"tab", "\tcmd", "\"'\tcmd\""},
      {"inner_equals", "a=b", "a=b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string table = receiver::RegistrationsCsv({Stored(7, {{"Note", row.value}})});
    EXPECT_EQ(table, "id,received,version,Note\r\n7,2026-12-13 10:00:07,1.0," + row.field + "\r\n");
  }
}

}  // namespace
