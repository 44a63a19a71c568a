// The registrations in an SQLite file: write-ahead logging with a full sync at
// each commit, so that a registration is on disk when its batch's commit
// returns, and statements prepared once.
#pragma once

#include <memory>
#include <string>

#include "server/registration_store.h"

namespace receiver {

[[nodiscard]] std::unique_ptr<RegistrationStore> OpenSqliteStore(const std::string& path, std::string& error);

}  // namespace receiver
