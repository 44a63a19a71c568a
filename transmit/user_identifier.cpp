#include "transmit/user_identifier.h"

#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "platform/system/guid.h"

namespace transmit {

namespace {

enum class StoredIdentifier { Usable, Empty, Unusable };

// Reads "UserID" whole, however long it is. Only a missing or empty value may be
// replaced: the value is shared by every product on the machine.
StoredIdentifier ReadStoredIdentifier(platform::HKEY key, std::string& identifier) {
  platform::DWORD type = 0;
  platform::DWORD size = 0;
  if (platform::RegQueryValueExA(key, kUserIdentifierValue, &type, nullptr, &size) !=
      platform::kErrorSuccess) {
    return StoredIdentifier::Empty;
  }
  // A number is no identifier, but some other program may rely on it.
  if (type != platform::kRegSz) return StoredIdentifier::Unusable;
  std::string data(size, '\0');
  if (size == 0 ||
      platform::RegQueryValueExA(key, kUserIdentifierValue, &type,
                                 reinterpret_cast<unsigned char*>(data.data()),
                                 &size) != platform::kErrorSuccess) {
    return StoredIdentifier::Empty;
  }
  identifier.assign(data.c_str());
  return identifier.empty() ? StoredIdentifier::Empty : StoredIdentifier::Usable;
}

}  // namespace

int GetUserIdentifier(settings::RegistrationContext& context) {
  platform::HKEY key = nullptr;
  const bool opened = platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUserIdentifierKey,
                                                platform::kKeyAllAccess, &key,
                                                nullptr) == platform::kErrorSuccess;
  std::string identifier;
  const StoredIdentifier stored =
      opened ? ReadStoredIdentifier(key, identifier) : StoredIdentifier::Empty;

  int created = 0;
  if (stored != StoredIdentifier::Usable) {
    identifier = platform::NewGuidText();
    if (!identifier.empty()) {
      // Stored only in place of an empty one; otherwise it serves this run only.
      if (opened && stored == StoredIdentifier::Empty) {
        char buffer[256] = {};
        identifier.copy(buffer, sizeof buffer - 1);
        platform::RegSetValueExA(key, kUserIdentifierValue, platform::kRegSz,
                                 reinterpret_cast<const unsigned char*>(buffer), sizeof buffer);
      }
      created = 1;
    }
  }
  // A longer text is cut to the record's field, the same cut on every run.
  context.user_info.user_identifier = identifier;
  if (opened) platform::RegCloseKey(key);
  return created;
}

}  // namespace transmit
