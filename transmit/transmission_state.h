// The transmission's process-wide state, in one place: the method last chosen,
// the Internet channel's settings with the posting library it keeps loaded
// between attempts, and each status window with its texts and stop flag. Only
// the user-interface thread touches it; tests start from a reset.
#pragma once

#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog.h"
#include "transmit/transmission_libraries.h"
#include "transmit/transmission_settings.h"

namespace transmit {

template <std::size_t N>
struct StatusWindowState {
  platform::Dialog* window = nullptr;  // while it is open
  platform::FixedText<N> current_text;
  // Survives from attempt to attempt; the problem pages show it.
  platform::FixedText<N> last_text;
  bool stop = false;
};

struct InternetChannelState {
  TransmissionSettings settings;  // holds the posting library's handle
  WirexTransmitProc entry = nullptr;
  StatusWindowState<256> status;
};

struct ModemChannelState {
  platform::FixedText<256> dialing_text;
  StatusWindowState<kModemStatusTextCapacity> status;
};

struct TransmissionState {
  unsigned last_method = 0;  // LastTransmissionMethod: the method button last pressed
  InternetChannelState internet;
  ModemChannelState modem;
};

[[nodiscard]] TransmissionState& CurrentTransmissionState();

}  // namespace transmit
