// The program's arguments as the switches are searched in them: whatever
// follows the program's own path in the process's argument list.
#include "platform/system/program_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JoinProgramArguments, LeavesTheProgramsPathOut) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string list;
    const char* arguments;
  };
  const Row rows[] = {
      {"a path that names a switch, no arguments", "/opt/reminder/vexa-register\0"s, ""},
      {"a path with a blank, then a switch", "/opt/a b/chained/run\0/chained\0"s, "/chained"},
      {"arguments joined by one blank", "run\0/remin\0der\0"s, "/remin der"},
      {"an argument with a blank kept as it is", "run\0a /nonregonly\0"s, "a /nonregonly"},
      {"an empty argument", "run\0\0x\0"s, " x"},
      {"no terminator after the last argument", "run\0/reminder"s, "/reminder"},
      {"only a path without a terminator", "/opt/reminder/run"s, ""},
      {"nothing at all", ""s, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform::JoinProgramArguments(row.list), row.arguments);
  }
}

}  // namespace
