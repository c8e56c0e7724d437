// The mended copy of a damaged PNG file: a wrong CRC where the data prove whole, an
// ancillary chunk that cannot be trusted, a damaged or missing end. The decoder itself
// stays strict and refuses each damaged file; the copy decodes to the sound file's pixels
// (libpng's, for the interlaced image it writes); a file whose image is in doubt gives no
// copy, and libpng refuses those too.
#include "imaging/png/PngSalvage.h"

#include <gtest/gtest.h>

#include <string>

#include "LibpngPeer.h"
#include "PngTestFiles.h"

namespace {

// A 4 x 2 gray image: IHDR, tEXt, the image data in two IDAT chunks, tIME, IEND.
constexpr uint8_t kSalvageRaw[] = {0, 10, 20, 30, 40, 0, 50, 60, 70, 80};

struct TSalvageFile {
  TBytes Ihdr, Idat;                  // the IHDR data and the zlib stream
  std::vector<TBytes> Before, After;  // chunks before and after the image data
};

TSalvageFile GraySalvageFile() {
  TSalvageFile file;
  file.Ihdr = IhdrData(4, 2, 8, 0);
  file.Idat = Deflated(TBytes(std::begin(kSalvageRaw), std::end(kSalvageRaw)));
  file.Before = {ChunkBytes("tEXt", {'k', 0, 'v'})};
  file.After = {ChunkBytes("tIME", {7, 232, 1, 2, 3, 4, 5})};
  return file;
}

// A change of the file: the chunk whose CRC is wrong (its index among IHDR 0, the chunks
// before the image data, the two IDAT and the chunks after them, IEND last; -1 none),
// and what else is changed.
enum TSalvageDamage { CrcOnly, ByteOfTheImageData, ImageDataCutShort, WidthOfTheHeader, FileCutAfterImageData };

TBytes DamagedSalvageFile(const TSalvageFile& file, int wrongCrc, TSalvageDamage damage) {
  TBytes ihdr = file.Ihdr, idat = file.Idat;
  if (damage == WidthOfTheHeader) ihdr[3] = 5;
  if (damage == ByteOfTheImageData) idat[idat.size() / 2] ^= 0x10;
  if (damage == ImageDataCutShort) idat.resize(idat.size() - 6);
  const size_t half = idat.size() / 2;
  std::vector<TBytes> chunks = {ChunkBytes("IHDR", ihdr, wrongCrc == 0)};
  int index = 1;
  for (const TBytes& chunk : file.Before) {
    chunks.push_back(chunk);
    if (wrongCrc == index++) chunks.back().back() ^= 1;
  }
  chunks.push_back(
      ChunkBytes("IDAT", TBytes(idat.begin(), idat.begin() + static_cast<ptrdiff_t>(half)), wrongCrc == index++));
  chunks.push_back(
      ChunkBytes("IDAT", TBytes(idat.begin() + static_cast<ptrdiff_t>(half), idat.end()), wrongCrc == index++));
  for (const TBytes& chunk : file.After) {
    chunks.push_back(chunk);
    if (wrongCrc == index++) chunks.back().back() ^= 1;
  }
  if (damage != FileCutAfterImageData) chunks.push_back(ChunkBytes("IEND", {}, wrongCrc == index));
  TBytes out = PngFile({});
  for (const TBytes& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

// The image's pixels, row by row.
std::vector<TColor> SalvagePixels(TPNGObject& image) {
  std::vector<TColor> pixels;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) pixels.push_back(image.GetPixel(x, y));
  return pixels;
}

}  // namespace

TEST(PngSalvage, AWrongCrcIsMendedWhereTheDataProveWholeAndTheDecoderStaysStrict) {
  const TSalvageFile file = GraySalvageFile();
  TPNGObject sound;
  LoadPng(sound, DamagedSalvageFile(file, -1, CrcOnly));
  const std::vector<TColor> soundPixels = SalvagePixels(sound);
  const struct {
    const char* Name;
    int WrongCrc;
    TSalvageDamage Damage;
    bool Mended;
  } cases[] = {
      {"IHDR: the image data prove it", 0, CrcOnly, true},
      {"tEXt before the image data, dropped", 1, CrcOnly, true},
      {"the first IDAT", 2, CrcOnly, true},
      {"the second IDAT", 3, CrcOnly, true},
      {"tIME after the image data", 4, CrcOnly, true},
      {"IEND", 5, CrcOnly, true},
      {"the file cut off after the image data", -1, FileCutAfterImageData, true},
      {"an IDAT whose data changed", 2, ByteOfTheImageData, false},
      {"an IDAT whose zlib stream is cut short", 3, ImageDataCutShort, false},
      {"IHDR stating another width", 0, WidthOfTheHeader, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes damaged = DamagedSalvageFile(file, c.WrongCrc, c.Damage);
    if (c.Damage != FileCutAfterImageData) {
      TPNGObject strict;
      EXPECT_THROW(LoadPng(strict, damaged), EPngError) << "the decoder takes no fault";
    }
    const std::optional<std::vector<uint8_t>> mended = SalvagedPngBytes(damaged);
    ASSERT_EQ(mended.has_value(), c.Mended);
    if (!mended) {
      EXPECT_NE(LibpngReadRgba(damaged).Error, "") << "libpng refuses the same file";
      continue;
    }
    TPNGObject image;
    LoadPng(image, *mended);
    EXPECT_EQ(SalvagePixels(image), soundPixels);
    EXPECT_EQ(LibpngReadRgba(*mended).Error, "");
  }
}

// A palette cannot be proved: nothing else says what its colours are.
TEST(PngSalvage, APaletteWithAWrongCrcIsNotMended) {
  TSalvageFile file;
  file.Ihdr = IhdrData(4, 2, 8, 3);
  file.Idat = Deflated({0, 0, 1, 2, 3, 0, 3, 2, 1, 0});
  file.Before = {ChunkBytes("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9})};
  EXPECT_NE(SalvagedPngBytes(DamagedSalvageFile(file, -1, FileCutAfterImageData)), std::nullopt);
  EXPECT_EQ(SalvagedPngBytes(DamagedSalvageFile(file, 1, CrcOnly)), std::nullopt);
  EXPECT_NE(SalvagedPngBytes(DamagedSalvageFile(file, 2, CrcOnly)), std::nullopt);
}

// The rows of an interlaced image are counted pass by pass: libpng's image with the CRC
// of its image data wrong is mended to libpng's pixels.
TEST(PngSalvage, AnInterlacedImageIsProvedPassByPass) {
  TPeerImageShape shape;
  shape.Width = 13;
  shape.Height = 11;
  shape.ColorType = 2;
  shape.Interlaced = true;
  FillRandomRows(shape, 7);
  TBytes png = LibpngWrite(shape);
  const TPeerRgba want = LibpngReadRgba(png);
  ASSERT_EQ(want.Error, "");
  // The last 4 bytes before IEND (12 bytes) are the CRC of the last IDAT.
  png[png.size() - 12 - 1] ^= 1;
  const std::optional<std::vector<uint8_t>> mended = SalvagedPngBytes(png);
  ASSERT_TRUE(mended.has_value());
  EXPECT_EQ(LibpngReadRgba(*mended).Pixels, want.Pixels);
  TPNGObject image;
  LoadPng(image, *mended);
  EXPECT_EQ(image.Width(), 13);
}

TEST(PngSalvage, FilesThatNeedNoMendingOrHoldNoImageGiveNoCopy) {
  const TSalvageFile file = GraySalvageFile();
  const TBytes sound = DamagedSalvageFile(file, -1, CrcOnly);
  // A sound file with nothing after its image data but IEND is its own copy.
  TBytes plain = PngFile({ChunkBytes("IHDR", file.Ihdr), ChunkBytes("IDAT", file.Idat), ChunkBytes("IEND", {})});
  EXPECT_EQ(SalvagedPngBytes(plain), std::nullopt);
  EXPECT_EQ(SalvagedPngBytes(PngFile({ChunkBytes("IHDR", file.Ihdr), ChunkBytes("IEND", {})})), std::nullopt);
  EXPECT_EQ(SalvagedPngBytes(TBytes(sound.begin() + 1, sound.end())), std::nullopt) << "no signature";
  TBytes cutInsideTheImageData = sound;
  cutInsideTheImageData.resize(8 + 25 + 15 + 10);  // inside the first IDAT
  EXPECT_EQ(SalvagedPngBytes(cutInsideTheImageData), std::nullopt);
}
