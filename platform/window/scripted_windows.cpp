#include "platform/window/scripted_windows.h"

namespace platform {

namespace {

class ScriptedWindow : public Window {
 public:
  explicit ScriptedWindow(std::shared_ptr<WindowRecord> record)
      : Window(record->class_name, record->title), record_(std::move(record)) {}
  ~ScriptedWindow() override { record_->destroyed = true; }

  void ShowWindow(ShowCommand command) override {
    const bool showing = command != ShowCommand::Hide;
    // As on the system, the window hears of it before it changes.
    if (showing != record_->visible) SendWindowMessage(*this, {WindowEvent::ShowWindow, showing});
    record_->visible = showing;
    record_->commands.push_back(command);
  }
  void SetTopmost() override { record_->topmost = true; }
  void UpdateWindow() override { ++record_->updates; }
  Rect WindowRect() const override { return record_->rect; }
  void MoveWindow(const Rect& rect) override { record_->rect = rect; }

 protected:
  void TitleChanged() override { record_->title = Title(); }
  bool Visible() const override { return record_->visible; }

 private:
  std::shared_ptr<WindowRecord> record_;
};

}  // namespace

ScriptedWindows::ScriptedWindows() : previous_(SetWindowBackend(this)) {}

ScriptedWindows::~ScriptedWindows() {
  SetWindowBackend(previous_);
  FreeDestroyedWindows();
}

std::unique_ptr<Window> ScriptedWindows::Make(const WindowClass& window_class, std::string_view title) {
  auto record = std::make_shared<WindowRecord>();
  record->class_name = window_class.name;
  record->title = title;
  records_.push_back(record);
  return std::make_unique<ScriptedWindow>(record);
}

void ScriptedWindows::Post(Window* window, WindowMessage message) { queue_.emplace_back(window, message); }

int ScriptedWindows::RunMessageLoop() {
  while (!QuitPosted()) {
    if (queue_.empty()) return -1;  // GetMessage would wait for ever
    auto [window, message] = queue_.front();
    queue_.pop_front();
    if (IsWindow(window)) SendWindowMessage(*window, message);
  }
  return PostedExitCode();
}

bool ScriptedWindows::RaiseRunningCopy(std::string_view class_name, std::string_view title) {
  if (running_copy_.first.empty() || running_copy_.first != class_name || running_copy_.second != title) {
    return false;
  }
  ++raise_requests_;
  return true;
}

void ScriptedWindows::SetRunningCopy(std::string class_name, std::string title) {
  running_copy_ = {std::move(class_name), std::move(title)};
}

}  // namespace platform
