// The Qt Widgets backend of the dialog layer. This header names no Qt type, so
// the program's entry can install it without including Qt.
#pragma once

#include <memory>
#include <string>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_units.h"

namespace platform {

class QtDialogBackend : public DialogBackend {
 public:
  // Creates the application object when none exists yet and installs itself.
  QtDialogBackend(int& argc, char** argv);
  ~QtDialogBackend() override;
  QtDialogBackend(const QtDialogBackend&) = delete;
  QtDialogBackend& operator=(const QtDialogBackend&) = delete;

  INT_PTR RunModal(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) override;
  Dialog* CreateModeless(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) override;
  void DestroyModeless(Dialog* dialog) override;
  void PumpEvents() override;
  int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                     unsigned type) override;
  void SetWaitCursor(bool shown) override;

 private:
  struct Application;
  std::unique_ptr<Application> application_;
  DialogBackend* previous_;
};

// The base units of a template font ("MS Sans Serif" maps to the desktop's sans-serif).
[[nodiscard]] BaseUnits QtBaseUnits(const char* face, int points);
// Saves what the window shows now as a PNG; false when it cannot.
bool SaveDialogPicture(Dialog& dialog, const std::string& png_path);

}  // namespace platform
