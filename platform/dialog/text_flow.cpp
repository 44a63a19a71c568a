#include "platform/dialog/text_flow.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Editors wrap at 72, 76, 78 or 80 columns; a text whose longest line holding
// a space is wider was not wrapped by one, and one narrower is mostly short lines.
constexpr std::size_t kNarrowestWrapColumn = 60;
constexpr std::size_t kWidestWrapColumn = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters, as the writer's editor counted columns.
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

bool IsBlankLine(std::string_view line) { return WithoutTrailingBlanks(line).empty(); }

std::string_view FirstWord(std::string_view line) {
  return line.substr(0, std::min(line.find(' '), line.find('\t')));
}

bool HoldsSpaceBetweenWords(std::string_view line) {
  line = WithoutTrailingBlanks(line);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line.find_first_of(" \t") != std::string_view::npos;
}

// "-", "*", "1.", "b)", "(iv)" and the like.
bool StartsListItem(std::string_view word) {
  static constexpr std::string_view kMarks[] = {
      "-", "*", "+", "\xE2\x80\xA2", "\xE2\x80\x93", "\xE2\x80\x94", "\xC2\xB7"};
  if (std::find(std::begin(kMarks), std::end(kMarks), word) != std::end(kMarks)) return true;
  const auto alphanumeric = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
  };
  if (word.size() >= 3 && word.size() <= 6 && word.front() == '(' && word.back() == ')') {
    return alphanumeric(word.substr(1, word.size() - 2));
  }
  if (word.size() < 2 || (word.back() != '.' && word.back() != ')')) return false;
  const std::string_view label = word.substr(0, word.size() - 1);
  const bool number = label.size() <= 3 &&
                      std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
  return number || (label.size() == 1 && alphanumeric(label));
}

// The lines without their line ends; the last may be empty.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(text);
      return lines;
    }
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end + 1);
  }
}

std::size_t WrapColumn(const std::vector<std::string_view>& lines) {
  std::size_t widest = 0;
  for (const std::string_view line : lines) {
    if (HoldsSpaceBetweenWords(line)) widest = std::max(widest, Width(WithoutTrailingBlanks(line)));
  }
  return widest >= kNarrowestWrapColumn && widest <= kWidestWrapColumn ? widest : 0;
}

// Whether the editor ended `line` only because `next`'s first word did not fit.
bool EndsSoftly(std::string_view line, std::string_view next, std::size_t column) {
  if (IsBlankLine(line) || next.empty() || IsBlank(next.front())) return false;
  const std::string_view word = FirstWord(next);
  if (StartsListItem(word)) return false;
  return Width(WithoutTrailingBlanks(line)) + 1 + Width(word) > column;
}

std::string BreakLongLines(std::string_view text, std::size_t longest_line) {
  std::string shown;
  shown.reserve(text.size() + text.size() / longest_line + 1);
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    while (line.size() > longest_line) {
      std::size_t cut = line.rfind(' ', longest_line);
      if (cut != std::string_view::npos && cut > 0) {
        shown.append(line.substr(0, cut));
        line.remove_prefix(cut + 1);
      } else {
        cut = longest_line;
        while (cut > 0 && IsContinuation(line[cut])) --cut;
        if (cut == 0) {  // a limit shorter than the first character: that character whole
          cut = 1;
          while (cut < line.size() && IsContinuation(line[cut])) ++cut;
          if (cut == line.size()) break;  // what is left is that one character
        }
        shown.append(line.substr(0, cut));
        line.remove_prefix(cut);
      }
      shown += '\n';
    }
    shown.append(line);
    if (end < text.size()) shown += '\n';
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return shown;
}

}  // namespace

std::size_t WrapColumn(std::string_view text) { return WrapColumn(Lines(text)); }

std::string TextForReading(std::string_view text, std::size_t longest_line) {
  const std::vector<std::string_view> lines = Lines(text);
  const std::size_t column = WrapColumn(lines);
  std::string flowed;
  flowed.reserve(text.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    flowed.append(lines[i]);
    if (i + 1 == lines.size()) break;
    if (column != 0 && EndsSoftly(lines[i], lines[i + 1], column)) {
      if (!IsBlank(lines[i].back())) flowed += ' ';
    } else {
      flowed += '\n';
    }
  }
  return BreakLongLines(flowed, std::max<std::size_t>(longest_line, 1));
}

}  // namespace platform
