#include "platform/profile/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/base/last_error.h"

namespace platform {
namespace {

// What identifies one version of a file: every write replaces the inode.
struct FileSignature {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileSignature Of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  bool operator==(const FileSignature& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

struct CachedFile {
  FileSignature signature;
  std::shared_ptr<const ProfileDocument> document;
  std::size_t held_bytes = 0;
};

// Far more than the program's own files need; a larger file stays cached only
// until the next one is read.
constexpr std::size_t kMaxCachedFiles = 64;
constexpr std::size_t kMaxCachedBytes = 8u << 20;

std::mutex cache_mutex;
std::unordered_map<std::string, CachedFile> cache;
std::size_t cached_bytes = 0;
std::set<std::string> unflushed;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

void Forget(const std::string& path) {
  if (const auto it = cache.find(path); it != cache.end()) {
    cached_bytes -= it->second.held_bytes;
    cache.erase(it);
  }
}

void Remember(const std::string& path, const FileSignature& signature,
              std::shared_ptr<const ProfileDocument> document) {
  Forget(path);
  const std::size_t held_bytes = document->HeldBytes();
  if (cache.size() >= kMaxCachedFiles || cached_bytes + held_bytes > kMaxCachedBytes) {
    cache.clear();
    cached_bytes = 0;
  }
  cache.emplace(path, CachedFile{signature, std::move(document), held_bytes});
  cached_bytes += held_bytes;
}

// Reads an open regular file whole; false when it is too large or a read fails.
bool ReadAll(int fd, off_t size, std::string& bytes) {
  if (size < 0 || static_cast<std::size_t>(size) > kMaxProfileFileBytes) return false;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(size));
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxProfileFileBytes) return false;
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

mode_t NewFileMode() {
  static const mode_t mask = [] {
    const mode_t current = ::umask(0);
    ::umask(current);
    return current;
  }();
  return 0666 & ~mask;
}

// Writes go to the file a symbolic link names, so that the link stays a link.
std::string WriteTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  }
  return path;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Fail(int error_number) {
  SetLastError(Win32ErrorFromErrno(error_number));
  return false;
}

// Opens and reads the file as it is now. `exists` tells a missing file from a failure.
bool ReadCurrent(const std::string& path, bool& exists, struct stat& st, std::string& bytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    exists = false;
    return errno == ENOENT ? true : Fail(errno);
  }
  exists = true;
  if (::fstat(fd.get(), &st) != 0) return Fail(errno);
  if (!S_ISREG(st.st_mode)) return Fail(EISDIR);
  if (!ReadAll(fd.get(), st.st_size, bytes)) return Fail(EFBIG);
  return true;
}

}  // namespace

std::shared_ptr<const ProfileDocument> LoadProfileFile(const std::string& path) {
  std::lock_guard lock(cache_mutex);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Forget(path);
    return nullptr;
  }
  if (const auto it = cache.find(path);
      it != cache.end() && it->second.signature == FileSignature::Of(st)) {
    return it->second.document;
  }
  bool exists = false;
  std::string bytes;
  if (!ReadCurrent(path, exists, st, bytes) || !exists) {
    Forget(path);
    return nullptr;
  }
  auto document = std::make_shared<const ProfileDocument>(ProfileDocument::Parse(std::move(bytes)));
  Remember(path, FileSignature::Of(st), document);
  return document;
}

EditOutcome EditProfileFile(const std::string& path,
                            const std::function<bool(ProfileDocument&)>& edit, CreateFile create) {
  const std::string target = WriteTarget(path);
  const std::string directory = DirectoryOf(target);

  std::lock_guard lock(cache_mutex);
  // The directory's lock serialises writers of every process; readers need none
  // because a file is only ever replaced whole.
  FileDescriptor directory_fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory_fd.valid()) {
    Fail(errno == ENOENT ? ENOTDIR : errno);
    return EditOutcome::Failed;
  }
  while (::flock(directory_fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      Fail(errno);
      return EditOutcome::Failed;
    }
  }

  // Always read afresh under the lock: another process may have written since.
  bool exists = false;
  struct stat st {};
  std::string bytes;
  if (!ReadCurrent(target, exists, st, bytes)) return EditOutcome::Failed;
  ProfileDocument document = exists ? ProfileDocument::Parse(std::move(bytes)) : ProfileDocument();
  const bool changed = edit(document);
  if (!changed || (!exists && create == CreateFile::Never)) return EditOutcome::Unchanged;

  const std::string serialized = document.Serialize();
  // A file that large would read as missing from then on, taking every key with it.
  if (serialized.size() > kMaxProfileFileBytes) {
    Fail(EFBIG);
    return EditOutcome::Failed;
  }
  std::string temporary = directory + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.valid()) {
    Fail(errno);
    return EditOutcome::Failed;
  }
  const mode_t mode = exists ? (st.st_mode & 07777) : NewFileMode();
  if (::fchmod(out.get(), mode) != 0 || !WriteAll(out.get(), serialized) ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    Fail(error_number);
    return EditOutcome::Failed;
  }
  struct stat written {};
  if (::fstat(out.get(), &written) == 0) {
    Remember(path, FileSignature::Of(written),
             std::make_shared<const ProfileDocument>(std::move(document)));
  } else {
    Forget(path);
  }
  unflushed.insert(target);
  return EditOutcome::Written;
}

bool FlushProfileFiles() {
  std::lock_guard lock(cache_mutex);
  bool all = true;
  std::set<std::string> directories;
  for (const std::string& path : unflushed) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.valid()) all = ::fsync(fd.get()) == 0 && all;
    directories.insert(DirectoryOf(path));
  }
  for (const std::string& directory : directories) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
  }
  unflushed.clear();
  return all;
}

void ForgetCachedProfiles() {
  std::lock_guard lock(cache_mutex);
  cache.clear();
  cached_bytes = 0;
}

}  // namespace platform
