#include "libs/vexalb32/print_module.h"

#include <dlfcn.h>

#include <mutex>

#include "libs/vexalb32/vexalb32.h"

namespace vexalb {
namespace {

// The folder of the file this code was loaded from.
std::string OwnFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Loaded once and kept: a print job may outlive a call that timed out.
PrintModuleEntry LoadEntry() {
  static std::once_flag once;
  static PrintModuleEntry entry = nullptr;
  std::call_once(once, [] {
    const std::string folder = OwnFolder();
    if (folder.empty()) return;
    void* module = ::dlopen((folder + "/" + kPrintModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return;
    entry = reinterpret_cast<PrintModuleEntry>(::dlsym(module, kPrintModuleEntry));
  });
  return entry;
}

}  // namespace

std::int32_t PrintThroughModule(const std::string& path, std::chrono::seconds timeout) {
  const PrintModuleEntry entry = LoadEntry();
  if (entry == nullptr) return VEXALB_ENOPRINTER;
  return entry(path.c_str(), static_cast<std::int32_t>(timeout.count()));
}

}  // namespace vexalb
