#include "platform/dialog/dialog.h"

#include "resources/dialog_template.h"

namespace platform {

namespace {
DialogBackend* g_backend = nullptr;
bool g_quit_posted = false;
int g_quit_code = 0;
}  // namespace

DialogBackend* SetDialogBackend(DialogBackend* backend) {
  DialogBackend* previous = g_backend;
  g_backend = backend;
  return previous;
}

DialogBackend* CurrentDialogBackend() { return g_backend; }

INT_PTR DialogBoxParam(Dialog* owner, int template_id, DialogProc proc, void* param) {
  if (g_quit_posted) return 0;
  if (g_backend == nullptr || !proc || resources::FindDialogTemplate(template_id) == nullptr) return -1;
  return g_backend->RunModal(owner, template_id, std::move(proc), param);
}

Dialog* CreateDialogParam(Dialog* owner, int template_id, DialogProc proc, void* param) {
  if (g_backend == nullptr || !proc || resources::FindDialogTemplate(template_id) == nullptr) return nullptr;
  return g_backend->CreateModeless(owner, template_id, std::move(proc), param);
}

void DestroyDialog(Dialog* dialog) {
  if (g_backend != nullptr && dialog != nullptr) g_backend->DestroyModeless(dialog);
}

void PumpEvents() {
  if (g_backend != nullptr) g_backend->PumpEvents();
}

void BeginWaitCursor() {
  if (g_backend != nullptr) g_backend->SetWaitCursor(true);
}

void EndWaitCursor() {
  if (g_backend != nullptr) g_backend->SetWaitCursor(false);
}

void PostQuitMessage(int exit_code) {
  g_quit_posted = true;
  g_quit_code = exit_code;
}

bool QuitPosted() { return g_quit_posted; }

int PostedExitCode() { return g_quit_code; }

void ClearPostedQuit() {
  g_quit_posted = false;
  g_quit_code = 0;
}

INT_PTR SimpleMessageDialogProc(Dialog& dialog, const DialogMessage& message) {
  switch (message.event) {
    case DialogEvent::InitDialog:
      return 1;
    case DialogEvent::Close:
      dialog.End(2);
      return 1;
    case DialogEvent::Command:
      if (message.code == 0) {
        dialog.End(message.id);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

bool IsChecked(const Dialog* dialog, int id) {
  return dialog != nullptr && dialog->HasControl(id) && dialog->IsEnabled(id) &&
         dialog->GetCheck(id) == kChecked;
}

}  // namespace platform
