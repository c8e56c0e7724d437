// The opacity of an image's pixels, as drawing blends them: from the alpha plane, the
// palette's transparency table or the colour key.
#pragma once

#include <cstdint>

class TPNGObject;
class TChunkIHDR;
class TChunktRNS;

// The opacity (0 transparent to 255 opaque) of pixel (x, y) inside the image; key is the
// image's tRNS chunk or null.
uint8_t PngPixelAlpha(const TPNGObject& image, const TChunkIHDR& header, const TChunktRNS* key, int32_t x, int32_t y);

// The opacity of every pixel that holds raster value `value` in an image of palette or
// gray samples of up to 8 bits without an alpha plane (RasterBits() at most 8): the
// table's entry of a palette image, 0 for a gray image's key, 255 otherwise.
uint8_t PngRasterValueAlpha(const TChunkIHDR& header, const TChunktRNS* key, uint32_t value);
