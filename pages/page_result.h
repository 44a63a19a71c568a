// What a page, a wizard step or a channel ends with. A page ends with the id of
// the button that ended it; these are the ids and codes the pages, the steps
// and the driver exchange. The type is open: a code without a name (a button
// of a page's own) passes through unchanged and compares as itself.
#pragma once

#include "platform/dialog/dialog.h"

namespace pages {

enum class PageResult : platform::INT_PTR {
  Failed = -1,         // the page could not be set up or shown
  Stay = -2,           // the driver's code for "show the same step again"; no page returns it
  Next = 1,            // IDOK: Next, OK, Finish
  RegisterLater = 2,   // IDCANCEL: Register Later, Quit, Escape, the close box
  Retry = 4,           // IDC_RETRY on the problem pages
  Back = 888,          // IDC_BACK
  ByInternet = 458,    // the method page's three buttons
  ByModem = 450,
  ByPrint = 419,
};

[[nodiscard]] constexpr platform::INT_PTR Code(PageResult result) {
  return static_cast<platform::INT_PTR>(result);
}
[[nodiscard]] constexpr PageResult AsPageResult(platform::INT_PTR code) { return static_cast<PageResult>(code); }

inline void EndPage(platform::Dialog& page, PageResult result) { page.End(Code(result)); }

// Runs a page modally over `owner` and names its result (Failed when it cannot be shown).
inline PageResult RunPage(platform::Dialog* owner, int template_id, platform::DialogProc proc, void* param) {
  return AsPageResult(platform::DialogBoxParam(owner, template_id, std::move(proc), param));
}

}  // namespace pages
