// Step 2 of the wizard: the country, which chooses the form that follows, and
// the privacy notice with its button to the privacy page.
#pragma once

#include <cstdint>

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

// Template 669. Next (1) stores the chosen country, emptying the state in the
// record and the data file when the country changed since the page was set up;
// Back (888, shown when `show_back` is non-zero) and Register Later (2) store
// nothing. Failed without a context.
PageResult ShowLocationPage(platform::Dialog* parent, std::int32_t show_back,
                            settings::RegistrationContext* context);

// Forgets the country remembered at the last set-up, as at program start.
void ResetLocationPageState();

}  // namespace pages
