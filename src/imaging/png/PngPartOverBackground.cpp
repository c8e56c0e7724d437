// A part of an image drawn over a background colour into a new image: the room a
// negative crop adds around a picture, for a page. The pixels come out as DrawPart draws
// them onto a canvas of that colour, but each is written once, straight into the new
// image's raster, and a palette image keeps one byte or less a pixel.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imaging/png/PngAlpha.h"
#include "imaging/png/PngCodec.h"
#include "imaging/png/PngSampling.h"
#include "platform/graphics/PenBrush.h"
#include "platform/graphics/PixelAccess.h"

namespace {

// The colour a pixel of colour s and opacity a shows over d, as DrawPart blends it: each
// component (S × A + D × (255 − A) + 255) >> 8, which gives S at A = 255; D at A = 0.
TRgb ShownOverBackground(TRgb s, uint32_t a, TRgb d) {
  if (a == 0) return d;
  if (a == 255) return s;
  const auto mix = [a](uint8_t sc, uint8_t dc) {
    return static_cast<uint8_t>((uint32_t{sc} * a + uint32_t{dc} * (255 - a) + 255) >> 8);
  };
  return TRgb{mix(s.R, d.R), mix(s.G, d.G), mix(s.B, d.B)};
}

TColor ColourOfRgb(TRgb c) { return static_cast<TColor>(RGB(c.R, c.G, c.B)); }

// Where the part goes: the rows and columns of dest in the new image, and for each the
// row or column of the source image it shows.
struct TPartPlace {
  TRect Dest;
  std::vector<int32_t> Columns, Rows;
  bool Adjacent = false;  // the columns follow each other: rows are copied at once
};

// A new image's header of size, colour type and bit depth, its raster prepared (white:
// every pixel is written after).
TChunkIHDR& AddPartHeader(TPNGObject& image, TSize size, uint8_t colorType, uint8_t bitDepth) {
  auto header = std::make_unique<TChunkIHDR>(image);
  header->Width = static_cast<uint32_t>(size.cx);
  header->Height = static_cast<uint32_t>(size.cy);
  header->ColorType = colorType;
  header->BitDepth = bitDepth;
  auto& added = static_cast<TChunkIHDR&>(image.AddChunk(std::move(header)));
  added.PrepareWhiteImageData();
  return added;
}

void AddImageDataAndEnd(TPNGObject& image) {
  image.AddChunk(std::make_unique<TChunkIDAT>(image));
  image.AddChunk(std::make_unique<TChunkIEND>(image));
}

// Sets the indices of pixels from .. to of a row of a palette raster of that many bits.
void FillIndices(uint8_t* row, int32_t from, int32_t to, int32_t bits, uint32_t index) {
  if (bits == 8) {
    std::memset(row + from, static_cast<int>(index), static_cast<size_t>(std::max(to - from, 0)));
    return;
  }
  for (int32_t x = from; x < to; ++x) SetPixelIndex(row, x, bits, index);
}

// The room of a palette raster: every pixel outside dest.
void FillPaletteRoom(TChunkIHDR& header, const TRect& dest, uint32_t index) {
  const int32_t bits = header.RasterBits(), width = static_cast<int32_t>(header.Width);
  for (int32_t y = 0; y < static_cast<int32_t>(header.Height); ++y) {
    uint8_t* row = header.Raster.ScanLine(y);
    if (y < dest.Top || y >= dest.Bottom) {
      FillIndices(row, 0, width, bits, index);
    } else {
      FillIndices(row, 0, dest.Left, bits, index);
      FillIndices(row, dest.Right, width, bits, index);
    }
  }
}

// The part as a palette image: every raster value of the source keeps its value, its
// entry the colour it shows over the background; the room takes a value that shows the
// background, else the first past the source's table (its pixels checked to hold none),
// else, for a full table of 1 or 4 bits, the first of a raster twice as wide. Null when
// none is free (a full table of 8 bits, or pixels holding values past the table).
std::unique_ptr<TPNGObject> PaletteOverBackground(const TChunkIHDR& source, const TChunktRNS* key,
                                                  std::optional<TColor> rasterKey, const TPartPlace& place, TSize size,
                                                  TRgb background) {
  const int32_t bits = source.RasterBits();
  const uint32_t values = 1u << bits;
  const std::span<const TPaletteEntry> table = source.Raster.ColorTable();
  const auto tableCount = static_cast<uint32_t>(std::min<size_t>(table.size(), values));
  std::vector<TRgb> shown(values);
  int64_t roomValue = -1;
  for (uint32_t v = 0; v < values; ++v) {
    const TRgb colour = v < table.size() ? TRgb{table[v].peRed, table[v].peGreen, table[v].peBlue} : TRgb{};
    uint32_t alpha = PngRasterValueAlpha(source, key, v);
    if (rasterKey && ColourOfRgb(colour) == *rasterKey) alpha = 0;
    shown[v] = ShownOverBackground(colour, alpha, background);
    if (roomValue < 0 && v < tableCount && shown[v] == background) roomValue = v;
  }
  int32_t partBits = bits;
  // A value past the table is free when no pixel holds it: the highest value the part
  // holds tells, and the table must reach it anyway (a pixel past it reads black).
  const bool shortTable = tableCount < values;
  if (roomValue < 0) {
    if (shortTable)
      roomValue = tableCount;
    else if (bits < 8)
      roomValue = values;
    else
      return nullptr;
    if (!shortTable) partBits = bits == 1 ? 4 : 8;
  }
  auto part = std::make_unique<TPNGObject>();
  TChunkIHDR& header = AddPartHeader(*part, size, PngColorPalette, static_cast<uint8_t>(partBits));
  uint32_t highest = 0;
  const auto count = static_cast<int32_t>(place.Columns.size());
  for (int32_t y = place.Dest.Top; y < place.Dest.Bottom; ++y) {
    const uint8_t* from = source.Raster.ScanLine(place.Rows[static_cast<size_t>(y - place.Dest.Top)]);
    uint8_t* to = header.Raster.ScanLine(y);
    if (bits == 8 && partBits == 8) {
      uint8_t* at = to + place.Dest.Left;
      if (place.Adjacent) {
        std::memcpy(at, from + place.Columns.front(), static_cast<size_t>(count));
      } else {
        for (int32_t x = 0; x < count; ++x) at[x] = from[place.Columns[static_cast<size_t>(x)]];
      }
      if (shortTable) highest = std::max<uint32_t>(highest, *std::max_element(at, at + count));
      continue;
    }
    for (int32_t x = 0; x < count; ++x) {
      const uint32_t v = GetPixelIndex(from, place.Columns[static_cast<size_t>(x)], bits);
      highest = std::max(highest, v);
      SetPixelIndex(to, place.Dest.Left + x, partBits, v);
    }
  }
  uint32_t entries = std::max(tableCount, static_cast<uint32_t>(roomValue) + 1);
  if (shortTable && count > 0) {
    if (highest >= roomValue && roomValue >= tableCount) roomValue = highest + 1;
    if (roomValue >= values) return nullptr;
    entries = std::max({entries, highest + 1, static_cast<uint32_t>(roomValue) + 1});
  }
  std::vector<TPaletteEntry> colors(entries);
  for (uint32_t v = 0; v < entries; ++v) {
    const TRgb c = v == roomValue ? background : shown[v];
    colors[v] = TPaletteEntry{c.R, c.G, c.B, 0};
  }
  header.Raster.SetColorTable(colors);
  FillPaletteRoom(header, place.Dest, static_cast<uint32_t>(roomValue));
  // Four entries or fewer in a raster of 4 bits are written at 2 bits.
  if (partBits == 4 && entries <= 4) {
    header.BitDepth = 2;
    part->KeepTwoBitDepth = true;
  }
  auto palette = std::make_unique<TChunkPLTE>(*part);
  palette->EntryCount = entries;
  part->AddChunk(std::move(palette));
  AddImageDataAndEnd(*part);
  return part;
}

// The part as an 8-bit RGB image: each pixel of dest the colour the source pixel shows
// over the background (an opaque image's rows of colours copied as they are), the room
// the background.
std::unique_ptr<TPNGObject> RgbOverBackground(const TPNGObject& image, const TChunkIHDR& source, const TChunktRNS* key,
                                              std::optional<TColor> rasterKey, bool opaque, const TPartPlace& place,
                                              TSize size, TRgb background) {
  auto part = std::make_unique<TPNGObject>();
  TChunkIHDR& header = AddPartHeader(*part, size, PngColorRGB, 8);
  const int32_t bits = source.RasterBits();
  const std::span<const TPaletteEntry> table = source.Raster.ColorTable();
  const auto count = static_cast<int32_t>(place.Columns.size());
  for (int32_t y = place.Dest.Top; y < place.Dest.Bottom; ++y) {
    const int32_t sy = place.Rows[static_cast<size_t>(y - place.Dest.Top)];
    const uint8_t* from = source.Raster.ScanLine(sy);
    uint8_t* to = header.Raster.ScanLine(y);
    if (opaque && bits == 24 && place.Adjacent) {
      std::memcpy(to + int64_t{place.Dest.Left} * 3, from + int64_t{place.Columns.front()} * 3,
                  static_cast<size_t>(count) * 3);
      continue;
    }
    for (int32_t x = 0; x < count; ++x) {
      const int32_t sx = place.Columns[static_cast<size_t>(x)];
      const TRgb colour = ReadPixelRgb(from, sx, bits, table);
      uint32_t alpha = 255;
      if (rasterKey)
        alpha = ColourOfRgb(colour) == *rasterKey ? 0 : 255;
      else if (!opaque)
        alpha = PngPixelAlpha(image, source, key, sx, sy);
      WritePixelRgb(to, place.Dest.Left + x, 24, ShownOverBackground(colour, alpha, background));
    }
  }
  // The room: one row of the background, copied.
  std::vector<uint8_t> room(static_cast<size_t>(header.RowStride));
  for (int32_t x = 0; x < size.cx; ++x) WritePixelRgb(room.data(), x, 24, background);
  const auto fill = [&room](uint8_t* row, int32_t from, int32_t to) {
    if (to > from)
      std::memcpy(row + int64_t{from} * 3, room.data() + int64_t{from} * 3, static_cast<size_t>(to - from) * 3);
  };
  for (int32_t y = 0; y < size.cy; ++y) {
    uint8_t* row = header.Raster.ScanLine(y);
    if (y < place.Dest.Top || y >= place.Dest.Bottom) {
      fill(row, 0, size.cx);
    } else {
      fill(row, 0, place.Dest.Left);
      fill(row, place.Dest.Right, size.cx);
    }
  }
  AddImageDataAndEnd(*part);
  return part;
}

}  // namespace

std::unique_ptr<TPNGObject> TPNGObject::PartOverBackground(const TRect& source, const TRect& dest, TSize size,
                                                           TColor background) const {
  if (size.cx < 1 || size.cy < 1) throw EPNGInvalidNewSize();
  const TChunkIHDR& header = HeaderChunk();
  TPartPlace place;
  if (!IsRectEmpty(dest) && !IsRectEmpty(source)) {
    assert(dest.Left >= 0 && dest.Top >= 0 && dest.Right <= size.cx && dest.Bottom <= size.cy);
    place.Dest = dest;
    place.Columns = NearestSourcePixels(source.Left, source.Width(), dest.Width(), header.Width);
    place.Rows = NearestSourcePixels(source.Top, source.Height(), dest.Height(), header.Height);
    place.Adjacent = source.Width() == dest.Width();
  }
  const COLORREF value = ColorToRGB(background);
  const TRgb rgb{GetRValue(value), GetGValue(value), GetBValue(value)};
  const TChunktRNS* key = ItemFromClass<TChunktRNS>();
  const int32_t kind = TransparencyKind();
  // Drawn as a bitmap (no transparency of its own), the raster leaves out its own
  // transparent colour, if it has one.
  std::optional<TColor> rasterKey;
  if (kind == ptmNone && header.Raster.Transparent()) rasterKey = header.Raster.TransparentColor();
  const bool wideGrayKey = header.BitDepth == 16 && key && key->SingleColour;
  if (header.RasterBits() <= 8 && header.AlphaPlane.empty() && !wideGrayKey)
    if (auto part = PaletteOverBackground(header, kind == ptmNone ? nullptr : key, rasterKey, place, size, rgb))
      return part;
  return RgbOverBackground(*this, header, key, rasterKey, kind == ptmNone && !rasterKey, place, size, rgb);
}
