// The crop of a picture item: what it cuts off its picture on each side. The rest of the
// picture (its source rectangle) is what the item shows, stretched to the item's size.
//
// Each side is held in hundred-thousandths of the picture's own width (Left, Right) or
// height (Top, Bottom), so the item shows the same part at any size it is given and of
// any graphic that stands in for its picture. A crop in range cuts no side below 0 and
// leaves at least MinShownParts of each axis; InRange makes one of any values.
#pragma once

#include <cstdint>

#include "platform/graphics/Geometry.h"

struct TRPPictureCrop {
  // The parts of a whole side.
  static constexpr int32_t WholeSide = 100'000;
  // The least of an axis a crop leaves (a thousandth), so the whole picture stretched
  // around what shows stays a drawable size.
  static constexpr int32_t MinShownParts = WholeSide / 1000;

  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool operator==(const TRPPictureCrop&) const = default;
  bool Empty() const { return *this == TRPPictureCrop{}; }
  // This crop with sides below 0 taken as 0 and sides above WholeSide as WholeSide; an
  // axis whose two sides leave less than MinShownParts is not cropped.
  TRPPictureCrop InRange() const;
  // The parts of the width and of the height that show (WholeSide without a crop); of
  // the crop InRange.
  int32_t ShownWidthParts() const;
  int32_t ShownHeightParts() const;
  // The side of a picture of ownPx pixels that shows: rounded, at least 1 when ownPx is
  // positive, 0 otherwise.
  int32_t ShownWidthPx(int32_t ownPx) const;
  int32_t ShownHeightPx(int32_t ownPx) const;
  // The part that shows of a picture of ownPx pixels: its sides rounded to whole pixels,
  // at least one pixel each way (all of it without a crop).
  TRect SourceRect(TSize ownPx) const;
};

// The box the whole picture takes when the part a crop leaves fills box (box itself
// without a crop), for a picture drawn whole through a clip of box (a metafile, whose
// figures fall at any fraction of a pixel). Its sides are worked out in 64 bits and held
// within what a canvas takes (±2^30), which only a part shown millions of pixels wide
// reaches.
TRect RPWholePictureBox(const TRect& box, const TRPPictureCrop& crop);
