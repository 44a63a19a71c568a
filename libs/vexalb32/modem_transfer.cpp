#include "libs/vexalb32/modem_transfer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "libs/vexalb32/modem_reply.h"
#include "libs/vexalb32/serial_line.h"
#include "libs/vexalb32/xmodem.h"

namespace vexalb {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kBlockTries = 10;
constexpr auto kAnswerWait = seconds(10);
constexpr auto kEndAnswerWait = seconds(2);
constexpr auto kResetWait = seconds(3);
constexpr auto kLogonWait = seconds(10);
constexpr auto kGuardTime = milliseconds(1100);
constexpr auto kHangUpWait = seconds(2);

// Waits that must run to their end even after a stop request.
const std::atomic<bool> kNeverStop{false};

struct LineWait {
  Wait wait = Wait::Timeout;
  ModemReply reply = ModemReply::Other;
  std::string line;
};

// Reads lines until one of `wanted` (or any line when `wanted` is empty) or the deadline.
LineWait WaitForLine(SerialLine& line, Session& session, Clock::time_point deadline,
                     std::initializer_list<ModemReply> wanted) {
  LineAssembler assembler;
  LineWait result;
  char byte = 0;
  while (true) {
    result.wait = line.ReadByte(session, deadline, byte);
    if (result.wait != Wait::Done) return result;
    std::optional<std::string> text = assembler.Add(byte);
    if (!text) continue;
    result.reply = ClassifyModemReply(*text);
    result.line = std::move(*text);
    if (wanted.size() == 0 ||
        std::find(wanted.begin(), wanted.end(), result.reply) != wanted.end()) {
      return result;
    }
  }
}

std::int32_t WaitCode(Wait wait, std::int32_t otherwise) {
  return wait == Wait::Stopped ? VEXALB_EABORT : otherwise;
}

bool ResetModem(SerialLine& line, Session& session, int connect_time, std::int32_t& code) {
  const auto wait = std::min<Clock::duration>(kResetWait, seconds(std::max(connect_time, 1)));
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!line.Write("ATZ\r")) break;
    const LineWait answer = WaitForLine(line, session, Clock::now() + wait, {ModemReply::Ok});
    if (answer.wait == Wait::Done) return true;
    if (answer.wait == Wait::Stopped) {
      code = VEXALB_EABORT;
      return false;
    }
    if (answer.wait == Wait::Lost) break;
  }
  code = VEXALB_ENOMODEM;
  return false;
}

std::int32_t Dial(SerialLine& line, Session& session, const TransferRequest& request) {
  const std::string number = DialableCharacters(request.dial_string);
  std::int32_t code = VEXALB_ECONNECT;
  const int attempts = std::max(request.connect_attempts, 1);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    session.Report(VEXALB_STATUS_DIALING);
    if (number.empty() || !line.Write("ATDT" + number + "\r")) return VEXALB_ECONNECT;
    const LineWait answer =
        WaitForLine(line, session, Clock::now() + seconds(std::max(request.connect_time, 1)),
                    {ModemReply::Connect, ModemReply::Busy, ModemReply::NoDialtone,
                     ModemReply::NoAnswer, ModemReply::NoCarrier, ModemReply::Error});
    if (answer.wait == Wait::Stopped || answer.wait == Wait::Timeout) {
      // Any character cancels the dialling; the modem then answers NO CARRIER or OK.
      (void)line.Write("\r");
      if (answer.wait == Wait::Stopped) return VEXALB_EABORT;
      code = VEXALB_ECONNECT;
      Session quiet(nullptr, kNeverStop);
      (void)WaitForLine(line, quiet, Clock::now() + kHangUpWait, {ModemReply::Ok, ModemReply::NoCarrier});
    } else if (answer.wait == Wait::Lost) {
      return VEXALB_ECONNECT;
    } else {
      switch (answer.reply) {
        case ModemReply::Connect: return VEXALB_SUCCESS;
        case ModemReply::Busy: code = VEXALB_EBUSY; break;
        case ModemReply::NoDialtone: return VEXALB_ENODIALTONE;
        case ModemReply::NoAnswer: code = VEXALB_ENOANSWER; break;
        default: code = VEXALB_ECONNECT; break;
      }
    }
    if (attempt + 1 < attempts) {
      if (line.Pause(session, milliseconds(500)) == Wait::Stopped) return VEXALB_EABORT;
      session.Report(VEXALB_STATUS_REDIALING);
    }
  }
  return code;
}

std::string SafeSerialNumber(const std::string& serial_number) {
  std::string safe = serial_number.substr(0, 63);
  for (char& c : safe) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) c = '_';
  }
  return safe.empty() ? "_" : safe;
}

std::int32_t LogOn(SerialLine& line, Session& session, const TransferRequest& request,
                   std::size_t stamp_size, Clock::time_point deadline) {
  session.Report(VEXALB_STATUS_LOGGING_ON);
  const std::string logon = "LOGON " + SafeSerialNumber(request.serial_number) + " " +
                            std::to_string(stamp_size) + " " +
                            (request.protocol == 2 ? "XMODEM-1K" : "XMODEM") + "\r";
  if (!line.Write(logon)) return VEXALB_ELOGON;
  const auto logon_deadline =
      std::min(deadline, Clock::now() + std::min<Clock::duration>(
                                            kLogonWait, seconds(std::max(request.connect_time, 1))));
  LineAssembler assembler;
  char byte = 0;
  while (true) {
    const Wait wait = line.ReadByte(session, logon_deadline, byte);
    if (wait != Wait::Done) return WaitCode(wait, VEXALB_ELOGON);
    const std::optional<std::string> text = assembler.Add(byte);
    if (!text) continue;
    if (*text == "ACCEPT") return VEXALB_SUCCESS;
    if (text->rfind("REFUSE", 0) == 0 || ClassifyModemReply(*text) == ModemReply::NoCarrier) {
      return VEXALB_ELOGON;
    }
  }
}

// Watches the bytes a receiver sends for the modem's own "NO CARRIER".
class CarrierWatch {
 public:
  bool Lost(char byte) {
    static constexpr std::string_view kNoCarrier = "NO CARRIER";
    matched_ = (byte == kNoCarrier[matched_]) ? matched_ + 1 : (byte == kNoCarrier[0] ? 1 : 0);
    return matched_ == kNoCarrier.size();
  }

 private:
  std::size_t matched_ = 0;
};

std::int32_t Cancel(SerialLine& line, std::int32_t code) {
  (void)line.Write(std::string(8, kCan) + std::string(8, '\b'));
  return code;
}

std::int32_t SendXmodem(SerialLine& line, Session& session, std::string_view data, int protocol,
                        Clock::time_point deadline) {
  session.Report(VEXALB_STATUS_SENDING);
  CarrierWatch carrier;
  char byte = 0;
  bool crc = false;
  // The receiver opens with 'C' (CRC) or NAK (checksum).
  while (true) {
    const Wait wait = line.ReadByte(session, deadline, byte);
    if (wait == Wait::Stopped) return Cancel(line, VEXALB_EABORT);
    if (wait != Wait::Done) return VEXALB_ETRANSMIT;
    if (carrier.Lost(byte)) return VEXALB_ETRANSMIT;
    if (byte == kCrcRequest || byte == kNak) {
      crc = byte == kCrcRequest;
      break;
    }
    if (byte == kCan) return VEXALB_ETRANSMIT;
  }
  const bool large_blocks = protocol == 2 && crc;
  std::uint8_t number = 1;
  std::size_t offset = 0;
  bool end_sent = false;
  while (true) {
    std::string frame;
    std::size_t step = 0;
    if (offset < data.size()) {
      step = (large_blocks && data.size() - offset >= 1024) ? 1024 : 128;
      frame = XmodemBlock(number, data.substr(offset), step, crc);
    } else {
      frame = std::string(1, kEot);
      end_sent = true;
    }
    bool acknowledged = false;
    for (int tries = 0; tries < kBlockTries && !acknowledged; ++tries) {
      line.DiscardInput();
      if (!line.Write(frame)) return VEXALB_ETRANSMIT;
      // An end of transmission that arrives while the receiver clears its input is
      // lost without an answer: ask again sooner than for a block.
      const auto answer_deadline =
          std::min(deadline, Clock::now() + (end_sent ? kEndAnswerWait : kAnswerWait));
      int cancels = 0;
      while (true) {
        const Wait wait = line.ReadByte(session, answer_deadline, byte);
        if (wait == Wait::Stopped) return Cancel(line, VEXALB_EABORT);
        if (wait == Wait::Lost) return VEXALB_ETRANSMIT;
        if (wait == Wait::Timeout) {
          if (Clock::now() >= deadline) return Cancel(line, VEXALB_ETRANSMIT);
          break;
        }
        if (carrier.Lost(byte)) return VEXALB_ETRANSMIT;
        if (byte == kAck) {
          acknowledged = true;
          break;
        }
        // A receiver that cleared its input just after asking (as rx does) missed the
        // first block and asks again: send it at once rather than after the time-out.
        if (byte == kNak || (number == 1 && offset == 0 && byte == kCrcRequest && crc)) break;
        if (byte == kCan && ++cancels >= 2) return VEXALB_ETRANSMIT;
      }
    }
    if (!acknowledged) return Cancel(line, VEXALB_ETRANSMIT);
    if (end_sent) return VEXALB_SUCCESS;
    offset += step;
    ++number;
  }
}

// "+++" after a guard time, then ATH0. True when the modem said OK to ATH0.
bool HangUp(SerialLine& line, Session& session) {
  session.Report(VEXALB_STATUS_HANGING_UP);
  Session quiet(nullptr, kNeverStop);
  (void)line.Pause(quiet, kGuardTime);
  if (!line.Write("+++")) return false;
  (void)WaitForLine(line, quiet, Clock::now() + kHangUpWait, {ModemReply::Ok});
  if (!line.Write("ATH0\r")) return false;
  return WaitForLine(line, quiet, Clock::now() + kHangUpWait, {ModemReply::Ok}).wait == Wait::Done;
}

}  // namespace

std::string DialableCharacters(const std::string& dial_string) {
  static constexpr std::string_view kDialable = "0123456789*#,;!@WwPpTtABCDabcd -()";
  std::string number;
  for (const char c : dial_string) {
    if (c != '\0' && kDialable.find(c) != std::string_view::npos) number.push_back(c);
  }
  return number;
}

std::int32_t TransmitStamp(const TransferRequest& request, VexalbStatusCallback callback,
                           const std::atomic<bool>& stop_requested) {
  Session session(callback, stop_requested);
  const auto fail = [&](std::int32_t code) {
    session.Report(VEXALB_STATUS_FAILURE_BASE + code);
    return code;
  };
  if (request.protocol != 1 && request.protocol != 2) return fail(VEXALB_EGENERIC);

  std::ifstream file(request.stamp_path, std::ios::binary);
  if (!file.is_open()) return fail(VEXALB_EACCESS);
  const std::string stamp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return fail(VEXALB_EACCESS);
  if (stamp.size() > static_cast<std::size_t>(std::max(request.block_size, 0))) {
    return fail(VEXALB_ESIZE);
  }

  session.Report(VEXALB_STATUS_OPENING_PORT);
  SerialLine line;
  if (!line.Open(PortPath(request.port), request.baud)) return fail(VEXALB_ENOPORTS);

  session.Report(VEXALB_STATUS_RESETTING_MODEM);
  std::int32_t code = VEXALB_SUCCESS;
  if (!ResetModem(line, session, request.connect_time, code)) return fail(code);
  session.Report(VEXALB_STATUS_MODEM_READY);

  code = Dial(line, session, request);
  if (code != VEXALB_SUCCESS) return fail(code);

  // Logon and transfer share one deadline: the connect time plus twice the
  // padded file's time on the line.
  const std::size_t padded = (stamp.size() / 128 + 2) * 133;
  const auto line_time = milliseconds(padded * 10 * 1000 / static_cast<std::size_t>(request.baud));
  const auto deadline = Clock::now() + seconds(std::max(request.connect_time, 1)) + 2 * line_time;
  code = LogOn(line, session, request, stamp.size(), deadline);
  if (code == VEXALB_SUCCESS) code = SendXmodem(line, session, stamp, request.protocol, deadline);

  const bool hung_up = HangUp(line, session);
  if (code == VEXALB_SUCCESS && !hung_up) code = VEXALB_EHANGUP;
  if (code != VEXALB_SUCCESS) return fail(code);
  session.Report(VEXALB_STATUS_DELIVERED);
  return VEXALB_SUCCESS;
}

}  // namespace vexalb
