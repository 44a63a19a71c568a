// The registration receiver as its own process, on both of its stores (an
// SQLite file, a database in the private PostgreSQL server): malformed,
// oversized and incomplete posts each get a 4xx with a reason and store
// nothing; a repeat of a registration stores nothing; the probe; what --list,
// --csv and --stamp show; every answered post survives a SIGKILL under load.
// Then, on SQLite, the hostile clients: slow, idle, oversized, kept alive.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "libs/wirex/wirex_form.h"
#include "server/registration_store.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/postgres_database.h"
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
              curl_off_t generated_size = 0, const char* method = "POST", bool expect_continue = false) {
  Response response;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("Content-Type: " + content_type).c_str());
  headers = curl_slist_append(headers, expect_continue ? "Expect: 100-continue" : "Expect:");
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
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The sample stamp under an identifier of its own: registration number `n`.
std::string UniqueStamp(unsigned n) {
  std::string stamp = e2e::SampleStamp();
  char identifier[40];
  std::snprintf(identifier, sizeof identifier, "{00000000-0000-0000-0000-%012X}", n);
  const std::string sample = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
  stamp.replace(stamp.find(sample), sample.size(), identifier);
  return stamp;
}

std::string PostRequest(const std::string& body, bool keep_alive = true) {
  return std::string("POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n" + (keep_alive ? "" : "Connection: close\r\n") + "\r\n" + body;
}

// A client on a bare socket, for what curl will not do: send slowly, stay idle,
// announce a body it never sends.
class RawConnection {
 public:
  explicit RawConnection(int port) : descriptor_(e2e::ConnectToLoopback(port)) {}
  ~RawConnection() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  [[nodiscard]] bool connected() const { return descriptor_ >= 0; }
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }
  // One answer: its status and body, or status 0 when none came in time.
  std::pair<int, std::string> ReadAnswer(std::chrono::milliseconds timeout = 5s) {
    const auto deadline = Clock::now() + timeout;
    std::size_t head_end;
    while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill(deadline)) return {0, pending_};
    }
    const std::string head = pending_.substr(0, head_end);
    std::size_t length = 0;
    const std::size_t field = head.find("Content-Length: ");
    if (field != std::string::npos) length = std::stoul(head.substr(field + 16));
    while (pending_.size() < head_end + 4 + length) {
      if (!Fill(deadline)) return {0, pending_};
    }
    const int status = head.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(head.substr(9, 3)) : -1;
    std::string body = pending_.substr(head_end + 4, length);
    pending_.erase(0, head_end + 4 + length);
    return {status, body};
  }
  // True once the receiver has closed the connection, within the time-out.
  bool ClosedByPeer(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      pollfd entry{descriptor_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (poll(&entry, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) continue;
      char buffer[4096];
      if (recv(descriptor_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }

 private:
  bool Fill(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{descriptor_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t count = recv(descriptor_, buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int descriptor_ = -1;
  std::string pending_;
};

std::string Sqlite(const std::string& path, const char* sql) {
  sqlite3* database = nullptr;
  std::string answer;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        database, sql,
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
          return 0;
        },
        &answer, nullptr);
  }
  sqlite3_close(database);
  return answer;
}

enum class Store { kSqlite, kPostgres };
void PrintTo(Store store, std::ostream* out) { *out << (store == Store::kSqlite ? "SQLite" : "PostgreSQL"); }

// The same rows on both stores.
class ReceiverStoreTest : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override {
    if (GetParam() == Store::kPostgres) {
      postgres_.emplace();
      if (postgres_->location().empty()) {
        if (std::getenv("VEXA_PRIVATE_POSTGRES") == nullptr) GTEST_SKIP() << postgres_->why();
        FAIL() << postgres_->why();
      }
      location_ = postgres_->location();
    } else {
      location_ = temp_.File("registrations.db");
    }
    server_.emplace(location_);
    ASSERT_NE(server_->port(), 0);
  }

  std::vector<receiver::StoredRegistration> Stored() {
    std::string error;
    auto store = receiver::RegistrationStore::Open(location_, error);
    EXPECT_NE(store, nullptr) << error;
    return store ? store->List() : std::vector<receiver::StoredRegistration>{};
  }
  std::size_t StoredCount() { return Stored().size(); }

  // All a command of the receiver's prints, and its exit status.
  std::pair<std::string, std::optional<int>> Command(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {VEXA_RECEIVER_PATH, "--db", location_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    e2e::ChildProcess process(command);
    std::string output;
    while (const auto line = process.ReadLine(5s)) output += *line + "\n";
    return {output, process.Wait(5s)};
  }

  e2e::TempDir temp_;
  std::optional<e2e::PostgresDatabase> postgres_;
  std::string location_;
  std::optional<e2e::ReceiverProcess> server_;
};

// Keys "0", "1", ... in base 36, one a line: 10,000 fit in a stamp.
std::string ManyKeys(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    std::string key;
    for (int n = i; key.empty() || n > 0; n /= 36) key.insert(key.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
    lines += key + "=\n";
  }
  return lines;
}

TEST_P(ReceiverStoreTest, BadPostsAreRefusedAndNothingIsStored) {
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
      {"100 MB", kForm, "", 100LL * 1024 * 1024, 413, "413 registration too large"},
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
      {"10,000 keys", kForm, wirex::EncodePostBody("1.0", good_stamp + ManyKeys(10000)), 0, 400,
       "400 stamp has more than 512 keys"},
      {"a key of 2,000 bytes", kForm, wirex::EncodePostBody("1.0", good_stamp + std::string(2000, 'k') + "=1\r\n"),
       0, 400, "400 stamp key longer than 1024 bytes"},
      {"not UTF-8", kForm, wirex::EncodePostBody("1.0", good_stamp + "City=K\xF6ln\r\n"), 0, 400,
       "400 stamp is not UTF-8 text"},
      {"chunked over the cap", kForm, "", -1, 413, "413 registration too large"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Response response;
    if (row.generated_size < 0) {
      // A body in chunks has no length to check first: it is stopped at the cap.
      RawConnection client(server_->port());
      ASSERT_TRUE(client.Send("POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\nContent-Type: " +
                              row.content_type + "\r\nTransfer-Encoding: chunked\r\n\r\n"));
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'A') + "\r\n";
      for (int i = 0; i < 4; ++i) client.Send(chunk);
      const auto [status, body] = client.ReadAnswer();
      response.status = status;
      response.body = body;
    } else {
      response = Send(server_->Url(), row.content_type, row.body, row.generated_size);
      ASSERT_EQ(response.result, CURLE_OK) << curl_easy_strerror(response.result);
    }
    EXPECT_EQ(response.status, row.status);
    EXPECT_EQ(response.body.rfind(row.reply, 0), 0u) << response.body;
    EXPECT_EQ(StoredCount(), 0u);
  }
  // Still serving: a good registration goes through afterwards.
  const Response good = Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", good_stamp));
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(good.body, "0 registration received\r\n");
  EXPECT_EQ(StoredCount(), 1u);
  EXPECT_TRUE(server_->Running());
}

// The product maker's checker asks whether a receiver answers at the product's
// URL: "GET <URL>?probe" is answered and stores nothing. Other requests keep
// their answers.
TEST_P(ReceiverStoreTest, OnlyPostsOnTheRegistrationPathAreStoredAndTheProbeIsAnswered) {
  const std::string base = "http://127.0.0.1:" + std::to_string(server_->port());
  const Response probe = Send(server_->Url() + "?probe", kForm, "", 0, "GET");
  EXPECT_EQ(probe.status, 200);
  EXPECT_EQ(probe.body, "0 receiver ready\r\n");
  EXPECT_EQ(Send(server_->Url(), kForm, "", 0, "GET").status, 404);
  EXPECT_EQ(Send(server_->Url() + "?other", kForm, "", 0, "GET").status, 404);
  EXPECT_EQ(Send(base + "/?probe", kForm, "", 0, "GET").status, 404);
  EXPECT_EQ(Send(base + "/", kForm, wirex::EncodePostBody("1.0", e2e::SampleStamp())).status, 404);
  EXPECT_EQ(StoredCount(), 0u);

  RawConnection client(server_->port());
  ASSERT_TRUE(client.Send("GET /cgi-bin/ipreg.exe?probe HTTP/1.1\r\nHost: x\r\n\r\n"));
  const auto [status, body] = client.ReadAnswer();
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, "0 receiver ready\r\n");
  ASSERT_TRUE(client.Send("DELETE /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(client.ReadAnswer().first, 405);
  ASSERT_TRUE(client.Send("NOT HTTP\r\n\r\n"));
  EXPECT_EQ(client.ReadAnswer().first, 400);
}

TEST_P(ReceiverStoreTest, ListCsvAndStampShowWhatWasStored) {
  ASSERT_EQ(Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", e2e::SampleStamp())).status, 200);
  ASSERT_EQ(Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", UniqueStamp(2))).status, 200);
  const auto [list, list_status] = Command({"--list"});
  EXPECT_EQ(list_status, 0);
  EXPECT_EQ(list.rfind("1\t", 0), 0u) << list;
  EXPECT_NE(list.find("Serial Number=SKU-4711"), std::string::npos) << list;
  EXPECT_NE(list.find("\n2\t"), std::string::npos) << list;

  const auto [stamp, stamp_status] = Command({"--stamp", "1"});
  EXPECT_EQ(stamp_status, 0);
  EXPECT_EQ(stamp, e2e::SampleStamp());
  EXPECT_EQ(Command({"--stamp", "3"}).second, 1);
  EXPECT_EQ(Command({"--stamp", "x"}).second, 1);

  const auto [csv, csv_status] = Command({"--csv"});
  EXPECT_EQ(csv_status, 0);
  EXPECT_EQ(csv.rfind("id,received,version,Run Count,User Identification,FirstName,", 0), 0u) << csv;
  EXPECT_NE(csv.find(",Vexa Source,"), std::string::npos);
  EXPECT_NE(csv.find("{00000000-0000-0000-0000-000000000002}"), std::string::npos);
}

// Keys and values that a store's own quoting must carry unchanged.
TEST_P(ReceiverStoreTest, EntriesComeBackAsSent) {
  const std::string stamp = UniqueStamp(5) + "Quote=say \"hi\", {twice}\r\nBack\\slash=C:\\Vexa\\ \\\"\r\n" +
                            "NULL=NULL\r\n{}=\xE2\x82\xAC \xF0\x9F\x98\x80\r\n";
  ASSERT_EQ(Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", stamp)).status, 200);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].stamp, stamp);
  ASSERT_GE(stored[0].entries.size(), 4u);
  const auto& entries = stored[0].entries;
  const std::size_t last = entries.size() - 1;
  EXPECT_EQ(entries[last - 3].key, "Quote");
  EXPECT_EQ(entries[last - 3].value, "say \"hi\", {twice}");
  EXPECT_EQ(entries[last - 2].key, "Back\\slash");
  EXPECT_EQ(entries[last - 2].value, "C:\\Vexa\\ \\\"");
  EXPECT_EQ(entries[last - 1].value, "NULL");
  EXPECT_EQ(entries[last].key, "{}");
  EXPECT_EQ(entries[last].value, "\xE2\x82\xAC \xF0\x9F\x98\x80");
}

// A Retry after a time-out whose first post did arrive costs nothing: the same
// "User Identification" and "Serial Number" are answered as a success and
// store no second row, even when the rest of the stamp differs; the first is kept.
TEST_P(ReceiverStoreTest, ARepeatIsAnsweredAsASuccessAndStoresNoSecondRow) {
  const std::string first = e2e::SampleStamp();
  std::string changed = first;
  changed.replace(changed.find("Run Count=1"), 11, "Run Count=2");
  changed += "Note=sent again\r\n";
  for (const std::string& stamp : {first, first, changed}) {
    const Response response = Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", stamp));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "0 registration received\r\n");
  }
  std::string other_product = first;
  other_product.replace(other_product.find("SKU-4711"), 8, "SKU-4712");
  EXPECT_EQ(Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", other_product)).status, 200);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].stamp, first);
  EXPECT_EQ(stored[1].stamp, other_product);

  // Sent at once over many connections: still one row.
  std::vector<std::thread> clients;
  std::atomic<int> answered{0};
  const std::string third = UniqueStamp(3);
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] {
      if (Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", third)).status == 200) ++answered;
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered.load(), 8);
  EXPECT_EQ(StoredCount(), 3u);
}

// SIGKILL while posts are in flight, 20 times, restarted on the same store:
// every post that was answered 200 is there, and the SQLite file is sound.
TEST_P(ReceiverStoreTest, EveryAnsweredPostSurvivesASigkillUnderLoad) {
  server_.reset();
  std::mutex mutex;
  std::set<unsigned> answered;
  std::atomic<unsigned> next{1};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    e2e::ReceiverProcess server(location_);
    ASSERT_NE(server.port(), 0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
      clients.emplace_back([&] {
        while (!stop) {
          const unsigned n = next++;
          RawConnection client(server.port());
          if (!client.connected() || !client.Send(PostRequest(wirex::EncodePostBody("1.0", UniqueStamp(n)), false))) {
            continue;
          }
          if (client.ReadAnswer(10s).first == 200) {
            std::lock_guard lock(mutex);
            answered.insert(n);
          }
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + 10 * (round % 5)));
    server.process().Signal(SIGKILL);
    EXPECT_EQ(server.process().Wait(5s), 128 + SIGKILL);
    stop = true;
    for (std::thread& client : clients) client.join();
  }
  std::set<unsigned> stored;
  for (const auto& registration : Stored()) {
    for (const auto& entry : registration.entries) {
      if (entry.key == "User Identification") stored.insert(std::stoul(entry.value.substr(25, 12), nullptr, 16));
    }
  }
  EXPECT_GT(answered.size(), 20u) << "too few posts were answered to tell anything";
  std::vector<unsigned> lost;
  std::set_difference(answered.begin(), answered.end(), stored.begin(), stored.end(), std::back_inserter(lost));
  EXPECT_TRUE(lost.empty()) << lost.size() << " answered posts are missing, the first " << (lost.empty() ? 0 : lost.front());
  if (GetParam() == Store::kSqlite) {
    EXPECT_EQ(Sqlite(location_, "PRAGMA integrity_check"), "ok");
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ReceiverStoreTest, testing::Values(Store::kSqlite, Store::kPostgres),
                         [](const testing::TestParamInfo<Store>& info) {
                           return info.param == Store::kSqlite ? "SQLite" : "PostgreSQL";
                         });

// ---------------------------------------------------------------- hostile clients

class HostileClientTest : public testing::Test {
 protected:
  void Start(const std::vector<std::string>& options) {
    server_.emplace(database_, "", "", 0, options);
    ASSERT_NE(server_->port(), 0);
  }
  // A valid post on a connection of its own, as the wizard sends it: its status and how long it took.
  std::pair<long, Clock::duration> ValidPost() {
    const auto start = Clock::now();
    const Response response = Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", UniqueStamp(++posted_)));
    return {response.status, Clock::now() - start};
  }

  e2e::TempDir temp_;
  std::string database_ = temp_.File("registrations.db");
  std::optional<e2e::ReceiverProcess> server_;
  unsigned posted_ = 0;
};

// Slowloris: clients that send a byte every quarter second, in the headers or
// in an endless chunked body, hold no one up, and each is cut at the deadline
// of its whole request although no single read waits long.
TEST_F(HostileClientTest, SlowClientsHoldUpNoOneAndAreCutAtTheRequestDeadline) {
  Start({"--request-timeout", "2"});
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 16; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(slow.back()->Send(i < 12 ? "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nX-Slow: "
                                         : "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\n"
                                           "Transfer-Encoding: chunked\r\n\r\n"));
  }
  const auto opened = Clock::now();
  std::atomic<bool> stop{false};
  std::thread drip([&] {
    for (int tick = 0; !stop && tick < 14; ++tick) {
      for (std::size_t i = 0; i < slow.size(); ++i) slow[i]->Send(i < 12 ? "a" : "1\r\nA\r\n");
      std::this_thread::sleep_for(250ms);
    }
  });
  for (int i = 0; i < 3; ++i) {
    const auto [status, took] = ValidPost();
    EXPECT_EQ(status, 200);
    EXPECT_LT(took, 1s);
    std::this_thread::sleep_for(300ms);
  }
  for (auto& connection : slow) EXPECT_TRUE(connection->ClosedByPeer(4s));
  EXPECT_LT(Clock::now() - opened, 5s);
  stop = true;
  drip.join();
}

// 1,000 idle connections, or as many as the cap: a new one makes room by
// closing the one that has waited longest, and the valid post goes through.
TEST_F(HostileClientTest, PastTheConnectionCapTheLongestWaitingMakesRoom) {
  Start({"--max-connections", "8"});
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 8; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server_->port()));
    std::this_thread::sleep_for(20ms);  // accepted in this order
  }
  const auto [status, took] = ValidPost();
  EXPECT_EQ(status, 200);
  EXPECT_LT(took, 1s);
  EXPECT_TRUE(idle.front()->ClosedByPeer(1s));
  EXPECT_FALSE(idle.back()->ClosedByPeer(100ms));
}

// A body announced as 100 MB is refused as soon as its headers are read.
TEST_F(HostileClientTest, ABodyAnnouncedOverTheCapIsRefusedBeforeItIsSent) {
  Start({});
  RawConnection client(server_->port());
  const auto start = Clock::now();
  ASSERT_TRUE(client.Send("POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\nContent-Type: " + std::string(kForm) +
                          "\r\nContent-Length: 104857600\r\n\r\n"));
  const auto [status, body] = client.ReadAnswer(2s);
  EXPECT_EQ(status, 413);
  EXPECT_EQ(body, "413 registration too large\r\n");
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_TRUE(client.ClosedByPeer(2s));
}

// A kept-alive client waited about 44 ms for every answer (headers and body in
// two writes, Nagle's algorithm against delayed acknowledgements). Each answer
// now leaves in one write, on a socket without Nagle's delay.
TEST_F(HostileClientTest, AnswersOnAKeptAliveConnectionLeaveAtOnce) {
  Start({});
  RawConnection client(server_->port());
  const std::string refused = PostRequest(wirex::EncodePostBody("1.0", "[STAMP]\r\nRun Count=1\r\n"));
  constexpr int kPosts = 40;
  const auto start = Clock::now();
  for (int i = 0; i < kPosts; ++i) {
    ASSERT_TRUE(client.Send(i % 2 == 0 ? refused : PostRequest(wirex::EncodePostBody("1.0", UniqueStamp(i)))));
    EXPECT_EQ(client.ReadAnswer().first, i % 2 == 0 ? 400 : 200);
  }
  EXPECT_LT(Clock::now() - start, kPosts * 20ms);
}

TEST_F(HostileClientTest, AClientThatAsksToContinueIsToldAtOnce) {
  Start({});
  const auto start = Clock::now();
  const Response response =
      Send(server_->Url(), kForm, wirex::EncodePostBody("1.0", UniqueStamp(1)), 0, "POST", true);
  EXPECT_EQ(response.status, 200);
  EXPECT_LT(Clock::now() - start, 900ms);  // curl waits a second for a "100 Continue" that never comes
}

TEST_F(HostileClientTest, SigtermAndSigintStopItCleanly) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    Start({});
    RawConnection idle(server_->port());
    ASSERT_EQ(ValidPost().first, 200);
    const auto start = Clock::now();
    server_->process().Signal(signal_number);
    EXPECT_EQ(server_->process().Wait(5s), 0);
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_TRUE(idle.ClosedByPeer(1s));
  }
}

TEST(ReceiverStartTest, UnusableStoreStopsWithAnError) {
  e2e::ChildProcess server({VEXA_RECEIVER_PATH, "--listen", "127.0.0.1:0", "--db",
                            "/nonexistent-dir/registrations.db"});
  EXPECT_EQ(server.Wait(5s), 1);
  e2e::ChildProcess unreachable({VEXA_RECEIVER_PATH, "--listen", "127.0.0.1:0", "--db",
                                 "postgresql:///none?host=/nonexistent-dir&connect_timeout=2"});
  EXPECT_EQ(unreachable.Wait(5s), 1);
}

}  // namespace
