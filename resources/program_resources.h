// The program's resource module: its dialog templates, string table and icons.
// The program installs it at start (platform::SetResourceModule); the platform
// finds every template, string and icon by id through it.
#pragma once

#include "platform/dialog/resource_module.h"

namespace resources {

[[nodiscard]] const platform::ResourceModule& ProgramResources();

}  // namespace resources
