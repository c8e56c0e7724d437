// Pixel writing for the drawing calls: a context's bitmap seen through its clip, with
// colours turned into the bitmap's pixel values (nearest colour-table entry in the
// palette formats) and the line raster operations applied to pixel values as stored.
//
// Under a context's work meter every call here pays for the pixels it is about to write
// (those inside the clip, at their price in WorkMeter.h) before it writes them, and
// writes nothing when the meter cannot pay.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PixelAccess.h"
#include "platform/graphics/WorkMeter.h"

class TRasterTarget {
public:
  // The pixels of dc's bitmap inside its clip and, when given, inside `deviceClip`.
  explicit TRasterTarget(TDeviceContext& dc, const TRect* deviceClip = nullptr);

  bool Empty() const noexcept { return IsRectEmpty(FClip); }
  const TRect& Clip() const noexcept { return FClip; }
  bool Monochrome() const noexcept { return FBitsPerPixel == 1; }
  // Whether pixels hold their colours (24 and 32 bits), not indexes into a colour table.
  bool StoresColors() const noexcept { return FBitsPerPixel >= 24; }

  // Fills the clipped part of a device rectangle with a colour.
  void Fill(TRect rect, COLORREF color);
  // Applies a raster operation (R2_...) with a colour to the clipped part of a rectangle.
  void Rop(TRect rect, COLORREF color, int32_t rop2);
  // Sets one pixel to a colour (nothing outside the clip).
  void Put(int32_t x, int32_t y, TRgb color);
  // Blends a colour over pixels x0..x1-1 of row y (those inside the clip), pixel x with
  // coverage[x - x0] of 0..255 (255: the colour itself).
  void BlendRow(int32_t y, int32_t x0, int32_t x1, COLORREF color, const uint8_t* coverage);
  // For loops that work out many pixels of a row themselves: the row of y, for the
  // cells x0..x1-1 of it paid at unitsPerPixel each (null when the meter cannot pay), and
  // a colour stored at x of it (y and x inside the clip, which the caller has made sure
  // of); Wrote tells of the cells x0..x1-1 of row y so written.
  uint8_t* RowOf(int32_t y, int32_t x0, int32_t x1, int64_t unitsPerPixel);
  void StoreAt(uint8_t* row, int32_t x, TRgb color) {
    if (FBitsPerPixel >= 24)
      WritePixelRgb(row, x, FBitsPerPixel, color);
    else
      Store(row, x, color);
  }
  // A raster operation with a pen's pixel value, as what it makes of a destination bit
  // of 0 and of 1: the result is (~dest & IfClear) | (dest & IfSet). Where the two agree
  // the destination does not count, and the operation stores one value.
  struct TPenOp {
    uint32_t IfClear, IfSet;
    bool Stores() const noexcept { return IfClear == IfSet; }
    uint32_t operator()(uint32_t dest) const noexcept { return (~dest & IfClear) | (dest & IfSet); }
  };
  // A colour combined by a raster operation (R2_...; R2_COPYPEN stores the colour), worked
  // out once for the runs of many rows.
  TPenOp ColorOp(TRgb color, int32_t rop2) { return PenOp(PixelValue(RGB(color.R, color.G, color.B)), rop2); }
  // Combines a colour with what is stored in the cells x0..x1-1 of such a row by a raster
  // operation, or the operation worked out.
  void CombineRun(uint8_t* row, int32_t x0, int32_t x1, TRgb color, int32_t rop2) {
    CombineRow(row, x0, x1, ColorOp(color, rop2));
  }
  void CombineRun(uint8_t* row, int32_t x0, int32_t x1, const TPenOp& op) const noexcept {
    CombineRow(row, x0, x1, op);
  }
  void Wrote(int32_t y, int32_t x0, int32_t x1) noexcept { Touch(TRect{x0, y, x1, y + 1}); }
  // Pays from the context's meter for work done on the way to its pixels (a glyph
  // rendered, coverage sampled); true without a meter.
  bool Pay(int64_t units) noexcept { return !FMeter || FMeter->Spend(units); }

private:
  uint32_t PixelValue(COLORREF color);
  // The colour-table lookup of the palette formats, made on first use.
  TNearestColorMap& Nearest();
  // Writes a colour into pixel x of a row: as it is, or as the nearest colour-table index.
  void Store(uint8_t* row, int32_t x, TRgb color);
  TPenOp PenOp(uint32_t pen, int32_t rop2) const noexcept;
  // Combines the pixels x0..x1-1 of a row with the pen by the operation, row at a time.
  void CombineRow(uint8_t* row, int32_t x0, int32_t x1, const TPenOp& op) const noexcept;

  // Widens the context's touched box (when it keeps one) by a written rectangle.
  void Touch(const TRect& written) noexcept {
    if (FTouched) UnionRect(FTouched, *FTouched, written);
  }

  TBitmap* FBitmap = nullptr;
  TRect* FTouched = nullptr;
  TWorkMeter* FMeter = nullptr;
  int32_t FBitsPerPixel = 0;
  std::span<const TPaletteEntry> FColors;
  std::optional<TNearestColorMap> FNearest;
  TRect FClip;
};
