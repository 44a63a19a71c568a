#include "app/startup.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "platform/dialog/message_box.h"
#include "platform/files/paths.h"
#include "platform/registry/registry.h"
#include "platform/system/program_file.h"
#include "platform/system/system_info.h"
#include "settings/profile_fields.h"
#include "userinfo/user_info_file.h"

namespace app {

namespace {

using settings::RegistrationContext;
using settings::SourceKind;

constexpr char kCaption[] = "Vexa";
constexpr std::size_t kKeyPathLimit = 256;

// Signed counters wrap as the original's 32-bit arithmetic did, without undefined behaviour.
std::int32_t PlusOne(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

StartDecision AdministratorAndRegisteredCheck(const char* command_line, const RegistrationContext& context) {
  platform::OsVersionInfo version;
  if (platform::GetVersionExA(&version) && version.platform_id == platform::kVerPlatformWin32Nt &&
      version.major_version > 4 && version.minor_version > 0 && !platform::IsUserAdministrator()) {
    platform::MessageBoxA(nullptr, "Your version of Windows requires you be logged in as an administator to register.",
                          kCaption, platform::kMbIconInformation);
    return StartDecision::Stop;
  }
  if (context.product_info.registered_flag == 0) return StartDecision::Run;
  if (!HasSwitch(command_line, kNonRegOnlySwitch) && context.launch_control.only_if_unregistered == 0) {
    return StartDecision::Run;
  }
  const std::string text = context.dialog_settings.product_name.str() + " has already been registered";
  platform::MessageBoxA(nullptr, text.c_str(), kCaption, platform::kMbIconInformation);
  return StartDecision::Stop;
}

StartDecision ReminderGate(const char* command_line, RegistrationContext& context) {
  settings::ClientProgramInfo& program = context.client_program_info;
  const bool reminder_mode = HasSwitch(command_line, kReminderSwitch);
  program.activate_reminder_mode = reminder_mode ? 1 : 0;
  if (!reminder_mode) return StartDecision::Run;
  program.reminder_launch_count = PlusOne(program.reminder_launch_count);
  const settings::LaunchControl& launch = context.launch_control;
  const bool due = context.product_info.registered_flag == 0 &&
                   program.reminder_display_count < launch.limit && launch.frequency > 0 &&
                   program.reminder_launch_count % launch.frequency == 0 && program.override_reminder_mode == 0;
  if (!due) return StartDecision::Stop;
  program.reminder_display_count = PlusOne(program.reminder_display_count);
  return StartDecision::Run;
}

void SetRegistryDword(const std::string& key_path, const char* value_name, platform::DWORD value) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, platform::kKeySetValue, &key) !=
      platform::kErrorSuccess) {
    return;
  }
  platform::RegSetValueExA(key, value_name, platform::kRegDword, reinterpret_cast<const unsigned char*>(&value),
                           sizeof value);
  platform::RegCloseKey(key);
}

}  // namespace

void ProductVersionOfFile(const char* path, platform::FixedText<32>& version) {
  const std::optional<platform::ProgramVersion> found = platform::GetFileProductVersion(path);
  if (!found) return;
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", found->major, found->minor, found->patch, found->tweak);
  version = text;
}

StartDecision StartUp(const char* command_line, RegistrationContext& context) {
  const char* settings_path = context.settings_path.c_str();
  const platform::LANGID language = platform::GetSystemDefaultLangID();

  settings::FindDataFilePath(context, context.data_file_path.data(), decltype(context.data_file_path)::kCapacity);
  context.data_file_path.Settle();
  const char* data_file = context.data_file_path.c_str();
  settings::ReadProductIdentification(settings_path, context.product_identification);
  platform::FixedText<8> revision;
  settings::ReadRevision(revision, settings_path);
  settings::ReadClientProgramInfo(context.client_program_info, settings_path, data_file, SourceKind::IniFile);
  settings::ReadDialogSettings(context.dialog_settings, settings_path, SourceKind::IniFile);
  userinfo::ReadContactDefaults(context.user_info, settings_path, SourceKind::IniFile);
  userinfo::LoadUserInfo(context.user_info, context.product_identification);
  settings::ReadProductInfo(context.product_info, data_file, SourceKind::IniFile);
  settings::ReadLaunchControl(context.launch_control, settings_path);

  settings::ClientProgramInfo& program = context.client_program_info;
  char program_file[256];
  if (platform::GetModuleFileNameA(program_file, sizeof program_file) > 0) {
    ProductVersionOfFile(program_file, program.exe_version);
  }
  program.exe_type = "WIN32";
  std::string version = context.product_identification.version.str();
  if (!revision.empty()) version += "." + revision.str();
  context.product_info.version = version;
  context.product_info.sku = context.product_identification.product_identification_number.view();
  program.display_count = static_cast<std::int16_t>(program.display_count + 1);
  context.locale_text = settings::LocaleText(language);
  program.launch_count = PlusOne(program.launch_count);

  StartDecision decision = AdministratorAndRegisteredCheck(command_line, context);
  if (decision == StartDecision::Run) decision = ReminderGate(command_line, context);

  settings::WriteClientProgramInfo(program, data_file, SourceKind::IniFile);
  settings::WriteProductInfo(context.product_info, data_file, SourceKind::IniFile);
  settings::WriteLocale(context.locale_text.c_str(), data_file);
  settings::WriteClientProgramInfo(program, data_file, SourceKind::IniFile);
  settings::FlushFile(data_file);
  return decision;
}

std::string ProductRegistryKey(const settings::ProductIdentification& identification) {
  std::string path = "SOFTWARE";
  for (std::string_view part : {identification.company.view(), identification.family.view(),
                                identification.product.view(), identification.version.view()}) {
    if (!part.empty()) path.append("\\").append(part);
  }
  path += "\\Vexa";
  // A path cut to fit would name another key; such a product gets no flags.
  return path.size() < kKeyPathLimit ? path : std::string();
}

void EndOfRun(const RegistrationContext& context) {
  const std::string key = ProductRegistryKey(context.product_identification);
  if (key.empty()) return;
  const settings::ClientProgramInfo& program = context.client_program_info;
  const bool unregistered = context.product_info.registered_flag == 0;
  SetRegistryDword(key, "registered activate", unregistered ? 1 : 0);
  const bool remind = unregistered && program.override_reminder_mode == 0 &&
                      program.reminder_display_count < context.launch_control.limit;
  SetRegistryDword(key, "reminder activate", remind ? 1 : 0);
}

}  // namespace app
