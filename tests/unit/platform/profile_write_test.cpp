// Writing profile files: what the file holds afterwards, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/base/last_error.h"
#include "platform/profile/private_profile.h"
#include "platform/profile/profile_store.h"
#include "tests/support/temp_root.h"

namespace {

using platform::WritePrivateProfileStringA;
using testing_support::ReadFile;
using testing_support::TempRoot;
using testing_support::WriteFile;

class ProfileWrite : public ::testing::Test {
 protected:
  TempRoot root;
  std::string file = root.File("write.ini");
};

TEST_F(ProfileWrite, BuildsUpAndEditsAFileAsWindows) {
  const char* path = file.c_str();
  EXPECT_TRUE(WritePrivateProfileStringA("App1", "key1", "string1", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App1", "key2", "string2", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App1", "key3", "string3", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App2", "key4", "string4", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App3", "key5", "string5", path));
  EXPECT_EQ(ReadFile(file),
            "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n"
            "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n");

  struct Step {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  } steps[] = {
      {"null_value_deletes_key", "App1", "key2", nullptr,
       "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
      {"deleting_again_changes_nothing", "App1", "key2", nullptr,
       "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
      {"null_key_deletes_section", "app1", nullptr, "ignored",
       "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
      {"replace_in_place_keeps_spelling", "APP2", "KEY4", "new",
       "[App2]\r\nkey4=new\r\n[App3]\r\nkey5=string5\r\n"},
      {"leading_blanks_of_value_dropped", "App2", "key6", "   six",
       "[App2]\r\nkey4=new\r\nkey6=six\r\n[App3]\r\nkey5=string5\r\n"},
      {"empty_value_is_kept_as_key", "App3", "key7", "",
       "[App2]\r\nkey4=new\r\nkey6=six\r\n[App3]\r\nkey5=string5\r\nkey7=\r\n"},
      {"line_break_in_value_cannot_add_lines", "App3", "key7", "a\r\n[STAMP]\nx=1",
       "[App2]\r\nkey4=new\r\nkey6=six\r\n[App3]\r\nkey5=string5\r\nkey7=a  [STAMP] x=1\r\n"},
      {"last_key_deleted_leaves_header", "App2", nullptr, nullptr,
       "[App3]\r\nkey5=string5\r\nkey7=a  [STAMP] x=1\r\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE(WritePrivateProfileStringA(step.section, step.key, step.value, path));
    EXPECT_EQ(ReadFile(file), step.expected);
  }
}

// Lines the write does not touch stay exactly as they were.
TEST_F(ProfileWrite, KeepsEverythingItDoesNotChange) {
  struct Row {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } rows[] = {
      {"comments_and_blank_lines", "; maker's note\n\n[s]\n; about k\nk = old ; not a comment\n\n[t]\nx=1\n",
       "s", "k", "new", "; maker's note\n\n[s]\n; about k\nk = new\n\n[t]\nx=1\n"},
      {"new_key_before_trailing_blank_lines", "[s]\na=1\n\n\n[t]\n", "s", "b", "2",
       "[s]\na=1\nb=2\n\n\n[t]\n"},
      {"new_key_before_blank_lines_of_crlf_and_spaces", "[s]\r\na=1\r\n\r\n \t\r\n[t]\r\n", "s", "b", "2",
       "[s]\r\na=1\r\nb=2\r\n\r\n \t\r\n[t]\r\n"},
      {"new_key_in_section_of_only_blank_lines", "[s]\n\n\n", "s", "b", "2", "[s]\nb=2\n\n\n"},
      {"new_key_after_header_at_end_without_line_end", "x=1\n[s]", "s", "b", "2", "x=1\n[s]\nb=2\n"},
      {"new_key_after_a_comment", "[s]\na=1\n; last\n\n", "s", "b", "2", "[s]\na=1\n; last\nb=2\n\n"},
      {"no_final_line_end", "[s]\r\na=1", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
      {"new_section_after_last_line", "[s]\na=1", "t", "b", "2", "[s]\na=1\n[t]\nb=2\n"},
      {"mixed_line_ends_kept", "[s]\r\na=1\nc=3\r\n", "s", "c", "4", "[s]\r\na=1\nc=4\r\n"},
      {"byte_order_mark_kept", "\xEF\xBB\xBF[s]\r\na=1\r\n", "s", "a", "2", "\xEF\xBB\xBF[s]\r\na=2\r\n"},
      {"same_value_leaves_file_alone", "[s]\na = 1   \n", "s", "a", "1", "[s]\na = 1   \n"},
      {"lines_before_first_section", "junk without equals\nk=v\n[s]\n", "s", "k", "w",
       "junk without equals\nk=v\n[s]\nk=w\n"},
      {"first_of_duplicate_keys", "[s]\nk=1\nk=2\n", "s", "k", "3", "[s]\nk=3\nk=2\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(file, row.before);
    platform::ForgetCachedProfiles();
    EXPECT_TRUE(WritePrivateProfileStringA(row.section, row.key, row.value, file.c_str()));
    EXPECT_EQ(ReadFile(file), row.after);
  }
}

TEST_F(ProfileWrite, BinaryAndNulBytesOfOtherLinesSurvive) {
  const std::string before = testing_support::Bytes("\x00\xff junk\n[s]\nk=1\n\x80\x81=\x00\n");
  WriteFile(file, before);
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "2", file.c_str()));
  std::string expected = before;
  expected[expected.find("k=1") + 2] = '2';
  EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(ProfileWrite, RefusedWritesChangeNothing) {
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", file.c_str()));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", ""));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorAccessDenied);
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", (root.path() + "/no/such/dir/x.ini").c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", root.path().c_str()));
  // Deleting from a file that does not exist creates nothing.
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("s", nullptr, nullptr, file.c_str()));
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST_F(ProfileWrite, OversizedFileIsNeitherReadNorRewritten) {
  std::string huge = "[s]\nk=1\n";
  huge.resize(platform::kMaxProfileFileBytes + 1, 'x');
  WriteFile(file, huge);
  char buffer[8];
  EXPECT_EQ(platform::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, file.c_str()), 1u);
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "2", file.c_str()));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::size_t>(st.st_size), huge.size());
}

// Such a file would read as missing from then on, losing every key it holds.
TEST_F(ProfileWrite, NoWriteMakesAFileTooLargeToRead) {
  std::string bytes = "[s]\nk=1\nfiller=";
  bytes.resize(platform::kMaxProfileFileBytes - 1, 'x');
  bytes += "\n";
  WriteFile(file, bytes);
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "22", file.c_str()));
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "k", 0, file.c_str()), 1u);
  // A write that keeps the size within the limit still goes through.
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "2", file.c_str()));
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "k", 0, file.c_str()), 2u);
}

TEST_F(ProfileWrite, KeepsModeAndSymbolicLinks) {
  WriteFile(file, "[s]\nk=1\n");
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  const std::string link = root.path() + "/link.ini";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "2", link.c_str()));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(file), "[s]\nk=2\n");
}

TEST_F(ProfileWrite, BareNameIsWrittenInSystemRoot) {
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", "bare.ini"));
  EXPECT_EQ(ReadFile(root.path() + "/bare.ini"), "[s]\r\nk=v\r\n");
}

// A change made by another process shows at the next read, with no stale cache.
TEST_F(ProfileWrite, ReadSeesChangesMadeBehindItsBack) {
  WriteFile(file, "[s]\nk=1\n");
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "k", 0, file.c_str()), 1u);
  WriteFile(file, "[s]\nk=22\n");
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "k", 0, file.c_str()), 22u);
  ASSERT_EQ(::unlink(file.c_str()), 0);
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "k", 7, file.c_str()), 7u);
}

TEST_F(ProfileWrite, FlushCallReturnsFalseAndKeepsData) {
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadFile(file), "[s]\r\nk=v\r\n");
}

}  // namespace
