// The program's single top-level window: a plain white backdrop titled by
// string 562 whose creation posts a private message to itself; handling that
// message runs the wizard once and destroys the window, which ends the
// message loop. Every page is a modal window owned by it.
#pragma once

#include <functional>

#include "platform/window/window.h"

namespace app {

inline constexpr char kWindowClassName[] = "QuinRegisterWnd";

// What the window runs when its private message arrives: the wizard driver,
// unless a test gives another run.
using WizardRun = std::function<void(platform::Window& main_window, const char* settings_path,
                                     const char* command_line)>;

// The window class "QuinRegisterWnd" with icon 201 and a white background,
// whose procedure runs `run` (the wizard driver when empty).
[[nodiscard]] platform::WindowClass MainWindowClass(WizardRun run = {});

// Shown minimised and kept on top with "/chained", else maximised.
void ShowMainWindow(platform::Window* main_window, const char* command_line);

// Places the window in the middle of the desktop, kept within it.
void CentreWindow(platform::Window* window);

}  // namespace app
