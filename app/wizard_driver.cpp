#include "app/wizard_driver.h"

#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "app/questionnaire.h"
#include "app/startup.h"
#include "platform/dialog/message_box.h"
#include "platform/profile/private_profile.h"
#include "settings/program_records.h"
#include "userinfo/user_info_file.h"

namespace app {

namespace {

using pages::NavigationAction;
using pages::PageResult;

// Step indexes run from 1 to this; those past the last step end the wizard as complete.
constexpr int kPageCount = 9;

bool ShowAol(const settings::RegistrationContext& context) {
  return settings::ReadShowAol(context.settings_path.c_str()) == 1;
}

void ShowClosingPage(const PageProcedure& page, platform::Window* main_window,
                     settings::RegistrationContext& context) {
  if (page) page(main_window, &context);
}

}  // namespace

platform::FixedText<64> ExitCodeText(int exit_code) {
  switch (exit_code) {
    case 1:
      return platform::FixedText<64>("IDOK ;successful registration");
    case 2:
      return platform::FixedText<64>("IDCANCEL ;unsuccessful registration");
    case 450:
      return platform::FixedText<64>("IDC_BYMODEM ;modem registration selected");
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "%d ;unknown exit code", exit_code);
      return platform::FixedText<64>(text);
    }
  }
}

int WizardDriver(platform::Window* main_window, const char* settings_path, const char* command_line) {
  // The record is large and lives for the run only.
  auto context = std::make_unique<settings::RegistrationContext>();
  return WizardDriver(main_window, settings_path, command_line, ProgramWizard(), *context);
}

int WizardDriver(platform::Window* main_window, const char* settings_path, const char* command_line,
                 const WizardPages& wizard, settings::RegistrationContext& context) {
  context = settings::RegistrationContext{};
  context.settings_path = settings_path != nullptr ? settings_path : "";
  int page_index = 0;
  bool done = false;
  int exit_code = 2;
  PageResult last_outcome = PageResult::Next;
  PageResult other_code = PageResult::Failed;

  if (StartUp(command_line, context) == StartDecision::Stop) {
    EndOfRun(context);
    return exit_code;
  }
  ShowMainWindow(main_window, command_line);
  LoadQuestionnaire(context.dialog_settings);

  pages::InstallOutcomeMapping(pages::kDriverOutcomes);
  pages::NormaliseIndex(NavigationAction::Forward, kPageCount, page_index);
  while (!done) {
    const NavigationAction direction = pages::OutcomeToAction(last_outcome, &other_code);
    if (!pages::StepIndex(direction, kPageCount, page_index)) break;
    const auto step = static_cast<std::size_t>(page_index - 1);
    if (step >= wizard.steps.size()) {
      done = true;
    } else if (const WizardStep& row = wizard.steps[step]; !row.run) {
      std::fprintf(stderr, "wizard step %d (%s) is not built\n", page_index, row.name);
      last_outcome = PageResult::Failed;
    } else if (const auto outcome = row.run({main_window, direction, &context})) {
      last_outcome = *outcome;
    }
    if (pages::OutcomeToAction(last_outcome) == NavigationAction::Cancel) {
      const PageResult later = wizard.later ? wizard.later(main_window, &context) : PageResult::Next;
      if (pages::OutcomeToAction(later) != NavigationAction::Back) break;
      --page_index;
      last_outcome = PageResult::Next;
    }
  }

  switch (last_outcome) {
    case PageResult::Failed:
      platform::MessageBoxA(static_cast<platform::Dialog*>(main_window),
                            "An error occurred while displaying a Vexa dialog box.", nullptr, platform::kMbOk);
      break;
    case PageResult::Next:
      ShowClosingPage(wizard.thank_you, main_window, context);
      context.client_program_info.register_count =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(context.client_program_info.register_count) + 1u);
      context.product_info.registered_flag = 1;
      if (ShowAol(context)) ShowClosingPage(wizard.final_offer, main_window, context);
      break;
    case PageResult::RegisterLater:
      if (ShowAol(context)) ShowClosingPage(wizard.final_offer, main_window, context);
      break;
    default:
      break;
  }

  // The run's outcome is the last step's: what the user finished with.
  exit_code = static_cast<int>(pages::Code(last_outcome));
  context.client_program_info.program_exit_code = ExitCodeText(exit_code);
  const settings::ProductIdentification& identification = context.product_identification;
  settings::SaveClientProgramInfo(context.client_program_info, identification, settings::Flush::Yes);
  settings::SaveProductInfo(context.product_info, identification, settings::Flush::Yes);
  userinfo::SaveUserInfo(context.user_info, identification, settings::Flush::Yes);
  UnloadQuestionnaire();
  EndOfRun(context);
  return exit_code;
}

}  // namespace app
