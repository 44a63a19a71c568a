#include "platform/window/window.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform {

namespace {

WindowBackend* g_backend = nullptr;

struct Registry {
  std::map<std::string, WindowClass> classes;
  std::vector<std::unique_ptr<Window>> live;
  std::vector<std::unique_ptr<Window>> destroyed;
  int dispatching = 0;
};

Registry& Windows() {
  static Registry registry;
  return registry;
}

// A window has no template of its own; id 0 is no dialog's.
constexpr DialogTemplate kNoTemplate{0, 0, 0, "", 8, "MS Sans Serif", {}};

}  // namespace

const DialogTemplate& Window::Template() const { return kNoTemplate; }

std::string Window::GetText(int id, std::size_t buffer_size) const {
  if (id != kDialogItself || buffer_size == 0) return {};
  return title_.substr(0, Utf8CutLength(title_, buffer_size - 1));
}

void Window::SetText(int id, std::string_view text) {
  if (id != kDialogItself) return;
  title_ = text;
  TitleChanged();
}

void Window::Show(int id, bool visible) {
  if (id == kDialogItself) ShowWindow(visible ? ShowCommand::Restore : ShowCommand::Hide);
}

bool Window::IsVisible(int id) const { return id == kDialogItself && Visible(); }

void Window::Enable(int id, bool enabled) {
  if (id == kDialogItself) SetEnabledState(enabled);
}

bool Window::IsEnabled(int id) const { return id == kDialogItself && EnabledState(); }

WindowBackend* SetWindowBackend(WindowBackend* backend) {
  WindowBackend* previous = g_backend;
  g_backend = backend;
  return previous;
}

WindowBackend* CurrentWindowBackend() { return g_backend; }

BOOL RegisterClassExA(const WindowClass& window_class) {
  if (g_backend == nullptr || window_class.name.empty() || !window_class.procedure) return kFalse;
  return Windows().classes.emplace(window_class.name, window_class).second ? kTrue : kFalse;
}

void UnregisterClassA(const char* class_name) {
  if (class_name != nullptr) Windows().classes.erase(class_name);
}

Window* CreateWindowExA(const char* class_name, const char* title, void* param) {
  Registry& registry = Windows();
  if (g_backend == nullptr || class_name == nullptr) return nullptr;
  const auto found = registry.classes.find(class_name);
  if (found == registry.classes.end()) return nullptr;
  std::unique_ptr<Window> made = g_backend->Make(found->second, title != nullptr ? title : "");
  if (!made) return nullptr;
  Window* window = made.get();
  registry.live.push_back(std::move(made));
  if (SendWindowMessage(*window, {WindowEvent::Create, false, param}) == -1) {
    // Refused at creation: the window is destroyed before anyone saw it.
    DestroyWindow(window);
    FreeDestroyedWindows();
    return nullptr;
  }
  return window;
}

BOOL PostMessageA(Window* window, WindowEvent event) {
  if (g_backend == nullptr || !IsWindow(window)) return kFalse;
  g_backend->Post(window, {event});
  return kTrue;
}

BOOL DestroyWindow(Window* window) {
  Registry& registry = Windows();
  const auto found = std::find_if(registry.live.begin(), registry.live.end(),
                                  [&](const auto& live) { return live.get() == window; });
  if (found == registry.live.end()) return kFalse;
  std::unique_ptr<Window> dying = std::move(*found);
  registry.live.erase(found);
  dying->ShowWindow(ShowCommand::Hide);
  SendWindowMessage(*dying, {WindowEvent::Destroy});
  registry.destroyed.push_back(std::move(dying));
  return kTrue;
}

bool IsWindow(const Window* window) {
  const Registry& registry = Windows();
  return window != nullptr && std::any_of(registry.live.begin(), registry.live.end(),
                                          [&](const auto& live) { return live.get() == window; });
}

int RunMessageLoop() {
  if (g_backend == nullptr) return -1;
  const int code = g_backend->RunMessageLoop();
  FreeDestroyedWindows();
  return code;
}

Rect GetDesktopClientRect() { return g_backend != nullptr ? g_backend->DesktopClientRect() : Rect{}; }

bool RaiseRunningCopy(const char* class_name, const char* title) {
  if (g_backend == nullptr || class_name == nullptr || title == nullptr) return false;
  return g_backend->RaiseRunningCopy(class_name, title);
}

INT_PTR SendWindowMessage(Window& window, const WindowMessage& message) {
  Registry& registry = Windows();
  const auto found = registry.classes.find(window.ClassName());
  if (found == registry.classes.end()) return 0;
  // A copy: the procedure may unregister its own class while it runs.
  const WindowProc procedure = found->second.procedure;
  ++registry.dispatching;
  const INT_PTR result = procedure(window, message);
  --registry.dispatching;
  if (registry.dispatching == 0) FreeDestroyedWindows();
  return result;
}

void FreeDestroyedWindows() {
  Registry& registry = Windows();
  if (registry.dispatching == 0) registry.destroyed.clear();
}

}  // namespace platform
