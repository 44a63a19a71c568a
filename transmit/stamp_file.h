// The stamp file: a temporary INI file whose one section "STAMP" holds what the
// maker receives by Internet or modem, readable by its owner alone. Made,
// written, checked and deleted here; sending it is the channels' part.
#pragma once

#include <cstddef>

#include "settings/registration_context.h"

namespace transmit {

inline constexpr char kStampSection[] = "STAMP";
inline constexpr std::size_t kStampPathCapacity = 260;

// Creates a new empty file "<temporary directory>/REG<unique>.tmp" (mode 0600)
// and writes its path into `path` (260 characters). 0 on success; -1 when the
// prefix string is missing, there is no temporary directory or no file can be made.
int MakeStampFileName(char* path);

// Makes the file, gets the user identifier, writes the 39 fixed entries and
// then the keys of the questionnaire section, and flushes. -1 (nothing
// written, `path` empty) when no file could be made; otherwise the flush's result.
int WriteStampFile(settings::RegistrationContext& context, char* path, std::size_t capacity);

// 1 when the file's "Serial Number" equals `expected_serial` exactly; else a
// message box over `owner` says the file could not be written, and 0.
int VerifyStampFile(void* owner, const char* path, const char* expected_serial);

// 0 when there is nothing to delete or the file was deleted, -1 when deleting failed.
int DeleteStampFile(const char* path);

// Removes the stamp and form files that runs of this user left in the
// temporary directory (a run that was killed leaves them, with the customer's
// name and address); never those of a run that still lives. For every start.
void RemoveFilesOfEndedRuns();

// Deletes the stamp file whose path is in `path` when the channel leaves by any
// way, success and early exits alike. The buffer must outlive the guard.
class StampFileCleanup {
 public:
  explicit StampFileCleanup(const char* path) : path_(path) {}
  ~StampFileCleanup() { DeleteStampFile(path_); }
  StampFileCleanup(const StampFileCleanup&) = delete;
  StampFileCleanup& operator=(const StampFileCleanup&) = delete;

 private:
  const char* path_;
};

}  // namespace transmit
