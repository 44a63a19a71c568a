// File access for the profile calls: a per-process cache of parsed files that
// is checked against the file on disk before every use, and writes that
// replace the whole file under a directory lock so that no reader or other
// writer ever sees a torn file or loses a key.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/profile/profile_document.h"

namespace platform {

// Larger files read as missing and are never rewritten, and no write makes one.
inline constexpr std::size_t kMaxProfileFileBytes = 64u << 20;

// The parsed file, or nullptr when it does not exist or cannot be read as a
// regular file. A file unchanged on disk since the last call is not parsed again
// while the cache still holds it (it keeps a few MiB of parsed files).
[[nodiscard]] std::shared_ptr<const ProfileDocument> LoadProfileFile(const std::string& path);

enum class EditOutcome { Unchanged, Written, Failed };
enum class CreateFile { IfChanged, Never };

// Applies `edit` to the file's current contents while holding the lock of its
// directory and writes the result when `edit` returns true. A missing file
// starts empty; it is created only with CreateFile::IfChanged. On failure the
// last error is set and the file is as it was.
EditOutcome EditProfileFile(const std::string& path,
                            const std::function<bool(ProfileDocument&)>& edit,
                            CreateFile create = CreateFile::IfChanged);

// Forces every file written since the last flush, and its directory, to disk.
bool FlushProfileFiles();

// Drops the cache, so that tests can see what a fresh process would see.
void ForgetCachedProfiles();

}  // namespace platform
