// The process entry: the working directory becomes the program's directory,
// the settings file is found, a running copy is brought to the front instead
// of starting twice, and the main window's message loop runs the wizard.
#pragma once

#include <cstddef>
#include <functional>

#include "app/main_window.h"

namespace app {

// The exit code when no settings file exists or the window cannot be made
// (exit status 255).
inline constexpr int kCannotRunExitCode = -1;

// The settings file: string 513 ("vexa32.ini") against the current directory,
// else the program's own path with the extension "INI". Its full path goes
// into `path`; false when neither exists.
bool FindSettingsFile(const char* program_path, char* path, std::size_t capacity);

// The program. `open_windows` installs the dialog and window backends once the
// settings file is found; false (no display) ends the start as a window that
// cannot be made. `run` replaces the wizard driver in tests.
int WinMain(const std::function<bool()>& open_windows, WizardRun run = {});

}  // namespace app
