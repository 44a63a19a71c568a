// The stored registrations as one CSV table, for a maker to take them into a
// spreadsheet or another system: a row per registration, a column per stamp
// key. No I/O of its own.
#pragma once

#include <string>
#include <vector>

#include "server/registration_store.h"

namespace receiver {

// RFC 4180 text with CRLF line ends. The columns are "id", "received",
// "version", then every stamp key in the order the registrations first name
// it (a key matches only in the same letter case); a registration without a
// key has an empty field there. A value that a spreadsheet would take for a
// formula (it starts with =, +, -, @, a tab or a carriage return) is written
// after an apostrophe, as text; the stamps themselves keep their bytes.
[[nodiscard]] std::string RegistrationsCsv(const std::vector<StoredRegistration>& registrations);

}  // namespace receiver
