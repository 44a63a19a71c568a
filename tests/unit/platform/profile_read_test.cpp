// Reading profile files: the answers Windows gives, case by case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/profile/private_profile.h"
#include "tests/support/temp_root.h"

namespace {

using platform::DWORD;
using testing_support::Bytes;
using testing_support::ReadFile;
using testing_support::TempRoot;
using testing_support::WriteFile;

constexpr char kSample[] =
    "; a comment\r\n"
    "[section1]\r\n"
    "name1=val1\r\n"
    "name2=\"val2\"\r\n"
    "name3\r\n"
    "name4=a\r\n"
    "  Spaced Key   =   spaced value   \r\n"
    "single='quoted'\r\n"
    "half=\"open\r\n"
    "equals=a=b\r\n"
    "empty=\r\n"
    "[ section2 ]\r\n"
    "[SECTION1]\r\n"
    "name1=duplicate section is not seen\r\n"
    "[ open section \r\n"
    "open=yes\r\n";

struct ReadCase {
  const char* name;
  const char* section;
  const char* key;
  const char* default_value;
  DWORD size;
  DWORD expected_count;
  std::string expected;  // bytes up to the count, plus the terminator(s) checked
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {
 protected:
  TempRoot root;
};

TEST_P(ProfileRead, AnswersAsWindows) {
  const ReadCase& row = GetParam();
  const std::string file = root.File("sample.ini");
  WriteFile(file, kSample);
  char buffer[64];
  std::memset(buffer, 'X', sizeof buffer);
  const DWORD count = platform::GetPrivateProfileStringA(row.section, row.key, row.default_value,
                                                         buffer, row.size, file.c_str());
  EXPECT_EQ(count, row.expected_count);
  EXPECT_EQ(std::string(buffer, row.expected.size()), row.expected);
}

const ReadCase kReadCases[] = {
    {"plain", "section1", "name1", "def", 64, 4, Bytes("val1\0")},
    {"case_of_names_ignored", "SeCtIoN1", "NAME1", "def", 64, 4, Bytes("val1\0")},
    {"blanks_around_given_names", "  section1 ", " name1  ", "def", 64, 4, Bytes("val1\0")},
    {"double_quotes_dropped", "section1", "name2", "def", 64, 4, Bytes("val2\0")},
    {"single_quotes_dropped", "section1", "single", "def", 64, 6, Bytes("quoted\0")},
    {"unmatched_quote_kept", "section1", "half", "def", 64, 5, Bytes("\"open\0")},
    {"blanks_trimmed", "section1", "Spaced Key", "def", 64, 12, Bytes("spaced value\0")},
    {"first_equals_splits", "section1", "equals", "def", 64, 3, Bytes("a=b\0")},
    {"empty_value_is_value", "section1", "empty", "def", 64, 0, Bytes("\0")},
    {"line_without_equals_gives_default", "section1", "name3", "def", 64, 3, Bytes("def\0")},
    {"missing_key_default", "section1", "nokey", "def", 64, 3, Bytes("def\0")},
    {"missing_section_default", "nosection", "name1", "def", 64, 3, Bytes("def\0")},
    {"default_trailing_blanks_removed", "section1", "nokey", "one two  ", 64, 7,
     Bytes("one two\0")},
    {"null_default_is_empty", "section1", "nokey", nullptr, 64, 0, Bytes("\0")},
    {"empty_key_gives_default", "section1", "", "def", 64, 3, Bytes("def\0")},
    {"value_cut_to_size_minus_one", "section1", "name1", "def", 4, 3, Bytes("val\0")},
    {"value_exactly_fits", "section1", "name1", "def", 5, 4, Bytes("val1\0")},
    {"size_one_gives_empty", "section1", "name4", "def", 1, 0, Bytes("\0")},
    {"size_zero_leaves_buffer", "section1", "name1", "def", 0, 0, "XXXX"},
    {"duplicate_section_ignored", "section1", "name1", "def", 64, 4, Bytes("val1\0")},
    {"key_list", "section1", nullptr, "def", 64, 54,
     Bytes("name1\0name2\0name4\0Spaced Key\0single\0half\0equals\0empty\0\0")},
    {"key_list_cut", "section1", nullptr, "def", 16, 14, Bytes("name1\0name2\0na\0\0")},
    {"key_list_room_for_one_name", "section1", nullptr, "def", 7, 5, Bytes("name1\0\0")},
    {"key_list_missing_section", "nosection", nullptr, "def", 64, 0, Bytes("\0")},
    {"section_list_names_every_header_trimmed", nullptr, "name1", "def", 64, 40,
     Bytes("section1\0section2\0SECTION1\0open section\0\0")},
    {"header_without_bracket_opens_section", "open section", "open", "def", 64, 3, Bytes("yes\0")},
    // Around a given name only spaces are ignored.
    {"tab_before_section_is_part_of_name", "\tsection1", "name1", "def", 64, 3, Bytes("def\0")},
    {"vertical_tab_after_key_is_part_of_name", "section1", "name1\v", "def", 64, 3,
     Bytes("def\0")},
    {"line_break_after_section_is_part_of_name", "section1\r\n", "name1", "def", 64, 3,
     Bytes("def\0")},
    {"section_list_cut", nullptr, nullptr, "def", 16, 14, Bytes("section1\0secti\0\0")},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntCase {
  const char* name;
  const char* value;  // nullptr: key absent
  int default_value;
  platform::UINT expected;
};

class ProfileInt : public ::testing::TestWithParam<IntCase> {
 protected:
  TempRoot root;
};

TEST_P(ProfileInt, ReadsAsWindows) {
  const IntCase& row = GetParam();
  const std::string file = root.File("int.ini");
  WriteFile(file, row.value ? std::string("[s]\nk=") + row.value + "\n" : "[s]\n");
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "k", row.default_value, file.c_str()),
            row.expected);
}

const IntCase kIntCases[] = {
    {"absent_gives_default", nullptr, 7, 7},
    {"empty_gives_default", "", 7, 7},
    {"minus_one", "-1", 1, 4294967295u},
    {"plus_sign", "+1", -1, 1},
    {"wraps_at_2_to_32", "4294967296", 1, 0},
    {"wraps_past_2_to_32", "4294967297", -1, 1},
    {"negative_wraps", "-4294967297", 1, 4294967295u},
    {"stops_at_letter", "42A94967297", -1, 42},
    {"letter_first_reads_zero", "B4294967297", -1, 0},
    {"quoted_number", "\"12\"", 0, 12},
    {"hex_prefix", "0x1F", 0, 31},
    {"forty_thousand", "40000", 0, 40000},
    {"seventy_thousand", "70000", 0, 70000},
    {"blank_then_digits", "  5", 0, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileInt, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFiles, BareNameIsLookedUpInSystemRoot) {
  TempRoot root;
  WriteFile(root.File("cou_sta.ini"), "[countries]\nUSA=United States\n");
  char buffer[32];
  EXPECT_EQ(platform::GetPrivateProfileStringA("countries", "USA", "", buffer, sizeof buffer,
                                               "cou_sta.ini"),
            13u);
  EXPECT_STREQ(buffer, "United States");
}

// A product installed once for every user ships its bare-named files in its
// own folder: they are read there while the user's root has none of its own,
// and writes still go to the root.
TEST(ProfileFiles, BareNameMissingFromTheRootIsReadFromTheProgramFolder) {
  TempRoot root;
  const std::string folder = root.File("product/");
  WriteFile(folder + "cou_sta.ini", "[countries]\nUSA=From the product\n");
  WriteFile(folder + "shared.ini", "[s]\nk=product\n");
  WriteFile(root.File("shared.ini"), "[s]\nother=root\n");
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  char buffer[32];
  platform::GetPrivateProfileStringA("countries", "USA", "", buffer, sizeof buffer, "cou_sta.ini");
  EXPECT_STREQ(buffer, "From the product");
  // The root's file wins as a whole, even without the key.
  platform::GetPrivateProfileStringA("s", "k", "none", buffer, sizeof buffer, "shared.ini");
  EXPECT_STREQ(buffer, "none");
  EXPECT_TRUE(platform::WritePrivateProfileStringA("countries", "CAN", "Canada", "cou_sta.ini"));
  EXPECT_EQ(ReadFile(folder + "cou_sta.ini"), "[countries]\nUSA=From the product\n");
  EXPECT_EQ(ReadFile(root.File("cou_sta.ini")), "[countries]\r\nCAN=Canada\r\n");
  ASSERT_EQ(::chdir(cwd), 0);
}

TEST(ProfileFiles, MissingOrEmptyFileNameGivesDefault) {
  TempRoot root;
  char buffer[32];
  for (const char* file : {static_cast<const char*>(nullptr), "", "nonexistent.ini",
                           "/nonexistent/dir/x.ini"}) {
    SCOPED_TRACE(file ? file : "(null)");
    EXPECT_EQ(platform::GetPrivateProfileStringA("s", "k", "default", buffer, sizeof buffer, file),
              7u);
    EXPECT_STREQ(buffer, "default");
  }
}

// Files that are not what a profile should be still read, as text or as nothing.
TEST(ProfileFiles, MalformedFilesReadSafely) {
  TempRoot root;
  const std::string file = root.File("odd.ini");
  char buffer[32];
  struct Row {
    const char* name;
    std::string bytes;
    const char* expected;  // value of [s] k
  } rows[] = {
      {"lf_only", "[s]\nk=v\n", "v"},
      {"no_final_line_end", "[s]\r\nk=v", "v"},
      {"nul_cuts_value", Bytes("[s]\nk=ab\0cd\n"), "ab"},
      {"nul_cuts_key_then_blanks_trimmed", Bytes("[s]\nk \t\0junk=v\n"), "v"},
      {"binary_noise", Bytes("\x00\xff\x01[\n=\n]]\n[s]\nk=v\n\x80"), "v"},
      {"header_without_bracket", "[s\nk=v\n", "v"},
      {"text_after_bracket_is_no_entry", "[s]k=v\n", "d"},
      {"empty_file", "", "d"},
      {"only_blank_lines", "\n\n\r\n  \n", "d"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(file, row.bytes);
    platform::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, file.c_str());
    EXPECT_STREQ(buffer, row.expected);
  }
}

// Many sections with the same key names: each lookup and key list answers from
// its own section only, and a later header of the same name is still not seen.
TEST(ProfileFiles, ManySectionsSharingKeyNames) {
  TempRoot root;
  const std::string file = root.File("many.ini");
  constexpr int kSections = 300;
  std::string bytes;
  for (int i = 0; i < kSections; ++i) {
    bytes += "[Section " + std::to_string(i) + "]\r\nname=value " + std::to_string(i) + "\r\n";
    for (int j = 0; j < i % 4; ++j) {
      bytes += "key " + std::to_string(j) + "=" + std::to_string(j) + "\r\n";
    }
  }
  bytes += "[SECTION 7]\r\nname=not seen\r\nkey 3=not seen\r\n";
  WriteFile(file, bytes);

  char buffer[128];
  for (int i = 0; i < kSections; ++i) {
    const std::string section = "section " + std::to_string(i);
    SCOPED_TRACE(section);
    platform::GetPrivateProfileStringA(section.c_str(), "NAME", "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer), "value " + std::to_string(i));
    for (int j = 0; j < 4; ++j) {
      const std::string key = "Key " + std::to_string(j);
      EXPECT_EQ(platform::GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, file.c_str()),
                j < i % 4 ? static_cast<platform::UINT>(j) : static_cast<platform::UINT>(-1));
    }
    std::string expected_keys = std::string("name") + '\0';
    for (int j = 0; j < i % 4; ++j) expected_keys += "key " + std::to_string(j) + '\0';
    const DWORD count =
        platform::GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, count), expected_keys);
  }
  std::string names(kSections * 16, '\0');
  const DWORD count = platform::GetPrivateProfileStringA(nullptr, nullptr, "", names.data(),
                                                         static_cast<DWORD>(names.size()), file.c_str());
  std::string expected_names;
  for (int i = 0; i < kSections; ++i) expected_names += "Section " + std::to_string(i) + '\0';
  expected_names += std::string("SECTION 7") + '\0';
  EXPECT_EQ(names.substr(0, count), expected_names);
}

// CR LF, LF and a lone CR each end a line: the same file answers alike in all three.
TEST(ProfileFiles, EveryKindOfLineEndEndsALine) {
  TempRoot root;
  const std::string file = root.File("ends.ini");
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF");
    std::string bytes = "[section1]";
    for (const char* line : {"name1=val1", "name2=\"val2\"", "name3", "name4=a", "[section2]"}) {
      bytes += end;
      bytes += line;
    }
    WriteFile(file, bytes + end);
    char buffer[64];
    EXPECT_EQ(platform::GetPrivateProfileStringA("section1", "name2", "d", buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "val2");
    DWORD count = platform::GetPrivateProfileStringA("section1", nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, count + 1), Bytes("name1\0name2\0name4\0\0"));
    count = platform::GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, count + 1), Bytes("section1\0section2\0\0"));
  }
}

// Latin-1 bytes widened to UTF-16LE units: the text of a UTF-16LE file.
std::string Utf16Le(std::string_view latin1) {
  std::string units;
  for (const char c : latin1) {
    units.push_back(c);
    units.push_back('\0');
  }
  return units;
}

// Only the UTF-16LE mark makes a file read otherwise; any other mark is text of
// its first line, which hides a header there.
TEST(ProfileFiles, ByteOrderMarks) {
  TempRoot root;
  const std::string file = root.File("marks.ini");
  char buffer[32];
  struct Row {
    const char* name;
    std::string bytes;
    const char* expected;  // value of [s] k
  } rows[] = {
      {"utf8_mark_hides_first_header", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "d"},
      {"utf8_mark_on_a_line_of_its_own", "\xEF\xBB\xBF\r\n[s]\r\nk=v\r\n", "v"},
      {"utf16le_read_as_text", "\xFF\xFE" + Utf16Le("[s]\r\nk=Caf\xE9\r\n"), "Caf\xC3\xA9"},
      {"utf16le_beyond_the_first_plane", "\xFF\xFE" + Utf16Le("[s]\r\nk=") + Bytes("\x3D\xD8\x00\xDE") +
                                             Utf16Le("\r\n"),
       "\xF0\x9F\x98\x80"},
      {"utf16be_mark_is_text", "\xFE\xFF[s]\r\nk=v\r\n", "d"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(file, row.bytes);
    platform::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, file.c_str());
    EXPECT_STREQ(buffer, row.expected);
  }
}

TEST(ProfileFiles, LongLineIsCutNotOverrun) {
  TempRoot root;
  const std::string file = root.File("long.ini");
  WriteFile(file, "[s]\nk=" + std::string(1 << 20, 'x') + "\nafter=1\n");
  char buffer[128];
  EXPECT_EQ(platform::GetPrivateProfileStringA("s", "k", "", buffer, sizeof buffer, file.c_str()),
            127u);
  EXPECT_EQ(platform::GetPrivateProfileIntA("s", "after", 0, file.c_str()), 1u);
}

TEST(ProfileFiles, DirectoryOrDeviceReadsAsMissing) {
  TempRoot root;
  char buffer[16];
  EXPECT_EQ(platform::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer,
                                               root.path().c_str()),
            1u);
  EXPECT_EQ(platform::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, "/dev/zero"),
            1u);
}

}  // namespace
