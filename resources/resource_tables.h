// The three tables the program's module is made of, each in a source of its
// own. Read them through ProgramResources().
#pragma once

#include <span>

#include "platform/dialog/resource_module.h"

namespace resources {

[[nodiscard]] std::span<const platform::DialogTemplate> DialogTemplates();
[[nodiscard]] std::span<const platform::StringResource> StringTable();
[[nodiscard]] std::span<const platform::IconResource> Icons();

}  // namespace resources
