// The one admission of a PNG header: it refuses what the decoder refuses, with the
// decoder's exception, before anything is allocated; it finds the header behind the
// chunks a mend would drop; and sizes past 64 bits are refused, never wrapped.
#include "imaging/png/PngAdmit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PngHostileFiles.h"
#include "imaging/png/PngWork.h"

namespace {

// The name of the exception the call raised, or "" when it raised none.
std::string AdmitFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const EPNGSizeExceeds&) {
    return "EPNGSizeExceeds";
  } catch (const EPngInvalidIHDR&) {
    return "EPngInvalidIHDR";
  } catch (const EPNGUnknownCompression&) {
    return "EPNGUnknownCompression";
  } catch (const EPNGUnknownInterlace&) {
    return "EPNGUnknownInterlace";
  } catch (const EPNGInvalidFileHeader&) {
    return "EPNGInvalidFileHeader";
  } catch (const EPngUnexpectedEnd&) {
    return "EPngUnexpectedEnd";
  } catch (const EPNGIHDRNotFirst&) {
    return "EPNGIHDRNotFirst";
  } catch (const EPNGOutMemory&) {
    return "EPNGOutMemory";
  } catch (const EPngError&) {
    return "EPngError";
  }
  return "";
}

TBytes HeaderWith(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t compression = 0,
                  uint8_t interlace = 0) {
  TBytes ihdr = IhdrData(width, height, depth, colorType, interlace);
  ihdr[10] = compression;
  return ihdr;
}

}  // namespace

// Each header as the decoder takes it from a sound file: the same refusal, and for the
// headers it takes, the rows it inflates and the rasters it prepares, counted.
TEST(PngAdmit, RefusesWhatTheDecoderRefusesAndCountsWhatItCosts) {
  const struct {
    const char* Name;
    TBytes Ihdr;
    const char* Failure;
    int64_t ImageDataBytes, RasterBytes;
  } cases[] = {
      {"4 x 2 8-bit gray", HeaderWith(4, 2, 8, 0), "", 2 * (4 + 1), 2 * 4},
      {"3 x 3 1-bit gray: a byte a row", HeaderWith(3, 3, 1, 0), "", 3 * (1 + 1), 3 * 4},
      {"5 x 1 16-bit RGBA: a low-byte plane and alpha", HeaderWith(5, 1, 16, 6), "", 5 * 8 + 1, 16 * 2 + 5},
      {"8 x 8 interlaced 8-bit gray: seven passes", HeaderWith(8, 8, 8, 0, 0, 1), "", 8 * 8 + 15, 8 * 8},
      {"width 0", HeaderWith(0, 1, 8, 0), "EPngInvalidIHDR", 0, 0},
      {"width past the limit", HeaderWith(65536, 1, 8, 0), "EPNGSizeExceeds", 0, 0},
      {"2^31 - 1 square", HeaderWith(kLargestPngSidePx, kLargestPngSidePx, 8, 2), "EPNGSizeExceeds", 0, 0},
      {"compression 1", HeaderWith(1, 1, 8, 0, 1), "EPNGUnknownCompression", 0, 0},
      {"interlace 2", HeaderWith(1, 1, 8, 0, 0, 2), "EPNGUnknownInterlace", 0, 0},
      {"4-bit RGB", HeaderWith(1, 1, 4, 2), "EPngInvalidIHDR", 0, 0},
      {"a raster past 512 MiB", HeaderWith(65535, 65535, 8, 2), "EPNGSizeExceeds", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPngAdmission admitted;
    EXPECT_EQ(AdmitFailure([&] { admitted = AdmitPngHeader(c.Ihdr, TPngLimits{}); }), c.Failure);
    const TBytes file = PngFile({ChunkBytes("IHDR", c.Ihdr),
                                 ChunkBytes("IDAT", Deflated(TBytes(static_cast<size_t>(c.ImageDataBytes), 0))),
                                 ChunkBytes("IEND", {})});
    const TPngWorkTally before = PngWorkOnThisThread();
    TPNGObject image;
    EXPECT_EQ(AdmitFailure([&] { LoadPng(image, file); }), c.Failure) << "the decoder refuses the same";
    const TPngWorkTally after = PngWorkOnThisThread();
    EXPECT_EQ(after.InflatedBytes - before.InflatedBytes, c.ImageDataBytes);
    EXPECT_EQ(after.PreparedBytes - before.PreparedBytes, c.RasterBytes);
    if (*c.Failure != 0) continue;
    EXPECT_EQ(admitted.ImageDataBytes, c.ImageDataBytes);
    EXPECT_EQ(admitted.RasterBytes, c.RasterBytes);
  }
}

// With the limits opened to all the format allows, the sides of the largest header
// multiply past 64 bits: refused as too large, by the admission and by the decoder.
TEST(PngAdmit, SizesPastSixtyFourBitsAreRefusedNotWrapped) {
  TPngLimits open;
  open.MaxWidthPx = open.MaxHeightPx = UINT32_MAX;
  open.MaxImageBytes = INT64_MAX;
  for (const uint8_t interlace : {0, 1}) {
    SCOPED_TRACE(interlace ? "interlaced" : "not interlaced");
    const TBytes ihdr = HeaderWith(kLargestPngSidePx, kLargestPngSidePx, 16, 6, 0, interlace);
    EXPECT_EQ(AdmitFailure([&] { AdmitPngHeader(ihdr, open); }), "EPNGSizeExceeds");
    TPNGObject image;
    image.Limits = open;
    EXPECT_EQ(AdmitFailure([&] { LoadPng(image, PngFile({ChunkBytes("IHDR", ihdr)})); }), "EPNGSizeExceeds");
  }
  EXPECT_EQ(PngImageDataBytes(kLargestPngSidePx, kLargestPngSidePx, 6, 16, 0), std::nullopt);
  EXPECT_EQ(PngRasterSize(kLargestPngSidePx, kLargestPngSidePx, 6, 16), std::nullopt);
}

// A file's header is its first IHDR chunk wherever it stands: the one the mend keeps
// when the chunks before it are dropped.
TEST(PngAdmit, FindsTheHeaderBehindOtherChunks) {
  const TPngAdmission admitted = AdmitPngFile(LargeImageBehindTextPng(16), TPngLimits{});
  EXPECT_EQ(admitted.WidthPx, 16u);
  EXPECT_EQ(admitted.HeightPx, 16u);
  EXPECT_EQ(admitted.ImageDataBytes, 16 * 17);
  const TBytes overflowing = OverflowingHeaderPng(0);
  const struct {
    const char* Name;
    TBytes File;
    const char* Failure;
  } cases[] = {
      {"the header of 2^31 - 1 square behind a tEXt", overflowing, "EPNGSizeExceeds"},
      {"no signature", TBytes{1, 2, 3}, "EPNGInvalidFileHeader"},
      {"no header at all", PngFile({UntrustedTextChunk(), ChunkBytes("IEND", {})}), "EPNGIHDRNotFirst"},
      {"cut inside the header", TBytes(overflowing.begin(), overflowing.begin() + 30), "EPngUnexpectedEnd"},
      {"a chunk longer than the file", PngFile({{0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 0, 0, 0, 0}}),
       "EPngUnexpectedEnd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AdmitFailure([&] { AdmitPngFile(c.File, TPngLimits{}); }), c.Failure);
  }
  TPngLimits fewChunks;
  fewChunks.MaxChunkCount = 1;
  EXPECT_EQ(AdmitFailure([&] { AdmitPngFile(LargeImageBehindTextPng(16), fewChunks); }), "EPNGOutMemory");
}
