// The registration receiver started as its own process on a free loopback port.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {

class ReceiverProcess {
 public:
  // HTTPS when a certificate and key are given; on a free port unless one is
  // given; `options` go on its command line after the others. `database` is
  // an SQLite file or a PostgreSQL location. port() is 0 when it did not start.
  explicit ReceiverProcess(const std::string& database, const std::string& certificate = {},
                           const std::string& key = {}, int port = 0,
                           const std::vector<std::string>& options = {});
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string Url(const std::string& scheme = "http",
                                const std::string& host = "127.0.0.1") const;
  [[nodiscard]] bool Running() { return !process_->Wait(std::chrono::milliseconds(0)); }
  // The process itself, to signal it and see how it ended.
  [[nodiscard]] ChildProcess& process() { return *process_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

}  // namespace e2e
