// Dialog units to pixels, as Windows places the controls of a template: the
// dialog font's base units are its average character width (A-Z a-z over 52)
// and its height; x pixels = units * base x / 4, y pixels = units * base y / 8,
// each rounded half away from zero (MulDiv).
#pragma once

#include "platform/dialog/image.h"

namespace platform {

struct BaseUnits {
  int x = 0, y = 0;
};

// "MS Sans Serif" 8 at 96 dots per inch, the base units the pages were drawn with.
inline constexpr BaseUnits kClassicBaseUnits{6, 13};

// a * b / c rounded half away from zero; kMulDivFailed when c is 0 or the
// result does not fit an int.
inline constexpr int kMulDivFailed = -1;
[[nodiscard]] int MulDiv(int a, int b, int c);
// Average width over 52 letters, rounded as the system rounds it.
[[nodiscard]] int AverageCharWidth(int width_of_52_letters);
// Left and top from the position, width and height converted on their own.
[[nodiscard]] Rect DialogUnitsToPixels(int x, int y, int width, int height, BaseUnits base);

}  // namespace platform
