// Temporary files: the user's temporary directory and new, uniquely named files
// in it that only their owner may read. They hold the customer's data, so a
// file that a run could not delete (it was killed, or ended before it got
// there) is removed by a later run; never one whose run still lives.
//
// Liveness is a lock the kernel releases when the process ends, however it
// ends: beside each file "<name>" stands "<name>.lock", which the run that made
// it holds locked (flock) until it deletes the file with DeleteFileA, or ends.
// The lock is on a file of its own, because the profile layer replaces a file
// it writes by renaming a new one over it. Neither a process id nor a time
// decides, so a process that reuses a dead run's number changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace platform {

// "$TMPDIR/" (else "/tmp/"), always ending with "/". Returns the length copied,
// the size needed when `size` is too small, or 0 when no directory is usable.
DWORD GetTempPathA(DWORD size, char* buffer);

// Creates a new empty file "<directory>/<prefix>XXXXXX.tmp" with mode 0600,
// and its lock beside it, held until DeleteFileA deletes the file or the
// process ends; writes its path (at most 260 characters) into `path`.
// `unique` must be 0: the name is always chosen by the system. Returns
// non-zero on success.
UINT GetTempFileNameA(const char* directory, const char* prefix, UINT unique, char* path);

// Removes every "<directory>/<prefix>XXXXXX.tmp" of this user whose lock no
// live process holds, with its lock and any temporary file the profile layer
// was writing in its place. Files of runs that still live are kept, and so
// are files without a lock (not made by GetTempFileNameA). Returns how many
// files it removed.
int RemoveTempFilesOfEndedRuns(const char* directory, const char* prefix);

// DeleteFileA's part: after `path` is gone, releases and removes its lock when
// this process made it with GetTempFileNameA.
void ForgetTempFile(const char* path);

// A file replaced as a whole is first written under a name of its own beside
// it, made from this pattern by mkstemp, then renamed over it: ".<name>.XXXXXX".
[[nodiscard]] std::string ReplacementPattern(std::string_view name);
// Whether `entry` is a name ReplacementPattern(name) can give.
[[nodiscard]] bool IsReplacementOf(std::string_view entry, std::string_view name);

}  // namespace platform
