#include "tests/support/program_recorder.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_root.h"

namespace testing_support {
namespace {

// Generous: the machine may be busy; a run that works is done in milliseconds.
constexpr auto kPatience = std::chrono::seconds(10);

template <typename Done>
bool WaitUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool HasChild() {
  const pid_t self = ::getpid();
  std::error_code error;
  for (auto entry = std::filesystem::directory_iterator("/proc", error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::ifstream stat(entry->path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    long parent = 0;
    if (rest >> state >> parent && parent == self) return true;
  }
  return false;
}

}  // namespace

std::string WriteArgumentRecorder(const std::string& directory, std::string_view name, int exit_code) {
  const std::string program = directory + "/" + std::string(name);
  // The record appears whole or not at all.
  WriteScript(program,
              "#!/bin/sh\n"
              "printf '%s\\0' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n"
              "exit " +
                  std::to_string(exit_code) + "\n");
  return program;
}

std::optional<std::string> ReadWhenPresent(const std::string& path) {
  if (!WaitUntil([&] { return std::filesystem::exists(path); })) return std::nullopt;
  return ReadFile(path);
}

std::optional<std::vector<std::string>> RecordedArguments(const std::string& program) {
  const std::optional<std::string> record = ReadWhenPresent(program + ".args");
  if (!record) return std::nullopt;
  const std::string& bytes = *record;
  std::vector<std::string> arguments;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\0', at);
    arguments.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 1;
  }
  return arguments;
}

bool ChildProcessesRemain() {
  return !WaitUntil([] { return !HasChild(); });
}

}  // namespace testing_support
