// The serial port under the modem: termios set-up, and reads that wait with a
// deadline while keeping the caller's status callback ticking and watching for
// a stop request.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/vexalb32/vexalb32.h"

namespace vexalb {

using Clock = std::chrono::steady_clock;

class Session {
 public:
  Session(VexalbStatusCallback callback, const std::atomic<bool>& stop_requested)
      : callback_(callback), stop_requested_(stop_requested) {}
  void Report(std::int32_t status_code);
  // Status 0 at most ten times a second.
  void Tick();
  [[nodiscard]] bool StopRequested() const { return stop_requested_.load(); }

 private:
  VexalbStatusCallback callback_;
  const std::atomic<bool>& stop_requested_;
  Clock::time_point last_call_{};
};

enum class Wait { Done, Timeout, Stopped, Lost };

// Even at 300 baud the line takes a byte every few milliseconds; a line that
// takes none for this long (a port nobody drains) is given up.
inline constexpr Clock::duration kWriteStallLimit = std::chrono::seconds(10);

// <root>/dosdevices/comN when it exists, else /dev/ttyS(N-1).
[[nodiscard]] std::string PortPath(int port);

class SerialLine {
 public:
  SerialLine() = default;
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // False when the port cannot be opened or set to the baud.
  [[nodiscard]] bool Open(const std::string& path, int baud);
  // False when the line is gone or takes no byte for `stall_limit`.
  [[nodiscard]] bool Write(std::string_view bytes, Clock::duration stall_limit = kWriteStallLimit);
  [[nodiscard]] Wait ReadByte(Session& session, Clock::time_point deadline, char& byte);
  void DiscardInput();
  // Waits without reading, still ticking and watching for a stop.
  [[nodiscard]] Wait Pause(Session& session, Clock::duration duration);

 private:
  int descriptor_ = -1;
};

}  // namespace vexalb
