// A size shrunk in its proportions to fit a bound: on its longer side, or on its pixels.
// Both answer whole pixels, take a negative side as 0 and never grow a size; a side that
// would shrink below a pixel keeps one.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/graphics/Geometry.h"

namespace SizeBoundsDetail {

// The largest whole x with x * x <= n (Newton's steps from above; n below 2^62).
constexpr int64_t FloorSqrt(int64_t n) {
  if (n < 2) return std::max<int64_t>(n, 0);
  int64_t x = n, next = (n + 1) / 2;
  while (next < x) {
    x = next;
    next = (x + n / x) / 2;
  }
  return x;
}
static_assert(FloorSqrt(0) == 0 && FloorSqrt(3) == 1 && FloorSqrt(4) == 2 && FloorSqrt(2560000) == 1600 &&
                  FloorSqrt(2559999) == 1599 && FloorSqrt((int64_t{1} << 62) - 1) == (int64_t{1} << 31) - 1,
              "the floor of a square root");

// floor(a * b / c) for 0 <= a, 0 <= b, 0 < c where the answer is below 2^62 and b * c
// is too, however large a * b is.
constexpr int64_t MulDivFloor(int64_t a, int64_t b, int64_t c) { return a / c * b + a % c * b / c; }

}  // namespace SizeBoundsDetail

// size, or, when a side is longer than longestSidePx, as large as that side admits with
// the same proportions.
constexpr TSize SizeWithinSide(TSize size, int64_t longestSidePx) {
  const int64_t width = std::max(size.cx, 0), height = std::max(size.cy, 0);
  const int64_t longest = std::max(width, height);
  if (longest <= longestSidePx) return TSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  const int64_t bound = std::max<int64_t>(longestSidePx, 0);
  return TSize{static_cast<int32_t>(std::max<int64_t>(1, width * bound / longest)),
               static_cast<int32_t>(std::max<int64_t>(1, height * bound / longest))};
}
static_assert(SizeWithinSide(TSize{300, 150}, 200) == TSize{200, 100} &&
                  SizeWithinSide(TSize{100, 3000}, 1000) == TSize{33, 1000} &&
                  SizeWithinSide(TSize{5000, 1}, 100) == TSize{100, 1} &&
                  SizeWithinSide(TSize{-5, 7}, 10) == TSize{0, 7},
              "the longer side within the bound, in proportion");

// size, or, when it holds more than pixels, as large as they admit with the same
// proportions: each side the largest whole number that the proportion and the pixels
// allow (width' <= sqrt(pixels * width / height), and so for the height), so that
// width' * height' <= pixels; when one side keeps its one pixel, the other is at most
// pixels. An empty size when pixels is not above 0.
constexpr TSize SizeWithinPixels(TSize size, int64_t pixels) {
  using namespace SizeBoundsDetail;
  const int64_t width = std::max(size.cx, 0), height = std::max(size.cy, 0);
  if (width * height <= pixels) return TSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  if (pixels <= 0) return TSize{};
  int64_t shrunkWidth = std::max<int64_t>(1, FloorSqrt(MulDivFloor(pixels, width, height)));
  int64_t shrunkHeight = std::max<int64_t>(1, FloorSqrt(MulDivFloor(pixels, height, width)));
  if (shrunkWidth == 1) shrunkHeight = std::min(shrunkHeight, pixels);
  if (shrunkHeight == 1) shrunkWidth = std::min(shrunkWidth, pixels);
  return TSize{static_cast<int32_t>(shrunkWidth), static_cast<int32_t>(shrunkHeight)};
}
static_assert(SizeWithinPixels(TSize{1920, 1920}, 2560000) == TSize{1600, 1600} &&
                  SizeWithinPixels(TSize{1920, 960}, 2560000) == TSize{1920, 960} &&
                  SizeWithinPixels(TSize{4000, 1000}, 1000000) == TSize{2000, 500} &&
                  SizeWithinPixels(TSize{100000, 1}, 50) == TSize{50, 1} &&
                  SizeWithinPixels(TSize{10, 10}, 0) == TSize{},
              "the pixels within the bound, in proportion");
