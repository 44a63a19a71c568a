#include "platform/system/system_info.h"

#include <cstdlib>

#include "platform/base/last_error.h"
#include "platform/files/paths.h"
#include "platform/system/language.h"

namespace platform {
namespace {
SystemOverrides overrides;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}
}  // namespace

void SetSystemOverrides(const SystemOverrides& values) { overrides = values; }
const SystemOverrides& CurrentSystemOverrides() { return overrides; }

std::string SystemRoot() {
  std::string root = overrides.root.value_or(Environment("VEXA_ROOT"));
  if (root.empty()) {
    std::string data_home = Environment("XDG_DATA_HOME");
    if (data_home.empty()) data_home = Environment("HOME") + "/.local/share";
    root = data_home + "/vexa";
  }
  root = FullPath(root);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

UINT GetWindowsDirectoryA(char* buffer, UINT size) {
  return CopyOut(SystemRoot(), buffer, size);
}

LANGID GetSystemDefaultLangID() {
  if (overrides.locale) return LangIdFromLocaleName(*overrides.locale);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = Environment(name);
    if (!value.empty()) return LangIdFromLocaleName(value);
  }
  return LangIdFromLocaleName("");
}

LANGID GetUserDefaultLangID() { return GetSystemDefaultLangID(); }

ProgramVersion GetProgramVersion() {
  return {VEXA_VERSION_MAJOR, VEXA_VERSION_MINOR, VEXA_VERSION_PATCH, VEXA_VERSION_TWEAK};
}

BOOL GetVersionExA(OsVersionInfo* info) {
  if (info == nullptr || !overrides.windows_version) {
    SetLastError(kErrorInvalidParameter);
    return kFalse;
  }
  *info = *overrides.windows_version;
  return kTrue;
}

bool IsUserAdministrator() { return overrides.administrator.value_or(true); }

}  // namespace platform
