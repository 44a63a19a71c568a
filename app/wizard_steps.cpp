#include "app/wizard_steps.h"

#include "app/later_page.h"
#include "app/questionnaire.h"
#include "transmit/transmission_step.h"

namespace app {

namespace {

// FIXME: integration. The pages of these steps are not built yet; until they
// are, their rows below have no procedure, and the driver ends the run at
// such a step with the error of a page that cannot be shown. Wire each row
// and closing page when its header lands:
//   step 1  pages/welcome_page.h             pages::ShowWelcomePage(call.main_window, call.context)
//   step 2  pages/location_page.h            pages::ShowLocationPage(call.main_window, 1, call.context)
//   step 3  userinfo/contact_preferences_page.h
//                                            userinfo::RunContactPreferencesPage(call.main_window, call.context)
//   step 4  userinfo/user_info_page.h        userinfo::RunUserInfoPage(call.main_window, call.direction, call.context)
//   thank-you    pages/thank_you_page.h      pages::ShowThankYouPage(owner, context)
//   final offer  pages/final_offer_page.h    pages::ShowFinalOfferPage(owner, context)
const WizardStep kSteps[] = {
    {"welcome and age page", {}},
    {"location page", {}},
    {"contact preferences page", {}},
    {"user information form", {}},
    {"questionnaire library", RunQuestionnaireStep},
    {"transmission step",
     [](const StepCall& call) -> std::optional<pages::PageResult> {
       return transmit::TransmissionStep(call.main_window, call.direction, call.context);
     }},
};

}  // namespace

const WizardPages& ProgramWizard() {
  static const WizardPages pages{kSteps, ShowLaterPage, {}, {}};
  return pages;
}

}  // namespace app
