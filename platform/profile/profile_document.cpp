#include "platform/profile/profile_document.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
// Sections with more keys than this get a hash index when first searched.
constexpr std::size_t kLinearSearchLimit = 16;

// A name or value ends at a NUL byte, as it would in the C string a caller gets.
std::string_view CutAtNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

std::string_view NameIn(std::string_view text) {
  return TrimProfileBlanks(CutAtNul(TrimProfileBlanks(text)));
}

// Windows ignores only spaces around the names a caller gives; a tab, vertical
// tab or line break there is part of the name.
std::string_view WithoutSpaces(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// Line breaks inside a written name or value would start new lines of the file.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

// FNV-1a over the folded name, then a finaliser so that the low bits, which
// pick the slot, depend on every byte.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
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

std::size_t SkipBlanks(std::string_view text, std::size_t at, std::size_t end) {
  while (at < end && IsProfileBlank(text[at])) ++at;
  return at;
}

std::size_t SlotsFor(std::size_t names) {
  std::size_t size = 16;
  while (size < names * 2) size *= 2;  // at most half full, so a miss ends soon
  return size;
}

void AppendUtf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// UTF-16LE units as UTF-8. A unit of a broken surrogate pair gets the
// three-byte form of its own value, so that writing the text back gives the
// same units again.
std::string FromUtf16Le(std::string_view units) {
  std::string text;
  text.reserve(units.size());
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(units[2 * i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(units[2 * i + 1])) << 8;
  };
  const std::size_t count = units.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t first = unit(i);
    if (first >= 0xD800 && first <= 0xDBFF && i + 1 < count) {
      const std::uint32_t second = unit(i + 1);
      if (second >= 0xDC00 && second <= 0xDFFF) {
        AppendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(text, first);
  }
  return text;
}

// The reverse; a byte that starts no valid sequence becomes U+FFFD.
std::string ToUtf16Le(std::string_view text) {
  std::string units;
  units.reserve(text.size() * 2);
  const auto put = [&](std::uint32_t unit) {
    units.push_back(static_cast<char>(unit & 0xFF));
    units.push_back(static_cast<char>(unit >> 8));
  };
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    std::uint32_t code_point = 0xFFFD;
    std::size_t length = 1;
    if (lead < 0x80) {
      code_point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
      code_point = (lead & 0x1Fu) << 6 | (byte(i + 1) & 0x3Fu);
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2) &&
               (lead != 0xE0 || byte(i + 1) >= 0xA0)) {
      code_point = (lead & 0x0Fu) << 12 | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu);
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) &&
               continuation(i + 3) && (lead != 0xF0 || byte(i + 1) >= 0x90) &&
               (lead != 0xF4 || byte(i + 1) < 0x90)) {
      code_point = (lead & 0x07u) << 18 | (byte(i + 1) & 0x3Fu) << 12 | (byte(i + 2) & 0x3Fu) << 6 |
                   (byte(i + 3) & 0x3Fu);
      length = 4;
    }
    if (code_point >= 0x10000) {
      put(0xD800 + ((code_point - 0x10000) >> 10));
      put(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    } else {
      put(code_point);
    }
    i += length;
  }
  return units;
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

ProfileDocument ProfileDocument::Parse(std::string bytes) {
  ProfileDocument document;
  // A UTF-8 mark is not special: it stays part of the first line, as on Windows.
  if (std::string_view(bytes).substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
    document.encoding_ = Encoding::Utf16Le;
    const std::string_view units = std::string_view(bytes).substr(kUtf16LeMark.size());
    if (units.size() % 2 != 0) document.odd_byte_ = units.substr(units.size() - 1);
    document.text_ = FromUtf16Le(units);
  } else {
    document.text_ = std::move(bytes);
  }
  const std::string_view text(document.text_);
  if (const std::size_t newline = text.find('\n'); newline != std::string_view::npos &&
                                                   newline < text.find('\r')) {
    document.line_end_ = "\n";
  }
  return document;
}

std::string ProfileDocument::Serialize() const {
  if (encoding_ == Encoding::Bytes) return text_;
  std::string bytes(kUtf16LeMark);
  bytes += ToUtf16Le(text_);
  bytes += odd_byte_;
  return bytes;
}

std::size_t ProfileDocument::SerializedSize() const {
  return encoding_ == Encoding::Bytes ? text_.size() : Serialize().size();
}

std::size_t ProfileDocument::HeldBytes() const {
  std::size_t bytes = text_.capacity() + headers_.capacity() * sizeof(Header) +
                      (entries_.capacity() + header_slots_.capacity()) * sizeof(std::uint32_t);
  for (const auto& [header, slots] : key_slots_) bytes += 32 + slots.capacity() * sizeof(std::uint32_t);
  return bytes;
}

std::size_t ProfileDocument::LineContentEnd(std::size_t begin) const {
  const std::size_t size = text_.size();
  while (begin < size && !IsLineBreak(text_[begin])) ++begin;
  return begin;
}

// CR LF, LF and a lone CR each end a line.
std::size_t ProfileDocument::NextLine(std::size_t begin) const {
  const std::size_t end = LineContentEnd(begin);
  if (end >= text_.size()) return text_.size();
  return text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? end + 2 : end + 1;
}

void ProfileDocument::Unindex() {
  indexed_ = false;
  headers_.clear();
  entries_.clear();
  header_slots_.clear();
  key_slots_.clear();
}

// Sorts every line as the Win32 parser does: a header opens a section even
// without its "]", a comment or a line without "=" is no entry, and lines before
// the first header belong to no section.
void ProfileDocument::Index() const {
  if (indexed_) return;
  indexed_ = true;
  headers_.clear();
  entries_.clear();
  header_slots_.clear();
  key_slots_.clear();
  const std::size_t size = text_.size();
  if (size > kMaxIndexedProfileBytes) return;
  const char* data = text_.data();
  const auto find = [&](char c, std::size_t from) {
    const void* found = std::memchr(data + from, c, size - from);
    return found == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(found) - data);
  };
  std::size_t next_lf = find('\n', 0), next_cr = find('\r', 0);
  bool in_section = false;
  std::size_t begin = 0;
  while (begin < size) {
    if (next_lf < begin) next_lf = find('\n', begin);
    if (next_cr < begin) next_cr = find('\r', begin);
    const std::size_t end = std::min(next_lf, next_cr);
    std::size_t first = begin;
    while (first < end && IsProfileBlank(data[first])) ++first;
    if (first < end) {
      if (data[first] == '[') {
        AddHeader(begin);
        in_section = true;
      } else if (in_section && data[first] != ';' && std::memchr(data + first, '=', end - first) != nullptr) {
        entries_.push_back(static_cast<std::uint32_t>(begin));
      }
    }
    if (end >= size) break;
    begin = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? end + 2 : end + 1;
  }
}

void ProfileDocument::FullyIndex() const {
  Index();
  if (headers_.size() > 1) (void)FindSection("");
  for (std::size_t header = 0; header < headers_.size(); ++header) {
    if (EntriesEnd(header) - headers_[header].first_entry > kLinearSearchLimit) IndexKeys(header);
  }
}

std::string_view ProfileDocument::HeaderName(std::size_t header) const {
  const Header& found = headers_[header];
  return std::string_view(text_).substr(found.line + found.name_offset, found.name_size);
}

void ProfileDocument::AddHeader(std::size_t line) const {
  const std::string_view text(text_);
  const std::size_t open = SkipBlanks(text, line, text.size());
  const std::size_t end = LineContentEnd(open);
  const std::size_t close = text.substr(0, end).find(']', open + 1);
  const std::string_view name =
      NameIn(text.substr(open + 1, (close == std::string_view::npos ? end : close) - open - 1));
  headers_.push_back({static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(entries_.size()),
                      static_cast<std::uint32_t>(name.data() - text.data() - line),
                      static_cast<std::uint32_t>(name.size())});
}

std::string_view ProfileDocument::EntryName(std::size_t entry) const {
  const std::string_view text(text_);
  const std::size_t first = SkipBlanks(text, entries_[entry], text.size());
  return NameIn(text.substr(first, text.find('=', first) - first));
}

std::size_t ProfileDocument::EntryValueBegin(std::size_t entry, std::size_t& length) const {
  const std::string_view text(text_);
  const std::size_t equals = text.find('=', SkipBlanks(text, entries_[entry], text.size()));
  std::size_t end = LineContentEnd(equals);
  while (end > equals + 1 && IsProfileBlank(text[end - 1])) --end;
  const std::size_t begin = SkipBlanks(text, equals + 1, end);
  length = CutAtNul(text.substr(begin, end - begin)).size();
  return begin;
}

std::size_t ProfileDocument::EntriesEnd(std::size_t header) const {
  return header + 1 < headers_.size() ? headers_[header + 1].first_entry : entries_.size();
}

std::size_t ProfileDocument::SectionEnd(std::size_t header) const {
  return header + 1 < headers_.size() ? headers_[header + 1].line : text_.size();
}

std::size_t ProfileDocument::FindSection(std::string_view name) const {
  Index();
  if (headers_.size() <= kLinearSearchLimit) {
    for (std::size_t header = 0; header < headers_.size(); ++header) {
      if (SameName(HeaderName(header), name)) return header;
    }
    return kNone;
  }
  const std::size_t mask = SlotsFor(headers_.size()) - 1;
  if (header_slots_.empty()) {
    header_slots_.assign(mask + 1, 0);
    for (std::size_t header = 0; header < headers_.size(); ++header) {
      const std::string_view own = HeaderName(header);
      std::size_t at = NameHash(own) & mask;
      bool repeated = false;
      for (; header_slots_[at] != 0 && !repeated; at = (at + 1) & mask) {
        repeated = SameName(HeaderName(header_slots_[at] - 1), own);
      }
      if (!repeated) header_slots_[at] = static_cast<std::uint32_t>(header + 1);
    }
  }
  for (std::size_t at = NameHash(name) & mask; header_slots_[at] != 0; at = (at + 1) & mask) {
    if (SameName(HeaderName(header_slots_[at] - 1), name)) return header_slots_[at] - 1;
  }
  return kNone;
}

void ProfileDocument::IndexKeys(std::size_t header) const {
  const std::size_t first = headers_[header].first_entry, last = EntriesEnd(header);
  const std::size_t mask = SlotsFor(last - first) - 1;
  std::vector<std::uint32_t>& slots = key_slots_[static_cast<std::uint32_t>(header)];
  if (!slots.empty()) return;
  slots.assign(mask + 1, 0);
  for (std::size_t entry = first; entry < last; ++entry) {
    const std::string_view own = EntryName(entry);
    std::size_t at = NameHash(own) & mask;
    bool repeated = false;
    for (; slots[at] != 0 && !repeated; at = (at + 1) & mask) {
      repeated = SameName(EntryName(slots[at] - 1), own);
    }
    if (!repeated) slots[at] = static_cast<std::uint32_t>(entry + 1);
  }
}

std::size_t ProfileDocument::FindEntry(std::size_t header, std::string_view name) const {
  const std::size_t first = headers_[header].first_entry, last = EntriesEnd(header);
  if (last - first <= kLinearSearchLimit) {
    for (std::size_t entry = first; entry < last; ++entry) {
      if (SameName(EntryName(entry), name)) return entry;
    }
    return kNone;
  }
  IndexKeys(header);
  const std::vector<std::uint32_t>& slots = key_slots_[static_cast<std::uint32_t>(header)];
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = NameHash(name) & mask; slots[at] != 0; at = (at + 1) & mask) {
    if (SameName(EntryName(slots[at] - 1), name)) return slots[at] - 1;
  }
  return kNone;
}

// Moves every remembered line after `after` by `delta` bytes; names stay the
// same, so the hash slots, which hold indexes, stay valid.
void ProfileDocument::Shift(std::size_t after, std::ptrdiff_t delta) {
  if (!indexed_ || delta == 0) return;
  for (Header& header : headers_) {
    if (header.line > after) header.line = static_cast<std::uint32_t>(header.line + delta);
  }
  for (std::uint32_t& entry : entries_) {
    if (entry > after) entry = static_cast<std::uint32_t>(entry + delta);
  }
}

// Puts `line` and a line end at `at`, or after the last line, which gets an end of
// its own first; `at` becomes where the line starts. The index is left as it was.
bool ProfileDocument::InsertLine(std::size_t& at, std::string line, std::size_t& added) {
  // In a UTF-16LE file the mark alone counts as a first line, which Windows ends
  // before it writes anything after it.
  const bool mark_alone = text_.empty() && encoding_ == Encoding::Utf16Le && odd_byte_.empty();
  const bool end_last_line =
      at == text_.size() && (mark_alone || (!text_.empty() && !IsLineBreak(text_.back())));
  line += line_end_;
  const std::size_t growth = line.size() + (end_last_line ? line_end_.size() : 0);
  if (text_.size() + growth > kMaxIndexedProfileBytes) return false;
  if (end_last_line) {
    text_ += line_end_;
    at = text_.size();
  }
  text_.insert(at, line);
  added = line.size();
  return true;
}

bool ProfileDocument::Insert(std::size_t at, std::string line) {
  std::size_t added = 0;
  if (!InsertLine(at, std::move(line), added)) return false;
  Unindex();
  return true;
}

namespace {
// Whether a line written as "name=value" is read back as an entry.
bool IsEntryLine(std::string_view line) {
  const std::size_t first = SkipBlanks(line, 0, line.size());
  return first < line.size() && line[first] != '[' && line[first] != ';';
}

// Adds a name's index (1 + index in slots) unless the name is there already;
// false when the table is too full and must be made again.
template <typename NameOf>
bool AddSlot(std::vector<std::uint32_t>& slots, std::size_t used, std::uint32_t index,
             std::string_view name, const NameOf& name_of) {
  if (slots.empty()) return true;
  if ((used + 1) * 2 > slots.size()) return false;
  const std::size_t mask = slots.size() - 1;
  std::size_t at = NameHash(name) & mask;
  for (; slots[at] != 0; at = (at + 1) & mask) {
    if (SameName(name_of(slots[at] - 1), name)) return true;
  }
  slots[at] = index + 1;
  return true;
}
}  // namespace

// A new entry after every entry of `header`: the index follows without being made again.
bool ProfileDocument::InsertEntry(std::size_t header, std::size_t at, std::string line) {
  const bool entry = IsEntryLine(line);
  std::size_t added = 0;
  if (!InsertLine(at, std::move(line), added)) return false;
  if (!entry || !indexed_) {
    Unindex();
    return true;
  }
  const std::size_t index = EntriesEnd(header);
  for (std::size_t later = header + 1; later < headers_.size(); ++later) {
    headers_[later].line = static_cast<std::uint32_t>(headers_[later].line + added);
    ++headers_[later].first_entry;
  }
  for (std::size_t later = index; later < entries_.size(); ++later) {
    entries_[later] = static_cast<std::uint32_t>(entries_[later] + added);
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), static_cast<std::uint32_t>(at));
  for (auto& [owner, slots] : key_slots_) {
    for (std::uint32_t& slot : slots) {
      if (slot != 0 && slot - 1 >= index) ++slot;
    }
  }
  if (const auto it = key_slots_.find(static_cast<std::uint32_t>(header)); it != key_slots_.end()) {
    const std::size_t used = index - headers_[header].first_entry;
    if (!AddSlot(it->second, used, static_cast<std::uint32_t>(index), EntryName(index),
                 [&](std::size_t entry) { return EntryName(entry); })) {
      key_slots_.erase(it);  // made again when next searched
    }
  }
  return true;
}

// A new section at the end of the file, with its first entry.
bool ProfileDocument::AppendSection(const std::string& header_line, std::string entry_line) {
  const bool entry = IsEntryLine(entry_line);
  std::size_t at = text_.size(), added = 0;
  if (!InsertLine(at, header_line + line_end_ + entry_line, added)) return false;
  if (!entry || !indexed_) {
    Unindex();
    return true;
  }
  const std::size_t header = headers_.size();
  AddHeader(at);
  entries_.push_back(static_cast<std::uint32_t>(at + header_line.size() + line_end_.size()));
  if (!AddSlot(header_slots_, header, static_cast<std::uint32_t>(header), HeaderName(header),
               [&](std::size_t other) { return HeaderName(other); })) {
    header_slots_.clear();  // made again when next searched
  }
  return true;
}

bool ProfileDocument::HasSection(std::string_view section) const {
  return FindSection(WithoutSpaces(section)) != kNone;
}

std::optional<std::string_view> ProfileDocument::Value(std::string_view section,
                                                       std::string_view key) const {
  const std::size_t header = FindSection(WithoutSpaces(section));
  if (header == kNone) return std::nullopt;
  const std::size_t entry = FindEntry(header, WithoutSpaces(key));
  if (entry == kNone) return std::nullopt;
  std::size_t length = 0;
  const std::size_t begin = EntryValueBegin(entry, length);
  return std::string_view(text_).substr(begin, length);
}

std::vector<std::string_view> ProfileDocument::SectionNames() const {
  Index();
  std::vector<std::string_view> names;
  names.reserve(headers_.size());
  for (std::size_t header = 0; header < headers_.size(); ++header) {
    const std::string_view name = HeaderName(header);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::vector<std::string_view> ProfileDocument::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  const std::size_t header = FindSection(WithoutSpaces(section));
  if (header == kNone) return names;
  for (std::size_t entry = headers_[header].first_entry; entry < EntriesEnd(header); ++entry) {
    names.push_back(EntryName(entry));
  }
  return names;
}

// What a UTF-16LE file will hold of a text: bytes that are no UTF-8 become U+FFFD,
// here at once, so that this document answers as the file read again would.
std::string ProfileDocument::AsStored(std::string text) const {
  return encoding_ == Encoding::Utf16Le ? FromUtf16Le(ToUtf16Le(text)) : text;
}

bool ProfileDocument::AddSection(std::string_view section) {
  const std::string name = AsStored(OneLine(WithoutSpaces(section)));
  if (FindSection(name) != kNone) return false;
  return Insert(text_.size(), "[" + name + "]");
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
  // The value is written as given; names lose only the spaces around them.
  const std::string section_name = AsStored(OneLine(WithoutSpaces(section)));
  const std::string key_name = AsStored(OneLine(WithoutSpaces(key)));
  const std::string new_value = AsStored(OneLine(value));

  const std::size_t header = FindSection(section_name);
  if (header == kNone) {
    return AppendSection("[" + section_name + "]", key_name + "=" + new_value);
  }
  if (const std::size_t found = FindEntry(header, key_name); found != kNone) {
    std::size_t length = 0;
    const std::size_t current = EntryValueBegin(found, length);
    const std::size_t equals = text_.find('=', SkipBlanks(text_, entries_[found], text_.size()));
    const std::size_t content_end = LineContentEnd(equals);
    const bool has_line_end = content_end < text_.size();
    if (has_line_end && std::string_view(text_).substr(current, length) == new_value) return false;
    // Only the value changes; the key's spelling and the blanks after "=" stay,
    // and a last line without an end gets one.
    const std::size_t begin = SkipBlanks(text_, equals + 1, content_end);
    std::string replacement = new_value;
    if (!has_line_end) replacement += line_end_;
    if (text_.size() - (content_end - begin) + replacement.size() > kMaxIndexedProfileBytes) return false;
    text_.replace(begin, content_end - begin, replacement);
    Shift(begin, static_cast<std::ptrdiff_t>(replacement.size()) -
                     static_cast<std::ptrdiff_t>(content_end - begin));
    return true;
  }
  // A new key goes after the section's last key line; comments and blank lines
  // after it keep their places below it.
  std::size_t at = NextLine(headers_[header].line);
  const std::size_t end = SectionEnd(header);
  for (std::size_t line = at; line < end; line = NextLine(line)) {
    const std::size_t first = SkipBlanks(text_, line, text_.size());
    if (first < LineContentEnd(line) && text_[first] != ';') at = NextLine(line);
  }
  return InsertEntry(header, at, key_name + "=" + new_value);
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(WithoutSpaces(section));
  if (header == kNone) return false;
  const std::size_t entry = FindEntry(header, WithoutSpaces(key));
  if (entry == kNone) return false;
  const std::size_t begin = entries_[entry];
  text_.erase(begin, NextLine(begin) - begin);
  Unindex();
  return true;
}

// The header and every line of the section go, except its comment lines.
bool ProfileDocument::DeleteSection(std::string_view section) {
  const std::size_t header = FindSection(WithoutSpaces(section));
  if (header == kNone) return false;
  const std::size_t begin = headers_[header].line, end = SectionEnd(header);
  std::string kept;
  for (std::size_t line = NextLine(begin); line < end;) {
    const std::size_t next = NextLine(line);
    const std::size_t first = SkipBlanks(text_, line, text_.size());
    if (first < LineContentEnd(line) && text_[first] == ';') kept.append(text_, line, next - line);
    line = next;
  }
  text_.replace(begin, end - begin, kept);
  Unindex();
  return true;
}

}  // namespace platform
