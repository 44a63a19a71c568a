// The page after a completed registration: the congratulation, and when the
// product offers one, a reward with a link that opens the browser.
#pragma once

#include <cstdint>

#include "pages/page_result.h"
#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

// Section "thankyou dialog" of the settings file.
struct ThankYouSettings {
  std::int32_t activate = 0;
  platform::FixedText<128> reward_title;
  platform::FixedText<256> reward_text1;
  platform::FixedText<256> reward_text2;
  platform::FixedText<256> link_text;
  platform::FixedText<256> link_target;
};

// Reads the six keys in the record's order; absent keys read as empty and 0.
void ReadThankYouSettings(const char* settings_path, ThankYouSettings& record);

// Template 106, or 672 when the printed form completed the registration
// ("transmit type" is "PRINT"). 1 for "&OK" and the close box; Escape does
// nothing. Failed without a context.
PageResult ShowThankYouPage(platform::Dialog* parent, settings::RegistrationContext* context);

}  // namespace pages
