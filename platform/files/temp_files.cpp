#include "platform/files/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/last_error.h"
#include "platform/files/paths.h"

namespace platform {

DWORD GetTempPathA(DWORD size, char* buffer) {
  const char* variable = std::getenv("TMPDIR");
  std::string directory = (variable != nullptr && *variable != '\0') ? variable : "/tmp";
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(kErrorPathNotFound);
    return 0;
  }
  directory = FullPath(directory);
  if (directory.back() != '/') directory += '/';
  return CopyOut(directory, buffer, size);
}

UINT GetTempFileNameA(const char* directory, const char* prefix, UINT unique, char* path) {
  if (directory == nullptr || prefix == nullptr || path == nullptr || unique != 0) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::string name = directory;
  if (!name.empty() && name.back() != '/') name += '/';
  name += prefix;
  const std::size_t digits = name.size();
  name += "XXXXXX.tmp";
  if (name.size() + 1 > kMaxPath) {
    SetLastError(kErrorFilenameExcedRange);
    return 0;
  }
  const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);  // created with mode 0600
  if (fd < 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return 0;
  }
  ::close(fd);
  std::memcpy(path, name.c_str(), name.size() + 1);
  // The number Windows would return: here the unique part is letters, so any non-zero value.
  return static_cast<UINT>(std::strtoul(name.substr(digits, 6).c_str(), nullptr, 36)) | 1u;
}

}  // namespace platform
