// File access for the profile calls: a per-process cache of parsed files that is
// checked against the file on disk before every use, and a write-back cache of
// the edits this process made. Pending edits are merged onto the file as it is on
// disk then, under its directory's lock, and the file is replaced whole, so that no
// reader or other writer ever sees a torn file or loses a key.
//
// Pending edits reach the disk at a flush (FlushProfileFiles, the all-null
// profile call), when a write creates the file, when a file is edited through
// EditProfileFile, before fork() (so
// that a child sees complete files and no edit is owned twice), at exit() or the
// end of main, and in ForgetCachedProfiles. A forked child, which usually ends
// with _exit() and runs no exit handlers, and code that runs after the exit flush
// write every edit at once. A file deleted by someone else takes this process's
// pending edits of it along, as it would have taken them had they been written.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/profile/profile_document.h"

namespace platform {

// Larger files read as missing and are never rewritten, and no write makes one.
inline constexpr std::size_t kMaxProfileFileBytes = 64u << 20;

// Calls `read` with the file as this process sees it (the file on disk now with
// this process's pending edits on top), or with nullptr when there is none. It
// runs under the cache's lock, so it must not call the profile layer itself.
void ReadProfileFile(const std::string& path,
                     const std::function<void(const ProfileDocument*)>& read);

// The same view as a fully indexed snapshot that the caller may keep.
[[nodiscard]] std::shared_ptr<const ProfileDocument> LoadProfileFile(const std::string& path);

enum class EditOutcome { Unchanged, Written, Failed };
enum class CreateFile { IfChanged, Never };

struct ProfileEdit {
  enum class Kind { SetValue, DeleteKey, DeleteSection };
  Kind kind = Kind::SetValue;
  std::string section, key, value;
};

// Applies one edit to this process's view and keeps it until the next flush.
// Deleting from a file that does not exist records nothing. Fails, with the last
// error set and nothing recorded, when the file could not be written: its
// directory is missing or not writable, it is not a regular file, it is too
// large to read, or the edit would make it too large.
EditOutcome RecordProfileEdit(const std::string& path, ProfileEdit edit);

// Applies `edit` to the file's current contents while holding the lock of its
// directory and writes the result at once, with this process's pending edits of
// the file. A missing file starts empty; it is created only with
// CreateFile::IfChanged. On failure the last error is set and the file is as it was.
EditOutcome EditProfileFile(const std::string& path,
                            const std::function<bool(ProfileDocument&)>& edit,
                            CreateFile create = CreateFile::IfChanged);

// Writes every pending edit, then forces every file written since the last
// flush, and its directory, to disk. False when a file could not be written; its
// edits stay pending.
bool FlushProfileFiles();

// Writes pending edits (without forcing them to disk), then drops the cache,
// so that tests see what a fresh process would see and lose nothing.
void ForgetCachedProfiles();

}  // namespace platform
