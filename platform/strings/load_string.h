// Reading the program's string table, as LoadStringA reads a module's strings.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace platform {

// Copies string `id`, cut to size - 1, and returns its length; 0 (and an empty
// buffer) when the id is not in the table.
int LoadStringA(UINT id, char* buffer, int size);

// The whole string, or empty when the id is not in the table.
[[nodiscard]] std::string LoadStringText(UINT id);

}  // namespace platform
