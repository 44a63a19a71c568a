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

std::string_view NameIn(std::string_view text) {
  return TrimProfileBlanks(CutAtNul(TrimProfileBlanks(text)));
}

// Line breaks inside a written name or value would start new lines of the file.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

// FNV-1a over the folded name, then a finaliser so that the low bits, which
// pick the slot, depend on every byte.
std::uint32_t NameHash(std::string_view name, std::uint32_t salt) {
  std::uint32_t hash = 2166136261u ^ (salt * 0x9E3779B9u);
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsProfileBlank(text[at])) ++at;
  return at;
}

bool IsHeaderSlot(std::uint32_t slot) { return slot % 2 == 0; }
std::size_t SlotIndex(std::uint32_t slot) { return (slot - 1) / 2; }  // both kinds
std::uint32_t HeaderSlot(std::size_t header) { return static_cast<std::uint32_t>(2 * header + 2); }
std::uint32_t EntrySlot(std::size_t entry) { return static_cast<std::uint32_t>(2 * entry + 1); }

}  // namespace

bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimProfileBlanks(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

ProfileDocument ProfileDocument::Parse(std::string bytes) {
  ProfileDocument document;
  if (std::string_view(bytes).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    document.byte_order_mark_ = true;
    bytes.erase(0, kByteOrderMark.size());
  }
  if (const std::size_t newline = bytes.find('\n'); newline != std::string::npos) {
    document.line_end_ = newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
  }
  document.text_ = std::move(bytes);
  document.Reindex();
  return document;
}

std::string ProfileDocument::Serialize() const {
  if (!byte_order_mark_) return text_;
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + text_.size());
  bytes.append(kByteOrderMark);
  bytes.append(text_);
  return bytes;
}

std::size_t ProfileDocument::HeldBytes() const {
  return text_.capacity() + headers_.capacity() * sizeof(Header) +
         (entries_.capacity() + slots_.capacity()) * sizeof(std::uint32_t);
}

void ProfileDocument::Reindex() {
  headers_.clear();
  entries_.clear();
  slots_.clear();
  used_slots_ = 0;
  if (text_.size() > kMaxIndexedProfileBytes) return;
  bool indexing_entries = false;
  std::size_t begin = 0;
  while (begin < text_.size()) {
    const std::size_t newline = text_.find('\n', begin);
    const std::size_t end = newline == std::string::npos ? text_.size() : newline;
    IndexLine(begin, end, indexing_entries);
    begin = end + 1;
  }
}

// Sorts one line as the Win32 parser does. `indexing_entries` is false before the
// first header and under a header whose name came earlier: those entries are
// never seen, as on Windows.
void ProfileDocument::IndexLine(std::size_t begin, std::size_t end, bool& indexing_entries) {
  const std::string_view line(text_.data() + begin, end - begin);
  const std::size_t first = SkipBlanks(line, 0);
  if (first == line.size()) return;
  if (line[first] == '[' && line.find(']', first + 1) != std::string_view::npos) {
    const std::size_t header = headers_.size();
    headers_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(entries_.size())});
    const std::string_view name = HeaderName(header);
    indexing_entries = FindSection(name) == kNone;
    if (indexing_entries) Remember(HeaderSlot(header), NameHash(name, 0));
    return;
  }
  // A header without "]" is read as an ordinary line, as Windows does.
  if (line[first] == ';') return;  // comment
  if (line.find('=', first) == std::string_view::npos || !indexing_entries) return;
  const std::size_t entry = entries_.size();
  entries_.push_back(static_cast<std::uint32_t>(begin));
  const std::size_t header = headers_.size() - 1;
  const std::string_view name = EntryName(entry);
  if (FindEntry(header, name) == kNone) {
    Remember(EntrySlot(entry), NameHash(name, static_cast<std::uint32_t>(header + 1)));
  }
}

std::string_view ProfileDocument::HeaderName(std::size_t header) const {
  const std::string_view text(text_);
  const std::size_t open = SkipBlanks(text, headers_[header].line);
  const std::size_t close = text.find(']', open + 1);
  return NameIn(text.substr(open + 1, close - open - 1));
}

std::string_view ProfileDocument::EntryName(std::size_t entry) const {
  const std::string_view text(text_);
  const std::size_t first = SkipBlanks(text, entries_[entry]);
  return NameIn(text.substr(first, text.find('=', first) - first));
}

std::size_t ProfileDocument::EntryValueBegin(std::size_t entry, std::size_t& length) const {
  const std::string_view text(text_);
  const std::size_t equals = text.find('=', SkipBlanks(text, entries_[entry]));
  std::size_t end = std::min(text.find('\n', equals), text.size());
  while (end > equals + 1 && IsProfileBlank(text[end - 1])) --end;
  const std::size_t begin = SkipBlanks(text.substr(0, end), equals + 1);
  length = CutAtNul(text.substr(begin, end - begin)).size();
  return begin;
}

std::size_t ProfileDocument::EntriesEnd(std::size_t header) const {
  return header + 1 < headers_.size() ? headers_[header + 1].first_entry : entries_.size();
}

std::size_t ProfileDocument::SectionEnd(std::size_t header) const {
  return header + 1 < headers_.size() ? headers_[header + 1].line : text_.size();
}

std::size_t ProfileDocument::FindSection(std::string_view section) const {
  if (slots_.empty()) return kNone;
  const std::string_view name = TrimProfileBlanks(section);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = NameHash(name, 0) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (IsHeaderSlot(slot) && SameName(HeaderName(SlotIndex(slot)), name)) return SlotIndex(slot);
  }
  return kNone;
}

std::size_t ProfileDocument::FindEntry(std::size_t header, std::string_view key) const {
  if (slots_.empty()) return kNone;
  const std::string_view name = TrimProfileBlanks(key);
  const std::size_t first = headers_[header].first_entry, last = EntriesEnd(header);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = NameHash(name, static_cast<std::uint32_t>(header + 1)) & mask; slots_[at] != 0;
       at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (IsHeaderSlot(slot)) continue;
    const std::size_t entry = SlotIndex(slot);
    if (entry >= first && entry < last && SameName(EntryName(entry), name)) return entry;
  }
  return kNone;
}

std::uint32_t ProfileDocument::SlotHash(std::uint32_t slot) const {
  if (IsHeaderSlot(slot)) return NameHash(HeaderName(SlotIndex(slot)), 0);
  const std::size_t entry = SlotIndex(slot);
  // The entry belongs to the last header whose entries start at or before it.
  const auto after =
      std::upper_bound(headers_.begin(), headers_.end(), entry,
                       [](std::size_t value, const Header& header) { return value < header.first_entry; });
  const auto header = static_cast<std::uint32_t>(after - headers_.begin() - 1);
  return NameHash(EntryName(entry), header + 1);
}

void ProfileDocument::Remember(std::uint32_t slot, std::uint32_t hash) {
  // At most half full, so that a search for a missing name ends soon.
  if ((used_slots_ + 1) * 2 > slots_.size()) {
    std::vector<std::uint32_t> previous(std::max<std::size_t>(16, slots_.size() * 2), 0);
    previous.swap(slots_);
    used_slots_ = 0;
    for (const std::uint32_t kept : previous) {
      if (kept != 0) Remember(kept, SlotHash(kept));
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = slot;
  ++used_slots_;
}

bool ProfileDocument::Insert(std::size_t at, std::string line) {
  // The line before a new last line needs an end of its own.
  const bool end_last_line = at == text_.size() && !text_.empty() && text_.back() != '\n';
  line += line_end_;
  const std::size_t growth = line.size() + (end_last_line ? line_end_.size() : 0);
  if (text_.size() + growth > kMaxIndexedProfileBytes) return false;
  if (end_last_line) {
    text_ += line_end_;
    at = text_.size();
  }
  text_.insert(at, line);
  Reindex();
  return true;
}

bool ProfileDocument::HasSection(std::string_view section) const { return FindSection(section) != kNone; }

std::optional<std::string_view> ProfileDocument::Value(std::string_view section,
                                                       std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  const std::size_t entry = FindEntry(header, key);
  if (entry == kNone) return std::nullopt;
  std::size_t length = 0;
  const std::size_t begin = EntryValueBegin(entry, length);
  return std::string_view(text_).substr(begin, length);
}

std::vector<std::string_view> ProfileDocument::SectionNames() const {
  std::vector<std::string_view> names;
  for (std::size_t header = 0; header < headers_.size(); ++header) {
    const std::string_view name = HeaderName(header);
    if (!name.empty() && FindSection(name) == header) names.push_back(name);
  }
  return names;
}

std::vector<std::string_view> ProfileDocument::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  const std::size_t header = FindSection(section);
  if (header == kNone) return names;
  for (std::size_t entry = headers_[header].first_entry; entry < EntriesEnd(header); ++entry) {
    names.push_back(EntryName(entry));
  }
  return names;
}

bool ProfileDocument::AddSection(std::string_view section) {
  if (HasSection(section)) return false;
  return Insert(text_.size(), "[" + OneLine(TrimProfileBlanks(section)) + "]");
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
  // Blanks before a written value are dropped, as Windows drops them.
  std::string new_value = OneLine(value);
  new_value.erase(new_value.begin(),
                  std::find_if_not(new_value.begin(), new_value.end(), IsProfileBlank));
  const std::string entry = OneLine(TrimProfileBlanks(key)) + "=" + new_value;

  const std::size_t header = FindSection(section);
  if (header == kNone) {
    const std::string header = "[" + OneLine(TrimProfileBlanks(section)) + "]";
    return Insert(text_.size(), header + line_end_ + entry);
  }
  if (const std::size_t found = FindEntry(header, key); found != kNone) {
    std::size_t length = 0;
    const std::size_t begin = EntryValueBegin(found, length);
    if (std::string_view(text_).substr(begin, length) == new_value) return false;
    if (text_.size() - length + new_value.size() > kMaxIndexedProfileBytes) return false;
    // Only the value changes; the key's spelling and the blanks around "=" stay.
    text_.replace(begin, length, new_value);
    Reindex();
    return true;
  }
  // A new key goes after the section's last line that is not blank.
  const std::size_t header_end = text_.find('\n', headers_[header].line);
  const std::size_t first_line = header_end == std::string::npos ? text_.size() : header_end + 1;
  std::size_t at = SectionEnd(header);
  while (at > first_line) {
    const std::size_t content_end = text_[at - 1] == '\n' ? at - 1 : at;
    const std::size_t start = text_.rfind('\n', content_end - 1) + 1;  // never before first_line
    if (!TrimProfileBlanks(std::string_view(text_).substr(start, content_end - start)).empty()) {
      break;
    }
    at = start;
  }
  return Insert(at, entry);
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == kNone) return false;
  const std::size_t entry = FindEntry(header, key);
  if (entry == kNone) return false;
  const std::size_t begin = entries_[entry];
  const std::size_t newline = text_.find('\n', begin);
  text_.erase(begin, newline == std::string::npos ? std::string::npos : newline + 1 - begin);
  Reindex();
  return true;
}

bool ProfileDocument::DeleteSection(std::string_view section) {
  const std::size_t header = FindSection(section);
  if (header == kNone) return false;
  const std::size_t begin = headers_[header].line;
  text_.erase(begin, SectionEnd(header) - begin);
  Reindex();
  return true;
}

}  // namespace platform
