#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile/profile_store.h"

namespace testing_support {

TempRoot::TempRoot() : previous_(platform::CurrentSystemOverrides()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexa-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary root";
  path_ = pattern;
  platform::SystemOverrides overrides = previous_;
  overrides.root = path_;
  platform::SetSystemOverrides(overrides);
  platform::ForgetCachedProfiles();
}

TempRoot::~TempRoot() {
  platform::SetSystemOverrides(previous_);
  platform::ForgetCachedProfiles();
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempRoot::File(std::string_view relative) const {
  const std::filesystem::path full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  return full.string();
}

WorkingDirectory::WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

void WriteScript(const std::string& path, std::string_view text) {
  WriteFile(path, text);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace testing_support
