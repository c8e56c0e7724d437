// Pictures and bullets in page layout and painting: a picture taller than a page is cut
// into parts over pages and each page paints its own rows; a picture shown larger than
// its pixels prints at its shown size and the page's resolution, each page the part of
// it that falls there; on screen both kinds paint themselves where the layout placed
// them.
#include <gtest/gtest.h>

#include "../../model/RPTestCanvas.h"
#include "../RPLayoutTestData.h"
#include "RPPrintTestData.h"
#include "platform/base/ScopeExit.h"
#include "platform/graphics/ImageList.h"
#include "richtext/layout/print/RPMultiImagePrintInfo.h"

namespace {

// A 20 x 230 picture: rows 0..99 red, 100..199 lime, 200..229 blue.
std::unique_ptr<TBitmap> StripedPicture() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(20, 230);
  const std::pair<TColor, TRect> stripes[] = {
      {clRed, {0, 0, 20, 100}}, {clLime, {0, 100, 20, 200}}, {clBlue, {0, 200, 20, 230}}};
  for (const auto& [color, rect] : stripes) {
    bitmap->Canvas()->Brush().SetColor(color);
    bitmap->Canvas()->FillRect(rect);
  }
  return bitmap;
}

char ColourLetter(TColor c) {
  return c == clBlack ? 'k' : c == clRed ? 'r' : c == clLime ? 'g' : c == clBlue ? 'b' : c == clWhite ? '.' : '?';
}

std::string Column(const TBitmap& page, int32_t x) {
  std::string column;
  for (int32_t y = 0; y < page.Height(); ++y) column += ColourLetter(page.PixelColor(x, y));
  return column;
}

// Adds the striped picture without spacing to paragraph 0 of data.
void AddStripedPicture(TCustomRPData& data, int32_t minHeightOnPage = 0) {
  auto picture = std::make_unique<TRPGraphicItemInfo>(&data, StripedPicture(), rpvaBaseline);
  picture->Spacing = 0;
  picture->MinHeightOnPage = minHeightOnPage;
  picture->ParaNo = 0;
  data.AddItemAsIs("", std::move(picture));
}

TEST(RPPicturePagesTest, APictureTallerThanAPageIsSplitAndEachPagePaintsItsRows) {
  TReportFixture f(20);
  f.AddBlocks(0, {30}, clBlack);
  AddStripedPicture(f.Data(), 20);
  f.Paginate({100});
  ASSERT_EQ(f.Helper.GetPagesCount(), 3);
  const auto* multi = dynamic_cast<const TRPMultiImagePrintInfo*>(f.Data().DrawItems[1]);
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->PartsList.Count(), 3);
  // Parts: picture rows 0..69 after the 30-pixel block, 70..169, then 170..229.
  const std::pair<int32_t, int32_t> parts[] = {{0, 70}, {70, 100}, {170, 60}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(multi->Part(i).ImgTop, parts[i].first);
    EXPECT_EQ(multi->Part(i).ImgHeight, parts[i].second);
    EXPECT_EQ(multi->Part(i).Height, parts[i].second);
  }
  const std::string expected[] = {
      std::string(30, 'k') + std::string(70, 'r'),
      std::string(30, 'r') + std::string(70, 'g'),
      std::string(30, 'g') + std::string(30, 'b') + std::string(40, '.'),
  };
  for (int32_t p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    auto page = WhitePage(20, 100);
    f.Helper.PaintPage(p, *page->Canvas(), false, 100);
    EXPECT_EQ(Column(*page, 10), expected[p - 1]);
  }
}

// Without a MinHeightOnPage a picture is one plain draw item that moves to the next page
// whole and is painted there.
TEST(RPPicturePagesTest, APictureWithoutAMinimumHeightMovesWhole) {
  TReportFixture f(20);
  f.AddBlocks(0, {30}, clBlack);
  AddStripedPicture(f.Data());
  f.Paginate({250});
  ASSERT_EQ(f.Helper.GetPagesCount(), 2);
  EXPECT_EQ(dynamic_cast<const TRPMultiDrawItemInfo*>(f.Data().DrawItems[1]), nullptr);
  auto page = WhitePage(20, 250);
  f.Helper.PaintPage(2, *page->Canvas(), false, 250);
  EXPECT_EQ(Column(*page, 10),
            std::string(100, 'r') + std::string(100, 'g') + std::string(30, 'b') + std::string(20, '.'));
}

// A 2 x 2 picture of red, lime, blue and black shown at width x height pixels, without
// spacing, in paragraph 0 of data.
TRPGraphicItemInfo& AddQuarteredPicture(TCustomRPData& data, int32_t width, int32_t height,
                                        int32_t minHeightOnPage = 0) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(2, 2);
  const TColor colours[] = {clRed, clLime, clBlue, clBlack};
  for (int32_t i = 0; i < 4; ++i) bitmap->SetPixelColor(i % 2, i / 2, colours[i]);
  auto picture = std::make_unique<TRPGraphicItemInfo>(&data, std::move(bitmap), rpvaBaseline);
  picture->Spacing = 0;
  picture->ImageWidth = width;
  picture->ImageHeight = height;
  picture->MinHeightOnPage = minHeightOnPage;
  picture->ParaNo = 0;
  TRPGraphicItemInfo& added = *picture;
  data.AddItemAsIs("", std::move(picture));
  return added;
}

// The page's rows as letters (ColourLetter), from row `from` for `count` rows, of
// columns 0 .. width - 1.
std::vector<std::string> Rows(const TBitmap& page, int32_t from, int32_t count, int32_t width) {
  std::vector<std::string> rows;
  for (int32_t y = from; y < from + count; ++y) {
    std::string row;
    for (int32_t x = 0; x < width; ++x) row += ColourLetter(page.PixelColor(x, y));
    rows.push_back(row);
  }
  return rows;
}

// Rows of the quartered picture as the page shows it at a width of 2 w: w red (or blue)
// then w lime (or black), and white to the page's width.
std::string QuarterRow(char left, char right, int32_t w, int32_t pageWidth) {
  return std::string(static_cast<size_t>(w), left) + std::string(static_cast<size_t>(w), right) +
         std::string(static_cast<size_t>(pageWidth - 2 * w), '.');
}

// A picture as tall as 40 pages and as wide as 500: the one page that holds it shows the
// rows and columns of its top-left corner, and a page painted at an offset of a larger
// canvas the same at that offset, as far as the canvas reaches (past the page's right
// side too, as any item wider than the page).
TEST(RPPicturePagesTest, APictureFarLargerThanThePageShowsTheCornerThatFallsOnIt) {
  TReportFixture f(20);
  f.AddBlocks(0, {3}, clBlack);
  AddQuarteredPicture(f.Data(), 10000, 400).SetLineBreakBefore(true);
  f.Paginate({10});
  ASSERT_EQ(f.Helper.GetPagesCount(), 2);
  auto page = WhitePage(20, 10);
  f.Helper.PaintPage(2, *page->Canvas(), false, 10);
  EXPECT_EQ(Rows(*page, 0, 10, 20), std::vector<std::string>(10, std::string(20, 'r')));
  auto canvas = WhitePage(30, 25);
  f.Helper.PaintPageAt(7, 11, 2, *canvas->Canvas(), false, 10);
  std::vector<std::string> want(11, std::string(30, '.'));
  want.insert(want.end(), 14, std::string(7, '.') + std::string(23, 'r'));
  EXPECT_EQ(Rows(*canvas, 0, 25, 30), want);
  // Painted where only its first row falls on the canvas, and where none of it does.
  for (const int32_t top : {24, 25}) {
    SCOPED_TRACE(top);
    auto edge = WhitePage(30, 25);
    f.Helper.PaintPageAt(0, top, 2, *edge->Canvas(), false, 10);
    std::vector<std::string> shown(25, std::string(30, '.'));
    if (top == 24) shown[24] = std::string(30, 'r');
    EXPECT_EQ(Rows(*edge, 0, 25, 30), shown);
  }
}

// A picture stretched in width alone may print in parts: each page shows the rows of its
// part, as wide as the picture is shown.
TEST(RPPicturePagesTest, APictureStretchedInWidthPrintsEachPartAtItsShownWidth) {
  TReportFixture f(20);
  TRPGraphicItemInfo& picture = AddQuarteredPicture(f.Data(), 8, 0, 3);
  picture.Image->SetHeight(8);  // rows 0..3 red and lime, 4..7 blue and black
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 2; ++x)
      static_cast<TBitmap&>(*picture.Image)
          .SetPixelColor(x, y, y < 4 ? (x == 0 ? clRed : clLime) : (x == 0 ? clBlue : clBlack));
  f.Paginate({5});
  ASSERT_EQ(f.Helper.GetPagesCount(), 2);
  const std::vector<std::string> want[] = {
      {QuarterRow('r', 'g', 4, 20), QuarterRow('r', 'g', 4, 20), QuarterRow('r', 'g', 4, 20),
       QuarterRow('r', 'g', 4, 20), QuarterRow('b', 'k', 4, 20)},
      {QuarterRow('b', 'k', 4, 20), QuarterRow('b', 'k', 4, 20), QuarterRow('b', 'k', 4, 20), std::string(20, '.'),
       std::string(20, '.')},
  };
  for (int32_t p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    auto page = WhitePage(20, 5);
    f.Helper.PaintPage(p, *page->Canvas(), false, 5);
    EXPECT_EQ(Rows(*page, 0, 5, 20), want[p - 1]);
  }
}

// A picture shown larger than its pixels prints at its shown size, drawn from its own
// pixels at the page's resolution: with a screen of 16 pixels per inch and a page of 96,
// a picture shown 4 x 2 screen pixels takes 24 x 12 pixels of the page, each of its
// pixels a block of 12 x 6.
TEST(RPPicturePagesTest, APictureShownLargerThanItsPixelsPrintsAtItsShownSizeAndThePagesResolution) {
  struct TCase {
    const char* Name;
    int32_t ScreenPpi;  // 0: the screen's own, as the page's
    TSize Page, Shown, Block;
  };
  const TCase cases[] = {
      {"a screen as the page", 0, {20, 8}, {10, 6}, {5, 3}},
      {"a screen of 16 pixels per inch", 16, {30, 14}, {4, 2}, {12, 6}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetScreenResolutionOverride(c.ScreenPpi);
    const TScopeExit screenBack([] { SetScreenResolutionOverride(0); });
    TReportFixture f(c.Page.cx);
    AddQuarteredPicture(f.Data(), c.Shown.cx, c.Shown.cy);
    f.Paginate({c.Page.cy});
    ASSERT_EQ(f.Helper.GetPagesCount(), 1);
    auto page = WhitePage(c.Page.cx, c.Page.cy);
    f.Helper.PaintPage(1, *page->Canvas(), false, c.Page.cy);
    std::vector<std::string> want(static_cast<size_t>(c.Block.cy), QuarterRow('r', 'g', c.Block.cx, c.Page.cx));
    want.insert(want.end(), static_cast<size_t>(c.Block.cy), QuarterRow('b', 'k', c.Block.cx, c.Page.cx));
    want.insert(want.end(), static_cast<size_t>(c.Page.cy - 2 * c.Block.cy), std::string(c.Page.cx, '.'));
    EXPECT_EQ(Rows(*page, 0, c.Page.cy, c.Page.cx), want);
  }
}

// A 4 x 4 list of one red image.
std::unique_ptr<TCustomImageList> RedList() {
  auto list = std::make_unique<TCustomImageList>(nullptr, 4, 4);
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(4, 4);
  image.Canvas()->Brush().SetColor(clRed);
  image.Canvas()->FillRect(TRect{0, 0, 4, 4});
  list->AddMasked(image, clFuchsia);
  return list;
}

// Adds a bullet of list's first image without spacing to paragraph 0 of data.
void AddBullet(TCustomRPData& data, TCustomImageList* list, bool lineBreakBefore = false) {
  auto bullet = std::make_unique<TRPBulletItemInfo>(&data);
  bullet->ImageList = list;
  bullet->Spacing = 0;
  bullet->ParaNo = 0;
  bullet->SetLineBreakBefore(lineBreakBefore);
  data.AddItemAsIs("", std::move(bullet));
}

TEST(RPPicturePagesTest, ABulletIsPrintedOnItsPage) {
  TReportFixture f(20);
  auto list = RedList();
  AddBullet(f.Data(), list.get());
  f.Paginate({10});
  ASSERT_EQ(f.Helper.GetPagesCount(), 1);
  auto page = WhitePage(20, 10);
  f.Helper.PaintPage(1, *page->Canvas(), false, 10);
  EXPECT_EQ(Column(*page, 2), std::string(4, 'r') + std::string(6, '.'));
  EXPECT_EQ(ColourLetter(page->PixelColor(5, 2)), '.');
}

TEST(RPPicturePagesTest, PicturesAndBulletsPaintThemselvesOnScreen) {
  TTestFormattedData data;
  data.Width = 40;
  auto list = RedList();
  AddStripedPicture(data);
  AddBullet(data, list.get(), true);
  data.FormatAll();
  ASSERT_EQ(data.DrawItems.Count(), 2);
  auto page = WhitePage(40, 240);
  data.DrawRect(*page->Canvas(), TRect{0, 0, 40, 240});
  EXPECT_EQ(Column(*page, 10).substr(0, 230), std::string(100, 'r') + std::string(100, 'g') + std::string(30, 'b'));
  const TRPDrawLineInfo& b = *data.DrawItems[1];
  EXPECT_EQ(ColourLetter(page->PixelColor(b.Left + 1, b.Top + 1)), 'r');
}

}  // namespace
