// The crop of a picture item: what it cuts off its picture on each side, or adds around
// it. The part of the plane it leaves (its shown part) is what the item shows, stretched
// to the item's size.
//
// Each side is held in hundred-thousandths of the picture's own width (Left, Right) or
// height (Top, Bottom), so the item shows the same part at any size it is given and of
// any graphic that stands in for its picture. A positive side cuts that much off the
// picture; a negative one adds that much blank room outside it (nothing is drawn there:
// what lies behind the picture shows), as a word processor's negative crop does. The
// shown part of an axis is the whole side less its two sides; an axis whose sides leave
// nothing (or less) shows nothing, and an item whose crop leaves nothing of an axis is
// that many pixels wide: none. A crop in range cuts no side past the whole side and adds
// no room past MaxRoomParts; InRange makes one of any values.
#pragma once

#include <cstdint>

#include "platform/graphics/Geometry.h"

struct TRPPictureCrop {
  // The parts of a whole side.
  static constexpr int32_t WholeSide = 100'000;
  // The most room a side adds: a hundred times the picture's side, so that the shown
  // part of an axis (at most 201 whole sides) and the pixels worked out of it fit 32 bits.
  static constexpr int32_t MaxRoomParts = 100 * WholeSide;

  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool operator==(const TRPPictureCrop&) const = default;
  bool Empty() const { return *this == TRPPictureCrop{}; }
  // This crop with each side held within -MaxRoomParts .. WholeSide.
  TRPPictureCrop InRange() const;
  // The parts of the width and of the height that show (WholeSide without a crop, more
  // with room added, 0 when the sides leave nothing); of the crop InRange.
  int32_t ShownWidthParts() const;
  int32_t ShownHeightParts() const;
  // The side of a picture of ownPx pixels that shows: rounded, at least 1 when ownPx and
  // the shown parts are positive, 0 otherwise.
  int32_t ShownWidthPx(int32_t ownPx) const;
  int32_t ShownHeightPx(int32_t ownPx) const;
  // The part of a picture of ownPx pixels inside the shown part (the room added around it
  // being no part of the picture): its sides rounded to whole pixels, at least one pixel
  // each way (all of it without a crop).
  TRect SourceRect(TSize ownPx) const;
};

// Where a picture of ownPx pixels stands when its crop's shown part fills box: Source, the
// part of its pixels that shows (TRPPictureCrop::SourceRect), stretched over Dest, the part
// of box left when the room the crop adds is taken off it (box itself when it adds none).
// Visible is false when nothing of the picture shows: the crop leaves nothing of an axis,
// or its shown part is room alone, or box is empty.
struct TRPPicturePlacement {
  bool Visible = false;
  TRect Source;
  TRect Dest;
};
TRPPicturePlacement RPPicturePlacement(const TRect& box, const TRPPictureCrop& crop, TSize ownPx);

// The box the whole picture takes when the shown part of crop fills box (box itself
// without a crop; inside box when the crop adds room), for a picture drawn whole through
// a clip of box (a metafile, whose figures fall at any fraction of a pixel). Its sides are
// worked out in 64 bits and held within what a canvas takes (±2^30), which only a part
// shown millions of pixels wide reaches. A crop that leaves nothing of an axis gives an
// empty box at box's top-left.
TRect RPWholePictureBox(const TRect& box, const TRPPictureCrop& crop);
