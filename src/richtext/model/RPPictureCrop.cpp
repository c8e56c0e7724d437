#include "richtext/model/RPPictureCrop.h"

#include <algorithm>

#include "platform/base/Numbers.h"

namespace {

// The farthest a side of the whole picture's box reaches from the origin.
constexpr int64_t kWholeBoxReach = int64_t{1} << 30;

// The two sides of an axis in range: each within the whole side, and none at all when
// together they leave less than the least an axis shows.
void AxisInRange(int32_t& first, int32_t& second) {
  first = std::clamp(first, 0, TRPPictureCrop::WholeSide);
  second = std::clamp(second, 0, TRPPictureCrop::WholeSide);
  if (TRPPictureCrop::WholeSide - first - second < TRPPictureCrop::MinShownParts) first = second = 0;
}

int32_t ShownPx(int32_t ownPx, int32_t shownParts) {
  if (ownPx <= 0) return 0;
  const double px = static_cast<double>(ownPx) * shownParts / TRPPictureCrop::WholeSide;
  return std::max<int32_t>(1, static_cast<int32_t>(Round(px)));
}

// The whole side whose part from first to WholeSide - second fills [from, to), as the
// two ends of that whole side.
void WholeSide(int32_t from, int32_t to, int32_t first, int32_t second, int32_t& wholeFrom, int32_t& wholeTo) {
  const int64_t shownParts = TRPPictureCrop::WholeSide - first - second;
  const double perPart = static_cast<double>(int64_t{to} - from) / static_cast<double>(shownParts);
  const auto held = [](double v) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(Round(v)), -kWholeBoxReach, kWholeBoxReach));
  };
  wholeFrom = held(from - perPart * first);
  wholeTo = held(to + perPart * second);
}

}  // namespace

TRPPictureCrop TRPPictureCrop::InRange() const {
  TRPPictureCrop crop = *this;
  AxisInRange(crop.Left, crop.Right);
  AxisInRange(crop.Top, crop.Bottom);
  return crop;
}

int32_t TRPPictureCrop::ShownWidthParts() const {
  const TRPPictureCrop crop = InRange();
  return WholeSide - crop.Left - crop.Right;
}

int32_t TRPPictureCrop::ShownHeightParts() const {
  const TRPPictureCrop crop = InRange();
  return WholeSide - crop.Top - crop.Bottom;
}

TRect TRPPictureCrop::SourceRect(TSize ownPx) const {
  const TRPPictureCrop crop = InRange();
  const auto cut = [](int32_t sidePx, int32_t parts) {
    return static_cast<int32_t>(Round(static_cast<double>(sidePx) * parts / WholeSide));
  };
  TRect source{cut(ownPx.cx, crop.Left), cut(ownPx.cy, crop.Top), ownPx.cx - cut(ownPx.cx, crop.Right),
               ownPx.cy - cut(ownPx.cy, crop.Bottom)};
  // A part narrower than a pixel shows the pixel it starts in.
  const auto keepAPixel = [](int32_t& from, int32_t& to, int32_t sidePx) {
    if (to > from || sidePx <= 0) return;
    from = std::min(from, sidePx - 1);
    to = from + 1;
  };
  keepAPixel(source.Left, source.Right, ownPx.cx);
  keepAPixel(source.Top, source.Bottom, ownPx.cy);
  return source;
}

int32_t TRPPictureCrop::ShownWidthPx(int32_t ownPx) const { return ShownPx(ownPx, ShownWidthParts()); }
int32_t TRPPictureCrop::ShownHeightPx(int32_t ownPx) const { return ShownPx(ownPx, ShownHeightParts()); }

TRect RPWholePictureBox(const TRect& box, const TRPPictureCrop& crop) {
  const TRPPictureCrop inRange = crop.InRange();
  if (inRange.Empty()) return box;
  TRect whole;
  WholeSide(box.Left, box.Right, inRange.Left, inRange.Right, whole.Left, whole.Right);
  WholeSide(box.Top, box.Bottom, inRange.Top, inRange.Bottom, whole.Top, whole.Bottom);
  return whole;
}
