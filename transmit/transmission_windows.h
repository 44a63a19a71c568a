// The windows the channels share: the status window shown while a library
// works (modeless, with its "&Stop Transmission" button), the problem pages
// with Retry, Back and Register Later, and the message boxes of a failed
// attempt. Each channel decides which to show.
#pragma once

#include <string_view>

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"
#include "transmit/transmission_state.h"

namespace transmit {

// Opens status window `template_id` over `parent`: its title formatted, the
// status text empty, the focus on the Stop button. Pressing that button (or
// closing the window, which a dialog takes as the same) sets `stop` and
// disables the button; `stop` must outlive the window. Null when the window
// cannot be made.
platform::Dialog* OpenStatusWindow(platform::Dialog* parent, int template_id,
                                   const settings::RegistrationContext& context, bool& stop);
// Destroys the window, if any, and forgets it.
void CloseStatusWindow(platform::Dialog*& window);

// Shows problem page `template_id` with the page frame; its control 420, where
// it has one, shows `status_text`. Retry, Back and Register Later end it with
// their ids, the close box with Register Later; -1 without a context.
pages::PageResult RunProblemPage(platform::Dialog* parent, int template_id,
                                 settings::RegistrationContext* context, std::string_view status_text);

// A message box with an exclamation mark and OK, captioned "Registration for %1"
// with the product name.
void ShowRegistrationMessage(platform::Dialog* parent, unsigned string_id,
                             const settings::RegistrationContext& context);
// "Out of Memory", captioned "Error During Modem Transmission" (the printed form shows it too).
void ShowOutOfMemoryMessage(platform::Dialog* parent);

// The wait cursor for as long as the object lives.
class WaitCursor {
 public:
  WaitCursor() { platform::BeginWaitCursor(); }
  ~WaitCursor() { End(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void End() {
    if (shown_) platform::EndWaitCursor();
    shown_ = false;
  }

 private:
  bool shown_ = true;
};

}  // namespace transmit
