// The HTTP(S) side of the registration receiver: accepts posts on
// "/cgi-bin/ipreg.exe", checks them and keeps the accepted ones in the store,
// answering each only once it is on disk.
//
// Event-driven (Boost.Beast over Boost.Asio, OpenSSL for HTTPS) on a few
// threads, so that a connection costs memory, not a thread: clients that are
// slow, idle or hostile hold no worker. Every request, headers and body, must
// arrive within one deadline; a body announced above the cap is refused before
// it is read; each answer leaves in one write on a socket without Nagle's
// delay; and past the connection cap the connection that has waited longest
// for its request is closed to make room.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "server/registration_store.h"
#include "server/request_route.h"

namespace receiver {

struct ReceiverOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certificate_file;  // both set: HTTPS
  std::string key_file;
  // The time a request may take, from the moment the receiver waits for it
  // (a new connection's first request, or the next on a kept-alive one) until
  // its last body byte; the same again for the answer to leave.
  int request_timeout_seconds = 10;
  // Open connections at most; past it the one waiting longest for its request is closed.
  std::size_t max_connections = 1024;
  // Threads serving connections; 0: one per processor, at least two.
  unsigned threads = 0;
};

class Receiver {
 public:
  explicit Receiver(RegistrationStore& store);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // Binds the listening socket; false with the reason in `error`.
  [[nodiscard]] bool Bind(const ReceiverOptions& options, std::string& error);
  [[nodiscard]] int port() const;
  // Serves until Stop(); call after a successful Bind().
  void Serve();
  // From any thread: stops accepting, closes connections that wait for a
  // request, lets the answers on their way leave, then Serve() returns.
  void Stop();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace receiver
