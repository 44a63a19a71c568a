// The channels' parameters from section "Transmission" of the settings file:
// the modem's line settings and number, the registration server and the
// Internet posting library. Each attempt reads them afresh.
#pragma once

#include <cstdint>

#include "platform/base/fixed_text.h"
#include "platform/library/library.h"

namespace transmit {

inline constexpr char kTransmissionSection[] = "Transmission";

struct TransmissionSettings {
  std::int32_t info_level = 2;
  std::int32_t connect_attempts = 2;
  std::int32_t connect_time = 70;
  std::int32_t port = 1;
  std::int32_t baud = 2400;
  std::int32_t protocol = 2;
  std::int32_t block_size = 1024;
  std::int32_t options = 0;
  platform::FixedText<64> modem_phone_number;
  platform::FixedText<256> server_url;
  platform::FixedText<16> cgi_protocol_version;
  platform::FixedText<261> internet_library_file;
  // The loaded posting library, kept by the Internet channel between attempts;
  // never read from the file.
  platform::HMODULE internet_library = nullptr;
  std::int32_t override_wininet_detect = 0;
};

// Fills every stored field, with its default where the file gives none, and
// leaves the library handle alone. Non-zero when a modem number was found
// ("Modem Phone Number", else "Registration Phone Number" of "Register Options").
int ReadTransmissionSettings(const char* settings_file, TransmissionSettings& record);

}  // namespace transmit
