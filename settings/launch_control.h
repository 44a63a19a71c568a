// When an already registered product may run again and how often a reminder
// run shows the wizard (section "Launch Control" of the settings file, never written).
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/fixed_text.h"

namespace settings {

struct LaunchControl {
  std::int32_t only_if_unregistered = 0;
  std::int16_t limit = 0;
  std::int16_t frequency = 0;
};

// Returns 1, or 0 with every member left as it was when the file does not exist.
int ReadLaunchControl(LaunchControl& record, const char* settings_file);

// Section "reminder dialog": whether "Complete at a Later Time" lists the
// benefits of registering, and the three texts as the file gives them (the
// page replaces the two markers). Read afresh each time the page opens.
struct ReminderOffers {
  std::int32_t activate = 0;
  std::array<platform::FixedText<256>, 3> texts;
};
[[nodiscard]] int ReadReminderActivate(const char* settings_file);
[[nodiscard]] ReminderOffers ReadReminderOffers(const char* settings_file);

}  // namespace settings
