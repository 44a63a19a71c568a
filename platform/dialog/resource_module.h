// The resources a program carries, as a Windows module carries them: dialog
// templates, a string table and icons. The program installs its module at
// start; every lookup by id (DialogBoxParam's template, LoadStringA, the icons
// of the Qt backend) goes through the installed one, and finds nothing when
// none is installed.
#pragma once

#include <span>

#include "platform/base/win_types.h"
#include "platform/dialog/dialog_template.h"

namespace platform {

struct StringResource {
  UINT id;
  const char* text;
};

struct IconResource {
  int id;
  std::span<const unsigned char> png;
};

struct ResourceModule {
  std::span<const DialogTemplate> templates;
  std::span<const StringResource> strings;
  std::span<const IconResource> icons;
};

// Installs `module` (null: none) for every later lookup; returns the one it
// replaces. The module must outlive its installation.
const ResourceModule* SetResourceModule(const ResourceModule* module);
[[nodiscard]] const ResourceModule* CurrentResourceModule();

// Null when no module is installed or it has no dialog of that id.
[[nodiscard]] const DialogTemplate* FindDialogTemplate(int id);
// Null when no module is installed or it has no string of that id.
[[nodiscard]] const char* FindStringResource(UINT id);
// Empty when no module is installed or it has no icon of that id.
[[nodiscard]] std::span<const unsigned char> FindIconPng(int id);

}  // namespace platform
