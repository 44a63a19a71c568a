#include "platform/dialog/resource_module.h"

namespace platform {

namespace {
const ResourceModule* g_module = nullptr;
}  // namespace

const ControlTemplate* FindControl(const DialogTemplate& dialog, int control_id) {
  if (control_id == kNoId) return nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    if (control.id == control_id) return &control;
  }
  return nullptr;
}

const ResourceModule* SetResourceModule(const ResourceModule* module) {
  const ResourceModule* previous = g_module;
  g_module = module;
  return previous;
}

const ResourceModule* CurrentResourceModule() { return g_module; }

const DialogTemplate* FindDialogTemplate(int id) {
  if (g_module == nullptr) return nullptr;
  for (const DialogTemplate& dialog : g_module->templates) {
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

const char* FindStringResource(UINT id) {
  if (g_module == nullptr) return nullptr;
  for (const StringResource& entry : g_module->strings) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

std::span<const unsigned char> FindIconPng(int id) {
  if (g_module == nullptr) return {};
  for (const IconResource& entry : g_module->icons) {
    if (entry.id == id) return entry.png;
  }
  return {};
}

}  // namespace platform
