// The wizard's steps in their order, as one table the driver walks with Next
// and Back, with the pages the driver opens around them ("Complete at a Later
// Time" and the closing pages). Nothing below app/ knows this order.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "pages/page_navigation.h"
#include "platform/window/window.h"
#include "settings/registration_context.h"

namespace app {

struct StepCall {
  platform::Window* main_window = nullptr;  // the owner of the step's pages
  pages::NavigationAction direction = pages::NavigationAction::Forward;  // how the step is entered
  settings::RegistrationContext* context = nullptr;
};

// A step's outcome, or nothing when the step ran nothing: the outcome before
// it then stands, so the step is passed in the direction of travel.
using StepProcedure = std::function<std::optional<pages::PageResult>(const StepCall& call)>;
using PageProcedure = std::function<pages::PageResult(platform::Dialog* owner, settings::RegistrationContext* context)>;

struct WizardStep {
  const char* name;
  // Empty while the step's page is not built: the step then fails as a page
  // that cannot be shown, never passes.
  StepProcedure run;
};

struct WizardPages {
  std::span<const WizardStep> steps;  // step 1 first
  PageProcedure later;                // opened when a step ends with Register Later
  PageProcedure thank_you;            // after a completed registration; empty: not built, not shown
  PageProcedure final_offer;          // when "Show AOL" is 1; empty: not built, not shown
};

// The program's own wizard.
[[nodiscard]] const WizardPages& ProgramWizard();

}  // namespace app
