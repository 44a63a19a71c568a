// One profile (INI) file held as its bytes, so that an edit changes only the
// lines it touches and keeps comments, blank lines, order and line ends.
// Parsing and lookups follow the Win32 profile rules; file access is elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ascii_case.h"

namespace platform {

// Positions are kept in 32 bits; a larger document keeps its bytes but reads
// as empty and takes no edit.
inline constexpr std::size_t kMaxIndexedProfileBytes = 0x7FFFFFFF;

class ProfileDocument {
 public:
  ProfileDocument() = default;

  // Any bytes parse: lines without "=" or "]" are kept and ignored by lookups.
  [[nodiscard]] static ProfileDocument Parse(std::string bytes);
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

  // What the document keeps on the heap, for a cache's budget.
  [[nodiscard]] std::size_t HeldBytes() const;

 private:
  // Only headers and entries are remembered, by where their lines start, so
  // that blank lines and comments cost nothing beyond their bytes.
  struct Header {
    std::uint32_t line = 0;
    std::uint32_t first_entry = 0;  // its entries are entries_[first_entry, next header's)
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void Reindex();
  void IndexLine(std::size_t begin, std::size_t end, bool& indexing_entries);
  [[nodiscard]] std::string_view HeaderName(std::size_t header) const;
  [[nodiscard]] std::string_view EntryName(std::size_t entry) const;
  [[nodiscard]] std::size_t EntryValueBegin(std::size_t entry, std::size_t& length) const;
  [[nodiscard]] std::size_t EntriesEnd(std::size_t header) const;
  [[nodiscard]] std::size_t SectionEnd(std::size_t header) const;
  [[nodiscard]] std::size_t FindSection(std::string_view section) const;
  [[nodiscard]] std::size_t FindEntry(std::size_t header, std::string_view key) const;
  void Remember(std::uint32_t slot, std::uint32_t hash);
  [[nodiscard]] std::uint32_t SlotHash(std::uint32_t slot) const;
  bool Insert(std::size_t at, std::string line);

  std::string text_;               // the file's bytes after a byte-order mark
  std::string line_end_ = "\r\n";  // what new lines end with: the file's own style
  bool byte_order_mark_ = false;
  std::vector<Header> headers_;         // every section header, in file order
  std::vector<std::uint32_t> entries_;  // entries of first-seen sections, in file order
  // Open addressing over the first header of each name and the first entry of
  // each key within it; a slot holds 2 * index + 2 for a header, + 1 for an entry.
  std::vector<std::uint32_t> slots_;
  std::size_t used_slots_ = 0;
};

// Blanks as the profile parser trims them (space, tab, CR, LF, VT, FF and Ctrl-Z).
[[nodiscard]] bool IsProfileBlank(char c);
[[nodiscard]] std::string_view TrimProfileBlanks(std::string_view text);

}  // namespace platform
