#include "server/registration_post.h"

#include <gtest/gtest.h>

#include "libs/wirex/wirex_form.h"

namespace {

constexpr char kForm[] = "application/x-www-form-urlencoded";
constexpr char kStamp[] =
    "[STAMP]\r\n"
    "Run Count=1\r\n"
    "User Identification={6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\n"
    "Serial Number=SKU-1\r\n"
    "ProductVersion=2.1\r\n"
    "Questionnaire=a = b\r\n";

TEST(RegistrationPostTest, AcceptedStampKeepsItsBytesAndEntriesInOrder) {
  const receiver::CheckResult result =
      receiver::CheckRegistrationPost("application/x-www-form-urlencoded; charset=UTF-8",
                                      wirex::EncodePostBody("1.0", kStamp));
  ASSERT_TRUE(result.accepted()) << result.reply;
  EXPECT_EQ(result.reply, "0 registration received");
  EXPECT_EQ(result.registration.stamp, kStamp);
  EXPECT_EQ(result.registration.version, "1.0");
  ASSERT_EQ(result.registration.entries.size(), 5u);
  EXPECT_EQ(result.registration.entries[0].key, "Run Count");
  EXPECT_EQ(result.registration.entries[4].key, "Questionnaire");
  EXPECT_EQ(result.registration.entries[4].value, "a = b");  // only the first "=" splits
}

// `count` distinct short keys ("0=", "1=", ... "a=", ... "10=", in base 36),
// one a line: 10,000 of them fit in a stamp.
std::string ManyKeys(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    std::string key;
    for (int n = i; key.empty() || n > 0; n /= 36) key.insert(key.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
    lines += key + "=\n";
  }
  return lines;
}

TEST(RegistrationPostTest, RefusalsNameTheirReason) {
  const std::string good = kStamp;
  const struct {
    const char* name;
    std::string content_type;
    std::string body;
    int status;
    const char* reply;
  } cases[] = {
      {"empty", kForm, "", 400, "400 empty registration"},
      {"not a form", "text/plain", wirex::EncodePostBody("1.0", good), 415,
       "415 registration must be form-encoded"},
      {"long version", kForm, wirex::EncodePostBody("1234567890123456", good), 400,
       "400 bad protocol version"},
      {"empty version", kForm, wirex::EncodePostBody("", good), 400, "400 bad protocol version"},
      {"missing serial", kForm,
       wirex::EncodePostBody("1.0", "[STAMP]\nUser Identification={6F9619FF-8B86-D011-B42D-00C04FC964FF}\n"
                                    "ProductVersion=1\n"),
       400, "400 missing Serial Number"},
      {"empty serial", kForm,
       wirex::EncodePostBody("1.0", "[STAMP]\nUser Identification={6F9619FF-8B86-D011-B42D-00C04FC964FF}\n"
                                    "Serial Number=\nProductVersion=1\n"),
       400, "400 missing Serial Number"},
      {"key twice", kForm, wirex::EncodePostBody("1.0", good + "run count=2\r\n"), 400,
       "400 key given twice: run count"},
      {"NUL byte", kForm, wirex::EncodePostBody("1.0", good + "x=\x01\r\n"), 400,
       "400 stamp is not text"},
      {"entry before section", kForm, wirex::EncodePostBody("1.0", "a=b\r\n" + good), 400,
       "400 entry outside section STAMP"},
      {"line without =", kForm, wirex::EncodePostBody("1.0", good + "garbage\r\n"), 400,
       "400 malformed entry line"},
      {"stamp too large", kForm, wirex::EncodePostBody("1.0", good + std::string(70000, 'x')), 413,
       "413 registration too large"},
      {"Latin-1 byte", kForm, wirex::EncodePostBody("1.0", good + "LastName=M\xFCller\r\n"), 400,
       "400 stamp is not UTF-8 text"},
      {"overlong UTF-8", kForm, wirex::EncodePostBody("1.0", good + "x=\xC0\xAF\r\n"), 400,
       "400 stamp is not UTF-8 text"},
      {"UTF-16 surrogate", kForm, wirex::EncodePostBody("1.0", good + "x=\xED\xA0\x80\r\n"), 400,
       "400 stamp is not UTF-8 text"},
      {"cut UTF-8", kForm, wirex::EncodePostBody("1.0", good + "x=\xE2\x82\r\n"), 400,
       "400 stamp is not UTF-8 text"},
      {"10,000 keys", kForm, wirex::EncodePostBody("1.0", good + ManyKeys(10000)), 400,
       "400 stamp has more than 512 keys"},
      {"key of 1,025 bytes", kForm, wirex::EncodePostBody("1.0", good + std::string(1025, 'k') + "=v\r\n"), 400,
       "400 stamp key longer than 1024 bytes"},
      {"value of 1,025 bytes", kForm, wirex::EncodePostBody("1.0", good + "k=" + std::string(1025, 'v') + "\r\n"),
       400, "400 stamp value longer than 1024 bytes"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const receiver::CheckResult result = receiver::CheckRegistrationPost(row.content_type, row.body);
    EXPECT_EQ(result.http_status, row.status);
    EXPECT_EQ(result.reply, row.reply);
    EXPECT_TRUE(result.registration.entries.empty());
  }
}

// What the program can write passes: its 39 keys and a questionnaire of 255
// keys, the longest names and values it writes, and text in any script.
TEST(RegistrationPostTest, TheLargestStampTheProgramWritesIsWithinTheLimits) {
  std::string stamp = kStamp;
  for (int i = 0; i < 34; ++i) stamp += "Fixed" + std::to_string(i) + "=" + std::string(255, 'f') + "\r\n";
  for (int i = 0; i < 255; ++i) stamp += "Q" + std::to_string(i) + "=\xE6\x97\xA5\xF0\x9F\x98\x80 \xC3\xA9\r\n";
  stamp += std::string(510, 'K') + "=" + std::string(255, 'v') + "\r\n";
  const auto parse = receiver::ParseStamp(stamp);
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.entries.size(), 5u + 34u + 255u + 1u);
  EXPECT_EQ(receiver::ParseStamp(kStamp + ManyKeys(512 - 5)).entries.size(), 512u);
}

TEST(RegistrationPostTest, SectionNameIgnoresCaseAndLineEndsMayBePlain) {
  const auto parse = receiver::ParseStamp("\n[stamp]\nA=1\n\nB = 2 \n");
  ASSERT_TRUE(parse.ok) << parse.error;
  ASSERT_EQ(parse.entries.size(), 2u);
  EXPECT_EQ(parse.entries[1].key, "B");
  EXPECT_EQ(parse.entries[1].value, "2");
}

// A body sent in chunks: once one chunk passes the cap, a later small chunk
// must not be appended, or the bytes checked would be a splice of the post.
TEST(CappedBodyTest, NothingIsKeptAfterAPieceThatPassesTheCap) {
  const std::string body = wirex::EncodePostBody("1.0", kStamp);
  const std::string head = body.substr(0, body.size() - 8);
  const std::string tail = body.substr(body.size() - 8);
  const std::string filler(receiver::kMaxBodyBytes - head.size(), 'x');

  receiver::CappedBody fits;
  EXPECT_TRUE(fits.Add(head.data(), head.size()));
  EXPECT_TRUE(fits.Add(filler.data(), filler.size()));  // exactly at the cap
  EXPECT_FALSE(fits.over_cap());
  EXPECT_EQ(fits.bytes().size(), receiver::kMaxBodyBytes);

  receiver::CappedBody spliced;
  EXPECT_TRUE(spliced.Add(head.data(), head.size()));
  EXPECT_FALSE(spliced.Add(filler.data(), filler.size() + 1));
  EXPECT_FALSE(spliced.Add(tail.data(), tail.size()));
  EXPECT_TRUE(spliced.over_cap());
  EXPECT_EQ(spliced.bytes(), head);
}

}  // namespace
