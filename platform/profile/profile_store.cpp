#include "platform/profile/profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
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


bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What mkstemp makes of ".NAME.XXXXXX": the temporary files of this file only.
bool IsTemporaryOf(std::string_view name, std::string_view base) {
  return name.size() == base.size() + 8 && name[0] == '.' && name.substr(1, base.size()) == base &&
         name[base.size() + 1] == '.' &&
         std::all_of(name.end() - 6, name.end(), IsAlphanumeric);
}

// A writer makes its temporary file only while it holds the directory's lock,
// so one found while we hold it was left by a writer that was killed: it holds
// the customer's data and nobody will ever rename it.
void RemoveStaleTemporaries(int directory_fd, const std::string& target) {
  const std::string base = target.substr(target.rfind('/') + 1);
  const int listing_fd = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryOf(entry->d_name, base)) continue;
    struct stat st {};
    if (::fstatat(directory_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      ::unlinkat(directory_fd, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

enum class Sync { Now, Later };

// Replaces `target` with `bytes` through a temporary file beside it; with
// Sync::Now the data and then the rename are forced to disk.
bool ReplaceFile(int directory_fd, const std::string& target, const std::string& bytes, mode_t mode,
                 Sync sync, struct stat& written) {
  const std::string directory = DirectoryOf(target);
  std::string temporary = directory + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.valid()) return Fail(errno);
  if (::fchmod(out.get(), mode) != 0 || !WriteAll(out.get(), bytes) ||
      (sync == Sync::Now && ::fsync(out.get()) != 0) || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    return Fail(error_number);
  }
  if (::fstat(out.get(), &written) != 0) written = {};
  if (sync == Sync::Now) ::fsync(directory_fd);
  return true;
}

// Holds the lock that serialises writers of every process in one directory.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& target)
      : fd_(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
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
};

// Far more than the program's own files need; beyond it, files without pending
// edits are dropped.
constexpr std::size_t kMaxCachedFiles = 64;
constexpr std::size_t kMaxCachedBytes = 8u << 20;
// A file written again and again without a flush is written out now and then, so
// that its pending list stays short.
constexpr std::size_t kMaxPendingEdits = 1024;

struct Store {
  std::mutex mutex;
  std::unordered_map<std::string, CachedFile> files;
  std::size_t held_bytes = 0;
  std::set<std::string> unsynced;  // written since the last flush, not yet forced to disk
  bool write_through = false;      // in a forked child, and once the exit flush has run
  bool exit_flush_registered = false;
};

Store& TheStore();

bool FlushFile(Store& store, const std::string& path, CachedFile& file, Sync sync) {
  if (file.pending.empty()) return true;
  const std::string target = WriteTarget(path);
  const DirectoryLock lock(target);
  if (!lock.locked()) return false;
  RemoveStaleTemporaries(lock.fd(), target);

  bool exists = false;
  struct stat st {};
  std::string bytes;
  if (!ReadCurrent(target, exists, st, bytes)) return false;
  std::shared_ptr<ProfileDocument> merged;
  bool changed = true;
  if (file.document != nullptr && exists == file.on_disk &&
      (!exists || file.signature == FileSignature::Of(st))) {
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

void Forget(Store& store, const std::string& path) {
  if (const auto it = store.files.find(path); it != store.files.end()) {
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
      store.held_bytes -= it->second.held_bytes;
      it = store.files.erase(it);
    } else {
      ++it;
    }
  }
}

enum class View { Ready, Missing, Unreadable };

// Brings the cached view of `path` up to the file on disk now, with this
// process's pending edits applied again when the file changed.
View Refresh(Store& store, const std::string& path, CachedFile*& found) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    Fail(EISDIR);
    return View::Unreadable;
  }
  const auto it = store.files.find(path);
  if (it != store.files.end() && it->second.document != nullptr &&
      (exists ? it->second.on_disk && it->second.signature == FileSignature::Of(st)
              : !it->second.on_disk)) {
    found = &it->second;
    return View::Ready;
  }
  std::shared_ptr<ProfileDocument> document;
  FileSignature signature;
  if (exists) {
    bool still_there = false;
    std::string bytes;
    struct stat now {};
    if (!ReadCurrent(path, still_there, now, bytes)) return View::Unreadable;
    if (still_there) {
      document = std::make_shared<ProfileDocument>(ProfileDocument::Parse(std::move(bytes)));
      signature = FileSignature::Of(now);
    }
  }
  const bool has_pending = it != store.files.end() && !it->second.pending.empty();
  if (document == nullptr && !has_pending) {
    Forget(store, path);
    return View::Missing;
  }
  CachedFile& file = store.files[path];
  file.on_disk = document != nullptr;
  file.signature = signature;
  if (document == nullptr) document = std::make_shared<ProfileDocument>();
  for (const ProfileEdit& edit : file.pending) Apply(*document, edit);
  file.document = std::move(document);
  Account(store, path, file);
  found = &store.files[path];
  return View::Ready;
}

// Fails now for a write that could never reach the disk.
bool CanWriteBeside(const std::string& path) {
  const std::string directory = DirectoryOf(WriteTarget(path));
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return Fail(errno == ENOENT ? ENOTDIR : errno);
  if (!S_ISDIR(st.st_mode)) return Fail(ENOTDIR);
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
  if ((view == View::Missing || file->pending.empty()) && !CanWriteBeside(path)) {
    return EditOutcome::Failed;
  }
  if (view == View::Missing) {
    file = &store.files[path];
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
      store.held_bytes -= it->second.held_bytes;
      it = store.files.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
