// The settings reference: every section and key of a product's settings file
// that the program reads, with its type, default, range and effect. The
// checker judges a product's values by it, --new-product writes a settings file
// from it, and docs/product-settings.md is generated from it. A test runs the
// program's readers and fails when they read a key this table lacks, or when
// the table lists a key that nothing reads.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace maker {

// How the program takes a value.
enum class ValueType {
  Text,          // cut to the limit, minus one byte for the terminator
  Integer,       // signed 32-bit decimal; text that is not a number reads as 0
  Short,         // the same, then kept in 16 bits: 40000 becomes -25536
  ColourIndex,   // the same, then only the low 8 bits count: 256 is 0
  LeadingNumber, // text whose leading decimal digits count: "9600 baud" is 9600
  Switch,        // an integer; any value but 0 turns it on
  ExactSwitch,   // an integer; only exactly 1 turns it on
};

struct SettingKey {
  const char* section;
  const char* key;
  ValueType type;
  int limit;                  // a text's buffer: at most limit - 1 bytes are kept; 0 for numbers
  const char* default_value;  // what a missing key gives, as the reference states it
  std::optional<long> minimum, maximum;
  const char* choices;        // the values that mean something, "|" between them; null when any
  const char* does;           // what it does
  const char* behaviour;      // how it is read and what odd values do
  bool outside_range_fails;   // a value outside the range or the choices makes its channel fail
};

// Every key, section by section in the order a settings file lists them.
[[nodiscard]] std::span<const SettingKey> SettingsReference();

// The row of a key, names compared as the profile calls compare them (blanks
// around a name and letter case do not count); null when the table lacks it.
[[nodiscard]] const SettingKey* FindSetting(std::string_view section, std::string_view key);
[[nodiscard]] bool IsKnownSection(std::string_view section);

// The known name closest to `name` by edits, letter case ignored, when it is
// close enough to be a typing fault ("Do Servey" -> "Do Survey"); empty otherwise.
[[nodiscard]] std::string NearestKey(std::string_view section, std::string_view key);
[[nodiscard]] std::string NearestSection(std::string_view section);

// The type as the reference names it ("text of at most 127 bytes", "integer").
[[nodiscard]] std::string TypeText(const SettingKey& row);
// The range as the reference states it; empty when any value goes.
[[nodiscard]] std::string RangeText(const SettingKey& row);

}  // namespace maker
