#include "server/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace receiver {
namespace {

// Entry rows are keyed by (registration_id, position), so reading them in key order returns each
// stamp's entries in file order; WITHOUT ROWID clusters them on that key. IF NOT EXISTS lets this
// run on every open.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS registrations ("
    "  id INTEGER PRIMARY KEY,"
    "  received TEXT NOT NULL,"
    "  protocol_version TEXT NOT NULL,"
    "  stamp BLOB NOT NULL,"
    "  user_identification TEXT,"
    "  serial_number TEXT);"
    "CREATE TABLE IF NOT EXISTS registration_values ("
    "  registration_id INTEGER NOT NULL REFERENCES registrations(id),"
    "  position INTEGER NOT NULL,"
    "  key TEXT NOT NULL,"
    "  value TEXT NOT NULL,"
    "  PRIMARY KEY (registration_id, position)) WITHOUT ROWID;";

// A database written by an earlier receiver has neither naming column: they
// are added and filled from the stored entries.
constexpr char kAddIdentity[] =
    "ALTER TABLE registrations ADD COLUMN user_identification TEXT;"
    "ALTER TABLE registrations ADD COLUMN serial_number TEXT;"
    "UPDATE registrations SET"
    "  user_identification = (SELECT upper(value) FROM registration_values v"
    "    WHERE v.registration_id = registrations.id AND v.key = 'User Identification' COLLATE NOCASE"
    "    AND v.value <> '' ORDER BY position LIMIT 1),"
    "  serial_number = (SELECT value FROM registration_values v"
    "    WHERE v.registration_id = registrations.id AND v.key = 'Serial Number' COLLATE NOCASE"
    "    AND v.value <> '' ORDER BY position LIMIT 1);";

class Statement {
 public:
  Statement() = default;
  // On a failed prepare the handle is finalised and left null, so ok() reports the failure.
  // PERSISTENT tells the library the statement will be reused many times.
  Statement(sqlite3* database, const char* sql) {
    if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement_);
      statement_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(Statement&& other) noexcept : statement_(other.statement_) { other.statement_ = nullptr; }
  // Swapping hands the old statement to other, whose destructor finalises it; Read relies on this
  // to finalise its statements before COMMIT by assigning an empty Statement.
  Statement& operator=(Statement&& other) noexcept {
    std::swap(statement_, other.statement_);
    return *this;
  }

  [[nodiscard]] bool ok() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }
  // Resetting and clearing before each use keeps an earlier call's bindings, which point at caller
  // strings, out of the next step.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // The bound bytes stay the caller's until the next Reset().
  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  void BindBlob(int index, const std::string& bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  }
  std::string Column(int index) {
    const void* data = sqlite3_column_blob(statement_, index);
    const int size = sqlite3_column_bytes(statement_, index);
    // A NULL column gives an empty string. Reading as a blob keeps the stamp's bytes unchanged,
    // including any NUL bytes.
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

bool Execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Preparing a query that names both columns succeeds only when they exist; the statement is never
// stepped.
bool HasIdentityColumns(sqlite3* database) {
  sqlite3_stmt* probe = nullptr;
  const bool ok = sqlite3_prepare_v2(database, "SELECT user_identification, serial_number FROM registrations LIMIT 0",
                                     -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  return ok;
}

// The write-ahead log is copied into the database (a checkpoint) by a thread
// of its own on a connection of its own, while the writer goes on committing;
// the writer checkpoints itself only when the log grows past kWriterCheckpointPages.
constexpr int kCheckpointPages = 1000;
// The writer steps in only when the log reaches 16 times the size that wakes the thread.
constexpr int kWriterCheckpointPages = 16000;

class Checkpointer {
 public:
  // A failed open leaves database_ null and starts no thread, so ok() is false and the destructor
  // has nothing to join. synchronous=FULL matches the writer's setting.
  explicit Checkpointer(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &database_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(database_);
      database_ = nullptr;
      return;
    }
    sqlite3_busy_timeout(database_, 5000);
    Execute("PRAGMA synchronous=FULL");
    thread_ = std::thread([this] { Run(); });
  }
  // stopping_ is set under the lock before the notify, so Run cannot miss it between its check and
  // its wait; a checkpoint already running finishes before join returns.
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(database_);
  }
  [[nodiscard]] bool ok() const { return database_ != nullptr; }
  // Several wakes before the thread runs merge into one checkpoint, because wanted_ is a flag, not
  // a count.
  void Wake() {
    {
      std::lock_guard lock(mutex_);
      wanted_ = true;
    }
    wake_.notify_one();
  }

 private:
  void Execute(const char* sql) { sqlite3_exec(database_, sql, nullptr, nullptr, nullptr); }
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      // The predicate guards against spurious wakes. stopping_ is checked first, so a pending
      // request at shutdown is dropped.
      wake_.wait(lock, [this] { return stopping_ || wanted_; });
      if (stopping_) return;
      wanted_ = false;
      // The lock is released during the checkpoint, so Wake and the destructor never wait for a
      // checkpoint to finish.
      lock.unlock();
      // A PASSIVE checkpoint copies what it can without waiting on readers or the writer, so it
      // never stalls commits; frames still in use stay in the log for the next round.
      sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }

  sqlite3* database_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

class SqliteStore final : public RegistrationStore {
 public:
  explicit SqliteStore(sqlite3* database) : database_(database) {}
  // Order matters: the checkpointer's thread and connection go first, then the persistent
  // statements are finalised, because a connection with unfinalised statements does not close.
  ~SqliteStore() override {
    checkpointer_.reset();
    statements_ = {};
    sqlite3_close(database_);
  }

  // Takes the log's checkpoints off the writer's path.
  void StartCheckpointer(const std::string& path) {
    auto checkpointer = std::make_unique<Checkpointer>(path);
    if (!checkpointer->ok()) return;  // the library's own checkpoints stay on
    checkpointer_ = std::move(checkpointer);
    // The hook runs after each commit on this connection and is given the log's page count;
    // returning SQLITE_OK keeps the commit. Installing a hook replaces the library's automatic
    // checkpoints.
    sqlite3_wal_hook(
        database_,
        [](void* self, sqlite3* database, const char*, int pages) {
          if (pages >= kWriterCheckpointPages) {
            // The thread falls behind: the writer copies the log itself, so it cannot grow without end.
            sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
          } else if (pages >= kCheckpointPages) {
            // For example, a log of 1500 pages wakes the thread, and at 16000 pages or more the
            // writer checkpoints itself.
            static_cast<SqliteStore*>(self)->checkpointer_->Wake();
          }
          return SQLITE_OK;
        },
        this);
  }

  // False if any of the three fails to prepare; StoreOne uses all three.
  bool Prepare() {
    statements_.insert = Statement(database_,
                                   "INSERT INTO registrations (received, protocol_version, stamp, "
                                   "user_identification, serial_number) VALUES (?1, ?2, ?3, ?4, ?5)");
    statements_.value = Statement(database_,
                                  "INSERT INTO registration_values (registration_id, position, key, value) "
                                  "VALUES (?1, ?2, ?3, ?4)");
    statements_.find = Statement(database_,
                                 "SELECT id FROM registrations WHERE user_identification = ?1 "
                                 "AND serial_number = ?2 ORDER BY id LIMIT 1");
    return statements_.insert.ok() && statements_.value.ok() && statements_.find.ok();
  }

  std::vector<StoreOutcome> StoreBatch(std::span<const Registration* const> batch) override {
    // Outcomes start as kFailed, so an empty batch gives an empty vector and any early return
    // reports every registration as failed.
    std::vector<StoreOutcome> outcomes(batch.size());
    if (batch.empty()) return outcomes;
    std::lock_guard lock(mutex_);
    // BEGIN IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so no other
    // writer commits between the repeat lookups and the inserts.
    if (!Execute(database_, "BEGIN IMMEDIATE")) return outcomes;
    // One timestamp for the whole batch.
    const std::string received = UtcNow();
    bool ok = true;
    // The loop stops at the first failure; the rollback below then undoes the rows already
    // inserted.
    for (std::size_t i = 0; ok && i < batch.size(); ++i) {
      ok = StoreOne(*batch[i], received, outcomes[i]);
    }
    // COMMIT returns once the write-ahead log is synced (synchronous=FULL).
    if (!ok || !Execute(database_, "COMMIT")) {
      Execute(database_, "ROLLBACK");
      // Every outcome is reset to kFailed, including any that had become kStored or kRepeat,
      // because the batch is undone as a whole.
      for (StoreOutcome& outcome : outcomes) outcome = {};
    }
    return outcomes;
  }

  std::vector<StoredRegistration> List() override {
    std::lock_guard lock(mutex_);
    // Passing 0 selects every registration.
    return Read(0);
  }

  std::optional<StoredRegistration> Find(std::int64_t id) override {
    std::lock_guard lock(mutex_);
    std::vector<StoredRegistration> found = Read(id);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
  }

 private:
  // Looks the naming pair up first; a hit is kRepeat with the earliest stored id. The lookup runs
  // inside the batch's transaction, so a pair inserted earlier in the same batch is found too.
  bool StoreOne(const Registration& registration, const std::string& received, StoreOutcome& outcome) {
    const RegistrationIdentity identity = IdentityOf(registration);
    if (!identity.empty()) {
      Statement& find = statements_.find;
      find.Reset();
      find.BindText(1, identity.user_identification);
      find.BindText(2, identity.serial_number);
      const int step = sqlite3_step(find.get());
      if (step == SQLITE_ROW) {
        outcome = {StoreOutcome::Kind::kRepeat, sqlite3_column_int64(find.get(), 0)};
        find.Reset();
        return true;
      }
      find.Reset();
      // Any step result other than a row or done is an error and fails the batch.
      if (step != SQLITE_DONE) return false;
    }
    Statement& insert = statements_.insert;
    insert.Reset();
    insert.BindText(1, received);
    insert.BindText(2, registration.version);
    insert.BindBlob(3, registration.stamp);
    // A registration without both names stores NULLs. NULLs never compare equal, so such rows
    // never match the lookup and never clash in the unique index.
    if (identity.empty()) {
      sqlite3_bind_null(insert.get(), 4);
      sqlite3_bind_null(insert.get(), 5);
    } else {
      insert.BindText(4, identity.user_identification);
      insert.BindText(5, identity.serial_number);
    }
    const bool inserted = sqlite3_step(insert.get()) == SQLITE_DONE;
    insert.Reset();
    if (!inserted) return false;
    // Read straight after the successful insert, before any other insert on this connection
    // changes it.
    const std::int64_t id = sqlite3_last_insert_rowid(database_);
    Statement& value = statements_.value;
    // Position is the entry's 0-based index in the stamp, which preserves file order.
    for (std::size_t position = 0; position < registration.entries.size(); ++position) {
      value.Reset();
      sqlite3_bind_int64(value.get(), 1, id);
      sqlite3_bind_int64(value.get(), 2, static_cast<sqlite3_int64>(position));
      value.BindText(3, registration.entries[position].key);
      value.BindText(4, registration.entries[position].value);
      const bool stored = sqlite3_step(value.get()) == SQLITE_DONE;
      value.Reset();
      if (!stored) return false;
    }
    outcome = {StoreOutcome::Kind::kStored, id};
    return true;
  }

  // Every registration, or only the one with id `only` when it is not 0.
  std::vector<StoredRegistration> Read(std::int64_t only) {
    std::vector<StoredRegistration> list;
    // Prepared on each call and finalised before the COMMIT below. Binding ?1 to 0 returns every
    // row; binding 7 returns only id 7.
    Statement rows(database_,
                   "SELECT id, received, protocol_version, stamp FROM registrations "
                   "WHERE ?1 = 0 OR id = ?1 ORDER BY id");
    Statement values(database_,
                     "SELECT registration_id, key, value FROM registration_values "
                     "WHERE ?1 = 0 OR registration_id = ?1 ORDER BY registration_id, position");
    if (!rows.ok() || !values.ok()) return list;
    if (!Execute(database_, "BEGIN")) return list;  // one snapshot for both reads
    sqlite3_bind_int64(rows.get(), 1, only);
    sqlite3_bind_int64(values.get(), 1, only);
    // Maps each id to its index in the list, so each value row is attached without a search; value
    // rows for ids that were not read are ignored.
    std::unordered_map<std::int64_t, std::size_t> index;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
      StoredRegistration stored;
      stored.id = sqlite3_column_int64(rows.get(), 0);
      stored.received = rows.Column(1);
      stored.version = rows.Column(2);
      stored.stamp = rows.Column(3);
      index.emplace(stored.id, list.size());
      list.push_back(std::move(stored));
    }
    while (sqlite3_step(values.get()) == SQLITE_ROW) {
      const auto found = index.find(sqlite3_column_int64(values.get(), 0));
      if (found != index.end()) list[found->second].entries.push_back({values.Column(1), values.Column(2)});
    }
    // Finalising both statements ends their reads before the transaction closes.
    rows = Statement();
    values = Statement();
    Execute(database_, "COMMIT");
    return list;
  }

  sqlite3* database_;
  std::mutex mutex_;
  struct {
    Statement insert, value, find;
  } statements_;
  std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace

// Opens or creates the store. On failure, error holds the reason and the connection is closed,
// either directly or by the store's destructor.
std::unique_ptr<RegistrationStore> OpenSqliteStore(const std::string& path, std::string& error) {
  // The registrations hold names and addresses: a new database is its owner's
  // alone (the library gives its log and index files the database's mode).
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // The descriptor only serves to create the file with mode 0600 when it is missing; an existing
  // file keeps its mode, and opening is left to the library, which reports its own errors.
  if (descriptor >= 0) close(descriptor);
  sqlite3* database = nullptr;
  // FULLMUTEX serialises calls on the connection; the store's own mutex also orders whole
  // transactions.
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // The library may hand back a handle even on failure; it carries the message and must still be
    // closed.
    error = database != nullptr ? sqlite3_errmsg(database) : "cannot open database";
    sqlite3_close(database);
    return nullptr;
  }
  auto store = std::make_unique<SqliteStore>(database);
  // Waits up to 5 seconds for a lock held by another connection, such as a reader or the
  // checkpointer, before failing.
  sqlite3_busy_timeout(database, 5000);
  // Write-ahead logging lets readers (--list, --csv) run beside the writer and
  // commits append to one file; synchronous=FULL syncs that log at every
  // commit, so an answered registration survives a power loss.
  // The entries of a registration (in a new database, a table clustered on its
  // key, so one b-tree takes each) and the index of the naming pair stay in a
  // cache of 64 MB.
  const bool ok = Execute(database, "PRAGMA journal_mode=WAL") && Execute(database, "PRAGMA synchronous=FULL") &&
                  Execute(database, "PRAGMA cache_size=-65536") &&
                  Execute(database, kSchema) &&
                  (HasIdentityColumns(database) ||
                   (Execute(database, "BEGIN IMMEDIATE") &&
                    (HasIdentityColumns(database) || Execute(database, kAddIdentity)) &&
                    Execute(database, "COMMIT")));
  // Unique where earlier receivers left no repeats; the writer looks a
  // registration up before it stores it either way.
  const bool indexed =
      ok && (Execute(database,
                     "CREATE UNIQUE INDEX IF NOT EXISTS registrations_identity "
                     "ON registrations (user_identification, serial_number)") ||
             Execute(database,
                     "CREATE INDEX IF NOT EXISTS registrations_identity_lookup "
                     "ON registrations (user_identification, serial_number)"));
  // The schema upgrade runs under BEGIN IMMEDIATE and rechecks the columns, so two receivers
  // opening at once add them only once. If the unique index cannot be built because repeats exist,
  // a plain index is made instead. The ROLLBACK ends a transaction that a failed upgrade left
  // open.
  if (!indexed || !store->Prepare()) {
    error = sqlite3_errmsg(database);
    Execute(database, "ROLLBACK");
    return nullptr;
  }
  // Started last, once the file, WAL mode and schema exist, since the checkpointer opens the same
  // file without CREATE.
  store->StartCheckpointer(path);
  return store;
}

}  // namespace receiver
