// Transparency, pixels, drawing onto a canvas and assigning to a bitmap.
#include <algorithm>

#include "imaging/png/PngAlpha.h"
#include "imaging/png/PngCodec.h"
#include "platform/base/Format.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PixelAccess.h"

namespace {

TColor ColourOf(TRgb c) { return static_cast<TColor>(RGB(c.R, c.G, c.B)); }

}  // namespace

int32_t TPNGObject::TransparencyKind() const {
  if (Empty()) return ptmNone;
  const TChunkIHDR& header = HeaderChunk();
  if (header.ColorType == PngColorGrayAlpha || header.ColorType == PngColorRGBAlpha) return ptmPartial;
  const TChunktRNS* key = ItemFromClass<TChunktRNS>();
  if (key == nullptr) return ptmNone;
  if (header.ColorType == PngColorPalette) return key->SingleColour ? ptmBit : ptmPartial;
  return key->SingleColour ? ptmBit : ptmNone;
}

bool TPNGObject::Transparent() const { return TransparencyKind() != ptmNone; }

TColor TPNGObject::TransparentKey() const {
  const TChunktRNS* key = Empty() ? nullptr : ItemFromClass<TChunktRNS>();
  return key ? key->TransparentColour() : 0;
}

uint8_t TPNGObject::PixelAlpha(int32_t x, int32_t y) const {
  return PngPixelAlpha(*this, HeaderChunk(), ItemFromClass<TChunktRNS>(), x, y);
}

TColor TPNGObject::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  const TChunkIHDR& header = HeaderChunk();
  return ColourOf(ReadPixelRgb(header.Raster.ScanLine(y), x, header.RasterBits(), header.Raster.ColorTable()));
}

void TPNGObject::SetPixel(int32_t x, int32_t y, TColor colour) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  TChunkIHDR& header = HeaderChunk();
  const auto value = static_cast<COLORREF>(colour);
  const TRgb rgb{GetRValue(value), GetGValue(value), GetBValue(value)};
  uint8_t* row = header.Raster.ScanLine(y);
  if (header.UsesPalette)
    SetPixelIndex(row, x, header.RasterBits(), NearestPaletteIndex(header.Raster.ColorTable(), rgb.R, rgb.G, rgb.B));
  else
    WritePixelRgb(row, x, 24, rgb);
}

void TPNGObject::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  DrawPart(canvas, rect, Rect(0, 0, Width(), Height()));
}

void TPNGObject::DrawPart(TCanvas& canvas, const TRect& rect, const TRect& source) const {
  if (Empty()) return;
  const TChunkIHDR& header = HeaderChunk();
  if (TransparencyKind() == ptmNone) {
    canvas.StretchDrawPart(rect, &header.Raster, source);
    return;
  }
  const int32_t width = rect.Width(), height = rect.Height();
  if (width <= 0 || height <= 0 || IsRectEmpty(source)) return;
  // Only the part of rect that the canvas shows is worked out, so an image stretched far
  // beyond the canvas costs what the canvas shows of it: `shown` in device pixels, from
  // (x0, y0) of rect.
  const TDeviceContext& context = *canvas.Handle();
  const TRect device = context.ToDevice(rect);
  TRect shown;
  if (!IntersectRect(&shown, device, context.DeviceClip())) return;
  const int32_t x0 = shown.Left - device.Left, y0 = shown.Top - device.Top;
  const int32_t shownWidth = shown.Width(), shownHeight = shown.Height();
  // The canvas under it, blended with the image (nearest source pixel) and put back:
  // each component (S × A + D × (255 − A) + 255) >> 8, which keeps D at A = 0 and gives S
  // at A = 255. Source pixels outside the image are left out.
  TBitmap under;
  under.SetPixelFormat(pf24bit);
  under.SetSize(shownWidth, shownHeight);
  under.Canvas()->CopyRect(Rect(0, 0, shownWidth, shownHeight), &canvas,
                           Bounds(rect.Left + x0, rect.Top + y0, shownWidth, shownHeight));
  const int32_t bits = header.RasterBits();
  const auto colors = header.Raster.ColorTable();
  const TChunktRNS* key = ItemFromClass<TChunktRNS>();
  const auto imageWidth = static_cast<int32_t>(header.Width), imageHeight = static_cast<int32_t>(header.Height);
  for (int32_t ty = 0; ty < shownHeight; ++ty) {
    const auto sy = source.Top + static_cast<int32_t>(int64_t{y0 + ty} * source.Height() / height);
    if (sy < 0 || sy >= imageHeight) continue;
    const uint8_t* pixels = header.Raster.ScanLine(sy);
    uint8_t* target = under.ScanLine(ty);
    for (int32_t tx = 0; tx < shownWidth; ++tx) {
      const auto sx = source.Left + static_cast<int32_t>(int64_t{x0 + tx} * source.Width() / width);
      if (sx < 0 || sx >= imageWidth) continue;
      const uint32_t a = PngPixelAlpha(*this, header, key, sx, sy);
      if (a == 0) continue;
      const TRgb s = ReadPixelRgb(pixels, sx, bits, colors);
      const TRgb d = ReadPixelRgb(target, tx, 24, {});
      auto mix = [a](uint8_t sc, uint8_t dc) { return static_cast<uint8_t>((sc * a + dc * (255 - a) + 255) >> 8); };
      WritePixelRgb(target, tx, 24, TRgb{mix(s.R, d.R), mix(s.G, d.G), mix(s.B, d.B)});
    }
  }
  canvas.Draw(rect.Left + x0, rect.Top + y0, &under);
}

void TPNGObject::AssignToBitmap(TBitmap& bitmap) const {
  const TChunkIHDR& header = HeaderChunk();
  const int32_t kind = TransparencyKind();
  TPixelFormat format;
  if (kind == ptmPartial) {
    format = pf24bit;
  } else {
    switch (header.BitDepth) {
      case 1:
        format = pf1bit;
        break;
      case 2:
      case 4:
        format = pf4bit;
        break;
      case 8:
      case 16:
        format = header.ColorType == PngColorPalette ? pf8bit : pf24bit;
        break;
      default:
        throw EConvertError(Format(SAssignError, {ClassName(), bitmap.ClassName()}));
    }
  }
  bitmap.SetSize(0, 0);  // fresh white pixels under the image
  bitmap.SetPixelFormat(format);
  // A palette bitmap takes the image's colour table, so every index keeps its colour.
  if (format != pf24bit) bitmap.SetColorTable(header.Raster.ColorTable());
  bitmap.SetSize(Width(), Height());
  Draw(*bitmap.Canvas(), Rect(0, 0, Width(), Height()));
  if (kind == ptmBit) {
    bitmap.SetTransparentColor(TransparentKey());
    bitmap.SetTransparent(true);
  }
}
