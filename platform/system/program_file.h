// What the program knows of its own start: the arguments of its command line
// as one text, and the product version of a program file (the version
// information of a Windows executable; here the version compiled into this
// program).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/system_info.h"

namespace platform {

// The arguments the process was started with, joined by one blank (or as a
// test set them). The program's own path is not among them: a folder named
// like a switch must not switch anything.
[[nodiscard]] std::string GetCommandLineArguments();

// The same from an argument list as /proc/<pid>/cmdline holds it: each
// argument ends with a zero byte, the first is the program's path.
[[nodiscard]] std::string JoinProgramArguments(std::string_view argument_list);

// The product version recorded in the program file at `path`: the compiled-in
// version when the file is this running program, nothing for any other file.
[[nodiscard]] std::optional<ProgramVersion> GetFileProductVersion(const char* path);

}  // namespace platform
