// The registration receiver against malformed, oversized and incomplete posts:
// each gets a 4xx with a reason, nothing is stored, and the receiver goes on
// serving.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "libs/wirex/wirex_form.h"
#include "server/registration_store.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/receiver_process.h"

namespace {

struct Response {
  long status = 0;
  std::string body;
  CURLcode result = CURLE_OK;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Produces `remaining` bytes of 'A' without holding them in memory.
std::size_t Produce(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* remaining = static_cast<curl_off_t*>(user);
  const auto length = static_cast<curl_off_t>(std::min<std::size_t>(size * count, *remaining));
  std::memset(buffer, 'A', static_cast<std::size_t>(length));
  *remaining -= length;
  return static_cast<std::size_t>(length);
}

Response Send(const std::string& url, const std::string& content_type, const std::string& body,
              curl_off_t generated_size = 0, const char* method = "POST") {
  Response response;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("Content-Type: " + content_type).c_str());
  headers = curl_slist_append(headers, "Expect:");
  curl_off_t remaining = generated_size;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  if (std::string(method) == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    if (generated_size > 0) {
      curl_easy_setopt(curl, CURLOPT_READFUNCTION, Produce);
      curl_easy_setopt(curl, CURLOPT_READDATA, &remaining);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, generated_size);
    } else {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
  }
  response.result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

constexpr char kForm[] = "application/x-www-form-urlencoded";

class ReceiverTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.port(), 0); }

  std::size_t StoredCount() {
    std::string error;
    auto store = receiver::RegistrationStore::Open(database_, error);
    return store ? store->List().size() : 0;
  }

  e2e::TempDir temp_;
  std::string database_ = temp_.File("registrations.db");
  e2e::ReceiverProcess server_{database_};
};

TEST_F(ReceiverTest, BadPostsAreRefusedAndNothingIsStored) {
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  const std::string good_stamp = e2e::SampleStamp();
  struct Case {
    const char* name;
    std::string content_type;
    std::string body;
    curl_off_t generated_size;
    long status;
    const char* reply;  // the start of the reply's first line
  };
  const Case cases[] = {
      {"empty", kForm, "", 0, 400, "400 empty registration"},
      {"binary body", kForm, binary, 0, 400, "400 "},
      {"binary stamp", kForm, wirex::EncodePostBody("1.0", binary), 0, 400, "400 stamp is not text"},
      {"100 MB", kForm, "", 100LL * 1024 * 1024, 413, "413 "},
      {"stamp over the cap", kForm, wirex::EncodePostBody("1.0", std::string(70000, 'x')), 0, 413,
       "413 registration too large"},
      {"missing keys", kForm, wirex::EncodePostBody("1.0", "[STAMP]\r\nRun Count=1\r\n"), 0, 400,
       "400 missing User Identification"},
      {"no section", kForm, wirex::EncodePostBody("1.0", "Serial Number=1\r\n"), 0, 400, "400 "},
      {"other section", kForm,
       wirex::EncodePostBody("1.0", good_stamp + "[Other]\r\nx=1\r\n"), 0, 400, "400 "},
      {"bad user identification", kForm,
       wirex::EncodePostBody("1.0", "[STAMP]\r\nUser Identification=me\r\nSerial Number=1\r\n"
                                    "ProductVersion=1\r\n"),
       0, 400, "400 bad User Identification"},
      {"no version", kForm, "stamp=" + wirex::PercentEncode(good_stamp), 0, 400, "400 "},
      {"bad encoding", kForm, "version=1.0&stamp=%ZZ", 0, 400, "400 malformed registration form"},
      {"wrong content type", "text/plain", wirex::EncodePostBody("1.0", good_stamp), 0, 415, "415 "},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Response response = Send(server_.Url(), row.content_type, row.body, row.generated_size);
    ASSERT_EQ(response.result, CURLE_OK) << curl_easy_strerror(response.result);
    EXPECT_EQ(response.status, row.status);
    EXPECT_EQ(response.body.rfind(row.reply, 0), 0u) << response.body;
    EXPECT_EQ(StoredCount(), 0u);
  }
  // Still serving: a good registration goes through afterwards.
  const Response good = Send(server_.Url(), kForm, wirex::EncodePostBody("1.0", good_stamp));
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(good.body, "0 registration received\r\n");
  EXPECT_EQ(StoredCount(), 1u);
  EXPECT_TRUE(server_.Running());
}

TEST_F(ReceiverTest, OnlyPostsOnTheRegistrationPathAreAccepted) {
  const std::string base = "http://127.0.0.1:" + std::to_string(server_.port());
  EXPECT_EQ(Send(server_.Url(), kForm, "", 0, "GET").status, 404);
  EXPECT_EQ(Send(base + "/", kForm, wirex::EncodePostBody("1.0", e2e::SampleStamp())).status, 404);
  EXPECT_EQ(StoredCount(), 0u);
}

TEST_F(ReceiverTest, ListShowsWhatWasStored) {
  ASSERT_EQ(Send(server_.Url(), kForm, wirex::EncodePostBody("1.0", e2e::SampleStamp())).status, 200);
  e2e::ChildProcess list({VEXA_RECEIVER_PATH, "--db", database_, "--list"});
  const std::optional<std::string> line = list.ReadLine(std::chrono::seconds(5));
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->rfind("1\t", 0), 0u) << *line;
  EXPECT_NE(line->find("Serial Number=SKU-4711"), std::string::npos) << *line;
  EXPECT_EQ(list.Wait(std::chrono::seconds(5)), 0);

  e2e::ChildProcess stamp({VEXA_RECEIVER_PATH, "--db", database_, "--stamp", "1"});
  std::string bytes;
  while (const auto part = stamp.ReadLine(std::chrono::seconds(5))) bytes += *part + "\n";
  EXPECT_EQ(bytes, e2e::SampleStamp());
}

TEST(ReceiverStartTest, UnusableDatabaseStopsWithAnError) {
  e2e::ChildProcess server({VEXA_RECEIVER_PATH, "--listen", "127.0.0.1:0", "--db",
                            "/nonexistent-dir/registrations.db"});
  EXPECT_EQ(server.Wait(std::chrono::seconds(5)), 1);
}

}  // namespace
