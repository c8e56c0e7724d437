// The item resizer's handles, hit tests and drag geometry.
#include "richtext/edit/RPItemResizer.h"

#include "platform/base/Numbers.h"
#include "richtext/layout/RPDrawLines.h"
#include "richtext/model/RPItemInfo.h"

// Read by DragTo on each move: while set, the four corner handles keep proportions even without
// Shift.
bool RPResizeCornersProportionally = true;

namespace {

// Items narrower or lower than this show their handles outside.
constexpr int32_t SmallItemSize = 12;

// The sides each handle moves: left, top, right, bottom.
struct TMovedSides {
  bool Left, Top, Right, Bottom;
};
// Indexed by handle number, in the same order as HandlePoint; for example handle 1 (top-right)
// moves the top and right sides.
constexpr TMovedSides MovedSides[TRPItemResizer::HandleCount] = {
    {true, true, false, false},  {false, true, true, false},  {false, false, true, true},  {true, false, false, true},
    {false, true, false, false}, {false, false, true, false}, {false, false, false, true}, {true, false, false, false}};

// Corners 0 and 2 lie on the NW-SE diagonal and 1 and 3 on the NE-SW one; the middles 4 and 6 size
// vertically, 5 and 7 horizontally.
constexpr TCursor HandleCursors[TRPItemResizer::HandleCount] = {crSizeNWSE, crSizeNESW, crSizeNWSE, crSizeNESW,
                                                                crSizeNS,   crSizeWE,   crSizeNS,   crSizeWE};

// Gives the sides low .. high the length t: both move by half the difference when
// symmetric, else the low side when it was dragged, else the high one.
void KeepProportion(int32_t& low, int32_t& high, int32_t t, bool symmetric, bool lowMoved) {
  // u is the change in length; for example, low 0, high 100 and t 150 give u 50, and symmetric
  // gives low -25 and high 125.
  const int32_t u = t - (high - low);
  if (symmetric) {
    low -= u / 2;
    high += u / 2;
  } else if (lowMoved) {
    // Only low moves, so high stays fixed: in the same example low becomes -50.
    low -= u;
  } else {
    // Only high moves, placed t past the fixed low side.
    high = low + t;
  }
}

}  // namespace

// Box and the starting Width and Height are taken from the draw item once here.
TRPItemResizer::TRPItemResizer(TRPDrawLineInfo& drawItem, int32_t drawItemNo, TCustomRPItemInfo* item)
    : Width(drawItem.Width),
      Height(drawItem.Height),
      Box{drawItem.Left, drawItem.Top, drawItem.Left + drawItem.Width, drawItem.Top + drawItem.Height},
      DrawItemNo(drawItemNo),
      ItemNo(drawItem.ItemNo),
      Item(item) {}

TPoint TRPItemResizer::HandlePoint(int32_t index) const {
  switch (index) {
    case 0:
      return {0, 0};
    case 1:
      return {Width, 0};
    case 2:
      return {Width, Height};
    case 3:
      return {0, Height};
    case 4:
      return {Width / 2, 0};
    case 5:
      return {Width, Height / 2};
    case 6:
      return {Width / 2, Height};
    // Any index other than 0 to 6 gives the left-middle point of handle 7.
    default:
      return {0, Height / 2};
  }
}

TPoint TRPItemResizer::DisplayedPoint(int32_t index) const {
  // A positive d pulls the handle inward and a negative one pushes it out; for an item 10 pixels
  // wide, handle 0 shows at (-3, -3).
  const int32_t d = HandlesOutside || Width < SmallItemSize || Height < SmallItemSize ? -HandleOffset : HandleOffset;
  TPoint point = HandlePoint(index);
  // Handles on the left or top edge shift by +d, those on the right or bottom edge by -d; middle
  // handles shift on one axis only.
  if (index == 0 || index == 3 || index == 7) point.X += d;
  if (index == 1 || index == 2 || index == 5) point.X -= d;
  if (index == 0 || index == 1 || index == 4) point.Y += d;
  if (index == 2 || index == 3 || index == 6) point.Y -= d;
  return point;
}

void TRPItemResizer::DrawHandles(TCanvas& canvas, int32_t hOffs, int32_t vOffs) const {
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsClear);
  for (int32_t i = 0; i < HandleCount; ++i) {
    const TPoint point = DisplayedPoint(i);
    const int32_t x = Box.Left + point.X - hOffs;
    const int32_t y = Box.Top + point.Y - vOffs;
    canvas.Pen().SetMode(pmCopy);
    // Each handle is a 6-pixel square drawn normally, then two inverted inner squares, so it stays
    // visible on any background.
    canvas.Rectangle(x - 3, y - 3, x + 3, y + 3);
    canvas.Pen().SetMode(pmNot);
    canvas.Rectangle(x - 2, y - 2, x + 2, y + 2);
    canvas.Rectangle(x - 1, y - 1, x + 1, y + 1);
  }
  // The pen is left in copy mode for whatever draws next.
  canvas.Pen().SetMode(pmCopy);
}

bool TRPItemResizer::HandleAt(int32_t x, int32_t y, int32_t vOffs, int32_t hOffs, int32_t& index) const {
  // The client point is scrolled into document coordinates and made relative to Box, like
  // DisplayedPoint; note that vOffs comes before hOffs here.
  const int32_t docX = x + hOffs - Box.Left;
  const int32_t docY = y + vOffs - Box.Top;
  for (int32_t i = 0; i < HandleCount; ++i) {
    const TPoint point = DisplayedPoint(i);
    // The hit area is an inclusive 7 by 7 square, and the lowest index wins, so corners are tested
    // before middles.
    if (point.X - HandleHitSize <= docX && docX <= point.X + HandleHitSize && point.Y - HandleHitSize <= docY &&
        docY <= point.Y + HandleHitSize) {
      index = i;
      return true;
    }
  }
  return false;
}

TCursor TRPItemResizer::GetCursor(int32_t index) {
  return index >= 0 && index < HandleCount ? HandleCursors[index] : crDefault;
}

bool TRPItemResizer::StartDrag(int32_t x, int32_t y, int32_t vOffs, int32_t hOffs) {
  int32_t index = 0;
  if (!HandleAt(x, y, vOffs, hOffs, index)) return false;
  Dragging = true;
  Handle = static_cast<uint8_t>(index);
  const TPoint point = HandlePoint(index);
  // The offset between the mouse and the exact handle point keeps the side from jumping by the
  // display offset on the first move.
  GrabOffsetX = x + hOffs - Box.Left - point.X;
  GrabOffsetY = y + vOffs - Box.Top - point.Y;
  FrameLeft = 0;
  FrameTop = 0;
  FrameRight = BoxWidth();
  FrameBottom = BoxHeight();
  Cancelled = false;
  return true;
}

int32_t TRPItemResizer::BorderSpacing() const {
  const auto* rect = dynamic_cast<const TRPRectItemInfo*>(Item);
  return rect ? rect->Spacing * 2 : 0;
}

void TRPItemResizer::DragTo(TShiftState shift, int32_t x, int32_t y, int32_t vOffs, int32_t hOffs) {
  // The frame is rebuilt from the box on every move, so the result depends only on the current
  // point and keys.
  FrameLeft = 0;
  FrameTop = 0;
  FrameRight = BoxWidth();
  FrameBottom = BoxHeight();
  const int32_t itemX = x + hOffs - Box.Left - GrabOffsetX;
  const int32_t itemY = y + vOffs - Box.Top - GrabOffsetY;
  const TMovedSides moved = MovedSides[Handle];
  if (moved.Left) FrameLeft = itemX;
  if (moved.Right) FrameRight = itemX;
  if (moved.Top) FrameTop = itemY;
  if (moved.Bottom) FrameBottom = itemY;
  // At least 2 pixels each way.
  if (FrameLeft >= FrameRight - 1) {
    if (moved.Left) FrameLeft = FrameRight - 2;
    if (moved.Right) FrameRight = FrameLeft + 2;
  }
  if (FrameTop >= FrameBottom - 1) {
    if (moved.Top) FrameTop = FrameBottom - 2;
    if (moved.Bottom) FrameBottom = FrameTop + 2;
  }
  const bool symmetric = (shift & ssCtrl) != 0;
  // With Ctrl, the opposite side mirrors about the box centre: a box width of 100 and FrameLeft 10
  // give FrameRight 90.
  if (symmetric) {
    if (moved.Left) FrameRight = BoxWidth() - FrameLeft;
    if (moved.Top) FrameBottom = BoxHeight() - FrameTop;
    if (moved.Right) FrameLeft = BoxWidth() - FrameRight;
    if (moved.Bottom) FrameTop = BoxHeight() - FrameBottom;
  }
  const bool corner = Handle < 4;
  // Proportions are kept only with Shift, or for a corner while the global flag is set.
  if ((shift & ssShift) == 0 && !(RPResizeCornersProportionally && corner)) return;
  const int32_t w = BoxWidth() - BorderSpacing();
  const int32_t h = BoxHeight() - BorderSpacing();
  // This check avoids dividing by zero for boxes no larger than their spacing.
  if (w < 1 || h < 1) return;
  const double sx = static_cast<double>(FrameRight - FrameLeft) / w;
  const double sy = static_cast<double>(FrameBottom - FrameTop) / h;
  // The larger scale wins: with a box of 100 by 50, no spacing and a frame of 200 by 60, sx is 2
  // and sy is 1.2, so the height becomes 100.
  if (sx > sy)
    KeepProportion(FrameTop, FrameBottom, static_cast<int32_t>(Round(sx * h)), symmetric, moved.Top);
  else
    KeepProportion(FrameLeft, FrameRight, static_cast<int32_t>(Round(sy * w)), symmetric, moved.Left);
}

void TRPItemResizer::XorDrawFrame(TCanvas& canvas, int32_t hOffs, int32_t vOffs) const {
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetStyle(psDot);
  // Drawn in inverting mode, so a second identical call restores the pixels.
  canvas.Rectangle(Box.Left + FrameLeft - hOffs, Box.Top + FrameTop - vOffs, Box.Left + FrameRight - hOffs,
                   Box.Top + FrameBottom - vOffs);
  canvas.Pen().SetMode(pmCopy);
}

void TRPItemResizer::EndDrag() {
  if (!Cancelled) {
    // Only Width and Height change; Box keeps the old position.
    Width = FrameRight - FrameLeft;
    Height = FrameBottom - FrameTop;
  }
  Dragging = false;
  Cancelled = false;
}

void TRPItemResizer::Cancel() {
  Dragging = false;
  // EndDrag reads this flag to keep the old size, then clears it.
  Cancelled = true;
}
