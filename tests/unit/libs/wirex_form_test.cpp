#include "libs/wirex/wirex_form.h"

#include <gtest/gtest.h>

namespace {

TEST(WirexFormTest, EveryByteSurvivesTheRoundTrip) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes.push_back(static_cast<char>(byte));
  const std::string body = wirex::EncodePostBody("1.0", all_bytes);
  // Only unreserved characters, "%", "=" and "&" appear on the wire.
  EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%=&"),
            std::string::npos);
  const auto decoded = wirex::DecodePostBody(body);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->version, "1.0");
  EXPECT_EQ(decoded->stamp, all_bytes);
}

TEST(WirexFormTest, MalformedBodiesAreRejected) {
  const char* const bodies[] = {
      "",                                 // nothing
      "version=1.0",                      // no stamp
      "stamp=x",                          // no version
      "version=1.0&stamp=x&stamp=y",      // a field twice
      "version=1.0&stamp=x&extra=1",      // a field the form does not know
      "version=1.0&stamp=%4",             // cut escape
      "version=1.0&stamp=%G0",            // not hexadecimal
      "version=1.0&stamp",                // no "="
      "version=1.0&&stamp=x",             // empty field
  };
  for (const char* body : bodies) {
    EXPECT_FALSE(wirex::DecodePostBody(body).has_value()) << body;
  }
}

TEST(WirexFormTest, PlusIsABlankAsBrowsersSendIt) {
  const auto decoded = wirex::DecodePostBody("stamp=a+b%2Bc&version=1.0");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->stamp, "a b+c");
}

}  // namespace
