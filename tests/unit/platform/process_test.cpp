// Starting programs: the Windows splitting of a command line, arguments that
// arrive byte for byte with no shell in between, the Windows-like answers for
// programs that cannot run, and no started program left behind.
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/system_info.h"
#include "tests/support/program_recorder.h"
#include "tests/support/temp_root.h"

namespace {

using platform::kSwShowNormal;
using testing_support::RecordedArguments;
using testing_support::TempRoot;
using testing_support::WriteArgumentRecorder;
using testing_support::WriteScript;
using Arguments = std::vector<std::string>;

// Texts a shell would act on, and one that holds every byte but zero.
Arguments HostileArguments(const std::string& marker) {
  std::string every_byte;
  for (int c = 1; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
  return {"; touch " + marker,
          "$(touch " + marker + ")",
          "`touch " + marker + "`",
          "a b\tc",
          "\"quoted\" 'single'",
          "back\\slash\\",
          "",
          "--option",
          "\xff\xfe not UTF-8",
          every_byte};
}

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Row {
    const char* name;
    const char* line;
    Arguments expected;
  };
  const Row rows[] = {
      {"blanks and tabs separate", "run a  b\tc", {"run", "a", "b", "c"}},
      {"leading blanks are skipped", "  \trun x", {"run", "x"}},
      {"empty line", " ", {}},
      {"quoted program path with a blank", "\"/opt/my browser/run\" -new", {"/opt/my browser/run", "-new"}},
      {"program name takes no escapes", "/opt/a\\\"b c\" x", {"/opt/a\\b c", "x"}},
      {"quotes group an argument", "run \"a b\" c", {"run", "a b", "c"}},
      {"quotes inside an argument", "run x\"a b\"y", {"run", "xa by"}},
      {"2n backslashes before a quote", "run a\\\\\"b c\"", {"run", "a\\b c"}},
      {"2n+1 backslashes before a quote", "run a\\\\\\\"b", {"run", "a\\\"b"}},
      {"backslashes elsewhere are literal", "run a\\b\\\\c\\", {"run", "a\\b\\\\c\\"}},
      {"doubled quote inside quotes", "run \"a\"\"b\"", {"run", "a\"b"}},
      {"empty quoted argument", "run \"\" x", {"run", "", "x"}},
      {"unterminated quote runs to the end", "run \"a b", {"run", "a b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform::SplitCommandLine(row.line), row.expected);
  }
}

class ProcessTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_FALSE(testing_support::ChildProcessesRemain()) << "a started program was left as our child";
  }

  void UseOpener(const std::string& program) {
    platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
    overrides.opener = program;
    platform::SetSystemOverrides(overrides);
  }

  TempRoot root_;
  std::string marker_ = root_.path() + "/shell-ran";
};

TEST_F(ProcessTest, ArgumentsArriveAsGivenWithNoShellBetween) {
  const std::string program = WriteArgumentRecorder(root_.path(), "recorder");
  const Arguments given = HostileArguments(marker_);
  Arguments call{program};
  call.insert(call.end(), given.begin(), given.end());
  EXPECT_GT(platform::WinExecArguments(call, kSwShowNormal), 31u);
  EXPECT_EQ(RecordedArguments(program), given);
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

TEST_F(ProcessTest, WinExecSplitsItsLineAsWindowsDoes) {
  const std::string folder = root_.path() + "/a folder";
  std::filesystem::create_directories(folder);
  const std::string program = WriteArgumentRecorder(folder, "recorder");
  const std::string line = "\"" + program + "\" one \"two three\" four\\\"five ;touch " + marker_;
  EXPECT_GT(platform::WinExec(line.c_str(), kSwShowNormal), 31u);
  EXPECT_EQ(RecordedArguments(program), (Arguments{"one", "two three", "four\"five", ";touch", marker_}));
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

TEST_F(ProcessTest, WinExecAnswersForProgramsThatCannotRun) {
  testing_support::WriteFile(root_.File("not-executable"), "#!/bin/sh\ntouch " + marker_ + "\n");
  // The kernel cannot run a script without "#!"; execvp would have handed it to /bin/sh.
  WriteScript(root_.File("no-interpreter"), "touch " + marker_ + "\n");
  struct Row {
    const char* name;
    std::string line;
    platform::UINT expected;
  };
  const Row rows[] = {
      {"missing program", root_.path() + "/missing", platform::kErrorFileNotFound},
      {"missing program on the search path", "vexa-no-such-program-here", platform::kErrorFileNotFound},
      {"not executable", root_.path() + "/not-executable", platform::kErrorAccessDenied},
      {"no interpreter line", root_.path() + "/no-interpreter", platform::kWinExecBadFormat},
      {"empty line", "  ", platform::kErrorFileNotFound},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform::WinExec(row.line.c_str(), kSwShowNormal), row.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

TEST_F(ProcessTest, ShellExecuteGivesTheOpenerTheFileAsItsOneArgument) {
  const std::string opener = WriteArgumentRecorder(root_.path(), "opener");
  UseOpener(opener);
  const std::string link =
      "https://example.com/a b?x=1&y=\"2\";touch " + marker_ + " $(touch " + marker_ + ")";
  EXPECT_GT(platform::ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, kSwShowNormal), 32);
  EXPECT_EQ(RecordedArguments(opener), Arguments{link});
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

TEST_F(ProcessTest, ShellExecuteReportsAnOpenerThatCouldNotOpen) {
  struct Row {
    const char* name;
    int opener_exit;  // -1: no opener at all
    const char* verb;
    const char* file;
    std::intptr_t expected;  // 0: success, above 32
  };
  const Row rows[] = {
      {"opened", 0, "open", "https://example.com", 0},
      {"no verb means open", 0, nullptr, "https://example.com", 0},
      {"nothing to open it with", 4, "open", "https://example.com", platform::kSeErrNoAssociation},
      {"a required tool is missing", 3, "open", "https://example.com", platform::kSeErrNoAssociation},
      {"the file does not exist", 2, "open", "/nowhere/file.htm", platform::kSeErrFileNotFound},
      {"no opener installed", -1, "open", "https://example.com", platform::kSeErrNoAssociation},
      {"another verb", 0, "print", "https://example.com", platform::kSeErrNoAssociation},
      {"an empty file", 0, "open", "", platform::kSeErrFileNotFound},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name = "opener" + std::to_string(n++);
    UseOpener(row.opener_exit < 0 ? root_.path() + "/missing-opener"
                                  : WriteArgumentRecorder(root_.path(), name, row.opener_exit));
    const std::intptr_t answer =
        platform::ShellExecuteA(nullptr, row.verb, row.file, nullptr, nullptr, kSwShowNormal);
    if (row.expected == 0) {
      EXPECT_GT(answer, 32);
    } else {
      EXPECT_EQ(answer, row.expected);
    }
  }
}

TEST_F(ProcessTest, ShellExecuteStartsTheOpenerInTheGivenDirectory) {
  WriteScript(root_.File("opener"),
              "#!/bin/sh\npwd > \"$0.where.part\" && mv \"$0.where.part\" \"$0.where\"\n");
  UseOpener(root_.path() + "/opener");
  const std::string folder = root_.File("work/place");
  std::filesystem::create_directories(folder);
  EXPECT_GT(platform::ShellExecuteA(nullptr, "open", "x", nullptr, folder.c_str(), kSwShowNormal), 32);
  EXPECT_EQ(testing_support::ReadWhenPresent(root_.path() + "/opener.where"), folder + "\n");
  EXPECT_EQ(
      platform::ShellExecuteA(nullptr, "open", "x", nullptr, (folder + "/missing").c_str(), kSwShowNormal),
      platform::kSeErrPathNotFound);
}

TEST_F(ProcessTest, AnOpenerStillRunningCountsAsOpenedAndIsNotWaitedFor) {
  // Like a browser that stays in the foreground of the opener.
  WriteScript(root_.File("opener"),
              "#!/bin/sh\necho $$ > \"$0.pid.part\" && mv \"$0.pid.part\" \"$0.pid\"\nexec sleep 120\n");
  UseOpener(root_.path() + "/opener");
  EXPECT_GT(platform::ShellExecuteA(nullptr, "open", "https://example.com", nullptr, nullptr, kSwShowNormal),
            32);
  const std::optional<std::string> pid_text = testing_support::ReadWhenPresent(root_.path() + "/opener.pid");
  ASSERT_TRUE(pid_text.has_value());
  const pid_t pid = static_cast<pid_t>(std::stol(*pid_text));
  EXPECT_EQ(::kill(pid, 0), 0) << "the call returned while the opener still runs";
  ::kill(pid, SIGKILL);
}

}  // namespace
