/*
 * Records the line number of each section header and of each key=value line in one settings file,
 * with each key grouped under the header above it. The constructor does all the work in a single
 * pass over the bytes. Find, KeyLine and SectionLine then search the stored sections in file
 * order, so a section or key written twice answers with its first occurrence. Only sections()
 * shows the later ones.
 */
#include "maker/settings_lines.h"

#include "platform/base/ascii_case.h"
#include "platform/profile/profile_document.h"

namespace maker {
namespace {

// Two names match when CompareIgnoringCase finds their TrimProfileBlanks forms equal, so "[ Bitmap
// ]" and "bitmap" name one section.
bool SameName(std::string_view a, std::string_view b) {
  return platform::CompareIgnoringCase(platform::TrimProfileBlanks(a), platform::TrimProfileBlanks(b)) == 0;
}

// The text of a UTF-16LE file with its mark: enough for names, which are ASCII.
std::string Utf16Text(std::string_view bytes) {
  std::string text;
  // Starts at 2 to skip the FF FE mark and reads two bytes per unit, low byte first. A lone last
  // byte is dropped, and any unit of 0x80 or more, surrogate halves included, becomes '?'.
  for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return text;
}

}  // namespace

SettingsLines::SettingsLines(std::string_view bytes) {
  std::string converted;
  // Only a UTF-16LE mark switches to conversion; converted keeps the text alive for as long as
  // bytes views it.
  if (bytes.substr(0, 2) == "\xFF\xFE") {
    converted = Utf16Text(bytes);
    bytes = converted;
  }
  // Counts every line from 1, blank and comment lines too, so a stored line is never 0 and 0 can
  // stand for absent.
  int number = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    ++number;
    const std::string_view line = platform::TrimProfileBlanks(bytes.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // Without a ']' the rest of the line is the name. "[bitmap]" gives close 7 and substr(1, 6),
      // "bitmap"; "[bitmap" gives the same.
      const std::string_view name = line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1);
      sections_.push_back({std::string(platform::TrimProfileBlanks(name)), number, {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    // Lines without '=' are skipped, and so are key lines that come before any header.
    if (equals == std::string_view::npos || sections_.empty()) continue;
    sections_.back().entries.push_back({std::string(platform::TrimProfileBlanks(line.substr(0, equals))), number});
  }
}

const SettingsLines::Section* SettingsLines::Find(std::string_view section) const {
  for (const Section& candidate : sections_) {
    if (SameName(candidate.name, section)) return &candidate;
  }
  return nullptr;
}

int SettingsLines::KeyLine(std::string_view section, std::string_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) return 0;
  for (const Entry& entry : found->entries) {
    // Within the first section of that name, the first key that matches wins.
    if (SameName(entry.key, key)) return entry.line;
  }
  return 0;
}

int SettingsLines::SectionLine(std::string_view section) const {
  const Section* found = Find(section);
  return found == nullptr ? 0 : found->line;
}

}  // namespace maker
