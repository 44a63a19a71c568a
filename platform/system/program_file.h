// What the program knows of its own start: the command line as one text, and
// the product version of a program file (the version information of a Windows
// executable; here the version compiled into this program).
#pragma once

#include <optional>
#include <string>

#include "platform/system/system_info.h"

namespace platform {

// The program's path and its arguments, each after one blank, as the process
// was started (or as a test set it).
[[nodiscard]] std::string GetCommandLineA();

// The product version recorded in the program file at `path`: the compiled-in
// version when the file is this running program, nothing for any other file.
[[nodiscard]] std::optional<ProgramVersion> GetFileProductVersion(const char* path);

}  // namespace platform
