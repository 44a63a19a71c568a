// The library's C entry points: argument checks, the stop flag, and a wall that
// no exception crosses.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>

#include "libs/vexalb32/modem_transfer.h"
#include "libs/vexalb32/print_module.h"
#include "libs/vexalb32/status_texts.h"
#include "libs/vexalb32/vexalb32.h"

namespace {

std::atomic<bool> stop_requested{false};

// The tests' copy of the library is compiled with a shorter wait so that its
// rows with a printer that never finishes need not wait two minutes; nothing
// at run time changes it.
#ifdef VEXALB_TEST_PRINT_TIMEOUT_SECONDS
constexpr std::chrono::seconds kPrintTimeout{VEXALB_TEST_PRINT_TIMEOUT_SECONDS};
#else
constexpr std::chrono::seconds kPrintTimeout{120};
#endif

}  // namespace

extern "C" {

void VexalbBeginSession(int32_t) { stop_requested = false; }

int32_t VexalbTransmitStamp(void*, void*, VexalbStatusCallback status_callback, int32_t,
                            const char* stamp_path, const char* dial_string,
                            const char* serial_number, int32_t connect_attempts,
                            int32_t connect_time, int32_t port, int32_t baud, int32_t protocol,
                            int32_t block_size, int32_t) {
  try {
    if (stamp_path == nullptr) return VEXALB_EACCESS;
    vexalb::TransferRequest request;
    request.stamp_path = stamp_path;
    request.dial_string = dial_string != nullptr ? dial_string : "";
    request.serial_number = serial_number != nullptr ? serial_number : "";
    request.connect_attempts = connect_attempts;
    request.connect_time = connect_time;
    request.port = port;
    request.baud = baud;
    request.protocol = protocol;
    request.block_size = block_size;
    const int32_t code = vexalb::TransmitStamp(request, status_callback, stop_requested);
    stop_requested = false;
    return code;
  } catch (const std::bad_alloc&) {
    return VEXALB_EMEMORY;
  } catch (...) {
    return VEXALB_EGENERIC;
  }
}

void VexalbStatusText(int32_t status_code, char* text) {
  if (text == nullptr) return;
  const char* status = vexalb::StatusText(status_code);
  const std::size_t length = std::min<std::size_t>(std::strlen(status), VEXALB_STATUS_TEXT_MAX);
  std::memcpy(text, status, length);
  text[length] = '\0';
}

void VexalbStopTransfer(void) { stop_requested = true; }

int32_t VexalbPrintTextFile(const char* path, int32_t) {
  try {
    if (path == nullptr || *path == '\0') return VEXALB_EACCESS;
    return vexalb::PrintThroughModule(path, kPrintTimeout);
  } catch (const std::bad_alloc&) {
    return VEXALB_EMEMORY;
  } catch (...) {
    return VEXALB_EGENERIC;
  }
}

}  // extern "C"
