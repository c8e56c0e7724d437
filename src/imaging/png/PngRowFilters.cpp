// The filter loops: the hot path of decoding and encoding.
#include "imaging/png/PngRowFilters.h"

#include <cstdlib>
#include <cstring>

#include "imaging/png/PngDefs.h"

// Bytes of one row without its filter byte; packed gray and palette rows round up, so 10 pixels at
// 1 bit take 2 bytes, while 10 RGB pixels at 8 bits take 30.
int64_t PngRowBytes(uint8_t colorType, uint8_t bitDepth, int64_t width) {
  switch (colorType) {
    case PngColorRGB:
      return width * bitDepth * 3 / 8;
    case PngColorGrayAlpha:
      return width * bitDepth * 2 / 8;
    case PngColorRGBAlpha:
      return width * bitDepth * 4 / 8;
    default:
      return (width * bitDepth + 7) / 8;
  }
}

// The filter's byte distance to the left neighbour: a whole pixel, or 1 when pixels are smaller
// than a byte; 16-bit RGBA gives 8.
int32_t PngPixelBytes(uint8_t colorType, uint8_t bitDepth) {
  switch (colorType) {
    case PngColorGray:
      return bitDepth == 16 ? 2 : 1;
    case PngColorRGB:
      return bitDepth * 3 / 8;
    case PngColorGrayAlpha:
      return bitDepth / 4;
    case PngColorRGBAlpha:
      return bitDepth / 2;
    default:
      return 1;
  }
}

namespace {

// Takes the neighbour closest to p = a + b − c, with ties going to a, then b: a = 10, b = 20, c =
// 15 gives p = 15 and picks c.
inline uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

void UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t rowBytes, size_t pixelBytes) {
  // The bytes with no pixel to their left, capped at rowBytes so that a row shorter than one pixel
  // is not overrun.
  const size_t lead = pixelBytes < rowBytes ? pixelBytes : rowBytes;
  switch (filter) {
    case PngFilterSub:
      // Works in place: each byte adds the already rebuilt byte one pixel back, and the first
      // pixel stays as stored.
      for (size_t i = pixelBytes; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - pixelBytes]);
      break;
    case PngFilterUp:
      for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      break;
    case PngFilterAverage:
      for (size_t i = 0; i < lead; ++i) row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
      for (size_t i = lead; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + ((row[i - pixelBytes] + prior[i]) >> 1));
      break;
    case PngFilterPaeth:
      // With a and c taken as 0, Paeth picks b, so the lead bytes add prior alone.
      for (size_t i = 0; i < lead; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      for (size_t i = lead; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - pixelBytes], prior[i], prior[i - pixelBytes]));
      break;
    default:
      break;  // None, and unknown types: the row stays as stored
  }
}

void FilterRow(uint8_t filter, const uint8_t* raw, const uint8_t* prior, uint8_t* out, size_t rowBytes,
               size_t pixelBytes) {
  // One loop per filter, as UnfilterRow has: the bytes before the first whole pixel see
  // a and c as 0, and the rest is a plain loop the compiler vectorizes.
  const size_t lead = pixelBytes < rowBytes ? pixelBytes : rowBytes;
  switch (filter) {
    case PngFilterSub:
      std::memcpy(out, raw, lead);
      // Reads the left neighbour from raw, not out, so the result matches what UnfilterRow
      // rebuilds.
      for (size_t i = lead; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(raw[i] - raw[i - pixelBytes]);
      break;
    case PngFilterUp:
      for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(raw[i] - prior[i]);
      break;
    case PngFilterAverage:
      for (size_t i = 0; i < lead; ++i) out[i] = static_cast<uint8_t>(raw[i] - (prior[i] >> 1));
      for (size_t i = lead; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(raw[i] - ((raw[i - pixelBytes] + prior[i]) >> 1));
      break;
    case PngFilterPaeth:
      for (size_t i = 0; i < lead; ++i) out[i] = static_cast<uint8_t>(raw[i] - prior[i]);
      for (size_t i = lead; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(raw[i] - Paeth(raw[i - pixelBytes], prior[i], prior[i - pixelBytes]));
      break;
    default:
      std::memcpy(out, raw, rowBytes);  // None, and unknown types: the row as it is
      break;
  }
}
