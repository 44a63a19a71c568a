// Whatever a modem sends is cut into bounded lines, each with a meaning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/vexalb32/modem_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vexalb::LineAssembler assembler;
  for (std::size_t i = 0; i < size; ++i) {
    const auto line = assembler.Add(static_cast<char>(data[i]));
    if (!line) continue;
    if (line->empty() || line->size() > vexalb::LineAssembler::kMaxLine) std::abort();
    if (line->find_first_of("\r\n") != std::string::npos) std::abort();
    (void)vexalb::ClassifyModemReply(*line);
  }
  return 0;
}
