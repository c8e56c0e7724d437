// The header chunk: its fields, their checks, and the raster it prepares for the image.
#include <cassert>
#include <cstring>

#include "imaging/png/PngAdmit.h"
#include "imaging/png/PngCodec.h"
#include "imaging/png/PngWork.h"
#include "platform/base/Numbers.h"

// The order matters: the base reads the bytes into Data, AdmitPngHeader checks them against the
// owner's limits and throws on refusal, and only then are the fields set and the raster prepared
// from them.
bool TChunkIHDR::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // The one admission every reader of a PNG goes through: nothing is prepared for a
  // header it refuses.
  const TPngAdmission admitted = AdmitPngHeader(Data, Owner().Limits);
  Width = admitted.WidthPx;
  Height = admitted.HeightPx;
  BitDepth = admitted.BitDepth;
  ColorType = admitted.ColorType;
  CompressionMethod = Data[IhdrCompression];
  FilterMethod = Data[IhdrFilter];  // kept, not checked: 0 is the only method there is
  InterlaceMethod = admitted.Interlace;
  // WriteChunk writes back the owner's InterlaceMode, not InterlaceMethod.
  Owner().InterlaceMode = InterlaceMethod;
  PrepareImageData();
  return true;
}

bool TChunkIHDR::WriteChunk(TStream& stream) {
  // Data is rebuilt from zero at the header's fixed size on each write, with width and height
  // stored big-endian.
  Data.assign(IhdrBytes, 0);
  StoreBE32(Data.data() + IhdrWidth, Width);
  StoreBE32(Data.data() + IhdrHeight, Height);
  Data[IhdrBitDepth] = StoredBitDepth();
  Data[IhdrColorType] = ColorType;
  Data[IhdrCompression] = CompressionMethod;
  Data[IhdrFilter] = FilterMethod;
  Data[IhdrInterlace] = Owner().InterlaceMode;
  return TChunk::WriteChunk(stream);
}

void TChunkIHDR::Assign(const TChunk& source) {
  const auto& same = AssignSameClass<TChunkIHDR>(source);
  Width = same.Width;
  Height = same.Height;
  BitDepth = same.BitDepth;
  ColorType = same.ColorType;
  CompressionMethod = same.CompressionMethod;
  FilterMethod = same.FilterMethod;
  InterlaceMethod = same.InterlaceMethod;
  Raster.Assign(same.Raster);
  RowStride = same.RowStride;
  UsesPalette = same.UsesPalette;
  AlphaPlane = same.AlphaPlane;
  LowBytePlane = same.LowBytePlane;
}

// The raster keeps 2-bit samples at 4 bits, so a depth of 2 is written as 4 unless the owner sets
// KeepTwoBitDepth; other depths pass through unchanged.
uint8_t TChunkIHDR::StoredBitDepth() const { return BitDepth == 2 && !Owner().KeepTwoBitDepth ? uint8_t{4} : BitDepth; }

int32_t TChunkIHDR::RasterBits() const { return PngRasterBits(ColorType, BitDepth); }

// Throws EPNGSizeExceeds before anything is allocated when PngRasterSize gives no size or its
// total is over MaxImageBytes; the total is added to this thread's PreparedBytes. A plane size of
// 0 leaves that plane empty, and the row code reads an empty plane as no plane.
void TChunkIHDR::PreparePlanes() {
  const std::optional<TPngRasterSize> size = PngRasterSize(Width, Height, ColorType, BitDepth);
  if (!size || size->TotalBytes > Owner().Limits.MaxImageBytes) throw EPNGSizeExceeds();
  ThisThreadPngWork().PreparedBytes += size->TotalBytes;
  RowStride = static_cast<int32_t>(size->StrideBytes);
  UsesPalette = RasterBits() <= 8;
  AlphaPlane.assign(static_cast<size_t>(size->AlphaBytes), 0);
  LowBytePlane.assign(static_cast<size_t>(size->LowByteBytes), 0);
}

TPixelFormat TChunkIHDR::RasterFormat() const {
  const int32_t bits = RasterBits();
  // Raster bits of 1, 4 and 8 map to their own pixel formats; any other count gives 24-bit.
  return bits == 1 ? pf1bit : bits == 4 ? pf4bit : bits == 8 ? pf8bit : pf24bit;
}

void TChunkIHDR::PrepareImageData() {
  PrepareWhiteImageData();
  std::memset(Raster.ScanLine(0), 0, static_cast<size_t>(int64_t{RowStride} * Height));
}

void TChunkIHDR::PrepareWhiteImageData() {
  PreparePlanes();
  Raster.Clear();
  Raster.SetPixelFormat(RasterFormat());
  if (ColorType == PngColorGray || ColorType == PngColorGrayAlpha) SetGrayPalette();
  Raster.SetSize(static_cast<int32_t>(Width), static_cast<int32_t>(Height));
}

void TChunkIHDR::PrepareImageData(const TBitmap& pixels) {
  // The planes are sized first, so a size over the limit throws before any pixels are copied.
  assert(pixels.Width() == static_cast<int64_t>(Width) && pixels.Height() == static_cast<int64_t>(Height));
  PreparePlanes();
  Raster.Assign(pixels);
  Raster.SetPixelFormat(RasterFormat());
  if (ColorType == PngColorGray || ColorType == PngColorGrayAlpha) SetGrayPalette();
}

void TChunkIHDR::SetGrayPalette() {
  // One entry per raster value, spread over 0..255 and passed through the owner's gamma curve: at
  // 4 bits count is 16, value 1 reads gamma[17] and value 15 reads gamma[255].
  const int32_t count = 1 << RasterBits();
  const auto& gamma = Owner().GammaCurve;
  std::vector<TPaletteEntry> grays(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t level = gamma[static_cast<uint8_t>(MulDiv(k, 255, count - 1))];
    grays[static_cast<size_t>(k)] = TPaletteEntry{level, level, level, 0};
  }
  Raster.SetColorTable(grays);
}
