// The customer's record in section "Basic User Info (Vexa)": read with its
// derived abbreviations and display names, written with its country and state
// texts resolved, loaded from the first data file that holds it and saved to all.
#pragma once

#include "settings/product_identification.h"
#include "settings/source_kind.h"
#include "settings/user_info.h"

namespace userinfo {

using settings::kUserInfoSection;

// The seven contact and sharing flags from the settings file; absent keys keep
// the members' values.
void ReadContactDefaults(settings::UserInfo& record, const char* settings_file,
                         settings::SourceKind kind);

// Reads the 23 texts (empty default, cut to width) and the 10 flags (absent keys
// keep the member), then derives abbreviations and display names for every
// kind. Returns the characters read for the texts; 0 when the file does not
// exist or holds no user text.
int ReadUserInfo(settings::UserInfo& record, const char* data_file, settings::SourceKind kind);

// Both first replace the country text, and for "USA" and "CAN" the state text,
// by the display names of their abbreviations (for every kind), then write the
// whole section or only the seven contact and sharing flags.
void WriteUserInfo(settings::UserInfo& record, const char* data_file, settings::SourceKind kind);
void WriteContactFlags(settings::UserInfo& record, const char* data_file,
                       settings::SourceKind kind);

// Tries the version, product and company levels in turn and stops at the first
// that holds user text; the version-level file first receives the record's
// contact flags. Returns the character total of the last read.
int LoadUserInfo(settings::UserInfo& record, const settings::ProductIdentification& identification);

// Writes the record into all three locations, creating their directories.
void SaveUserInfo(settings::UserInfo& record, const settings::ProductIdentification& identification,
                  settings::Flush flush);

}  // namespace userinfo
