// Dialog units to pixels, rounded as the system rounds them.
#include <gtest/gtest.h>

#include "platform/dialog/dialog_units.h"

namespace {

using platform::BaseUnits;
using platform::Rect;

TEST(MulDiv, RoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {93, 6, 4, 140},  {225, 13, 8, 366}, {7, 6, 4, 11},    {-7, 6, 4, -11}, {5, 13, 8, 8},
      {3, 13, 8, 5},    {1, 1, 2, 1},      {-1, 1, 2, -1},   {10, 3, -4, -8}, {1, 1, 0, -1},
      {2000000000, 2, 4, 1000000000}, {2000000000, 4, 2, -1}, {-2000000000, 4, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "*" << c.b << "/" << c.c);
    EXPECT_EQ(platform::MulDiv(c.a, c.b, c.c), c.expected);
  }
}

TEST(DialogUnitsToPixels, ConvertsPositionAndSizeApart) {
  struct Case {
    const char* name;
    int x, y, w, h;
    BaseUnits base;
    Rect expected;
  };
  const Case cases[] = {
      {"side panel, classic font", 7, 7, 93, 225, {6, 13}, {11, 11, 151, 377}},
      {"Next button, classic font", 323, 218, 50, 14, {6, 13}, {485, 354, 560, 377}},
      {"Next button, wider font", 323, 218, 50, 14, {7, 13}, {565, 354, 653, 377}},
      {"page of 380 x 239", 0, 0, 380, 239, {7, 13}, {0, 0, 665, 388}},
      {"odd units round up at one half", 1, 1, 1, 1, {6, 12}, {2, 2, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DialogUnitsToPixels(c.x, c.y, c.w, c.h, c.base), c.expected);
  }
}

TEST(AverageCharWidth, RoundsTheAverageOfFiftyTwoLetters) {
  EXPECT_EQ(platform::AverageCharWidth(312), 6);  // exactly 6
  EXPECT_EQ(platform::AverageCharWidth(337), 6);  // 6.48
  EXPECT_EQ(platform::AverageCharWidth(338), 7);  // 6.5
  EXPECT_EQ(platform::AverageCharWidth(364), 7);
}

}  // namespace
