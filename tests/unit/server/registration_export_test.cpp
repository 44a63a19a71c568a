#include "server/registration_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "server/stamp_keys.h"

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

// The header: the three columns of the row, the program's 39 keys, the rest.
std::string Header() {
  std::string header = "id,received,version";
  for (const std::string_view key : receiver::kKnownStampKeys) header += "," + std::string(key);
  return header + ",other keys\r\n";
}

// A row's fields for the known keys: `values` by column number, the rest empty.
std::string KnownFields(const std::map<std::size_t, std::string>& values) {
  std::string fields;
  for (std::size_t column = 0; column < std::size(receiver::kKnownStampKeys); ++column) {
    fields += ",";
    if (values.contains(column)) fields += values.at(column);
  }
  return fields;
}

TEST(RegistrationsCsv, KnownKeysHaveAColumnEachInAnyCaseAndTheRestShareOne) {
  const std::string table = receiver::RegistrationsCsv({
      Stored(1, {{"Serial Number", "S1"}, {"FirstName", "Ada"}}),
      Stored(2, {{"FirstName", "Grace"}, {"Q1", "yes"}, {"Q2", "a=b"}}),
      Stored(3, {{"Q1", "no"}, {"serial number", "S3"}, {"Run Count", "1"}}),
  });
  EXPECT_EQ(table, Header() +
                       "1,2026-12-13 10:00:01,1.0" + KnownFields({{28, "S1"}, {2, "Ada"}}) + ",\r\n" +
                       "2,2026-12-13 10:00:02,1.0" + KnownFields({{2, "Grace"}}) + ",\"Q1=yes\nQ2=a=b\"\r\n" +
                       "3,2026-12-13 10:00:03,1.0" + KnownFields({{28, "S3"}, {0, "1"}}) + ",Q1=no\r\n");
  EXPECT_EQ(receiver::RegistrationsCsv({}), Header());
  // The column of the rest is quoted and kept from formulas like any other.
  EXPECT_EQ(receiver::RegistrationsCsv({Stored(4, {{"+Q", "1"}, {"R", "a,b"}})}),
            Header() + "4,2026-12-13 10:00:04,1.0" + KnownFields({}) + ",\"'+Q=1\nR=a,b\"\r\n");
}

// Twenty stamps of 10,000 keys each made a table 200,042 columns wide.
TEST(RegistrationsCsv, ManyOddKeysKeepTheTableAtItsColumns) {
  std::vector<StoredRegistration> registrations;
  for (int id = 1; id <= 20; ++id) {
    std::vector<receiver::StampEntry> entries;
    for (int key = 0; key < 10000; ++key) entries.push_back({std::to_string(id) + "-" + std::to_string(key), "x"});
    registrations.push_back(Stored(id, std::move(entries)));
  }
  const std::string table = receiver::RegistrationsCsv(registrations);
  const std::string header = table.substr(0, table.find("\r\n"));
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 42);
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
    const std::string table = receiver::RegistrationsCsv({Stored(7, {{"City", row.value}})});
    EXPECT_EQ(table, Header() + "7,2026-12-13 10:00:07,1.0" + KnownFields({{9, row.field}}) + ",\r\n");
  }
}

}  // namespace
