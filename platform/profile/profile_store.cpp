#include "platform/profile/profile_store.h"

#include <dirent.h>
#include <sys/types.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/files/temp_files.h"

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

// Reading a file or listing its directory would otherwise stamp its access time
// and so add to what the next sync must write; only the owner may ask this.
int OpenWithoutAccessTime(const char* path, int flags) {
  const int fd = ::open(path, flags | O_NOATIME);
  return fd >= 0 || errno != EPERM ? fd : ::open(path, flags);
}

// Opens and reads the file as it is now. `exists` tells a missing file from a failure.
bool ReadCurrent(const std::string& path, bool& exists, struct stat& st, std::string& bytes) {
  FileDescriptor fd(OpenWithoutAccessTime(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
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

// A writer makes its temporary file only while it holds the directory's lock,
// so one found while we hold it was left by a writer that was killed: it holds
// the customer's data and nobody will ever rename it.
void RemoveStaleTemporaries(int directory_fd, const std::string& target) {
  const std::string base = target.substr(target.rfind('/') + 1);
  // The lock's descriptor is fresh, so its listing starts at the first entry.
  alignas(dirent64) char buffer[8192];
  for (;;) {
    const ssize_t got = ::getdents64(directory_fd, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (!IsReplacementOf(entry->d_name, base)) continue;
      struct stat st {};
      const bool regular = entry->d_type == DT_REG ||
                           (entry->d_type == DT_UNKNOWN &&
                            ::fstatat(directory_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISREG(st.st_mode));
      if (regular) ::unlinkat(directory_fd, entry->d_name, 0);
    }
  }
}

enum class Sync { Now, Later };

// Replaces `target` with `bytes` through a temporary file beside it. With
// Sync::Now the new file and then its name are forced to disk before the call
// returns; the data is forced after the rename, so that one journal commit
// carries both (ext4 writes the data of a file renamed over another before the
// rename commits).
bool ReplaceFile(int directory_fd, const std::string& target, const std::string& bytes, mode_t mode,
                 Sync sync, struct stat& written) {
  const std::string directory = DirectoryOf(target);
  std::string temporary = directory + "/" + ReplacementPattern(target.substr(target.rfind('/') + 1));
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.valid()) return Fail(errno);
  if (::fchmod(out.get(), mode) != 0 || !WriteAll(out.get(), bytes) ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    return Fail(error_number);
  }
  if (::fstat(out.get(), &written) != 0) written = {};
  if (sync == Sync::Now && (::fsync(out.get()) != 0 || ::fsync(directory_fd) != 0)) return Fail(errno);
  return true;
}

// Holds the lock that serialises writers of every process in one directory.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& target)
      : fd_(OpenWithoutAccessTime(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!fd_.valid()) {
      Fail(errno == ENOENT ? ENOTDIR : errno);
      return;
    }
    while (::flock(fd_.get(), LOCK_EX) != 0) {
      if (errno != EINTR) {
        Fail(errno);
        return;
      }
    }
    locked_ = true;
  }
  [[nodiscard]] bool locked() const { return locked_; }
  [[nodiscard]] int fd() const { return fd_.get(); }

 private:
  FileDescriptor fd_;
  bool locked_ = false;
};

bool Apply(ProfileDocument& document, const ProfileEdit& edit) {
  switch (edit.kind) {
    case ProfileEdit::Kind::SetValue:
      return document.SetValue(edit.section, edit.key, edit.value);
    case ProfileEdit::Kind::DeleteKey:
      return document.DeleteKey(edit.section, edit.key);
    case ProfileEdit::Kind::DeleteSection:
      return document.DeleteSection(edit.section);
  }
  return false;
}

struct CachedFile {
  bool on_disk = false;      // whether `signature` names the version `document` is built on
  FileSignature signature;
  std::shared_ptr<ProfileDocument> document;  // the file with the pending edits applied
  std::vector<ProfileEdit> pending;            // in the order they were made
  std::size_t held_bytes = 0;
  // While both watches stand and no event came, the file is as it was read and
  // a read needs no stat.
  int file_watch = -1, directory_watch = -1;
  bool trusted = false;
  bool unwatchable = false;  // a symbolic link, or on a file system whose changes may go unseen
};

// Far more than the program's own files need; beyond it, files without pending
// edits are dropped.
constexpr std::size_t kMaxCachedFiles = 64;
constexpr std::size_t kMaxCachedBytes = 8u << 20;
// A file written again and again without a flush is written out now and then, so
// that its pending list stays short.
constexpr std::size_t kMaxPendingEdits = 1024;

struct Watches {
  int fd = -2;  // -2: not made yet, -1: none to be had
  std::unordered_map<int, std::vector<std::string>> paths;  // watch -> cached paths it guards
  std::unordered_map<dev_t, bool> local_devices;           // device -> on a local file system
};

struct Store {
  std::mutex mutex;
  std::unordered_map<std::string, CachedFile> files;
  Watches watches;
  std::size_t held_bytes = 0;
  std::set<std::string> unsynced;  // written since the last flush, not yet forced to disk
  bool write_through = false;      // in a forked child, and once the exit flush has run
  bool exit_flush_registered = false;
};

Store& TheStore();
void TrustNothing(Store& store);

bool FlushFile(Store& store, const std::string& path, CachedFile& file, Sync sync) {
  if (file.pending.empty()) return true;
  const std::string target = WriteTarget(path);
  const DirectoryLock lock(target);
  if (!lock.locked()) return false;
  RemoveStaleTemporaries(lock.fd(), target);

  bool exists = false;
  struct stat st {};
  std::string bytes;
  const bool unchanged_on_disk =
      file.document != nullptr &&
      (::stat(target.c_str(), &st) == 0
           ? S_ISREG(st.st_mode) && file.on_disk && file.signature == FileSignature::Of(st)
           : errno == ENOENT && !file.on_disk);
  if (unchanged_on_disk) {
    exists = file.on_disk;
  } else if (!ReadCurrent(target, exists, st, bytes)) {
    return false;
  }
  if (!exists && file.on_disk) {
    file.pending.clear();  // deleted since: the deletion takes the edits along
    file.document = std::make_shared<ProfileDocument>();
    file.on_disk = false;
    return true;
  }
  std::shared_ptr<ProfileDocument> merged;
  bool changed = true;
  if (unchanged_on_disk) {
    merged = file.document;  // already this very version with the pending edits on it
  } else {
    // Another process wrote the file since: our edits go onto its version.
    merged = std::make_shared<ProfileDocument>(exists ? ProfileDocument::Parse(std::move(bytes))
                                                      : ProfileDocument());
    changed = false;
    for (const ProfileEdit& edit : file.pending) changed = Apply(*merged, edit) || changed;
  }
  struct stat written {};
  if (changed) {
    const std::string serialized = merged->Serialize();
    // A file that large would read as missing from then on, taking every key with it.
    if (serialized.size() > kMaxProfileFileBytes) return Fail(EFBIG);
    if (!ReplaceFile(lock.fd(), target, serialized, exists ? (st.st_mode & 07777) : NewFileMode(),
                     sync, written)) {
      return false;
    }
    if (sync == Sync::Later) store.unsynced.insert(target);
    else store.unsynced.erase(target);
  } else {
    written = st;
  }
  file.document = std::move(merged);
  file.on_disk = changed || exists;
  file.signature = FileSignature::Of(written);
  file.pending.clear();
  return true;
}

bool FlushAll(Store& store, Sync sync) {
  bool all = true;
  for (auto& [path, file] : store.files) all = FlushFile(store, path, file, sync) && all;
  return all;
}

void FlushAtExit() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  FlushAll(store, Sync::Later);
  // Static destructors that run after this write at once.
  store.write_through = true;
}

// A child and its parent must not both own the same pending edits, and a child
// reads what its parent wrote: everything goes to the files before fork().
void BeforeFork() {
  Store& store = TheStore();
  store.mutex.lock();
  FlushAll(store, Sync::Later);
}
void AfterForkInParent() { TheStore().mutex.unlock(); }
void AfterForkInChild() {
  Store& store = TheStore();
  store.write_through = true;
  // The change queue is shared with the parent: events read here would be lost
  // to it. The child makes its own when it needs one.
  if (store.watches.fd >= 0) ::close(store.watches.fd);
  store.watches = Watches{};
  for (auto& [path, file] : store.files) file.file_watch = file.directory_watch = -1;
  TrustNothing(store);
  store.mutex.unlock();
}

Store& TheStore() {
  // Never destroyed, so that the exit flush and late static destructors find it.
  static Store* const store = [] {
    auto* made = new Store;
    ::pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
    return made;
  }();
  return *store;
}

// Change notification, so that a read of an unchanged file costs no stat. It is
// trusted only where the kernel sees every change: a regular file, named without
// a symbolic link, on a local file system.
bool IsLocalFileSystemType(unsigned long type) {
  switch (type) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
      return true;
    default:
      return false;
  }
}

struct WatchPair {
  int file = -1, directory = -1;
};

// Each device's file-system type is learnt once, from any path on it.
bool OnLocalFileSystem(Store& store, dev_t device, const std::string& path) {
  const auto [known, added] = store.watches.local_devices.try_emplace(device, false);
  if (added) {
    struct statfs fs {};
    known->second = ::statfs(path.c_str(), &fs) == 0 && IsLocalFileSystemType(static_cast<unsigned long>(fs.f_type));
  }
  return known->second;
}

// One mask for every watch of a directory: a second inotify_add_watch of the
// same directory replaces the mask the first one set.
constexpr uint32_t kDirectoryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                      IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

void Release(Store& store, int watch, const std::string& path) {
  if (watch < 0) return;
  const auto it = store.watches.paths.find(watch);
  if (it == store.watches.paths.end()) return;
  auto& paths = it->second;
  if (const auto found = std::find(paths.begin(), paths.end(), path); found != paths.end()) paths.erase(found);
  if (paths.empty()) {
    ::inotify_rm_watch(store.watches.fd, watch);
    store.watches.paths.erase(it);
  }
}

// Set up before the file is read, so that no change after the read goes unseen.
WatchPair AddWatches(Store& store, const std::string& path) {
  if (store.watches.fd == -2) store.watches.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (store.watches.fd < 0) return {};
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (!OnLocalFileSystem(store, st.st_dev, path)) return {};
  WatchPair pair;
  pair.file = ::inotify_add_watch(store.watches.fd, path.c_str(),
                                  IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF);
  pair.directory = ::inotify_add_watch(store.watches.fd, DirectoryOf(path).c_str(), kDirectoryEvents);
  // A watch no cached file holds yet is held for this path now, and let go in Attach.
  for (const int watch : {pair.file, pair.directory}) {
    if (watch >= 0) store.watches.paths[watch].push_back(path);
  }
  if (pair.file < 0 || pair.directory < 0) {
    Release(store, pair.file, path);
    Release(store, pair.directory, path);
    return {};
  }
  return pair;
}

// Hands the watches set up for this read to the cached file, in place of its old ones.
void Attach(Store& store, const std::string& path, CachedFile& file, WatchPair pair) {
  const WatchPair old{file.file_watch, file.directory_watch};
  file.file_watch = pair.file;
  file.directory_watch = pair.directory;
  file.trusted = pair.file >= 0;
  Release(store, old.file, path);
  Release(store, old.directory, path);
}

void Detach(Store& store, const std::string& path, CachedFile& file) {
  Attach(store, path, file, {});
  file.trusted = false;
}

void TrustNothing(Store& store) {
  for (auto& [path, file] : store.files) file.trusted = false;
}

// Every file a pending event names, or its directory names, is read anew.
void DrainEvents(Store& store) {
  if (store.watches.fd < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(store.watches.fd, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno != EAGAIN) {
        // The queue cannot be read: from now on every read looks at the file.
        ::close(store.watches.fd);
        store.watches.fd = -1;
        store.watches.paths.clear();
        for (auto& [path, file] : store.files) file.file_watch = file.directory_watch = -1;
        TrustNothing(store);
      }
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        TrustNothing(store);
        continue;
      }
      const auto it = store.watches.paths.find(event->wd);
      if (it == store.watches.paths.end()) continue;
      for (const std::string& path : it->second) {
        if (const auto file = store.files.find(path); file != store.files.end()) file->second.trusted = false;
      }
      if (event->mask & IN_IGNORED) store.watches.paths.erase(it);
    }
  }
}

void Forget(Store& store, const std::string& path) {
  if (const auto it = store.files.find(path); it != store.files.end()) {
    Detach(store, path, it->second);
    store.held_bytes -= it->second.held_bytes;
    store.files.erase(it);
  }
}

void Account(Store& store, const std::string& keep, CachedFile& file) {
  store.held_bytes -= file.held_bytes;
  file.held_bytes = file.document == nullptr ? 0 : file.document->HeldBytes();
  store.held_bytes += file.held_bytes;
  if (store.files.size() <= kMaxCachedFiles && store.held_bytes <= kMaxCachedBytes) return;
  for (auto it = store.files.begin(); it != store.files.end();) {
    if (it->second.pending.empty() && it->first != keep) {
      Detach(store, it->first, it->second);
      store.held_bytes -= it->second.held_bytes;
      it = store.files.erase(it);
    } else {
      ++it;
    }
  }
}

// A file that is not there stays so until its directory reports a change: a
// name looked up again and again in a folder that lacks it (a bare name tried
// in the root before the program's folder) then costs no stat.
void RememberMissing(Store& store, const std::string& path) {
  if (store.watches.fd < 0) return;
  const std::string directory = DirectoryOf(path);
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  if (!OnLocalFileSystem(store, st.st_dev, directory)) return;
  const int watch = ::inotify_add_watch(store.watches.fd, directory.c_str(), kDirectoryEvents);
  if (watch < 0) return;
  store.watches.paths[watch].push_back(path);
  // Made since the first look, and before the watch could see it.
  if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
    Release(store, watch, path);
    return;
  }
  CachedFile& file = store.files[path];
  file.directory_watch = watch;
  file.trusted = true;
  Account(store, path, file);
}

enum class View { Ready, Missing, Unreadable };

// Brings the cached view of `path` up to the file on disk now, with this
// process's pending edits applied again when the file changed.
View Refresh(Store& store, const std::string& path, CachedFile*& found) {
  DrainEvents(store);
  if (const auto it = store.files.find(path); it != store.files.end() && it->second.trusted) {
    if (it->second.document != nullptr) {
      found = &it->second;
      return View::Ready;
    }
    if (it->second.pending.empty()) return View::Missing;
  }
  const auto cached = store.files.find(path);
  const bool unwatchable = cached != store.files.end() && cached->second.unwatchable;
  const WatchPair watches = unwatchable ? WatchPair{} : AddWatches(store, path);
  const auto keep_watches = [&](CachedFile& file) {
    Attach(store, path, file, watches);
    file.unwatchable = watches.file < 0 && store.watches.fd >= 0;
  };
  const auto drop_watches = [&] {
    Release(store, watches.file, path);
    Release(store, watches.directory, path);
  };
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    drop_watches();
    Fail(EISDIR);
    return View::Unreadable;
  }
  const auto it = store.files.find(path);
  if (it != store.files.end() && it->second.document != nullptr &&
      (exists ? it->second.on_disk && it->second.signature == FileSignature::Of(st)
              : !it->second.on_disk && !it->second.pending.empty())) {
    keep_watches(it->second);
    found = &it->second;
    return View::Ready;
  }
  std::shared_ptr<ProfileDocument> document;
  FileSignature signature;
  if (exists) {
    bool still_there = false;
    std::string bytes;
    struct stat now {};
    if (!ReadCurrent(path, still_there, now, bytes)) {
      drop_watches();
      return View::Unreadable;
    }
    if (still_there) {
      document = std::make_shared<ProfileDocument>(ProfileDocument::Parse(std::move(bytes)));
      signature = FileSignature::Of(now);
    }
  }
  // Deleting the file our edits were made on came after them: it takes them along,
  // as it would have taken them had they been written at once.
  if (document == nullptr && it != store.files.end() && it->second.on_disk) it->second.pending.clear();
  const bool has_pending = it != store.files.end() && !it->second.pending.empty();
  if (document == nullptr && !has_pending) {
    drop_watches();
    Forget(store, path);
    RememberMissing(store, path);
    return View::Missing;
  }
  CachedFile& file = store.files[path];
  file.on_disk = document != nullptr;
  file.signature = signature;
  if (document == nullptr) document = std::make_shared<ProfileDocument>();
  for (const ProfileEdit& edit : file.pending) Apply(*document, edit);
  file.document = std::move(document);
  keep_watches(file);
  Account(store, path, file);
  found = &store.files[path];
  return View::Ready;
}

// Fails now for a write that could never reach the disk. The directory of a
// file that exists is known to be one.
bool CanWriteBeside(const std::string& path, bool file_exists) {
  const std::string directory = DirectoryOf(WriteTarget(path));
  struct stat st {};
  if (!file_exists) {
    if (::stat(directory.c_str(), &st) != 0) return Fail(errno == ENOENT ? ENOTDIR : errno);
    if (!S_ISDIR(st.st_mode)) return Fail(ENOTDIR);
  }
  if (::access(directory.c_str(), W_OK) != 0) return Fail(errno);
  return true;
}

}  // namespace

void ReadProfileFile(const std::string& path,
                     const std::function<void(const ProfileDocument*)>& read) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  CachedFile* file = nullptr;
  read(Refresh(store, path, file) == View::Ready ? file->document.get() : nullptr);
}

std::shared_ptr<const ProfileDocument> LoadProfileFile(const std::string& path) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  CachedFile* file = nullptr;
  if (Refresh(store, path, file) != View::Ready) return nullptr;
  file->document->FullyIndex();
  return file->document;
}

EditOutcome RecordProfileEdit(const std::string& path, ProfileEdit edit) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  CachedFile* file = nullptr;
  const View view = Refresh(store, path, file);
  if (view == View::Unreadable) return EditOutcome::Failed;
  if (view == View::Missing && edit.kind != ProfileEdit::Kind::SetValue) return EditOutcome::Unchanged;
  if ((view == View::Missing || file->pending.empty()) &&
      !CanWriteBeside(path, view == View::Ready && file->on_disk)) {
    return EditOutcome::Failed;
  }
  if (view == View::Missing) {
    file = &store.files[path];
    file->trusted = false;  // known missing until now; from here on looked at
    file->document = std::make_shared<ProfileDocument>();
    file->on_disk = false;
  } else if (file->document.use_count() > 1) {
    // Someone holds a snapshot from LoadProfileFile: it stays as it was.
    file->document = std::make_shared<ProfileDocument>(*file->document);
  }
  ProfileDocument& document = *file->document;
  bool changed = false;
  const std::size_t growth = 3 * (edit.section.size() + edit.key.size() + edit.value.size() + 8);
  if (document.SerializedSize() + growth > kMaxProfileFileBytes) {
    // A file that large would read as missing from then on, taking every key with it.
    ProfileDocument trial = document;
    changed = Apply(trial, edit);
    if (changed && trial.SerializedSize() > kMaxProfileFileBytes) {
      Fail(EFBIG);
      changed = false;
      if (file->pending.empty() && !file->on_disk) Forget(store, path);
      return EditOutcome::Failed;
    }
    document = std::move(trial);
  } else {
    changed = Apply(document, edit);
  }
  if (!changed) {
    if (file->pending.empty() && !file->on_disk) Forget(store, path);
    return EditOutcome::Unchanged;
  }
  file->pending.push_back(std::move(edit));
  if (!store.exit_flush_registered) {
    store.exit_flush_registered = std::atexit(FlushAtExit) == 0;
  }
  // A write that creates the file creates it at once, so that the file-exists
  // test readers apply first finds it.
  if (store.write_through || !file->on_disk || file->pending.size() >= kMaxPendingEdits) {
    if (!FlushFile(store, path, *file, Sync::Later)) return EditOutcome::Failed;
  }
  Account(store, path, *file);
  return EditOutcome::Written;
}

EditOutcome EditProfileFile(const std::string& path,
                            const std::function<bool(ProfileDocument&)>& edit, CreateFile create) {
  const std::string target = WriteTarget(path);
  Store& store = TheStore();
  std::lock_guard guard(store.mutex);
  const DirectoryLock lock(target);
  if (!lock.locked()) return EditOutcome::Failed;
  RemoveStaleTemporaries(lock.fd(), target);

  // Always read afresh under the lock: another process may have written since.
  bool exists = false;
  struct stat st {};
  std::string bytes;
  if (!ReadCurrent(target, exists, st, bytes)) return EditOutcome::Failed;
  auto document = std::make_shared<ProfileDocument>(exists ? ProfileDocument::Parse(std::move(bytes))
                                                           : ProfileDocument());
  const auto cached = store.files.find(path);
  const bool has_pending = cached != store.files.end() && !cached->second.pending.empty();
  bool changed = false;
  if (has_pending) {
    for (const ProfileEdit& pending : cached->second.pending) changed = Apply(*document, pending) || changed;
  }
  changed = edit(*document) || changed;
  if (!changed || (!exists && create == CreateFile::Never && !has_pending)) return EditOutcome::Unchanged;

  const std::string serialized = document->Serialize();
  // A file that large would read as missing from then on, taking every key with it.
  if (serialized.size() > kMaxProfileFileBytes) {
    Fail(EFBIG);
    return EditOutcome::Failed;
  }
  struct stat written {};
  if (!ReplaceFile(lock.fd(), target, serialized, exists ? (st.st_mode & 07777) : NewFileMode(),
                   Sync::Later, written)) {
    return EditOutcome::Failed;
  }
  store.unsynced.insert(target);
  CachedFile& file = store.files[path];
  file.document = std::move(document);
  file.on_disk = true;
  file.signature = FileSignature::Of(written);
  file.pending.clear();
  Account(store, path, file);
  return EditOutcome::Written;
}

bool FlushProfileFiles() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  bool all = FlushAll(store, Sync::Now);
  std::set<std::string> directories;
  for (const std::string& path : store.unsynced) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.valid()) all = ::fsync(fd.get()) == 0 && all;
    directories.insert(DirectoryOf(path));
  }
  for (const std::string& directory : directories) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
  }
  store.unsynced.clear();
  return all;
}

void ForgetCachedProfiles() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  FlushAll(store, Sync::Later);
  // A file whose edits could not be written keeps them.
  for (auto it = store.files.begin(); it != store.files.end();) {
    if (it->second.pending.empty()) {
      Detach(store, it->first, it->second);
      store.held_bytes -= it->second.held_bytes;
      it = store.files.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
