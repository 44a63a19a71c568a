#include "libs/vexalb32/modem_reply.h"

#include "platform/base/ascii_case.h"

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
  // Replies are ASCII: the user's locale decides neither blanks nor letter case.
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return ModemReply::Other;
  line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
  const auto same = [](std::string_view a, std::string_view b) {
    return platform::CompareIgnoringCase(a, b) == 0;
  };
  for (const ReplyRow& row : kReplies) {
    if (same(line, row.verbal) || (!row.numeric.empty() && line == row.numeric)) return row.reply;
  }
  // "CONNECT 9600", "CONNECT 2400/ARQ"
  constexpr std::string_view kConnectWith = "CONNECT ";
  if (same(line.substr(0, kConnectWith.size()), kConnectWith)) return ModemReply::Connect;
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
