#include "server/registration_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace receiver {
namespace {

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS registrations ("
    "  id INTEGER PRIMARY KEY,"
    "  received TEXT NOT NULL,"
    "  protocol_version TEXT NOT NULL,"
    "  stamp BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS registration_values ("
    "  registration_id INTEGER NOT NULL REFERENCES registrations(id),"
    "  position INTEGER NOT NULL,"
    "  key TEXT NOT NULL,"
    "  value TEXT NOT NULL,"
    "  PRIMARY KEY (registration_id, position));";

class Statement {
 public:
  Statement(sqlite3* database, const char* sql) {
    if (sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  [[nodiscard]] bool ok() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }
  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int index, const std::string& bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  std::string Column(int index) {
    const void* data = sqlite3_column_blob(statement_, index);
    const int size = sqlite3_column_bytes(statement_, index);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

bool Execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

std::unique_ptr<RegistrationStore> RegistrationStore::Open(const std::string& path,
                                                           std::string& error) {
  // The registrations hold names and addresses: a new database is its owner's
  // alone (the library gives its journal the database's mode).
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor >= 0) close(descriptor);
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    error = database != nullptr ? sqlite3_errmsg(database) : "cannot open database";
    sqlite3_close(database);
    return nullptr;
  }
  sqlite3_busy_timeout(database, 5000);
  if (!Execute(database, kSchema)) {
    error = sqlite3_errmsg(database);
    sqlite3_close(database);
    return nullptr;
  }
  return std::unique_ptr<RegistrationStore>(new RegistrationStore(database));
}

RegistrationStore::~RegistrationStore() { sqlite3_close(database_); }

std::optional<std::int64_t> RegistrationStore::Store(const Registration& registration) {
  std::lock_guard lock(mutex_);
  if (!Execute(database_, "BEGIN IMMEDIATE")) return std::nullopt;
  bool ok = false;
  std::int64_t id = 0;
  {
    Statement insert(database_,
                     "INSERT INTO registrations (received, protocol_version, stamp) "
                     "VALUES (strftime('%Y-%m-%d %H:%M:%S', 'now'), ?1, ?2)");
    if (insert.ok()) {
      insert.BindText(1, registration.version);
      insert.BindBlob(2, registration.stamp);
      ok = sqlite3_step(insert.get()) == SQLITE_DONE;
      id = sqlite3_last_insert_rowid(database_);
    }
    Statement value(database_,
                    "INSERT INTO registration_values (registration_id, position, key, value) "
                    "VALUES (?1, ?2, ?3, ?4)");
    ok = ok && value.ok();
    for (std::size_t position = 0; ok && position < registration.entries.size(); ++position) {
      sqlite3_reset(value.get());
      sqlite3_bind_int64(value.get(), 1, id);
      sqlite3_bind_int64(value.get(), 2, static_cast<sqlite3_int64>(position));
      value.BindText(3, registration.entries[position].key);
      value.BindText(4, registration.entries[position].value);
      ok = sqlite3_step(value.get()) == SQLITE_DONE;
    }
  }
  if (!ok || !Execute(database_, "COMMIT")) {
    Execute(database_, "ROLLBACK");
    return std::nullopt;
  }
  return id;
}

std::vector<StoredRegistration> RegistrationStore::List() {
  std::lock_guard lock(mutex_);
  std::vector<StoredRegistration> list;
  Statement rows(database_,
                 "SELECT id, received, protocol_version, stamp FROM registrations ORDER BY id");
  Statement values(database_,
                   "SELECT key, value FROM registration_values WHERE registration_id = ?1 "
                   "ORDER BY position");
  if (!rows.ok() || !values.ok()) return list;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    StoredRegistration stored;
    stored.id = sqlite3_column_int64(rows.get(), 0);
    stored.received = rows.Column(1);
    stored.version = rows.Column(2);
    stored.stamp = rows.Column(3);
    sqlite3_reset(values.get());
    sqlite3_bind_int64(values.get(), 1, stored.id);
    while (sqlite3_step(values.get()) == SQLITE_ROW) {
      stored.entries.push_back({values.Column(0), values.Column(1)});
    }
    list.push_back(std::move(stored));
  }
  return list;
}

}  // namespace receiver
