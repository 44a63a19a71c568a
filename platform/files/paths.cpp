#include "platform/files/paths.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/files/temp_files.h"

namespace platform {

DWORD CopyOut(std::string_view text, char* buffer, DWORD size) {
  if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<DWORD>(text.size());
}

std::string FullPath(std::string_view name) {
  if (name.empty()) return {};
  std::string joined;
  if (name.front() != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return {};
    joined = cwd;
    joined += '/';
  }
  joined += name;

  std::vector<std::string_view> parts;
  std::string_view rest(joined);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (const std::string_view part : parts) {
    full += '/';
    full += part;
  }
  if (full.empty()) full = "/";
  // A trailing separator names the same directory and is kept, as Windows keeps it.
  if (joined.back() == '/' && full.back() != '/') full += '/';
  return full;
}

DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part) {
  if (name == nullptr || *name == '\0') {
    SetLastError(kErrorInvalidName);
    return 0;
  }
  const std::string full = FullPath(name);
  if (full.empty()) {
    SetLastError(kErrorPathNotFound);
    return 0;
  }
  const DWORD result = CopyOut(full, buffer, size);
  if (file_part != nullptr) {
    *file_part = nullptr;
    if (result < size && full.back() != '/') *file_part = buffer + full.rfind('/') + 1;
  }
  return result;
}

DWORD GetFileAttributesA(const char* path) {
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) {
    SetLastError(Win32ErrorFromErrno(path == nullptr ? ENOENT : errno));
    return kInvalidFileAttributes;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? kFileAttributeDirectory : 0;
  if (::access(path, W_OK) != 0) attributes |= kFileAttributeReadonly;
  return attributes == 0 ? kFileAttributeNormal : attributes;
}

long long RegularFileSize(const char* path) {
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return kNotARegularFile;
  return static_cast<long long>(st.st_size);
}

bool FileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  char full[kMaxPath];
  const DWORD length = GetFullPathNameA(path, kMaxPath, full, nullptr);
  if (length == 0 || length >= kMaxPath) return false;
  return GetFileAttributesA(full) != kInvalidFileAttributes;
}

bool MayCreateFilesIn(const char* directory) {
  struct stat st {};
  if (directory == nullptr || ::stat(directory, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return ::access(directory, W_OK | X_OK) == 0;
}

BOOL CreateDirectoryA(const char* path) {
  if (path == nullptr || *path == '\0') {
    SetLastError(kErrorPathNotFound);
    return kFalse;
  }
  if (::mkdir(path, 0777) != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return kFalse;
  }
  return kTrue;
}

BOOL DeleteFileA(const char* path) {
  if (path == nullptr || ::unlink(path) != 0) {
    const int error_number = path == nullptr ? ENOENT : errno;
    if (error_number == ENOENT) ForgetTempFile(path);
    SetLastError(Win32ErrorFromErrno(error_number));
    return kFalse;
  }
  ForgetTempFile(path);
  return kTrue;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) {
    SetLastError(Win32ErrorFromErrno(errno));
    return 0;
  }
  return CopyOut(cwd, buffer, size);
}

BOOL SetCurrentDirectoryA(const char* path) {
  if (path == nullptr || ::chdir(path) != 0) {
    SetLastError(Win32ErrorFromErrno(path == nullptr ? ENOENT : errno));
    return kFalse;
  }
  return kTrue;
}

namespace {

// The path exec was given, made absolute before anything changes the current
// directory. A shell that found the program through PATH passes the full path it found.
const std::string kStartedPath = [] {
  const auto started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  return started != nullptr ? FullPath(started) : std::string();
}();

bool SameFile(const char* first, const char* second) {
  struct stat a {}, b {};
  return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string ProgramPathStartedAs(std::string_view started, const std::string& executable) {
  const std::string full = FullPath(started);
  if (!full.empty() && SameFile(full.c_str(), executable.c_str())) return full;
  return executable;
}

DWORD GetModuleFileNameA(char* buffer, DWORD size) {
  static const std::string program = ProgramPathStartedAs(kStartedPath, ExecutablePath());
  if (program.empty() || buffer == nullptr || size == 0) {
    SetLastError(kErrorFileNotFound);
    return 0;
  }
  // Like Windows: a path that does not fit is cut and the size is returned.
  const std::size_t copied = std::min<std::size_t>(program.size(), size - 1);
  std::memcpy(buffer, program.data(), copied);
  buffer[copied] = '\0';
  if (copied < program.size()) {
    SetLastError(122);  // ERROR_INSUFFICIENT_BUFFER
    return size;
  }
  return static_cast<DWORD>(copied);
}

}  // namespace platform
