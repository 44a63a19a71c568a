// The last page of a run when the product shows one: a large picture of an
// outside party's offer with "&Finish", closing itself after 40.5 seconds.
#pragma once

#include "pages/page_result.h"
#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

inline constexpr int kFinalOfferTimer = 1;
inline constexpr unsigned kFinalOfferMilliseconds = 40500;

// "AOL Bitmap" of "Vexa Client Program Info" in the settings file: the offer's picture.
void ReadFinalOfferPicture(const char* settings_path, platform::FixedText<260>& bitmap_file);

// Template 673 with the picture of "AOL Bitmap" centred. 1 for "&Finish"; 2
// when the time runs out, for Escape or the close box; Failed without a context.
PageResult ShowFinalOfferPage(platform::Dialog* parent, settings::RegistrationContext* context);

}  // namespace pages
