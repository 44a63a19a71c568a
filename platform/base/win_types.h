// The few Win32 scalar types and error numbers the platform interfaces speak in.
// Kept apart so that domain code can name them without any operating-system header.
#pragma once

#include <cstdint>

namespace platform {

using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using BOOL = int;
using LANGID = std::uint16_t;

inline constexpr BOOL kTrue = 1;
inline constexpr BOOL kFalse = 0;

inline constexpr DWORD kMaxPath = 260;

inline constexpr LONG kErrorSuccess = 0;
inline constexpr LONG kErrorFileNotFound = 2;
inline constexpr LONG kErrorPathNotFound = 3;
inline constexpr LONG kErrorAccessDenied = 5;
inline constexpr LONG kErrorInvalidHandle = 6;
inline constexpr LONG kErrorNotEnoughMemory = 8;
inline constexpr LONG kErrorInvalidData = 13;
inline constexpr LONG kErrorInvalidParameter = 87;
inline constexpr LONG kErrorDiskFull = 112;
inline constexpr LONG kErrorInvalidName = 123;
inline constexpr LONG kErrorModNotFound = 126;
inline constexpr LONG kErrorProcNotFound = 127;
inline constexpr LONG kErrorAlreadyExists = 183;
inline constexpr LONG kErrorFilenameExcedRange = 206;
inline constexpr LONG kErrorMoreData = 234;

inline constexpr DWORD kInvalidFileAttributes = 0xFFFFFFFFu;
inline constexpr DWORD kFileAttributeReadonly = 0x01;
inline constexpr DWORD kFileAttributeDirectory = 0x10;
inline constexpr DWORD kFileAttributeNormal = 0x80;

}  // namespace platform
