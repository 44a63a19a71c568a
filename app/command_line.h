// The program's three switches. Each is found by a case-sensitive substring
// search of the command line's arguments: position, order and repetition do
// not matter, and all other text is ignored. The program's own path is not
// searched, so a product installed in a folder named "reminder" starts
// normally.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view kChainedSwitch = "/chained";
inline constexpr std::string_view kNonRegOnlySwitch = "/nonregonly";
inline constexpr std::string_view kReminderSwitch = "/reminder";

[[nodiscard]] inline bool HasSwitch(std::string_view command_line, std::string_view name) {
  return !command_line.empty() && command_line.find(name) != std::string_view::npos;
}

}  // namespace app
