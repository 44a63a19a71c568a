// Where the receiver keeps the registrations: one row per accepted
// registration (protocol version, time received, the stamp's bytes, and the
// stamp's "User Identification" and "Serial Number", which name it) and one row
// per stamp entry. Two implementations with the same schema and answers: an
// SQLite file (the embedded default) and a PostgreSQL database, which several
// receivers can share. Every statement is prepared with bound parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/registration_post.h"

namespace receiver {

struct StoredRegistration {
  std::int64_t id = 0;
  std::string received;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::string version;
  std::string stamp;
  std::vector<StampEntry> entries;
};

// What became of one registration handed to the store.
struct StoreOutcome {
  enum class Kind {
    kStored,  // a new row, on disk when the call returned
    kRepeat,  // the same "User Identification" and "Serial Number" were already stored: no new row
    kFailed,  // nothing stored (nothing is left half-written)
  };
  Kind kind = Kind::kFailed;
  std::int64_t id = 0;  // the new row's, or the earlier registration's on a repeat
};

// The two stamp values that name a registration: the identifier in upper case
// (it is hexadecimal) and the serial number as sent. Empty when the stamp lacks
// either; such registrations (only tests store them) are never repeats.
struct RegistrationIdentity {
  std::string user_identification;
  std::string serial_number;
  [[nodiscard]] bool empty() const { return user_identification.empty() || serial_number.empty(); }
};
[[nodiscard]] RegistrationIdentity IdentityOf(const Registration& registration);

// Now, in UTC, as "YYYY-MM-DD HH:MM:SS".
[[nodiscard]] std::string UtcNow();

// True for a location that names a PostgreSQL database ("postgresql://..." or
// "postgres://..."); anything else is an SQLite file's path.
[[nodiscard]] bool IsPostgresLocation(std::string_view location);

class RegistrationStore {
 public:
  // Opens (or creates) the store at `location` and its schema; empty on
  // failure, with the reason in `error`.
  static std::unique_ptr<RegistrationStore> Open(const std::string& location, std::string& error);
  virtual ~RegistrationStore() = default;
  RegistrationStore(const RegistrationStore&) = delete;
  RegistrationStore& operator=(const RegistrationStore&) = delete;

  // Stores the registrations in one transaction and returns once it is
  // durable, one outcome per registration in order. A registration that
  // repeats a stored one, or an earlier one in the same batch, is kRepeat.
  // When the transaction fails, every outcome is kFailed.
  [[nodiscard]] virtual std::vector<StoreOutcome> StoreBatch(std::span<const Registration* const> batch) = 0;
  // One registration: the new row's id, or the earlier one's on a repeat;
  // empty when nothing could be stored.
  [[nodiscard]] std::optional<std::int64_t> Store(const Registration& registration);

  // Every registration in the order received.
  [[nodiscard]] virtual std::vector<StoredRegistration> List() = 0;
  // One registration by its id.
  [[nodiscard]] virtual std::optional<StoredRegistration> Find(std::int64_t id) = 0;

 protected:
  RegistrationStore() = default;
};

}  // namespace receiver
