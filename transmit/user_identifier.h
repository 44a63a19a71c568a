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
// Only a missing or empty "UserID" is replaced. An existing one longer than the
// record's field is cut to it; one that is not a text is left alone, and like a
// missing registry gives a new identifier for this run only.
int GetUserIdentifier(settings::RegistrationContext& context);

}  // namespace transmit
