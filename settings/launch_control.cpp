#include "settings/launch_control.h"

#include <cstdio>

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

namespace {
constexpr char kReminderSection[] = "reminder dialog";
}  // namespace

int ReadReminderActivate(const char* settings_file) {
  return static_cast<int>(platform::GetPrivateProfileIntA(kReminderSection, "activate", 0, settings_file));
}

ReminderOffers ReadReminderOffers(const char* settings_file) {
  ReminderOffers offers;
  ReadInteger(kReminderSection, "activate", 0, offers.activate, settings_file);
  for (std::size_t n = 0; n < offers.texts.size(); ++n) {
    char key[48];  // room for any size_t, so the key is never cut
    std::snprintf(key, sizeof key, "offer%zu_text", n + 1);
    ReadText(kReminderSection, key, "", offers.texts[n], settings_file);
  }
  return offers;
}

}  // namespace settings
