// Loading plug-in libraries by the names the product files give. A name ending
// in ".dll" that is not found as given is tried as "lib" + lower-case base name
// + ".so" in the same directory, so "Wirex.dll" finds "libwirex.so".
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace platform {

using HMODULE = void*;
using FARPROC = void (*)();

// Relative names are taken against the current directory, never the loader's
// search path, so a product's library cannot be shadowed by another of that name.
HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

// The full path of the file a loaded library came from, as GetModuleFileNameA
// gives it for a module: the length copied, the size needed when it does not fit,
// 0 for a module that is not loaded.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);

// The loader's reason why the last LoadLibraryA of this thread failed
// ("undefined symbol: ...", "wrong ELF class ..."); empty when it gave none.
[[nodiscard]] std::string LastLoadError();

// The full path of the loaded file that holds `address` (a function of a
// linked library, say); empty when none does.
[[nodiscard]] std::string LoadedFileHolding(const void* address);

// Whether the system's Internet client library (the part that WININET.DLL is on
// Windows) can be loaded.
[[nodiscard]] bool InternetClientPresent();

// The file name the ".dll" rule tries after `name` itself: "Wirex.dll" -> "libwirex.so".
[[nodiscard]] std::string SharedObjectName(const std::string& name);

}  // namespace platform
