// "Complete at a Later Time": shown whenever the user leaves a wizard step
// with Register Later. It tells how to come back, can list up to three
// benefits of registering (section "reminder dialog" of the settings file),
// and in a reminder run offers to stop further reminders.
#pragma once

#include <string>

#include "pages/page_result.h"
#include "settings/registration_context.h"

namespace app {

// Runs the page modally over `owner`: template 670 with the offers when
// "activate" of "reminder dialog" is non-zero, else 113. Next (OK or the close
// box: the user stays with Register Later), Back (return to the step that was
// left), or Failed without a context.
pages::PageResult ShowLaterPage(platform::Dialog* owner, settings::RegistrationContext* context);

// An offer text as the page shows it: the markers "#IDS_INTRO_UPDATES#" and
// "#IDS_INTRO_DISCOUNTS#" (letter case ignored) become their texts with the
// product or company name; any other text stays as it is.
[[nodiscard]] std::string OfferText(std::string_view offer, const settings::DialogSettings& settings);

}  // namespace app
