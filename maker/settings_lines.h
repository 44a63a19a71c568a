// Where each section header and key of a settings file stands, for the lines a
// report names and for what the values alone do not show: a section or key
// written twice, of which a run reads only the first. Names are compared as
// the profile calls compare them. A UTF-16 file is read as its UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace maker {

class SettingsLines {
 public:
  struct Entry {
    std::string key;  // as written, blanks trimmed
    int line = 0;
  };
  struct Section {
    std::string name;
    int line = 0;
    std::vector<Entry> entries;
  };

  SettingsLines() = default;
  explicit SettingsLines(std::string_view bytes);

  // Every header in file order, a repeated one each time.
  [[nodiscard]] const std::vector<Section>& sections() const { return sections_; }
  // The first header of that name, or null.
  [[nodiscard]] const Section* Find(std::string_view section) const;
  // The line of the key in the first section of that name; 0 when absent.
  [[nodiscard]] int KeyLine(std::string_view section, std::string_view key) const;
  [[nodiscard]] int SectionLine(std::string_view section) const;

 private:
  std::vector<Section> sections_;
};

}  // namespace maker
