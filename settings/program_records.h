// What the program knows of the product ("Product Info (Vexa)") and of its own
// runs ("Vexa Client Program Info"): readers, writers, and the save procedures
// that store both in the three data-file locations at the end of a run.
#pragma once

#include <cstdint>

#include "platform/base/fixed_text.h"
#include "settings/product_identification.h"
#include "settings/source_kind.h"

namespace settings {

using platform::FixedText;

inline constexpr char kProductInfoSection[] = "Product Info (Vexa)";
inline constexpr char kClientProgramSection[] = "Vexa Client Program Info";

// "transmit type": set by each channel as it starts, so after a completed
// registration it names the channel that completed it.
inline constexpr char kTransmitTypeInternet[] = "IP";
inline constexpr char kTransmitTypeModem[] = "MODEM";
inline constexpr char kTransmitTypePrint[] = "PRINT";

struct ProductInfo {
  FixedText<64> version;
  FixedText<16> sku;
  std::int32_t registered_flag = 0;
  FixedText<8> revision;
};

struct ClientProgramInfo {
  FixedText<32> exe_type;
  FixedText<32> exe_version;
  std::int32_t launch_count = 0;
  std::int16_t display_count = 0;
  std::int32_t register_count = 0;
  FixedText<64> modem_trans_result;
  FixedText<64> tcpip_trans_result;
  FixedText<64> print_trans_result;
  FixedText<64> program_exit_code;
  FixedText<32> transmit_type;
  std::int32_t reminder_launch_count = 0;
  std::int32_t reminder_display_count = 0;
  std::int32_t activate_reminder_mode = 0;
  std::int32_t override_reminder_mode = 0;
  std::int32_t no_vuvozeri = 0;  // a product setting: read, never written
};

// Each missing key keeps the member's value. Returns the characters of the
// three text reads, or 0 (record untouched) when the file does not exist.
int ReadProductInfo(ProductInfo& record, const char* file, SourceKind kind);
void WriteProductInfo(const ProductInfo& record, const char* file, SourceKind kind);

// Most keys come from the settings file; the reminder counters and the
// override come from the data file. Returns the characters of the seven text
// reads, or 0 (record untouched) when the settings file does not exist.
int ReadClientProgramInfo(ClientProgramInfo& record, const char* settings_file,
                          const char* data_file, SourceKind kind);
// Writes the fourteen stored keys, all into `file`.
void WriteClientProgramInfo(const ClientProgramInfo& record, const char* file, SourceKind kind);

// The driver's switches in "Vexa Client Program Info" of the settings file: the
// questionnaire step ("Do Survey") and the final offer page ("Show AOL") run
// only when the value is exactly 1. Absent keys read as 0.
[[nodiscard]] int ReadDoSurvey(const char* settings_file);
[[nodiscard]] int ReadShowAol(const char* settings_file);

// Store the record at the version, product and company levels, creating the
// directories of the last two; failures are ignored.
void SaveClientProgramInfo(const ClientProgramInfo& record,
                           const ProductIdentification& identification, Flush flush);
void SaveProductInfo(const ProductInfo& record, const ProductIdentification& identification,
                     Flush flush);

}  // namespace settings
