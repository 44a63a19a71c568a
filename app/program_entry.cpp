#include "app/program_entry.h"

#include <string>

#include "platform/dialog/dialog.h"
#include "platform/dialog/resource_module.h"
#include "platform/files/paths.h"
#include "platform/strings/load_string.h"
#include "resources/program_resources.h"
#include "resources/string_ids.h"
#include "transmit/stamp_file.h"

namespace app {

namespace {

// The full path of `name` when it fits and the file exists.
bool ExistingFile(const std::string& name, char* path, std::size_t capacity) {
  const platform::DWORD length =
      platform::GetFullPathNameA(name.c_str(), static_cast<platform::DWORD>(capacity), path, nullptr);
  return length > 0 && length < capacity && platform::FileExists(path);
}

}  // namespace

bool FindSettingsFile(const char* program_path, char* path, std::size_t capacity) {
  if (capacity == 0) return false;
  char name[platform::kMaxPath];
  platform::LoadStringA(resources::kIdsSettingsFileName, name, sizeof name);
  if (ExistingFile(name, path, capacity)) return true;
  // The program's drive, directory and base name, with the extension "INI".
  std::string own = program_path != nullptr ? program_path : "";
  const std::size_t slash = own.rfind('/');
  const std::size_t dot = own.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) own.erase(dot);
  if (!own.empty() && ExistingFile(own + ".INI", path, capacity)) return true;
  path[0] = '\0';
  return false;
}

int WinMain(const std::function<bool()>& open_windows, WizardRun run) {
  platform::ClearPostedQuit();
  // Every template, string and icon the program names by id is found here.
  platform::SetResourceModule(&resources::ProgramResources());
  // Before the single-copy check, so that any start clears what killed runs left.
  transmit::RemoveFilesOfEndedRuns();
  char program[platform::kMaxPath] = "";
  if (platform::GetModuleFileNameA(program, sizeof program) > 0) {
    std::string directory = program;
    directory.erase(directory.rfind('/') + 1);
    platform::SetCurrentDirectoryA(directory.c_str());
  }

  // The entry owns the settings path for the whole run; the window gets its address.
  char settings_path[platform::kMaxPath];
  if (!FindSettingsFile(program, settings_path, sizeof settings_path)) return kCannotRunExitCode;
  if (!open_windows()) return kCannotRunExitCode;

  char title[256];
  platform::LoadStringA(resources::kIdsMainWindowTitle, title, sizeof title);
  if (platform::RaiseRunningCopy(kWindowClassName, title)) return 0;

  if (!platform::RegisterClassExA(MainWindowClass(std::move(run)))) return kCannotRunExitCode;
  int exit_code = kCannotRunExitCode;
  if (platform::CreateWindowExA(kWindowClassName, title, settings_path) != nullptr) {
    exit_code = platform::RunMessageLoop();
  }
  platform::UnregisterClassA(kWindowClassName);
  return exit_code;
}

}  // namespace app
