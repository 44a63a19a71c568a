// A slow server for the tests of a wizard killed while it sends: a relay on
// loopback in front of a real one that passes on at once what clients send
// and holds what the server answers until Release(). Over HTTPS a client then
// waits in its handshake, before any of its request has left; over HTTP its
// request has reached the server and it waits for the answer. A client that
// goes away takes its connection to the server with it.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace e2e {

class HoldingRelay {
 public:
  explicit HoldingRelay(int server_port);
  ~HoldingRelay();
  HoldingRelay(const HoldingRelay&) = delete;
  HoldingRelay& operator=(const HoldingRelay&) = delete;

  [[nodiscard]] int port() const { return port_; }
  // Bytes that clients have sent so far.
  [[nodiscard]] std::size_t ClientBytes() const { return client_bytes_; }
  // Passes on what it held, and from now on everything at once.
  void Release() { released_ = true; }

 private:
  void Relay();

  int listener_ = -1;
  int server_port_ = 0;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> released_{false};
  std::atomic<std::size_t> client_bytes_{0};
  std::thread thread_;
};

}  // namespace e2e
