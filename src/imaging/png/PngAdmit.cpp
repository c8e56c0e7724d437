/*
 * Checks a PNG header before any decoding work and prices what decoding it will cost.
 * AdmitPngHeader reads the IHDR fields and refuses them in a fixed order: size, sides, limits,
 * compression, interlace, then the colour type with its bit depth. It then asks PngRasterSize for
 * the raster with its optional alpha and low-byte planes, and PngImageDataBytes for the inflated
 * filtered rows, plain or summed over the Adam7 passes. Both helpers use checked arithmetic and
 * return nothing on overflow, which the admission turns into EPNGSizeExceeds. PngFileHeaderData
 * walks a whole file's chunks to find the header's data, and AdmitPngFile feeds that data to
 * AdmitPngHeader.
 */
#include "imaging/png/PngAdmit.h"

#include <algorithm>

#include "imaging/png/PngDefs.h"
#include "imaging/png/PngErrors.h"
#include "platform/base/CheckedMath.h"
#include "platform/graphics/Bitmap.h"

namespace {

// Samples a pixel carries for a colour type.
int64_t SamplesPerPixel(uint8_t colorType) {
  // Gray and palette types carry one sample. By the time AdmitPngHeader prices a header,
  // IsValidColorAndDepth has already refused any unknown type that would also land in the default.
  switch (colorType) {
    case PngColorRGB:
      return 3;
    case PngColorGrayAlpha:
      return 2;
    case PngColorRGBAlpha:
      return 4;
    default:
      return 1;
  }
}

// Bytes of one stored row of width pixels, without its filter byte.
std::optional<int64_t> RowBytes(int64_t widthPx, uint8_t colorType, uint8_t bitDepth) {
  // The row's bits are rounded up to whole bytes. A 1-bit gray row 10 wide is 10 bits, which gives
  // 1 + 1 = 2 bytes. A 16-bit RGB row 3 wide is 144 bits, which gives 18 bytes. The
  // samples-times-depth factor is at most 4 × 16, so only the multiply by the width needs
  // checking.
  const std::optional<int64_t> bits = CheckedMul(widthPx, SamplesPerPixel(colorType) * bitDepth);
  if (!bits) return std::nullopt;
  return *bits / 8 + (*bits % 8 != 0 ? 1 : 0);
}

// Rows of rowBytes each with a filter byte.
std::optional<int64_t> FilteredRowsBytes(int64_t rows, int64_t widthPx, uint8_t colorType, uint8_t bitDepth) {
  const std::optional<int64_t> rowBytes = RowBytes(widthPx, colorType, bitDepth);
  if (!rowBytes) return std::nullopt;
  // Every row carries one extra filter byte, so 2 rows of 18 bytes take 38.
  return CheckedMul(rows, *rowBytes + 1);
}

}  // namespace

int32_t PngRasterBits(uint8_t colorType, uint8_t bitDepth) {
  // RGB, with or without alpha, always gets a 24-bit raster whatever its depth. Gray and palette
  // keep 1 bit, share a 4-bit raster for 2 and 4 bits, and use 8 bits for 8 and 16 (the low bytes
  // of 16-bit samples go to a separate plane).
  if (colorType == PngColorRGB || colorType == PngColorRGBAlpha) return 24;
  switch (bitDepth) {
    case 1:
      return 1;
    case 2:
    case 4:
      return 4;
    default:
      return 8;
  }
}

std::optional<TPngRasterSize> PngRasterSize(int64_t widthPx, int64_t heightPx, uint8_t colorType, uint8_t bitDepth) {
  const int32_t bits = PngRasterBits(colorType, bitDepth);
  const std::optional<int64_t> rowBits = CheckedMul(widthPx, bits);
  // The row's bits must stay at least 31 below INT64_MAX before BytesPerScanLineOf turns them into
  // a stride.
  if (!rowBits || *rowBits > INT64_MAX - 31) return std::nullopt;
  TPngRasterSize size;
  size.StrideBytes = BytesPerScanLineOf(widthPx, bits);
  const std::optional<int64_t> raster = CheckedMul(size.StrideBytes, heightPx);
  const std::optional<int64_t> pixels = CheckedMul(widthPx, heightPx);
  if (!raster || !pixels) return std::nullopt;
  size.RasterBytes = *raster;
  // The alpha plane is one byte per pixel, and only for the types with alpha. The low-byte plane
  // is a second raster of the same size, and only for 16-bit depth. For a 100 x 50 RGBA image at
  // 16 bits, the total is the raster + 5000 + the raster again.
  size.AlphaBytes = colorType == PngColorGrayAlpha || colorType == PngColorRGBAlpha ? *pixels : 0;
  size.LowByteBytes = bitDepth == 16 ? *raster : 0;
  const std::optional<int64_t> planes = CheckedAdd(size.AlphaBytes, size.LowByteBytes);
  const std::optional<int64_t> total = planes ? CheckedAdd(size.RasterBytes, *planes) : std::nullopt;
  if (!total) return std::nullopt;
  size.TotalBytes = *total;
  return size;
}

std::optional<int64_t> PngImageDataBytes(int64_t widthPx, int64_t heightPx, uint8_t colorType, uint8_t bitDepth,
                                         uint8_t interlace) {
  // Without interlace, the data is heightPx rows of widthPx pixels, each row with its filter byte.
  if (interlace == 0) return FilteredRowsBytes(heightPx, widthPx, colorType, bitDepth);
  int64_t bytes = 0;
  for (const TAdam7Pass& pass : Adam7Passes) {
    // Pixels of the pass in a row and rows of it: those at StartColumn + k * ColumnStep
    // (StartRow + k * RowStep) inside the image.
    const int64_t passWidth = widthPx > pass.StartColumn ? (widthPx - pass.StartColumn - 1) / pass.ColumnStep + 1 : 0;
    // For a pass starting at column 4 with step 8, a width of 5 gives (5 − 4 − 1) / 8 + 1 = 1
    // pixel, and a width of 4 gives none.
    const int64_t passHeight = heightPx > pass.StartRow ? (heightPx - pass.StartRow - 1) / pass.RowStep + 1 : 0;
    if (passWidth == 0 || passHeight == 0) continue;  // an empty pass has no rows, not even filter bytes
    const std::optional<int64_t> passBytes = FilteredRowsBytes(passHeight, passWidth, colorType, bitDepth);
    // An overflowing sum refuses the header just as an overflowing pass does.
    const std::optional<int64_t> sum = passBytes ? CheckedAdd(bytes, *passBytes) : std::nullopt;
    if (!sum) return std::nullopt;
    bytes = *sum;
  }
  return bytes;
}

TPngAdmission AdmitPngHeader(std::span<const uint8_t> ihdr, const TPngLimits& limits) {
  // The size is checked before any field is read, so the fixed offsets below stay inside the span.
  if (ihdr.size() < IhdrBytes) throw EPngInvalidIHDR();
  TPngAdmission admission;
  admission.WidthPx = LoadBE32(ihdr.data() + IhdrWidth);
  admission.HeightPx = LoadBE32(ihdr.data() + IhdrHeight);
  admission.BitDepth = ihdr[IhdrBitDepth];
  admission.ColorType = ihdr[IhdrColorType];
  admission.Interlace = ihdr[IhdrInterlace];
  if (admission.WidthPx == 0 || admission.HeightPx == 0) throw EPngInvalidIHDR();
  if (admission.WidthPx > limits.MaxWidthPx || admission.HeightPx > limits.MaxHeightPx) throw EPNGSizeExceeds();
  if (ihdr[IhdrCompression] != 0) throw EPNGUnknownCompression();
  if (admission.Interlace > 1) throw EPNGUnknownInterlace();
  if (!IsValidColorAndDepth(admission.ColorType, admission.BitDepth)) throw EPngInvalidIHDR();
  // Both sizes are computed before the one check. An overflow in either, or a raster over
  // MaxImageBytes, is EPNGSizeExceeds; the image data has no limit of its own here.
  const std::optional<TPngRasterSize> raster =
      PngRasterSize(admission.WidthPx, admission.HeightPx, admission.ColorType, admission.BitDepth);
  const std::optional<int64_t> imageData = PngImageDataBytes(admission.WidthPx, admission.HeightPx, admission.ColorType,
                                                             admission.BitDepth, admission.Interlace);
  if (!raster || raster->TotalBytes > limits.MaxImageBytes || !imageData) throw EPNGSizeExceeds();
  admission.RasterBytes = raster->TotalBytes;
  admission.ImageDataBytes = *imageData;
  return admission;
}

std::span<const uint8_t> PngFileHeaderData(std::span<const uint8_t> png, const TPngLimits& limits) {
  if (png.size() < PngSignature.size() || !std::equal(PngSignature.begin(), PngSignature.end(), png.begin()))
    throw EPNGInvalidFileHeader();
  constexpr TChunkType ihdr = ChunkTypeOf("IHDR");
  size_t at = PngSignature.size();
  // Chunks are counted from 1 as each one is examined, including the header chunk itself.
  for (uint32_t chunks = 1;; ++chunks) {
    if (chunks > limits.MaxChunkCount) throw EPNGOutMemory();
    // Too few bytes are left for the length, type and CRC. With none left at all, the file ended
    // cleanly without a header; with some left, it was cut short.
    if (png.size() - at < PngChunkFramingBytes) {
      if (png.size() == at) throw EPNGIHDRNotFirst();  // the chunks ended without a header
      throw EPngUnexpectedEnd();
    }
    const uint64_t length = LoadBE32(png.data() + at);
    // The length must leave room for its data and CRC in what remains. The subtraction cannot
    // wrap, because the check above ensured the framing fits.
    if (length > PngMaxChunkLength || length > png.size() - at - PngChunkFramingBytes) throw EPngUnexpectedEnd();
    const std::span<const uint8_t> data = png.subspan(at + PngChunkLengthBytes + PngChunkTypeBytes, length);
    // The type is compared where it sits after the length field. The first IHDR found wins even
    // when other chunks precede it.
    if (std::equal(ihdr.begin(), ihdr.end(), png.begin() + static_cast<ptrdiff_t>(at + PngChunkLengthBytes)))
      return data;
    // Skipped chunks have their CRC neither read nor checked here.
    at += PngChunkFramingBytes + length;
  }
}

TPngAdmission AdmitPngFile(std::span<const uint8_t> png, const TPngLimits& limits) {
  // A file without a findable header raises from PngFileHeaderData before any field is admitted.
  return AdmitPngHeader(PngFileHeaderData(png, limits), limits);
}
