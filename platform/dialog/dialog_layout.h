// Room for texts longer than their controls. Many of a page's texts come from
// the product's files (names, offers, rewards, status texts), so no template
// can know their length; a text is never cut. A static whose wrapped text
// needs more height first takes the free room below it: inside its group box,
// down to the next control in its way. What still does not fit moves
// everything below it in its column down, its group boxes growing with it;
// the row at the page's foot moves only once the content reaches it, and then
// the page grows, with the panels that reach the foot. A group box's title
// that needs more than its one line makes room inside its box the same way.
// Without a display: the backend measures the texts and applies the result.
#pragma once

#include <span>
#include <vector>

#include "platform/dialog/image.h"

namespace platform {

enum class LayoutRole {
  Text,   // a static: text_height is what its wrapped text needs at its width
  Group,  // a group box: text_height is what its title needs
  Other,
};

struct LayoutBox {
  LayoutRole role = LayoutRole::Other;
  Rect rect;  // where the template puts it, in pixels
  bool visible = true;
  int text_height = 0;
};

struct LayoutSpacing {
  int title = 0;   // the room of a group box's title: one line
  int gap = 0;     // the least space below a text that grew
  int margin = 0;  // the least space between the content and the foot or the page's edge
  int foot = 0;    // a control that ends this close to the page's bottom belongs to its foot
};

struct PageLayout {
  std::vector<Rect> rects;  // in the order of the boxes
  Size size;
};

// Hidden boxes keep their place and are nobody's obstacle; boxes whose texts
// fit keep their places too.
[[nodiscard]] PageLayout FitTexts(std::span<const LayoutBox> boxes, Size page, const LayoutSpacing& spacing);

}  // namespace platform
