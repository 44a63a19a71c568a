// Registration on paper: the form built from the customer's record and the
// mailing and fax blocks, printed through the modem-and-print library while the
// windows stay live, the print result text stored (the thank-you page then shows
// its printed variant), and printing problem page 671 or a message box after a
// failure. The form file is deleted on every way out.
#pragma once

#include <cstdint>

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace transmit {

// Next (printed), RegisterLater, Retry, Back, or Failed.
pages::PageResult PrintRegistrationForm(platform::Dialog* parent, settings::RegistrationContext* context);

// What the customer sees for the library's print result `code`, and the channel's result.
pages::PageResult ReactToPrintResult(platform::Dialog* parent, std::int32_t code,
                                     settings::RegistrationContext* context);

}  // namespace transmit
