// What a read-only text box shows of a text a person reads: line ends that a
// writer's editor made inside a paragraph go, every other line end and every
// other byte stays, and very long lines are broken where a wrap could be.
#include "platform/dialog/text_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using platform::TextForReading;
using platform::WrapColumn;

constexpr std::size_t kNoLimit = 1 << 20;

// A policy's paragraphs as an editor wraps them at 75 columns, with CR LF.
const std::string kWrapped =
    "Quintarbel Demo Software - Privacy Policy\r\n"
    "\r\n"
    "When you register Vexa Demo Editor we receive the details you enter in the\r\n"
    "registration wizard: your name, address, telephone number and e-mail\r\n"
    "address, your age group and your country.\r\n"
    "\r\n"
    "We use these details to confirm your registration.\r\n"
    "You may write to us:\r\n"
    "Quintarbel Demo Software\r\n"
    "12 Analytical Way\r\n"
    "\r\n"
    "What we keep depends on what you agreed to on the contact preferences page:\r\n"
    "- the details above, kept for as long as the product is supported, and the\r\n"
    "  answers to the questionnaire;\r\n"
    "2. nothing else.\r\n";

const std::string kFlowed =
    "Quintarbel Demo Software - Privacy Policy\n"
    "\n"
    "When you register Vexa Demo Editor we receive the details you enter in the "
    "registration wizard: your name, address, telephone number and e-mail "
    "address, your age group and your country.\n"
    "\n"
    "We use these details to confirm your registration.\n"
    "You may write to us:\n"
    "Quintarbel Demo Software\n"
    "12 Analytical Way\n"
    "\n"
    "What we keep depends on what you agreed to on the contact preferences page:\n"
    "- the details above, kept for as long as the product is supported, and the\n"
    "  answers to the questionnaire;\n"
    "2. nothing else.\n";

// A paragraph on each line, as the demo's text is written.
const std::string kParagraphPerLine =
    "What we collect\n"
    "When you register Vexa Demo Editor we receive the details you enter in the registration wizard: your "
    "name, address, telephone number and e-mail address.\n"
    "\n"
    "How we use it\n"
    "We use these details to confirm your registration, to provide support and, only where you agreed, to "
    "tell you about updates.\n";

std::string Repeated(std::string_view piece, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += piece;
  return repeated;
}

// Everything but line ends and spaces, which are all the box may change.
std::string Words(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
  return text;
}

TEST(TextFlow, JoinsOnlyTheLineEndsAWrapMade) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t column;
    std::string shown;
  } rows[] = {
      {"wrapped_text_flows_keeping_short_lines_lists_and_indents", kWrapped, 75, kFlowed},
      {"paragraph_per_line_kept", kParagraphPerLine, 0, kParagraphPerLine},
      {"lf_line_ends_as_crlf", "a\n\nb\r\n", 0, "a\n\nb\n"},
      {"lone_cr_is_no_line_end", "a\rb", 0, "a\rb"},
      {"no_line_end_at_the_end", "one line", 0, "one line"},
      {"empty", "", 0, ""},
      // A line ending in a blank gets no second one; a wrap never ends before an indented line.
      {"trailing_blank_not_doubled",
       std::string(70, 'x') + " a \r\nsecond line of the paragraph\r\n    indented\r\n", 72,
       std::string(70, 'x') + " a second line of the paragraph\n    indented\n"},
      // Columns are characters, not bytes: 61 characters of two bytes each.
      {"columns_count_characters", "\xC3\xA9 " + Repeated("\xC3\xA9", 59) + "\nnext\n", 61,
       "\xC3\xA9 " + Repeated("\xC3\xA9", 59) + " next\n"},
      // Lines of 40 columns were not wrapped for want of room: nothing is joined.
      {"narrow_text_kept", "an address line of forty characters long\nnext line\n", 0,
       "an address line of forty characters long\nnext line\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WrapColumn(row.text), row.column);
    const std::string shown = TextForReading(row.text, kNoLimit);
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(Words(shown), Words(row.text));
  }
}

TEST(TextFlow, BreaksLongLinesWhereAWrapCould) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t longest;
    std::string shown;
  } rows[] = {
      {"at_the_last_space_within_the_limit", "aaa bbb ccc ddd", 8, "aaa bbb\nccc ddd"},
      {"space_exactly_at_the_limit", "aaaa bbbb", 4, "aaaa\nbbbb"},
      {"each_line_by_itself", "aa bb\ncc dd ee\n", 5, "aa bb\ncc dd\nee\n"},
      {"without_a_space_between_characters", "abcdefghij", 4, "abcd\nefgh\nij"},
      // Four bytes would end inside the second "é": the break goes before it.
      {"never_inside_a_character", "a\xC3\xA9\xC3\xA9", 4, "a\xC3\xA9\n\xC3\xA9"},
      {"leading_space_is_no_break", " abcdef", 4, " abc\ndef"},
      // A limit shorter than a character still breaks between characters.
      {"character_longer_than_the_limit", "\xE2\x82\xAC\xE2\x82\xAC", 2, "\xE2\x82\xAC\n\xE2\x82\xAC"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextForReading(row.text, row.longest), row.shown);
  }
}

TEST(TextFlow, AMegabyteLineIsShownInBoundedLinesWithEveryByte) {
  std::string line;
  while (line.size() < (1u << 20)) line += "We keep what you tell us. ";
  std::string word(1u << 20, 'x');
  for (const std::string* text : {&line, &word}) {
    const std::string shown = TextForReading(*text, 4096);
    std::size_t longest = 0;
    for (std::size_t begin = 0; begin < shown.size();) {
      const std::size_t end = std::min(shown.find('\n', begin), shown.size());
      longest = std::max(longest, end - begin);
      begin = end + 1;
    }
    EXPECT_LE(longest, 4096u);
    EXPECT_EQ(Words(shown), Words(*text));
  }
}

}  // namespace
