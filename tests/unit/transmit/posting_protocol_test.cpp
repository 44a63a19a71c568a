// The records between the program and the posting helper: what goes in comes
// out, in pieces of any size, and anything else is malformed, never guessed at.
#include "transmit/posting/posting_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using transmit::PostingReportReader;

struct Heard {
  std::vector<std::string> statuses;  // "<none>" for a call without a text
  PostingReportReader reader;
};

Heard Read(const std::string& bytes, std::size_t piece) {
  Heard heard;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    heard.reader.Feed(std::string_view(bytes).substr(at, piece),
                      [&](const char* text) { heard.statuses.push_back(text ? text : "<none>"); });
  }
  return heard;
}

TEST(PostingProtocol, RequestRoundTripsAndOnlyAWholeOneIsAccepted) {
  const transmit::PostingRequest request{"/opt/lib/libwirex.so", "1.0", "/tmp/REGab12cd.tmp",
                                         "https://reg.example/cgi-bin/ipreg.exe?a=1;b=2"};
  const std::string bytes = transmit::EncodePostingRequest(request);
  const auto decoded = transmit::DecodePostingRequest(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->library_file, request.library_file);
  EXPECT_EQ(decoded->cgi_protocol_version, request.cgi_protocol_version);
  EXPECT_EQ(decoded->stamp_path, request.stamp_path);
  EXPECT_EQ(decoded->server_url, request.server_url);

  EXPECT_FALSE(transmit::DecodePostingRequest(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(transmit::DecodePostingRequest(bytes + "U1:x"));
  EXPECT_FALSE(transmit::DecodePostingRequest("V3:1.0L1:xF1:xU1:x"));  // out of order
  EXPECT_FALSE(transmit::DecodePostingRequest(std::string("L1:xV3:1.0F3:a\0bU1:x", 20)));
  EXPECT_FALSE(transmit::DecodePostingRequest("L1:xV16:1234567890123456F1:xU1:x"));  // version too long
}

TEST(PostingProtocol, ReportArrivesTheSameWholeOrByteByByte) {
  const std::string bytes = transmit::EncodePostingStatus("Connecting to the server.") +
                            transmit::EncodePostingStatus(nullptr) + transmit::EncodePostingStatus("") +
                            transmit::EncodePostingOutcome(-28, "28 Timeout was reached", "");
  for (const std::size_t piece : {bytes.size(), std::size_t{1}, std::size_t{7}}) {
    SCOPED_TRACE(piece);
    const Heard heard = Read(bytes, piece);
    EXPECT_TRUE(heard.reader.Complete());
    EXPECT_EQ(heard.statuses, (std::vector<std::string>{"Connecting to the server.", "<none>", ""}));
    EXPECT_EQ(heard.reader.result(), -28);
    EXPECT_EQ(heard.reader.status_text(), "28 Timeout was reached");
    EXPECT_EQ(heard.reader.reply_text(), "");
  }
}

TEST(PostingProtocol, OverlongTextsAreCutWhenWrittenAndRefusedWhenRead) {
  const std::string long_text(300, 'x');
  const Heard written = Read(transmit::EncodePostingOutcome(0, long_text, long_text), 64);
  ASSERT_TRUE(written.reader.Complete());
  EXPECT_EQ(written.reader.status_text().size(), 255u);
  EXPECT_EQ(Read("S256:" + std::string(256, 'x'), 64).reader.Malformed(), true);
}

TEST(PostingProtocol, AnythingButTheAgreedRecordsIsMalformed) {
  const std::string outcome = "C1:0T6:200 OKY0:";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"unknown tag", "X1:a" + outcome},
      {"no length", "S:" + outcome},
      {"leading zero", "S01:a" + outcome},
      {"five digits", "S00001:a" + outcome},
      {"blank in the length", "S 1:a" + outcome},
      {"zero byte in a text", std::string("S3:a\0b", 6) + outcome},
      {"status after the outcome", outcome + "S1:a"},
      {"bytes after the outcome", outcome + "\n"},
      {"reply before the status", "C1:0Y0:T6:200 OK"},
      {"outcome twice", outcome + outcome},
      {"result with a plus", "C2:+0T0:Y0:"},
      {"result with a blank", "C2: 0T0:Y0:"},
      {"result beyond 32 bits", "C10:2147483648T0:Y0:"},
      {"empty result", "C0:T0:Y0:"},
      {"a call without text that has one", "N1:a" + outcome},
      {"result too long", "C12:-00000000001T0:Y0:"},
      {"result with a leading zero", "C2:07T0:Y0:"},
      {"minus zero", "C2:-0T0:Y0:"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Heard heard = Read(row.bytes, 3);
    EXPECT_TRUE(heard.reader.Malformed());
    EXPECT_FALSE(heard.reader.Complete());
  }
  // The same outcome alone is fine, and so is the lowest result there is.
  EXPECT_TRUE(Read(outcome, 3).reader.Complete());
  EXPECT_EQ(Read("C11:-2147483648T0:Y0:", 1).reader.result(), INT32_MIN);
}

TEST(PostingProtocol, AnUnfinishedReportIsNotComplete) {
  const std::string bytes = transmit::EncodePostingOutcome(0, "200 OK", "0 registration received");
  for (const std::string& unfinished : {bytes.substr(0, bytes.size() - 3), bytes + "S5:Se"}) {
    SCOPED_TRACE(unfinished);
    const Heard heard = Read(unfinished, 5);
    EXPECT_FALSE(heard.reader.Malformed());
    EXPECT_FALSE(heard.reader.Complete());
  }
}

}  // namespace
