// Images of every colour type, bit depth, row filter and interlacing, written by libpng
// in the tests themselves (the shapes of the PngSuite's basic, size, filter and
// transparency images), decoded by the codec and compared pixel for pixel with libpng's
// decoding; then encoded by the codec and read back by libpng and pngcheck; and parts of
// them sampled at sizes of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "LibpngPeer.h"
#include "PngTestFiles.h"

namespace {

struct TCase {
  int ColorType, BitDepth;
  uint32_t Width, Height;
  bool Interlaced;
  int Filters;
};

std::string Describe(const TPeerImageShape& shape) {
  return "type " + std::to_string(shape.ColorType) + " depth " + std::to_string(shape.BitDepth) + " " +
         std::to_string(shape.Width) + "x" + std::to_string(shape.Height) + (shape.Interlaced ? " interlaced" : "") +
         " filters " + std::to_string(shape.Filters);
}

TPeerImageShape ShapeOf(const TCase& c, uint32_t seed) {
  TPeerImageShape shape;
  shape.Width = c.Width;
  shape.Height = c.Height;
  shape.ColorType = c.ColorType;
  shape.BitDepth = c.BitDepth;
  shape.Interlaced = c.Interlaced;
  shape.Filters = c.Filters;
  if (c.ColorType == 3) shape.Palette = RampPalette(c.BitDepth);
  FillRandomRows(shape, seed);
  return shape;
}

// Every pixel's colour and opacity as libpng gives them with all expansions.
void ExpectSamePixels(const TPNGObject& image, const TPeerRgba& peer) {
  ASSERT_EQ(peer.Error, "");
  ASSERT_EQ(image.Width(), static_cast<int32_t>(peer.Width));
  ASSERT_EQ(image.Height(), static_cast<int32_t>(peer.Height));
  int mismatches = 0;
  for (uint32_t y = 0; y < peer.Height; ++y)
    for (uint32_t x = 0; x < peer.Width; ++x) {
      const uint8_t* p = peer.Pixels.data() + (size_t{y} * peer.Width + x) * 4;
      const TColor expected = static_cast<TColor>(RGB(p[0], p[1], p[2]));
      const TColor got = image.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
      const uint8_t alpha = image.PixelAlpha(static_cast<int32_t>(x), static_cast<int32_t>(y));
      if ((got != expected || alpha != p[3]) && ++mismatches <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " alpha " << int(alpha) << ", libpng "
                      << expected << " alpha " << int(p[3]);
    }
  EXPECT_EQ(mismatches, 0);
}

// What the codec writes is read by libpng as the same image; lossless layouts give the
// same samples, 2-bit images (written at 4 bits) and 16-bit alpha (kept at 8 bits) the
// same pixels; 2-bit images whose depth is kept (KeepTwoBitDepth) the same samples.
void ExpectRoundTrip(const TPNGObject& image, const TBytes& original, const TPeerImageShape& shape) {
  const TBytes written = SavePng(image);
  const TPeerRgba before = LibpngReadRgba(original), after = LibpngReadRgba(written);
  ASSERT_EQ(after.Error, "");
  EXPECT_EQ(after.Pixels, before.Pixels);
  const auto expectSameSamples = [&](const TBytes& file) {
    const TPeerRaw raw = LibpngReadRaw(file), source = LibpngReadRaw(original);
    ASSERT_EQ(raw.Error, "");
    EXPECT_EQ(raw.Rows, source.Rows);
    EXPECT_EQ(raw.BitDepth, shape.BitDepth);
    EXPECT_EQ(raw.ColorType, shape.ColorType);
  };
  const bool lossless =
      shape.BitDepth != 2 && !(shape.BitDepth == 16 && (shape.ColorType == 4 || shape.ColorType == 6));
  if (lossless) expectSameSamples(written);
  if (shape.BitDepth == 2) {
    EXPECT_EQ(LibpngReadRaw(written).BitDepth, 4);
    TPNGObject sameDepth;
    sameDepth.Assign(image);
    sameDepth.KeepTwoBitDepth = true;
    expectSameSamples(SavePng(sameDepth));
  }
}

std::vector<TCase> BasicCases() {
  const int combos[][2] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                           {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  std::vector<TCase> cases;
  for (const auto& combo : combos)
    for (bool interlaced : {false, true}) cases.push_back({combo[0], combo[1], 32, 32, interlaced, 0});
  // Odd sizes, each interlace pass empty or short in turn.
  for (uint32_t side = 1; side <= 10; ++side)
    for (bool interlaced : {false, true}) {
      cases.push_back({3, 1, side, side, interlaced, 0});
      cases.push_back({2, 8, side, side + 2, interlaced, 0});
      cases.push_back({0, 2, side + 3, side, interlaced, 0});
    }
  // Every row filter alone, and libpng's own mix.
  const int filters[] = {0x08 /* None */, 0x10 /* Sub */, 0x20 /* Up */, 0x40 /* Average */, 0x80 /* Paeth */, 0xF8};
  for (int f : filters) {
    cases.push_back({0, 8, 32, 32, false, f});
    cases.push_back({2, 8, 33, 17, false, f});
    cases.push_back({6, 16, 13, 9, true, f});
    cases.push_back({4, 8, 7, 31, true, f});
  }
  return cases;
}

}  // namespace

TEST(PngPeer, DecodesEveryColourTypeDepthFilterAndInterlacingAsLibpngDoes) {
  uint32_t seed = 1;
  for (const TCase& c : BasicCases()) {
    const TPeerImageShape shape = ShapeOf(c, seed++);
    SCOPED_TRACE(Describe(shape));
    const TBytes file = LibpngWrite(shape);
    ASSERT_FALSE(file.empty());
    TPNGObject image;
    LoadPng(image, file);
    EXPECT_EQ(image.InterlaceMode, c.Interlaced ? 1 : 0);
    ExpectSamePixels(image, LibpngReadRgba(file));
    ExpectRoundTrip(image, file, shape);
  }
}

TEST(PngPeer, KeepsTheLowBytesOfSixteenBitSamples) {
  for (int colorType : {0, 2, 4, 6}) {
    SCOPED_TRACE(colorType);
    const TPeerImageShape shape = ShapeOf({colorType, 16, 5, 3, false, 0}, 77);
    TPNGObject image;
    LoadPng(image, LibpngWrite(shape));
    const TPeerRaw raw = LibpngReadRaw(LibpngWrite(shape));
    const int channels = colorType == 0 ? 1 : colorType == 2 ? 3 : colorType == 4 ? 2 : 4;
    const int colours = colorType == 0 || colorType == 4 ? 1 : 3;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x)
        for (int c = 0; c < colours; ++c) {
          const uint8_t* sample = raw.Rows.data() + static_cast<size_t>(y) * raw.RowBytes + (x * channels + c) * 2;
          const int32_t at = colours == 1 ? x : x * 3 + (2 - c);  // blue, green, red in the raster
          EXPECT_EQ(image.RowPointer(y)[at], sample[0]);
          EXPECT_EQ(image.LowByteRow(y)[at], sample[1]);
        }
  }
}

TEST(PngPeer, TransparencyOfKeysAndPaletteTablesIsLibpngsAlpha) {
  struct TKeyCase {
    int ColorType, BitDepth;
  } keyCases[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}};
  uint32_t seed = 500;
  for (const auto& k : keyCases)
    for (bool interlaced : {false, true}) {
      TPeerImageShape shape = ShapeOf({k.ColorType, k.BitDepth, 19, 11, interlaced, 0}, seed++);
      // The key is the first pixel's value, so some pixels match it.
      const uint8_t* first = shape.Rows.data();
      if (k.ColorType == 0) {
        const uint16_t gray = k.BitDepth == 16  ? static_cast<uint16_t>(first[0] << 8 | first[1])
                              : k.BitDepth == 8 ? first[0]
                                                : static_cast<uint16_t>(first[0] >> (8 - k.BitDepth));
        shape.Key = {gray, 0, 0};
      } else {
        const int bytes = k.BitDepth / 8;
        auto sample = [&](int i) {
          return static_cast<uint16_t>(bytes == 2 ? first[2 * i] << 8 | first[2 * i + 1] : first[i]);
        };
        shape.Key = {sample(0), sample(1), sample(2)};
      }
      SCOPED_TRACE(Describe(shape));
      const TBytes file = LibpngWrite(shape);
      TPNGObject image;
      LoadPng(image, file);
      EXPECT_EQ(image.TransparencyKind(), ptmBit);
      ExpectSamePixels(image, LibpngReadRgba(file));
      ExpectRoundTrip(image, file, shape);
    }
  for (int depth : {1, 2, 4, 8}) {
    TPeerImageShape shape = ShapeOf({3, depth, 21, 6, depth == 4, 0}, seed++);
    shape.PaletteAlpha = {0, 128, 255, 17};
    shape.PaletteAlpha.resize(std::min<size_t>(shape.PaletteAlpha.size(), shape.Palette.size()));
    SCOPED_TRACE(Describe(shape));
    const TBytes file = LibpngWrite(shape);
    TPNGObject image;
    LoadPng(image, file);
    EXPECT_EQ(image.TransparencyKind(), ptmPartial);  // 0 and 128: alpha
    ExpectSamePixels(image, LibpngReadRgba(file));
  }
}

TEST(PngPeer, EncodedImagesPassPngcheck) {
  if (std::system("command -v pngcheck >/dev/null") != 0)
    GTEST_FAIL() << "pngcheck is not installed: scripts/setup.sh installs it";
  const auto folder = std::filesystem::temp_directory_path() / ("qf_png_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  uint32_t seed = 900;
  for (const TCase& c : {TCase{0, 1, 9, 9, true, 0}, TCase{0, 16, 9, 9, false, 0}, TCase{2, 8, 40, 30, true, 0},
                         TCase{3, 4, 17, 5, false, 0}, TCase{4, 16, 8, 8, true, 0}, TCase{6, 8, 64, 64, false, 0}}) {
    const TPeerImageShape shape = ShapeOf(c, seed++);
    SCOPED_TRACE(Describe(shape));
    TPNGObject image;
    LoadPng(image, LibpngWrite(shape));
    image.RowFilterSet = pfNone | pfSub | pfUp | pfAverage | pfPaeth;
    const TBytes written = SavePng(image);
    const auto path = folder / "image.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    EXPECT_EQ(std::system(("pngcheck -q " + path.string() + " >/dev/null").c_str()), 0);
  }
  std::filesystem::remove_all(folder);
}

// A part of an image sampled at a size of its own (SampledPart) is an image of the same
// colour type and depth (2-bit images are written at 4 bits) whose every pixel is, as
// libpng reads both, the pixel of the source that DrawPart takes for it: at the part's own
// size the part itself, smaller every few pixels, larger each pixel repeated, and past the
// image's edges the nearest edge. Transparency goes along: alpha planes, palette tables
// and colour keys.
TEST(PngPeer, ASampledPartIsAnImageOfItsKindWithTheSourcePixelsItShows) {
  struct TPartCase {
    TRect Source;
    int32_t Width, Height;
  };
  const TPartCase parts[] = {
      {{3, 2, 13, 9}, 10, 7},   // at its own pixels
      {{0, 0, 19, 11}, 6, 4},   // the whole image, smaller
      {{5, 1, 9, 4}, 12, 9},    // larger
      {{-4, 8, 25, 15}, 7, 5},  // past the edges
  };
  struct TKindCase {
    int ColorType, BitDepth;
    bool Transparency;
  } kinds[] = {{0, 1, false}, {0, 2, true}, {0, 8, true},  {0, 16, false}, {2, 8, true},  {2, 16, false}, {3, 1, true},
               {3, 4, false}, {3, 8, true}, {4, 8, false}, {4, 16, false}, {6, 8, false}, {6, 16, false}};
  uint32_t seed = 1200;
  for (const TKindCase& k : kinds) {
    TPeerImageShape shape = ShapeOf({k.ColorType, k.BitDepth, 19, 11, false, 0}, seed++);
    if (k.Transparency && k.ColorType == 3) shape.PaletteAlpha = {0, 128};
    if (k.Transparency && k.ColorType != 3) shape.Key = {1, 1, 1};
    const TBytes file = LibpngWrite(shape);
    TPNGObject image;
    LoadPng(image, file);
    const TPeerRgba whole = LibpngReadRgba(file);
    for (const TPartCase& p : parts) {
      SCOPED_TRACE(Describe(shape) + " part " + std::to_string(p.Source.Left) + "," + std::to_string(p.Source.Top) +
                   " " + std::to_string(p.Width) + "x" + std::to_string(p.Height));
      const std::unique_ptr<TPNGObject> part = image.SampledPart(p.Source, TSize{p.Width, p.Height});
      const TBytes written = SavePng(*part);
      const TPeerRaw raw = LibpngReadRaw(written);
      ASSERT_EQ(raw.Error, "");
      EXPECT_EQ(raw.ColorType, k.ColorType);
      EXPECT_EQ(raw.BitDepth, k.BitDepth == 2 ? 4 : k.BitDepth);
      const TPeerRgba sampled = LibpngReadRgba(written);
      ASSERT_EQ(sampled.Width, static_cast<uint32_t>(p.Width));
      ASSERT_EQ(sampled.Height, static_cast<uint32_t>(p.Height));
      int mismatches = 0;
      for (int32_t y = 0; y < p.Height; ++y)
        for (int32_t x = 0; x < p.Width; ++x) {
          const auto near = [](int32_t from, int32_t length, int32_t i, int32_t count, uint32_t side) {
            return static_cast<size_t>(std::clamp<int64_t>(from + int64_t{i} * length / count, 0, side - 1));
          };
          const size_t sx = near(p.Source.Left, p.Source.Width(), x, p.Width, whole.Width);
          const size_t sy = near(p.Source.Top, p.Source.Height(), y, p.Height, whole.Height);
          const uint8_t* want = whole.Pixels.data() + (sy * whole.Width + sx) * 4;
          const uint8_t* got = sampled.Pixels.data() + (static_cast<size_t>(y) * sampled.Width + x) * 4;
          if (!std::equal(want, want + 4, got) && ++mismatches <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y << " is not source pixel " << sx << "," << sy;
        }
      EXPECT_EQ(mismatches, 0);
      if (k.BitDepth == 2) {
        // Kept at its depth, with its colour key: the same pixels, at 2 bits.
        part->KeepTwoBitDepth = true;
        const TBytes sameDepth = SavePng(*part);
        EXPECT_EQ(LibpngReadRaw(sameDepth).BitDepth, 2);
        EXPECT_EQ(LibpngReadRgba(sameDepth).Pixels, sampled.Pixels);
      }
    }
  }
}

namespace {

// What drawing source's part onto a canvas of background at dest shows (the image's
// own drawing, as pages draw pictures), as RGBA rows with every alpha 255.
std::vector<uint8_t> DrawnOverCanvas(const TPNGObject& image, const TRect& source, const TRect& dest, TSize size,
                                     TColor background) {
  TBitmap canvas;
  canvas.SetPixelFormat(pf24bit);
  canvas.SetSize(size.cx, size.cy);
  canvas.Canvas()->Brush().SetColor(background);
  canvas.Canvas()->FillRect(Rect(0, 0, size.cx, size.cy));
  if (!IsRectEmpty(dest)) canvas.Canvas()->StretchDrawPart(dest, &image, source);
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < size.cy; ++y)
    for (int32_t x = 0; x < size.cx; ++x) {
      const auto c = static_cast<COLORREF>(canvas.PixelColor(x, y));
      rgba.insert(rgba.end(), {GetRValue(c), GetGValue(c), GetBValue(c), 255});
    }
  return rgba;
}

}  // namespace

// A part drawn over room (a page's background around a picture) is, as libpng reads it,
// pixel for pixel what drawing the part onto a canvas of that colour shows; a palette or
// gray image of up to 8 bits stays a palette image where an entry shows the background
// (a clear one, the key, a gray of its colour) or one is free for it (a short table; a
// full one of 1 or 4 bits widened, three entries written at 2 bits), and every other
// image is RGB. Parts at their own size, stretched, shrunk, with room on every side or
// on none, and a part that shows nothing of the picture.
TEST(PngPeer, APartOverRoomIsWhatDrawingItOverTheBackgroundShows) {
  const TColor white = clWhite, straw = static_cast<TColor>(RGB(250, 220, 40));
  struct TRoomKind {
    const char* Name;
    int ColorType, BitDepth;
    int PaletteEntries;  // 0: a full ramp
    int PixelValues;     // of a short table: pixels hold values below it
    std::vector<uint8_t> PaletteAlpha;
    bool Keyed;
    int PaletteDepthOverWhite, PaletteDepthOverStraw;  // 0: RGB
  };
  const TRoomKind kinds[] = {
      {"palette 8, a clear entry and a half one", 3, 8, 0, 0, {0, 128}, false, 8, 8},
      {"palette 8, opaque and full", 3, 8, 0, 0, {}, false, 0, 0},
      {"palette 8 of 40 entries", 3, 8, 40, 40, {}, false, 8, 8},
      // Pixels past the table read black: the room takes the value after the highest.
      {"palette 8 of 40 entries, pixels past them", 3, 8, 40, 60, {}, false, 8, 8},
      {"palette 4, opaque and full", 3, 4, 0, 0, {}, false, 8, 8},
      {"palette 2, a clear entry", 3, 2, 0, 0, {0}, false, 2, 2},
      {"palette 1, opaque and full", 3, 1, 0, 0, {}, false, 2, 2},
      {"gray 8 with a key", 0, 8, 0, 0, {}, true, 8, 8},
      {"gray 8", 0, 8, 0, 0, {}, false, 8, 0},
      {"gray 2 with a key", 0, 2, 0, 0, {}, true, 4, 4},
      {"gray 1", 0, 1, 0, 0, {}, false, 1, 2},
      {"gray 16", 0, 16, 0, 0, {}, false, 8, 0},
      {"gray 16 with a key", 0, 16, 0, 0, {}, true, 0, 0},
      {"RGB 8", 2, 8, 0, 0, {}, false, 0, 0},
      {"RGB 16 with a key", 2, 16, 0, 0, {}, true, 0, 0},
      {"gray and alpha 8", 4, 8, 0, 0, {}, false, 0, 0},
      {"RGBA 8", 6, 8, 0, 0, {}, false, 0, 0},
  };
  struct TRoomPart {
    const char* Name;
    TRect Source, Dest;
    TSize Size;
  };
  const TRoomPart parts[] = {
      {"at its own size, room on every side", {0, 0, 19, 11}, {3, 2, 22, 13}, {25, 16}},
      {"cropped, room on the left", {4, 1, 19, 9}, {5, 0, 20, 8}, {20, 8}},
      {"stretched", {2, 3, 9, 8}, {1, 1, 22, 14}, {24, 15}},
      {"shrunk", {0, 0, 19, 11}, {2, 1, 9, 5}, {10, 7}},
      {"nothing of the picture", {}, {}, {6, 3}},
  };
  uint32_t seed = 4100;
  for (const TRoomKind& k : kinds) {
    TPeerImageShape shape = ShapeOf({k.ColorType, k.BitDepth, 19, 11, false, 0}, seed++);
    if (k.PaletteEntries > 0) {
      shape.Palette.resize(static_cast<size_t>(k.PaletteEntries));
      for (uint8_t& b : shape.Rows) b = static_cast<uint8_t>(b % k.PaletteEntries);
    }
    shape.PaletteAlpha = k.PaletteAlpha;
    if (k.Keyed)
      shape.Key = k.BitDepth == 16 ? std::array<uint16_t, 3>{0x1234, 0x5678, 0x9ABC} : std::array<uint16_t, 3>{1, 1, 1};
    const TBytes file = LibpngWrite(shape);
    TPNGObject image;
    LoadPng(image, file);
    // Values past the table, which no writer writes, put into the raster: every seventh pixel.
    for (int32_t y = 0; y < image.Height() && k.PixelValues > k.PaletteEntries; ++y)
      for (int32_t x = (7 - y % 7) % 7; x < image.Width(); x += 7)
        image.RowPointer(y)[x] = static_cast<uint8_t>(k.PaletteEntries + (x + y) % (k.PixelValues - k.PaletteEntries));
    if (k.Keyed && k.BitDepth == 16) {
      // The first pixel of every row holds the key: gray 0x1234, or red 0x1234, green
      // 0x5678 and blue 0x9ABC, whose high bytes the raster holds (colours as blue, green,
      // red through the gamma curve) and low bytes the low-byte plane.
      const auto& g = image.GammaCurve;
      for (int32_t y = 0; y < image.Height(); ++y) {
        uint8_t* high = image.RowPointer(y);
        uint8_t* low = image.LowByteRow(y);
        if (k.ColorType == 0) {
          high[0] = 0x12;
          low[0] = 0x34;
          continue;
        }
        const uint8_t bgr[2][3] = {{g[0x9A], g[0x56], g[0x12]}, {g[0xBC], g[0x78], g[0x34]}};
        std::copy_n(bgr[0], 3, high);
        std::copy_n(bgr[1], 3, low);
      }
      ASSERT_EQ(image.PixelAlpha(0, 3), 0);
    }
    for (const TColor background : {white, straw})
      for (const TRoomPart& p : parts) {
        SCOPED_TRACE(std::string(k.Name) + ", " + p.Name + (background == white ? ", over white" : ", over straw"));
        const std::unique_ptr<TPNGObject> part = image.PartOverBackground(p.Source, p.Dest, p.Size, background);
        const TBytes written = SavePng(*part);
        const TPeerRaw raw = LibpngReadRaw(written);
        ASSERT_EQ(raw.Error, "");
        const int paletteDepth = background == white ? k.PaletteDepthOverWhite : k.PaletteDepthOverStraw;
        if (!IsRectEmpty(p.Dest)) {
          EXPECT_EQ(raw.ColorType, paletteDepth > 0 ? 3 : 2);
          EXPECT_EQ(raw.BitDepth, paletteDepth > 0 ? paletteDepth : 8);
        }
        const TPeerRgba read = LibpngReadRgba(written);
        ASSERT_EQ(read.Error, "");
        ASSERT_EQ(TSize(static_cast<int32_t>(read.Width), static_cast<int32_t>(read.Height)), p.Size);
        const std::vector<uint8_t> drawn = DrawnOverCanvas(image, p.Source, p.Dest, p.Size, background);
        int mismatches = 0;
        for (size_t i = 0; i < drawn.size(); i += 4)
          if (!std::equal(drawn.begin() + static_cast<ptrdiff_t>(i), drawn.begin() + static_cast<ptrdiff_t>(i + 4),
                          read.Pixels.begin() + static_cast<ptrdiff_t>(i)) &&
              ++mismatches <= 3)
            ADD_FAILURE() << "pixel " << (i / 4) % static_cast<size_t>(p.Size.cx) << ","
                          << (i / 4) / static_cast<size_t>(p.Size.cx) << " differs from the drawing";
        EXPECT_EQ(mismatches, 0);
      }
  }
}
