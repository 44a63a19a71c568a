// The display-free window backend of the tests: windows keep their show state,
// place and topmost flag in memory, posted messages wait in a queue that the
// message loop empties, and the desktop and the running copy are what the
// test says. It installs itself for its lifetime.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/window.h"

namespace platform {

// What became of one window; kept after the window is gone.
struct WindowRecord {
  std::string class_name;
  std::string title;
  std::vector<ShowCommand> commands;
  bool visible = false;
  bool topmost = false;
  int updates = 0;
  Rect rect{0, 0, 640, 480};
  bool destroyed = false;
};

class ScriptedWindows : public WindowBackend {
 public:
  ScriptedWindows();
  ~ScriptedWindows() override;
  ScriptedWindows(const ScriptedWindows&) = delete;
  ScriptedWindows& operator=(const ScriptedWindows&) = delete;

  std::unique_ptr<Window> Make(const WindowClass& window_class, std::string_view title) override;
  void Post(Window* window, WindowMessage message) override;
  int RunMessageLoop() override;
  Rect DesktopClientRect() const override { return desktop_; }
  bool RaiseRunningCopy(std::string_view class_name, std::string_view title) override;

  void SetDesktop(const Rect& desktop) { desktop_ = desktop; }
  // Another copy runs with this class and title.
  void SetRunningCopy(std::string class_name, std::string title);

  [[nodiscard]] const std::vector<std::shared_ptr<WindowRecord>>& Records() const { return records_; }
  [[nodiscard]] int RaiseRequests() const { return raise_requests_; }

 private:
  WindowBackend* previous_;
  Rect desktop_{0, 0, 1024, 768};
  std::pair<std::string, std::string> running_copy_;
  int raise_requests_ = 0;
  std::deque<std::pair<Window*, WindowMessage>> queue_;
  std::vector<std::shared_ptr<WindowRecord>> records_;
};

}  // namespace platform
