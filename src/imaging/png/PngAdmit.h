// The one admission of a PNG image: the header it states, checked against the reader's
// limits before anything is allocated or inflated for it.
//
// The decoder checks the header chunk it reads through AdmitPngHeader, and every reader
// that looks at a file before (or instead of) decoding it goes through AdmitPngFile: the
// RTF import's picture budget, the mend of a damaged file. So no path works on an image
// the decoder would refuse, and each knows beforehand the most the decoder will inflate
// and allocate for it. Sizes are computed through CheckedMath.h: a header of any sides
// gives a refusal, never an overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/png/PngLimits.h"

// What an admitted header states and what decoding it costs.
struct TPngAdmission {
  uint32_t WidthPx = 0;
  uint32_t HeightPx = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t Interlace = 0;
  // The raster, the alpha plane and the low-byte plane the decoder prepares.
  int64_t RasterBytes = 0;
  // The inflated image data the decoder takes: every row of every pass with its filter
  // byte. The decoder inflates no more than this, and neither does the mend's proof.
  int64_t ImageDataBytes = 0;

  int64_t Pixels() const noexcept { return int64_t{WidthPx} * HeightPx; }
};

// The data of a header chunk (IHDR) checked as the decoder checks it, in its order:
// EPngInvalidIHDR (data shorter than a header, a side of 0), EPNGSizeExceeds (a side
// beyond MaxWidthPx or MaxHeightPx), EPNGUnknownCompression, EPNGUnknownInterlace,
// EPngInvalidIHDR (a colour type and bit depth that do not go together), EPNGSizeExceeds
// (the raster beyond MaxImageBytes).
TPngAdmission AdmitPngHeader(std::span<const uint8_t> ihdr, const TPngLimits& limits);

// The data of the header of a whole file in memory: the first IHDR chunk among the first
// MaxChunkCount chunks, which is the one the decoder reads when it comes first and the one
// the mend keeps when the chunks before it are dropped. Raises EPNGInvalidFileHeader
// without the signature, EPngUnexpectedEnd when the file ends before a whole header
// chunk, EPNGIHDRNotFirst when no header chunk comes at all, and EPNGOutMemory past
// MaxChunkCount chunks, as the decoder does.
std::span<const uint8_t> PngFileHeaderData(std::span<const uint8_t> png, const TPngLimits& limits);
// That header admitted (AdmitPngHeader).
TPngAdmission AdmitPngFile(std::span<const uint8_t> png, const TPngLimits& limits);

// The bytes of the rasters the decoder prepares for a header of these fields (the same
// arithmetic as the admission), or nothing when they do not fit in 64 bits. Stride: the
// raster's bytes a row.
struct TPngRasterSize {
  int64_t StrideBytes = 0;
  int64_t RasterBytes = 0;  // the main raster alone
  int64_t AlphaBytes = 0;
  int64_t LowByteBytes = 0;
  int64_t TotalBytes = 0;
};
std::optional<TPngRasterSize> PngRasterSize(int64_t widthPx, int64_t heightPx, uint8_t colorType, uint8_t bitDepth);
// The raster's bits per pixel for a colour type and bit depth: 24 for the colour types,
// 1, 4 (2- and 4-bit) or 8 for the palette and gray ones.
int32_t PngRasterBits(uint8_t colorType, uint8_t bitDepth);
// The inflated image data of a header of these fields (see ImageDataBytes above), or
// nothing when it does not fit in 64 bits.
std::optional<int64_t> PngImageDataBytes(int64_t widthPx, int64_t heightPx, uint8_t colorType, uint8_t bitDepth,
                                         uint8_t interlace);
