#include "platform/system/program_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace platform {

std::string GetCommandLineA() {
  if (CurrentSystemOverrides().command_line) return *CurrentSystemOverrides().command_line;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!arguments.empty() && arguments.back() == '\0') arguments.pop_back();
  for (char& c : arguments) {
    if (c == '\0') c = ' ';
  }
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
