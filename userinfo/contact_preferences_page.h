// Step 3 of the wizard: whether the maker may contact the customer, and share
// the customer's addresses with others. Leaving it stores the record at once.
#pragma once

#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace userinfo {

// Template 662. Next (1) and Back (888) take the six boxes into the record,
// write the whole record into the run's data file and flush it, and set
// "3rdPartyActive" in the application list; Register Later (2) and the close
// box store nothing. Failed without a context.
pages::PageResult RunContactPreferencesPage(platform::Dialog* parent, settings::RegistrationContext* context);

}  // namespace userinfo
