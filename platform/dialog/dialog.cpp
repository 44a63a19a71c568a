#include "platform/dialog/dialog.h"

#include "platform/dialog/resource_module.h"

namespace platform {

namespace {
DialogBackend* g_backend = nullptr;
bool g_quit_posted = false;
int g_quit_code = 0;

// A modal loop that meets the quit message ends at once, with 0.
constexpr INT_PTR kEndedByQuit = 0;
}  // namespace

DialogBackend* SetDialogBackend(DialogBackend* backend) {
  DialogBackend* previous = g_backend;
  g_backend = backend;
  return previous;
}

DialogBackend* CurrentDialogBackend() { return g_backend; }

INT_PTR DialogBoxParam(Dialog* owner, int template_id, DialogProc proc, void* param) {
  if (g_quit_posted) return kEndedByQuit;
  const DialogTemplate* source = FindDialogTemplate(template_id);
  if (source == nullptr) return kDialogFailed;
  return DialogBoxIndirectParam(owner, *source, std::move(proc), param);
}

INT_PTR DialogBoxIndirectParam(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) {
  if (g_quit_posted) return kEndedByQuit;
  if (g_backend == nullptr || !proc) return kDialogFailed;
  return g_backend->RunModal(owner, source, std::move(proc), param);
}

Dialog* CreateDialogParam(Dialog* owner, int template_id, DialogProc proc, void* param) {
  const DialogTemplate* source = FindDialogTemplate(template_id);
  if (source == nullptr) return nullptr;
  return CreateDialogIndirectParam(owner, *source, std::move(proc), param);
}

Dialog* CreateDialogIndirectParam(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) {
  if (g_backend == nullptr || !proc) return nullptr;
  return g_backend->CreateModeless(owner, source, std::move(proc), param);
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
      return kTrue;
    case DialogEvent::Close:
      dialog.End(kIdCancel);
      return kTrue;
    case DialogEvent::Command:
      if (message.code == kBnClicked) {
        dialog.End(message.id);
        return kTrue;
      }
      return kFalse;
    default:
      return kFalse;
  }
}

bool IsChecked(const Dialog* dialog, int id) {
  return dialog != nullptr && dialog->HasControl(id) && dialog->IsEnabled(id) &&
         dialog->GetCheck(id) == kChecked;
}

}  // namespace platform
