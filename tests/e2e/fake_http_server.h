// A deliberately misbehaving HTTP server on loopback for the posting library's
// failure tests: it answers 500 or 404, dribbles one byte a second, resets the
// connection, answers 200 (to stand in for a proxy) at once or after two
// seconds, answers bytes that are not HTTP, or never answers at all; or answers
// the receiver's probe ("GET /cgi-bin/ipreg.exe?probe") as a receiver does and
// everything else with 404.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

enum class FakeBehaviour {
  Answer500,
  Answer404,
  OneBytePerSecond,
  Reset,
  Answer200,
  Answer200AfterTwoSeconds,
  Garbage,
  Silent,
  AnswerProbe
};

class FakeHttpServer {
 public:
  explicit FakeHttpServer(FakeBehaviour behaviour);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  [[nodiscard]] int port() const { return port_; }
  // The request lines received so far ("POST /cgi-bin/ipreg.exe HTTP/1.1").
  [[nodiscard]] std::vector<std::string> RequestLines();

 private:
  void Serve();
  void Handle(int connection);

  FakeBehaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> request_lines_;
  std::thread thread_;
};

}  // namespace e2e
