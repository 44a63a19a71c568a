// When an already registered product may run again and how often a reminder
// run shows the wizard (section "Launch Control" of the settings file, never written).
#pragma once

#include <cstdint>

namespace settings {

struct LaunchControl {
  std::int32_t only_if_unregistered = 0;
  std::int16_t limit = 0;
  std::int16_t frequency = 0;
};

// Returns 1, or 0 with every member left as it was when the file does not exist.
int ReadLaunchControl(LaunchControl& record, const char* settings_file);

}  // namespace settings
