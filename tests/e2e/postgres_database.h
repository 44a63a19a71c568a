// A database of its own for one test in the private PostgreSQL server that
// tests/e2e/private_postgres.sh starts (ctest's fixture "private_postgres"
// names it in VEXA_PRIVATE_POSTGRES). Dropped at the end of the test.
#pragma once

#include <string>

namespace e2e {

class PostgresDatabase {
 public:
  PostgresDatabase();
  ~PostgresDatabase();
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  // Empty when there is no private server, with the reason in why().
  [[nodiscard]] const std::string& location() const { return location_; }
  [[nodiscard]] const std::string& why() const { return why_; }

 private:
  std::string socket_folder_;
  std::string name_;
  std::string location_;
  std::string why_;
};

}  // namespace e2e
