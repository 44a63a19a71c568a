// The checker's readings of a product's text files: any bytes give lines,
// sections and keys without a crash; the first byte that is not UTF-8 is where
// valid text ends; the report's JSON of any text is valid UTF-8 JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "maker/check_report.h"
#include "maker/library_check.h"
#include "maker/settings_lines.h"
#include "maker/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const maker::SettingsLines lines(bytes);
  for (const maker::SettingsLines::Section& section : lines.sections()) {
    if (lines.SectionLine(section.name) <= 0 || lines.SectionLine(section.name) > section.line) std::abort();
    for (const maker::SettingsLines::Entry& entry : section.entries) {
      if (entry.line <= section.line) std::abort();
    }
  }
  const auto first_bad = maker::FirstNonUtf8Byte(bytes);
  if (first_bad && (*first_bad >= size || maker::FirstNonUtf8Byte(bytes.substr(0, *first_bad)))) std::abort();
  const std::string json = maker::JsonString(bytes);
  if (maker::FirstNonUtf8Byte(json) || json.find('\0') != std::string::npos) std::abort();
  (void)maker::DetectEncoding(bytes);
  (void)maker::DecodeFields(bytes);
  return 0;
}
