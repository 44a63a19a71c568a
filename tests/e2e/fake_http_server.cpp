/*
 * Serves fixed HTTP replies on a loopback port from a background thread, one connection at a time.
 * Serve polls the listener, accepts, hands the connection to Handle and closes it. Handle reads
 * the whole request and records its first line under mutex_ for RequestLines, then answers as
 * behaviour_ selects. Long behaviours check stopping_ every 100 ms, and the destructor sets that
 * flag before joining, so teardown does not wait on a stalled reply.
 */
#include "tests/e2e/fake_http_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

bool SendAll(int connection, const std::string& bytes) {
  // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would end
  // the test binary; a short send counts as failure.
  return send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

// Reads the request head and as much body as Content-Length promises.
std::string ReadRequest(int connection) {
  std::string request;
  char buffer[4096];
  // npos keeps the loop reading until the blank line that ends the head has been seen.
  std::size_t wanted = std::string::npos;
  while (request.size() < wanted) {
    pollfd entry{connection, POLLIN, 0};
    // Gives up after 5 seconds of silence or when the peer closes, returning whatever arrived.
    if (poll(&entry, 1, 5000) <= 0) break;
    const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    request.append(buffer, static_cast<std::size_t>(count));
    const std::size_t head_end = request.find("\r\n\r\n");
    if (wanted == std::string::npos && head_end != std::string::npos) {
      std::size_t length = 0;
      const std::size_t header = request.find("Content-Length:");
      if (header != std::string::npos && header < head_end) {
        // 15 is the length of "Content-Length:". With the head ending at offset 100 and a length
        // of 20, wanted becomes 124. The match is case-sensitive and only counts inside the head.
        length = std::strtoul(request.c_str() + header + 15, nullptr, 10);
      }
      wanted = head_end + 4 + length;
    }
  }
  return request;
}

}  // namespace

FakeHttpServer::FakeHttpServer(FakeBehaviour behaviour) : behaviour_(behaviour) {
  // The connections it closed linger on its port; the receiver, started there
  // after it, binds with SO_REUSEPORT alone, which must then be on both sides.
  listener_ = ListenOnLoopback(port_, /*reuse_port=*/true);
  if (listener_ < 0) return;
  thread_ = std::thread([this] { Serve(); });
}

FakeHttpServer::~FakeHttpServer() {
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::vector<std::string> FakeHttpServer::RequestLines() {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers can read it while the thread keeps appending.
  return request_lines_;
}

void FakeHttpServer::Serve() {
  while (!stopping_) {
    pollfd entry{listener_, POLLIN, 0};
    // The 100 ms poll limits how long the loop takes to notice stopping_.
    if (poll(&entry, 1, 100) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Handle(connection);
    close(connection);
  }
}

void FakeHttpServer::Handle(int connection) {
  const std::string request = ReadRequest(connection);
  {
    std::lock_guard lock(mutex_);
    // Keeps only the request line, such as "GET /path HTTP/1.1".
    request_lines_.push_back(request.substr(0, request.find("\r\n")));
  }
  switch (behaviour_) {
    case FakeBehaviour::Answer500:
      SendAll(connection,
              "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 19\r\nConnection: close\r\n\r\n"
              "500 database down\r\n");
      break;
    case FakeBehaviour::Answer404:
      SendAll(connection,
              "HTTP/1.1 404 Not Found\r\nContent-Length: 11\r\nConnection: close\r\n\r\nNot Found\r\n");
      break;
    case FakeBehaviour::Answer200AfterTwoSeconds:
      // Twenty 100 ms ticks make up the two seconds, cut short when stopping_ is set, before
      // falling through to the normal 200.
      for (int tick = 0; tick < 20 && !stopping_; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      [[fallthrough]];
    case FakeBehaviour::Answer200:
      SendAll(connection,
              "HTTP/1.1 200 OK\r\nContent-Length: 25\r\nConnection: close\r\n\r\n"
              "0 registration received\r\n");
      break;
    case FakeBehaviour::AnswerProbe:
      // rfind from position 0 is a prefix test, so only this exact probe request line gets the
      // 200.
      if (request.rfind("GET /cgi-bin/ipreg.exe?probe HTTP/1.1\r\n", 0) == 0) {
        SendAll(connection,
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 18\r\nConnection: close\r\n\r\n"
                "0 receiver ready\r\n");
      } else {
        SendAll(connection,
                "HTTP/1.1 404 Not Found\r\nContent-Length: 11\r\nConnection: close\r\n\r\nNot Found\r\n");
      }
      break;
    case FakeBehaviour::OneBytePerSecond: {
      // There is no Connection: close here, so the client learns where the reply ends only from
      // Content-Length.
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 25\r\n\r\n0 registration received\r\n";
      for (const char byte : reply) {
        if (stopping_ || !SendAll(connection, std::string(1, byte))) break;
        // Waits up to one second after each byte, in 100 ms steps that stop early on shutdown.
        for (int tick = 0; tick < 10 && !stopping_; ++tick) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }
      break;
    }
    case FakeBehaviour::Garbage: {
      static const char kNoise[] = "\x16\x03\x01\x00\x02\x02\x28\xff\xfe no HTTP here\r\n\r\n";
      // sizeof counts the terminating NUL, hence the -1; the length form keeps every byte of the
      // array.
      SendAll(connection, std::string(kNoise, sizeof kNoise - 1));
      break;
    }
    case FakeBehaviour::Silent:
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      break;
    case FakeBehaviour::Reset: {
      linger abortive{1, 0};
      // A zero linger time makes the close in Serve send a reset instead of an orderly shutdown.
      setsockopt(connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
      break;
    }
  }
}

}  // namespace e2e
