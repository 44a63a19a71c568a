#include "tests/e2e/postgres_database.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

// Runs one statement in the server's "postgres" database; empty, or the error.
std::string Run(const std::string& socket_folder, const std::string& sql) {
  const std::string connection_text = "host=" + socket_folder + " user=vexa dbname=postgres";
  PGconn* connection = PQconnectdb(connection_text.c_str());
  std::string error;
  if (PQstatus(connection) != CONNECTION_OK) {
    error = PQerrorMessage(connection);
  } else {
    PGresult* result = PQexec(connection, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQerrorMessage(connection);
    PQclear(result);
  }
  PQfinish(connection);
  return error;
}

}  // namespace

PostgresDatabase::PostgresDatabase() {
  const char* link = std::getenv("VEXA_PRIVATE_POSTGRES");
  if (link == nullptr || *link == '\0') {
    why_ = "VEXA_PRIVATE_POSTGRES is not set: run through ctest, whose fixture starts the private server";
    return;
  }
  std::error_code failed;
  const std::filesystem::path folder = std::filesystem::read_symlink(link, failed);
  if (failed) {
    why_ = std::string("no private PostgreSQL server at ") + link;
    return;
  }
  socket_folder_ = (folder / "run").string();
  static std::atomic<int> counter{0};
  name_ = "receiver_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  const std::string error = Run(socket_folder_, "CREATE DATABASE " + name_);
  if (!error.empty()) {
    why_ = "cannot make a database: " + error;
    name_.clear();
    return;
  }
  location_ = "postgresql:///" + name_ + "?host=" + socket_folder_ + "&user=vexa";
}

PostgresDatabase::~PostgresDatabase() {
  if (!name_.empty()) (void)Run(socket_folder_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

}  // namespace e2e
