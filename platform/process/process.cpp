#include "platform/process/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/base/ascii_case.h"
#include "platform/system/system_info.h"

extern char** environ;

namespace platform {
namespace {

constexpr char kDefaultOpener[] = "xdg-open";
constexpr std::intptr_t kShellExecuteDone = 42;
constexpr UINT kWinExecDone = 33;
constexpr int kWatchStepMilliseconds = 5;

struct StartOutcome {
  int start_error = 0;  // errno of a failed start, 0 when the program runs
  bool exited = false;  // it ended within the watch
  int status = 0;       // its wait status then
};

void SleepMilliseconds(int milliseconds) {
  timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

void WaitFor(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// A program still running is reaped by a thread of its own when it ends, so
// that it never lingers as a zombie; nothing else waits for it.
void ReapWhenDone(pid_t pid) {
  try {
    std::thread([pid] { WaitFor(pid); }).detach();
  } catch (const std::system_error&) {
    // FIXME: without a thread the program is left to be reaped when we end.
  }
}

// Starts `program` with `arguments` (the first is its own name) and watches it
// for `watch_milliseconds`. posix_spawn reports a failed exec itself, and
// unlike execvp it never hands a file the kernel cannot run to /bin/sh.
StartOutcome StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const char* directory, int watch_milliseconds) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // Its own session, no input of ours, and the signals a fresh program expects.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (directory != nullptr) posix_spawn_file_actions_addchdir_np(&actions, directory);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return {error};

  StartOutcome outcome;
  for (int waited = 0;; waited += kWatchStepMilliseconds) {
    const pid_t done = ::waitpid(pid, &outcome.status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      outcome.exited = done == pid;
      return outcome;
    }
    if (waited >= watch_milliseconds) break;
    SleepMilliseconds(kWatchStepMilliseconds);
  }
  ReapWhenDone(pid);
  return outcome;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file a program name refers to: a name with "/" as it stands (relative to
// the current directory), otherwise the first executable of that name in $PATH.
std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = directories.find(':');
    // An empty entry of $PATH is the current directory.
    const std::string_view directory =
        colon == 0 || directories.empty() ? std::string_view(".") : directories.substr(0, colon);
    std::string candidate(directory);
    candidate.append(1, '/').append(name);
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    directories.remove_prefix(colon + 1);
  }
}

UINT WinExecError(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
      return kErrorAccessDenied;
    case ENOEXEC:
      return kWinExecBadFormat;
    case ENOMEM:
    case EAGAIN:
      return kWinExecOutOfResources;
    default:
      return kErrorFileNotFound;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at == line.size()) return arguments;

  std::string program;
  bool quoted = false;
  for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
    if (line[at] == '"') {
      quoted = !quoted;
    } else {
      program.push_back(line[at]);
    }
  }
  arguments.push_back(std::move(program));

  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size()) break;
    std::string argument;
    quoted = false;
    while (at < line.size()) {
      std::size_t slashes = 0;
      while (at < line.size() && line[at] == '\\') {
        ++slashes;
        ++at;
      }
      bool copy = true;
      if (at < line.size() && line[at] == '"') {
        if (slashes % 2 == 0) {
          if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
            ++at;  // a doubled quote inside quotes is one literal quote
          } else {
            copy = false;
            quoted = !quoted;
          }
        }
        slashes /= 2;
      }
      argument.append(slashes, '\\');
      if (at == line.size() || (!quoted && IsBlank(line[at]))) break;
      if (copy) argument.push_back(line[at]);
      ++at;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

UINT WinExecArguments(const std::vector<std::string>& arguments, int /*show_command*/) {
  if (arguments.empty()) return kErrorFileNotFound;
  const std::optional<std::string> program = FindProgram(arguments.front());
  if (!program) return kErrorFileNotFound;
  const StartOutcome outcome = StartProgram(*program, arguments, nullptr, 0);
  return outcome.start_error != 0 ? WinExecError(outcome.start_error) : kWinExecDone;
}

UINT WinExec(const char* command_line, int show_command) {
  if (command_line == nullptr) return kErrorFileNotFound;
  return WinExecArguments(SplitCommandLine(command_line), show_command);
}

std::intptr_t ShellExecuteA(void* /*owner*/, const char* verb, const char* file, const char* /*parameters*/,
                            const char* directory, int /*show_command*/) {
  if (verb != nullptr && *verb != '\0' && CompareIgnoringCase(verb, "open") != 0) return kSeErrNoAssociation;
  if (file == nullptr || *file == '\0') return kSeErrFileNotFound;
  const std::string opener = CurrentSystemOverrides().opener.value_or(kDefaultOpener);
  const std::optional<std::string> program = FindProgram(opener);
  if (!program) return kSeErrNoAssociation;
  const StartOutcome outcome = StartProgram(*program, {opener, file}, directory, kOpenerWatchMilliseconds);
  // The opener was found, so a missing file or folder now is the working directory.
  if (directory != nullptr && (outcome.start_error == ENOENT || outcome.start_error == ENOTDIR)) {
    return kSeErrPathNotFound;
  }
  switch (outcome.start_error) {
    case 0:
      break;
    case EACCES:
    case EPERM:
      return kSeErrAccessDenied;
    case ENOMEM:
    case EAGAIN:
      return kSeErrOutOfMemory;
    default:
      return kSeErrNoAssociation;
  }
  if (!outcome.exited) return kShellExecuteDone;
  if (WIFEXITED(outcome.status)) {
    // xdg-open: 2 when the file does not exist, 3 and 4 when nothing could open it.
    if (WEXITSTATUS(outcome.status) == 0) return kShellExecuteDone;
    if (WEXITSTATUS(outcome.status) == 2) return kSeErrFileNotFound;
  }
  return kSeErrNoAssociation;
}

}  // namespace platform
