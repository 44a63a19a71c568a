// The program's side of the two transmission libraries. The modem-and-print
// library is linked normally; its numbered entries are these C functions:
//   ordinal 23 VexalbBeginSession, 1 VexalbTransmitStamp, 24 VexalbStatusText,
//   5 VexalbStopTransfer, 4 VexalbPrintTextFile   (libs/vexalb32/vexalb32.h).
// The Internet library is loaded at run time and entered through WirexTransmit
// (libs/wirex/wirex.h); this unit finds that entry and calls it so that no
// failure inside it escapes.
#pragma once

#include <cstdint>

#include "libs/vexalb32/vexalb32.h"
#include "libs/wirex/wirex.h"
#include "platform/library/library.h"

namespace transmit {

inline constexpr char kWirexTransmitExport[] = "WirexTransmit";
inline constexpr int kWirexTextCapacity = WIREX_TEXT_CAPACITY;
inline constexpr int kModemStatusTextCapacity = VEXALB_STATUS_TEXT_MAX + 1;
// What a failure raised inside the Internet library counts as.
inline constexpr std::int32_t kWirexCallFailed = -1;

using WirexTransmitProc = std::int32_t (*)(const char* cgi_protocol_version,
                                           const char* stamp_path, const char* server_url,
                                           WirexStatusCallback status_callback,
                                           char* status_text, char* reply_text);
using ModemStatusProc = VexalbStatusCallback;

// The library's WirexTransmit, or null when it has none.
[[nodiscard]] WirexTransmitProc FindWirexTransmit(platform::HMODULE library);

// Calls the entry with buffers of kWirexTextCapacity characters; they are
// terminated on return whatever happened. Any failure inside gives kWirexCallFailed.
[[nodiscard]] std::int32_t CallWirexTransmit(WirexTransmitProc entry, const char* cgi_protocol_version,
                                             const char* stamp_path, const char* server_url,
                                             WirexStatusCallback status_callback,
                                             char* status_text, char* reply_text) noexcept;

}  // namespace transmit
