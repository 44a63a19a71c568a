/*
 * Renders one CheckReport in two forms. ReportText groups findings by severity, then lists setting
 * values and data files, and ends with a count line. ReportJson writes every field, with one
 * object per finding, setting and data file. Text output passes values through Shown so control
 * bytes do not reach the terminal, and JSON output passes every string through JsonString. Both
 * read their counts through Count, which scans all findings on each call.
 */
#include "maker/check_report.h"

#include <cstdio>

#include "maker/text_encoding.h"

namespace maker {
namespace {

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  // Reached only for a value outside the three enumerators that the switch names.
  return "";
}

std::string Plural(int count, const char* word) {
  // (1, "error") gives "1 error", and (0, "error") gives "0 errors".
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The file's name relative to the product folder when it lies inside it.
std::string ShortName(const std::string& file, const std::string& folder) {
  // The folder must be a prefix, followed by '/' and at least one more character. With folder
  // "/p", "/p/a.txt" gives "a.txt", while "/pq/a" and "/p/" are returned whole.
  if (!folder.empty() && file.size() > folder.size() + 1 && file.compare(0, folder.size(), folder) == 0 &&
      file[folder.size()] == '/') {
    return file.substr(folder.size() + 1);
  }
  return file;
}

// What the maker's terminal shows of a value: control characters as \xNN.
std::string Shown(std::string_view value) {
  std::string shown;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Only bytes below 0x20 and DEL are escaped, and bytes of 0x80 and above pass unchanged; byte
    // 0x1B becomes the four characters \x1B.
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

void CheckReport::Add(Severity severity, std::string code, std::string file, int line, std::string message,
                      std::string fix) {
  // Findings keep their order of addition, and both reports keep that order within each severity.
  findings.push_back({severity, std::move(code), std::move(file), line, std::move(message), std::move(fix)});
}

int CheckReport::Count(Severity severity) const {
  int count = 0;
  for (const Finding& finding : findings) count += finding.severity == severity ? 1 : 0;
  return count;
}

std::string ReportText(const CheckReport& report) {
  std::string text;
  text += "Product folder: " + Shown(report.product_folder) + "\n";
  text += "Settings file:  " + (report.settings_file.empty() ? std::string("none") : Shown(report.settings_file)) +
          "\n";
  const struct {
    Severity severity;
    const char* title;
  } groups[] = {{Severity::Error, "Errors"}, {Severity::Warning, "Warnings"}, {Severity::Note, "Notes"}};
  for (const auto& group : groups) {
    const int count = report.Count(group.severity);
    // A severity with no findings gets no heading, so a report without warnings shows no
    // "Warnings" line.
    if (count == 0) continue;
    text += "\n" + std::string(group.title) + " (" + std::to_string(count) + ")\n";
    for (const Finding& finding : report.findings) {
      if (finding.severity != group.severity) continue;
      std::string where = ShortName(finding.file, report.product_folder);
      if (finding.line > 0) where += ":" + std::to_string(finding.line);
      // A finding with neither file nor line prints without a location prefix. The line is
      // appended only when positive, as in "a.ini:12".
      text += "  " + (where.empty() ? std::string() : Shown(where) + ": ") + Shown(finding.message) + "\n";
      if (!finding.fix.empty()) text += "      -> " + Shown(finding.fix) + "\n";
    }
  }
  if (!report.values.empty()) {
    text += "\nSettings a run uses\n";
    std::string section;
    for (const SettingValue& value : report.values) {
      // A heading is written whenever the section differs from the previous value's, so values
      // from one section must be adjacent or that section's heading is written again.
      if (value.section != section) {
        section = value.section;
        text += "  [" + section + "]\n";
      }
      text += "    " + value.key + " = ";
      // An unread key shows no value and no source, since no value applies to it.
      if (!value.read) {
        text += "(not read with these settings)\n";
        continue;
      }
      text += "\"" + Shown(value.value) + "\"";
      text += value.from_file ? " (line " + std::to_string(value.line) + ")\n" : " (default)\n";
    }
  }
  if (!report.data_files.empty()) {
    text += "\nData files a run records in (system root " + Shown(report.system_root) + ")\n";
    for (const DataFileState& file : report.data_files) {
      text += "  " + file.level + " level: " + Shown(file.path) + (file.exists ? " (exists, " : " (not yet made, ") +
              (file.writable ? "writable)\n" : "NOT writable)\n");
    }
  }
  text += "\nResult: " + Plural(report.Count(Severity::Error), "error") + ", " +
          Plural(report.Count(Severity::Warning), "warning") + ", " + Plural(report.Count(Severity::Note), "note") +
          "\n";
  return text;
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // The lead byte sets the length: 0xF0 and above gives 4, 0xE0 and above gives 3, anything else
    // 2. "é", stored as C3 A9, is copied unchanged.
    if (byte >= 0x80) {
      // A whole UTF-8 sequence is copied; a byte that starts none becomes U+FFFD.
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      const std::string_view sequence = text.substr(at, length);
      if (sequence.size() < length || FirstNonUtf8Byte(sequence)) {
        json += "\\ufffd";
        // Only the one byte is replaced, so the bytes after it are examined again as a possible
        // start. A sequence cut off by the end of the text also becomes U+FFFD.
        ++at;
        continue;
      }
      json.append(sequence);
      at += length;
      continue;
    }
    switch (byte) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          json += escaped;
        } else {
          json += static_cast<char>(byte);
        }
    }
    ++at;
  }
  return json + "\"";
}

std::string ReportJson(const CheckReport& report) {
  std::string json = "{\n";
  json += "  \"product_folder\": " + JsonString(report.product_folder) + ",\n";
  json += "  \"settings_file\": " + JsonString(report.settings_file) + ",\n";
  json += "  \"errors\": " + std::to_string(report.Count(Severity::Error)) + ",\n";
  json += "  \"warnings\": " + std::to_string(report.Count(Severity::Warning)) + ",\n";
  json += "  \"notes\": " + std::to_string(report.Count(Severity::Note)) + ",\n";
  json += "  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    // The separator goes before every element after the first, so no trailing comma is written.
    json += i == 0 ? "\n" : ",\n";
    json += "    {\"severity\": \"" + std::string(SeverityName(finding.severity)) + "\", \"code\": " +
            JsonString(finding.code) + ", \"file\": " + JsonString(finding.file) +
            ", \"line\": " + std::to_string(finding.line) + ", \"message\": " + JsonString(finding.message) +
            ", \"fix\": " + JsonString(finding.fix) + "}";
  }
  // An empty list closes on the same line as "[]", and a filled one closes on its own indented
  // line.
  json += report.findings.empty() ? "],\n" : "\n  ],\n";
  json += "  \"settings\": [";
  for (std::size_t i = 0; i < report.values.size(); ++i) {
    const SettingValue& value = report.values[i];
    json += i == 0 ? "\n" : ",\n";
    json += "    {\"section\": " + JsonString(value.section) + ", \"key\": " + JsonString(value.key) +
            ", \"read\": " + (value.read ? "true" : "false");
    // Value, source and line appear only for a read key, so an unread key's object has three
    // members.
    if (value.read) {
      json += ", \"value\": " + JsonString(value.value) + ", \"source\": \"" +
              (value.from_file ? "file" : "default") + "\", \"line\": " + std::to_string(value.line);
    }
    json += "}";
  }
  json += report.values.empty() ? "],\n" : "\n  ],\n";
  json += "  \"system_root\": " + JsonString(report.system_root) + ",\n";
  json += "  \"data_files\": [";
  for (std::size_t i = 0; i < report.data_files.size(); ++i) {
    const DataFileState& file = report.data_files[i];
    json += i == 0 ? "\n" : ",\n";
    json += "    {\"level\": " + JsonString(file.level) + ", \"path\": " + JsonString(file.path) +
            ", \"exists\": " + (file.exists ? "true" : "false") + ", \"writable\": " +
            (file.writable ? "true" : "false") + "}";
  }
  // The last member takes no comma, which keeps the object valid JSON.
  json += report.data_files.empty() ? "]\n" : "\n  ]\n";
  return json + "}\n";
}

}  // namespace maker
