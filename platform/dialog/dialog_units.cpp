#include "platform/dialog/dialog_units.h"

#include <cstdint>
#include <limits>

namespace platform {

int MulDiv(int a, int b, int c) {
  if (c == 0) return kMulDivFailed;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  if (rounded > std::numeric_limits<int>::max()) return kMulDivFailed;
  return static_cast<int>(negative ? -rounded : rounded);
}

int AverageCharWidth(int width_of_52_letters) { return (width_of_52_letters / 26 + 1) / 2; }

Rect DialogUnitsToPixels(int x, int y, int width, int height, BaseUnits base) {
  const int left = MulDiv(x, base.x, 4);
  const int top = MulDiv(y, base.y, 8);
  return {left, top, left + MulDiv(width, base.x, 4), top + MulDiv(height, base.y, 8)};
}

}  // namespace platform
