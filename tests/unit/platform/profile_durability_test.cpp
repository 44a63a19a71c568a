// The data files hold registration state: no reader sees a torn file, a killed
// writer leaves the old or the new file whole, a normal exit loses nothing, and
// two processes writing different keys of one file lose neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/profile/private_profile.h"
#include "platform/profile/profile_document.h"
#include "platform/profile/profile_store.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempRoot;

constexpr std::size_t kBigValue = 256 * 1024;  // makes a torn write easy to catch

// A whole version of the file has the big value made of one letter and the tail line.
bool IsWholeVersion(const std::string& bytes) {
  const auto document = platform::ProfileDocument::Parse(bytes);
  const auto big = document.Value("s", "big");
  const auto tail = document.Value("s", "tail");
  if (!big || !tail || *tail != "end" || big->size() != kBigValue) return false;
  return big->find_first_not_of(big->front()) == std::string_view::npos;
}

pid_t Spawn(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(ProfileDurability, KilledWriterLeavesAWholeFileAndReadersNeverSeeATornOne) {
  TempRoot root;
  const std::string file = root.File("VEXA.INI");
  const std::string a(kBigValue, 'a'), b(kBigValue, 'b');
  ASSERT_TRUE(platform::WritePrivateProfileStringA("s", "big", a.c_str(), file.c_str()));
  ASSERT_TRUE(platform::WritePrivateProfileStringA("s", "tail", "end", file.c_str()));

  const pid_t writer = Spawn([&] {
    for (int i = 0;; ++i) {
      platform::WritePrivateProfileStringA("s", "big", (i % 2 ? a : b).c_str(), file.c_str());
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  int reads = 0;
  bool torn = false;
  while (!torn && std::chrono::steady_clock::now() < until) {
    torn = !IsWholeVersion(ReadFile(file));
    ++reads;
  }
  ::kill(writer, SIGKILL);
  WaitFor(writer);
  EXPECT_FALSE(torn) << "torn file seen at read " << reads;
  EXPECT_TRUE(IsWholeVersion(ReadFile(file)));
}

TEST(ProfileDurability, TwoWritersOfDifferentKeysLoseNeither) {
  TempRoot root;
  const std::string file = root.File("VEXA.INI");
  constexpr int kKeys = 150;
  auto writer = [&](char prefix) {
    return [&, prefix] {
      for (int i = 0; i < kKeys; ++i) {
        const std::string key = std::string(1, prefix) + std::to_string(i);
        platform::WritePrivateProfileStringA("shared", key.c_str(), key.c_str(), file.c_str());
      }
    };
  };
  const pid_t first = Spawn(writer('a'));
  const pid_t second = Spawn(writer('b'));
  EXPECT_EQ(WaitFor(first), 0);
  EXPECT_EQ(WaitFor(second), 0);

  platform::ForgetCachedProfiles();
  int missing = 0;
  for (const char prefix : {'a', 'b'}) {
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = std::string(1, prefix) + std::to_string(i);
      char value[16];
      platform::GetPrivateProfileStringA("shared", key.c_str(), "", value, sizeof value,
                                         file.c_str());
      if (key != value) ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
}

TEST(ProfileDurability, NormalExitWithoutFlushLosesNoWrite) {
  TempRoot root;
  const std::string file = root.File("VEXA.INI");
  const pid_t child = ::fork();
  if (child == 0) {
    platform::WritePrivateProfileStringA("Product Info (Vexa)", "registered flag", "1", file.c_str());
    std::exit(0);
  }
  EXPECT_EQ(WaitFor(child), 0);
  platform::ForgetCachedProfiles();
  EXPECT_EQ(platform::GetPrivateProfileIntA("Product Info (Vexa)", "registered flag", 0,
                                            file.c_str()),
            1u);
}

}  // namespace
