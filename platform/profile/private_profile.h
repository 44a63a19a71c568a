// The Win32 profile calls, with their signatures and answers. Files are found
// as Windows finds them (a bare name lives in the system root; see
// ResolveProfilePath). A read sees the file on disk now with this process's
// unwritten edits on top; edits reach the file at a flush, at exit and before
// fork() (profile_store.h says when).
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace platform {

// A value, or with a null key the key names of a section, or with a null
// section the section names, each name ended by a zero and the list by one more.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                               char* buffer, DWORD size, const char* file);

// The value read as an integer: optional blanks and sign, then digits (with the
// "0x", "0o" and "0b" prefixes Windows also takes), wrapping like Windows; text
// that starts otherwise reads as 0; a missing or empty value gives the default.
UINT GetPrivateProfileIntA(const char* section, const char* key, INT default_value,
                           const char* file);

// Sets a value; a null value deletes the key, a null key deletes the section,
// and all three null writes every pending edit and forces the written files to
// disk (and returns FALSE, as Windows does).
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file);

// The file a profile name refers to: a name without "/" lives in the system
// root. Reading such a name that the root lacks falls back to the current
// directory, the program's folder, where a product installed once for every
// user ships the files it names bare; writes always go to the root.
[[nodiscard]] std::string ResolveProfilePath(const char* file);

}  // namespace platform
