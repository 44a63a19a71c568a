// The first page of the wizard: the greeting, up to three benefits of
// registering, and the age group, stored in the data file at once. A child is
// not registered: the child stop page asks for a parent and ends the program.
#pragma once

#include <cstddef>

#include "pages/page_result.h"
#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

// What the page reads from the settings file: whether it lists benefits
// ("activate" of "intro dialog"), benefit line `line` (1 to 3) as the file gives
// it, and whether "Adult Product" of "Vexa Client Program Info" hides the
// choice of an adult registering for a child.
struct IntroOffer {
  platform::FixedText<64> more_info;
  platform::FixedText<256> text;
};
[[nodiscard]] bool IntroOffersActive(const char* settings_path);
[[nodiscard]] IntroOffer ReadIntroOffer(const char* settings_path, std::size_t line);
[[nodiscard]] bool IsAdultProduct(const char* settings_path);

// Template 653 with the benefits when "activate" of "intro dialog" is set, else
// 116. Next (1), unless "12 years or younger" was chosen: then the child stop
// page's result, and with its Quit (2) a quit request posted. 2 for Escape or
// the close box; Failed without a context.
PageResult ShowWelcomePage(platform::Dialog* parent, settings::RegistrationContext* context);

// Template 667: the id of the command that ended it (2 for "&Quit", Enter and
// Escape), 2 when closed, Failed without a context.
PageResult ShowChildStopPage(platform::Dialog* parent, settings::RegistrationContext* context);

// The first showing in a process offers no age choice; later showings restore
// the stored one. This makes the next showing a first one again.
void ResetWelcomePageState();

}  // namespace pages
