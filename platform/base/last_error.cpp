#include "platform/base/last_error.h"

#include <cerrno>

namespace platform {
namespace {
thread_local LONG last_error = kErrorSuccess;
}

LONG GetLastError() { return last_error; }

void SetLastError(LONG error) { last_error = error; }

LONG Win32ErrorFromErrno(int error_number) {
  switch (error_number) {
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrorAccessDenied;
    case EEXIST: return kErrorAlreadyExists;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorFilenameExcedRange;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EINVAL: return kErrorInvalidParameter;
    default: return kErrorAccessDenied;
  }
}

}  // namespace platform
