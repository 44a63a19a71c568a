// The registry calls the program makes, kept in a store under the system root:
// one profile-format file per root key ("<root>/registry/HKEY_LOCAL_MACHINE.ini"),
// one section per key path, matched without regard to case. A key exists when
// its section exists; opening never creates one, creating makes it and its parents.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace platform {

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;

HKEY RootKeyClassesRoot();
HKEY RootKeyLocalMachine();
#define HKEY_CLASSES_ROOT (::platform::RootKeyClassesRoot())
#define HKEY_LOCAL_MACHINE (::platform::RootKeyLocalMachine())

using REGSAM = DWORD;
inline constexpr REGSAM kKeyQueryValue = 0x0001;
inline constexpr REGSAM kKeySetValue = 0x0002;
inline constexpr REGSAM kKeyAllAccess = 0xF003F;
inline constexpr REGSAM kKeyRead = 0x20019;

inline constexpr DWORD kRegSz = 1;
inline constexpr DWORD kRegDword = 4;

LONG RegOpenKeyExA(HKEY key, const char* sub_key, DWORD options, REGSAM access, HKEY* result);
// `disposition` (may be null) receives 1 when the key was created, 2 when it existed.
LONG RegCreateKeyExA(HKEY key, const char* sub_key, REGSAM access, HKEY* result,
                     DWORD* disposition);
LONG RegCloseKey(HKEY key);

// `value_name` null or empty reads the key's default value. With `data` null
// only the type and the size are reported. REG_SZ data ends with a zero.
LONG RegQueryValueExA(HKEY key, const char* value_name, DWORD* type, unsigned char* data,
                      DWORD* size);
// REG_SZ stores the text up to its first zero; REG_DWORD takes exactly 4 bytes.
LONG RegSetValueExA(HKEY key, const char* value_name, DWORD type, const unsigned char* data,
                    DWORD size);

}  // namespace platform
