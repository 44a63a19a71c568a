// Paths, the program's existence test, temporary files and library names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/fixed_text.h"
#include "platform/files/paths.h"
#include "platform/files/temp_files.h"
#include "platform/library/library.h"
#include "platform/system/guid.h"
#include "platform/system/language.h"
#include "tests/support/temp_root.h"

namespace {

using namespace platform;
using testing_support::TempRoot;

TEST(Paths, FullPathResolvesAgainstCurrentDirectory) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string here = cwd;
  struct Row {
    const char* name;
    std::string expected;
  } rows[] = {
      {"vexa32.ini", here + "/vexa32.ini"},
      {"./a/../b.ini", here + "/b.ini"},
      {"/x//y/./z", "/x/y/z"},
      {"/../..", "/"},
      {"/dir/", "/dir/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char buffer[kMaxPath];
    char* file_part = nullptr;
    const DWORD length = GetFullPathNameA(row.name, sizeof buffer, buffer, &file_part);
    EXPECT_EQ(length, row.expected.size());
    EXPECT_EQ(std::string(buffer), row.expected);
  }
  char tiny[4];
  EXPECT_EQ(GetFullPathNameA("/abcdef", sizeof tiny, tiny, nullptr), 8u);  // size needed
  EXPECT_EQ(GetFullPathNameA("", sizeof tiny, tiny, nullptr), 0u);
}

TEST(Paths, ExistenceTestAsTheProgramUsesIt) {
  TempRoot root;
  const std::string file = root.File("present.ini");
  testing_support::WriteFile(file, "");
  EXPECT_TRUE(FileExists(file.c_str()));
  EXPECT_TRUE(FileExists(root.path().c_str()));  // any kind of object passes
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(FileExists((root.path() + "/absent.ini").c_str()));
  // A full path of 260 characters or more does not pass, even if it exists.
  std::string deep = root.path();
  while (deep.size() < 300) deep += "/dddddddddddddddddddd";
  ASSERT_EQ(::system(("mkdir -p '" + deep + "'").c_str()), 0);
  EXPECT_FALSE(FileExists(deep.c_str()));
}

// The program's own path is the one it was started by only while that path
// names the running file: a link beside a product's settings file counts, a
// path to anything else (argv[0] can be anything) does not.
TEST(Paths, ProgramPathStartedAsKeepsLinksToTheRunningFileOnly) {
  TempRoot root;
  const std::string executable = root.File("install/vexa-register");
  const std::string other = root.File("install/other-program");
  testing_support::WriteFile(executable, "program");
  testing_support::WriteFile(other, "other");
  const std::string product = root.File("product/vexa32.ini");
  testing_support::WriteFile(product, "");
  const std::string link = root.path() + "/product/vexa-register";
  const std::string wrong_link = root.path() + "/product/wrong";
  ASSERT_EQ(::symlink(executable.c_str(), link.c_str()), 0);
  ASSERT_EQ(::symlink(other.c_str(), wrong_link.c_str()), 0);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(root.path().c_str()), 0);
  struct Row {
    const char* name;
    std::string started;
    std::string expected;
  } rows[] = {
      {"link_beside_settings", link, link},
      {"relative_link", "product/../product/vexa-register", link},
      {"the_file_itself", executable, executable},
      {"link_to_another_file", wrong_link, executable},
      {"another_file", other, executable},
      {"missing", root.path() + "/product/absent", executable},
      {"empty", "", executable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ProgramPathStartedAs(row.started, executable), row.expected);
  }
  ASSERT_EQ(::chdir(cwd), 0);
}

TEST(TempFiles, NewFileIsEmptyPrivateAndNamedWithPrefix) {
  TempRoot root;
  ASSERT_EQ(::setenv("TMPDIR", root.path().c_str(), 1), 0);
  char directory[kMaxPath];
  ASSERT_GT(GetTempPathA(sizeof directory, directory), 0u);
  EXPECT_EQ(std::string(directory), root.path() + "/");
  char first[kMaxPath], second[kMaxPath];
  ASSERT_NE(GetTempFileNameA(directory, "REG", 0, first), 0u);
  ASSERT_NE(GetTempFileNameA(directory, "REG", 0, second), 0u);
  EXPECT_STRNE(first, second);
  EXPECT_EQ(std::string(first).rfind(root.path() + "/REG", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(first, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);

  // Its lock stands beside it while it lives; deleting it takes both.
  EXPECT_EQ(::access((std::string(first) + ".lock").c_str(), F_OK), 0);
  EXPECT_TRUE(DeleteFileA(first));
  EXPECT_NE(::access((std::string(first) + ".lock").c_str(), F_OK), 0);
  EXPECT_TRUE(DeleteFileA(second));
  EXPECT_TRUE(std::filesystem::is_empty(root.path()));

  ASSERT_EQ(::setenv("TMPDIR", (root.path() + "/missing").c_str(), 1), 0);
  EXPECT_EQ(GetTempPathA(sizeof directory, directory), 0u);
  ::unsetenv("TMPDIR");
}

// A process that makes a temporary file in `directory` and reports its path on
// a pipe; it then ends as `ending` says, or lives on until its pipe closes.
class TempFileMaker {
 public:
  enum Ending { Killed, LivesOn };
  TempFileMaker(const std::string& directory, Ending ending) {
    int report[2], hold[2];
    if (::pipe(report) != 0 || ::pipe(hold) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      ::close(hold[1]);
      char path[kMaxPath] = "";
      (void)!GetTempFileNameA(directory.c_str(), "REG", 0, path);
      (void)!::write(report[1], path, std::strlen(path));
      ::close(report[1]);
      if (ending == Killed) ::raise(SIGKILL);
      char ignored;
      (void)!::read(hold[0], &ignored, 1);
      ::raise(SIGKILL);
    }
    ::close(report[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    char path[kMaxPath] = {};
    std::size_t got = 0;
    for (ssize_t n; (n = ::read(report[0], path + got, sizeof path - 1 - got)) > 0;)
      got += static_cast<std::size_t>(n);
    ::close(report[0]);
    path_ = path;
    if (ending == Killed) Reap();
  }
  ~TempFileMaker() { End(); }
  void End() {
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
    Reap();
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  void Reap() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  int hold_ = -1;
  std::string path_;
};

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

TEST(TempFiles, AStartRemovesTheFilesOfEndedRunsOnly) {
  TempRoot root;
  const std::string directory = root.path() + "/";
  TempFileMaker killed(directory, TempFileMaker::Killed);
  TempFileMaker live(directory, TempFileMaker::LivesOn);
  ASSERT_FALSE(killed.path().empty());
  ASSERT_FALSE(live.path().empty());
  char own[kMaxPath];
  ASSERT_NE(GetTempFileNameA(directory.c_str(), "REG", 0, own), 0u);
  // What the profile layer was writing in the killed run's file when it died.
  const std::string killed_name = killed.path().substr(directory.size());
  const std::string half_written = directory + "." + killed_name + ".Ab12Cd";
  testing_support::WriteFile(half_written, "[STAMP]\r\nFirstName=Ada\r\n");
  // Files that are not the program's: no lock, another prefix, another pattern.
  for (const char* other : {"REGabcdef.tmp", "RegAbcdef.tmp", "Regabcdef.tmp.lock", "REGabcdef.tmp.lock.x"}) {
    testing_support::WriteFile(directory + other, "");
  }

  EXPECT_EQ(RemoveTempFilesOfEndedRuns(directory.c_str(), "REG"), 1);
  EXPECT_FALSE(Exists(killed.path()));
  EXPECT_FALSE(Exists(killed.path() + ".lock"));
  EXPECT_FALSE(Exists(half_written));
  for (const std::string& kept :
       {live.path(), live.path() + ".lock", std::string(own), std::string(own) + ".lock"}) {
    EXPECT_TRUE(Exists(kept)) << kept;
  }
  for (const char* other : {"REGabcdef.tmp", "RegAbcdef.tmp", "Regabcdef.tmp.lock", "REGabcdef.tmp.lock.x"}) {
    EXPECT_TRUE(Exists(directory + other)) << other;
  }

  // Once the live run is killed too, its files go; the files of this process stay.
  live.End();
  EXPECT_EQ(RemoveTempFilesOfEndedRuns(directory.c_str(), "REG"), 1);
  EXPECT_FALSE(Exists(live.path()));
  EXPECT_FALSE(Exists(live.path() + ".lock"));
  EXPECT_TRUE(Exists(own));
  EXPECT_TRUE(DeleteFileA(own));
  EXPECT_FALSE(Exists(std::string(own) + ".lock"));
}

// A run that makes and deletes its files while another start removes what dead
// runs left never loses one of its own in between.
TEST(TempFiles, RemovalNeverTakesAFileBeingMade) {
  TempRoot root;
  const std::string directory = root.path() + "/";
  struct Cleaner {
    pid_t pid;
    ~Cleaner() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  };
  {
    const Cleaner cleaner{::fork()};
    if (cleaner.pid == 0) {
      for (;;) (void)RemoveTempFilesOfEndedRuns(directory.c_str(), "REG");
    }
    int lost = 0;
    for (int round = 0; round < 2000; ++round) {
      char path[kMaxPath];
      ASSERT_NE(GetTempFileNameA(directory.c_str(), "REG", 0, path), 0u);
      if (!DeleteFileA(path)) ++lost;
    }
    EXPECT_EQ(lost, 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(root.path()));
}

TEST(Library, DllNamesFallBackToSharedObjects) {
  EXPECT_EQ(SharedObjectName("Wirex.dll"), "libwirex.so");
  EXPECT_EQ(SharedObjectName("/opt/p/VEXALB32.DLL"), "/opt/p/libvexalb32.so");
  EXPECT_EQ(SharedObjectName("survey.so"), "");
  EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST(Language, LocaleNamesMapToWindowsIdentifiers) {
  struct Row {
    const char* locale;
    LANGID expected;
  } rows[] = {
      {"en_US.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0809}, {"en_CA", 0x1009},
      {"fr_FR.UTF-8", 0x040C}, {"fr_CA.UTF-8@euro", 0x0C0C}, {"de_DE", 0x0407},
      {"de_CH.UTF-8", 0x0807}, {"de", 0x0407}, {"C", 0x0409}, {"C.UTF-8", 0x0409},
      {"POSIX", 0x0409}, {"", 0x0409},
      // No country behind these: a territory or a language the table lacks.
      {"de_XX", 0x0007}, {"en_NG.UTF-8", 0x0009}, {"fr_SN", 0x000C}, {"xx_YY", 0x0000},
      {"sw_KE.UTF-8", 0x0000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    EXPECT_EQ(LangIdFromLocaleName(row.locale), row.expected);
  }
}

TEST(Guid, RegistryTextForm) {
  const std::string first = NewGuidText();
  ASSERT_EQ(first.size(), 38u);
  EXPECT_EQ(first.front(), '{');
  EXPECT_EQ(first.back(), '}');
  for (const std::size_t hyphen : {9u, 14u, 19u, 24u}) EXPECT_EQ(first[hyphen], '-');
  EXPECT_EQ(first.find_first_not_of("{}-0123456789ABCDEF"), std::string::npos);
  EXPECT_NE(first, NewGuidText());
}

TEST(FixedText, CutsAtLimitWithoutSplittingCharacters) {
  FixedText<8> text;
  text = "abcdefghij";
  EXPECT_EQ(text.view(), "abcdefg");
  text = "abcde\xC3\xA9xyz";  // é straddles the limit of 7 bytes
  EXPECT_EQ(text.view(), "abcde\xC3\xA9");
  text = "abcdef\xC3\xA9";
  EXPECT_EQ(text.view(), "abcdef");
  text = "ab\xE2\x82\xAC\xE2\x82\xAC";  // two euro signs, the second cut
  EXPECT_EQ(text.view(), "ab\xE2\x82\xAC");
  std::memcpy(text.data(), "abcdef\xE2", 8);  // what a C call leaves when it cuts a sequence
  EXPECT_EQ(text.Settle(), 6u);
  EXPECT_EQ(text.view(), "abcdef");
}

// A settings file in a single-byte code page holds bytes that look like UTF-8 lead
// bytes; only a cut at the limit may shorten such a text.
TEST(FixedText, OnlyACutShortensTheText) {
  enum class Via { Assign, CWriter };
  struct Row {
    const char* name;
    Via via;
    std::string written;
    std::string expected;
  };
  const Row rows[] = {
      {"Latin-1 last byte, nothing cut", Via::Assign, "Caf\xE9", "Caf\xE9"},
      {"Latin-1 last byte from a C writer", Via::CWriter, "Caf\xE9", "Caf\xE9"},
      {"C writer stopping one short of full", Via::CWriter, "abcde\xC3", "abcde\xC3"},
      {"C writer filling the buffer inside a sequence", Via::CWriter, "abcdef\xE2", "abcdef"},
      {"cut right after a Latin-1 byte", Via::Assign, "abcdef\xE9xyz", "abcdef\xE9"},
      {"cut inside a sequence", Via::Assign, "abcdef\xC3\xA9", "abcdef"},
      {"cut inside a sequence after a Latin-1 byte", Via::Assign, "abcde\xE9\xE2\x82\xAC", "abcde\xE9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FixedText<8> text;
    if (row.via == Via::Assign) {
      text = row.written;
    } else {
      std::memcpy(text.data(), row.written.c_str(), row.written.size() + 1);
      EXPECT_EQ(text.Settle(), row.expected.size());
    }
    EXPECT_EQ(text.view(), row.expected);
  }
}

}  // namespace
