// Cutting a straight segment to an axis-aligned box (Liang-Barsky).
#pragma once

#include <algorithm>

// The part of the segment from (ax, ay) to (ax + dx, ay + dy) inside the box
// left <= x <= right, top <= y <= bottom, as the fractions t0 <= t1 of the way along it
// where it enters and leaves; false when none of it is inside.
inline bool SegmentPartInBox(double ax, double ay, double dx, double dy, double left, double top, double right,
                             double bottom, double& t0, double& t1) noexcept {
  t0 = 0;
  t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}
