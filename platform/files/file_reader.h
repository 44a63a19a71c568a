// Reading a file the program was given by name, as CreateFileA with
// OPEN_EXISTING, GetFileSize and ReadFile read one.
#pragma once

#include <cstddef>

namespace platform {

class FileReader {
 public:
  // Opens an existing regular file for reading. A directory, a pipe or a device
  // fails as a missing file does: a pipe could block the caller for ever and a
  // device might never end.
  explicit FileReader(const char* path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  // The file's size now, or -1 when it cannot be had.
  [[nodiscard]] long long Size() const;
  // Reads up to `bytes`, as one ReadFile call does: fewer only at the end of
  // the file or on an error.
  std::size_t Read(char* buffer, std::size_t bytes);

 private:
  int fd_ = -1;
};

}  // namespace platform
