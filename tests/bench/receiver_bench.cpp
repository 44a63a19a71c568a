// The receiver at launch-day scale and under attack, as its own process on loopback.
//
//   receiver_bench [RECEIVER] [--connections N] [--seconds S] [--attack-seconds S]
//                  [--only throughput|attacks] [--db LOCATION] [-- RECEIVER OPTIONS...]
//
// 1. Throughput: N keep-alive connections (64) post valid stamps as fast as the
//    receiver answers, each with its own identifier, for S seconds (10). It
//    prints registrations per second and latency percentiles, and checks that
//    every answered post is stored.
// 2. The ceiling beside it, in the same run: the same SQLite file, with a bare
//    loop of prepared inserts (a registration row and its entry rows) in
//    transactions of N, write-ahead log and synchronous=FULL as the receiver.
// 3. Attacks: a valid post every 20 ms, each on a connection of its own as the
//    wizard sends, for S seconds (10) while each attack runs; its latency
//    percentiles and failures (no 200 within 15 s).
//
// RECEIVER is the receiver's executable (the one built beside this benchmark
// by default); any receiver that takes --listen and --db can be measured.
// Nothing is sent anywhere but 127.0.0.1.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "libs/wirex/wirex_form.h"
#include "server/stamp_keys.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ------------------------------------------------------------ stamps and requests

// A stamp as the program writes it: its 39 keys with ordinary values and five
// questionnaire answers, about 1.4 KB. The identifier's digits are zeros.
std::string SampleStamp() {
  std::string stamp = "[STAMP]\r\n";
  for (const std::string_view key : receiver::kKnownStampKeys) {
    std::string value = "value of " + std::string(key);
    if (key == "User Identification") value = "{00000000-0000-0000-0000-000000000000}";
    if (key == "Serial Number") value = "SKU-4711";
    if (key == "ProductVersion") value = "3.1";
    stamp += std::string(key) + "=" + value + "\r\n";
  }
  for (const char* answer : {"HOWHEARD=Magazine or newspaper", "KIDS=2", "KIDGEN1=Girl", "KIDGEN2=Boy",
                             "PURCHASED=11/02/2015"}) {
    stamp += std::string(answer) + "\r\n";
  }
  return stamp;
}

// Registration number n's identifier: scattered over the digits as the random
// identifiers of real customers are, so that the index of identifiers takes
// them in no order.
std::string Identifier(std::uint64_t n) {
  const std::uint64_t high = n * 0x9E3779B97F4A7C15ull;
  char text[40];
  std::snprintf(text, sizeof text, "%08llX-%04llX-%04llX-%04llX-%012llX", static_cast<unsigned long long>(high >> 32),
                static_cast<unsigned long long>((high >> 16) & 0xFFFF), static_cast<unsigned long long>(high & 0xFFFF),
                static_cast<unsigned long long>((n >> 48) & 0xFFFF),
                static_cast<unsigned long long>(n & 0xFFFFFFFFFFFFull));
  return text;
}

// The request for registration number n: the sample with n's identifier.
class Requests {
 public:
  Requests() {
    const std::string body = wirex::EncodePostBody("1.0", SampleStamp());
    request_ = "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    slot_ = request_.find("00000000-0000-0000-0000-000000000000");
    stamp_bytes_ = SampleStamp().size();
  }
  std::string For(std::uint64_t n) const {
    std::string request = request_;
    request.replace(slot_, 36, Identifier(n));
    return request;
  }
  std::size_t stamp_bytes() const { return stamp_bytes_; }

 private:
  std::string request_;
  std::size_t slot_ = 0;
  std::size_t stamp_bytes_ = 0;
};

std::atomic<std::uint64_t> next_registration{1};

// ------------------------------------------------------------ the receiver process

class ReceiverProcess {
 public:
  ReceiverProcess(const std::string& executable, const std::string& database, const std::vector<std::string>& options) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return;
    std::vector<std::string> arguments = {executable, "--listen", "127.0.0.1:0", "--db", database};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    std::string line;
    char c;
    while (pid_ > 0 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipe_ends[0]);
    const std::size_t colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
  }
  ~ReceiverProcess() { Stop(); }
  int port() const { return port_; }
  // Processor seconds it has used so far, in user and system mode.
  std::pair<double, double> CpuSeconds() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return {0, 0};
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stod(field);
      if (i == 15) system = std::stod(field);
    }
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return {user / ticks, system / ticks};
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// ------------------------------------------------------------ sockets

int Connect(int port, bool blocking = true) {
  const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
  if (descriptor < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
    close(descriptor);
    return -1;
  }
  const int on = 1;
  setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return descriptor;
}

bool SendAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// A whole answer in `buffer`: its status and the bytes it takes, or nothing yet.
std::optional<std::pair<int, std::size_t>> ParseAnswer(const std::string& buffer) {
  const std::size_t head_end = buffer.find("\r\n\r\n");
  if (head_end == std::string::npos) return std::nullopt;
  std::size_t length = 0;
  const std::size_t field = buffer.find("Content-Length: ");
  if (field != std::string::npos && field < head_end) length = std::strtoul(buffer.c_str() + field + 16, nullptr, 10);
  if (buffer.size() < head_end + 4 + length) return std::nullopt;
  const int status = buffer.rfind("HTTP/1.", 0) == 0 ? std::atoi(buffer.c_str() + 9) : -1;
  return std::make_pair(status, head_end + 4 + length);
}

// One post on a new connection; its status (0: none within the time-out) and how long it took.
std::pair<int, Clock::duration> PostOnce(int port, const std::string& request, Clock::duration timeout) {
  const auto start = Clock::now();
  const auto deadline = start + timeout;
  const int descriptor = Connect(port);
  if (descriptor < 0) return {0, Clock::now() - start};
  int status = 0;
  if (SendAll(descriptor, request)) {
    std::string buffer;
    char chunk[4096];
    while (Clock::now() < deadline) {
      pollfd entry{descriptor, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (poll(&entry, 1, static_cast<int>(std::max<long>(left, 1))) <= 0) continue;
      const ssize_t count = recv(descriptor, chunk, sizeof chunk, 0);
      if (count <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(count));
      if (const auto answer = ParseAnswer(buffer)) {
        status = answer->first;
        break;
      }
    }
  }
  close(descriptor);
  return {status, Clock::now() - start};
}

// ------------------------------------------------------------ keep-alive load

struct LoadResult {
  std::uint64_t answered_200 = 0;
  std::uint64_t other = 0;
  std::uint64_t failed = 0;
  std::vector<double> latencies_ms;
  double seconds = 0;
};

// `connections` keep-alive connections, each posting the next request as soon
// as the last is answered, until `stop` or `duration`. `make` gives each request.
LoadResult KeepAliveLoad(int port, int connections, Clock::duration duration, const std::atomic<bool>& stop,
                         const std::function<std::string()>& make) {
  struct Connection {
    int descriptor = -1;
    std::string out;
    std::size_t sent = 0;
    std::string in;
    Clock::time_point started;
  };
  LoadResult result;
  const int poller = epoll_create1(EPOLL_CLOEXEC);
  std::vector<Connection> table(static_cast<std::size_t>(connections));
  const auto open = [&](std::size_t i) {
    Connection& connection = table[i];
    if (connection.descriptor >= 0) {
      epoll_ctl(poller, EPOLL_CTL_DEL, connection.descriptor, nullptr);
      close(connection.descriptor);
    }
    connection = Connection{};
    connection.descriptor = Connect(port, false);
    if (connection.descriptor < 0) return;
    connection.out = make();
    connection.started = Clock::now();
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT;
    event.data.u64 = i;
    epoll_ctl(poller, EPOLL_CTL_ADD, connection.descriptor, &event);
  };
  for (std::size_t i = 0; i < table.size(); ++i) open(i);
  const auto start = Clock::now();
  const auto end = start + duration;
  std::vector<epoll_event> events(table.size());
  char chunk[16384];
  while (!stop && Clock::now() < end) {
    const int ready = epoll_wait(poller, events.data(), static_cast<int>(events.size()), 50);
    for (int e = 0; e < ready; ++e) {
      const std::size_t i = events[static_cast<std::size_t>(e)].data.u64;
      Connection& connection = table[i];
      bool broken = (events[static_cast<std::size_t>(e)].events & (EPOLLERR | EPOLLHUP)) != 0;
      if (!broken && connection.sent < connection.out.size() && (events[static_cast<std::size_t>(e)].events & EPOLLOUT)) {
        const ssize_t sent = send(connection.descriptor, connection.out.data() + connection.sent,
                                  connection.out.size() - connection.sent, MSG_NOSIGNAL);
        if (sent > 0) connection.sent += static_cast<std::size_t>(sent);
        else if (errno != EAGAIN) broken = true;
        if (connection.sent == connection.out.size()) {
          epoll_event event{};
          event.events = EPOLLIN;
          event.data.u64 = i;
          epoll_ctl(poller, EPOLL_CTL_MOD, connection.descriptor, &event);
        }
      }
      if (!broken && (events[static_cast<std::size_t>(e)].events & EPOLLIN)) {
        const ssize_t count = recv(connection.descriptor, chunk, sizeof chunk, 0);
        if (count <= 0) {
          broken = count == 0 || errno != EAGAIN;
        } else {
          connection.in.append(chunk, static_cast<std::size_t>(count));
          if (const auto answer = ParseAnswer(connection.in)) {
            const auto now = Clock::now();
            result.latencies_ms.push_back(std::chrono::duration<double, std::milli>(now - connection.started).count());
            (answer->first == 200 ? result.answered_200 : result.other)++;
            connection.in.erase(0, answer->second);
            connection.out = make();
            connection.sent = 0;
            connection.started = now;
            epoll_event event{};
            event.events = EPOLLIN | EPOLLOUT;
            event.data.u64 = i;
            epoll_ctl(poller, EPOLL_CTL_MOD, connection.descriptor, &event);
          }
        }
      }
      if (broken) {
        ++result.failed;
        open(i);
      }
    }
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (Connection& connection : table) {
    if (connection.descriptor >= 0) close(connection.descriptor);
  }
  close(poller);
  return result;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
  return values[index];
}

// ------------------------------------------------------------ the ceiling

std::int64_t CountRows(const std::string& path) {
  sqlite3* database = nullptr;
  std::int64_t count = -1;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT count(*) FROM registrations", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return count;
}

// Registrations per second of a bare loop of inserts into the receiver's
// tables, `batch` to a transaction, for about `duration`.
double Ceiling(const std::string& path, int batch, Clock::duration duration) {
  sqlite3* database = nullptr;
  if (sqlite3_open(path.c_str(), &database) != SQLITE_OK) return 0;
  sqlite3_exec(database, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* value = nullptr;
  sqlite3_prepare_v2(database,
                     "INSERT INTO registrations (received, protocol_version, stamp, user_identification, "
                     "serial_number) VALUES ('2026-12-13 10:00:00', '1.0', ?1, ?2, 'SKU-4711')",
                     -1, &insert, nullptr);
  sqlite3_prepare_v2(database,
                     "INSERT INTO registration_values (registration_id, position, key, value) VALUES (?1, ?2, ?3, ?4)",
                     -1, &value, nullptr);
  if (insert == nullptr || value == nullptr) {
    std::fprintf(stderr, "receiver_bench: the file has not the receiver's tables: %s\n", sqlite3_errmsg(database));
    sqlite3_close(database);
    return 0;
  }
  const std::string stamp = SampleStamp();
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::size_t start = stamp.find('\n') + 1; start < stamp.size();) {
    const std::size_t end = stamp.find("\r\n", start);
    const std::string line = stamp.substr(start, end - start);
    entries.emplace_back(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    start = end + 2;
  }
  std::uint64_t stored = 0;
  const auto begin = Clock::now();
  while (Clock::now() - begin < duration) {
    sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < batch; ++i) {
      // Past the identifiers the receiver stored, in the same scatter.
      const std::string identifier = "{" + Identifier((1ull << 40) + stored) + "}";
      sqlite3_bind_blob(insert, 1, stamp.data(), static_cast<int>(stamp.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, identifier.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
      const sqlite3_int64 id = sqlite3_last_insert_rowid(database);
      for (std::size_t position = 0; position < entries.size(); ++position) {
        sqlite3_bind_int64(value, 1, id);
        sqlite3_bind_int64(value, 2, static_cast<sqlite3_int64>(position));
        sqlite3_bind_text(value, 3, entries[position].first.data(), static_cast<int>(entries[position].first.size()), SQLITE_STATIC);
        sqlite3_bind_text(value, 4, entries[position].second.data(), static_cast<int>(entries[position].second.size()), SQLITE_STATIC);
        sqlite3_step(value);
        sqlite3_reset(value);
      }
      ++stored;
    }
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  sqlite3_finalize(insert);
  sqlite3_finalize(value);
  sqlite3_close(database);
  return static_cast<double>(stored) / seconds;
}

// ------------------------------------------------------------ attacks

// Runs until stopped; owns its threads and sockets.
class Attack {
 public:
  virtual ~Attack() = default;
  virtual void Start(int port) = 0;
  void Stop() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 protected:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

void SleepUnless(const std::atomic<bool>& stop, Clock::duration duration) {
  const auto end = Clock::now() + duration;
  while (!stop && Clock::now() < end) std::this_thread::sleep_for(10ms);
}

// Clients that send a request a byte a second: in its headers (slowloris), or
// an endless chunked body. Each connects again when cut.
class SlowClients : public Attack {
 public:
  SlowClients(int count, bool chunked) : count_(count), chunked_(chunked) {}
  void Start(int port) override {
    threads_.emplace_back([this, port] {
      std::vector<int> sockets(static_cast<std::size_t>(count_), -1);
      while (!stop_) {
        for (int& descriptor : sockets) {
          if (descriptor < 0) {
            descriptor = Connect(port);
            const std::string head = chunked_ ? "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                                "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"
                                              : "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nX-Slow: ";
            if (descriptor >= 0 && !SendAll(descriptor, head)) {
              close(descriptor);
              descriptor = -1;
            }
            continue;
          }
          if (!SendAll(descriptor, chunked_ ? "1\r\na\r\n" : "a")) {
            close(descriptor);
            descriptor = -1;
          }
        }
        SleepUnless(stop_, 1s);
      }
      for (int descriptor : sockets) {
        if (descriptor >= 0) close(descriptor);
      }
    });
  }

 private:
  int count_;
  bool chunked_;
};

// Connections that send nothing, opened again when closed.
class IdleConnections : public Attack {
 public:
  explicit IdleConnections(int count) : count_(count) {}
  void Start(int port) override {
    threads_.emplace_back([this, port] {
      std::vector<int> sockets(static_cast<std::size_t>(count_), -1);
      while (!stop_) {
        for (int& descriptor : sockets) {
          if (descriptor >= 0) {
            pollfd entry{descriptor, POLLIN, 0};
            char byte;
            if (poll(&entry, 1, 0) == 1 && recv(descriptor, &byte, 1, MSG_DONTWAIT) <= 0) {
              close(descriptor);
              descriptor = -1;
            }
          }
          if (descriptor < 0) descriptor = Connect(port, false);
        }
        SleepUnless(stop_, 1s);
      }
      for (int descriptor : sockets) {
        if (descriptor >= 0) close(descriptor);
      }
    });
  }

 private:
  int count_;
};

// Keep-alive connections posting as fast as they are answered.
class KeepAliveFlood : public Attack {
 public:
  KeepAliveFlood(int connections, std::function<std::string()> make) : connections_(connections), make_(std::move(make)) {}
  void Start(int port) override {
    threads_.emplace_back([this, port] { result = KeepAliveLoad(port, connections_, 24h, stop_, make_); });
  }
  LoadResult result;

 private:
  int connections_;
  std::function<std::string()> make_;
};

// Clients that announce a body of 100 MB and send it as fast as they can,
// until they are answered or cut.
class HugeBodies : public Attack {
 public:
  explicit HugeBodies(int clients) : clients_(clients) {}
  void Start(int port) override {
    for (int c = 0; c < clients_; ++c) {
      threads_.emplace_back([this, port] {
        const std::string chunk(64 * 1024, 'A');
        while (!stop_) {
          const int descriptor = Connect(port);
          if (descriptor < 0) {
            SleepUnless(stop_, 10ms);
            continue;
          }
          timeval timeout{1, 0};
          setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
          bool open = SendAll(descriptor,
                              "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\nContent-Type: "
                              "application/x-www-form-urlencoded\r\nContent-Length: 104857600\r\n\r\n");
          for (std::size_t sent = 0; open && !stop_ && sent < 100u * 1024 * 1024; sent += chunk.size()) {
            pollfd entry{descriptor, POLLIN, 0};
            if (poll(&entry, 1, 0) == 1) break;  // answered
            open = SendAll(descriptor, chunk);
          }
          close(descriptor);
        }
      });
    }
  }

 private:
  int clients_;
};

// ------------------------------------------------------------ the run

struct ProbeResult {
  std::vector<double> latencies_ms;
  int failed = 0;
};

// A valid post every 20 ms on a new connection, for `duration`.
ProbeResult Probe(int port, const Requests& requests, Clock::duration duration) {
  ProbeResult result;
  const auto end = Clock::now() + duration;
  auto next = Clock::now();
  while (Clock::now() < end) {
    std::this_thread::sleep_until(next);
    next += 20ms;
    const auto [status, took] = PostOnce(port, requests.For(next_registration++), 15s);
    result.latencies_ms.push_back(std::chrono::duration<double, std::milli>(took).count());
    if (status != 200) ++result.failed;
    if (Clock::now() > next) next = Clock::now();
  }
  return result;
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void PrintLatencies(const char* label, const std::vector<double>& latencies) {
  std::printf("%s p50 %.1f  p90 %.1f  p99 %.1f  p99.9 %.1f  max %.1f\n", label, Percentile(latencies, 0.50),
              Percentile(latencies, 0.90), Percentile(latencies, 0.99), Percentile(latencies, 0.999),
              latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()));
}

int Usage(FILE* out = stderr) {
  std::fprintf(out,
               "usage: receiver_bench [RECEIVER] [--connections N] [--seconds S] [--attack-seconds S]\n"
               "                      [--only throughput|attacks] [--db LOCATION] [-- RECEIVER OPTIONS...]\n");
  return out == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string executable = VEXA_RECEIVER_PATH;
  int connections = 64;
  int seconds = 10;
  int attack_seconds = 10;
  std::string only;
  std::string database;
  std::vector<std::string> receiver_options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--connections" && has_value) connections = std::atoi(argv[++i]);
    else if (argument == "--seconds" && has_value) seconds = std::atoi(argv[++i]);
    else if (argument == "--attack-seconds" && has_value) attack_seconds = std::atoi(argv[++i]);
    else if (argument == "--only" && has_value) only = argv[++i];
    else if (argument == "--db" && has_value) database = argv[++i];
    else if (argument == "--help") return Usage(stdout);
    else if (argument == "--") {
      receiver_options.assign(argv + i + 1, argv + argc);
      break;
    } else if (argument.rfind("--", 0) != 0) executable = argument;
    else return Usage();
  }
  if (connections < 1 || seconds < 1 || attack_seconds < 1) return Usage();
  signal(SIGPIPE, SIG_IGN);
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }

  std::string folder_pattern = (std::filesystem::temp_directory_path() / "vexa-receiver-bench.XXXXXX").string();
  if (mkdtemp(folder_pattern.data()) == nullptr) {
    std::perror("receiver_bench: mkdtemp");
    return 1;
  }
  const std::string folder = folder_pattern;
  const Requests requests;
  std::printf("receiver: %s\n", executable.c_str());
  std::printf("machine: %u processors; load average at the start %s\n", std::thread::hardware_concurrency(),
              LoadAverage().c_str());

  if (only.empty() || only == "throughput") {
    const std::string store = database.empty() ? folder + "/throughput.db" : database;
    ReceiverProcess receiver(executable, store, receiver_options);
    if (receiver.port() == 0) {
      std::fprintf(stderr, "receiver_bench: the receiver did not start\n");
      return 1;
    }
    std::printf("\n== throughput: %d keep-alive connections for %d s, valid stamps of %zu bytes, each its own\n",
                connections, seconds, requests.stamp_bytes());
    const std::uint64_t first = next_registration;
    std::atomic<bool> never{false};
    const LoadResult load = KeepAliveLoad(receiver.port(), connections, std::chrono::seconds(seconds), never,
                                          [&] { return requests.For(next_registration++); });
    const auto [user, system] = receiver.CpuSeconds();
    receiver.Stop();
    std::printf("posted %llu, answered 200: %llu, other answers: %llu, broken connections: %llu\n",
                static_cast<unsigned long long>(next_registration - first),
                static_cast<unsigned long long>(load.answered_200), static_cast<unsigned long long>(load.other),
                static_cast<unsigned long long>(load.failed));
    const double rate = static_cast<double>(load.answered_200) / load.seconds;
    std::printf("registrations per second: %.0f\n", rate);
    PrintLatencies("latency ms:", load.latencies_ms);
    std::printf("the receiver's processor time: %.1f s user, %.1f s system (%.0f us a registration)\n", user, system,
                load.answered_200 > 0 ? 1e6 * (user + system) / static_cast<double>(load.answered_200) : 0.0);
    if (database.empty()) {
      const std::int64_t rows = CountRows(store);
      std::printf("rows stored: %lld (%s)\n", static_cast<long long>(rows),
                  rows >= static_cast<std::int64_t>(load.answered_200) ? "every answered post is stored"
                                                                       : "ANSWERED POSTS ARE MISSING");
      std::printf("\n== ceiling: the same SQLite file, bare prepared inserts, %d registrations a transaction, "
                  "WAL, synchronous=FULL, %d s\n",
                  connections, seconds);
      const double ceiling = Ceiling(store, connections, std::chrono::seconds(seconds));
      std::printf("registrations per second: %.0f (the receiver reaches %.0f%% of it)\n", ceiling,
                  ceiling > 0 ? 100 * rate / ceiling : 0.0);
    }
  }

  if (only.empty() || only == "attacks") {
    const std::string store = database.empty() ? folder + "/attacks.db" : database;
    ReceiverProcess receiver(executable, store, receiver_options);
    if (receiver.port() == 0) {
      std::fprintf(stderr, "receiver_bench: the receiver did not start\n");
      return 1;
    }
    std::printf("\n== a valid post every 20 ms, each on a new connection, for %d s during each attack\n",
                attack_seconds);
    std::printf("%-52s %6s %7s %9s %9s %9s\n", "attack", "posts", "failed", "p50 ms", "p99 ms", "max ms");
    std::string many_keys = "[STAMP]\r\n";
    for (int k = 0; many_keys.size() < 60000; ++k) many_keys += std::to_string(k) + "=\n";
    const std::string many_keys_body = wirex::EncodePostBody("1.0", many_keys);
    const std::string many_keys_request =
        "POST /cgi-bin/ipreg.exe HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " + std::to_string(many_keys_body.size()) + "\r\n\r\n" + many_keys_body;
    struct Row {
      std::string name;
      std::function<std::unique_ptr<Attack>()> make;
    };
    const std::vector<Row> rows = {
        {"none", [] { return std::unique_ptr<Attack>(); }},
        {"8 slowloris clients (a header byte a second)", [] { return std::make_unique<SlowClients>(8, false); }},
        {"8 endless chunked bodies (a chunk a second)", [] { return std::make_unique<SlowClients>(8, true); }},
        {"1,000 idle connections", [] { return std::make_unique<IdleConnections>(1000); }},
        {"64 keep-alive connections posting valid stamps",
         [&] { return std::make_unique<KeepAliveFlood>(64, [&] { return requests.For(next_registration++); }); }},
        {"4 clients sending bodies announced as 100 MB", [] { return std::make_unique<HugeBodies>(4); }},
        {"8 keep-alive clients posting stamps of 10,000 keys",
         [&] { return std::make_unique<KeepAliveFlood>(8, [&] { return many_keys_request; }); }},
    };
    for (const Row& row : rows) {
      std::unique_ptr<Attack> attack = row.make();
      if (attack) attack->Start(receiver.port());
      std::this_thread::sleep_for(1s);
      const ProbeResult probe = Probe(receiver.port(), requests, std::chrono::seconds(attack_seconds));
      if (attack) attack->Stop();
      std::printf("%-52s %6zu %7d %9.1f %9.1f %9.1f\n", row.name.c_str(), probe.latencies_ms.size(), probe.failed,
                  Percentile(probe.latencies_ms, 0.5), Percentile(probe.latencies_ms, 0.99),
                  probe.latencies_ms.empty() ? 0.0 : *std::max_element(probe.latencies_ms.begin(), probe.latencies_ms.end()));
      std::fflush(stdout);
      std::this_thread::sleep_for(500ms);
    }
  }
  std::printf("\nload average at the end %s\n", LoadAverage().c_str());
  std::filesystem::remove_all(folder);
  return 0;
}
