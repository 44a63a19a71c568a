// The program's icons as PNG bytes, compiled in from resources/icons/.
#pragma once

#include <span>

namespace resources {

// Empty when the program has no icon of that id.
[[nodiscard]] std::span<const unsigned char> IconPng(int id);

}  // namespace resources
