// The privacy page: the text of "privacy.txt" in the current directory, shown
// as it is, over the location page until the user closes it.
#pragma once

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

// Template 666: 1 for "&OK", 2 for Escape or the close box, Failed without a context.
PageResult ShowPrivacyPage(platform::Dialog* parent, settings::RegistrationContext* context);

// Sets the edit's text to the file's bytes, up to a first zero byte. 1 when the
// text was set; 0 after a failure, which a message box has already reported.
int LoadPrivacyText(platform::Dialog& page, int edit_id);

}  // namespace pages
