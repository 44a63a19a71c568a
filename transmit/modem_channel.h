// Registration by modem: the stamp file written and checked, the number dialled
// with the dial-out prefix when the customer uses one, the transfer made while
// status window 103 shows the library's progress and offers
// "&Stop Transmission", the result text stored, and each failure's message box
// or problem page (104 line busy or no answer, 105 modem not ready, 647 stopped).
#pragma once

#include <cstdint>
#include <string_view>

#include "pages/page_result.h"
#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog.h"
#include "settings/registration_context.h"

namespace transmit {

// Next (sent), RegisterLater, Retry, Back (the step shows the dial-out prefix
// page again), or Failed.
pages::PageResult TransmitByModem(platform::Dialog* parent, settings::RegistrationContext* context);

// The number the modem dials: the dial-out prefix first only when "use dialout
// prefix" is exactly "1", then the registration number, cut to 63 characters.
[[nodiscard]] platform::FixedText<64> DialString(const settings::UserInfo& user,
                                                 std::string_view phone_number);

// The block size handed to the library: raised to the stamp's size plus 201
// when the configured one leaves less room than that.
[[nodiscard]] std::int32_t BlockSizeFor(long long stamp_size, std::int32_t configured);

// What the customer sees for the library's result `code`, and the channel's result.
pages::PageResult ReactToModemResult(platform::Dialog* parent, std::int32_t code,
                                     settings::RegistrationContext* context);

}  // namespace transmit
