// The texts of the status codes the modem transfer reports (at most 80 characters).
#pragma once

#include <cstdint>

namespace vexalb {

// "" for 0 and for codes without a text.
[[nodiscard]] const char* StatusText(std::int32_t status_code);

}  // namespace vexalb
