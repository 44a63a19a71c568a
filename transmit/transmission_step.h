// The wizard's transmission step: the method page, the dial-out prefix page for
// the modem, and the chosen channel, as a small sequence of three positions
// with its own Back and Retry, turned into one outcome for the driver.
#pragma once

#include "pages/page_navigation.h"
#include "pages/page_result.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace transmit {

// Next (sent or printed), RegisterLater, Back (to the wizard's previous step)
// or Failed. The step always starts on the method page, whichever way it is
// entered; it installs its own page-outcome mapping, with Retry as the code
// that shows a position again.
pages::PageResult TransmissionStep(platform::Dialog* parent, pages::NavigationAction direction,
                                   settings::RegistrationContext* context);

// Forgets the method last chosen, the status texts and the channels' settings,
// and releases a posting library kept from a failed attempt.
void ResetTransmissionState();

}  // namespace transmit
