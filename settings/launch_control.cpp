#include "settings/launch_control.h"

#include "platform/files/paths.h"
#include "settings/profile_fields.h"

namespace settings {

int ReadLaunchControl(LaunchControl& record, const char* settings_file) {
  if (!platform::FileExists(settings_file)) return 0;
  constexpr char kSection[] = "Launch Control";
  ReadInteger(kSection, "only if unregistered", 0, record.only_if_unregistered, settings_file);
  ReadInteger(kSection, "frequency", 0, record.frequency, settings_file);
  ReadInteger(kSection, "limit", 0, record.limit, settings_file);
  return 1;
}

}  // namespace settings
