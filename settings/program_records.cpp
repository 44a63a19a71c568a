#include "settings/program_records.h"

#include "platform/files/paths.h"
#include "settings/profile_fields.h"

namespace settings {
namespace {

enum class RecordKind { ClientProgram, Product };

template <typename Record, typename Write>
void SaveToLocations(const Record& record, const ProductIdentification& identification,
                     Flush flush, RecordKind kind, Write write) {
  char path[platform::kMaxPath];
  for (const DataFileLocation* location : kDataFileLocations) {
    if (!ResolveLocation(path, sizeof path, *location, identification)) continue;
    // The version level's directories were made at start-up.
    if (location != &kVersionLevel) CreateDirectoriesForFile(path);
    write(record, path, SourceKind::IniFile);
    // The product record skips the flush of the product level, as it always has.
    const bool skip_flush = kind == RecordKind::Product && location == &kProductLevel;
    if (flush == Flush::Yes && !skip_flush) FlushFile(path);
  }
}

}  // namespace

int ReadProductInfo(ProductInfo& record, const char* file, SourceKind kind) {
  if (kind != SourceKind::IniFile || !platform::FileExists(file)) return 0;
  const char* section = kProductInfoSection;
  int total = 0;
  total += ReadText(section, "VERSION", record.version.view(), record.version, file);
  total += ReadText(section, "SKU", record.sku.view(), record.sku, file);
  ReadInteger(section, "registered flag", record.registered_flag, record.registered_flag, file);
  total += ReadText(section, "revision", record.revision.view(), record.revision, file);
  return total;
}

void WriteProductInfo(const ProductInfo& record, const char* file, SourceKind kind) {
  if (kind != SourceKind::IniFile) return;
  const char* section = kProductInfoSection;
  WriteText(section, "VERSION", record.version, file);
  WriteText(section, "SKU", record.sku, file);
  WriteInteger(section, "registered flag", record.registered_flag, file);
  WriteText(section, "revision", record.revision, file);
}

int ReadClientProgramInfo(ClientProgramInfo& record, const char* settings_file,
                          const char* data_file, SourceKind kind) {
  if (kind != SourceKind::IniFile || !platform::FileExists(settings_file)) return 0;
  const char* section = kClientProgramSection;
  const char* settings = settings_file;
  int total = 0;
  total += ReadText(section, "vexa exe type", record.exe_type.view(), record.exe_type, settings);
  total += ReadText(section, "vexa exe version", record.exe_version.view(), record.exe_version,
                    settings);
  ReadInteger(section, "register count", 0, record.register_count, settings);
  ReadInteger(section, "launch count", 0, record.launch_count, settings);
  ReadInteger(section, "display count", 0, record.display_count, settings);
  ReadInteger(section, "No Vuvozeri", 0, record.no_vuvozeri, settings);
  total += ReadText(section, "modem trans result", record.modem_trans_result.view(),
                    record.modem_trans_result, settings);
  total += ReadText(section, "tcpip trans result", record.tcpip_trans_result.view(),
                    record.tcpip_trans_result, settings);
  total += ReadText(section, "print trans result", record.print_trans_result.view(),
                    record.print_trans_result, settings);
  total += ReadText(section, "program exit code", record.program_exit_code.view(),
                    record.program_exit_code, settings);
  total += ReadText(section, "transmit type", record.transmit_type.view(), record.transmit_type,
                    settings);
  ReadInteger(section, "reminder launch count", 0, record.reminder_launch_count, data_file);
  ReadInteger(section, "reminder display count", 0, record.reminder_display_count, data_file);
  ReadInteger(section, "activate reminder mode", 0, record.activate_reminder_mode, settings);
  ReadInteger(section, "override reminder mode", 0, record.override_reminder_mode, data_file);
  return total;
}

void WriteClientProgramInfo(const ClientProgramInfo& record, const char* file, SourceKind kind) {
  if (kind != SourceKind::IniFile) return;
  const char* section = kClientProgramSection;
  WriteText(section, "vexa exe type", record.exe_type, file);
  WriteText(section, "vexa exe version", record.exe_version, file);
  WriteInteger(section, "register count", record.register_count, file);
  WriteInteger(section, "launch count", record.launch_count, file);
  WriteInteger(section, "display count", record.display_count, file);
  WriteText(section, "modem trans result", record.modem_trans_result, file);
  WriteText(section, "tcpip trans result", record.tcpip_trans_result, file);
  WriteText(section, "print trans result", record.print_trans_result, file);
  WriteText(section, "program exit code", record.program_exit_code, file);
  WriteText(section, "transmit type", record.transmit_type, file);
  WriteInteger(section, "reminder launch count", record.reminder_launch_count, file);
  WriteInteger(section, "reminder display count", record.reminder_display_count, file);
  WriteInteger(section, "activate reminder mode", record.activate_reminder_mode, file);
  WriteInteger(section, "override reminder mode", record.override_reminder_mode, file);
}

int ReadDoSurvey(const char* settings_file) {
  return static_cast<int>(platform::GetPrivateProfileIntA(kClientProgramSection, "Do Survey", 0, settings_file));
}

int ReadShowAol(const char* settings_file) {
  return static_cast<int>(platform::GetPrivateProfileIntA(kClientProgramSection, "Show AOL", 0, settings_file));
}

void SaveClientProgramInfo(const ClientProgramInfo& record,
                           const ProductIdentification& identification, Flush flush) {
  SaveToLocations(record, identification, flush, RecordKind::ClientProgram, WriteClientProgramInfo);
}

void SaveProductInfo(const ProductInfo& record, const ProductIdentification& identification,
                     Flush flush) {
  SaveToLocations(record, identification, flush, RecordKind::Product, WriteProductInfo);
}

}  // namespace settings
