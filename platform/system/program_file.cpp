#include "platform/system/program_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

std::string GetCommandLineArguments() {
  if (CurrentSystemOverrides().arguments) return *CurrentSystemOverrides().arguments;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return JoinProgramArguments(list);
}

std::string JoinProgramArguments(std::string_view argument_list) {
  const std::size_t first_end = argument_list.find('\0');
  if (first_end == std::string_view::npos) return {};
  std::string_view rest = argument_list.substr(first_end + 1);
  if (!rest.empty() && rest.back() == '\0') rest.remove_suffix(1);
  std::string arguments(rest);
  std::replace(arguments.begin(), arguments.end(), '\0', ' ');
  return arguments;
}

std::optional<ProgramVersion> GetFileProductVersion(const char* path) {
  struct stat file {};
  struct stat self {};
  if (path == nullptr || ::stat(path, &file) != 0 || ::stat("/proc/self/exe", &self) != 0) return std::nullopt;
  if (file.st_dev != self.st_dev || file.st_ino != self.st_ino) return std::nullopt;
  return GetProgramVersion();
}

}  // namespace platform
