// Room for long texts, without a display: a small page of a side panel, a
// group box with a text, a control beside the text and one below it, a second
// group and a button row, in pixels. Each row says which text needs how much
// and where every box ends up.
#include "platform/dialog/dialog_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::LayoutBox;
using platform::LayoutRole;
using platform::Rect;

constexpr platform::LayoutSpacing kSpacing{/*title=*/10, /*gap=*/4, /*margin=*/10, /*foot=*/20};
constexpr platform::Size kPage{300, 200};

enum Box { kPanel, kGroup, kText, kIcon, kBelow, kSecond, kSecondText, kLater, kNext, kCount };

std::vector<LayoutBox> Page() {
  std::vector<LayoutBox> boxes(kCount);
  boxes[kPanel] = {LayoutRole::Other, {5, 5, 60, 185}};
  boxes[kGroup] = {LayoutRole::Group, {70, 5, 290, 80}, true, 10};
  boxes[kText] = {LayoutRole::Text, {100, 20, 280, 40}, true, 20};
  boxes[kIcon] = {LayoutRole::Other, {75, 20, 95, 40}};     // beside the text: never in its way
  boxes[kBelow] = {LayoutRole::Other, {100, 50, 280, 70}};  // below it in its group
  boxes[kSecond] = {LayoutRole::Group, {70, 90, 290, 140}, true, 10};
  boxes[kSecondText] = {LayoutRole::Text, {80, 105, 280, 125}, true, 20};
  boxes[kLater] = {LayoutRole::Other, {70, 165, 130, 185}};  // the foot, left and right
  boxes[kNext] = {LayoutRole::Other, {230, 165, 290, 185}};
  return boxes;
}

Rect Down(Rect rect, int by) { return {rect.left, rect.top + by, rect.right, rect.bottom + by}; }
Rect Taller(Rect rect, int by) { return {rect.left, rect.top, rect.right, rect.bottom + by}; }

struct Case {
  const char* name;
  void (*change)(std::vector<LayoutBox>&);
  void (*expect)(std::vector<Rect>&, platform::Size&);  // from the template's places
};

const Case kCases[] = {
    {"texts that fit move nothing", [](auto&) {}, [](auto&, auto&) {}},
    {"a text takes the free room down to the control below it",
     [](auto& boxes) { boxes[kText].text_height = 25; },  // ends at 45, the room ends at 50 - 4
     [](auto& rects, auto&) { rects[kText] = Taller(rects[kText], 5); }},
    {"beyond the room it moves what is below it in its group's column, and the groups below",
     [](auto& boxes) { boxes[kText].text_height = 40; },  // 6 from the room, 14 more
     [](auto& rects, auto&) {
       rects[kText] = Taller(rects[kText], 20);
       rects[kGroup] = Taller(rects[kGroup], 14);
       for (Box box : {kBelow, kSecond, kSecondText}) rects[box] = Down(rects[box], 14);
     }},
    {"once the content reaches the foot the foot moves and the page grows with the panel",
     [](auto& boxes) { boxes[kText].text_height = 70; },  // 44 more: the second group ends at 184
     [](auto& rects, auto& size) {
       rects[kText] = Taller(rects[kText], 50);
       rects[kGroup] = Taller(rects[kGroup], 44);
       for (Box box : {kBelow, kSecond, kSecondText}) rects[box] = Down(rects[box], 44);
       for (Box box : {kLater, kNext}) rects[box] = Down(rects[box], 29);  // 184 + 10 - 165
       rects[kPanel] = Taller(rects[kPanel], 29);
       size.height += 29;
     }},
    {"a hidden control is no obstacle and stays",
     [](auto& boxes) {
       boxes[kText].text_height = 60;  // the room reaches the group's edge less the gap: 36, 4 more
       boxes[kBelow].visible = false;
     },
     [](auto& rects, auto&) {
       rects[kText] = Taller(rects[kText], 40);
       rects[kGroup] = Taller(rects[kGroup], 4);
       for (Box box : {kSecond, kSecondText}) rects[box] = Down(rects[box], 4);
     }},
    {"a hidden text takes no room",
     [](auto& boxes) {
       boxes[kText].text_height = 70;
       boxes[kText].visible = false;
     },
     [](auto&, auto&) {}},
    {"a group's title that wraps moves the group's content and grows the group",
     [](auto& boxes) { boxes[kSecond].text_height = 20; },  // one line more than its one
     [](auto& rects, auto&) {
       rects[kSecond] = Taller(rects[kSecond], 10);
       rects[kSecondText] = Down(rects[kSecondText], 10);
     }},
    {"a text that moved is measured where it is now",
     [](auto& boxes) {
       boxes[kText].text_height = 40;        // moves the second group down by 14
       boxes[kSecondText].text_height = 40;  // 20 more: 11 from its group's room, 9 more
     },
     [](auto& rects, auto& size) {
       rects[kText] = Taller(rects[kText], 20);
       rects[kGroup] = Taller(rects[kGroup], 14);
       rects[kBelow] = Down(rects[kBelow], 14);
       rects[kSecond] = Taller(Down(rects[kSecond], 14), 9);
       rects[kSecondText] = Taller(Down(rects[kSecondText], 14), 20);
       // The second group now ends at 163: 8 more than the foot allows.
       for (Box box : {kLater, kNext}) rects[box] = Down(rects[box], 8);
       rects[kPanel] = Taller(rects[kPanel], 8);
       size.height += 8;
     }},
};

TEST(FitTexts, GivesLongTextsRoomWithoutCuttingOrCovering) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<LayoutBox> boxes = Page();
    c.change(boxes);
    std::vector<Rect> expected;
    for (const LayoutBox& box : boxes) expected.push_back(box.rect);
    platform::Size size = kPage;
    c.expect(expected, size);
    const platform::PageLayout layout = platform::FitTexts(boxes, kPage, kSpacing);
    EXPECT_EQ(layout.size, size);
    ASSERT_EQ(layout.rects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Rect& got = layout.rects[i];
      const Rect& want = expected[i];
      EXPECT_EQ(got, want) << "box " << i << ": " << got.left << "," << got.top << "," << got.right << ","
                           << got.bottom << " instead of " << want.left << "," << want.top << ","
                           << want.right << "," << want.bottom;
    }
  }
}

// A window without a group or a foot: the text's own column moves, the
// window grows down to its margin below the last control.
TEST(FitTexts, AWindowWithoutFootGrowsBelowItsLastControl) {
  const LayoutBox boxes[] = {
      {LayoutRole::Other, {10, 10, 40, 20}},            // "Status:" beside the text
      {LayoutRole::Text, {45, 10, 250, 30}, true, 90},  // the status text
      {LayoutRole::Other, {10, 40, 250, 50}},           // the line below it
  };
  const platform::PageLayout layout = platform::FitTexts(boxes, {260, 100}, kSpacing);
  EXPECT_EQ(layout.rects[0], (Rect{10, 10, 40, 20}));
  EXPECT_EQ(layout.rects[1], (Rect{45, 10, 250, 100}));  // 6 from the room, 64 more
  EXPECT_EQ(layout.rects[2], (Rect{10, 104, 250, 114}));
  EXPECT_EQ(layout.size, (platform::Size{260, 124}));
}

}  // namespace
