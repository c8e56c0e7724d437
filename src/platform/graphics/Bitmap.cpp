/*
 * Keeps a bitmap's pixels as rows of FStride bytes in FBits, with a colour table of at most 256
 * entries and a palette handle built from that table on demand. NewImage builds each new pixel
 * buffer: it fills every row with white and hands back the previous buffer, which SetSize copies
 * the overlapping corner from and Clear throws away. Pixel access goes through ScanLine, which
 * checks the row. PixelColor and SetPixelColor go through the colour table for formats of 8 bits
 * or fewer. Drawing hands the bitmap to a canvas, and Assign copies every field from another
 * bitmap.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/PixelAccess.h"

namespace {

std::unique_ptr<TGraphic> CreateBitmap() { return std::make_unique<TBitmap>(); }

}  // namespace

// Registers the class by name, with a factory that makes an empty bitmap and with its file
// extension.
const TGraphicClassInfo TBitmap::ClassInfo{"TBitmap", &CreateBitmap, "bmp"};

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

// pfDevice is stored as 32 bits per pixel, and any format not listed raises EInvalidGraphic.
int32_t TBitmap::BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf24bit:
      return 24;
    case pfDevice:
    case pf32bit:
      return 32;
    default:
      throw EInvalidGraphic(SInvalidPixelFormat);
  }
}

std::vector<uint8_t> TBitmap::NewImage(int32_t width, int32_t height, TPixelFormat format) {
  const int32_t bits = BitsOf(format);
  const int64_t stride = BytesPerScanLineOf(width, bits);
  // The limit is checked in 64 bits before any field changes, so a refused size leaves the bitmap
  // as it was.
  if (stride * height > MaxBitmapBytes) throw EOutOfMemory(SOutOfMemory);
  // One white row, padding bits 0 as in a fresh device-independent bitmap.
  std::vector<uint8_t> whiteRow(static_cast<size_t>(stride), 0);
  // Indexed formats store white as the colour-table entry nearest to it, and wider formats store
  // the colour itself.
  if (bits <= 8) {
    const uint32_t white = NearestPaletteIndex(FColors, 0xFF, 0xFF, 0xFF);
    for (int32_t x = 0; x < width; ++x) SetPixelIndex(whiteRow.data(), x, bits, white);
  } else {
    for (int32_t x = 0; x < width; ++x) WritePixelRgb(whiteRow.data(), x, bits, TRgb{0xFF, 0xFF, 0xFF});
  }
  // Written once, row by row: a buffer zeroed first would pass over every byte twice.
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(stride * height));
  // With a stride of 0 no rows are stored, so FBits ends up empty.
  if (stride > 0)
    for (int32_t y = 0; y < height; ++y) pixels.insert(pixels.end(), whiteRow.begin(), whiteRow.end());
  // After the swap, pixels holds the old buffer, which is returned so SetSize can copy from it.
  // The fields change only here, after every allocation has succeeded.
  FBits.swap(pixels);
  FWidth = width;
  FHeight = height;
  FStride = static_cast<int32_t>(stride);
  FPixelFormat = format;
  return pixels;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  // The old stride must be read before NewImage replaces FStride.
  const int32_t oldStride = FStride;
  const int32_t keepWidth = std::min(width, FWidth);
  const int32_t keepHeight = std::min(height, FHeight);
  const std::vector<uint8_t> oldBits = NewImage(width, height, FPixelFormat);
  const int32_t bits = BitsPerPixel();
  // Whole bytes of each kept row are copied at once. Pixels in the last, partial byte are copied
  // one by one, so the new white pixels past keepWidth in that byte survive. With 4 bits and
  // keepWidth 5, wholeBytes is 2 and firstPartial is 4, so only pixel 4 is copied singly. At 8
  // bits or more, firstPartial equals keepWidth.
  const int32_t wholeBytes = keepWidth * bits / 8;
  const int32_t firstPartial = wholeBytes * 8 / bits;
  for (int32_t y = 0; y < keepHeight; ++y) {
    const uint8_t* from = oldBits.data() + static_cast<size_t>(y) * static_cast<size_t>(oldStride);
    uint8_t* to = FBits.data() + static_cast<size_t>(y) * static_cast<size_t>(FStride);
    if (wholeBytes > 0) std::memcpy(to, from, static_cast<size_t>(wholeBytes));
    for (int32_t x = firstPartial; x < keepWidth; ++x) SetPixelIndex(to, x, bits, GetPixelIndex(from, x, bits));
  }
}

void TBitmap::SetMonochrome(bool value) {
  // Turning monochrome off changes only a 1-bit bitmap, which becomes pfDevice; other formats stay
  // as they are.
  if (value)
    SetPixelFormat(pf1bit);
  else if (FPixelFormat == pf1bit)
    SetPixelFormat(pfDevice);
}

// Reuses the const version so the bounds check lives in one place.
uint8_t* TBitmap::ScanLine(int32_t row) { return const_cast<uint8_t*>(std::as_const(*this).ScanLine(row)); }

const uint8_t* TBitmap::ScanLine(int32_t row) const {
  if (row < 0 || row >= FHeight) throw EInvalidGraphicOperation(SScanLine);
  // The rows of a bitmap 0 pixels wide hold no bytes; they still point somewhere, as
  // callers pass them to memcpy and the like.
  static constexpr uint8_t kNoPixels = 0;
  if (FBits.empty()) return &kNoPixels;
  return FBits.data() + static_cast<size_t>(row) * static_cast<size_t>(FStride);
}

void TBitmap::SetColorTable(std::span<const TPaletteEntry> colors) {
  // Entries past 256 are dropped. Resetting the handle makes Palette build a new one from the new
  // table.
  FColors.assign(colors.begin(), colors.begin() + static_cast<ptrdiff_t>(std::min<size_t>(colors.size(), 256)));
  FPaletteHandle.reset();
}

HPALETTE TBitmap::Palette() const {
  // Built on first request; with no colour table the handle stays empty.
  if (!FPaletteHandle && !FColors.empty()) FPaletteHandle = CreatePalette(TLogPalette{0x300, FColors});
  return FPaletteHandle;
}

void TBitmap::SetPalette(HPALETTE palette) {
  if (!palette) {
    // An empty palette clears the table only for formats above 8 bits. Indexed bitmaps keep
    // theirs.
    if (BitsPerPixel() > 8) SetColorTable({});
    return;
  }
  // SetColorTable resets the cached handle, so the given handle is stored after it and Palette
  // returns that handle rather than building one.
  SetColorTable(palette->palPalEntry);
  FPaletteHandle = std::move(palette);
}

TColor TBitmap::PixelColor(int32_t x, int32_t y) const {
  // A point outside the bitmap gives -1.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return -1;
  const TRgb c = ReadPixelRgb(ScanLine(y), x, BitsPerPixel(), FColors);
  return static_cast<TColor>(RGB(c.R, c.G, c.B));
}

void TBitmap::SetPixelColor(int32_t x, int32_t y, TColor color) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  const auto rgb = static_cast<COLORREF>(color);
  const TRgb c{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
  const int32_t bits = BitsPerPixel();
  // Indexed formats store the nearest table entry, so PixelColor may return a different colour
  // than the one set.
  if (bits <= 8)
    SetPixelIndex(ScanLine(y), x, bits, NearestPaletteIndex(FColors, c.R, c.G, c.B));
  else
    WritePixelRgb(ScanLine(y), x, bits, c);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clDefault;
  // Outside fixed mode, the bottom-left pixel gives the transparent colour.
  return PixelColor(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  FTransparentColor = value;
  FTransparentMode = tmFixed;
}

// Keeps the pixel format and discards the old buffer that NewImage returns.
void TBitmap::Clear() { NewImage(0, 0, FPixelFormat); }

// StretchDraw reads a TBitmap directly, so this never comes back into Draw.
void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const { canvas.StretchDraw(rect, this); }

void TBitmap::SaveToClipboardFormat(uint16_t& format, std::unique_ptr<TBitmap>& data, HPALETTE& palette) const {
  data = std::make_unique<TBitmap>();
  data->Assign(*this);
  // The copy is handed out with no palette.
  format = CF_BITMAP;
  palette = {};
}

void TBitmap::LoadFromClipboardFormat(uint16_t format, const TBitmap& data, HPALETTE) {
  if (format != CF_BITMAP) throw EInvalidGraphic(SUnknownClipboardFormat);
  Assign(data);
}

void TBitmap::Assign(const TPersistent& source) {
  if (&source == this) return;
  // Other graphics are left to the base class. The canvas is not copied, so an existing one keeps
  // drawing into this bitmap.
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    TGraphic::Assign(source);
    return;
  }
  FBits = bitmap->FBits;
  FWidth = bitmap->FWidth;
  FHeight = bitmap->FHeight;
  FStride = bitmap->FStride;
  FPixelFormat = bitmap->FPixelFormat;
  FColors = bitmap->FColors;
  FPaletteHandle = bitmap->FPaletteHandle;
  FTransparentMode = bitmap->FTransparentMode;
  FTransparentColor = bitmap->FTransparentColor;
  SetTransparent(bitmap->Transparent());
}
