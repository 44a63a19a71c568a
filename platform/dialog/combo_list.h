// The entries of a drop-down list and the searches of its CB_* messages, shared
// by both backends so that they answer alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ascii_case.h"

namespace platform {

// CB_ERR: no such entry, or no selection.
inline constexpr int kComboError = -1;
// The start of a search that looks at every entry from the first.
inline constexpr int kFromTheTop = -1;

class ComboList {
 public:
  explicit ComboList(bool sorted = false) : sorted_(sorted) {}

  void Reset();
  // The index the entry was put at: the end, or its sorted place.
  int Add(std::string_view text);
  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] int FindExact(int start, std::string_view text) const;
  [[nodiscard]] int FindPrefix(int start, std::string_view text) const;
  // kComboError clears the selection; an index out of range clears it and reports kComboError.
  int Select(int index);
  [[nodiscard]] int Selection() const { return selection_; }
  [[nodiscard]] const std::string& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  [[nodiscard]] const std::vector<std::string>& Items() const { return items_; }

 private:
  template <typename Match>
  int Search(int start, Match match) const;

  bool sorted_;
  std::vector<std::string> items_;
  int selection_ = kComboError;
};

}  // namespace platform
