/*
 * Supports end-to-end tests with process, file, environment and socket helpers. ChildProcess forks
 * and execs a command whose standard output arrives on a pipe that ReadLine splits into lines.
 * Wait, Terminate and Kill act on the stored process id and set it to -1 once the child is reaped,
 * so later calls do nothing. TestCertificates runs openssl through Run into its own TempDir.
 * ScopedEnvironment saves a variable's old value and restores it on destruction, and Run's
 * children see the changed environment.
 */
#include "tests/e2e/e2e_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Builds the null-terminated argv that exec and posix_spawn expect; the pointers point into
// `arguments`, which must outlive the result.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  // On failure pid_ stays -1, so started() is false and the destructor has nothing to end.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return;
  std::vector<char*> argv = ArgumentVector(arguments);
  // Taken before fork so the child can tell whether this parent already died before the death
  // signal was armed.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // A test that dies without its destructors still takes its peers with it.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    // The pipe was made with O_CLOEXEC, so exec closes both original ends while the duplicate on
    // standard output stays open; _exit skips the parent's atexit handlers and stdio buffers.
    if (dup2(pipe_ends[1], STDOUT_FILENO) < 0) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Closing the parent's write end lets read return 0 once nothing else holds the pipe, which
  // ReadLine treats as the end.
  close(pipe_ends[1]);
  output_ = pipe_ends[0];
}

ChildProcess::~ChildProcess() {
  Terminate();
  if (output_ >= 0) close(output_);
}

// pending_ keeps the bytes after the returned newline for the next call, and the deadline is fixed
// once, so the timeout covers all reads together. A poll timeout loops back to the deadline check;
// end of output returns nothing and leaves a final line without a newline in pending_.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd entry{output_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    const ssize_t count = read(output_, buffer, sizeof buffer);
    if (count <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(count));
  }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A child killed by a signal is reported as 128 plus the signal number, as shells do:
      // SIGTERM (15) gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void ChildProcess::Terminate() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Gives the child 3 seconds to exit on SIGTERM; after that, SIGKILL and a blocking waitpid make
  // sure it is reaped.
  if (!Wait(std::chrono::seconds(3))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

void ChildProcess::Signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of the
  // std::string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vexa-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing inside a destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

TestCertificates::TestCertificates() {
  const auto file = [this](const char* name) { return folder_.File(name); };
  // An unencrypted P-256 key request, spliced into each "openssl req" call.
  const std::vector<std::string> key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};
  const auto with_key = [&](std::vector<std::string> arguments) {
    // Position 2 falls right after "openssl", "req", so {"openssl","req","-x509",...} becomes
    // {"openssl","req","-newkey","ec",...,"-nodes","-x509",...}.
    arguments.insert(arguments.begin() + 2, key.begin(), key.end());
    return Run(arguments) == 0;
  };
  // Written first because the signing step reads it through -extfile.
  WriteBytes(file("san.ext"), "subjectAltName=DNS:localhost\n");
  // The && chain runs the steps in order and stops at the first failure, so made_ is true only if
  // all four commands succeeded; the CA must exist before it signs the server request.
  made_ = with_key({"openssl", "req", "-x509", "-days", "2", "-subj", "/CN=Vexa Test CA", "-keyout", file("ca.key"),
                    "-out", file("ca.pem")}) &&
          with_key({"openssl", "req", "-subj", "/CN=localhost", "-keyout", file("server.key"), "-out",
                    file("server.csr")}) &&
          Run({"openssl", "x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
               "-CAcreateserial", "-days", "2", "-extfile", file("san.ext"), "-out", file("server.pem")}) == 0 &&
          with_key({"openssl", "req", "-x509", "-days", "2", "-subj", "/CN=localhost", "-addext",
                    "subjectAltName=DNS:localhost", "-keyout", file("untrusted.key"), "-out", file("untrusted.pem")});
}

std::vector<std::string> DialledNumbers(const std::string& log) {
  std::vector<std::string> numbers;
  // "dialling " is 9 characters, hence the +9 offsets. For "dialling T5551234\n" the slice is
  // "T5551234" and the leading letter is dropped, giving "5551234"; with no newline after it, the
  // slice runs to the end of log.
  for (std::size_t at = log.find("dialling "); at != std::string::npos; at = log.find("dialling ", at + 1)) {
    std::string number = log.substr(at + 9, log.find('\n', at) - at - 9);
    if (!number.empty() && (number[0] == 'T' || number[0] == 'P')) number.erase(0, 1);
    numbers.push_back(number);
  }
  return numbers;
}

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value)
    : name_(std::move(name)) {
  // Copied now because setenv may invalidate the pointer getenv returned; previous_ stays empty
  // when the variable was unset, so the destructor removes it instead.
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return std::filesystem::exists(path); }, timeout);
}

int Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv = ArgumentVector(arguments);
  pid_t pid = -1;
  // posix_spawnp searches PATH and hands over the current environ, so ScopedEnvironment changes
  // reach the command. A child ended by a signal also yields -1.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SampleStamp(std::size_t minimum_size) {
  std::string stamp =
      "[STAMP]\r\n"
      "Run Count=1\r\n"
      "User Identification={6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\n"
      "FirstName=Ren\xC3\xA9\r\n"
      "LastName=O'Brien & Sons + 100% = ok\r\n"
      "Country=USA\r\n"
      "Serial Number=SKU-4711\r\n"
      "ProductVersion=2.1\r\n"
      "Vexa Source=IP\r\n";
  // Appends numbered Question lines until the stamp reaches minimum_size; with the default of 0,
  // none are added.
  for (int question = 1; stamp.size() < minimum_size; ++question) {
    stamp += "Question" + std::to_string(question) + "=answer number " + std::to_string(question) +
             " with some words to fill the line\r\n";
  }
  return stamp;
}

int ListenOnLoopback(int& port, bool reuse_port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  const int on = 1;
  // Set before bind, because the option only affects the bind that follows it.
  if (reuse_port) setsockopt(listener, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // address is zeroed, so sin_port is 0 and the kernel picks a free port, which getsockname then
  // reads back. Any failing step closes the socket. The listen backlog is 8.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(listener);
    return -1;
  }
  port = ntohs(address.sin_port);
  return listener;
}

int ConnectToLoopback(int port) {
  const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // A blocking connect: when nothing listens on the port, loopback refuses at once and -1 is
  // returned.
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(connection);
    return -1;
  }
  return connection;
}

}  // namespace e2e
