#include "pages/browser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/process.h"

namespace pages {
namespace {

constexpr platform::DWORD kRegistryTextSize = 260;

// The registered command up to its placeholder: the quoted "%1" if there is
// one, else the first %1, else all of it. What followed is dropped.
std::string_view CommandBeforePlaceholder(std::string_view command) {
  std::size_t cut = command.find("\"%1\"");
  if (cut == std::string_view::npos) cut = command.find("%1");
  return command.substr(0, cut);
}

}  // namespace

platform::LONG QueryRegistryDefault(platform::HKEY root, const char* sub_key,
                                    platform::FixedText<260>& output) {
  platform::HKEY key = nullptr;
  const platform::LONG opened = platform::RegOpenKeyExA(root, sub_key, 0, platform::kKeyQueryValue, &key);
  if (opened != platform::kErrorSuccess) return opened;
  unsigned char value[kRegistryTextSize];
  platform::DWORD size = sizeof value;
  platform::DWORD type = 0;
  platform::LONG read = platform::RegQueryValueExA(key, nullptr, &type, value, &size);
  platform::RegCloseKey(key);
  // Only a text fits the output: a number is not a command and has no terminator.
  if (read == platform::kErrorSuccess && type != platform::kRegSz) read = platform::kErrorInvalidData;
  if (read != platform::kErrorSuccess) return read;
  value[sizeof value - 1] = '\0';
  output = reinterpret_cast<const char*>(value);
  return platform::kErrorSuccess;
}

int LaunchBrowser(const char* link_target, int show_command) {
  const char* link = link_target != nullptr ? link_target : "";
  const std::intptr_t opened = platform::ShellExecuteA(nullptr, "open", link, nullptr, nullptr, show_command);
  if (opened > 32) return static_cast<int>(opened);

  platform::FixedText<260> command;
  if (QueryRegistryDefault(HKEY_CLASSES_ROOT, ".htm", command) != platform::kErrorSuccess) {
    return static_cast<int>(opened);
  }
  const std::string command_key = command.str() + "\\shell\\open\\command";
  if (QueryRegistryDefault(HKEY_CLASSES_ROOT, command_key.c_str(), command) != platform::kErrorSuccess) {
    return static_cast<int>(opened);
  }
  // The link joins the split command as one argument of its own, so that
  // blanks or quotes in it can never add arguments.
  std::vector<std::string> arguments = platform::SplitCommandLine(CommandBeforePlaceholder(command.view()));
  // A command that is nothing but its placeholder would run the link itself.
  if (arguments.empty() || arguments.front().empty()) return platform::kErrorFileNotFound;
  if (*link != '\0') arguments.emplace_back(link);
  return static_cast<int>(platform::WinExecArguments(arguments, show_command));
}

}  // namespace pages
