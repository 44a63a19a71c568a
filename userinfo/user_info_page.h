// The customer form: name, address, telephone and e-mail in the variant of the
// chosen country, checked when the customer presses Next and copied back into
// the record when the page is left. The checks themselves are in form_checks.h.
#pragma once

#include "pages/page_navigation.h"
#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace userinfo {

// The variant of the record's country. Next (1) once every check passed, Back
// (888) and Register Later (2) without checks; each of them copies the form
// into the record. The close box ends it with 2 and leaves the record alone.
// Failed without a context. The direction of travel is not used.
pages::PageResult RunUserInfoPage(platform::Dialog* parent, pages::NavigationAction direction,
                                  settings::RegistrationContext* context);

// Forgets that the customer said there is no e-mail address, as at program start.
void ResetUserInfoPageState();

}  // namespace userinfo
