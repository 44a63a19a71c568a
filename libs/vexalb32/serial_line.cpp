#include "libs/vexalb32/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/system/system_info.h"

namespace vexalb {
namespace {

constexpr auto kSlice = std::chrono::milliseconds(100);

bool BaudConstant(int baud, speed_t& speed) {
  struct Rate {
    int baud;
    speed_t speed;
  };
  static constexpr Rate kRates[] = {
      {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},     {4800, B4800},
      {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200},
      {230400, B230400}};
  for (const Rate& rate : kRates) {
    if (rate.baud == baud) {
      speed = rate.speed;
      return true;
    }
  }
  return false;
}

}  // namespace

void Session::Report(std::int32_t status_code) {
  last_call_ = Clock::now();
  if (callback_ != nullptr) callback_(status_code);
}

void Session::Tick() {
  if (Clock::now() - last_call_ >= kSlice) Report(VEXALB_STATUS_WORKING);
}

std::string PortPath(int port) {
  const std::string device = platform::SystemRoot() + "/dosdevices/com" + std::to_string(port);
  struct stat info {};
  if (lstat(device.c_str(), &info) == 0) return device;
  return "/dev/ttyS" + std::to_string(port - 1);
}

SerialLine::~SerialLine() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool SerialLine::Open(const std::string& path, int baud) {
  speed_t speed = B0;
  if (!BaudConstant(baud, speed)) return false;
  descriptor_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor_ < 0) return false;
  termios settings{};
  if (!isatty(descriptor_) || tcgetattr(descriptor_, &settings) != 0) return false;
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD | HUPCL;
  settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  settings.c_iflag &= ~(IXON | IXOFF | IXANY);
  settings.c_cc[VMIN] = 1;  // with O_NONBLOCK: EAGAIN when idle, 0 only after a hang-up
  settings.c_cc[VTIME] = 0;
  if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0) return false;
  if (tcsetattr(descriptor_, TCSANOW, &settings) != 0) return false;
  DiscardInput();
  return true;
}

bool SerialLine::Write(std::string_view bytes, Clock::duration stall_limit) {
  auto last_progress = Clock::now();
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      last_progress = Clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      const auto left = last_progress + stall_limit - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      const auto slice = std::min<Clock::duration>(std::chrono::seconds(1), left);
      const int millis =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slice).count()) + 1;
      pollfd entry{descriptor_, POLLOUT, 0};
      if (poll(&entry, 1, millis) < 0 && errno != EINTR) return false;
      if (entry.revents & (POLLHUP | POLLERR)) return false;
      continue;
    }
    return false;
  }
  return true;
}

Wait SerialLine::ReadByte(Session& session, Clock::time_point deadline, char& byte) {
  while (true) {
    if (session.StopRequested()) return Wait::Stopped;
    const ssize_t count = read(descriptor_, &byte, 1);
    if (count == 1) return Wait::Done;
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) return Wait::Lost;
    const auto now = Clock::now();
    if (now >= deadline) return Wait::Timeout;
    const auto slice = std::min<Clock::duration>(kSlice, deadline - now);
    pollfd entry{descriptor_, POLLIN, 0};
    const int millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slice).count()) + 1;
    if (poll(&entry, 1, millis) > 0 && (entry.revents & (POLLHUP | POLLERR)) &&
        !(entry.revents & POLLIN)) {
      return Wait::Lost;
    }
    session.Tick();
  }
}

void SerialLine::DiscardInput() {
  if (descriptor_ >= 0) tcflush(descriptor_, TCIFLUSH);
}

Wait SerialLine::Pause(Session& session, Clock::duration duration) {
  const auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline) {
    if (session.StopRequested()) return Wait::Stopped;
    std::this_thread::sleep_for(std::min<Clock::duration>(kSlice, deadline - Clock::now()));
    session.Tick();
  }
  return Wait::Done;
}

}  // namespace vexalb
