// What every page shares: its creation parameter, the common set-up of
// InitDialog and the common handling of paint, destroy, close and palette
// messages. Pages call these from their procedures; the order of pages is the
// driver's business.
#pragma once

#include <cstdint>

#include "pages/side_bitmap.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace pages {

// The creation parameter of the welcome and location pages.
struct PageParams {
  std::int32_t show_back = 0;
  settings::RegistrationContext* context = nullptr;
};

// Common start of a page whose creation parameter is the context: without a
// context the page ends with -1 and false is returned; otherwise the side
// bitmap is loaded into panel 505 and the title's %1 becomes the product name.
bool StartPage(platform::Dialog& page, const settings::RegistrationContext* context, SideBitmap& bitmap);

// The show-Back rule: Back shown and enabled when the flag is non-zero, else hidden and disabled.
void ApplyBackRule(platform::Dialog& page, const PageParams& params);

// The title's %1 filled with "Product Name".
void FormatPageTitle(platform::Dialog& page, const settings::RegistrationContext& context);

// A stored flag as a button's check state: any value but 0 ticks the box, as
// BM_SETCHECK takes the largest state a two-state button has for any larger one.
[[nodiscard]] constexpr int CheckState(std::int32_t flag) {
  return flag != 0 ? platform::kChecked : platform::kUnchecked;
}

// How every page answers the messages it leaves to the frame:
//   Paint          -> PaintSideBitmap, FALSE (the default painting still runs)
//   Destroy        -> FreeSideBitmap
//   Close          -> the page ends with 2 (IDCANCEL)
//   palette events -> FALSE: a true-colour display realizes no palette entries
// Any other message: FALSE, untouched.
platform::INT_PTR CommonPageMessage(platform::Dialog& page, const platform::DialogMessage& message,
                                    SideBitmap& bitmap);

}  // namespace pages
