#include "maker/settings_doc.h"

#include "maker/settings_reference.h"

namespace maker {
namespace {

std::string Cell(std::string_view text) {
  std::string cell;
  for (const char c : text) {
    if (c == '|') cell += "\\|";
    else cell += c;
  }
  return cell;
}

}  // namespace

std::string SettingsReferenceMarkdown() {
  std::string page =
      "<!-- Generated from maker/settings_reference.cpp by `cmake --build build --target product_settings_doc`; "
      "do not edit. -->\n"
      "# The product's settings file\n\n"
      "Every section and key of `vexa32.ini` that the registration program reads, what it does, and what a "
      "missing key gives. The program reads the file as an INI file: `[section]` lines, then `key=value` lines; "
      "names are compared without regard to letter case or the blanks around them, a value loses the blanks and "
      "one pair of matching quotes around it, and lines that start with `;` are comments. The file is UTF-8 "
      "without a byte-order mark. A section or key written twice is read only where it stands first.\n\n"
      "A missing key, and one whose value is empty, gives the default. An integer is read from its leading "
      "decimal digits after an optional sign (`0x`, `0o` and `0b` change the base); a value that starts "
      "otherwise reads as 0. A text longer than its limit is cut.\n\n"
      "`vexa-register --check` reports the value each key has in a product, and every key the program does not "
      "read with the nearest one it does; `vexa-register --new-product` writes a settings file with every key "
      "below.\n";
  std::string section;
  for (const SettingKey& row : SettingsReference()) {
    if (row.section != section) {
      section = row.section;
      page += "\n## [" + section + "]\n\n";
      page += "| key | type | default | range | what it does | how it is read |\n";
      page += "|---|---|---|---|---|---|\n";
    }
    const std::string default_value = row.default_value[0] == '\0' ? "empty" : "`" + std::string(row.default_value) + "`";
    const std::string range = RangeText(row);
    page += "| `" + Cell(row.key) + "` | " + TypeText(row) + " | " +
            (std::string_view(row.default_value).find(' ') != std::string_view::npos ? Cell(row.default_value)
                                                                                     : Cell(default_value)) +
            " | " + (range.empty() ? std::string("any") : Cell(range)) + " | " + Cell(row.does) + " | " +
            Cell(row.behaviour) + " |\n";
  }
  return page;
}

}  // namespace maker
