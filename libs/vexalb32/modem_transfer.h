// Delivering the stamp file over a Hayes modem: reset, dial, logon, XMODEM,
// hang-up. Each failure ends in its result code.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "libs/vexalb32/vexalb32.h"

namespace vexalb {

struct TransferRequest {
  std::string stamp_path;
  std::string dial_string;
  std::string serial_number;
  int connect_attempts = 2;
  int connect_time = 70;  // seconds
  int port = 1;
  int baud = 2400;
  int protocol = 2;
  int block_size = 1024;
};

[[nodiscard]] std::int32_t TransmitStamp(const TransferRequest& request,
                                         VexalbStatusCallback callback,
                                         const std::atomic<bool>& stop_requested);

// The dialling characters of `dial_string`; everything else is dropped so the
// text cannot add a modem command.
[[nodiscard]] std::string DialableCharacters(const std::string& dial_string);

}  // namespace vexalb
