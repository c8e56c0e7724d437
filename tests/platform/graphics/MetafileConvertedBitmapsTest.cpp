// The bitmaps a conversion to a Windows metafile writes for what that format cannot hold
// (gradients, blends): the box each such record drew, while the boxes fit; never more
// than one bitmap of the picture, however many records draw over all of it; none for
// records the format holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "MetafileHostile.h"
#include "MetafileInspect.h"
#include "MetafilePlay.h"
#include "platform/base/LittleEndian.h"
#include "platform/graphics/Metafile.h"

namespace {

struct TStretchDibs {
  int Count = 0;
  int64_t Pixels = 0;  // source width x height, summed
};

// The StretchDIB records of a Windows metafile: after the record's size (4 bytes) and
// function (2), the raster operation (4), the colour usage (2), the source height (2)
// and width (2).
TStretchDibs StretchDibsOf(const TMetafile& wmf) {
  TStretchDibs dibs;
  const std::span<const uint8_t> data = wmf.Records();
  for (size_t at = 18; data.size() - at >= 6;) {
    const size_t bytes = size_t{LoadLE32(data.data() + at)} * 2;
    if (LoadLE16(data.data() + at + 4) == 0x0F43 && bytes >= 16) {
      ++dibs.Count;
      dibs.Pixels += int64_t{LoadLE16(data.data() + at + 12)} * LoadLE16(data.data() + at + 14);
    }
    if (bytes == 0) break;
    at += bytes;
  }
  return dibs;
}

// A horizontal gradient from red to blue over the rectangle.
void GradientOver(TEmfBuilder& emf, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  emf.GradientFill({{left, top, 0xFF00, 0, 0}, {right, bottom, 0, 0, 0xFF00}}, {0, 1}, 0);
}

}  // namespace

TEST(MetafileConvertedBitmaps, RefusedRecordsGoInAsAtMostOneBitmapOfThePicture) {
  const struct {
    const char* Name;
    std::function<std::vector<uint8_t>()> Make;
    int Bitmaps;
  } cases[] = {
      {"20 gradients over a picture of 500 x 400",
       [] {
         TEmfBuilder emf;
         for (int i = 0; i < 20; ++i) GradientOver(emf, 0, 0, 500, 400);
         return emf.Bytes(hostile::FrameOf(500), hostile::FrameOf(400));
       },
       1},
      {"6 blends over a picture of 100 x 100", [] { return hostile::BlendsOverPicture(6, 100); }, 1},
      {"8 gradients over squares of their own",
       [] {
         TEmfBuilder emf;
         for (int i = 0; i < 8; ++i) GradientOver(emf, 25 * i, 25 * i, 25 * i + 20, 25 * i + 20);
         return emf.Bytes(hostile::FrameOf(200), hostile::FrameOf(200));
       },
       8},
      {"3 gradients over squares, then one over the whole picture",
       [] {
         TEmfBuilder emf;
         for (int i = 0; i < 3; ++i) GradientOver(emf, 25 * i, 25 * i, 25 * i + 20, 25 * i + 20);
         GradientOver(emf, 0, 0, 200, 200);
         return emf.Bytes(hostile::FrameOf(200), hostile::FrameOf(200));
       },
       1},
      {"3 rectangles, which the format holds", [] { return hostile::WholeRectangles(3, 100); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto source = Loaded(c.Make());
    int64_t reported = -1;
    const auto converted = Loaded(ConvertedMetafile(*source, &reported)->SavedBytes());
    ASSERT_FALSE(converted->Enhanced());
    const TStretchDibs dibs = StretchDibsOf(*converted);
    EXPECT_EQ(dibs.Count, c.Bitmaps);
    EXPECT_EQ(BitmapRecords(*converted), c.Bitmaps);
    EXPECT_LE(dibs.Pixels, int64_t{source->Width()} * source->Height());
    EXPECT_EQ(reported, dibs.Pixels);
    ExpectSamePicture(*source, *converted);
  }
}

// A conversion handed fewer pixels than its bitmaps hold answers nullptr, having played
// no more of its picture than it had to: with none at all it stops at the first record
// the format cannot hold, before it paints the picture. Records the format holds need
// no pixels. Each call counts as one conversion.
TEST(MetafileConvertedBitmaps, AConversionPastThePixelsAvailStopsAndAnswersNone) {
  const auto gradients = Loaded([] {
    TEmfBuilder emf;
    for (int i = 0; i < 20; ++i) GradientOver(emf, 0, 0, 500, 400);
    return emf.Bytes(hostile::FrameOf(500), hostile::FrameOf(400));
  }());
  const auto squares = Loaded([] {
    TEmfBuilder emf;
    for (int i = 0; i < 8; ++i) GradientOver(emf, 25 * i, 25 * i, 25 * i + 20, 25 * i + 20);
    return emf.Bytes(hostile::FrameOf(200), hostile::FrameOf(200));
  }());
  const auto rectangles = Loaded(hostile::WholeRectangles(3, 100));
  struct TRun {
    bool Converted;
    int64_t Pixels;
    int64_t Work;
  };
  const auto run = [](const TMetafile& source, int64_t avail) {
    const TMetafileWorkTally before = MetafileWorkOnThisThread();
    int64_t pixels = -1;
    const std::unique_ptr<TMetafile> converted = ConvertedMetafile(source, &pixels, avail);
    const TMetafileWorkTally after = MetafileWorkOnThisThread();
    EXPECT_EQ(after.Conversions - before.Conversions, 1);
    return TRun{converted != nullptr, pixels, after.PlayedWork - before.PlayedWork};
  };
  for (const TMetafile* source : {gradients.get(), squares.get()}) {
    SCOPED_TRACE(source == gradients.get() ? "20 gradients over the picture" : "8 gradients over squares");
    const TRun whole = run(*source, INT64_MAX);
    ASSERT_TRUE(whole.Converted);
    ASSERT_GT(whole.Pixels, 0);
    const TRun exact = run(*source, whole.Pixels);
    EXPECT_TRUE(exact.Converted);
    EXPECT_EQ(exact.Pixels, whole.Pixels);
    EXPECT_FALSE(run(*source, whole.Pixels - 1).Converted);
    EXPECT_FALSE(run(*source, 0).Converted);
  }
  // Without the painting, the first gradient's play into the recorder is all it did.
  const TRun whole = run(*gradients, INT64_MAX), none = run(*gradients, 0);
  EXPECT_LT(none.Work * 100, whole.Work) << none.Work << " units beside " << whole.Work;
  const TRun held = run(*rectangles, 0);
  EXPECT_TRUE(held.Converted);
  EXPECT_EQ(held.Pixels, 0);
}
