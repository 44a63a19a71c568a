// What the product checker found, and the two forms it is given in: plain text
// for the maker, JSON for a build pipeline. Errors are faults the product will
// show a customer, warnings are probably unintended, notes inform.
#pragma once

#include <string>
#include <vector>

namespace maker {

enum class Severity { Error, Warning, Note };

struct Finding {
  Severity severity = Severity::Note;
  std::string code;     // a stable name for pipelines, "unknown-key"
  std::string file;     // the file it concerns; empty for none
  int line = 0;         // its line in that file; 0 for none
  std::string message;  // what is wrong, or what was found
  std::string fix;      // what to write instead; empty when nothing is to be done
};

// The value a run uses for one key of the settings reference.
struct SettingValue {
  std::string section, key;
  bool read = false;       // false: this product's settings lead the program past the key
  bool from_file = false;  // true: the file gives it; false: the default
  std::string value;       // as the program takes it (an integer in decimal)
  int line = 0;
};

// One of the data files a run records in, on this machine.
struct DataFileState {
  std::string level;  // "version", "product", "company"
  std::string path;
  bool exists = false;
  bool writable = false;
};

struct CheckReport {
  std::string product_folder;
  std::string settings_file;
  std::vector<Finding> findings;
  std::vector<SettingValue> values;
  std::string system_root;
  std::vector<DataFileState> data_files;

  void Add(Severity severity, std::string code, std::string file, int line, std::string message,
           std::string fix = {});
  [[nodiscard]] int Count(Severity severity) const;
  // 0 without errors, 1 with.
  [[nodiscard]] int ExitStatus() const { return Count(Severity::Error) == 0 ? 0 : 1; }
};

[[nodiscard]] std::string ReportText(const CheckReport& report);
[[nodiscard]] std::string ReportJson(const CheckReport& report);

// `text` as a JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
[[nodiscard]] std::string JsonString(std::string_view text);

}  // namespace maker
