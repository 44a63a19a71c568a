// The maker's commands of the program, taken before any window opens:
//   vexa-register --check [PRODUCT_DIR] [--json] [--online]
//   vexa-register --new-product DIR --company NAME --product NAME
//   vexa-register --help
// Only as the first argument: anything else starts the wizard.
#pragma once

#include <optional>

namespace app {

// Exit status 2 for a command line it cannot take.
inline constexpr int kUsageExitStatus = 2;

// The command's exit status, or nothing when the arguments start the wizard.
[[nodiscard]] std::optional<int> RunMakerCommand(int argc, const char* const* argv);

}  // namespace app
