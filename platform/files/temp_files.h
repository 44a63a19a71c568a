// Temporary files: the user's temporary directory and new, uniquely named files
// in it that only their owner may read.
#pragma once

#include "platform/base/win_types.h"

namespace platform {

// "$TMPDIR/" (else "/tmp/"), always ending with "/". Returns the length copied,
// the size needed when `size` is too small, or 0 when no directory is usable.
DWORD GetTempPathA(DWORD size, char* buffer);

// Creates a new empty file "<directory>/<prefix>XXXXXX.tmp" with mode 0600 and
// writes its path (at most 260 characters) into `path`. `unique` must be 0:
// the name is always chosen by the system. Returns non-zero on success.
UINT GetTempFileNameA(const char* directory, const char* prefix, UINT unique, char* path);

}  // namespace platform
