#include "platform/dialog/dialog_layout.h"

#include <algorithm>

namespace platform {

namespace {

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

bool SharesColumn(const Rect& box, int left, int right) { return box.left < right && left < box.right; }

void MoveDown(Rect& rect, int by) {
  rect.top += by;
  rect.bottom += by;
}

}  // namespace

PageLayout FitTexts(std::span<const LayoutBox> boxes, Size page, const LayoutSpacing& spacing) {
  PageLayout layout{{}, page};
  std::vector<Rect>& rects = layout.rects;
  for (const LayoutBox& box : boxes) rects.push_back(box.rect);

  std::vector<std::size_t> texts;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i].visible && boxes[i].role != LayoutRole::Other) texts.push_back(i);
  }
  // From the top down, so that a text that moved is measured where it is now.
  std::stable_sort(texts.begin(), texts.end(),
                   [&](std::size_t a, std::size_t b) { return boxes[a].rect.top < boxes[b].rect.top; });

  for (const std::size_t i : texts) {
    const bool title = boxes[i].role == LayoutRole::Group;
    const int text_bottom = title ? rects[i].top + spacing.title : rects[i].bottom;
    int missing = rects[i].top + boxes[i].text_height - text_bottom;
    if (missing <= 0) continue;

    // The group boxes around the text grow with it; the innermost one is its column.
    std::vector<std::size_t> around;
    for (std::size_t j = 0; j < boxes.size(); ++j) {
      if (j != i && boxes[j].visible && boxes[j].role == LayoutRole::Group && Contains(rects[j], rects[i])) {
        around.push_back(j);
      }
    }
    const auto is_around = [&](std::size_t j) {
      return std::find(around.begin(), around.end(), j) != around.end();
    };
    // A static's column is its innermost group box, a title's its own box.
    const Rect* inner = nullptr;
    for (const std::size_t j : around) {
      if (inner == nullptr || Contains(*inner, rects[j])) inner = &rects[j];
    }
    const Rect column = title || inner == nullptr ? rects[i] : *inner;

    if (!title) {
      // The free room below: down to the next control in the text's own way.
      int limit = layout.size.height - spacing.margin;
      if (inner != nullptr) limit = std::min(limit, inner->bottom - spacing.gap);
      for (std::size_t j = 0; j < boxes.size(); ++j) {
        if (j == i || !boxes[j].visible || is_around(j)) continue;
        if (rects[j].top >= text_bottom && SharesColumn(rects[j], rects[i].left, rects[i].right)) {
          limit = std::min(limit, rects[j].top - spacing.gap);
        }
      }
      const int taken = std::clamp(limit - text_bottom, 0, missing);
      rects[i].bottom += taken;
      missing -= taken;
      if (missing == 0) continue;
    }
    rects[i].bottom += missing;
    for (const std::size_t j : around) rects[j].bottom += missing;

    // What lies below moves: the content of the column at once, the foot as far as it must.
    const int foot_line = layout.size.height - spacing.foot;
    std::vector<std::size_t> content, foot, reaching;
    for (std::size_t j = 0; j < boxes.size(); ++j) {
      if (j == i || !boxes[j].visible || is_around(j)) continue;
      const bool at_foot = rects[j].bottom >= foot_line;
      if (rects[j].top < text_bottom) {
        if (at_foot) reaching.push_back(j);
      } else if (at_foot) {
        foot.push_back(j);
      } else if (SharesColumn(rects[j], column.left, column.right)) {
        content.push_back(j);
      }
    }
    int lowest = rects[i].bottom;
    for (const std::size_t j : content) {
      MoveDown(rects[j], missing);
      lowest = std::max(lowest, rects[j].bottom);
    }
    for (const std::size_t j : around) lowest = std::max(lowest, rects[j].bottom);
    int floor = layout.size.height;
    for (const std::size_t j : foot) floor = std::min(floor, rects[j].top);
    const int overflow = std::max(0, lowest + spacing.margin - floor);
    if (overflow == 0) continue;
    for (const std::size_t j : foot) MoveDown(rects[j], overflow);
    for (const std::size_t j : reaching) rects[j].bottom += overflow;
    layout.size.height += overflow;
  }
  return layout;
}

}  // namespace platform
