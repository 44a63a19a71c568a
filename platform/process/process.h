// Starting another program, as ShellExecuteA and WinExec start one: never
// through a shell and never waited for. A program that outlives the call is
// reaped by a thread that does nothing else, so none is left as a zombie.
// Window placement is the desktop's business: the show command is accepted
// and not used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace platform {

inline constexpr int kSwShowNormal = 1;

// ShellExecuteA's answers: above 32 is success.
inline constexpr std::intptr_t kSeErrFileNotFound = 2;
inline constexpr std::intptr_t kSeErrPathNotFound = 3;
inline constexpr std::intptr_t kSeErrAccessDenied = 5;
inline constexpr std::intptr_t kSeErrOutOfMemory = 8;
inline constexpr std::intptr_t kSeErrNoAssociation = 31;

// WinExec's answers: above 31 is success.
inline constexpr UINT kWinExecOutOfResources = 0;
inline constexpr UINT kWinExecBadFormat = 11;

// How long ShellExecuteA watches the opener: one that fails within this time
// (no handler for the link) is reported as failing; one that is still running
// afterwards is taken to have opened it, and is not waited for any further.
inline constexpr int kOpenerWatchMilliseconds = 1000;

// Opens `file` with the desktop's handler: "xdg-open" (or the system override's
// opener), found through $PATH, with `file` as its one argument whatever it
// holds. `verb` must be null or "open"; `parameters` are not passed, as for a
// document; `directory`, when given, is the opener's working directory.
std::intptr_t ShellExecuteA(void* owner, const char* verb, const char* file, const char* parameters,
                            const char* directory, int show_command);

// Runs a command line split into arguments as Windows splits one. A program
// name without "/" is looked for in $PATH; a script without "#!" is refused
// (bad format), never handed to a shell. Returns once the program runs.
UINT WinExec(const char* command_line, int show_command);

// The same with the program and its arguments already apart; each argument
// reaches the program exactly as given.
UINT WinExecArguments(const std::vector<std::string>& arguments, int show_command);

// The arguments of a command line by the Windows rules: blanks and tabs
// separate; double quotes group and are dropped; 2n backslashes before a quote
// give n and the quote groups, 2n+1 give n and a literal quote; a doubled quote
// inside quotes is a literal quote; other backslashes are literal. The program
// name (the first argument) takes quotes only, never a backslash escape.
// Leading blanks are skipped, as CreateProcess skips them.
[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view command_line);

}  // namespace platform
