/*
 * Helpers shared by every store: deriving a registration's naming pair, producing the UTC receive
 * time, choosing the SQLite or PostgreSQL store by the location's prefix, and Store, which passes
 * a single registration through the back end's StoreBatch as a one-element batch.
 */
#include "server/registration_store.h"

#include <ctime>

#include "platform/base/ascii_case.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace receiver {

RegistrationIdentity IdentityOf(const Registration& registration) {
  RegistrationIdentity identity;
  for (const StampEntry& entry : registration.entries) {
    if (platform::CompareIgnoringCase(entry.key, "User Identification") == 0) {
      identity.user_identification = entry.value;
      // Upper-cased, so an identifier sent in lower case matches the same one stored in upper
      // case.
      for (char& c : identity.user_identification) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
    } else if (platform::CompareIgnoringCase(entry.key, "Serial Number") == 0) {
      identity.serial_number = entry.value;
    }
  }
  return identity;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // gmtime_r fills a caller-owned struct, so concurrent callers share no static storage.
  gmtime_r(&now, &parts);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(text, length);
}

bool IsPostgresLocation(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<RegistrationStore> RegistrationStore::Open(const std::string& location, std::string& error) {
  if (IsPostgresLocation(location)) return OpenPostgresStore(location, error);
  return OpenSqliteStore(location, error);
}

std::optional<std::int64_t> RegistrationStore::Store(const Registration& registration) {
  const Registration* one[] = {&registration};
  const std::vector<StoreOutcome> outcomes = StoreBatch(one);
  // A repeat counts as success: the earlier row's id is returned.
  if (outcomes.size() != 1 || outcomes[0].kind == StoreOutcome::Kind::kFailed) return std::nullopt;
  return outcomes[0].id;
}

}  // namespace receiver
