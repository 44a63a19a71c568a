#include "platform/files/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/files/paths.h"

namespace platform {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::size_t kUniqueLength = 6;  // what mkstemp puts in place of "XXXXXX"
constexpr int kCreateAttempts = 100;

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsUnique(std::string_view part) {
  return part.size() == kUniqueLength && std::all_of(part.begin(), part.end(), IsAlphanumeric);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` (in `directory_fd`, or AT_FDCWD) still names the file that is
// open with the status `open`: another run may have removed or replaced it
// since it was opened.
bool StillNamed(int directory_fd, const char* name, const struct stat& open) {
  struct stat named {};
  return ::fstatat(directory_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open, named);
}

// The files this process made and has not deleted, each with its lock's descriptor.
class MadeFiles {
 public:
  ~MadeFiles() {
    // A normal end removes what the run left, so that the next start has nothing to do.
    for (const Made& made : made_) {
      ::unlink(made.path.c_str());
      Release(made);
    }
  }
  void Add(std::string path, int lock) {
    const std::lock_guard<std::mutex> guard(mutex_);
    made_.push_back({std::move(path), lock});
  }
  void Forget(std::string_view path) {
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto found =
        std::find_if(made_.begin(), made_.end(), [&](const Made& made) { return made.path == path; });
    if (found == made_.end()) return;
    Release(*found);
    made_.erase(found);
  }

 private:
  struct Made {
    std::string path;
    int lock;
  };
  // The lock's name goes while it is still held, so that no other run takes it for a dead one's.
  static void Release(const Made& made) {
    ::unlink((made.path + std::string(kLockSuffix)).c_str());
    ::close(made.lock);
  }
  std::mutex mutex_;
  std::vector<Made> made_;
};

MadeFiles& Made() {
  static MadeFiles files;
  return files;
}

// The names in a directory.
std::vector<std::string> Names(int directory_fd) {
  std::vector<std::string> names;
  const int listing_fd = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return names;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  return names;
}

bool IsMineAndRegular(int directory_fd, const std::string& name, struct stat& st) {
  return ::fstatat(directory_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_uid == ::geteuid();
}

}  // namespace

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
  std::string pattern = directory;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix;
  const std::size_t digits = pattern.size();
  pattern += std::string(kUniqueLength, 'X');
  pattern += kTempSuffix;
  if (pattern.size() + 1 > kMaxPath) {
    SetLastError(kErrorFilenameExcedRange);
    return 0;
  }
  pattern += kLockSuffix;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    // The lock first, held before the file exists, so that no file of a live run is ever without one.
    std::string lock_name = pattern;
    const int lock = ::mkostemps(lock_name.data(), static_cast<int>(kTempSuffix.size() + kLockSuffix.size()),
                                 O_CLOEXEC);  // created with mode 0600
    if (lock < 0) {
      SetLastError(Win32ErrorFromErrno(errno));
      return 0;
    }
    struct stat opened {};
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || ::fstat(lock, &opened) != 0 ||
        !StillNamed(AT_FDCWD, lock_name.c_str(), opened)) {
      // Another run found it unlocked an instant ago and is removing it: take another name.
      ::close(lock);
      continue;
    }
    const std::string name = lock_name.substr(0, lock_name.size() - kLockSuffix.size());
    const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
      const int error_number = errno;
      ::unlink(lock_name.c_str());
      ::close(lock);
      if (error_number == EEXIST) continue;  // a file of that name without a lock
      SetLastError(Win32ErrorFromErrno(error_number));
      return 0;
    }
    ::close(file);
    Made().Add(name, lock);
    std::memcpy(path, name.c_str(), name.size() + 1);
    // The number Windows would return: here the unique part is letters, so any non-zero value.
    return static_cast<UINT>(std::strtoul(name.substr(digits, kUniqueLength).c_str(), nullptr, 36)) | 1u;
  }
  SetLastError(kErrorAlreadyExists);
  return 0;
}

int RemoveTempFilesOfEndedRuns(const char* directory, const char* prefix) {
  if (directory == nullptr || prefix == nullptr || *prefix == '\0') return 0;
  const int directory_fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd < 0) return 0;
  const std::string_view start = prefix;
  const std::vector<std::string> names = Names(directory_fd);
  int removed = 0;
  for (const std::string& lock_name : names) {
    // "<prefix>XXXXXX.tmp.lock"
    const std::string_view lock_view = lock_name;
    if (lock_view.size() != start.size() + kUniqueLength + kTempSuffix.size() + kLockSuffix.size() ||
        !lock_view.starts_with(start) || !IsUnique(lock_view.substr(start.size(), kUniqueLength)) ||
        lock_view.substr(start.size() + kUniqueLength, kTempSuffix.size()) != kTempSuffix ||
        !lock_view.ends_with(kLockSuffix)) {
      continue;
    }
    struct stat lock_st {};
    if (!IsMineAndRegular(directory_fd, lock_name, lock_st)) continue;
    const int lock =
        ::openat(directory_fd, lock_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (lock < 0) continue;
    struct stat opened {};
    // Held: its run lives. Renamed or replaced since the listing: not this one.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || ::fstat(lock, &opened) != 0 || !SameFile(opened, lock_st) ||
        !StillNamed(directory_fd, lock_name.c_str(), opened)) {
      ::close(lock);
      continue;
    }
    // The file, then what the profile layer was writing in its place, then the lock.
    const std::string name = lock_name.substr(0, lock_name.size() - kLockSuffix.size());
    struct stat st {};
    if (IsMineAndRegular(directory_fd, name, st) && ::unlinkat(directory_fd, name.c_str(), 0) == 0) ++removed;
    for (const std::string& other : names) {
      if (IsReplacementOf(other, name) && IsMineAndRegular(directory_fd, other, st)) {
        ::unlinkat(directory_fd, other.c_str(), 0);
      }
    }
    ::unlinkat(directory_fd, lock_name.c_str(), 0);
    ::close(lock);
  }
  ::close(directory_fd);
  return removed;
}

void ForgetTempFile(const char* path) {
  if (path != nullptr) Made().Forget(path);
}

std::string ReplacementPattern(std::string_view name) {
  return "." + std::string(name) + "." + std::string(kUniqueLength, 'X');
}

bool IsReplacementOf(std::string_view entry, std::string_view name) {
  return entry.size() == name.size() + 2 + kUniqueLength && entry[0] == '.' &&
         entry.substr(1, name.size()) == name && entry[name.size() + 1] == '.' &&
         IsUnique(entry.substr(name.size() + 2));
}

}  // namespace platform
