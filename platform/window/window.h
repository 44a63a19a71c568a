// The program's one top-level window, as the Win32 window calls see it: a
// registered class with a procedure, a window created hidden that posts
// messages to itself, shown maximised or minimised, and a message loop that
// runs until the quit request. Pages run modally over it and take it as their
// owner, so it is a Dialog without controls. A window's class and title also
// make it findable by a second start of the program (the single-copy check).
// Two backends: Qt, and a display-free one for tests.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/dialog/dialog.h"

namespace platform {

enum class WindowEvent {
  Create,      // param: the creation parameter; a result of -1 refuses the window
  User,        // the private message the window posts to itself
  ShowWindow,  // shown: the window is about to be shown (true) or hidden
  Destroy,     // the window is going away
};

struct WindowMessage {
  WindowEvent event;
  bool shown = false;
  void* param = nullptr;
};

class Window;
using WindowProc = std::function<INT_PTR(Window&, const WindowMessage&)>;

struct WindowClass {
  std::string name;
  WindowProc procedure;
  std::span<const unsigned char> icon_png;  // the class icon, PNG bytes; may be empty
  Colour background{255, 255, 255};
};

enum class ShowCommand { Hide, ShowMaximized, ShowMinimized, Restore };

// A top-level window without controls. As a Dialog it answers for itself
// (kDialogItself: title, visibility, enabling) and like a page without any
// control for every other id.
class Window : public Dialog {
 public:
  [[nodiscard]] const std::string& ClassName() const { return class_name_; }

  virtual void ShowWindow(ShowCommand command) = 0;
  // Kept above every other window (HWND_TOPMOST), without moving or resizing.
  virtual void SetTopmost() = 0;
  virtual void UpdateWindow() = 0;
  // The window's frame in desktop pixels, and a move of it at its size.
  [[nodiscard]] virtual Rect WindowRect() const = 0;
  virtual void MoveWindow(const Rect& rect) = 0;

  // Dialog, for a window that has no controls.
  const DialogTemplate& Template() const override;
  bool HasControl(int) const override { return false; }
  unsigned Style(int) const override { return 0; }
  std::string GetText(int id, std::size_t buffer_size) const override;
  void SetText(int id, std::string_view text) override;
  void SetTextLimit(int, std::size_t) override {}
  void Show(int id, bool visible) override;
  bool IsVisible(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void SetCheck(int, int) override {}
  int GetCheck(int) const override { return kUnchecked; }
  void Click(int) override {}
  void ComboReset(int) override {}
  int ComboAdd(int, std::string_view) override { return kComboError; }
  int ComboCount(int) const override { return kComboError; }
  int ComboFindExact(int, int, std::string_view) const override { return kComboError; }
  int ComboSelectString(int, int, std::string_view) override { return kComboError; }
  int ComboSetSelection(int, int) override { return kComboError; }
  int ComboSelection(int) const override { return kComboError; }
  std::string ComboItemText(int, int, std::size_t) const override { return {}; }
  void ComboShowDropDown(int, bool) override {}
  void SelectAllText(int) override {}
  void SetFocus(int) override {}
  int FocusedControl() const override { return 0; }
  void SetTimer(int, unsigned) override {}
  void KillTimer(int) override {}
  // A window is destroyed, never ended as a page is.
  void End(INT_PTR) override {}
  bool Ended() const override { return false; }
  Size ClientSize(int) const override { return {}; }
  void FillRect(int, const Rect&, Colour) override {}
  void DrawImage(int, int, int, const Image&) override {}
  void Invalidate(int) override {}
  void SetTextColour(int, Colour) override {}
  void SetUnderline(int, bool) override {}
  void SetIcon(int, int) override {}

 protected:
  Window(std::string class_name, std::string title)
      : class_name_(std::move(class_name)), title_(std::move(title)) {}
  [[nodiscard]] const std::string& Title() const { return title_; }
  // What the backend does when the title, visibility or enabling changes.
  virtual void TitleChanged() {}
  [[nodiscard]] virtual bool Visible() const = 0;
  virtual void SetEnabledState(bool) {}
  [[nodiscard]] virtual bool EnabledState() const { return true; }

 private:
  std::string class_name_;
  std::string title_;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // A hidden window of the class; the procedure gets no message from here.
  virtual std::unique_ptr<Window> Make(const WindowClass& window_class, std::string_view title) = 0;
  // Queues the message; the loop delivers it to the window's procedure.
  virtual void Post(Window* window, WindowMessage message) = 0;
  // Delivers posted messages until the quit request; returns its exit code,
  // or -1 when the loop cannot go on (nothing left that could ever post).
  virtual int RunMessageLoop() = 0;
  [[nodiscard]] virtual Rect DesktopClientRect() const = 0;
  // Finds a running copy by class and title and asks it to bring its active
  // page (the topmost modal window) to the front and restore it.
  virtual bool RaiseRunningCopy(std::string_view class_name, std::string_view title) = 0;
};

// Installs the backend every call below goes to; returns the one it replaces.
WindowBackend* SetWindowBackend(WindowBackend* backend);
[[nodiscard]] WindowBackend* CurrentWindowBackend();

// False without a backend, a name or a procedure, or for a name already registered.
BOOL RegisterClassExA(const WindowClass& window_class);
void UnregisterClassA(const char* class_name);
// Creates a hidden window of a registered class and sends it Create with
// `param`; null when the class is unknown or the procedure refuses (-1).
Window* CreateWindowExA(const char* class_name, const char* title, void* param);
BOOL PostMessageA(Window* window, WindowEvent event);
// Sends Destroy; the window is gone for IsWindow at once and freed when the
// message that is being handled returns.
BOOL DestroyWindow(Window* window);
[[nodiscard]] bool IsWindow(const Window* window);
int RunMessageLoop();
// The desktop's client rectangle (GetDesktopWindow, GetClientRect).
[[nodiscard]] Rect GetDesktopClientRect();
// FindWindowA with the class and title, then the found copy's last active
// popup brought to the top and restored. True when a copy was found.
bool RaiseRunningCopy(const char* class_name, const char* title);

// For the backends: delivers a message to the window's procedure.
INT_PTR SendWindowMessage(Window& window, const WindowMessage& message);
// For the backends: frees the windows destroyed so far.
void FreeDestroyedWindows();

}  // namespace platform
