#include "app/wizard_steps.h"

#include "app/later_page.h"
#include "app/questionnaire.h"
#include "pages/final_offer_page.h"
#include "pages/location_page.h"
#include "pages/thank_you_page.h"
#include "pages/welcome_page.h"
#include "transmit/transmission_step.h"
#include "userinfo/contact_preferences_page.h"
#include "userinfo/user_info_page.h"

namespace app {

namespace {

std::optional<pages::PageResult> WelcomeStep(const StepCall& call) {
  return pages::ShowWelcomePage(call.main_window, call.context);
}

std::optional<pages::PageResult> LocationStep(const StepCall& call) {
  return pages::ShowLocationPage(call.main_window, 1, call.context);
}

std::optional<pages::PageResult> ContactPreferencesStep(const StepCall& call) {
  return userinfo::RunContactPreferencesPage(call.main_window, call.context);
}

std::optional<pages::PageResult> UserInfoStep(const StepCall& call) {
  return userinfo::RunUserInfoPage(call.main_window, call.direction, call.context);
}

std::optional<pages::PageResult> TransmissionStep(const StepCall& call) {
  return transmit::TransmissionStep(call.main_window, call.direction, call.context);
}

const WizardStep kSteps[] = {
    {"welcome and age page", WelcomeStep},
    {"location page", LocationStep},
    {"contact preferences page", ContactPreferencesStep},
    {"user information form", UserInfoStep},
    {"questionnaire library", RunQuestionnaireStep},
    {"transmission step", TransmissionStep},
};

}  // namespace

const WizardPages& ProgramWizard() {
  static const WizardPages wizard{kSteps, ShowLaterPage, pages::ShowThankYouPage, pages::ShowFinalOfferPage};
  return wizard;
}

}  // namespace app
