#include "platform/graphics/CanvasRaster.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Bitmap.h"

TRasterTarget::TRasterTarget(TDeviceContext& dc, const TRect* deviceClip)
    : FBitmap(dc.Bitmap()), FTouched(dc.Touched), FMeter(dc.Meter) {
  FClip = dc.DeviceClip();
  if (deviceClip) IntersectRect(&FClip, FClip, *deviceClip);
  if (!FBitmap || FBitmap->Empty()) {
    FClip = TRect{};
    return;
  }
  FBitsPerPixel = FBitmap->BitsPerPixel();
  FColors = FBitmap->ColorTable();
}

uint32_t TRasterTarget::PixelValue(COLORREF color) {
  TRgb rgb{GetRValue(color), GetGValue(color), GetBValue(color)};
  if (FBitsPerPixel >= 24) return (uint32_t{rgb.R} << 16) | (uint32_t{rgb.G} << 8) | rgb.B;
  return Nearest().Index(rgb);
}

TNearestColorMap& TRasterTarget::Nearest() {
  if (!FNearest) FNearest.emplace(FColors);
  return *FNearest;
}

void TRasterTarget::Store(uint8_t* row, int32_t x, TRgb color) {
  if (FBitsPerPixel >= 24)
    WritePixelRgb(row, x, FBitsPerPixel, color);
  else
    SetPixelIndex(row, x, FBitsPerPixel, Nearest().Index(color));
}

TRasterTarget::TPenOp TRasterTarget::PenOp(uint32_t pen, int32_t rop2) const noexcept {
  // The sixteen operations in order are the truth tables of pen and destination bits:
  // bit (2 pen + destination) of rop2 - 1 is the result for those two bits. Another
  // number stores the pen.
  const auto table = static_cast<uint32_t>(rop2 - 1);
  if (table > 15) return TPenOp{pen, pen};
  const uint32_t mask = FBitsPerPixel >= 24 ? 0xFFFFFFu : (1u << FBitsPerPixel) - 1;
  const auto where = [table](uint32_t bit) { return (table & bit) ? ~0u : 0u; };
  return TPenOp{((pen & where(4)) | (~pen & where(1))) & mask, ((pen & where(8)) | (~pen & where(2))) & mask};
}

namespace {

// A run of one colour in a 24-bit row is set by whole blocks from this many bytes on (a
// shorter run costs less written a pixel at a time than the calls).
constexpr size_t kMemsetBytes = 48;
// A run combined with what a row holds goes by blocks of whole pixels of 3 and of 4 bytes.
constexpr size_t kCombinedBlockBytes = 48;
static_assert(kCombinedBlockBytes % 3 == 0 && kCombinedBlockBytes % 4 == 0, "whole pixels of either size");

// A pixel value of a palette format repeated over a byte.
uint8_t AcrossByte(uint32_t value, int32_t bitsPerPixel) noexcept {
  value &= (1u << bitsPerPixel) - 1;
  uint32_t byte = 0;
  for (int32_t shift = 0; shift < 8; shift += bitsPerPixel) byte |= value << shift;
  return static_cast<uint8_t>(byte);
}

}  // namespace

void TRasterTarget::CombineRow(uint8_t* row, int32_t x0, int32_t x1, const TPenOp& op) const noexcept {
  if (x0 >= x1) return;
  if (FBitsPerPixel < 24) {
    // A byte at a time, whatever the pixels it holds: the operation works on each bit
    // alone, so on the pen's value repeated over the byte. The bits of a first or last
    // byte outside x0..x1 (the leftmost pixel in the high bits) are kept.
    const TPenOp bytes{AcrossByte(op.IfClear, FBitsPerPixel), AcrossByte(op.IfSet, FBitsPerPixel)};
    const int64_t from = int64_t{x0} * FBitsPerPixel, to = int64_t{x1} * FBitsPerPixel;
    int64_t at = from / 8;
    const int64_t last = (to - 1) / 8;
    const auto combine = [&](int64_t index, uint32_t keep) {
      uint8_t& b = row[index];
      b = static_cast<uint8_t>((b & keep) | (bytes(b) & ~keep));
    };
    const auto keptOutside = [&](int64_t index) {
      const int64_t lo = std::max<int64_t>(from - index * 8, 0), hi = std::min<int64_t>(to - index * 8, 8);
      return ~((0xFFu >> lo) & (0xFFu << (8 - hi))) & 0xFFu;
    };
    if (at == last) return combine(at, keptOutside(at));
    if (from % 8 != 0) {
      combine(at, keptOutside(at));
      ++at;
    }
    const int64_t whole = to % 8 == 0 ? last + 1 : last;
    if (op.Stores())
      std::memset(row + at, bytes.IfClear & 0xFF, static_cast<size_t>(whole - at));
    else
      for (int64_t i = at; i < whole; ++i) combine(i, 0);
    if (whole == last) combine(last, keptOutside(last));
    return;
  }
  const int32_t bytes = FBitsPerPixel / 8;
  uint8_t* p = row + ptrdiff_t{x0} * bytes;
  uint8_t* const end = row + ptrdiff_t{x1} * bytes;
  if (op.Stores()) {
    const auto b = static_cast<uint8_t>(op.IfClear), g = static_cast<uint8_t>(op.IfClear >> 8),
               r = static_cast<uint8_t>(op.IfClear >> 16);
    const auto length = static_cast<size_t>(end - p);
    if (bytes == 3 && length >= kMemsetBytes) {
      // A grey is one byte repeated; another colour is its first pixel copied onto the
      // rest in doubling blocks.
      if (b == g && g == r) return std::memset(p, b, length), void();
      p[0] = b, p[1] = g, p[2] = r;
      for (size_t filled = 3; filled < length; filled *= 2)
        std::memcpy(p + filled, p, std::min(filled, length - filled));
      return;
    }
    for (; p < end; p += bytes) p[0] = b, p[1] = g, p[2] = r;
    return;
  }
  // The operation works on each bit alone, so on each byte of a pixel with the pen's byte
  // of that colour. A run of whole blocks goes a block at a time, the pen's bytes laid over
  // a block in their places (a fourth byte of a pixel kept), which the compiler makes
  // vector instructions of; the rest a pixel at a time.
  if (end - p >= static_cast<ptrdiff_t>(kCombinedBlockBytes)) {
    uint8_t ifClear[kCombinedBlockBytes], ifSet[kCombinedBlockBytes];
    for (size_t i = 0; i < kCombinedBlockBytes; ++i) {
      const auto channel = static_cast<uint32_t>(i % static_cast<size_t>(bytes));
      ifClear[i] = channel < 3 ? static_cast<uint8_t>(op.IfClear >> (8 * channel)) : uint8_t{0};
      ifSet[i] = channel < 3 ? static_cast<uint8_t>(op.IfSet >> (8 * channel)) : uint8_t{0xFF};
    }
    for (; end - p >= static_cast<ptrdiff_t>(kCombinedBlockBytes); p += kCombinedBlockBytes)
      for (size_t i = 0; i < kCombinedBlockBytes; ++i)
        p[i] = static_cast<uint8_t>((~p[i] & ifClear[i]) | (p[i] & ifSet[i]));
  }
  for (; p < end; p += bytes) {
    const uint32_t value = op((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
  }
}

void TRasterTarget::Fill(TRect rect, COLORREF color) { Rop(rect, color, R2_COPYPEN); }

void TRasterTarget::Rop(TRect rect, COLORREF color, int32_t rop2) {
  const bool inside = IntersectRect(&rect, rect, FClip);
  const int64_t rows = inside ? rect.Height() : 0, pixels = rows * (inside ? rect.Width() : 0);
  if (!Pay(work::RasterCall + rows * work::FilledRow +
           pixels * (rop2 == R2_COPYPEN ? work::FilledPixel : work::CombinedPixel)) ||
      !inside)
    return;
  Touch(rect);
  const TPenOp op = PenOp(PixelValue(color), rop2);
  for (int32_t y = rect.Top; y < rect.Bottom; ++y) CombineRow(FBitmap->ScanLine(y), rect.Left, rect.Right, op);
}

uint8_t* TRasterTarget::RowOf(int32_t y, int32_t x0, int32_t x1, int64_t unitsPerPixel) {
  if (!Pay(work::RasterCall + int64_t{std::max(x1 - x0, 0)} * unitsPerPixel)) return nullptr;
  return FBitmap->ScanLine(y);
}

void TRasterTarget::Put(int32_t x, int32_t y, TRgb color) {
  if (!PtInRect(FClip, TPoint{x, y}) || !Pay(work::RasterCall + work::FilledPixel)) return;
  Touch(TRect{x, y, x + 1, y + 1});
  Store(FBitmap->ScanLine(y), x, color);
}

void TRasterTarget::BlendRow(int32_t y, int32_t x0, int32_t x1, COLORREF color, const uint8_t* coverage) {
  const int32_t from = std::max(x0, FClip.Left), to = std::min(x1, FClip.Right);
  if (y < FClip.Top || y >= FClip.Bottom || from >= to ||
      !Pay(work::RasterCall + int64_t{to - from} * work::BlendedPixel))
    return;
  Touch(TRect{from, y, to, y + 1});
  uint8_t* row = FBitmap->ScanLine(y);
  const uint32_t monoValue = FBitsPerPixel == 1 ? PixelValue(color) : 0;
  for (int32_t x = from; x < to; ++x) {
    const uint32_t c = coverage[x - x0];
    if (c == 0) continue;
    if (FBitsPerPixel == 1) {
      if (c >= 128) SetPixelIndex(row, x, 1, monoValue);
      continue;
    }
    const TRgb dest = ReadPixelRgb(row, x, FBitsPerPixel, FColors);
    auto mix = [c](uint8_t src, uint8_t dst) { return static_cast<uint8_t>((src * c + dst * (255 - c) + 127) / 255); };
    Store(row, x, TRgb{mix(GetRValue(color), dest.R), mix(GetGValue(color), dest.G), mix(GetBValue(color), dest.B)});
  }
}
