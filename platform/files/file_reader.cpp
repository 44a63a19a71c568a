#include "platform/files/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileReader::FileReader(const char* path) {
  if (path == nullptr || *path == '\0') return;
  // Non-blocking, so that opening a pipe cannot wait for a writer.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

long long FileReader::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

std::size_t FileReader::Read(char* buffer, std::size_t bytes) {
  if (fd_ < 0 || buffer == nullptr) return 0;
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t got = ::read(fd_, buffer + done, bytes - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace platform
