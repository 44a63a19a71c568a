#include "libs/vexalb32/modem_reply.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_locale.h"

namespace {

using vexalb::ModemReply;

struct ReplyCase {
  const char* line;
  ModemReply reply;
};

constexpr ReplyCase kReplyCases[] = {
    {"OK", ModemReply::Ok},           {" ok ", ModemReply::Ok},
    {"0", ModemReply::Ok},            {"CONNECT", ModemReply::Connect},
    {"CONNECT 9600/ARQ", ModemReply::Connect}, {"1", ModemReply::Connect},
    {"BUSY", ModemReply::Busy},       {"7", ModemReply::Busy},
    {"NO DIALTONE", ModemReply::NoDialtone}, {"NO DIAL TONE", ModemReply::NoDialtone},
    {"NO ANSWER", ModemReply::NoAnswer},     {"NO CARRIER", ModemReply::NoCarrier},
    {"3", ModemReply::NoCarrier},     {"ERROR", ModemReply::Error},
    {"RING", ModemReply::Ring},       {"ATDT5551212", ModemReply::Other},
    {"CONNECTED", ModemReply::Other}, {"OK?", ModemReply::Other},
    {"", ModemReply::Other},          {" \t\r ", ModemReply::Other},
    // Lower-case "i" has no single-byte upper case in a Turkish locale.
    {"ring", ModemReply::Ring},       {"no dial tone", ModemReply::NoDialtone},
    {"No Carrier", ModemReply::NoCarrier}, {"connect 2400", ModemReply::Connect},
    {"\tbusy\r", ModemReply::Busy},
    // Only ASCII letters fold: a dotted capital I is not an "I".
    {"R\xC4\xB0NG", ModemReply::Other},
};

void ExpectEveryReplyRecognised() {
  for (const ReplyCase& row : kReplyCases) {
    EXPECT_EQ(vexalb::ClassifyModemReply(row.line), row.reply) << '"' << row.line << '"';
  }
}

TEST(ModemReplyTest, VerbalAndNumericResultsAreRecognised) { ExpectEveryReplyRecognised(); }

TEST(ModemReplyTest, LetterCaseIsAsciiUnderATurkishLocale) {
  const testing_support::ScopedLocale turkish(testing_support::kTurkishLocale);
  ASSERT_TRUE(turkish.active());
  ExpectEveryReplyRecognised();
}

TEST(ModemReplyTest, LinesEndAtCarriageReturnOrLineFeedAndEmptyOnesAreDropped) {
  vexalb::LineAssembler assembler;
  std::vector<std::string> lines;
  for (const char byte : std::string("\r\nOK\r\n\r\nNO CARRIER\rRING\n")) {
    if (auto line = assembler.Add(byte)) lines.push_back(*line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"OK", "NO CARRIER", "RING"}));
}

TEST(ModemReplyTest, AnEndlessLineIsCut) {
  vexalb::LineAssembler assembler;
  for (int i = 0; i < 100000; ++i) ASSERT_FALSE(assembler.Add('x').has_value());
  const auto line = assembler.Add('\r');
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->size(), vexalb::LineAssembler::kMaxLine);
}

}  // namespace
