// The pixels of a thin line from A to B, B left out, worked out in closed form.
//
// The line steps from A along its longer (major) axis, one pixel a step, and its k-th
// point lies on the shorter (minor) axis at k * minor / major pixels from A rounded, halves
// towards A: the points of an error-stepping walk that moves diagonally where it must,
// without walking. So a line's point at any step, and the points it has on any row, cost
// a division each, however far the line runs beyond what is drawn.
//
// The arithmetic takes coordinates within kLineReachPx of the origin (differences and
// step counts up to twice that, their products within 64 bits); CutToLineReach brings a
// line's ends there, which changes no pixel a bitmap can hold.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/SegmentCut.h"

inline constexpr int32_t kLineReachPx = int32_t{1} << 29;

// Cuts the line a-b to the square of kLineReachPx about the origin; false when none of
// it lies there. Ends already inside are kept exactly.
inline bool CutToLineReach(TPoint& a, TPoint& b) {
  const auto inside = [](TPoint p) { return std::abs(p.X) <= kLineReachPx && std::abs(p.Y) <= kLineReachPx; };
  if (inside(a) && inside(b)) return true;
  const double ax = a.X, ay = a.Y, dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, reach = kLineReachPx;
  double t0 = 0, t1 = 1;
  if (!SegmentPartInBox(ax, ay, dx, dy, -reach, -reach, reach, reach, t0, t1)) return false;
  const auto at = [&](double t) {
    return TPoint{static_cast<int32_t>(std::lround(ax + t * dx)), static_cast<int32_t>(std::lround(ay + t * dy))};
  };
  const TPoint from = at(t0), to = at(t1);
  a = from;
  b = to;
  return true;
}

class TLineSteps {
public:
  // The line from a to b (both within kLineReachPx of the origin).
  TLineSteps(TPoint a, TPoint b) noexcept
      : FA(a),
        FDx(std::abs(int64_t{b.X} - a.X)),
        FDy(std::abs(int64_t{b.Y} - a.Y)),
        FSx(b.X < a.X ? -1 : 1),
        FSy(b.Y < a.Y ? -1 : 1) {}

  // The points of the line (B left out): the longer side's length.
  int64_t Count() const noexcept { return std::max(FDx, FDy); }
  bool XMajor() const noexcept { return FDx >= FDy; }
  TPoint From() const noexcept { return FA; }
  int32_t StepX() const noexcept { return FSx; }
  int32_t StepY() const noexcept { return FSy; }

  // The k-th point (0 <= k < Count()).
  TPoint At(int64_t k) const noexcept {
    const int64_t along = XMajor() ? k : MinorAt(k, FDx, FDy), across = XMajor() ? MinorAt(k, FDy, FDx) : k;
    return TPoint{static_cast<int32_t>(FA.X + FSx * along), static_cast<int32_t>(FA.Y + FSy * across)};
  }
  // The rows of points, counted from A's row: 0 to LastRow().
  int64_t LastRow() const noexcept {
    return Count() == 0 ? 0 : (XMajor() ? MinorAt(Count() - 1, FDy, FDx) : Count() - 1);
  }
  // The first and last step (counted from A along x) of the points on a row counted
  // from A's (0 <= row <= LastRow()).
  int64_t FirstXOnRow(int64_t row) const noexcept {
    if (!XMajor()) return MinorAt(row, FDx, FDy);
    return row == 0 ? 0 : LastOnMinor(row - 1) + 1;
  }
  int64_t LastXOnRow(int64_t row) const noexcept {
    if (!XMajor()) return MinorAt(row, FDx, FDy);
    return std::min(Count() - 1, LastOnMinor(row));
  }

private:
  // The minor axis's offset of the point `major` steps from A: major * minor / majorLength
  // rounded, halves down.
  static int64_t MinorAt(int64_t major, int64_t minor, int64_t majorLength) noexcept {
    const int64_t twice = 2 * minor * major - majorLength;
    return twice <= 0 ? 0 : (twice + 2 * majorLength - 1) / (2 * majorLength);
  }
  // Of an x-major line, the last step whose point lies on the minor offset m.
  int64_t LastOnMinor(int64_t m) const noexcept { return FDy == 0 ? Count() - 1 : FDx * (2 * m + 1) / (2 * FDy); }

  TPoint FA;
  int64_t FDx, FDy;
  int32_t FSx, FSy;
};
