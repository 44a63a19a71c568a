// What the program asks Windows about the machine: the Windows directory (here
// the system root), the language, the program's own version, the Windows
// version and whether the user is an administrator. Each answer can be set by
// tests, so that no test touches the environment.
#pragma once

#include <optional>
#include <string>

#include "platform/base/win_types.h"

namespace platform {

struct OsVersionInfo {
  DWORD major_version = 0;
  DWORD minor_version = 0;
  DWORD build_number = 0;
  DWORD platform_id = 0;  // 2 = VER_PLATFORM_WIN32_NT
};
inline constexpr DWORD kVerPlatformWin32Nt = 2;

struct ProgramVersion {
  unsigned major = 0, minor = 0, patch = 0, tweak = 0;
};

// Answers that replace the machine's own; an empty member leaves it alone.
struct SystemOverrides {
  std::optional<std::string> root;
  std::optional<std::string> locale;  // as LC_ALL would give it, e.g. "en_GB.UTF-8"
  std::optional<OsVersionInfo> windows_version;
  std::optional<bool> administrator;
  std::optional<std::string> arguments;  // what GetCommandLineArguments gives
  // The program that opens a document or link for ShellExecuteA, instead of "xdg-open".
  std::optional<std::string> opener;
  // Where the program's own helper programs are found instead of beside the
  // running executable (tests point it at the build tree).
  std::optional<std::string> program_directory;
};
void SetSystemOverrides(const SystemOverrides& overrides);
[[nodiscard]] const SystemOverrides& CurrentSystemOverrides();

// $VEXA_ROOT, else ${XDG_DATA_HOME:-$HOME/.local/share}/vexa; no trailing "/".
[[nodiscard]] std::string SystemRoot();
UINT GetWindowsDirectoryA(char* buffer, UINT size);

[[nodiscard]] LANGID GetSystemDefaultLangID();
[[nodiscard]] LANGID GetUserDefaultLangID();

// The program's product version, compiled in.
[[nodiscard]] ProgramVersion GetProgramVersion();

// Linux emulates no Windows version: this fails unless a test sets one.
BOOL GetVersionExA(OsVersionInfo* info);

// Whether the user holds administrator rights. Linux has no such group for the
// program to require, so the answer is yes unless a test says otherwise.
[[nodiscard]] bool IsUserAdministrator();

}  // namespace platform
