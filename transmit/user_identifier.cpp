#include "transmit/user_identifier.h"

#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "platform/system/guid.h"

namespace transmit {

int GetUserIdentifier(settings::RegistrationContext& context) {
  platform::HKEY key = nullptr;
  const bool opened = platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUserIdentifierKey,
                                                platform::kKeyAllAccess, &key,
                                                nullptr) == platform::kErrorSuccess;
  char identifier[256] = {};
  if (opened) {
    platform::DWORD type = 0;
    platform::DWORD size = 255;
    if (platform::RegQueryValueExA(key, kUserIdentifierValue, &type,
                                   reinterpret_cast<unsigned char*>(identifier),
                                   &size) != platform::kErrorSuccess ||
        type != platform::kRegSz) {
      identifier[0] = '\0';
    }
    identifier[255] = '\0';
  }

  int created = 0;
  if (identifier[0] == '\0') {
    const std::string guid = platform::NewGuidText();
    if (!guid.empty()) {
      std::memset(identifier, 0, sizeof identifier);
      std::memcpy(identifier, guid.data(), guid.size());
      if (opened) {
        platform::RegSetValueExA(key, kUserIdentifierValue, platform::kRegSz,
                                 reinterpret_cast<const unsigned char*>(identifier),
                                 sizeof identifier);
      }
      created = 1;
    }
  }
  context.user_info.user_identifier = identifier;
  if (opened) platform::RegCloseKey(key);
  return created;
}

}  // namespace transmit
