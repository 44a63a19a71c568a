// The checker's steps, each over one part of a product, and what they share:
// the report, the settings file's bytes and lines, and the product as the
// program's readers read it.
#pragma once

#include <string>
#include <vector>

#include "maker/check_report.h"
#include "maker/product_reading.h"
#include "maker/settings_lines.h"

namespace maker {

struct CheckContext {
  CheckReport& report;
  std::string folder;         // the product's folder, the run's current directory
  std::string settings_path;  // the settings file a run reads
  SettingsLines lines;
  ProductReading reading;
  bool online = false;
  // The codes of the countries the customer can choose, from the country table.
  std::vector<std::string> country_codes;

  // The line of a key of the settings file (or of the identification's own file).
  [[nodiscard]] int Line(std::string_view section, std::string_view key) const { return lines.KeyLine(section, key); }
  // The first read of the key in the settings file, or null when a run does not read it.
  [[nodiscard]] const platform::ProfileRead* SettingsRead(std::string_view section, std::string_view key) const;
  void Add(Severity severity, std::string code, std::string file, int line, std::string message,
           std::string fix = {}) {
    report.Add(severity, std::move(code), std::move(file), line, std::move(message), std::move(fix));
  }
  // A finding about a key of the settings file, placed at its line.
  void AddAtKey(Severity severity, std::string code, std::string_view section, std::string_view key,
                std::string message, std::string fix = {}) {
    Add(severity, std::move(code), settings_path, Line(section, key), std::move(message), std::move(fix));
  }
};

// "[section] key"
[[nodiscard]] std::string KeyName(std::string_view section, std::string_view key);
// A path as a run resolves a name the settings give: against the product's folder.
[[nodiscard]] std::string InFolder(const CheckContext& context, std::string_view name);

void CheckSettingsValues(CheckContext& context);
void CheckIdentification(CheckContext& context);
void CheckPictures(CheckContext& context);
void CheckPrivacyText(CheckContext& context);
void CheckCountryTable(CheckContext& context);
void CheckMailFax(CheckContext& context);
void CheckLibraries(CheckContext& context);
void CheckInternetChannel(CheckContext& context);
void CheckModemChannel(CheckContext& context);
void CheckDataFiles(CheckContext& context);
void CheckProductFolder(CheckContext& context);

}  // namespace maker
