#include "transmit/result_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "transmit/leading_number.h"

namespace {

using transmit::ResultText;

TEST(ResultTexts, ModemAndPrintTables) {
  struct Case {
    int code;
    const char* modem;
    const char* print;
  } cases[] = {
      {0, "0 ;successful transmission", "0 ;successful transmission"},
      {101, "EACCESS ;can't find file", "EACCESS ;can't find file"},
      {104, "ENOMODEM ;no modem was found", "104 ;unknown result code"},
      {105, "EMEMORY ;error during malloc()/free()", "EMEMORY ;error during malloc()/free()"},
      {108, "ETRANSMIT ;error during transmission", "108 ;unknown result code"},
      {110, "EABORT ;process aborted", "EABORT ;process aborted"},
      {111, "ESIZE ;strlen( stamp ) > STAMPLEN", "ESIZE ;strlen( stamp ) > STAMPLEN"},
      {113, "ENOPAPER ;printer out of paper", "ENOPAPER ;printer out of paper"},
      {115, "ETIMEOUT ;printer not responding", "ETIMEOUT ;printer not responding"},
      {116, "EBUSY ;busy", "116 ;unknown result code"},
      {118, "ENOANSWER ;no answer", "118 ;unknown result code"},
      {119, "119 ;unknown result code", "119 ;unknown result code"},
      {-1, "-1 ;unknown result code", "-1 ;unknown result code"},
      {-2147483647 - 1, "-2147483648 ;unknown result code", "-2147483648 ;unknown result code"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    ResultText modem("old"), print("old");
    transmit::ModemResultText(row.code, modem);
    transmit::PrintResultText(row.code, print);
    EXPECT_EQ(modem, row.modem);
    EXPECT_EQ(print, row.print);
  }
}

TEST(ResultTexts, InternetOutcome) {
  const std::string long_status = "404 " + std::string(100, 'n');
  struct Case {
    const char* name;
    int library_result;
    const char* status;
    const char* reply;
    int expected_result;
    std::string expected_text;
  } cases[] = {
      {"access error whatever the texts say", 12, "404 Not Found", "500 x", -2,
       "12 ;internet access error"},
      {"negative access error", -7, "", "", -2, "-7 ;internet access error"},
      {"server error", 0, "404 Not Found", "", -3, "404 Not Found; internet server error"},
      {"last server error", 0, "599", "", -3, "599; internet server error"},
      {"600 is no server error", 0, "600 Odd", "", 1, "0 ;successful transmission"},
      {"redirect with empty reply succeeds", 0, "302 Found", "", 1, "0 ;successful transmission"},
      {"error reply", 0, "200 OK", "500 registration refused", -4, "500 registration refused"},
      {"reply of 400 or more", 0, "200 OK", "9999", -4, "9999"},
      {"accepted reply", 0, "200 OK", "200 registration received", 1,
       "0 ;successful transmission"},
      {"texts without numbers", 0, "OK", "thanks", 1, "0 ;successful transmission"},
      {"absent texts", 0, nullptr, nullptr, 1, "0 ;successful transmission"},
      {"long status cut to the field", 0, long_status.c_str(), "", -3, long_status.substr(0, 63)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ResultText text;
    EXPECT_EQ(transmit::InternetResultText(row.library_result, row.status, row.reply, text),
              row.expected_result);
    EXPECT_EQ(text.str(), row.expected_text);
  }
}

TEST(LeadingNumber, ReadsAsAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"300 baud", 300}, {"  \t42", 42}, {"-17x", -17}, {"+8", 8}, {"baud 300", 0}, {"", 0},
      {"- 5", 0},        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(transmit::LeadingNumber(row.text), row.expected);
  }
}

}  // namespace
