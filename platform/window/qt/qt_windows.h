// The Qt backend of the window layer: the main window as a Qt top-level
// window, the message loop as a Qt event loop, and the single-copy check as a
// per-user local socket named from the window class and title. A second start
// connects to it and asks the running copy to bring its topmost modal window
// (a page or a message box) to the front and restore it; the running copy
// answers from whatever modal loop is running. On Wayland a window takes the
// front only with the compositor's leave: a second start passes on the
// activation token its session gave it (XDG_ACTIVATION_TOKEN), with which the
// running copy asks the compositor (xdg-activation). This header names no Qt type.
#pragma once

#include <memory>
#include <string>

#include "platform/window/window.h"

namespace platform {

// True when Qt can be started here: a display, or a platform chosen by
// QT_QPA_PLATFORM (such as offscreen). Without one Qt would abort.
[[nodiscard]] bool DisplayAvailable();

class QtWindowBackend : public WindowBackend {
 public:
  // Needs the application object (made by QtDialogBackend); installs itself.
  QtWindowBackend();
  ~QtWindowBackend() override;
  QtWindowBackend(const QtWindowBackend&) = delete;
  QtWindowBackend& operator=(const QtWindowBackend&) = delete;

  std::unique_ptr<Window> Make(const WindowClass& window_class, std::string_view title) override;
  void Post(Window* window, WindowMessage message) override;
  int RunMessageLoop() override;
  Rect DesktopClientRect() const override;
  bool RaiseRunningCopy(std::string_view class_name, std::string_view title) override;

  // How often a second start had this copy raise its active window.
  [[nodiscard]] int RaisedCount() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
  WindowBackend* previous_;
};

// The socket a copy with this class and title answers on; empty when no
// private per-user directory can be had for it.
[[nodiscard]] std::string SingleCopySocketPath(std::string_view class_name, std::string_view title);

}  // namespace platform
