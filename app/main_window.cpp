#include "app/main_window.h"

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/wizard_driver.h"
#include "platform/dialog/resource_module.h"
#include "platform/system/program_file.h"
#include "resources/control_ids.h"

namespace app {

namespace {

using platform::WindowEvent;

}  // namespace

platform::WindowClass MainWindowClass(WizardRun run) {
  if (!run) {
    run = [](platform::Window& window, const char* settings_path, const char* command_line) {
      WizardDriver(&window, settings_path, command_line);
    };
  }
  // The window's state for the run: the settings path its creation gave.
  auto settings_path = std::make_shared<const char*>(nullptr);
  auto procedure = [run, settings_path](platform::Window& window, const platform::WindowMessage& message) -> platform::INT_PTR {
    switch (message.event) {
      case WindowEvent::Create:
        if (message.param == nullptr) return -1;
        *settings_path = static_cast<const char*>(message.param);
        platform::PostMessageA(&window, WindowEvent::User);
        return 0;
      case WindowEvent::User: {
        const std::string command_line = platform::GetCommandLineArguments();
        run(window, *settings_path, command_line.c_str());
        platform::DestroyWindow(&window);
        return 0;
      }
      case WindowEvent::Destroy:
        platform::PostQuitMessage(0);
        return 0;
      case WindowEvent::ShowWindow:
        if (message.shown) CentreWindow(&window);
        return 0;
    }
    return 0;
  };
  return {kWindowClassName, procedure, platform::FindIconPng(resources::kIconPrintedForm), {255, 255, 255}};
}

void ShowMainWindow(platform::Window* main_window, const char* command_line) {
  if (main_window == nullptr) return;
  if (HasSwitch(command_line != nullptr ? command_line : "", kChainedSwitch)) {
    main_window->SetTopmost();
    main_window->ShowWindow(platform::ShowCommand::ShowMinimized);
  } else {
    main_window->ShowWindow(platform::ShowCommand::ShowMaximized);
  }
  main_window->UpdateWindow();
}

void CentreWindow(platform::Window* window) {
  if (!platform::IsWindow(window)) return;
  const platform::Rect desktop = platform::GetDesktopClientRect();
  const platform::Rect frame = window->WindowRect();
  const int width = frame.Width();
  const int height = frame.Height();
  int left = desktop.left + (desktop.Width() - width) / 2;
  int top = desktop.top + (desktop.Height() - height) / 2;
  if (left + width > desktop.right) left = desktop.right - width;
  if (left < desktop.left) left = desktop.left;
  if (top + height > desktop.bottom) top = desktop.bottom - height;
  if (top < desktop.top) top = desktop.top;
  window->MoveWindow({left, top, left + width, top + height});
}

}  // namespace app
