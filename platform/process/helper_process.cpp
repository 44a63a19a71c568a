#include "platform/process/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/paths.h"
#include "platform/system/system_info.h"

extern char** environ;

namespace platform {
namespace {

void CloseQuietly(int fd) {
  if (fd >= 0) ::close(fd);
}

bool SendAll(int socket, std::string_view bytes, int flags) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), flags | MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

std::unique_ptr<HelperProcess> HelperProcess::Start(const std::string& program,
                                                    const std::vector<std::string>& arguments) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  int ours = ends[0];
  int theirs = ends[1];
  // dup2 onto the same number would keep close-on-exec; give the helper's end another number.
  if (theirs == kHelperChannel) {
    theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kHelperChannel + 1);
    ::close(ends[1]);
    if (theirs < 0) {
      ::close(ours);
      return nullptr;
    }
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs, kHelperChannel);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so that it and whatever it starts can be ended together;
  // no signal the program blocks or ignores is passed on.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(theirs);
  if (failed != 0 || pid <= 0) {
    ::close(ours);
    return nullptr;
  }
  return std::unique_ptr<HelperProcess>(new HelperProcess(pid, ours));
}

HelperProcess::~HelperProcess() {
  Kill();
  CloseQuietly(socket_);
}

bool HelperProcess::Send(std::string_view bytes) {
  return socket_ >= 0 && SendAll(socket_, bytes, MSG_DONTWAIT);
}

void HelperProcess::EndSending() {
  if (socket_ >= 0) ::shutdown(socket_, SHUT_WR);
}

ReceiveResult HelperProcess::Receive(std::string& bytes, int timeout_ms) {
  if (socket_ < 0) return ReceiveResult::Failed;
  pollfd entry{socket_, POLLIN, 0};
  const int ready = ::poll(&entry, 1, timeout_ms < 0 ? 0 : timeout_ms);
  if (ready < 0) return errno == EINTR ? ReceiveResult::Quiet : ReceiveResult::Failed;
  if (ready == 0) return ReceiveResult::Quiet;
  char buffer[4096];
  const ssize_t count = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (count < 0) {
    return errno == EINTR || errno == EAGAIN ? ReceiveResult::Quiet : ReceiveResult::Failed;
  }
  if (count == 0) return ReceiveResult::Closed;
  bytes.append(buffer, static_cast<std::size_t>(count));
  return ReceiveResult::Data;
}

std::optional<HelperExit> HelperProcess::Ended() {
  if (exit_ || pid_ <= 0) return exit_;
  siginfo_t info{};
  // WNOWAIT leaves it a zombie: its process id, and so its group's, stays ours.
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid != pid_) {
    return std::nullopt;
  }
  HelperExit ended;
  ended.exited = info.si_code == CLD_EXITED;
  if (ended.exited) {
    ended.code = info.si_status;
  } else {
    ended.signal = info.si_status;
  }
  exit_ = ended;
  return exit_;
}

void HelperProcess::Kill() {
  if (pid_ <= 0) return;
  // The group first, while the helper (alive or a zombie) still holds its number.
  ::kill(-pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  if (!exit_) {
    HelperExit ended;
    ended.exited = WIFEXITED(status);
    ended.code = ended.exited ? WEXITSTATUS(status) : 0;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exit_ = ended;
  }
  pid_ = -1;
}

bool ReadFromProgram(std::string& bytes, std::size_t limit) {
  char buffer[4096];
  while (true) {
    const ssize_t count = ::read(kHelperChannel, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) return true;
    if (bytes.size() + static_cast<std::size_t>(count) > limit) return false;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool WriteToProgram(std::string_view bytes) { return SendAll(kHelperChannel, bytes, 0); }

bool EndWithProgram() {
  // The program made the socket pair, so its peer is the program.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(kHelperChannel, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0) return false;
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) return false;
  // Had the program ended before the line above, the helper would now be
  // another process's child and no signal would come.
  return ::getppid() == peer.pid;
}

void ForbidCoreFiles() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  // Also for a core handler the system pipes dumps to.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

std::string HelperProgramPath(std::string_view name) {
  std::string directory;
  if (const auto& overridden = CurrentSystemOverrides().program_directory) {
    directory = *overridden;
  } else {
    // Helpers are installed beside the real executable, not beside the link
    // in a product's folder that the program may have been started by.
    directory = ExecutablePath();
    const std::size_t slash = directory.rfind('/');
    if (slash == std::string::npos) return {};
    directory.erase(slash + 1);
  }
  if (directory.empty()) return {};
  if (directory.back() != '/') directory += '/';
  return directory + std::string(name);
}

}  // namespace platform
