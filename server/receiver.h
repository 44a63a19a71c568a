// The HTTP(S) side of the registration receiver: accepts posts on
// "/cgi-bin/ipreg.exe", checks them and keeps the accepted ones in the store.
#pragma once

#include <memory>
#include <string>

#include "server/registration_store.h"

namespace httplib {
class Server;
}

namespace receiver {

inline constexpr char kRegistrationPath[] = "/cgi-bin/ipreg.exe";

struct ReceiverOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certificate_file;  // both set: HTTPS
  std::string key_file;
};

class Receiver {
 public:
  explicit Receiver(RegistrationStore& store);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // Binds the listening socket; false with the reason in `error`.
  [[nodiscard]] bool Bind(const ReceiverOptions& options, std::string& error);
  [[nodiscard]] int port() const { return port_; }
  // Serves until Stop(); call after a successful Bind().
  void Serve();
  void Stop();

 private:
  RegistrationStore& store_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
};

}  // namespace receiver
