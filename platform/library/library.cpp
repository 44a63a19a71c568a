#include "platform/library/library.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/base/ascii_case.h"
#include "platform/base/last_error.h"
#include "platform/files/paths.h"

namespace platform {
namespace {

bool EndsWithDll(const std::string& name) {
  if (name.size() < 4) return false;
  return FoldCase(std::string_view(name).substr(name.size() - 4)) == ".dll";
}

thread_local std::string last_load_error;

HMODULE Open(const std::string& path) {
  HMODULE module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = ::dlerror();
    last_load_error = reason != nullptr ? reason : "";
  }
  return module;
}

}  // namespace

std::string SharedObjectName(const std::string& name) {
  if (!EndsWithDll(name)) return {};
  const std::size_t slash = name.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string base =
      FoldCase(std::string_view(name).substr(directory.size(), name.size() - directory.size() - 4));
  return directory + "lib" + base + ".so";
}

HMODULE LoadLibraryA(const char* name) {
  last_load_error.clear();
  if (name == nullptr || *name == '\0') {
    SetLastError(kErrorModNotFound);
    return nullptr;
  }
  // A full path keeps dlopen from searching LD_LIBRARY_PATH and the system for a bare name.
  const std::string path = FullPath(name);
  if (HMODULE module = Open(path)) return module;
  const std::string fallback = SharedObjectName(path);
  // The reason given for the name as written, unless only the fallback exists.
  if (!fallback.empty() && GetFileAttributesA(fallback.c_str()) != kInvalidFileAttributes) {
    if (HMODULE module = Open(fallback)) return module;
  }
  SetLastError(kErrorModNotFound);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (module == nullptr || name == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  void* symbol = ::dlsym(module, name);
  if (symbol == nullptr) {
    SetLastError(kErrorProcNotFound);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr || ::dlclose(module) != 0) {
    SetLastError(kErrorInvalidHandle);
    return kFalse;
  }
  return kTrue;
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
  link_map* map = nullptr;
  if (module == nullptr || ::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
      map->l_name == nullptr || map->l_name[0] != '/') {
    SetLastError(kErrorModNotFound);
    return 0;
  }
  return CopyOut(map->l_name, buffer, size);
}

std::string LastLoadError() { return last_load_error; }

std::string LoadedFileHolding(const void* address) {
  Dl_info info{};
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return FullPath(info.dli_fname);
}

bool InternetClientPresent() {
  HMODULE client = ::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  if (client == nullptr) return false;
  ::dlclose(client);
  return true;
}

}  // namespace platform
