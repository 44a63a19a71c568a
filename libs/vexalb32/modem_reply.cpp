#include "libs/vexalb32/modem_reply.h"

#include <cctype>

namespace vexalb {
namespace {

struct ReplyRow {
  std::string_view verbal;
  std::string_view numeric;
  ModemReply reply;
};

constexpr ReplyRow kReplies[] = {
    {"OK", "0", ModemReply::Ok},
    {"CONNECT", "1", ModemReply::Connect},
    {"RING", "2", ModemReply::Ring},
    {"NO CARRIER", "3", ModemReply::NoCarrier},
    {"ERROR", "4", ModemReply::Error},
    {"NO DIALTONE", "6", ModemReply::NoDialtone},
    {"NO DIAL TONE", "", ModemReply::NoDialtone},
    {"BUSY", "7", ModemReply::Busy},
    {"NO ANSWER", "8", ModemReply::NoAnswer},
};

}  // namespace

ModemReply ClassifyModemReply(std::string_view line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  std::string upper(line);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const ReplyRow& row : kReplies) {
    if (upper == row.verbal || (!row.numeric.empty() && upper == row.numeric)) return row.reply;
  }
  // "CONNECT 9600", "CONNECT 2400/ARQ"
  if (upper.rfind("CONNECT ", 0) == 0) return ModemReply::Connect;
  return ModemReply::Other;
}

std::optional<std::string> LineAssembler::Add(char byte) {
  if (byte == '\r' || byte == '\n') {
    if (line_.empty()) return std::nullopt;
    std::string line;
    line.swap(line_);
    return line;
  }
  if (line_.size() < kMaxLine) line_.push_back(byte);
  return std::nullopt;
}

}  // namespace vexalb
