// The calling thread's last error, as GetLastError reports it, and the mapping
// from POSIX errno values to the Win32 numbers callers compare against.
#pragma once

#include "platform/base/win_types.h"

namespace platform {

[[nodiscard]] LONG GetLastError();
void SetLastError(LONG error);

// Maps an errno value to its nearest Win32 error number.
[[nodiscard]] LONG Win32ErrorFromErrno(int error_number);

}  // namespace platform
