#include "server/registration_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "server/group_commit.h"
#include "tests/support/temp_root.h"

namespace {

receiver::Registration Named(const std::string& identifier, const std::string& serial, const std::string& extra = {}) {
  receiver::Registration registration;
  registration.version = "1.0";
  registration.stamp = "[STAMP]\nUser Identification=" + identifier + "\nSerial Number=" + serial + "\n" + extra;
  registration.entries = {{"User Identification", identifier}, {"Serial Number", serial}};
  if (!extra.empty()) registration.entries.push_back({"Note", extra});
  return registration;
}

std::string Query(const std::string& path, const std::string& sql) {
  sqlite3* database = nullptr;
  std::string answer;
  if (sqlite3_open(path.c_str(), &database) == SQLITE_OK) {
    sqlite3_exec(
        database, sql.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
          return 0;
        },
        &answer, nullptr);
  }
  sqlite3_close(database);
  return answer;
}

constexpr char kIdentifier[] = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";

TEST(RegistrationStoreTest, StoredRegistrationsComeBackUnchangedAcrossOpens) {
  testing_support::TempRoot root;
  const std::string path = root.File("registrations.db");
  receiver::Registration first;
  first.version = "1.0";
  static constexpr char kStampWithNul[] = "[STAMP]\r\nName=O'Brien\r\n\0tail";
  first.stamp = std::string(kStampWithNul, sizeof kStampWithNul - 1);
  // Text that would change a statement built by concatenation is only data here.
  first.entries = {{"Name", "O'Brien"}, {"Note", "x'); DROP TABLE registrations; --"}};
  receiver::Registration second;
  second.version = "2.0";
  second.stamp = "[STAMP]\n";
  {
    std::string error;
    auto store = receiver::RegistrationStore::Open(path, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Store(first), 1);
    EXPECT_EQ(store->Store(second), 2);
  }
  std::string error;
  auto store = receiver::RegistrationStore::Open(path, error);
  ASSERT_NE(store, nullptr) << error;
  const auto list = store->List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].stamp, first.stamp);
  EXPECT_EQ(list[0].version, "1.0");
  ASSERT_EQ(list[0].entries.size(), 2u);
  EXPECT_EQ(list[0].entries[1].value, first.entries[1].value);
  EXPECT_EQ(list[0].received.size(), 19u);  // "YYYY-MM-DD HH:MM:SS"
  EXPECT_TRUE(list[1].entries.empty());
}

TEST(RegistrationStoreTest, NewDatabaseIsTheOwnersAlone) {
  testing_support::TempRoot root;
  const std::string path = root.File("registrations.db");
  std::string error;
  auto store = receiver::RegistrationStore::Open(path, error);
  ASSERT_NE(store, nullptr) << error;
  receiver::Registration registration;
  registration.version = "1.0";
  registration.stamp = "[STAMP]\n";
  ASSERT_TRUE(store->Store(registration));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(RegistrationStoreTest, UnopenableDatabaseSaysWhy) {
  std::string error;
  EXPECT_EQ(receiver::RegistrationStore::Open("/nonexistent-dir/x.db", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// A Retry after a time-out whose first post did arrive costs nothing: the same
// "User Identification" and "Serial Number" are the same registration.
TEST(RegistrationStoreTest, ARepeatIsAnsweredWithTheFirstRegistrationAndStoresNothing) {
  testing_support::TempRoot root;
  std::string error;
  auto store = receiver::RegistrationStore::Open(root.File("registrations.db"), error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->Store(Named(kIdentifier, "SKU-1", "first")), 1);
  EXPECT_EQ(store->Store(Named(kIdentifier, "SKU-1", "first")), 1);
  // Other contents, the identifier in lower case: still the first registration, kept as it was.
  EXPECT_EQ(store->Store(Named("{6f9619ff-8b86-d011-b42d-00c04fc964ff}", "SKU-1", "changed")), 1);
  EXPECT_EQ(store->Store(Named(kIdentifier, "SKU-2")), 2);  // another product of the same customer
  EXPECT_EQ(store->Store(Named("{00000000-0000-0000-0000-000000000001}", "SKU-1")), 3);

  // Within one batch too.
  const receiver::Registration a = Named("{00000000-0000-0000-0000-000000000002}", "S");
  const receiver::Registration* batch[] = {&a, &a};
  const auto outcomes = store->StoreBatch(batch);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].kind, receiver::StoreOutcome::Kind::kStored);
  EXPECT_EQ(outcomes[1].kind, receiver::StoreOutcome::Kind::kRepeat);
  EXPECT_EQ(outcomes[1].id, outcomes[0].id);

  const auto list = store->List();
  ASSERT_EQ(list.size(), 4u);
  ASSERT_EQ(list[0].entries.size(), 3u);
  EXPECT_EQ(list[0].entries[2].value, "first");
  const auto found = store->Find(2);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->stamp, Named(kIdentifier, "SKU-2").stamp);
  EXPECT_FALSE(store->Find(99).has_value());
}

// Each acknowledged post must survive a power loss: every commit syncs the log.
TEST(RegistrationStoreTest, TheDatabaseIsInWriteAheadLogMode) {
  testing_support::TempRoot root;
  const std::string path = root.File("registrations.db");
  std::string error;
  auto store = receiver::RegistrationStore::Open(path, error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_TRUE(store->Store(Named(kIdentifier, "S")));
  EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal");
  struct stat status {};
  ASSERT_EQ(stat((path + "-wal").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A database an earlier receiver wrote, repeats and all, gains the naming
// columns and keeps every row.
TEST(RegistrationStoreTest, ADatabaseOfAnEarlierReceiverIsTakenOver) {
  testing_support::TempRoot root;
  const std::string path = root.File("registrations.db");
  Query(path,
        "CREATE TABLE registrations (id INTEGER PRIMARY KEY, received TEXT NOT NULL,"
        "  protocol_version TEXT NOT NULL, stamp BLOB NOT NULL);"
        "CREATE TABLE registration_values (registration_id INTEGER NOT NULL REFERENCES registrations(id),"
        "  position INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
        "  PRIMARY KEY (registration_id, position));"
        "INSERT INTO registrations VALUES (1, '2026-01-01 00:00:00', '1.0', 'one'), "
        "  (2, '2026-01-01 00:00:01', '1.0', 'two'), (3, '2026-01-01 00:00:02', '1.0', 'three');"
        "INSERT INTO registration_values VALUES (1, 0, 'User Identification', '{6f9619ff-8b86-d011-b42d-00c04fc964ff}'),"
        "  (1, 1, 'Serial Number', 'S'), (2, 0, 'user identification', '{6F9619FF-8B86-D011-B42D-00C04FC964FF}'),"
        "  (2, 1, 'Serial Number', 'S'), (3, 0, 'Run Count', '1');");
  std::string error;
  auto store = receiver::RegistrationStore::Open(path, error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->Store(Named(kIdentifier, "S")), 1);
  EXPECT_EQ(store->Store(Named(kIdentifier, "T")), 4);
  EXPECT_EQ(store->List().size(), 4u);
  EXPECT_EQ(Query(path, "SELECT group_concat(u, ' ') FROM (SELECT ifnull(user_identification, '-') AS u FROM registrations ORDER BY id)"),
            std::string(kIdentifier) + " " + kIdentifier + " - " + kIdentifier);
}

// Posts from many connections at once: each is answered once stored, none is
// lost, and posts that arrive together share a transaction.
TEST(GroupCommitTest, PostsFromManyThreadsAreAllStoredInFewerTransactions) {
  testing_support::TempRoot root;
  std::string error;
  auto store = receiver::RegistrationStore::Open(root.File("registrations.db"), error);
  ASSERT_NE(store, nullptr) << error;
  constexpr int kThreads = 8;
  constexpr int kEach = 100;
  std::atomic<int> stored{0}, repeats{0};
  {
    receiver::GroupCommit commit(*store);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          std::promise<receiver::StoreOutcome> answered;
          char identifier[39];
          std::snprintf(identifier, sizeof identifier, "{00000000-0000-0000-%04X-%012X}", t, i);
          commit.Submit(Named(identifier, "S"), [&](receiver::StoreOutcome outcome) { answered.set_value(outcome); });
          // The same registration from another thread at the same time: one row.
          if (i % 10 == 0) {
            std::promise<receiver::StoreOutcome> again;
            commit.Submit(Named(identifier, "S"), [&](receiver::StoreOutcome outcome) { again.set_value(outcome); });
            if (again.get_future().get().kind == receiver::StoreOutcome::Kind::kRepeat) ++repeats;
          }
          if (answered.get_future().get().kind == receiver::StoreOutcome::Kind::kStored) ++stored;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    const auto counts = commit.counts();
    EXPECT_EQ(counts.registrations, static_cast<std::size_t>(kThreads * kEach + kThreads * kEach / 10));
    EXPECT_LT(counts.transactions, counts.registrations);
  }
  EXPECT_EQ(stored.load(), kThreads * kEach);
  EXPECT_EQ(repeats.load(), kThreads * kEach / 10);
  EXPECT_EQ(store->List().size(), static_cast<std::size_t>(kThreads * kEach));
}

}  // namespace

namespace {

// A store that fails every batch holding a registration of version "bad" (or
// every batch, when `failing`), and holds its first batch until let go.
class FakeStore : public receiver::RegistrationStore {
 public:
  std::vector<receiver::StoreOutcome> StoreBatch(std::span<const receiver::Registration* const> batch) override {
    {
      std::unique_lock lock(mutex);
      ++calls;
      go.wait(lock, [this] { return released; });
    }
    std::vector<receiver::StoreOutcome> outcomes(batch.size());
    const bool bad = failing || std::any_of(batch.begin(), batch.end(), [](const receiver::Registration* r) {
                       return r->version == "bad";
                     });
    if (bad) return outcomes;
    for (auto& outcome : outcomes) outcome = {receiver::StoreOutcome::Kind::kStored, ++last_id};
    return outcomes;
  }
  std::vector<receiver::StoredRegistration> List() override { return {}; }
  std::optional<receiver::StoredRegistration> Find(std::int64_t) override { return std::nullopt; }

  void Release() {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    go.notify_all();
  }

  std::mutex mutex;
  std::condition_variable go;
  bool released = false;
  bool failing = false;
  int calls = 0;
  std::int64_t last_id = 0;
};

receiver::Registration Version(const char* version) {
  receiver::Registration registration;
  registration.version = version;
  return registration;
}

// Waits until the store has been called `count` times.
void WaitForCalls(FakeStore& store, int count) {
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard lock(store.mutex);
      if (store.calls >= count) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(GroupCommitTest, ARegistrationTheStoreCannotTakeFailsAloneInItsBatch) {
  FakeStore store;
  std::vector<receiver::StoreOutcome::Kind> kinds(4);
  {
    receiver::GroupCommit commit(store);
    commit.Submit(Version("1.0"), [&](receiver::StoreOutcome outcome) { kinds[0] = outcome.kind; });
    WaitForCalls(store, 1);  // the writer holds the first; the next three wait together
    commit.Submit(Version("1.0"), [&](receiver::StoreOutcome outcome) { kinds[1] = outcome.kind; });
    commit.Submit(Version("bad"), [&](receiver::StoreOutcome outcome) { kinds[2] = outcome.kind; });
    commit.Submit(Version("1.0"), [&](receiver::StoreOutcome outcome) { kinds[3] = outcome.kind; });
    store.Release();
  }
  using Kind = receiver::StoreOutcome::Kind;
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kStored, Kind::kStored, Kind::kFailed, Kind::kStored}));
  EXPECT_EQ(store.calls, 1 + 1 + 3);  // the first, the batch of three, each again
}

TEST(GroupCommitTest, AFailingStoreIsNotAskedAgainForEveryRegistration) {
  FakeStore store;
  store.failing = true;
  int failed = 0;
  {
    receiver::GroupCommit commit(store);
    commit.Submit(Version("1.0"), [&](receiver::StoreOutcome) { ++failed; });
    WaitForCalls(store, 1);
    for (int i = 0; i < 100; ++i) commit.Submit(Version("1.0"), [&](receiver::StoreOutcome) { ++failed; });
    store.Release();
  }
  EXPECT_EQ(failed, 101);
  EXPECT_EQ(store.calls, 1 + 1 + 2);  // the first, the batch, two on their own
}

}  // namespace
