// The per-machine user identifier: a GUID kept in the registry under
// HKEY_LOCAL_MACHINE "SOFTWARE\KVT\VEXA\" value "UserID", shared by every
// product, and copied into the customer's record for the stamp file and the form.
#pragma once

#include "settings/registration_context.h"

namespace transmit {

inline constexpr char kUserIdentifierKey[] = "SOFTWARE\\KVT\\VEXA\\";
inline constexpr char kUserIdentifierValue[] = "UserID";

// Fills the record's identifier. Returns 1 when a new identifier was made (and
// stored, when the registry can be written), 0 when an existing one was read.
// Without a registry the new identifier serves this run only.
int GetUserIdentifier(settings::RegistrationContext& context);

}  // namespace transmit
