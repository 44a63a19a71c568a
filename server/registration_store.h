// The receiver's SQLite database: one row per accepted registration (protocol
// version, time received, the stamp's bytes) and one row per stamp entry.
// Every statement is prepared with bound parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/registration_post.h"

struct sqlite3;

namespace receiver {

struct StoredRegistration {
  std::int64_t id = 0;
  std::string received;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::string version;
  std::string stamp;
  std::vector<StampEntry> entries;
};

class RegistrationStore {
 public:
  // Opens or creates the database; empty on failure, with the reason in `error`.
  static std::unique_ptr<RegistrationStore> Open(const std::string& path, std::string& error);
  ~RegistrationStore();
  RegistrationStore(const RegistrationStore&) = delete;
  RegistrationStore& operator=(const RegistrationStore&) = delete;

  // The new row's id, or empty when nothing could be stored (nothing is left half-written).
  [[nodiscard]] std::optional<std::int64_t> Store(const Registration& registration);
  [[nodiscard]] std::vector<StoredRegistration> List();

 private:
  explicit RegistrationStore(sqlite3* database) : database_(database) {}
  sqlite3* database_;
  std::mutex mutex_;
};

}  // namespace receiver
