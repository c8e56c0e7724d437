#include "imaging/png/PngAlpha.h"

#include "imaging/png/PngCodec.h"
#include "platform/graphics/PixelAccess.h"

namespace {

// Whether the pixel holds the 16-bit key of a 16-bit gray or an RGB image: whole samples
// are compared, the low-byte plane included for 16-bit images.
bool MatchesWideKey(const TPNGObject& image, const TChunkIHDR& header, const TChunktRNS& key, int32_t x, int32_t y) {
  const uint8_t* raster = header.Raster.ScanLine(y);
  const uint8_t* low = image.LowByteRow(y);
  if (header.ColorType == PngColorGray) {
    const uint32_t sample = key.KeySample(0);
    return raster[x] == (sample >> 8) && low[x] == (sample & 0xFF);
  }
  const auto& gamma = image.GammaCurve;
  for (int i = 0; i < 3; ++i) {
    const uint32_t sample = key.KeySample(i);
    const int32_t at = x * 3 + (2 - i);  // the raster holds blue, green, red
    if (header.BitDepth == 16) {
      if (raster[at] != gamma[sample >> 8] || low[at] != gamma[sample & 0xFF]) return false;
    } else if (sample > 255 || raster[at] != gamma[sample]) {
      return false;
    }
  }
  return true;
}

}  // namespace

uint8_t PngRasterValueAlpha(const TChunkIHDR& header, const TChunktRNS* key, uint32_t value) {
  if (key == nullptr) return 255;
  // Palette images: the table entry of the pixel's own index, never a colour match.
  if (header.ColorType == PngColorPalette)
    return value < key->TransparencyTable.size() ? key->TransparencyTable[value] : 255;
  // Gray levels of 2 bits are the raster's 16 levels v × 5.
  const uint32_t keyed = header.BitDepth == 2 ? key->KeySample(0) * 5u : key->KeySample(0);
  return key->SingleColour && value == keyed ? 0 : 255;
}

uint8_t PngPixelAlpha(const TPNGObject& image, const TChunkIHDR& header, const TChunktRNS* key, int32_t x, int32_t y) {
  if (!header.AlphaPlane.empty()) return header.AlphaPlane[static_cast<size_t>(int64_t{y} * header.Width + x)];
  if (key == nullptr) return 255;
  if (header.RasterBits() <= 8 && header.BitDepth != 16)
    return PngRasterValueAlpha(header, key, GetPixelIndex(header.Raster.ScanLine(y), x, header.RasterBits()));
  return key->SingleColour && MatchesWideKey(image, header, *key, x, y) ? 0 : 255;
}
