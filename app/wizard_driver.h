// One registration run: start-up decides whether the wizard runs, the main
// window is shown, the questionnaire library is loaded, the steps run with
// Next and Back (Register Later opens "Complete at a Later Time", whose Back
// returns to the step that was left), the closing pages follow, and the
// outcome, the records and the registry flags are saved.
#pragma once

#include "app/wizard_steps.h"
#include "platform/base/fixed_text.h"

namespace app {

// Runs the program's wizard with a fresh record; returns the exit code.
int WizardDriver(platform::Window* main_window, const char* settings_path, const char* command_line);

// The same with the steps and pages given, filling `context`, which the
// caller sees afterwards.
int WizardDriver(platform::Window* main_window, const char* settings_path, const char* command_line,
                 const WizardPages& wizard, settings::RegistrationContext& context);

// The "program exit code" text of an exit code.
[[nodiscard]] platform::FixedText<64> ExitCodeText(int exit_code);

}  // namespace app
