// One profile (INI) file held as its bytes, so that an edit changes only the
// lines it touches and keeps comments, blank lines, order and line ends.
// Parsing and lookups follow the Win32 profile rules; file access is elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/ascii_case.h"

namespace platform {

// Positions are kept in 32 bits; a larger document keeps its bytes but reads
// as empty and takes no edit.
inline constexpr std::size_t kMaxIndexedProfileBytes = 0x7FFFFFFF;

// Lookups index the document on first use (the sections at once, the keys of a
// section when it is searched again), so one document must not be read from two
// threads at once unless FullyIndex() was called first.
class ProfileDocument {
 public:
  ProfileDocument() = default;

  // Any bytes parse. A file that starts with the UTF-16LE mark is held as UTF-8
  // text and written back as UTF-16LE; every other file is held as it is.
  [[nodiscard]] static ProfileDocument Parse(std::string bytes);
  [[nodiscard]] std::string Serialize() const;
  [[nodiscard]] std::size_t SerializedSize() const;

  // Names given by a caller lose the spaces around them, and nothing else; names
  // in the file are compared without the blanks around them and without regard to
  // ASCII case.
  [[nodiscard]] bool HasSection(std::string_view section) const;
  // The raw value of the first matching entry, blanks trimmed, quotes kept;
  // nullopt when the section, the key or its "=" is missing.
  [[nodiscard]] std::optional<std::string_view> Value(std::string_view section,
                                                      std::string_view key) const;
  // The name of every section header, in file order, a repeated header each time.
  [[nodiscard]] std::vector<std::string_view> SectionNames() const;
  // Keys of the first matching section that have an "=", in file order.
  [[nodiscard]] std::vector<std::string_view> KeyNames(std::string_view section) const;

  // Edits return true when the document changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  bool AddSection(std::string_view section);

  // Builds every index now, so that later lookups only read.
  void FullyIndex() const;

  // What the document keeps on the heap, for a cache's budget.
  [[nodiscard]] std::size_t HeldBytes() const;

 private:
  enum class Encoding : std::uint8_t { Bytes, Utf16Le };
  struct Header {
    std::uint32_t line = 0;
    std::uint32_t first_entry = 0;  // its entries are entries_[first_entry, next header's)
    // Where its name lies from the line's start: every lookup compares it.
    std::uint32_t name_offset = 0;
    std::uint32_t name_size = 0;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void Index() const;
  void Unindex();
  [[nodiscard]] std::size_t LineContentEnd(std::size_t begin) const;
  [[nodiscard]] std::size_t NextLine(std::size_t begin) const;
  [[nodiscard]] std::string_view HeaderName(std::size_t header) const;
  void AddHeader(std::size_t line) const;
  [[nodiscard]] std::string_view EntryName(std::size_t entry) const;
  [[nodiscard]] std::size_t EntryValueBegin(std::size_t entry, std::size_t& length) const;
  [[nodiscard]] std::size_t EntriesEnd(std::size_t header) const;
  [[nodiscard]] std::size_t SectionEnd(std::size_t header) const;
  [[nodiscard]] std::size_t FindSection(std::string_view name) const;
  [[nodiscard]] std::size_t FindEntry(std::size_t header, std::string_view name) const;
  void IndexKeys(std::size_t header) const;
  void Shift(std::size_t after, std::ptrdiff_t delta);
  [[nodiscard]] std::string AsStored(std::string text) const;
  bool InsertLine(std::size_t& at, std::string line, std::size_t& added);
  bool Insert(std::size_t at, std::string line);
  bool InsertEntry(std::size_t header, std::size_t at, std::string line);
  bool AppendSection(const std::string& header_line, std::string entry_line);

  std::string text_;               // the file's bytes, or its text as UTF-8
  std::string line_end_ = "\r\n";  // what new lines end with: the file's own style
  Encoding encoding_ = Encoding::Bytes;
  std::string odd_byte_;  // a UTF-16 file's last byte that makes no unit, kept as it was

  // The index, built when first needed. Only headers and entries are remembered,
  // by where their lines start, so that blank lines and comments cost nothing.
  mutable bool indexed_ = false;
  mutable std::vector<Header> headers_;         // every section header, in file order
  mutable std::vector<std::uint32_t> entries_;  // lines with "=" under a header, in file order
  // Open addressing over the first header of each name, 1 + its index.
  mutable std::vector<std::uint32_t> header_slots_;
  // For sections of many keys, made when first searched: open addressing over the first
  // entry of each key, 1 + its index.
  mutable std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> key_slots_;
};

// Blanks as the profile parser trims them from names and values in a file
// (space, tab, CR, LF, VT, FF and Ctrl-Z).
[[nodiscard]] bool IsProfileBlank(char c);
[[nodiscard]] std::string_view TrimProfileBlanks(std::string_view text);

}  // namespace platform
