// What a Hayes modem answers: bytes cut into lines, and a line's meaning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexalb {

enum class ModemReply { Ok, Connect, Busy, NoDialtone, NoAnswer, NoCarrier, Error, Ring, Other };

// Verbal ("NO CARRIER") and numeric ("3") result lines, any case, blanks around.
[[nodiscard]] ModemReply ClassifyModemReply(std::string_view line);

// Collects bytes into lines ended by CR or LF; empty lines are dropped and an
// overlong line is cut, so a babbling modem cannot grow it without bound.
class LineAssembler {
 public:
  static constexpr std::size_t kMaxLine = 256;
  // A completed line, if this byte ended one.
  [[nodiscard]] std::optional<std::string> Add(char byte);

 private:
  std::string line_;
};

}  // namespace vexalb
