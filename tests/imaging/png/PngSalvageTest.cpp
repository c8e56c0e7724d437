// The mended copy of a damaged PNG file: a wrong CRC where the data prove whole, an
// ancillary chunk that cannot be trusted, a damaged or missing end. The decoder itself
// stays strict and refuses each damaged file; the copy decodes to the sound file's pixels
// (libpng's, for the interlaced image it writes); a file whose image is in doubt gives no
// copy, and libpng refuses those too.
#include "imaging/png/PngSalvage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LibpngPeer.h"
#include "PngHostileFiles.h"
#include "imaging/png/PngAdmit.h"
#include "imaging/png/PngWork.h"
#include "platform/base/BesideTestProgram.h"
#include "platform/graphics/PilPeer.h"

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

// Whether pngcheck and PIL (python3-pil) both refuse the file.
bool SalvagePeersRefuse(const TBytes& file, const std::string& name) {
  const std::string path = (BesideTestProgram("png-salvage") / name).string();
  std::filesystem::create_directories(BesideTestProgram("png-salvage"));
  WriteFileBytes(path, file);
  const bool pngcheckRefuses = std::system(("pngcheck -q '" + path + "' >/dev/null 2>&1").c_str()) != 0;
  const bool pilRefuses =
      std::system((std::string(kPeerPython) +
                   " -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).load()' '" + path + "' 2>/dev/null")
                      .c_str()) != 0;
  return pngcheckRefuses && pilRefuses;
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
    const std::optional<std::vector<uint8_t>> mended = SalvagedPngBytes(damaged, {});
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
  EXPECT_NE(SalvagedPngBytes(DamagedSalvageFile(file, -1, FileCutAfterImageData), {}), std::nullopt);
  EXPECT_EQ(SalvagedPngBytes(DamagedSalvageFile(file, 1, CrcOnly), {}), std::nullopt);
  EXPECT_NE(SalvagedPngBytes(DamagedSalvageFile(file, 2, CrcOnly), {}), std::nullopt);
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
  const std::optional<std::vector<uint8_t>> mended = SalvagedPngBytes(png, {});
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
  EXPECT_EQ(SalvagedPngBytes(plain, {}), std::nullopt);
  EXPECT_EQ(SalvagedPngBytes(PngFile({ChunkBytes("IHDR", file.Ihdr), ChunkBytes("IEND", {})}), {}), std::nullopt);
  EXPECT_EQ(SalvagedPngBytes(TBytes(sound.begin() + 1, sound.end()), {}), std::nullopt) << "no signature";
  TBytes cutInsideTheImageData = sound;
  cutInsideTheImageData.resize(8 + 25 + 15 + 10);  // inside the first IDAT
  EXPECT_EQ(SalvagedPngBytes(cutInsideTheImageData, {}), std::nullopt);
}

// The files that once cost the mend an overflow or gigabytes of inflating: a header of
// 2^31 - 1 square (behind an untrusted tEXt, plain and interlaced), one of 2^31 - 1 x
// 1000 over 4 MiB of image data that inflate to 4 GiB, each with a wrong CRC, are refused
// before a byte is inflated; a header the decoder admits over the same flood is inflated
// no further than the decoder inflates for it. The decoder refuses each file, and so do
// libpng (and pngcheck and PIL, for the small ones).
TEST(PngSalvage, HostileFilesAreRefusedWithinTheDecodersBounds) {
  if (std::system("command -v pngcheck >/dev/null") != 0)
    GTEST_FAIL() << "pngcheck is not installed: scripts/setup.sh installs it";
  QF_REQUIRE_PIL();
  const TPngAdmission admittedFlood = AdmitPngHeader(IhdrData(1000, 1000, 8, 0), TPngLimits{});
  const struct {
    const char* Name;
    TBytes File;
    int64_t MostInflated;
    bool Small;
  } cases[] = {
      {"2^31 - 1 square", OverflowingHeaderPng(0), 0, true},
      {"2^31 - 1 square, interlaced", OverflowingHeaderPng(1), 0, true},
      {"2^31 - 1 x 1000 over 4 GiB of zeros", ZeroFloodBehindWrongHeaderPng(kLargestPngSidePx, 4000), 0, false},
      {"1000 x 1000 over 64 MiB of zeros", ZeroFloodBehindWrongHeaderPng(1000, 64), admittedFlood.ImageDataBytes + 1,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPNGObject strict;
    EXPECT_THROW(LoadPng(strict, c.File), EPngError);
    const TPngWorkTally before = PngWorkOnThisThread();
    EXPECT_EQ(SalvagedPngBytes(c.File, TPngLimits{}), std::nullopt);
    const TPngWorkTally after = PngWorkOnThisThread();
    EXPECT_LE(after.InflatedBytes - before.InflatedBytes, c.MostInflated);
    EXPECT_EQ(after.PreparedBytes, before.PreparedBytes);
    EXPECT_NE(LibpngReadRgba(c.File).Error, "");
    if (c.Small) {
      EXPECT_TRUE(SalvagePeersRefuse(c.File, "hostile.png"));
    }
  }
}

// A header changed after its CRC was made to one whose rows take the same bytes cannot
// be proved by the image data: its stored CRC names the header it was. Only a CRC that
// names no such header (the CRC itself damaged) is mended. PIL and pngcheck refuse the
// changed files.
TEST(PngSalvage, AHeaderChangedToOneOfTheSameBytesIsNotProved) {
  QF_REQUIRE_PIL();
  // A header whose data are changed and whose CRC is that of the header it was.
  const auto changedHeader = [](const TBytes& was, const TBytes& now) {
    TBytes chunk = ChunkBytes("IHDR", was);
    std::copy(now.begin(), now.end(), chunk.begin() + 8);
    return chunk;
  };
  // 4 x 2 pixels of 16-bit gray, and 8 x 2 of 1-bit gray: rows of 8 and of 1 byte.
  const TBytes gray16Rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16};
  const TBytes gray1Rows = {0, 0xA5, 0, 0x5A};
  const struct {
    const char* Name;
    TBytes Header;
    TBytes Rows;
    bool Mended;
  } cases[] = {
      {"16-bit gray said to be 8-bit gray with alpha", changedHeader(IhdrData(4, 2, 16, 0), IhdrData(4, 2, 8, 4)),
       gray16Rows, false},
      {"16-bit gray said to be 8-bit gray of twice the width",
       changedHeader(IhdrData(4, 2, 16, 0), IhdrData(8, 2, 8, 0)), gray16Rows, false},
      {"8 pixels of 1 bit said to be 5", changedHeader(IhdrData(8, 2, 1, 0), IhdrData(5, 2, 1, 0)), gray1Rows, false},
      {"16-bit gray with its CRC damaged", ChunkWithWrongCrc("IHDR", IhdrData(4, 2, 16, 0)), gray16Rows, true},
      {"1-bit gray with its CRC damaged", ChunkWithWrongCrc("IHDR", IhdrData(8, 2, 1, 0)), gray1Rows, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes file = PngFile({c.Header, ChunkBytes("IDAT", Deflated(c.Rows)), ChunkBytes("IEND", {})});
    const std::optional<std::vector<uint8_t>> mended = SalvagedPngBytes(file, TPngLimits{});
    EXPECT_EQ(mended.has_value(), c.Mended);
    if (!c.Mended) {
      EXPECT_TRUE(SalvagePeersRefuse(file, "changed-header.png"));
    }
    EXPECT_NE(LibpngReadRgba(file).Error, "");
  }
}
