// Paths and files as the Win32 calls the program uses see them: full paths,
// attributes, the program's existence test, directories and deletion.
// The host separator is "/"; drive letters and network shares have no counterpart.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace platform {

// The absolute form of `name` against the current directory, with "." and ".."
// resolved by name. Returns the length copied, the size needed (terminator
// included) when `size` is too small, or 0 for an empty name.
DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part);
[[nodiscard]] std::string FullPath(std::string_view name);

[[nodiscard]] DWORD GetFileAttributesA(const char* path);

// The size of a regular file; kNotARegularFile for anything else (missing, a
// directory, a device or a pipe, which could block whoever opens it).
inline constexpr long long kNotARegularFile = -1;
[[nodiscard]] long long RegularFileSize(const char* path);

// The program's existence test: a non-empty name whose full path fits 260
// characters (terminator included) and whose attributes can be read.
[[nodiscard]] bool FileExists(const char* path);

// Whether this user may create and replace files in `directory`: it is a
// directory that grants writing and searching, on a file system that is not
// read-only. Asks; writes nothing.
[[nodiscard]] bool MayCreateFilesIn(const char* directory);

BOOL CreateDirectoryA(const char* path);
BOOL DeleteFileA(const char* path);

DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL SetCurrentDirectoryA(const char* path);

// The running program's own path (GetModuleFileNameA with no module): the
// path it was started by, symbolic links kept, so that a link to the installed
// program beside a product's settings file runs it from the product's folder.
// When that path no longer names the running executable (it was started from
// a descriptor, or the file was replaced since), the executable's real path.
DWORD GetModuleFileNameA(char* buffer, DWORD size);

// The running executable's real path, links resolved: where the programs and
// libraries installed with it are, whatever folder it was started from.
[[nodiscard]] std::string ExecutablePath();

// `started` made absolute when it names the same file as `executable`, else
// `executable`. Never a search of PATH, and never argv[0], which the caller
// chooses freely: `started` is the path exec was given.
[[nodiscard]] std::string ProgramPathStartedAs(std::string_view started, const std::string& executable);

// Copies `text` into a C buffer as the Win32 calls do: the length copied, or the
// size needed (terminator included) when it does not fit.
DWORD CopyOut(std::string_view text, char* buffer, DWORD size);

}  // namespace platform
