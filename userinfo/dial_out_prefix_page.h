// The dial-out prefix page (dialog 111), shown before a registration by modem:
// whether the customer's telephone system needs a prefix for an outside line,
// and which. It changes the customer's record in memory only; the record is
// saved with the others at the end of the run.
#pragma once

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace userinfo {

// Next, Back, RegisterLater (also the close box; the record is then left as it
// was), or Failed without a context.
pages::PageResult RunDialOutPrefixPage(platform::Dialog* parent, settings::RegistrationContext* context);

}  // namespace userinfo
