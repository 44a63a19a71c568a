#include "platform/registry/registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/profile/profile_store.h"
#include "platform/system/system_info.h"

// The handle the API passes around: which store file and which key path.
struct platform::RegistryKeyHandle {
  std::string root_name;  // "HKEY_LOCAL_MACHINE"
  std::string path;       // "SOFTWARE\KVT\VEXA", no leading or trailing backslash
  REGSAM access = 0;
  bool predefined = false;
};

namespace platform {
namespace {

// Values are stored as "name=sz:text" or "name=dword:0000002a"; "@" is the default value.
constexpr std::string_view kDefaultValueName = "@";
constexpr std::string_view kStringPrefix = "sz:";
constexpr std::string_view kDwordPrefix = "dword:";

RegistryKeyHandle classes_root{"HKEY_CLASSES_ROOT", "", kKeyAllAccess, true};
RegistryKeyHandle local_machine{"HKEY_LOCAL_MACHINE", "", kKeyAllAccess, true};

std::string StoreDirectory() { return SystemRoot() + "/registry"; }
std::string StoreFile(const RegistryKeyHandle& key) {
  return StoreDirectory() + "/" + key.root_name + ".ini";
}

// "SOFTWARE\\KVT\\VEXA\\" -> "SOFTWARE\KVT\VEXA": empty components dropped.
std::string JoinKeyPath(std::string_view parent, std::string_view sub_key) {
  std::string joined;
  for (std::string_view part : {parent, sub_key}) {
    while (!part.empty()) {
      const std::size_t slash = part.find('\\');
      const std::string_view component = part.substr(0, slash);
      part = slash == std::string_view::npos ? std::string_view() : part.substr(slash + 1);
      if (component.empty()) continue;
      if (!joined.empty()) joined += '\\';
      joined += component;
    }
  }
  return joined;
}

std::string ValueKey(const char* value_name) {
  return value_name == nullptr || *value_name == '\0' ? std::string(kDefaultValueName)
                                                       : std::string(value_name);
}

bool Valid(HKEY key) { return key != nullptr; }

HKEY NewHandle(const RegistryKeyHandle& parent, std::string path, REGSAM access) {
  return new RegistryKeyHandle{parent.root_name, std::move(path), access, false};
}

}  // namespace

HKEY RootKeyClassesRoot() { return &classes_root; }
HKEY RootKeyLocalMachine() { return &local_machine; }

LONG RegOpenKeyExA(HKEY key, const char* sub_key, DWORD /*options*/, REGSAM access, HKEY* result) {
  if (!Valid(key) || result == nullptr) return kErrorInvalidHandle;
  std::string path = JoinKeyPath(key->path, sub_key == nullptr ? "" : sub_key);
  if (!path.empty()) {
    const auto document = LoadProfileFile(StoreFile(*key));
    if (document == nullptr || !document->HasSection(path)) return kErrorFileNotFound;
  }
  *result = NewHandle(*key, std::move(path), access);
  return kErrorSuccess;
}

LONG RegCreateKeyExA(HKEY key, const char* sub_key, REGSAM access, HKEY* result,
                     DWORD* disposition) {
  if (!Valid(key) || result == nullptr) return kErrorInvalidHandle;
  std::string path = JoinKeyPath(key->path, sub_key == nullptr ? "" : sub_key);
  bool created = false;
  if (!path.empty()) {
    ::mkdir(SystemRoot().c_str(), 0777);
    ::mkdir(StoreDirectory().c_str(), 0700);
    const EditOutcome outcome = EditProfileFile(StoreFile(*key), [&](ProfileDocument& document) {
      // Parents exist whenever a child does, as in the registry.
      std::size_t end = 0;
      bool changed = false;
      do {
        end = path.find('\\', end + 1);
        changed = document.AddSection(path.substr(0, end)) || changed;
      } while (end != std::string::npos);
      created = changed;
      return changed;
    });
    if (outcome == EditOutcome::Failed) return kErrorAccessDenied;
  }
  if (disposition != nullptr) *disposition = created ? 1 : 2;
  *result = NewHandle(*key, std::move(path), access);
  return kErrorSuccess;
}

LONG RegCloseKey(HKEY key) {
  if (!Valid(key)) return kErrorInvalidHandle;
  if (!key->predefined) delete key;
  return kErrorSuccess;
}

LONG RegQueryValueExA(HKEY key, const char* value_name, DWORD* type, unsigned char* data,
                      DWORD* size) {
  if (!Valid(key)) return kErrorInvalidHandle;
  if (data != nullptr && size == nullptr) return kErrorInvalidParameter;
  const auto document = LoadProfileFile(StoreFile(*key));
  if (document == nullptr) return kErrorFileNotFound;
  const auto stored = document->Value(key->path, ValueKey(value_name));
  if (!stored) return kErrorFileNotFound;

  std::string bytes;
  DWORD value_type = 0;
  if (stored->substr(0, kDwordPrefix.size()) == kDwordPrefix) {
    value_type = kRegDword;
    const std::string digits(stored->substr(kDwordPrefix.size()));
    const auto number = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    bytes.assign(reinterpret_cast<const char*>(&number), sizeof number);
  } else {
    value_type = kRegSz;
    bytes = std::string(stored->substr(stored->substr(0, kStringPrefix.size()) == kStringPrefix
                                           ? kStringPrefix.size()
                                           : 0));
    bytes.push_back('\0');
  }
  if (type != nullptr) *type = value_type;
  if (size == nullptr) return kErrorSuccess;
  const DWORD capacity = *size;
  *size = static_cast<DWORD>(bytes.size());
  if (data == nullptr) return kErrorSuccess;
  if (bytes.size() > capacity) return kErrorMoreData;
  std::memcpy(data, bytes.data(), bytes.size());
  return kErrorSuccess;
}

LONG RegSetValueExA(HKEY key, const char* value_name, DWORD type, const unsigned char* data,
                    DWORD size) {
  if (!Valid(key)) return kErrorInvalidHandle;
  // Values are set on keys of the store, never on a root itself.
  if ((key->access & kKeySetValue) == 0 || key->path.empty()) return kErrorAccessDenied;
  std::string stored;
  if (type == kRegDword) {
    if (data == nullptr || size != 4) return kErrorInvalidParameter;
    std::uint32_t number = 0;
    std::memcpy(&number, data, sizeof number);
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, number);
    stored = std::string(kDwordPrefix) + text;
  } else if (type == kRegSz) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t length = data == nullptr ? 0 : ::strnlen(text, size);
    stored = std::string(kStringPrefix) + std::string(text == nullptr ? "" : text, length);
  } else {
    return kErrorInvalidParameter;
  }
  const std::string name = ValueKey(value_name);
  bool key_missing = false;
  const EditOutcome outcome =
      EditProfileFile(StoreFile(*key), [&](ProfileDocument& document) {
        if (!document.HasSection(key->path)) {
          key_missing = true;  // deleted since it was opened
          return false;
        }
        return document.SetValue(key->path, name, stored);
      }, CreateFile::Never);
  if (key_missing) return kErrorFileNotFound;
  return outcome == EditOutcome::Failed ? kErrorAccessDenied : kErrorSuccess;
}

}  // namespace platform
