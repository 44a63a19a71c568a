// A private system root and temporary directory for one test, removed afterwards.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/system_info.h"

namespace testing_support {

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  // A path below the root; the directories on the way are created.
  [[nodiscard]] std::string File(std::string_view relative) const;

 private:
  std::string path_;
  platform::SystemOverrides previous_;
};

// Makes `path` the current directory for its lifetime, then returns to the previous one.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string previous_;
};

void WriteFile(const std::string& path, std::string_view bytes);
// A file its owner may run.
void WriteScript(const std::string& path, std::string_view text);

// A string literal with its embedded zeros.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}
[[nodiscard]] std::string ReadFile(const std::string& path);

}  // namespace testing_support
