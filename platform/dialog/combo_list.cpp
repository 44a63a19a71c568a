#include "platform/dialog/combo_list.h"

#include <algorithm>

namespace platform {

void ComboList::Reset() {
  items_.clear();
  selection_ = kComboError;
}

int ComboList::Add(std::string_view text) {
  std::size_t at = items_.size();
  if (sorted_) {
    at = static_cast<std::size_t>(
        std::upper_bound(items_.begin(), items_.end(), text,
                         [](std::string_view value, const std::string& item) {
                           return CompareIgnoringCase(value, item) < 0;
                         }) -
        items_.begin());
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::string(text));
  if (selection_ >= static_cast<int>(at)) ++selection_;
  return static_cast<int>(at);
}

template <typename Match>
int ComboList::Search(int start, Match match) const {
  const int count = Count();
  if (count == 0) return kComboError;
  // The search begins after `start` and wraps round to it, as the list box does.
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    if (match(items_[static_cast<std::size_t>(index)])) return index;
  }
  return kComboError;
}

int ComboList::FindExact(int start, std::string_view text) const {
  return Search(start, [&](const std::string& item) { return CompareIgnoringCase(item, text) == 0; });
}

int ComboList::FindPrefix(int start, std::string_view text) const {
  return Search(start, [&](const std::string& item) {
    return item.size() >= text.size() && CompareIgnoringCase(std::string_view(item).substr(0, text.size()), text) == 0;
  });
}

int ComboList::Select(int index) {
  if (index < 0 || index >= Count()) {
    selection_ = kComboError;
    return kComboError;
  }
  selection_ = index;
  return index;
}

}  // namespace platform
