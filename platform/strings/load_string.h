// Reading the string table of the installed resource module, as LoadStringA
// reads a module's strings.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace platform {

// Copies string `id`, cut to size - 1, and returns its length; 0 (and an empty
// buffer) when no module is installed or its table lacks the id.
int LoadStringA(UINT id, char* buffer, int size);

// The whole string, or empty when no module is installed or its table lacks the id.
[[nodiscard]] std::string LoadStringText(UINT id);

}  // namespace platform
