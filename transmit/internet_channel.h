// Registration by Internet: the stamp file written and checked, the system's
// Internet services checked, the posting library loaded (kept after a failure
// for the next attempt, released after a success), the post made while status
// window 114 shows the library's texts, the result text stored, and problem
// page 115 after a failure.
#pragma once

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace transmit {

// Next (sent), RegisterLater (given up, or a failure that ends the attempt),
// Retry, Back, or Failed (the problem page could not be shown, or no context).
pages::PageResult TransmitByInternet(platform::Dialog* parent, settings::RegistrationContext* context);

}  // namespace transmit
