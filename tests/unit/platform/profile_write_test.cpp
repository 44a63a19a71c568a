// Writing profile files: what the file holds afterwards, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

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
  // The file's bytes once this process's edits are written.
  static std::string OnDisk(const std::string& path) {
    (void)WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    return ReadFile(path);
  }
  TempRoot root;
  std::string file = root.File("write.ini");
};

// Latin-1 bytes widened to UTF-16LE units: the text of a UTF-16LE file.
std::string Utf16Le(std::string_view latin1) {
  std::string units;
  for (const char c : latin1) {
    units.push_back(c);
    units.push_back('\0');
  }
  return units;
}

TEST_F(ProfileWrite, BuildsUpAndEditsAFileAsWindows) {
  const char* path = file.c_str();
  EXPECT_TRUE(WritePrivateProfileStringA("App1", "key1", "string1", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App1", "key2", "string2", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App1", "key3", "string3", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App2", "key4", "string4", path));
  EXPECT_TRUE(WritePrivateProfileStringA("App3", "key5", "string5", path));
  EXPECT_EQ(OnDisk(file),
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
      {"value_written_as_given", "App2", "key6", "   six ",
       "[App2]\r\nkey4=new\r\nkey6=   six \r\n[App3]\r\nkey5=string5\r\n"},
      {"empty_value_is_kept_as_key", "App3", "key7", "",
       "[App2]\r\nkey4=new\r\nkey6=   six \r\n[App3]\r\nkey5=string5\r\nkey7=\r\n"},
      {"line_break_in_value_cannot_add_lines", "App3", "key7", "a\r\n[STAMP]\nx=1",
       "[App2]\r\nkey4=new\r\nkey6=   six \r\n[App3]\r\nkey5=string5\r\nkey7=a  [STAMP] x=1\r\n"},
      {"last_key_deleted_leaves_header", "App2", nullptr, nullptr,
       "[App3]\r\nkey5=string5\r\nkey7=a  [STAMP] x=1\r\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE(WritePrivateProfileStringA(step.section, step.key, step.value, path));
    EXPECT_EQ(OnDisk(file), step.expected);
  }
}

// Lines the write does not touch stay exactly as they were.
TEST_F(ProfileWrite, KeepsEverythingItDoesNotChange) {
  struct Row {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } rows[] = {
      {"comments_and_blank_lines", "; maker's note\n\n[s]\n; about k\nk = old ; not a comment\n\n[t]\nx=1\n",
       "s", "k", "new", "; maker's note\n\n[s]\n; about k\nk = new\n\n[t]\nx=1\n"},
      {"new_key_before_trailing_blank_lines", "[s]\na=1\n\n\n[t]\n", "s", "b", "2",
       "[s]\na=1\nb=2\n\n\n[t]\n"},
      {"new_key_before_blank_lines_of_crlf_and_spaces", "[s]\r\na=1\r\n\r\n \t\r\n[t]\r\n", "s", "b", "2",
       "[s]\r\na=1\r\nb=2\r\n\r\n \t\r\n[t]\r\n"},
      {"new_key_in_section_of_only_blank_lines", "[s]\n\n\n", "s", "b", "2", "[s]\nb=2\n\n\n"},
      {"new_key_after_header_at_end_without_line_end", "x=1\n[s]", "s", "b", "2", "x=1\n[s]\nb=2\n"},
      {"new_key_after_last_key_not_after_comment", "[s]\na=1\n; last\n\n", "s", "b", "2",
       "[s]\na=1\nb=2\n; last\n\n"},
      {"new_key_among_comments", ";c0\r\n[s]\r\n;c1\r\nb=v\r\n;c2\r\na=v\r\n;c3\r\n[t]\r\n", "s", "z", "",
       ";c0\r\n[s]\r\n;c1\r\nb=v\r\n;c2\r\na=v\r\nz=\r\n;c3\r\n[t]\r\n"},
      {"new_key_in_section_of_only_comments", "[s]\r\n;c\r\n", "s", "k", "1", "[s]\r\nk=1\r\n;c\r\n"},
      {"no_final_line_end", "[s]\r\na=1", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
      {"replaced_last_line_gets_its_line_end", "[s]\r\na=1", "s", "a", "2", "[s]\r\na=2\r\n"},
      {"new_section_after_last_line", "[s]\na=1", "t", "b", "2", "[s]\na=1\n[t]\nb=2\n"},
      {"mixed_line_ends_kept", "[s]\r\na=1\nc=3\r\n", "s", "c", "4", "[s]\r\na=1\nc=4\r\n"},
      {"cr_only_lines", "[s]\ra=1\rc=3\r", "s", "c", "4", "[s]\ra=1\rc=4\r"},
      {"new_key_in_cr_only_file", "[s]\ra=1\r[t]\r", "s", "b", "2", "[s]\ra=1\rb=2\r\n[t]\r"},
      {"utf8_mark_is_a_line_of_text", "\xEF\xBB\xBF[s]\r\na=1\r\n", "s", "a", "2",
       "\xEF\xBB\xBF[s]\r\na=1\r\n[s]\r\na=2\r\n"},
      {"utf16le_stays_utf16le", "\xFF\xFE" + Utf16Le("[s]\r\na=1\r\n"), "s", "b", "Caf\xC3\xA9",
       "\xFF\xFE" + Utf16Le("[s]\r\na=1\r\nb=Caf\xE9\r\n")},
      // The mark counts as a first line, ended before the section as Windows does.
      {"utf16le_mark_alone_is_ended_before_the_first_section", "\xFF\xFE", "s", "k", "v",
       "\xFF\xFE" + Utf16Le("\r\n[s]\r\nk=v\r\n")},
      {"same_value_leaves_file_alone", "[s]\na = 1   \n", "s", "a", "1", "[s]\na = 1   \n"},
      {"lines_before_first_section", "junk without equals\nk=v\n[s]\n", "s", "k", "w",
       "junk without equals\nk=v\n[s]\nk=w\n"},
      {"first_of_duplicate_keys", "[s]\nk=1\nk=2\n", "s", "k", "3", "[s]\nk=3\nk=2\n"},
      {"spaces_around_names_dropped", "[s]\r\n", "  s ", " k  ", " v ", "[s]\r\nk= v \r\n"},
      {"other_whitespace_in_names_written_as_given", "[s]\r\n", "\tt\v", "\tk\v", "1",
       "[s]\r\n[\tt\v]\r\n\tk\v=1\r\n"},
      {"deleting_a_section_keeps_its_comments",
       ";c0\r\n[s]\r\n;c1\r\nk=1\r\nname3\r\n\r\n ; c2\r\n[t]\r\n;c3\r\n", "S", nullptr, nullptr,
       ";c0\r\n;c1\r\n ; c2\r\n[t]\r\n;c3\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(file, row.before);
    platform::ForgetCachedProfiles();
    EXPECT_TRUE(WritePrivateProfileStringA(row.section, row.key, row.value, file.c_str()));
    EXPECT_EQ(OnDisk(file), row.after);
  }
}

TEST_F(ProfileWrite, BinaryAndNulBytesOfOtherLinesSurvive) {
  const std::string before = testing_support::Bytes("\x00\xff junk\n[s]\nk=1\n\x80\x81=\x00\n");
  WriteFile(file, before);
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "2", file.c_str()));
  (void)WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  std::string expected = before;
  expected[expected.find("k=1") + 2] = '2';
  EXPECT_EQ(OnDisk(file), expected);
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
  (void)WritePrivateProfileStringA(nullptr, nullptr, nullptr, link.c_str());
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(OnDisk(file), "[s]\nk=2\n");
}

TEST_F(ProfileWrite, BareNameIsWrittenInSystemRoot) {
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", "bare.ini"));
  EXPECT_EQ(OnDisk(root.path() + "/bare.ini"), "[s]\r\nk=v\r\n");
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
  EXPECT_EQ(OnDisk(file), "[s]\r\nk=v\r\n");
}

// A writer killed while saving leaves its temporary file, with the customer's
// data in it, beside the file; the next save of that file removes it.
TEST_F(ProfileWrite, NextSaveRemovesTemporariesLeftByAKilledWriter) {
  WriteFile(file, "[s]\r\nk=1\r\n");
  struct Row {
    const char* name;
    bool removed;
  } rows[] = {
      {".write.ini.Ab12Cd", true},   // ours, as mkstemp names it
      {".write.ini.zzzzzz", true},
      {".other.ini.Ab12Cd", false},  // another file's
      {".write.ini.Ab12C", false},   // not a name mkstemp makes
      {".write.ini.Ab12Cd7", false},
      {".write.ini.Ab12C-", false},
      {"write.ini.Ab12Cd", false},
      {".write.ini.bak", false},
  };
  for (const Row& row : rows) WriteFile(root.path() + "/" + row.name, "[s]\r\nk=customer data\r\n");
  const std::string directory = root.path() + "/.write.ini.Zz99Zz";  // not a file at all
  ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);

  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "2", file.c_str()));
  EXPECT_EQ(OnDisk(file), "[s]\r\nk=2\r\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(::access((root.path() + "/" + row.name).c_str(), F_OK) != 0, row.removed);
  }
  EXPECT_EQ(::access(directory.c_str(), F_OK), 0);
}

}  // namespace
