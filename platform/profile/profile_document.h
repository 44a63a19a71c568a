// One profile (INI) file held as its lines, so that an edit changes only the
// lines it touches and keeps comments, blank lines, order and line ends.
// Parsing and lookups follow the Win32 profile rules; file access is elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/ascii_case.h"

namespace platform {

class ProfileDocument {
 public:
  ProfileDocument() = default;

  // Any bytes parse: lines without "=" or "]" are kept and ignored by lookups.
  [[nodiscard]] static ProfileDocument Parse(std::string_view bytes);
  [[nodiscard]] std::string Serialize() const;

  // Names are matched without regard to ASCII case, after trimming blanks.
  [[nodiscard]] bool HasSection(std::string_view section) const;
  // The raw value of the first matching entry, blanks trimmed, quotes kept;
  // nullopt when the section, the key or its "=" is missing.
  [[nodiscard]] std::optional<std::string_view> Value(std::string_view section,
                                                      std::string_view key) const;
  [[nodiscard]] std::vector<std::string_view> SectionNames() const;
  // Keys of the first matching section that have an "=", in file order.
  [[nodiscard]] std::vector<std::string_view> KeyNames(std::string_view section) const;

  // Edits return true when the document changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  bool AddSection(std::string_view section);

 private:
  enum class LineKind { Other, Section, Entry };
  struct Line {
    std::string raw;        // the line as stored, without its line end
    std::string end;        // its own line end: "\r\n", "\n" or none on a last line
    LineKind kind = LineKind::Other;
    std::size_t name_begin = 0, name_length = 0;    // section or key name within raw
    std::size_t value_begin = 0, value_length = 0;  // entry value within raw
    [[nodiscard]] std::string_view Name() const;
    [[nodiscard]] std::string_view RawValue() const;
  };
  struct SectionIndex {
    std::size_t header = 0;  // line of the header
    std::size_t end = 0;     // one past the section's last line
    std::unordered_map<std::string, std::size_t> keys;  // folded key -> first entry line
  };

  static Line ClassifyLine(std::string raw);
  void Reindex();
  [[nodiscard]] const SectionIndex* FindSection(std::string_view section) const;
  void InsertLine(std::size_t at, std::string raw);

  std::vector<Line> lines_;
  std::string line_end_ = "\r\n";  // what new lines end with: the file's own style
  bool byte_order_mark_ = false;
  std::vector<std::string> section_order_;                       // folded names, first occurrences
  std::unordered_map<std::string, SectionIndex> sections_;
};

// Blanks as the profile parser trims them (space, tab, CR, LF, VT, FF and Ctrl-Z).
[[nodiscard]] bool IsProfileBlank(char c);
[[nodiscard]] std::string_view TrimProfileBlanks(std::string_view text);

}  // namespace platform
