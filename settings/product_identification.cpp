#include "settings/product_identification.h"

#include <cstring>

#include "platform/base/last_error.h"
#include "platform/files/paths.h"
#include "platform/registry/registry.h"
#include "platform/system/system_info.h"
#include "settings/profile_fields.h"
#include "settings/registration_context.h"

namespace settings {
namespace {

constexpr char kIdentificationSection[] = "Product Identification";
constexpr char kApplicationListKey[] = "SOFTWARE\\Quintarbel Software\\RAX\\AppList\\";
constexpr std::size_t kRegistryPathLimit = 256;
constexpr int kNoFileName = 3;
constexpr int kNoDrive = 3;

void AppendComponent(std::string& path, std::string_view component) {
  if (component.empty()) return;
  if (!path.empty() && path.back() != '/') path += '/';
  path += component;
}

}  // namespace

std::string StoreDirectoryName(std::string_view value) {
  if (value == ".") return "%2E";
  if (value == "..") return "%2E%2E";
  std::string name;
  name.reserve(value.size());
  for (const char c : value) {
    if (c == '/') name += "%2F";
    else if (c == '%') name += "%25";
    else name += c;
  }
  return name;
}

int ReadProductIdentification(const char* settings_file, ProductIdentification& record) {
  FixedText<260> redirect;
  ReadText(kIdentificationSection, "file redirect", "", redirect, settings_file);
  std::string source = settings_file == nullptr ? "" : settings_file;
  if (!redirect.empty()) source = platform::FullPath(redirect.view());
  const char* file = source.c_str();
  int total = 0;
  total += ReadText(kIdentificationSection, "company", "", record.company, file);
  total += ReadText(kIdentificationSection, "family", "", record.family, file);
  total += ReadText(kIdentificationSection, "product", "", record.product, file);
  total += ReadText(kIdentificationSection, "version", "", record.version, file);
  total += ReadText(kIdentificationSection, "product identification number", "",
                    record.product_identification_number, file);
  return total;
}

bool ResolveLocation(char* path, std::size_t capacity, const DataFileLocation& location,
                     const ProductIdentification& identification) {
  if (path == nullptr || capacity == 0) return false;
  path[0] = '\0';
  if (location.kind != 1) return false;

  std::string built;
  if (location.scope == 1 || location.scope == 2) {
    built = platform::SystemRoot();
    if (!built.empty() && built.back() != '/') built += '/';
  }
  AppendComponent(built, "QHSTORE");
  switch (location.scope) {
    case 1: AppendComponent(built, "SCOPEUSR"); AppendComponent(built, "SOFTWARE"); break;
    case 2: AppendComponent(built, "SCOPELOC"); AppendComponent(built, "SOFTWARE"); break;
    case 3: AppendComponent(built, "SCOPENET"); AppendComponent(built, "SOFTWARE"); break;
    default: break;
  }
  const std::string_view members[] = {identification.company.view(), identification.family.view(),
                                      identification.product.view(), identification.version.view()};
  for (int level = 0; level < location.depth && level < 4; ++level) {
    if (!members[level].empty()) AppendComponent(built, StoreDirectoryName(members[level]));
  }
  if (!built.empty() && built.back() != '/') built += '/';
  std::string file_name = location.file_name == nullptr ? "" : location.file_name;
  if (file_name.find('.') == std::string::npos) file_name += ".INI";
  built += file_name;

  // A path that does not fit would name another file; it is refused instead.
  if (built.size() + 1 > capacity || built.size() + 1 > platform::kMaxPath) return false;
  std::memcpy(path, built.c_str(), built.size() + 1);
  return true;
}

int CreateDirectoriesForFile(const char* path) {
  if (path == nullptr) return kNoFileName;
  const std::string_view full(path);
  const std::size_t slash = full.rfind('/');
  if (full.empty() || slash == full.size() - 1) return kNoFileName;
  // Only a path from the root stands for one with a drive: a bare name or a
  // relative path has neither drive nor share, and nothing is created for it.
  if (full.front() != '/') return kNoDrive;
  if (slash == 0) return 0;  // the root directory

  const std::string directory(full.substr(0, slash));
  int result = 0;
  for (std::size_t end = directory.find('/', 1);; end = directory.find('/', end + 1)) {
    const std::string step = directory.substr(0, end);
    result = 0;
    if (!platform::CreateDirectoryA(step.c_str()) &&
        platform::GetLastError() != platform::kErrorAlreadyExists) {
      result = platform::GetLastError();
    }
    if (end == std::string::npos) break;
  }
  // What exists at the end decides: a path through a file fails at its last step.
  const platform::DWORD attributes = platform::GetFileAttributesA(directory.c_str());
  if (result == 0 && (attributes == platform::kInvalidFileAttributes ||
                      (attributes & platform::kFileAttributeDirectory) == 0)) {
    result = platform::kErrorPathNotFound;
  }
  return result;
}

bool FindDataFilePath(RegistrationContext& context, char* path, std::size_t capacity) {
  ProductIdentification identification;
  if (ReadProductIdentification(context.settings_path.c_str(), identification) == 0) return false;
  if (!ResolveLocation(path, capacity, kVersionLevel, identification)) return false;
  CreateDirectoriesForFile(path);
  return true;
}

bool SetApplicationListValue(const RegistrationContext& context, const char* value_name,
                             std::uint32_t value) {
  const std::string key_path = std::string(kApplicationListKey) + context.product_info.sku.str();
  if (key_path.size() + 1 > kRegistryPathLimit) return false;
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, platform::kKeySetValue,
                              &key) != platform::kErrorSuccess) {
    return false;
  }
  const platform::LONG status = platform::RegSetValueExA(
      key, value_name, platform::kRegDword, reinterpret_cast<const unsigned char*>(&value),
      sizeof value);
  platform::RegCloseKey(key);
  return status == platform::kErrorSuccess;
}

}  // namespace settings
