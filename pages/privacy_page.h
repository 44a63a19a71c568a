// The privacy page: the text of "privacy.txt" in the current directory, shown
// as it is, over the location page until the user closes it.
#pragma once

#include <cstddef>

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

// Opened by this bare name, in the current directory: the product's folder.
inline constexpr char kPrivacyFile[] = "privacy.txt";

// A privacy policy runs to some tens of kilobytes. A larger file is shown up to
// this size: a text edit needs seconds and hundreds of megabytes to lay out
// tens of megabytes, which would leave the wizard unusable.
inline constexpr std::size_t kLargestPrivacyText = 1024 * 1024;

// Template 666: 1 for "&OK", 2 for Escape or the close box, Failed without a context.
PageResult ShowPrivacyPage(platform::Dialog* parent, settings::RegistrationContext* context);

// Sets the edit's text to the file's bytes, up to a first zero byte. 1 when the
// text was set; 0 after a failure, which a message box has already reported.
int LoadPrivacyText(platform::Dialog& page, int edit_id);

}  // namespace pages
