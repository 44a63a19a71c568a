// Any registered browser command: splitting never fails, a line without quotes
// or backslashes splits at its blanks, and every argument after the program,
// quoted the standard way, splits back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/process.h"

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
  return 0;
}
