// Any registered browser command: splitting never fails, a line without quotes
// or backslashes splits at its blanks, and every argument after the program,
// quoted the standard way, splits back to itself. The same bytes as the
// program's own argument list: a switch is found exactly when an argument
// after the program's path holds it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/process/process.h"
#include "platform/system/program_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// How a caller quotes one argument for the Windows rules.
std::string Quote(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t slashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      quoted.append(slashes * 2 + 1, '\\');
    } else {
      quoted.append(slashes, '\\');
    }
    slashes = 0;
    quoted.push_back(c);
  }
  quoted.append(slashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

std::vector<std::string> SplitAtBlanks(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (const char c : line) {
    if (IsBlank(c)) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word.push_back(c);
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// The arguments of a zero-separated argument list after the first, the program's path.
std::vector<std::string_view> ArgumentsAfterThePath(std::string_view list) {
  std::vector<std::string_view> arguments;
  const std::size_t first_end = list.find('\0');
  if (first_end == std::string_view::npos) return arguments;
  std::string_view rest = list.substr(first_end + 1);
  if (!rest.empty() && rest.back() == '\0') rest.remove_suffix(1);
  if (rest.empty()) return arguments;
  for (std::size_t end = rest.find('\0'); end != std::string_view::npos; end = rest.find('\0')) {
    arguments.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  arguments.push_back(rest);
  return arguments;
}

void CheckSwitches(std::string_view list) {
  const std::string joined = platform::JoinProgramArguments(list);
  const std::vector<std::string_view> arguments = ArgumentsAfterThePath(list);
  for (const std::string_view name : {app::kChainedSwitch, app::kNonRegOnlySwitch, app::kReminderSwitch}) {
    bool held = false;
    for (const std::string_view argument : arguments) held = held || argument.find(name) != std::string_view::npos;
    if (app::HasSwitch(joined, name) != held) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = platform::SplitCommandLine(line);
  if (line.find_first_of("\"\\") == std::string_view::npos && arguments != SplitAtBlanks(line)) std::abort();
  std::string requoted = "program";
  for (std::size_t i = 1; i < arguments.size(); ++i) requoted += " " + Quote(arguments[i]);
  const std::vector<std::string> again = platform::SplitCommandLine(requoted);
  if (again.size() != arguments.size() + (arguments.empty() ? 1 : 0)) std::abort();
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (again[i] != arguments[i]) std::abort();
  }
  CheckSwitches(line);
  return 0;
}
