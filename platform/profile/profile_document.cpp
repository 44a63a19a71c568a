#include "platform/profile/profile_document.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A name or value ends at a NUL byte, as it would in the C string a caller gets.
std::string_view CutAtNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool IsBlankLine(std::string_view raw) { return TrimProfileBlanks(raw).empty(); }

// Line breaks inside a written name or value would start new lines of the file.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimProfileBlanks(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view ProfileDocument::Line::Name() const {
  return std::string_view(raw).substr(name_begin, name_length);
}

std::string_view ProfileDocument::Line::RawValue() const {
  return std::string_view(raw).substr(value_begin, value_length);
}

ProfileDocument::Line ProfileDocument::ClassifyLine(std::string raw) {
  Line line;
  line.raw = std::move(raw);
  const std::string_view text(line.raw);
  std::size_t begin = 0;
  while (begin < text.size() && IsProfileBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsProfileBlank(text[end - 1])) --end;
  if (begin == end) return line;

  auto set_name = [&line, &text](std::size_t from, std::size_t to) {
    const std::string_view name =
        TrimProfileBlanks(CutAtNul(TrimProfileBlanks(text.substr(from, to - from))));
    line.name_begin = name.empty() ? from : static_cast<std::size_t>(name.data() - text.data());
    line.name_length = name.size();
  };

  if (text[begin] == '[') {
    const std::size_t close = text.find(']', begin + 1);
    if (close != std::string_view::npos) {
      line.kind = LineKind::Section;
      set_name(begin + 1, close);
      return line;
    }
    // A header without "]" is read as an ordinary line, as Windows does.
  }
  if (text[begin] == ';') return line;  // comment
  const std::size_t equals = text.find('=', begin);
  if (equals == std::string_view::npos || equals >= end) return line;
  line.kind = LineKind::Entry;
  set_name(begin, equals);
  std::size_t value_begin = equals + 1;
  while (value_begin < end && IsProfileBlank(text[value_begin])) ++value_begin;
  line.value_begin = value_begin;
  line.value_length = CutAtNul(text.substr(value_begin, end - value_begin)).size();
  return line;
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
  ProfileDocument document;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    document.byte_order_mark_ = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  bool line_end_seen = false;
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    std::string_view raw = bytes.substr(0, newline);
    std::string_view end;
    if (newline != std::string_view::npos) {
      const bool crlf = !raw.empty() && raw.back() == '\r';
      if (crlf) raw.remove_suffix(1);
      end = bytes.substr(raw.size(), crlf ? 2 : 1);
      if (!line_end_seen) {
        document.line_end_ = std::string(end);
        line_end_seen = true;
      }
      bytes.remove_prefix(newline + 1);
    } else {
      bytes = {};
    }
    Line line = ClassifyLine(std::string(raw));
    line.end = std::string(end);
    document.lines_.push_back(std::move(line));
  }
  document.Reindex();
  return document;
}

std::string ProfileDocument::Serialize() const {
  std::string bytes;
  std::size_t total = byte_order_mark_ ? kByteOrderMark.size() : 0;
  for (const Line& line : lines_) total += line.raw.size() + line.end.size();
  bytes.reserve(total);
  if (byte_order_mark_) bytes.append(kByteOrderMark);
  for (const Line& line : lines_) {
    bytes.append(line.raw);
    bytes.append(line.end);
  }
  return bytes;
}

void ProfileDocument::Reindex() {
  sections_.clear();
  section_order_.clear();
  SectionIndex* current = nullptr;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section) {
      if (current != nullptr) current->end = i;
      std::string folded = FoldCase(line.Name());
      auto [it, inserted] = sections_.try_emplace(folded);
      if (inserted) {
        it->second.header = i;
        section_order_.push_back(std::move(folded));
        current = &it->second;
      } else {
        current = nullptr;  // later duplicates are not seen, as on Windows
      }
    } else if (line.kind == LineKind::Entry && current != nullptr) {
      current->keys.try_emplace(FoldCase(line.Name()), i);
    }
  }
  if (current != nullptr) current->end = lines_.size();
}

const ProfileDocument::SectionIndex* ProfileDocument::FindSection(std::string_view section) const {
  const auto it = sections_.find(FoldCase(TrimProfileBlanks(section)));
  return it == sections_.end() ? nullptr : &it->second;
}

bool ProfileDocument::HasSection(std::string_view section) const {
  return FindSection(section) != nullptr;
}

std::optional<std::string_view> ProfileDocument::Value(std::string_view section,
                                                       std::string_view key) const {
  const SectionIndex* index = FindSection(section);
  if (index == nullptr) return std::nullopt;
  const auto it = index->keys.find(FoldCase(TrimProfileBlanks(key)));
  if (it == index->keys.end()) return std::nullopt;
  return lines_[it->second].RawValue();
}

std::vector<std::string_view> ProfileDocument::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(section_order_.size());
  for (const std::string& folded : section_order_) {
    const std::string_view name = lines_[sections_.at(folded).header].Name();
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::vector<std::string_view> ProfileDocument::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  const SectionIndex* index = FindSection(section);
  if (index == nullptr) return names;
  for (std::size_t i = index->header + 1; i < index->end; ++i) {
    if (lines_[i].kind == LineKind::Entry) names.push_back(lines_[i].Name());
  }
  return names;
}

void ProfileDocument::InsertLine(std::size_t at, std::string raw) {
  // The line before a new last line needs an end of its own.
  if (at == lines_.size() && !lines_.empty() && lines_.back().end.empty()) {
    lines_.back().end = line_end_;
  }
  Line line = ClassifyLine(std::move(raw));
  line.end = line_end_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool ProfileDocument::AddSection(std::string_view section) {
  if (HasSection(section)) return false;
  InsertLine(lines_.size(), "[" + OneLine(TrimProfileBlanks(section)) + "]");
  Reindex();
  return true;
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
  // Blanks before a written value are dropped, as Windows drops them.
  std::string new_value = OneLine(value);
  new_value.erase(new_value.begin(),
                  std::find_if_not(new_value.begin(), new_value.end(), IsProfileBlank));
  const std::string entry = OneLine(TrimProfileBlanks(key)) + "=" + new_value;

  const SectionIndex* index = FindSection(section);
  if (index == nullptr) {
    InsertLine(lines_.size(), "[" + OneLine(TrimProfileBlanks(section)) + "]");
    InsertLine(lines_.size(), entry);
    Reindex();
    return true;
  }
  const auto it = index->keys.find(FoldCase(TrimProfileBlanks(key)));
  if (it != index->keys.end()) {
    Line& line = lines_[it->second];
    if (line.RawValue() == new_value) return false;
    // Only the value changes; the key's spelling and the blanks around "=" stay.
    std::string raw = line.raw.substr(0, line.value_begin) + new_value +
                      line.raw.substr(line.value_begin + line.value_length);
    std::string end = std::move(line.end);
    line = ClassifyLine(std::move(raw));
    line.end = std::move(end);
    Reindex();
    return true;
  }
  // A new key goes after the section's last line that is not blank.
  std::size_t at = index->end;
  while (at > index->header + 1 && IsBlankLine(lines_[at - 1].raw)) --at;
  InsertLine(at, entry);
  Reindex();
  return true;
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  const SectionIndex* index = FindSection(section);
  if (index == nullptr) return false;
  const auto it = index->keys.find(FoldCase(TrimProfileBlanks(key)));
  if (it == index->keys.end()) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
  return true;
}

bool ProfileDocument::DeleteSection(std::string_view section) {
  const SectionIndex* index = FindSection(section);
  if (index == nullptr) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(index->end));
  Reindex();
  return true;
}

}  // namespace platform
