// The stored registrations as one CSV table, for a maker to take them into a
// spreadsheet or another system: a row per registration, a column per key the
// program writes into every stamp, and one more for the rest. No I/O of its own.
#pragma once

#include <string>
#include <vector>

#include "server/registration_store.h"

namespace receiver {

// RFC 4180 text with CRLF line ends. The columns are "id", "received",
// "version", the 39 keys of kKnownStampKeys in the program's order (a key
// matches in any letter case), and "other keys": every other entry of the
// stamp as "key=value", one a line (LF), in the stamp's order. However many
// keys the stamps hold, the table keeps its 43 columns. A registration without
// a key has an empty field there. A value that a spreadsheet would take for a
// formula (it starts with =, +, -, @, a tab or a carriage return) is written
// after an apostrophe, as text; the stamps themselves keep their bytes.
[[nodiscard]] std::string RegistrationsCsv(const std::vector<StoredRegistration>& registrations);

}  // namespace receiver
