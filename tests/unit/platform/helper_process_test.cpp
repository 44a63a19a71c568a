// Helper processes: started without a shell, heard over their socket, and
// always ended and reaped together with whatever they started.
#include "platform/process/helper_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_root.h"

namespace {

using platform::HelperProcess;
using platform::ReceiveResult;

// Reads until the helper closes its end or `seconds` pass.
std::string ReceiveAll(HelperProcess& helper, int seconds = 5) {
  std::string bytes;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < give_up) {
    const ReceiveResult result = helper.Receive(bytes, 100);
    if (result == ReceiveResult::Closed || result == ReceiveResult::Failed) break;
  }
  return bytes;
}

// A process that no longer runs: gone, or a zombie nobody has collected yet.
bool Running(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(HelperProcess, ProgramThatCannotStartGivesNone) {
  EXPECT_EQ(HelperProcess::Start("/nonexistent/helper", {}), nullptr);
}

TEST(HelperProcess, RequestGoesInAndTheAnswerComesBackOnItsChannel) {
  // The helper reads its request from descriptor 3 and writes its answer there.
  auto helper = HelperProcess::Start("/bin/sh", {"-c", "read line <&3; echo \"got $line\" >&3"});
  ASSERT_NE(helper, nullptr);
  ASSERT_TRUE(helper->Send("hello\n"));
  helper->EndSending();
  EXPECT_EQ(ReceiveAll(*helper), "got hello\n");
  std::optional<platform::HelperExit> ended;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = helper->Ended();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->exited);
  EXPECT_EQ(ended->code, 0);
}

TEST(HelperProcess, ExitCodeAndSignalAreTold) {
  struct Case {
    const char* script;
    bool exited;
    int code;
    int signal;
  };
  const Case cases[] = {
      {"exit 3", true, 3, 0},
      {"kill -ABRT $$", false, 0, SIGABRT},
      // Ignored by the program (as below) does not mean ignored by the helper.
      {"kill -PIPE $$", false, 0, SIGPIPE},
  };
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.script);
    auto helper = HelperProcess::Start("/bin/sh", {"-c", row.script});
    ASSERT_NE(helper, nullptr);
    std::optional<platform::HelperExit> ended;
    for (int i = 0; i < 250 && !ended; ++i) {
      ended = helper->Ended();
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->exited, row.exited);
    EXPECT_EQ(ended->code, row.code);
    EXPECT_EQ(ended->signal, row.signal);
  }
  sigaction(SIGPIPE, &previous, nullptr);
}

TEST(HelperProcess, KillEndsTheHelperAndEverythingItStarted) {
  // The helper starts a process of its own that would outlive it, and tells its id.
  auto helper = HelperProcess::Start("/bin/sh", {"-c", "sleep 60 & echo $! >&3; exec sleep 60"});
  ASSERT_NE(helper, nullptr);
  std::string bytes;
  for (int i = 0; i < 50 && bytes.find('\n') == std::string::npos; ++i) (void)helper->Receive(bytes, 100);
  const int started = std::stoi(bytes);
  ASSERT_TRUE(Running(started));
  EXPECT_FALSE(helper->Ended());

  helper->Kill();

  std::optional<platform::HelperExit> ended = helper->Ended();
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->signal, SIGKILL);
  for (int i = 0; i < 100 && Running(started); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(Running(started));
  helper->Kill();  // again: nothing left to do
}

// A program that starts the helper and is then killed: the helper goes with
// it, also when the program died before the helper could tie itself to it.
TEST(HelperProcess, HelperEndsWithItsProgramWhateverEndsIt) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
  } rows[] = {{"program_killed_after_the_helper_tied_itself", {}},
              {"program_killed_before_the_helper_tied_itself", {"300"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      close(report[0]);
      auto helper = HelperProcess::Start(PROGRAM_BOUND_HELPER_PATH, row.arguments);
      std::string bytes;
      for (int i = 0; helper != nullptr && i < 50 && bytes.find('\n') == std::string::npos; ++i) {
        (void)helper->Receive(bytes, 100);
      }
      (void)!write(report[1], bytes.data(), bytes.size());
      close(report[1]);
      pause();  // until killed, which runs no destructor
      _exit(0);
    }
    close(report[1]);
    std::string bytes(32, '\0');
    const ssize_t got = read(report[0], bytes.data(), bytes.size());
    close(report[0]);
    kill(program, SIGKILL);
    ASSERT_EQ(waitpid(program, nullptr, 0), program);
    ASSERT_GT(got, 0);
    const int helper = std::atoi(bytes.c_str());
    ASSERT_GT(helper, 0);
    for (int i = 0; i < 150 && Running(helper); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Running(helper));
    if (Running(helper)) kill(helper, SIGKILL);
  }
}

TEST(HelperProcess, HelperThatCrashesLeavesNoCoreFile) {
  // In a process of its own: the limits are for the rest of its life.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::ForbidCoreFiles();
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    _exit(limit.rlim_cur == 0 && limit.rlim_max == 0 && prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(HelperProcess, HelperIsFoundBesideTheProgramUnlessTheTestsSayElsewhere) {
  const std::string own = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(platform::HelperProgramPath("vexa_helper"), own + "/vexa_helper");
  testing_support::TempRoot root;
  platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
  overrides.program_directory = "/opt/vexa";
  platform::SetSystemOverrides(overrides);
  EXPECT_EQ(platform::HelperProgramPath("vexa_helper"), "/opt/vexa/vexa_helper");
}

}  // namespace
