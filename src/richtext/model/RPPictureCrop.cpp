#include "richtext/model/RPPictureCrop.h"

#include <algorithm>

#include "platform/base/Numbers.h"

namespace {

constexpr int32_t kWholeSide = TRPPictureCrop::WholeSide;
// The farthest a side of the whole picture's box reaches from the origin.
constexpr int64_t kWholeBoxReach = int64_t{1} << 30;

static_assert(int64_t{kWholeSide} + 2 * int64_t{TRPPictureCrop::MaxRoomParts} <= INT32_MAX,
              "the shown part of an axis with room on both sides fits 32 bits");

// An axis of a crop in range: its two sides, what shows of it, and the span of the
// picture inside what shows, in parts of the picture's side from its first edge.
struct TCropAxis {
  int32_t First = 0, Second = 0;

  int32_t ShownParts() const { return std::max(kWholeSide - First - Second, 0); }
  // The picture inside the shown part: from PictureFrom to PictureTo (empty when the shown
  // part is room alone or nothing).
  int32_t PictureFrom() const { return std::max(First, 0); }
  int32_t PictureTo() const { return std::min(kWholeSide - Second, kWholeSide); }
  bool ShowsPicture() const { return ShownParts() > 0 && PictureFrom() < PictureTo(); }

  // The pixels of a side of sidePx that show: the picture's span rounded, at least one
  // pixel when the side has any.
  void SourcePx(int32_t sidePx, int32_t& from, int32_t& to) const {
    const auto cut = [sidePx](int32_t parts) {
      return static_cast<int32_t>(Round(static_cast<double>(sidePx) * parts / kWholeSide));
    };
    from = cut(PictureFrom());
    to = sidePx - cut(kWholeSide - PictureTo());
    // A part narrower than a pixel shows the pixel it starts in.
    if (to > from || sidePx <= 0) return;
    from = std::clamp(from, 0, sidePx - 1);
    to = from + 1;
  }
  // The span of [from, to) the picture takes when the shown part fills it.
  void DestPx(int32_t from, int32_t to, int32_t& destFrom, int32_t& destTo) const {
    const double perPart = static_cast<double>(int64_t{to} - from) / ShownParts();
    destFrom = from + static_cast<int32_t>(Round(perPart * (PictureFrom() - First)));
    destTo = from + static_cast<int32_t>(Round(perPart * (PictureTo() - First)));
  }
  // The whole side whose shown part fills [from, to), as its two ends.
  void WholePx(int32_t from, int32_t to, int32_t& wholeFrom, int32_t& wholeTo) const {
    const double perPart = static_cast<double>(int64_t{to} - from) / ShownParts();
    const auto held = [](double v) {
      return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(Round(v)), -kWholeBoxReach, kWholeBoxReach));
    };
    wholeFrom = held(from - perPart * First);
    wholeTo = held(to + perPart * Second);
  }
};

int32_t SideInRange(int32_t side) { return std::clamp(side, -TRPPictureCrop::MaxRoomParts, kWholeSide); }

TCropAxis WidthAxis(const TRPPictureCrop& crop) { return {SideInRange(crop.Left), SideInRange(crop.Right)}; }
TCropAxis HeightAxis(const TRPPictureCrop& crop) { return {SideInRange(crop.Top), SideInRange(crop.Bottom)}; }

int32_t ShownPx(int32_t ownPx, int32_t shownParts) {
  if (ownPx <= 0 || shownParts <= 0) return 0;
  const double px = static_cast<double>(ownPx) * shownParts / kWholeSide;
  return static_cast<int32_t>(std::clamp<double>(Round(px), 1, INT32_MAX));
}

}  // namespace

TRPPictureCrop TRPPictureCrop::InRange() const {
  return {SideInRange(Left), SideInRange(Top), SideInRange(Right), SideInRange(Bottom)};
}

int32_t TRPPictureCrop::ShownWidthParts() const { return WidthAxis(*this).ShownParts(); }
int32_t TRPPictureCrop::ShownHeightParts() const { return HeightAxis(*this).ShownParts(); }
int32_t TRPPictureCrop::ShownWidthPx(int32_t ownPx) const { return ShownPx(ownPx, ShownWidthParts()); }
int32_t TRPPictureCrop::ShownHeightPx(int32_t ownPx) const { return ShownPx(ownPx, ShownHeightParts()); }

TRect TRPPictureCrop::SourceRect(TSize ownPx) const {
  TRect source;
  WidthAxis(*this).SourcePx(ownPx.cx, source.Left, source.Right);
  HeightAxis(*this).SourcePx(ownPx.cy, source.Top, source.Bottom);
  return source;
}

TRPPicturePlacement RPPicturePlacement(const TRect& box, const TRPPictureCrop& crop, TSize ownPx) {
  TRPPicturePlacement placement;
  const TCropAxis x = WidthAxis(crop), y = HeightAxis(crop);
  if (!x.ShowsPicture() || !y.ShowsPicture()) return placement;
  placement.Source = crop.SourceRect(ownPx);
  x.DestPx(box.Left, box.Right, placement.Dest.Left, placement.Dest.Right);
  y.DestPx(box.Top, box.Bottom, placement.Dest.Top, placement.Dest.Bottom);
  placement.Visible = placement.Dest.Right > placement.Dest.Left && placement.Dest.Bottom > placement.Dest.Top;
  return placement;
}

TRect RPWholePictureBox(const TRect& box, const TRPPictureCrop& crop) {
  const TCropAxis x = WidthAxis(crop), y = HeightAxis(crop);
  if (crop.InRange().Empty()) return box;
  if (x.ShownParts() <= 0 || y.ShownParts() <= 0) return {box.Left, box.Top, box.Left, box.Top};
  TRect whole;
  x.WholePx(box.Left, box.Right, whole.Left, whole.Right);
  y.WholePx(box.Top, box.Bottom, whole.Top, whole.Bottom);
  return whole;
}
