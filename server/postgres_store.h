// The registrations in a PostgreSQL database, through libpq: the same tables
// as the SQLite file (BYTEA for the stamp, BIGINT identity for the id), a
// unique index on the naming pair so that receivers sharing the database store
// a registration once, and the server's own durable commit.
#pragma once

#include <memory>
#include <string>

#include "server/registration_store.h"

namespace receiver {

// `location` is a libpq connection URI ("postgresql://user@host/database",
// "postgresql:///database?host=/run/postgresql").
[[nodiscard]] std::unique_ptr<RegistrationStore> OpenPostgresStore(const std::string& location,
                                                                   std::string& error);

// The text form of a PostgreSQL text array holding `items`.
[[nodiscard]] std::string PostgresTextArray(const std::vector<std::string_view>& items);

}  // namespace receiver
