// Edits are kept per file and written at a flush: a read sees the file on disk
// with this process's edits on top, the edits land on what another process wrote,
// and nothing is lost when the process ends or forks without a flush.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/profile/private_profile.h"
#include "platform/profile/profile_store.h"
#include "tests/support/temp_root.h"

extern char** environ;

namespace {

using platform::GetPrivateProfileStringA;
using platform::WritePrivateProfileStringA;
using testing_support::ReadFile;
using testing_support::TempRoot;
using testing_support::WriteFile;

class ProfileWriteBack : public ::testing::Test {
 protected:
  std::string Read(const char* key) {
    char value[64];
    GetPrivateProfileStringA("s", key, "(none)", value, sizeof value, file.c_str());
    return value;
  }
  TempRoot root;
  std::string file = root.File("VEXA.INI");
};

int WaitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A new program, not a fork: it has its own exit handlers and pending edits.
int RunWriter(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(PROFILE_WRITER_PATH)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, PROFILE_WRITER_PATH, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return WaitFor(pid);
}

TEST_F(ProfileWriteBack, ProcessEndingWithoutFlushLosesNoWrite) {
  for (const char* end : {"exit", "return", "late"}) {
    SCOPED_TRACE(end);
    ASSERT_EQ(RunWriter({file, "s", "k", end, end}), 0);
    platform::ForgetCachedProfiles();
    EXPECT_EQ(Read("k"), end);
  }
  // Written by a static destructor that ran after the exit flush.
  EXPECT_EQ(Read("late"), "1");
}

TEST_F(ProfileWriteBack, EditsLandOnWhatAnotherProcessWrote) {
  WriteFile(file, "[s]\r\nold=1\r\n");
  ASSERT_EQ(Read("old"), "1");
  ASSERT_TRUE(WritePrivateProfileStringA("s", "mine", "2", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("s", "old", nullptr, file.c_str()));
  EXPECT_EQ(Read("old"), "(none)");

  WriteFile(file, "[s]\r\nold=1\r\ntheirs=3\r\n");  // another process's write
  EXPECT_EQ(Read("theirs"), "3");
  EXPECT_EQ(Read("mine"), "2");
  EXPECT_EQ(Read("old"), "(none)");

  (void)WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  EXPECT_EQ(ReadFile(file), "[s]\r\ntheirs=3\r\nmine=2\r\n");
}

// Had the edits been written at once, the deletion would have taken them along.
TEST_F(ProfileWriteBack, DeletingTheFileTakesItsPendingEditsAlong) {
  WriteFile(file, "[s]\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "v", file.c_str()));
  ASSERT_EQ(::unlink(file.c_str()), 0);
  EXPECT_EQ(Read("k"), "(none)");
  (void)WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST_F(ProfileWriteBack, ChildProcessReadsWhatItsParentWrote) {
  WriteFile(file, "[s]\r\n");  // an existing file, whose edits wait for a flush
  ASSERT_EQ(Read("k"), "(none)");
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "parent", file.c_str()));
  const pid_t child = ::fork();
  if (child == 0) ::_exit(ReadFile(file) == "[s]\r\nk=parent\r\n" ? 0 : 1);
  EXPECT_EQ(WaitFor(child), 0);
}

TEST_F(ProfileWriteBack, ForgettingTheCacheWritesPendingEdits) {
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "v", file.c_str()));
  platform::ForgetCachedProfiles();
  EXPECT_EQ(ReadFile(file), "[s]\r\nk=v\r\n");
}

// A missing file is remembered as missing while its folder stays as it was; each
// way another program can make it shows at the next read.
TEST_F(ProfileWriteBack, AFileMadeByAnotherProgramIsSeenAfterItWasMissing) {
  const std::string other = root.File("other.ini");
  const std::string made_elsewhere = root.File("made elsewhere");
  const struct {
    const char* how;
    std::function<void()> make;
    const char* expected;
  } ways[] = {
      {"written in place", [&] { WriteFile(file, "[s]\nk=in place\n"); }, "in place"},
      {"renamed into place",
       [&] {
         WriteFile(other, "[s]\nk=renamed\n");
         ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
       },
       "renamed"},
      {"linked into place",
       [&] {
         WriteFile(made_elsewhere, "[s]\nk=linked\n");
         ASSERT_EQ(::link(made_elsewhere.c_str(), file.c_str()), 0);
       },
       "linked"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    ::unlink(file.c_str());
    ::unlink(made_elsewhere.c_str());
    EXPECT_EQ(Read("k"), "(none)");
    EXPECT_EQ(Read("k"), "(none)");
    way.make();
    EXPECT_EQ(Read("k"), way.expected);
    // And gone again.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    EXPECT_EQ(Read("k"), "(none)");
  }
  // A write to a file remembered as missing makes it.
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "mine", file.c_str()));
  EXPECT_EQ(Read("k"), "mine");
  platform::ForgetCachedProfiles();
  EXPECT_EQ(ReadFile(file), "[s]\r\nk=mine\r\n");
}

}  // namespace
