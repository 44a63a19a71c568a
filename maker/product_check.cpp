/*
 * Checks a product folder and collects findings in a CheckReport. CheckProduct makes the folder
 * the current directory, reads and parses the settings file, checks its encoding, replays how a
 * run reads the product, and then calls each check step in a fixed order; all the steps share one
 * CheckContext that writes into the report. Values are checked by reading each key again through
 * the same profile calls a run uses, so every message shows the value a run would actually get
 * beside the text that was written. The file's own sections and keys are then compared with the
 * reference to find duplicates, unknown names and keys a run skips. The previous directory is
 * restored at the end.
 */
#include "maker/product_check.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "maker/check_steps.h"
#include "maker/settings_reference.h"
#include "maker/text_encoding.h"
#include "platform/base/ascii_case.h"
#include "platform/files/paths.h"
#include "platform/profile/private_profile.h"
#include "platform/profile/profile_document.h"

namespace maker {
namespace {

namespace fs = std::filesystem;

// A settings file is a few kilobytes; one this large is some other file.
constexpr std::uintmax_t kLargestSettingsFile = 1 << 20;

// Names are matched ignoring case and surrounding blanks, as the profile reads match them.
bool SameName(std::string_view a, std::string_view b) {
  return platform::CompareIgnoringCase(platform::TrimProfileBlanks(a), platform::TrimProfileBlanks(b)) == 0;
}

// The file's bytes, or a reason why a run cannot read it as a settings file.
std::optional<std::string> ReadSettingsBytes(CheckContext& context) {
  // Tested in order (status error, folder, other non-regular file, oversize), and the first that
  // applies becomes the problem.
  const std::string& path = context.settings_path;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  std::string problem;
  if (error) {
    problem = error == std::errc::too_many_symbolic_link_levels
                  ? "is a link that leads in a circle: a run finds it but reads no settings from it"
                  : "cannot be examined (" + error.message() + "): a run reads no settings from it";
  } else if (fs::is_directory(status)) {
    problem = "is a folder, not a file: a run finds it but reads no settings from it";
  } else if (!fs::is_regular_file(status)) {
    problem = "is not a regular file: a run reads no settings from it";
  } else if (const std::uintmax_t size = fs::file_size(path, error); !error && size > kLargestSettingsFile) {
    // Whole megabytes by integer division: a file of 1.5 MiB is reported as "1 MB".
    problem = "holds " + std::to_string(size / (1 << 20)) + " MB: that is no settings file, which takes a "
              "few kilobytes";
  }
  if (problem.empty()) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only bad() marks failure; reaching end of file while reading everything is expected.
    if (!file.bad()) {
      // Any text encoding is accepted here; CheckSettingsEncoding reports on it separately.
      if (DetectEncoding(bytes) != TextEncoding::Binary) return bytes;
      problem = "holds zero bytes: it is a binary file, not a settings file";
    } else {
      problem = "cannot be read";
    }
  }
  context.Add(Severity::Error, "settings-unreadable", path, 0, "The settings file " + problem + ".",
              "Make " + fs::path(path).filename().string() + " a text file of [sections] and key=value lines; "
              "vexa-register --new-product writes one to start from.");
  return std::nullopt;
}

void CheckSettingsEncoding(CheckContext& context, std::string_view bytes) {
  const TextEncoding encoding = DetectEncoding(bytes);
  if (encoding == TextEncoding::Utf8WithMark) {
    // Names the first section parsed, or none when the file has no sections.
    const std::string first = context.lines.sections().empty() ? "" : context.lines.sections().front().name;
    context.Add(Severity::Error, "settings-encoding", context.settings_path, 1,
                "The file starts with a UTF-8 byte-order mark, which a run takes for part of the first line: the "
                "section [" + first + "] is never read.",
                "Save the file as UTF-8 without a byte-order mark.");
  } else if (encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian) {
    context.Add(Severity::Warning, "settings-encoding", context.settings_path, 0,
                std::string("The file is ") + EncodingName(encoding) +
                    "; the program's files are UTF-8, and editors and this reference expect it.",
                "Save the file as UTF-8.");
  } else if (encoding == TextEncoding::NotUtf8) {
    // Detection as NotUtf8 implies there is a first bad byte; its offset becomes the line number
    // reported.
    const std::size_t at = *FirstNonUtf8Byte(bytes);
    context.Add(Severity::Warning, "settings-encoding", context.settings_path, LineAt(bytes, at),
                "The file is not UTF-8 from this line on (a file saved in another code page?): its names show as "
                "replacement characters on the pages.",
                "Save the file as UTF-8.");
  }
}

// The text a run takes from a read of the settings file, read again through the profile calls.
std::string ValueTaken(const platform::ProfileRead& read, const SettingKey& row) {
  // Narrowed as the program stores the value: a Short of 40000 becomes -25536, and a ColourIndex
  // of 300 becomes 44.
  if (read.kind == platform::ProfileReadKind::Integer) {
    const auto value = static_cast<std::int32_t>(platform::GetPrivateProfileIntA(
        read.section.c_str(), read.key.c_str(), std::atoi(read.default_value.c_str()), read.file.c_str()));
    switch (row.type) {
      case ValueType::Short:
        return std::to_string(static_cast<std::int16_t>(value));
      case ValueType::ColourIndex:
        return std::to_string(static_cast<std::uint8_t>(value));
      default:
        return std::to_string(value);
    }
  }
  // Uses the buffer size the run used, at least 1, so any truncation matches; c_str then stops at
  // the first NUL. A size of 16 keeps at most 15 bytes.
  std::string buffer(std::max<platform::DWORD>(read.size, 1), '\0');
  platform::GetPrivateProfileStringA(read.section.c_str(), read.key.c_str(), read.default_value.c_str(),
                                     buffer.data(), static_cast<platform::DWORD>(buffer.size()), read.file.c_str());
  return buffer.c_str();
}

// The raw value without the quotes a read drops around it.
std::string_view Unquoted(std::string_view value) {
  // Only a matching pair is removed: "abc" loses its quotes, but 'abc" is kept whole.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// An optional sign followed by at least one digit: "+" alone or "1.5" fails; blanks are trimmed by
// the caller.
bool IsPlainDecimal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Accepts text that merely starts with digits, such as "12px", for keys that read a leading
// number.
bool StartsWithNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// Splits at '|': "a||b" gives "a", "" and "b"; a trailing bar adds nothing; a null list gives no
// choices.
std::vector<std::string> Choices(const SettingKey& row) {
  std::vector<std::string> choices;
  std::string_view rest = row.choices == nullptr ? "" : row.choices;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    choices.emplace_back(rest.substr(0, bar));
    rest = bar == std::string_view::npos ? "" : rest.substr(bar + 1);
  }
  return choices;
}

// Stops at the first finding among non-decimal text, 16-bit wrap and 8-bit loss; only a cleanly
// taken number reaches the switch and range checks.
void CheckNumber(CheckContext& context, const SettingKey& row, std::string_view raw, const std::string& taken) {
  const std::string name = KeyName(row.section, row.key);
  const std::string_view text = platform::TrimProfileBlanks(Unquoted(raw));
  if (text.empty()) return;  // an empty value gives the default
  const bool leading_digits_count = row.type == ValueType::LeadingNumber;
  if (!IsPlainDecimal(text) && !(leading_digits_count && StartsWithNumber(text))) {
    // True for text such as "0x1F": a 0 followed by a base letter, with at least one more
    // character.
    const bool prefixed = text.size() > 2 && text[0] == '0' && std::string_view("xXoObB").find(text[1]) !=
                                                                    std::string_view::npos;
    context.AddAtKey(Severity::Warning, "not-a-number", row.section, row.key,
                     name + " = \"" + std::string(text) + "\" is not a decimal number: a run takes it as " + taken +
                         (prefixed ? " (a 0x, 0o or 0b prefix changes the base)." : "."),
                     "Write the number in decimal digits: " + std::string(row.key) + "=" + taken);
    return;
  }
  // Compares what was written with what was taken; a difference means narrowing changed it. A
  // Short of 70000 is taken as 4464.
  const long long written = std::strtoll(std::string(text).c_str(), nullptr, 10);
  const long long value = std::atoll(taken.c_str());
  if (row.type == ValueType::Short && written != value) {
    context.AddAtKey(Severity::Warning, "number-wraps", row.section, row.key,
                     name + " = " + std::string(text) + " does not fit 16 bits: a run takes it as " + taken + ".",
                     "Write a number from -32768 to 32767.");
    return;
  }
  if (row.type == ValueType::ColourIndex && written != value) {
    context.AddAtKey(Severity::Warning, "out-of-range", row.section, row.key,
                     name + " = " + std::string(text) + ": only the low 8 bits count, so a run takes it as " +
                         taken + ".",
                     "Write a number from 0 to 255.");
    return;
  }
  const std::vector<std::string> choices = Choices(row);
  // Range and choices use the taken value; numeric choices compare as text, so taken "2" must
  // equal a listed "2" exactly.
  const bool outside = (row.minimum && value < *row.minimum) || (row.maximum && value > *row.maximum) ||
                       (!choices.empty() && std::find(choices.begin(), choices.end(), taken) == choices.end());
  // Switch findings take precedence, so a switch's range is not reported as well.
  if (row.type == ValueType::ExactSwitch && value != 0 && value != 1) {
    context.AddAtKey(Severity::Warning, "exact-switch", row.section, row.key,
                     name + " = " + taken + " leaves it off: only exactly 1 turns it on.",
                     "Write " + std::string(row.key) + "=1 to turn it on, or 0.");
  } else if (row.type == ValueType::Switch && value != 0 && value != 1) {
    context.AddAtKey(Severity::Note, "switch-value", row.section, row.key,
                     name + " = " + taken + " turns it on, as any value but 0 does.");
  } else if (outside) {
    // The row decides whether an out-of-range value is an error or only a warning.
    context.AddAtKey(row.outside_range_fails ? Severity::Error : Severity::Warning, "out-of-range", row.section,
                     row.key, name + " = " + taken + " is outside " + RangeText(row) + ". " + row.behaviour,
                     "Write a value of " + RangeText(row) + ".");
  }
}

void CheckText(CheckContext& context, const SettingKey& row, std::string_view raw, const std::string& taken) {
  const std::string name = KeyName(row.section, row.key);
  const std::string_view text = Unquoted(raw);
  // limit counts the terminating byte, so a limit of 64 leaves room for 63 bytes of text.
  if (row.limit > 0 && text.size() > static_cast<std::size_t>(row.limit - 1)) {
    context.AddAtKey(Severity::Warning, "text-too-long", row.section, row.key,
                     name + " holds " + std::to_string(text.size()) + " bytes; a run keeps the first " +
                         std::to_string(taken.size()) + ": \"" + taken + "\".",
                     "Shorten it to at most " + std::to_string(row.limit - 1) + " bytes.");
  }
  const std::vector<std::string> choices = Choices(row);
  // An empty taken value skips the choice check; choices match ignoring case.
  if (!choices.empty() && !taken.empty() &&
      std::none_of(choices.begin(), choices.end(),
                   [&](const std::string& choice) { return platform::CompareIgnoringCase(choice, taken) == 0; })) {
    context.AddAtKey(Severity::Warning, "unknown-choice", row.section, row.key,
                     name + " = \"" + taken + "\" is none of " + RangeText(row) + ". " + row.behaviour,
                     "Write one of " + RangeText(row) + ".");
  }
}

}  // namespace

std::string KeyName(std::string_view section, std::string_view key) {
  return "[" + std::string(section) + "] " + std::string(key);
}

// The name is resolved against the current directory, which CheckProduct sets to the product
// folder.
std::string InFolder(const CheckContext&, std::string_view name) { return platform::FullPath(name); }

// Returns the first matching recorded read. Reads from the redirect file count only for [Product
// Identification], and only Text and Integer reads qualify.
const platform::ProfileRead* CheckContext::SettingsRead(std::string_view section, std::string_view key) const {
  for (const platform::ProfileRead& read : reading.reads) {
    const bool from_settings =
        read.file == settings_path || (!reading.redirect_file.empty() && read.file == reading.redirect_file &&
                                       SameName(read.section, "Product Identification"));
    if (from_settings && SameName(read.section, section) && SameName(read.key, key) &&
        (read.kind == platform::ProfileReadKind::Text || read.kind == platform::ProfileReadKind::Integer)) {
      return &read;
    }
  }
  return nullptr;
}

void CheckSettingsValues(CheckContext& context) {
  for (const SettingKey& row : SettingsReference()) {
    SettingValue value;
    value.section = row.section;
    value.key = row.key;
    const platform::ProfileRead* read = context.SettingsRead(row.section, row.key);
    if (read != nullptr) {
      value.read = true;
      value.from_file = read->value.has_value();
      value.value = ValueTaken(*read, row);
      // A line number is given only when the read came from the settings file itself, not from the
      // redirect file.
      value.line = read->file == context.settings_path ? context.Line(row.section, row.key) : 0;
      // Without a value the key was absent and the default was taken, so there is nothing written
      // to check.
      if (read->value) {
        if (row.type == ValueType::Text) CheckText(context, row, *read->value, value.value);
        else CheckNumber(context, row, *read->value, value.value);
      }
    }
    // Every reference row gets an entry, including keys that were never read.
    context.report.values.push_back(std::move(value));
  }

  // What the file holds that a run never reads.
  std::vector<std::string> seen;
  for (const SettingsLines::Section& section : context.lines.sections()) {
    // Folded, so [Bitmap] and [bitmap] count as the same section.
    const std::string folded = platform::FoldCase(section.name);
    if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
      // SectionLine gives the line of the first occurrence, which is the one a run reads.
      const int first = context.lines.SectionLine(section.name);
      context.Add(Severity::Warning, "duplicate-section", context.settings_path, section.line,
                  "[" + section.name + "] stands here a second time: a run reads only the first, on line " +
                      std::to_string(first) + ", and never the keys below this one.",
                  "Move these keys into the [" + section.name + "] on line " + std::to_string(first) + ".");
      continue;
    }
    seen.push_back(folded);
    // An unknown section's keys are not examined one by one.
    if (!IsKnownSection(section.name)) {
      const std::string nearest = NearestSection(section.name);
      context.Add(Severity::Warning, "unknown-section", context.settings_path, section.line,
                  "A run never reads the section [" + section.name + "].",
                  nearest.empty() ? "Remove it, or name a section of the reference (docs/product-settings.md)."
                                  : "Did you mean [" + nearest + "]?");
      continue;
    }
    // Holds the folded key names already seen in this section, to find repeats.
    std::vector<std::string> keys;
    for (const SettingsLines::Entry& entry : section.entries) {
      const std::string folded_key = platform::FoldCase(entry.key);
      const std::string name = KeyName(section.name, entry.key);
      if (std::find(keys.begin(), keys.end(), folded_key) != keys.end()) {
        context.Add(Severity::Warning, "duplicate-key", context.settings_path, entry.line,
                    name + " stands here a second time: a run reads only the first, on line " +
                        std::to_string(context.Line(section.name, entry.key)) + ".",
                    "Remove one of the two.");
        continue;
      }
      keys.push_back(folded_key);
      const SettingKey* row = FindSetting(section.name, entry.key);
      if (row == nullptr) {
        const std::string nearest = NearestKey(section.name, entry.key);
        context.Add(Severity::Warning, "unknown-key", context.settings_path, entry.line,
                    "A run never reads " + name + ".",
                    nearest.empty() ? "Remove it, or name a key of [" + section.name + "] (docs/product-settings.md)."
                                    : "Did you mean \"" + nearest + "\"? Write " + nearest + "=...");
      } else if (context.SettingsRead(row->section, row->key) == nullptr) {
        context.Add(Severity::Note, "not-read", context.settings_path, entry.line,
                    "With these settings a run does not read " + name + ". " + row->does + " " + row->behaviour);
      }
    }
  }
  // Each absent reference section is collected once, in reference order.
  std::vector<std::string> missing;
  for (const SettingKey& row : SettingsReference()) {
    if (context.lines.Find(row.section) == nullptr &&
        std::find(missing.begin(), missing.end(), row.section) == missing.end()) {
      missing.emplace_back(row.section);
    }
  }
  for (const std::string& section : missing) {
    if (section == "Register Options") continue;  // only older files need it
    context.Add(Severity::Note, "missing-section", context.settings_path, 0,
                "The file has no [" + section + "]: all its keys take their defaults.");
  }
}

void CheckIdentification(CheckContext& context) {
  const settings::ProductIdentification& id = context.reading.identification;
  const char* section = "Product Identification";
  // A missing redirect file ends this step, since the identification values below would all be
  // empty.
  if (!context.reading.redirect_file.empty() && !platform::FileExists(context.reading.redirect_file.c_str())) {
    context.AddAtKey(Severity::Error, "redirect-missing", section, "file redirect",
                     "file redirect names " + context.reading.redirect_file +
                         ", which does not exist: the product has no identification.",
                     "Name an existing file, or remove the key to read the identification from this file.");
    return;
  }
  // With every part empty, one error replaces the separate warnings below.
  if (id.company.empty() && id.family.empty() && id.product.empty() && id.version.empty() &&
      id.product_identification_number.empty()) {
    context.Add(Severity::Error, "no-identification", context.settings_path, context.lines.SectionLine(section),
                "The product has no identification: a run has no data file of its own, records nothing of its "
                "runs and sends a registration without the product.",
                "Write company, product, version and product identification number in [Product Identification].");
    return;
  }
  if (id.company.empty()) {
    context.AddAtKey(Severity::Warning, "no-company", section, "company",
                     "company is empty: the company-level data file is then the store's own VEXA.INI, shared by "
                     "every product that names no company.",
                     "Write the maker's name: company=...");
  }
  if (id.product_identification_number.empty()) {
    context.AddAtKey(Severity::Warning, "no-product-number", section, "product identification number",
                     "The product has no number: registrations arrive with an empty \"Serial Number\".",
                     "Write the product's number: product identification number=...");
  } else if (id.product_identification_number.view().size() > 15) {
    context.AddAtKey(Severity::Warning, "product-number-cut", section, "product identification number",
                     "Only the first 15 bytes of the product's number are recorded and sent: \"" +
                         std::string(id.product_identification_number.view().substr(0, 15)) + "\".",
                     "Shorten it to 15 bytes.");
  }
  if (context.reading.dialog.product_name.empty()) {
    context.AddAtKey(Severity::Warning, "no-product-name", "Vexa Dialog GUI", "Product Name",
                     "Product Name is empty: every page title reads \"Registration for \" with no name.",
                     "Write Product Name=... in [Vexa Dialog GUI].");
  }
  if (context.reading.dialog.company_name.empty()) {
    context.AddAtKey(Severity::Warning, "no-company-name", "Vexa Dialog GUI", "Company Name",
                     "Company Name is empty: the greeting and the privacy page name no maker.",
                     "Write Company Name=... in [Vexa Dialog GUI].");
  }
}

// The folder is made absolute first, so the paths in the report stay valid after the directory
// change.
CheckReport CheckProduct(const CheckOptions& options) {
  CheckReport report;
  report.product_folder = platform::FullPath(options.product_folder);
  std::error_code error;
  // An error from is_directory is treated as no folder; this early return comes before the
  // directory is changed.
  if (!fs::is_directory(report.product_folder, error)) {
    report.Add(Severity::Error, "no-folder", report.product_folder, 0, "There is no product folder here.",
               "Name the folder that holds the product's vexa32.ini.");
    return report;
  }
  // Saved here and restored at the end, after every step has run in the product folder.
  const std::string previous_directory = platform::FullPath(".");
  // A run works in the product's folder; every name the settings give is found there.
  platform::SetCurrentDirectoryA(report.product_folder.c_str());

  CheckContext context{report, report.product_folder, options.settings_file, {}, {}, options.online, {}};
  report.settings_file = options.settings_file;
  // Without a settings file every settings-based step is skipped, but CheckProductFolder still
  // runs.
  if (options.settings_file.empty()) {
    report.Add(Severity::Error, "no-settings-file", report.product_folder, 0,
               "There is no settings file: a run ends at once with exit status 255, showing nothing.",
               "Write vexa32.ini in the folder; vexa-register --new-product writes one to start from.");
  } else if (const std::optional<std::string> bytes = ReadSettingsBytes(context)) {
    // Order matters: the parsed lines come before the encoding check, which names the first
    // section, and the replayed run comes before the value and identification steps.
    context.lines = SettingsLines(*bytes);
    CheckSettingsEncoding(context, *bytes);
    context.reading = ReadProductAsARunDoes(context.settings_path);
    CheckSettingsValues(context);
    CheckIdentification(context);
    CheckPictures(context);
    CheckPrivacyText(context);
    CheckCountryTable(context);
    CheckMailFax(context);
    CheckLibraries(context);
    CheckInternetChannel(context);
    CheckModemChannel(context);
    CheckDataFiles(context);
  }
  // Runs whether or not the settings could be read.
  CheckProductFolder(context);
  platform::SetCurrentDirectoryA(previous_directory.c_str());
  return report;
}

}  // namespace maker
