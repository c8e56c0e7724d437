// Pictures that an RTF shows far larger than their pixels, printed on report pages: the
// page that holds the picture shows the part of it that falls on the page, the picture
// (or the part its crops leave) scaled to the size the document gives it, and printing
// takes memory for what a page shows, never for the picture's shown size. At the root of
// the document and in a table's cell. A page paints a picture through one bitmap of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../xml/XmlAllocationMeter.h"
#include "imaging/png/PngCodec.h"
#include "platform/graphics/JpegImage.h"
#include "richtext/interchange/RPPictureSamples.h"
#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/model/RPTestCanvas.h"

namespace {

constexpr int32_t PrintedPageWidth = 600, PrintedPageHeight = 800;
constexpr int32_t PatternWidth = 120, PatternHeight = 80;
constexpr int64_t kPrintMiB = 1024 * 1024;

// The colour of pixel (x, y) of the pattern: each pixel one of its own, none gray.
TColor PatternColour(int32_t x, int32_t y) {
  return static_cast<TColor>(RGB(static_cast<uint8_t>(2 * x + 1), static_cast<uint8_t>(3 * y + 1), 200));
}

// Whether pixel (x, y) of the pattern with holes is one (the top-left pixel is not).
bool IsPatternHole(int32_t x, int32_t y) { return (x + 2 * y) % 5 == 1; }
constexpr TColor kPatternHoleColour = clFuchsia;

// The pattern as the bytes of a PNG file; with holes, the holes in a colour that the
// file marks transparent.
std::string PatternPngBytes(bool withHoles) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(PatternWidth, PatternHeight);
  for (int32_t y = 0; y < PatternHeight; ++y)
    for (int32_t x = 0; x < PatternWidth; ++x)
      bitmap.SetPixelColor(x, y, withHoles && IsPatternHole(x, y) ? kPatternHoleColour : PatternColour(x, y));
  TPNGObject png;
  png.BuildFromBitmap(bitmap, withHoles, kPatternHoleColour);
  TMemoryStream stream;
  png.SaveToStream(stream);
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The pixels of the pattern that a picture shows: all of them, or those its crops leave.
struct TPatternPart {
  int32_t Left = 0, Top = 0, Right = PatternWidth, Bottom = PatternHeight;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

// The crop word of RTF that cuts cutPx of the pattern's sidePx pixels off a side shown at
// goalTwips: the same share of the goal.
std::string CropWord(const char* word, const std::string& goalTwips, int32_t cutPx, int32_t sidePx) {
  return cutPx == 0 ? std::string() : word + std::to_string(std::stoll(goalTwips) * cutPx / sidePx);
}

// The pattern as an RTF picture shown at goals of the given twips, cropped to part.
std::string PatternPicture(const std::string& goalTwips, const std::string& heightGoalTwips, bool withHoles,
                           const TPatternPart& part) {
  return "{\\pict\\pngblip\\picw120\\pich80\\picwgoal" + goalTwips + "\\pichgoal" + heightGoalTwips +
         CropWord("\\piccropl", goalTwips, part.Left, PatternWidth) +
         CropWord("\\piccropt", heightGoalTwips, part.Top, PatternHeight) +
         CropWord("\\piccropr", goalTwips, PatternWidth - part.Right, PatternWidth) +
         CropWord("\\piccropb", heightGoalTwips, PatternHeight - part.Bottom, PatternHeight) + " " +
         PictureHexDigits(PatternPngBytes(withHoles)) + "}";
}

// A paragraph before the picture, the picture in a paragraph of its own or in a table's
// one cell, and a paragraph after it.
std::string PictureDocument(const std::string& picture, bool inCell) {
  const std::string shown = inCell ? "\\trowd\\cellx3000\\intbl " + picture + "\\cell\\row\\pard " : picture + "\\par ";
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Before the picture\\par " + shown + "After the picture\\par}";
}

// The first pixel of the page, row by row, in the colour of the top-left pixel of the
// part shown (none of the pattern's holes): where the picture starts on the page; (-1, -1)
// when none is.
TPoint PictureCornerOn(const TBitmap& page, const TPatternPart& part) {
  for (int32_t y = 0; y < page.Height(); ++y)
    for (int32_t x = 0; x < page.Width(); ++x)
      if (page.PixelColor(x, y) == PatternColour(part.Left, part.Top)) return TPoint{x, y};
  return TPoint{-1, -1};
}

// The pixels of the page in the window (from corner, width x rows, to the page's bottom
// without rows) that differ from the part of the pattern scaled to shownWidth x
// shownHeight with its top-left at corner: each page pixel takes the pixel of the part it
// falls on, nearest below, and shows the white page through a hole.
int64_t PixelsUnlikeThePattern(const TBitmap& page, TPoint corner, int32_t width, int64_t shownWidth,
                               int64_t shownHeight, bool withHoles, const TPatternPart& part, int32_t rows = -1) {
  int64_t unlike = 0;
  const int32_t bottom = rows < 0 ? page.Height() : std::min(page.Height(), corner.Y + rows);
  for (int32_t y = corner.Y; y < bottom; ++y)
    for (int32_t x = corner.X; x < corner.X + width; ++x) {
      const auto px = part.Left + static_cast<int32_t>((x - corner.X) * part.Width() / shownWidth);
      const auto py = part.Top + static_cast<int32_t>((y - corner.Y) * part.Height() / shownHeight);
      const TColor want = withHoles && IsPatternHole(px, py) ? clWhite : PatternColour(px, py);
      if (page.PixelColor(x, y) != want) ++unlike;
    }
  return unlike;
}

struct TShownSize {
  const char* Name;
  std::string WidthGoal, HeightGoal;
};

void PrintTo(const TShownSize& size, std::ostream* out) { *out << size.Name; }

class RPPrintedPictures : public testing::TestWithParam<TShownSize> {};

// The pages of the document laid out and printed, under an allocation meter: the pages
// printed are checked for the picture, and the peak of the memory alive stays far below
// what a bitmap of the picture's shown size would take.
void PrintPictureDocument(const TShownSize& size, bool inCell, bool withHoles, const TPatternPart& part = {}) {
  SCOPED_TRACE(withHoles ? "a PNG with transparent holes" : "an opaque PNG");
  TImportFixture f;
  ASSERT_EQ(f.Import(PictureDocument(PatternPicture(size.WidthGoal, size.HeightGoal, withHoles, part), inCell)),
            rtf_ec_OK);
  const std::string text = TImportFixture::PlainText(f.Data());
  EXPECT_NE(text.find("Before the picture"), std::string::npos);
  EXPECT_NE(text.find("After the picture"), std::string::npos);
  auto page = WhitePage(PrintedPageWidth, PrintedPageHeight);
  TAllocationMeter meter;
  f.Helper.BeginLayout(*page->Canvas(), PrintedPageWidth);
  for (int32_t calls = 0; f.Helper.LayoutNextPage(PrintedPageHeight); ++calls) ASSERT_LT(calls, 20);
  ASSERT_GE(f.Helper.GetPagesCount(), 1);
  const TRPGraphicItemInfo* picture = nullptr;
  for (int32_t i = 0; i < f.Data().GetItemCount() && !picture; ++i)
    picture = dynamic_cast<const TRPGraphicItemInfo*>(f.Data().GetItem(i));
  if (!picture) {  // in the table's cell
    const auto* table = dynamic_cast<const TRPTableItemInfo*>(f.Data().GetItem(1));
    ASSERT_NE(table, nullptr);
    picture = dynamic_cast<const TRPGraphicItemInfo*>(table->Rows().GetCell(0, 0)->GetItem(0));
  }
  ASSERT_NE(picture, nullptr);
  const int64_t shownWidth = picture->GetImageWidth(nullptr), shownHeight = picture->GetImageHeight(nullptr);
  ASSERT_GE(shownWidth, 5000);
  bool shown = false;
  for (int32_t p = 1; p <= f.Helper.GetPagesCount(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    page = WhitePage(PrintedPageWidth, PrintedPageHeight);
    f.Helper.PaintPage(p, *page->Canvas(), false, PrintedPageHeight);
    const TPoint corner = PictureCornerOn(*page, part);
    if (corner.X < 0) continue;
    shown = true;
    // At the root the picture starts at the left margin, below the paragraph before it;
    // in the cell inside it. Every pixel from there to the page's right edge (the cell's
    // first 150 pixels) and bottom is the pattern's, scaled.
    EXPECT_LT(corner.Y, 100);
    if (!inCell) {
      EXPECT_EQ(corner.X, picture->Spacing);
    }
    const int32_t width = inCell ? 150 : PrintedPageWidth - corner.X;
    EXPECT_EQ(PixelsUnlikeThePattern(*page, corner, width, shownWidth, shownHeight, withHoles, part), 0);
  }
  EXPECT_TRUE(shown);
  EXPECT_LT(meter.PeakLiveBytes(), 200 * kPrintMiB);
  // A few bitmaps of the page, not one of the picture.
  EXPECT_LT(meter.PeakLiveBytes(), 8 * int64_t{PrintedPageWidth} * PrintedPageHeight * 3);
}

TEST_P(RPPrintedPictures, APictureShownLargeIsPrintedAsThePageShowsIt) {
  for (bool withHoles : {false, true}) PrintPictureDocument(GetParam(), false, withHoles);
}

TEST_P(RPPrintedPictures, APictureShownLargeInACellIsPrintedAsThePageShowsIt) {
  for (bool withHoles : {false, true}) PrintPictureDocument(GetParam(), true, withHoles);
}

// A quarter of the pattern's width cut off its left and an eighth off its right, a quarter
// of its height off its top and an eighth off its bottom: the page shows only pixels of
// the part left, stretched to the size the crops leave of the goals, in as little memory.
TEST_P(RPPrintedPictures, ACroppedPictureShownLargeIsPrintedAsItsPartScaled) {
  const TPatternPart part{30, 20, 105, 70};
  for (bool inCell : {false, true}) {
    SCOPED_TRACE(inCell ? "in a cell" : "at the root");
    for (bool withHoles : {false, true}) PrintPictureDocument(GetParam(), inCell, withHoles, part);
  }
}

// A page paints a picture it shows through one bitmap of what it shows: what lies below
// it is filled straight into that bitmap (the page has the screen's resolution), and not
// at all below a picture that covers its box, and the bitmap goes onto the page from its
// own pixels. Painting a page of a picture of 500 x 400 pixels allocates little beyond
// that bitmap; a picture with holes also the bitmap its blending works in. A second
// bitmap of what lies below, and copies of the bitmap on its way, would pass the bounds.
TEST(RPPrintedPictureWindow, APagePaintsAPictureThroughOneBitmapOfWhatItShows) {
  TBitmap pattern;
  pattern.SetPixelFormat(pf24bit);
  pattern.SetSize(PatternWidth, PatternHeight);
  for (int32_t y = 0; y < PatternHeight; ++y)
    for (int32_t x = 0; x < PatternWidth; ++x) pattern.SetPixelColor(x, y, PatternColour(x, y));
  TJPEGImage jpeg;
  jpeg.Compress(pattern, 90);
  TMemoryStream jpegBytes;
  jpeg.SaveToStream(jpegBytes);
  const struct {
    const char* Name;
    std::string Picture;
    int64_t Bitmaps;  // of the picture's size that painting takes
    bool Holes, Exact;
  } cases[] = {
      {"an opaque PNG", PatternPicture("7500", "6000", false, {}), 1, false, true},
      {"a PNG with transparent holes", PatternPicture("7500", "6000", true, {}), 2, true, true},
      {"a JPEG",
       "{\\pict\\jpegblip\\picwgoal7500\\pichgoal6000 " +
           PictureHexDigits(
               std::string(static_cast<const char*>(jpegBytes.Memory()), static_cast<size_t>(jpegBytes.Size()))) +
           "}",
       1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportFixture f;
    ASSERT_EQ(f.Import(PictureDocument(c.Picture, false)), rtf_ec_OK);
    auto page = WhitePage(PrintedPageWidth, PrintedPageHeight);
    f.Helper.BeginLayout(*page->Canvas(), PrintedPageWidth);
    while (f.Helper.LayoutNextPage(PrintedPageHeight)) {
    }
    ASSERT_EQ(f.Helper.GetPagesCount(), 1);
    f.Helper.PaintPage(1, *page->Canvas(), false, PrintedPageHeight);  // the faces found once
    page = WhitePage(PrintedPageWidth, PrintedPageHeight);
    TAllocationMeter meter;
    f.Helper.PaintPage(1, *page->Canvas(), false, PrintedPageHeight);
    const int64_t allocated = meter.AllocatedBytes();
    if (c.Exact) {
      const TPoint corner = PictureCornerOn(*page, {});
      ASSERT_GE(corner.X, 0);
      EXPECT_EQ(PixelsUnlikeThePattern(*page, corner, 500, 500, 400, c.Holes, {}, 400), 0);
    }
    constexpr int64_t kPictureBitmapBytes = int64_t{500} * 400 * 3;
    EXPECT_LE(allocated, c.Bitmaps * kPictureBitmapBytes + kPictureBitmapBytes / 4);
  }
}

// Goals of 150,000 and 300,000 twips (10,000 and 20,000 pixels) in the picture's
// proportions, and the longest goal a value can state (2^31 - 1 twips, shown as long as
// the import makes a side: 2^24 pixels) on one side and on both. (A goal of 2^31 twips
// is no value of RTF and is passed over: the picture shows at its own size.)
INSTANTIATE_TEST_SUITE_P(ShownSizes, RPPrintedPictures,
                         testing::Values(TShownSize{"TenThousandPixels", "150000", "100000"},
                                         TShownSize{"TwentyThousandPixels", "300000", "200000"},
                                         TShownSize{"LongestGoalWide", "2147483647", "200000"},
                                         TShownSize{"LongestGoalSquare", "2147483647", "2147483647"}),
                         [](const testing::TestParamInfo<TShownSize>& shownSize) {
                           return std::string(shownSize.param.Name);
                         });

}  // namespace
