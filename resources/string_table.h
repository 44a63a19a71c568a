// The program's string table as data: one row per id. The platform's
// LoadStringA reads it; nothing else should.
#pragma once

#include <span>

namespace resources {

struct StringEntry {
  unsigned id;
  const char* text;
};

[[nodiscard]] std::span<const StringEntry> StringTable();

}  // namespace resources
