// What metafiles cost, counted (work units of a play, bytes allocated, bytes made), never
// timed: the hostile shapes of MetafileHostile.h grow their cost with their bytes, a few
// kilobytes cost no more than tens of megabytes, a play past its budget skips the rest
// and counts it, a stated size is drawn as large as the data admits, a conversion takes
// the pixels of what the other format cannot hold once they are past its budget, and
// records of thousands of points take no new lists each.
#include <gtest/gtest.h>

#include <functional>

#include "MetafileHostile.h"
#include "MetafileInspect.h"
#include "MetafilePlay.h"
#include "platform/base/WorkGrowth.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/WorkMeter.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// Limits of a play that a hostile file of a few kilobytes reaches on a 200-pixel target:
// a quarter of a million units and 64 a byte.
TMetafileLimits CostTestLimits() {
  TMetafileLimits limits;
  limits.PlayWorkAllowance = 256 << 10;
  limits.PlayWorkPerByte = 64;
  return limits;
}

// The units of work of playing the bytes onto a side x side bitmap.
int64_t CostTestPlayWork(const std::vector<uint8_t>& bytes, int32_t sidePx, const TMetafileLimits& limits) {
  TMetafile metafile;
  metafile.Limits = limits;
  metafile.LoadFromBytes(bytes);
  Played(metafile, sidePx, sidePx);
  return metafile.PlayedWork();
}

// The pixels of a bitmap that are not white.
int64_t InkedPixels(const TBitmap& bitmap) {
  int64_t inked = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) inked += static_cast<COLORREF>(bitmap.PixelColor(x, y)) != kWhite;
  return inked;
}

// The bytes a drawing allocates (freed or not).
int64_t CostTestAllocated(const std::function<void()>& draw) {
  TAllocationMeter meter;
  draw();
  return meter.AllocatedBytes();
}

}  // namespace

// Each shape at n and at 10 n: the work may grow at most 14 times, and at 10 n (a few
// kilobytes) it stays under a cap that a cost per shape repeated without bound would pass
// many times over. The shapes that draw on a 200-pixel picture with the limits every
// metafile has count at least the pixels they paint: a glyph, a fill or a pen's band
// costs its pixels, however few bytes ask for it.
TEST(MetafileCost, TenTimesTheInputCostsAtMostFourteenTimesTheWork) {
  const TMetafileLimits narrow = CostTestLimits();
  const TMetafileLimits standard;
  // The units of playing bytes made for n onto 200 x 200 pixels, after checking they count
  // at least the pixels painted (n times paintedPerN).
  const auto paid = [&](std::vector<uint8_t> (*make)(int32_t), int64_t paintedPerN) {
    return [=, &standard](int32_t n) {
      const int64_t work = CostTestPlayWork(make(n), 200, standard);
      EXPECT_GE(work, n * paintedPerN) << "at n = " << n;
      return work;
    };
  };
  constexpr int64_t kPicturePx = 200 * 200;
  const struct {
    const char* Name;
    int32_t Count;
    std::function<int64_t(int)> Cost;
    int64_t CapAtTenN;
  } cases[] = {
      // The first "W" of each record (900 x 700 pixels at a 1000-pixel font) is rendered
      // whole for the part of it in the picture; the second lies past the picture.
      {"text records of two letters at a 1000-pixel font: units of glyphs rendered", 2,
       paid([](int32_t n) { return hostile::HugeTextRecords(n, 2, 1000, 200); }, 600'000), 256 << 20},
      {"the same turned by 30 degrees", 2,
       paid([](int32_t n) { return hostile::HugeTextRecords(n, 2, 1000, 200, 300); }, 600'000), 512 << 20},
      {"one text of n letters at a 2000-pixel font: units of letters laid out", 300,
       paid([](int32_t n) { return hostile::HugeTextRecords(1, n, 2000, 200); }, 0), 128 << 20},
      {"the same in a Windows metafile", 300, paid([](int32_t n) { return hostile::WindowsLongText(n, 2000, 200); }, 0),
       128 << 20},
      // A zigzag's segments each cross the picture, 2 pixels apart: with a 60-pixel pen
      // together they cover all of it, each pixel painted once, and each of its rows
      // meets all 99 of them.
      {"polylines of 100 points with a pen 60 pixels wide: units of the pen's pixels", 2,
       paid([](int32_t n) { return hostile::WidePolylines(n, 100, 60, 200); }, kPicturePx + 200 * 99), 64 << 20},
      {"the same in a Windows metafile", 2,
       paid([](int32_t n) { return hostile::WindowsWidePolylines(n, 100, 60, 200); }, kPicturePx + 200 * 99), 64 << 20},
      {"polygons over the picture: units of the pixels filled", 10,
       paid([](int32_t n) { return hostile::WholePolygons(n, 200); }, kPicturePx), 16 << 20},
      {"the same in a Windows metafile", 10,
       paid([](int32_t n) { return hostile::WindowsWholePolygons(n, 200); }, kPicturePx), 16 << 20},
      {"polygons of a zigzag of 100 points: units of the edges crossing each row", 2,
       paid([](int32_t n) { return hostile::ZigzagPolygons(n, 100, 200); }, 200 * 100), 16 << 20},
      {"hatched polygons over the picture", 10,
       paid([](int32_t n) { return hostile::WholePolygons(n, 200, 5); }, kPicturePx), 64 << 20},
      {"a pixel stretched over the picture: units of the pixels blitted", 5,
       paid([](int32_t n) { return hostile::StretchedPixels(n, 200); }, kPicturePx), 64 << 20},
      {"the same in a Windows metafile", 5,
       paid([](int32_t n) { return hostile::WindowsStretchedPixels(n, 200); }, kPicturePx), 64 << 20},
      {"a bitmap onto a parallelogram over the picture: units of the pixels shaded", 5,
       paid([](int32_t n) { return hostile::TurnedBlits(n, 200); }, kPicturePx / 2), 64 << 20},
      // Each rectangle fills the region's 50 strips of a pixel on every row.
      {"rectangles under a region of 50 strips in a Windows metafile: units of the fill", 5,
       paid([](int32_t n) { return hostile::WindowsRegionStripsUnderRectangles(50, n, 200); }, 50 * 200), 32 << 20},
      {"gradient ramps, each over the picture: units shaded", 100,
       [&](int32_t n) { return CostTestPlayWork(hostile::GradientRamps(n, 200), 200, narrow); }, 1 << 20},
      {"gradient triangles, each over the picture: units shaded", 8,
       [&](int32_t n) { return CostTestPlayWork(hostile::GradientTriangles(n, 200), 200, narrow); }, 1 << 20},
      {"a polygon of n points under a clip of n strips: units of the fill", 20,
       [](int32_t n) {
         // No outline: what is counted is the fill, which once ran for every strip.
         return CostTestPlayWork(hostile::ClipStripsUnderPolygon(n, n, 400, 0), 400, TMetafileLimits());
       },
       2 << 20},
      // Figures that only add to a path, and shapes that no pen draws and no brush fills,
      // pay for the points they work out (and no more: an ellipse's outline is not
      // worked out when nothing takes it).
      {"rectangles in a path: units of their figures", 1000,
       paid([](int32_t n) { return hostile::RectanglesInPath(n, 200); }, 0), 4 << 20},
      {"ellipses as wide as ten pictures with no pen and no brush: units of their boxes", 1000,
       paid([](int32_t n) { return hostile::NullShapes(42, n, 2000, 200); }, 0), 1 << 20},
      {"the same in a Windows metafile", 1000,
       paid([](int32_t n) { return hostile::WindowsNullShapes(0x0418, n, 2000, 200); }, 0), 1 << 20},
      // Objects made and never deleted, each into the lowest free slot: at 10 n the table
      // fills and the rest find it full, each paying as one that found a slot.
      {"Windows pen creations: units of the objects made", 13000,
       paid([](int32_t n) { return hostile::WindowsObjectCreations(n, 200); }, 0), 16 << 20},
      {"saved and restored states under a clip of 4096 pieces: bytes allocated", 100,
       [](int32_t n) {
         const auto metafile = Loaded(hostile::SavedPixelClips(64, n, 200));
         return CostTestAllocated([&] { Played(*metafile, 200, 200); });
       },
       4 << 20},
      {"run-length bitmaps claiming 8000 x 8000 pixels: bytes allocated", 2,
       [](int32_t n) {
         const auto metafile = Loaded(hostile::ClaimedRunLengthBitmaps(n, 8000, 200));
         return CostTestAllocated([&] { Played(*metafile, 200, 200); });
       },
       4 << 20},
      {"blends over a square metre converted to a Windows metafile: bytes allocated", 1,
       [](int32_t n) {
         const auto metafile = Loaded(hostile::BlendsOverPicture(n, 3780));
         return CostTestAllocated([&] { ConvertedMetafile(*metafile); });
       },
       48 << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_LE(ExpectWorkGrowsAtMostFourteenFold(c.Cost, c.Count), c.CapAtTenN);
  }
}

// With the limits every metafile has, pictures of a few kilobytes (and one of 108 bytes
// that states a size of 15000 x 15000 pixels) cost no more than tens of megabytes to
// make into a bitmap, to convert or to play.
TEST(MetafileCost, AFewKilobytesNeverCostMoreThanTensOfMegabytes) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    std::function<void(const TMetafile&)> Use;
  } cases[] = {
      {"a stated size of 15000 x 15000 made into a bitmap", hostile::StatedSizeOnly(15000, 15000),
       [](const TMetafile& m) {
         TBitmap bitmap;
         bitmap.Assign(&m);
       }},
      {"blends over a square metre converted", hostile::BlendsOverPicture(10, 3780),
       [](const TMetafile& m) { ConvertedMetafile(m); }},
      {"run-length bitmaps claiming 8000 x 8000 pixels played", hostile::ClaimedRunLengthBitmaps(4, 8000, 400),
       [](const TMetafile& m) { Played(m, 400, 400); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto metafile = Loaded(c.Bytes);
    EXPECT_LE(c.Bytes.size(), 4096u);
    TAllocationMeter meter;
    c.Use(*metafile);
    EXPECT_LE(meter.PeakLiveBytes(), int64_t{48} << 20);
  }
}

// A play that runs out of work skips the records after the one that ran out and counts
// them with it; what they would draw stays undrawn.
TEST(MetafileCost, PastTheBudgetTheRestIsSkippedAndCounted) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, kRed, 0});  // CREATEBRUSHINDIRECT: slot 1, solid, red
  emf.GradientFill({{0, 0, 0xFF00, 0, 0}, {96, 96, 0, 0, 0xFF00}}, {0, 1, 0, 1, 0, 1}, 0);  // 3 ramps
  emf.Rec(37, {1});                                                                         // SELECTOBJECT
  emf.Rec(43, {0, 0, 96, 96});                                                              // RECTANGLE
  TMetafile metafile;
  metafile.LoadFromBytes(emf.Bytes());
  // Enough for the first ramp (96 rows of 96 shaded pixels, a unit a row and a row's
  // call) and no more.
  metafile.Limits.PlayWorkAllowance = 96 * (1 + work::RasterCall + 96 * work::ShadedPixel) + 50;
  metafile.Limits.PlayWorkPerByte = 0;
  const auto bitmap = Played(metafile);
  EXPECT_EQ(metafile.SkippedRecords(), 3);  // the gradient, the selection, the rectangle
  EXPECT_LE(metafile.PlayedWork(), metafile.Limits.PlayWorkAllowance);
  const COLORREF shaded = static_cast<COLORREF>(bitmap->PixelColor(48, 48));
  EXPECT_NE(shaded, kWhite);
  EXPECT_NE(shaded, kRed);
  // The same with room for everything draws the rectangle over the ramps.
  metafile.Limits = TMetafileLimits();
  ExpectPixels(*Played(metafile), {{48, 48, kRed}});
  EXPECT_EQ(metafile.SkippedRecords(), 0);
}

// No way of drawing escapes the budget: every picture below would cost far more than
// its play's ceiling, and each play ends within it, skips and counts what it did not
// draw, and paints no more pixels than it paid units for (each painted pixel costs at
// least one).
TEST(MetafileCost, EveryWayOfDrawingEndsAtTheCeiling) {
  constexpr int64_t kCeiling = 200'000;
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"letters at a 150-pixel font", hostile::HugeTextRecords(20, 4, 150, 200)},
      {"letters at a 1000-pixel font", hostile::HugeTextRecords(3, 2, 1000, 200)},
      {"turned letters at a 150-pixel font", hostile::HugeTextRecords(20, 4, 150, 200, 300)},
      {"a Windows text of 40 letters at a 150-pixel font", hostile::WindowsLongText(40, 150, 200)},
      {"polylines with a pen 60 pixels wide", hostile::WidePolylines(10, 100, 60, 200)},
      {"polylines with an inverting pen 60 pixels wide", hostile::WidePolylines(10, 100, 60, 200, 7)},
      {"Windows polylines with a pen 60 pixels wide", hostile::WindowsWidePolylines(10, 100, 60, 200)},
      {"polygons over the picture", hostile::WholePolygons(50, 200)},
      {"Windows polygons over the picture", hostile::WindowsWholePolygons(50, 200)},
      {"hatched polygons over the picture", hostile::WholePolygons(50, 200, 5)},
      {"a pixel stretched over the picture", hostile::StretchedPixels(50, 200)},
      {"a Windows pixel stretched over the picture", hostile::WindowsStretchedPixels(50, 200)},
      {"a bitmap onto a parallelogram", hostile::TurnedBlits(50, 200)},
      {"gradient ramps", hostile::GradientRamps(50, 200)},
      {"rectangles under a Windows region of strips", hostile::WindowsRegionStripsUnderRectangles(50, 50, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMetafile metafile;
    metafile.LoadFromBytes(c.Bytes);
    metafile.Limits.PlayWorkAllowance = metafile.Limits.MaxPlayWork = kCeiling;
    const auto bitmap = Played(metafile, 200, 200);
    EXPECT_LE(metafile.PlayedWork(), kCeiling);
    EXPECT_GE(metafile.SkippedRecords(), 1);
    EXPECT_LE(InkedPixels(*bitmap), metafile.PlayedWork());
  }
}

// An outline pays for the pixels its pen covers before they are drawn: a line with a
// pen 60 pixels wide across the picture does not fit a budget of 1000 units.
TEST(MetafileCost, AWidePenPaysForItsPixels) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(38, {1, 0, 60, 0, 0});                 // CREATEPEN: slot 1, solid, 60 units wide, black
  emf.Rec(37, {1});                              // SELECTOBJECT
  emf.Rec(4, {0, 0, 96, 96, 2, 0, 48, 96, 48});  // POLYLINE: bounds, 2 points across the middle
  TMetafile metafile;
  metafile.LoadFromBytes(emf.Bytes());
  metafile.Limits.PlayWorkAllowance = 1000;
  metafile.Limits.PlayWorkPerByte = 0;
  ExpectPixels(*Played(metafile), {{48, 48, kWhite}, {10, 30, kWhite}});
  EXPECT_EQ(metafile.SkippedRecords(), 1);
  EXPECT_LE(metafile.PlayedWork(), metafile.Limits.PlayWorkAllowance);
  // With room for it the line is drawn.
  metafile.Limits = TMetafileLimits();
  ExpectPixels(*Played(metafile), {{48, 48, 0}, {10, 30, 0}});
  EXPECT_EQ(metafile.SkippedRecords(), 0);
}

// A bitmap made of a metafile is its stated size when the data admits it, and otherwise
// the largest size of the same proportions that it admits, with the picture stretched
// onto it.
TEST(MetafileCost, AStatedSizeIsDrawnAsLargeAsTheDataAdmits) {
  // A red rectangle over the left half and the top two thirds of a 3000 x 4500 picture.
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, kRed, 0});  // CREATEBRUSHINDIRECT: slot 1, solid, red
  emf.Rec(37, {1});
  emf.Rec(37, {0x80000000 | 8});    // stock NULL_PEN
  emf.Rec(43, {0, 0, 1500, 3000});  // RECTANGLE
  TMetafile metafile;
  metafile.LoadFromBytes(emf.Bytes(hostile::FrameOf(3000), hostile::FrameOf(4500)));
  ASSERT_EQ(metafile.Width(), 3000);
  ASSERT_EQ(metafile.Height(), 4500);
  metafile.Limits.RasterPixelsPerByte = 0;
  const struct {
    int64_t Allowance;
    int32_t Width, Height;
  } cases[] = {{int64_t{3000} * 4500, 3000, 4500}, {10000, 81, 122}};  // shrunk by a factor of 0.027
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Allowance);
    metafile.Limits.RasterPixelAllowance = c.Allowance;
    const TSize size = metafile.RasterSize();
    EXPECT_EQ(size.cx, c.Width);
    EXPECT_EQ(size.cy, c.Height);
  }
  TBitmap bitmap;
  bitmap.Assign(&metafile);
  ASSERT_EQ(bitmap.Width(), 81);
  ASSERT_EQ(bitmap.Height(), 122);
  ExpectPixels(bitmap, {{10, 10, kRed}, {39, 79, kRed}, {42, 10, kWhite}, {10, 83, kWhite}});
  // A side that would shrink below a pixel stays one, and the other takes what is left.
  TMetafile thin;
  thin.LoadFromBytes(hostile::StatedSizeOnly(64, 4'000'000));
  thin.Limits.RasterPixelAllowance = 10000;
  thin.Limits.RasterPixelsPerByte = 0;
  EXPECT_EQ(thin.RasterSize().cx, 1);
  EXPECT_EQ(thin.RasterSize().cy, 10000);
}

// Converting to a Windows metafile, blends over the whole picture go in as one bitmap of
// it, whether the conversion's pixels would pay for six such bitmaps, two, or a tenth of
// one (then the bitmap is 10 x 10).
TEST(MetafileCost, AConversionPastItsPixelsTakesTheRestAsOneBitmap) {
  const auto metafile = Loaded(hostile::BlendsOverPicture(6, 100));
  metafile->Limits.ConvertedPixelsPerByte = 0;
  const struct {
    int64_t Allowance;
    int Bitmaps;
  } cases[] = {{100 * 100 * 6, 1}, {100 * 100 * 2, 1}, {100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Allowance);
    metafile->Limits.ConvertedPixelAllowance = c.Allowance;
    const auto converted = Loaded(ConvertedMetafile(*metafile)->SavedBytes());
    EXPECT_EQ(BitmapRecords(*converted), c.Bitmaps);
    ExpectSamePicture(*metafile, *converted);
  }
}

// A play onto a canvas whose context carries a caller's meter (an export's budget for
// many plays) keeps within what that meter has left, and the meter pays for the play's
// work: a play the caller's meter cut short leaves it spent for good, one that its own
// budget cut short leaves the rest of it to the plays after it.
TEST(MetafileCost, APlayUnderACallersMeterSpendsFromIt) {
  const std::vector<uint8_t> bytes = hostile::WholeRectangles(1000, 200);  // 1000 fills of 40,000 pixels
  struct TCase {
    const char* Name;
    int64_t CallersBudget, OwnAllowance;
    bool CutShort, CallerSpent;
  };
  const TCase cases[] = {
      {"both have room", int64_t{1} << 40, int64_t{1} << 30, false, false},
      {"the caller's meter cuts it", 1 << 20, int64_t{1} << 30, true, true},
      {"its own budget cuts it", int64_t{1} << 40, 1 << 20, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMetafile metafile;
    metafile.LoadFromBytes(bytes);
    metafile.Limits.PlayWorkAllowance = c.OwnAllowance;
    metafile.Limits.PlayWorkPerByte = 0;
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(200, 200);
    TWorkMeter callers(c.CallersBudget);
    target.Canvas()->Handle()->Meter = &callers;
    metafile.Draw(*target.Canvas(), Rect(0, 0, 200, 200));
    EXPECT_EQ(target.Canvas()->Handle()->Meter, &callers);
    target.Canvas()->Handle()->Meter = nullptr;
    EXPECT_EQ(metafile.SkippedRecords() > 0, c.CutShort);
    EXPECT_GT(metafile.PlayedWork(), 1000);
    EXPECT_LE(metafile.PlayedWork(), std::min(c.CallersBudget, c.OwnAllowance));
    EXPECT_EQ(callers.Done(), metafile.PlayedWork());
    EXPECT_EQ(callers.Exhausted(), c.CallerSpent);
    EXPECT_EQ(callers.Left(), c.CallerSpent ? 0 : c.CallersBudget - metafile.PlayedWork());
  }
}

// The figures of a record are worked out in lists the play keeps from record to record:
// after the first records, ellipses, chords and arcs 2^31 units wide drawn at 64 x 48
// (2,048 points each from 24 to 40 bytes, filled and outlined with a pen 50 units wide,
// of a unit or none) take no more memory each than the little that reaches the picture.
// Lists of hundreds of kilobytes taken anew for every record are given back to the
// system and faulted in again each time, work that no price of a point foresees. The
// picture shows what the records draw there: the inside of the ellipses, and nothing of
// the others.
TEST(MetafileCost, ShapesOfThousandsOfPointsReuseThePlaysListsForTheirFigures) {
  const struct {
    const char* Name;
    std::function<std::vector<uint8_t>(int32_t)> Bytes;
    COLORREF Seen;
  } cases[] = {
      {"ellipses, a pen 50 units wide", [](int32_t n) { return hostile::HugeShapes(42, n, 50, 1000); }, kRed},
      {"ellipses, a pen of a unit", [](int32_t n) { return hostile::HugeShapes(42, n, 1, 1000); }, kRed},
      {"ellipses, no pen", [](int32_t n) { return hostile::HugeShapes(42, n, 0, 1000); }, kRed},
      {"chords", [](int32_t n) { return hostile::HugeShapes(46, n, 50, 1000); }, kWhite},
      {"arcs", [](int32_t n) { return hostile::HugeShapes(45, n, 50, 1000); }, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TBitmap> picture;
    const auto allocated = [&](int32_t records) {
      const auto metafile = Loaded(c.Bytes(records));
      const int64_t bytes = CostTestAllocated([&] { picture = Played(*metafile, 64, 48); });
      EXPECT_EQ(metafile->SkippedRecords(), 0);
      return bytes;
    };
    const int64_t few = allocated(10), many = allocated(100);
    EXPECT_LE((many - few) / 90, 1024) << few << " bytes for 10 records, " << many << " for 100";
    ExpectPixels(*picture, {{0, 0, c.Seen}, {32, 24, c.Seen}, {63, 47, c.Seen}});
  }
}

// Only the first figure of a record keeps its room for the next: records whose long
// polygon comes later each time (the i-th after i triangles, 4,000 points) hold no more
// memory at once at 40 records than at 4, where a room kept for every figure would hold
// the long polygon's points once for each record.
TEST(MetafileCost, ThePlaysListsHoldNoMoreThanOneRecordTook) {
  constexpr int32_t kPoints = 4000;
  const auto peak = [](int32_t records) {
    const auto metafile = Loaded(hostile::LongPolygonFurtherOnEachRecord(records, kPoints, 64));
    TAllocationMeter meter;
    Played(*metafile, 64, 48);
    EXPECT_EQ(metafile->SkippedRecords(), 0);
    return meter.PeakLiveBytes();
  };
  const int64_t few = peak(4), many = peak(40);
  EXPECT_LE(many - few, kPoints * int64_t{2 * sizeof(double)})
      << few << " bytes at once for 4 records, " << many << " for 40";
}

namespace {

// One record of each kind that draws through points, of about `points` points zigzagging
// over a 64-pixel picture (a curve of whole segments, a poly-polygon of four parts), drawn
// with a black pen and, where it is closed, a red brush.
struct TPolyRecordCase {
  const char* Name;
  std::function<std::vector<uint8_t>(int32_t points)> Bytes;
  int64_t BytesPerPoint;  // what the play may allocate for each point
};

std::vector<uint8_t> EnhancedPolyRecord(uint32_t type, int32_t points, int32_t parts, bool wide) {
  TEmfBuilder emf;
  emf.Handles = 3;
  emf.Rec(38, {1, 0, 1, 0, 0});      // CREATEPEN: slot 1, solid, 1 wide, black
  emf.Rec(37, {1});                  // SELECTOBJECT
  emf.Rec(39, {2, 0, 0x0000FF, 0});  // CREATEBRUSHINDIRECT: slot 2, solid, red
  emf.Rec(37, {2});                  // SELECTOBJECT
  if (parts > 0) points = points / parts * parts;
  const std::vector<int32_t> xy = hostile::Zigzag(points, 64);
  std::vector<int64_t> fields{0, 0, 64, 64};  // bounds
  if (parts > 0) {
    fields.insert(fields.end(), {parts, points});  // polygons, points in all
    for (int32_t i = 0; i < parts; ++i) fields.push_back(points / parts);
  } else {
    fields.push_back(points);
  }
  if (wide)
    fields.insert(fields.end(), xy.begin(), xy.end());
  else
    hostile::PutPoints16(fields, xy);
  emf.Rec(type, fields);
  return emf.Bytes(hostile::FrameOf(64), hostile::FrameOf(64));
}

std::vector<uint8_t> WindowsPolyRecord(uint16_t function, int32_t points, int32_t parts) {
  TWmfBuilder wmf;
  wmf.Objects = 2;
  wmf.Rec(0x02FA, {0, 1, 0, 0, 0});         // CREATEPENINDIRECT: solid, 1 wide, black
  wmf.Rec(0x012D, {0});                     // SELECTOBJECT
  wmf.Rec(0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT: solid, red
  wmf.Rec(0x012D, {1});
  if (parts > 0) points = points / parts * parts;
  std::vector<uint8_t> tail;
  if (parts > 0) {
    wmf.Word(tail, static_cast<uint32_t>(parts));
    for (int32_t i = 0; i < parts; ++i) wmf.Word(tail, static_cast<uint32_t>(points / parts));
  } else {
    wmf.Word(tail, static_cast<uint32_t>(points));
  }
  for (int32_t v : hostile::Zigzag(points, 64)) wmf.Word(tail, static_cast<uint32_t>(v) & 0xFFFF);
  wmf.Rec(function, {}, tail);
  return wmf.Bytes(true, 64, 64, 96);
}

}  // namespace

// A record's points are read where the record holds them, and a line drawn at once is
// mapped as its pen reaches each point: what a play of one record allocates for each of
// its points is what its outline's stroke keeps of a segment (24 bytes, and 8 for the
// list of those on a row); a figure also its points mapped (16), and a filled one its
// edges (40) and their crossings of a row (24); a curve flattens each segment of three
// points into 16. Copies of the points (16 bytes each in a record read into a list, again
// as segment ends handed on) would pass these bounds, as would lists grown a step at a
// time. Counted as the allocation of 2 n points less that of n, so that what any play
// takes drops out.
TEST(MetafileCost, PolyRecordsReadTheirPointsInPlace) {
  const TPolyRecordCase cases[] = {
      {"POLYLINE16", [](int32_t n) { return EnhancedPolyRecord(87, n, 0, false); }, 32},
      {"POLYLINE", [](int32_t n) { return EnhancedPolyRecord(4, n, 0, true); }, 32},
      {"POLYLINETO16", [](int32_t n) { return EnhancedPolyRecord(89, n, 0, false); }, 32},
      {"POLYPOLYLINE16", [](int32_t n) { return EnhancedPolyRecord(90, n, 4, false); }, 16 + 32},
      {"POLYBEZIER16", [](int32_t n) { return EnhancedPolyRecord(85, n, 0, false); }, 16 * (16 + 32) / 3},
      {"POLYGON16", [](int32_t n) { return EnhancedPolyRecord(86, n, 0, false); }, 16 + 40 + 24 + 32},
      {"POLYPOLYGON16", [](int32_t n) { return EnhancedPolyRecord(91, n, 4, false); }, 16 + 40 + 24 + 32},
      {"Windows POLYLINE", [](int32_t n) { return WindowsPolyRecord(0x0325, n, 0); }, 32},
      {"Windows POLYGON", [](int32_t n) { return WindowsPolyRecord(0x0324, n, 0); }, 16 + 40 + 24 + 32},
      {"Windows POLYPOLYGON", [](int32_t n) { return WindowsPolyRecord(0x0538, n, 4); }, 16 + 40 + 24 + 32},
  };
  constexpr int32_t kPoints = 3001;  // whole segments of a curve; four parts of 750
  for (const TPolyRecordCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto allocated = [&](int32_t points) {
      const auto metafile = Loaded(c.Bytes(points));
      std::unique_ptr<TBitmap> picture;
      const int64_t bytes = CostTestAllocated([&] { picture = Played(*metafile, 64, 48); });
      EXPECT_EQ(metafile->SkippedRecords(), 0);
      EXPECT_EQ(picture->PixelColor(0, 0), clBlack);  // the zigzag's first point
      return bytes;
    };
    const int64_t once = allocated(kPoints), twice = allocated(2 * kPoints - 1);
    EXPECT_LE(twice - once, (kPoints - 1) * c.BytesPerPoint) << once << " bytes, " << twice << " for twice the points";
  }
}
