#include "transmit/transmission_libraries.h"

namespace transmit {

WirexTransmitProc FindWirexTransmit(platform::HMODULE library) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<WirexTransmitProc>(platform::GetProcAddress(library, kWirexTransmitExport));
}

std::int32_t CallWirexTransmit(WirexTransmitProc entry, const char* cgi_protocol_version,
                               const char* stamp_path, const char* server_url,
                               WirexStatusCallback status_callback, char* status_text,
                               char* reply_text) noexcept {
  status_text[0] = '\0';
  reply_text[0] = '\0';
  if (entry == nullptr) return kWirexCallFailed;
  std::int32_t result = kWirexCallFailed;
  try {
    result = entry(cgi_protocol_version, stamp_path, server_url, status_callback, status_text,
                   reply_text);
  } catch (...) {
    result = kWirexCallFailed;
  }
  // A library that overran or forgot the terminator must not run the caller off the end.
  status_text[kWirexTextCapacity - 1] = '\0';
  reply_text[kWirexTextCapacity - 1] = '\0';
  return result;
}

}  // namespace transmit
