// The method page (dialog 112): the customer chooses to send the registration
// by Internet, by modem (offered in the United States and Canada only) or as a
// printed form (offered when the product allows mail and fax). The button last
// pressed is remembered for the process and has the focus when the page shows again.
#pragma once

#include <string_view>

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace transmit {

// ByInternet, ByModem, ByPrint, Back, RegisterLater (also the close box), or
// Failed without a context.
pages::PageResult RunMethodPage(platform::Dialog* parent, settings::RegistrationContext* context);

// Whether the modem is offered for a country abbreviation: USA or CAN in any letter case.
[[nodiscard]] bool ModemOffered(std::string_view country_abbreviation);

}  // namespace transmit
