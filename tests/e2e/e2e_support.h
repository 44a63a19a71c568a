// Helpers for the end-to-end tests: a child process started without a shell
// and ended by its id, a private temporary directory, environment changes
// undone at the end of a test, and file reading and writing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // Starts `arguments[0]` (searched in PATH) with standard output on a pipe.
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  [[nodiscard]] bool started() const { return pid_ > 0; }
  // The next line of its standard output, or empty at the end or after the time-out.
  [[nodiscard]] std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // Its exit status once it ended by itself within the time-out.
  [[nodiscard]] std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Terminate();
  // Sends it the signal; Wait() then collects what came of it.
  void Signal(int number);
  // Ends it with SIGKILL, which it cannot catch, and reaps it.
  void Kill();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Certificates made with openssl in a folder of their own: a private authority
// ("ca.pem", "ca.key"), a server certificate for localhost that it signed
// ("server.pem", "server.key"), and a self-signed one for localhost that
// nobody trusts ("untrusted.pem", "untrusted.key").
class TestCertificates {
 public:
  TestCertificates();
  [[nodiscard]] bool made() const { return made_; }
  [[nodiscard]] std::string File(const std::string& name) const { return folder_.File(name); }

 private:
  TempDir folder_;
  bool made_ = false;
};

// Sets (or, with no value, removes) a variable until the object goes away.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, std::optional<std::string> value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// No proxy from the machine's environment stands between a test and loopback
// while the object lives.
class NoProxy {
 private:
  ScopedEnvironment http_{"http_proxy", std::nullopt};
  ScopedEnvironment https_{"https_proxy", std::nullopt};
  ScopedEnvironment upper_http_{"HTTP_PROXY", std::nullopt};
  ScopedEnvironment upper_https_{"HTTPS_PROXY", std::nullopt};
  ScopedEnvironment all_{"ALL_PROXY", std::nullopt};
  ScopedEnvironment lower_all_{"all_proxy", std::nullopt};
};

void WriteBytes(const std::string& path, const std::string& bytes);
[[nodiscard]] std::string ReadBytes(const std::string& path);

// The numbers a modem emulator's log says it dialled, in order, without the
// tone or pulse letter.
[[nodiscard]] std::vector<std::string> DialledNumbers(const std::string& log);

// Asks `done` every 20 ms until it says yes (true) or `timeout` has passed (false).
template <typename Done>
[[nodiscard]] bool WaitUntil(Done done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
[[nodiscard]] bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout);
// Runs a command without a shell and returns its exit status (-1 when it cannot start).
int Run(const std::vector<std::string>& arguments);

// A socket listening on a free loopback port, which goes into `port`; -1 when
// none could be had. `reuse_port` sets SO_REUSEPORT first, for a port another
// server is to take over.
[[nodiscard]] int ListenOnLoopback(int& port, bool reuse_port = false);
// A socket connected to the loopback port; -1 when nothing answers there.
[[nodiscard]] int ConnectToLoopback(int port);

// A registration stamp as the program writes it, with bytes that need encoding.
[[nodiscard]] std::string SampleStamp(std::size_t minimum_size = 0);

}  // namespace e2e
