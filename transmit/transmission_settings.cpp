#include "transmit/transmission_settings.h"

#include "platform/profile/private_profile.h"
#include "platform/strings/load_string.h"
#include "resources/string_ids.h"
#include "settings/profile_fields.h"
#include "transmit/leading_number.h"

namespace transmit {
namespace {

struct IntegerSetting {
  const char* key;
  std::int32_t TransmissionSettings::*member;
  int default_value;
};

constexpr IntegerSetting kIntegerSettings[] = {
    {"info level", &TransmissionSettings::info_level, 2},
    {"connect attempts", &TransmissionSettings::connect_attempts, 2},
    {"connect time", &TransmissionSettings::connect_time, 70},
    {"port", &TransmissionSettings::port, 1},
    {"protocol", &TransmissionSettings::protocol, 2},
    {"block size", &TransmissionSettings::block_size, 1024},
    {"options", &TransmissionSettings::options, 0},
    {"override WININET detect", &TransmissionSettings::override_wininet_detect, 0},
};

constexpr int kDefaultBaud = 2400;

}  // namespace

int ReadTransmissionSettings(const char* settings_file, TransmissionSettings& record) {
  const char* section = kTransmissionSection;
  for (const IntegerSetting& row : kIntegerSettings) {
    settings::ReadInteger(section, row.key, row.default_value, record.*row.member, settings_file);
  }

  // The baud rate is read as text so that "9600 baud" still gives 9600.
  platform::FixedText<64> baud;
  settings::ReadText(section, "baud", "", baud, settings_file);
  record.baud = baud.empty() ? kDefaultBaud : LeadingNumber(baud);

  settings::ReadText(section, "Modem Phone Number", "", record.modem_phone_number, settings_file);
  if (record.modem_phone_number.empty()) {
    settings::ReadText("Register Options", "Registration Phone Number", "",
                       record.modem_phone_number, settings_file);
  }

  settings::ReadText(section, "URL", "", record.server_url, settings_file);
  if (record.server_url.empty()) {
    record.server_url = platform::LoadStringText(resources::kIdsServerUrl);
  }
  settings::ReadText(section, "CGI Protocol Version",
                     platform::LoadStringText(resources::kIdsCgiVersion),
                     record.cgi_protocol_version, settings_file);
  settings::ReadText(section, "IP post Lib", "Wirex.dll", record.internet_library_file,
                     settings_file);
  return record.modem_phone_number.empty() ? 0 : 1;
}

}  // namespace transmit
