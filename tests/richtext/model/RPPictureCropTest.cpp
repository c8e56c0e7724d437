// A picture item's crop: the part of its picture it shows on the screen and on pages, its
// size without a stretched size, and its lines in native files (after the size lines, so
// that a reader that passes them over lays the picture out in the same box).
#include "richtext/model/RPPictureCrop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RPPictureTestData.h"
#include "RPTestCanvas.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Metafile.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"

namespace {

// A picture of 6 x 4 whose crop leaves its right two thirds of its top half: GGBB / GGBB.
std::unique_ptr<TRPGraphicItemInfo> CroppedPicture() {
  auto item =
      std::make_unique<TRPGraphicItemInfo>(nullptr, Picture({"RRGGBB", "RRGGBB", "KKYYKK", "KKYYKK"}), rpvaBaseline);
  item->Spacing = 0;
  item->Crop = TRPPictureCrop{33'333, 0, 0, 50'000};
  return item;
}

// A metafile of width x height pixels: red on the left half, blue on the right.
std::unique_ptr<TMetafile> RedBlueMetafile(int32_t width, int32_t height) {
  auto metafile = std::make_unique<TMetafile>();
  TMetafileCanvas canvas(*metafile, width, height);
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(0, 0, width / 2, height));
  canvas.Brush().SetColor(clBlue);
  canvas.FillRect(Rect(width / 2, 0, width, height));
  canvas.Close();
  return metafile;
}

std::string CropText(TMemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}  // namespace

TEST(RPPictureCrop, InRangeHoldsEachSideBetweenTheMostRoomAndTheWholeSide) {
  struct TCase {
    const char* Name;
    TRPPictureCrop Crop, Want;
  };
  constexpr int32_t kRoom = TRPPictureCrop::MaxRoomParts;
  const TCase cases[] = {
      {"in range", {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"negative sides are room added", {-5, 10, 20, -1}, {-5, 10, 20, -1}},
      {"room past the most is held there", {-kRoom - 1, INT32_MIN, 0, 0}, {-kRoom, -kRoom, 0, 0}},
      {"a side past the whole is the whole", {120'000, 7, 0, 0}, {100'000, 7, 0, 0}},
      {"an axis leaving a sliver keeps it", {50'000, 60'000, 49'999, 30'000}, {50'000, 60'000, 49'999, 30'000}},
      {"an axis leaving nothing keeps its sides", {50'000, 0, 60'000, 0}, {50'000, 0, 60'000, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Crop.InRange(), c.Want);
  }
}

TEST(RPPictureCrop, ShownSidesAreTheRoundedPartWithItsRoomAndNoneWhenNothingIsLeft) {
  struct TCase {
    const char* Name;
    TRPPictureCrop Crop;
    int32_t OwnPx;
    int32_t WidthParts, WidthPx;
  };
  const TCase cases[] = {
      {"half the width", {25'000, 0, 25'000, 0}, 7, 50'000, 4},  // 3.5 to even
      {"never below a pixel", {25'000, 0, 25'000, 0}, 1, 50'000, 1},
      {"no picture", {25'000, 0, 25'000, 0}, 0, 50'000, 0},
      {"a tenth added left and right", {-10'000, 0, -10'000, 0}, 100, 120'000, 120},
      {"room on one side, a cut on the other", {-20'000, 0, 10'000, 0}, 100, 110'000, 110},
      {"a sliver of a part", {50'000, 0, 49'999, 0}, 100, 1, 1},
      {"nothing left", {50'000, 0, 50'000, 0}, 100, 0, 0},
      {"more than nothing cut", {70'000, 0, 60'000, 0}, 100, 0, 0},
      {"the most room on both sides", {INT32_MIN, 0, INT32_MIN, 0}, 100, 20'100'000, 20'100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Crop.ShownWidthParts(), c.WidthParts);
    EXPECT_EQ(c.Crop.ShownWidthPx(c.OwnPx), c.WidthPx);
    EXPECT_EQ(c.Crop.ShownHeightParts(), TRPPictureCrop::WholeSide);
  }
}

TEST(RPPictureCrop, TheWholePictureStretchesAroundTheShownPart) {
  struct TCase {
    const char* Name;
    TRect Box;
    TRPPictureCrop Crop;
    TRect Want;
  };
  const TCase cases[] = {
      {"no crop", {10, 20, 30, 40}, {}, {10, 20, 30, 40}},
      {"a third off the left, half off the bottom", {0, 0, 4, 2}, {33'333, 0, 0, 50'000}, {-2, 0, 4, 4}},
      {"a quarter off each side, stretched",
       {100, 100, 200, 150},
       {25'000, 25'000, 25'000, 25'000},
       {50, 75, 250, 175}},
      // A thousandth shown ten million pixels wide: the whole box is held within 2^30.
      {"held within reach", {0, 0, 10'000'000, 10}, {50'000, 0, 49'900, 0}, {-(1 << 30), 0, 1 << 30, 10}},
      // A quarter of the width added on the left and on the right: the picture takes the
      // middle two thirds of the box.
      {"room inside the box", {0, 0, 150, 10}, {-25'000, 0, -25'000, 0}, {25, 0, 125, 10}},
      {"nothing left of an axis", {5, 6, 50, 60}, {0, 60'000, 0, 40'000}, {5, 6, 5, 6}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RPWholePictureBox(c.Box, c.Crop), c.Want);
  }
}

// Where a 6 x 4 picture stands in a box: the part of its pixels that shows, over the box
// less the room the crop adds.
TEST(RPPictureCrop, APlacementTakesThePicturesPixelsOverTheBoxLessItsRoom) {
  struct TCase {
    const char* Name;
    TRect Box;
    TRPPictureCrop Crop;
    bool Visible;
    TRect Source, Dest;
  };
  const TCase cases[] = {
      {"no crop", {0, 0, 12, 8}, {}, true, {0, 0, 6, 4}, {0, 0, 12, 8}},
      {"a cut", {0, 0, 4, 2}, {33'333, 0, 0, 50'000}, true, {2, 0, 6, 2}, {0, 0, 4, 2}},
      // Half the width added on the left: the picture takes the right two thirds.
      {"room on the left", {0, 0, 9, 4}, {-50'000, 0, 0, 0}, true, {0, 0, 6, 4}, {3, 0, 9, 4}},
      // A quarter of the height added above, half cut off below.
      {"room above, a cut below", {10, 10, 16, 13}, {0, -25'000, 0, 50'000}, true, {0, 0, 6, 2}, {10, 11, 16, 13}},
      {"nothing left", {0, 0, 6, 4}, {50'000, 0, 50'000, 0}, false, {}, {}},
      // The picture cut off whole on the left and as much room added on the right: what
      // shows is room alone.
      {"room alone", {0, 0, 6, 4}, {100'000, 0, -100'000, 0}, false, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRPPicturePlacement placement = RPPicturePlacement(c.Box, c.Crop, {6, 4});
    EXPECT_EQ(placement.Visible, c.Visible);
    if (!c.Visible) continue;
    EXPECT_EQ(placement.Source, c.Source);
    EXPECT_EQ(placement.Dest, c.Dest);
  }
}

TEST(RPPictureCrop, APictureShowsThePartItsCropLeavesOnTheScreen) {
  TRPStyle sheet(nullptr);
  auto item = CroppedPicture();
  // Without a stretched size it shows the part at the picture's own scale.
  EXPECT_EQ(item->GetImageWidth(nullptr), 4);
  EXPECT_EQ(item->GetImageHeight(nullptr), 2);
  auto page = WhitePage(8, 3);
  // At x = 2 the whole picture would start at the page's left edge: the crop's clip keeps
  // the cut part off the page.
  item->Paint(2, 1, *page->Canvas(), 0, sheet);
  EXPECT_EQ(Letters(*page), (std::vector<std::string>{"........", "..GGBB..", "..GGBB.."}));
  // Stretched, the part fills the item's size.
  item->ImageWidth = 8;
  item->ImageHeight = 4;
  auto stretched = WhitePage(8, 4);
  item->Paint(0, 0, *stretched->Canvas(), 0, sheet);
  EXPECT_EQ(Letters(*stretched), (std::vector<std::string>(4, "GGGGBBBB")));
  // A palette copy is blitted as the same part.
  item->ImageCopy = Picture({"RRGGBB", "RRGGBB", "KKYYKK", "KKYYKK"});
  auto copied = WhitePage(8, 4);
  item->Paint(0, 0, *copied->Canvas(), 0, sheet);
  EXPECT_EQ(Letters(*copied), (std::vector<std::string>(4, "GGGGBBBB")));
}

// A metafile is played whole, stretched so that its part fills the box, through a clip of
// the box: its left half cut off, its red half shows nowhere.
TEST(RPPictureCrop, AMetafileShowsThePartItsCropLeaves) {
  TRPStyle sheet(nullptr);
  TRPGraphicItemInfo item(nullptr, RedBlueMetafile(20, 10), rpvaBaseline);
  item.Spacing = 0;
  item.Crop = TRPPictureCrop{50'000, 0, 0, 0};
  item.ImageWidth = 4;
  item.ImageHeight = 2;
  auto page = WhitePage(8, 4);
  item.Paint(2, 1, *page->Canvas(), 0, sheet);
  EXPECT_EQ(Letters(*page), (std::vector<std::string>{"........", "..BBBB..", "..BBBB..", "........"}));
  auto printed = WhitePage(12, 4);
  item.Print(*printed->Canvas(), 0, 0, TRPResolution{96, 96, 288, 288, 0, 0});  // three times as many pixels
  EXPECT_EQ(Letters(*printed), (std::vector<std::string>(4, "BBBBBBBBBBBB")));
}

TEST(RPPictureCrop, APictureShowsThePartItsCropLeavesOnPages) {
  auto item = CroppedPicture();
  // At its own size the part fills its box.
  auto shown = WhitePage(4, 2);
  item->PrintPicture(*shown->Canvas(), Bounds(0, 0, 4, 2), false);
  EXPECT_EQ(Letters(*shown), (std::vector<std::string>{"GGBB", "GGBB"}));
  // Stretched out of proportion, the part is stretched over the box the page gives it.
  item->ImageWidth = 8;
  item->ImageHeight = 6;
  auto stretched = WhitePage(8, 6);
  item->PrintPicture(*stretched->Canvas(), Bounds(0, 0, 8, 6), false);
  EXPECT_EQ(Letters(*stretched), (std::vector<std::string>(6, "GGGGBBBB")));
  // A box reaching past the canvas shows the rows and columns of the part that fall on it.
  auto corner = WhitePage(3, 2);
  item->PrintPicture(*corner->Canvas(), Bounds(-3, -4, 8, 6), false);
  EXPECT_EQ(Letters(*corner), (std::vector<std::string>(2, "GBB")));
  EXPECT_FALSE(item->PrintsInParts());
}

namespace {

// A page of width x height filled with fuchsia, so that what a picture leaves undrawn
// shows as F.
std::unique_ptr<TBitmap> FuchsiaPage(int32_t width, int32_t height) {
  auto page = WhitePage(width, height);
  page->Canvas()->Brush().SetStyle(bsSolid);
  page->Canvas()->Brush().SetColor(clFuchsia);
  page->Canvas()->FillRect(TRect{0, 0, width, height});
  return page;
}

}  // namespace

// A negative side adds room beside the picture: the item is that much larger, and nothing
// is drawn in the room, on the screen (the picture, its palette copy, a metafile) and on
// pages, so what lies behind the picture shows there.
TEST(RPPictureCrop, RoomANegativeSideAddsIsLeftUndrawnOnTheScreenAndOnPages) {
  TRPStyle sheet(nullptr);
  // Half the width added on the left, the bottom half cut off: 9 x 2.
  auto item = CroppedPicture();
  item->Crop = TRPPictureCrop{-50'000, 0, 0, 50'000};
  EXPECT_EQ(item->GetImageWidth(nullptr), 9);
  EXPECT_EQ(item->GetImageHeight(nullptr), 2);
  const std::vector<std::string> shown = {"FFFFFFFFFFF", "FFFFRRGGBBF", "FFFFRRGGBBF", "FFFFFFFFFFF"};
  {
    SCOPED_TRACE("the picture on the screen");
    auto page = FuchsiaPage(11, 4);
    item->Paint(1, 1, *page->Canvas(), 0, sheet);
    EXPECT_EQ(Letters(*page), shown);
  }
  {
    SCOPED_TRACE("its palette copy");
    item->ImageCopy = Picture({"RRGGBB", "RRGGBB", "KKYYKK", "KKYYKK"});
    auto page = FuchsiaPage(11, 4);
    item->Paint(1, 1, *page->Canvas(), 0, sheet);
    EXPECT_EQ(Letters(*page), shown);
    item->ImageCopy.reset();
  }
  {
    SCOPED_TRACE("on a page");
    auto page = FuchsiaPage(11, 4);
    item->PrintPicture(*page->Canvas(), Bounds(1, 1, 9, 2), false);
    EXPECT_EQ(Letters(*page), shown);
  }
  {
    SCOPED_TRACE("a metafile, with a third of its width added on the right");
    TRPGraphicItemInfo drawing(nullptr, RedBlueMetafile(6, 4), rpvaBaseline);
    drawing.Spacing = 0;
    drawing.Crop = TRPPictureCrop{0, 0, -50'000, 0};
    EXPECT_EQ(drawing.GetImageWidth(nullptr), 9);
    auto page = FuchsiaPage(9, 4);
    drawing.Paint(0, 0, *page->Canvas(), 0, sheet);
    EXPECT_EQ(Letters(*page), (std::vector<std::string>(4, "RRRBBBFFF")));
    auto printed = FuchsiaPage(27, 4);
    drawing.ImageWidth = 27;  // three times as wide
    drawing.ImageHeight = 4;
    drawing.Print(*printed->Canvas(), 0, 0, TRPResolution{96, 96, 96, 96, 0, 0});
    EXPECT_EQ(Letters(*printed), (std::vector<std::string>(4, "RRRRRRRRRBBBBBBBBBFFFFFFFFF")));
  }
}

// A crop that leaves nothing of an axis makes the item as wide as nothing, and it draws
// nothing anywhere.
TEST(RPPictureCrop, ACropThatLeavesNothingDrawsNothing) {
  TRPStyle sheet(nullptr);
  auto item = CroppedPicture();
  item->Crop = TRPPictureCrop{60'000, 0, 40'000, 0};
  EXPECT_EQ(item->GetImageWidth(nullptr), 0);
  EXPECT_EQ(item->GetImageHeight(nullptr), 4);
  auto page = FuchsiaPage(6, 4);
  item->Paint(0, 0, *page->Canvas(), 0, sheet);
  item->PrintPicture(*page->Canvas(), Bounds(0, 0, 6, 4), false);
  EXPECT_EQ(Letters(*page), (std::vector<std::string>(4, "FFFFFF")));
  TRPGraphicItemInfo drawing(nullptr, RedBlueMetafile(6, 4), rpvaBaseline);
  drawing.Crop = TRPPictureCrop{0, 50'000, 0, 70'000};
  drawing.Paint(0, 0, *page->Canvas(), 0, sheet);
  drawing.Print(*page->Canvas(), 0, 0, TRPResolution{96, 96, 96, 96, 0, 0});
  EXPECT_EQ(Letters(*page), (std::vector<std::string>(4, "FFFFFF")));
}

TEST(RPPictureCrop, ACropIsCopiedAndReadAndWrittenAsItemProperties) {
  auto item = CroppedPicture();
  TRPGraphicItemInfo copy(nullptr);
  copy.CopyPropertiesFrom(*item);
  EXPECT_EQ(copy.Crop, item->Crop);
  for (const auto& [code, value] : {std::pair{rpipCropLeft, 1}, std::pair{rpipCropTop, 2}, std::pair{rpipCropRight, 3},
                                    std::pair{rpipCropBottom, 4}}) {
    EXPECT_TRUE(copy.SetIntProperty(code, value));
    int32_t read = 0;
    EXPECT_TRUE(copy.GetIntProperty(code, read));
    EXPECT_EQ(read, value);
  }
  EXPECT_EQ(copy.Crop, (TRPPictureCrop{1, 2, 3, 4}));
}

TEST(RPPictureCrop, NativeLinesCarryTheCropAfterTheShownSize) {
  auto item = CroppedPicture();
  item->ImageWidth = 8;
  item->ImageHeight = 4;
  TFakeRPFStreaming writer;
  TMemoryStream stream;
  item->SaveRPF(stream, writer, 0, 0, "pic", nullptr, false);
  EXPECT_EQ(CropText(stream),
            "-3 6 0 0 1 0 0\r\npic\r\nspacing=0\r\nwidth=8\r\nheight=4\r\ncropleft=33333\r\ncropbottom=50000\r\n");

  TRPGraphicItemInfo back(nullptr);
  for (const char* line : {"width=8", "height=4", "cropleft=33333", "cropbottom=50000"}) back.ReadRPFPropertyLine(line);
  EXPECT_EQ(back.Crop, item->Crop);
  EXPECT_EQ(back.GetImageWidth(nullptr), 8);
  // A reader that passes the crop's lines over (this program before it cropped, or a
  // file of then) has the same box: the document keeps its layout.
  TRPGraphicItemInfo older(nullptr, Picture({"RRGGBB", "RRGGBB", "KKYYKK", "KKYYKK"}), rpvaBaseline);
  for (const char* line : {"width=8", "height=4"}) older.ReadRPFPropertyLine(line);
  EXPECT_TRUE(older.Crop.Empty());
  EXPECT_EQ(older.GetImageWidth(nullptr), 8);
  EXPECT_EQ(older.GetImageHeight(nullptr), 4);

  // Room added, and a crop that leaves nothing, are written and read as they are.
  item->Crop = TRPPictureCrop{-25'000, 0, 60'000, 70'000};
  TMemoryStream roomStream;
  item->SaveRPF(roomStream, writer, 0, 0, "pic", nullptr, false);
  EXPECT_NE(CropText(roomStream).find("cropleft=-25000\r\ncropright=60000\r\ncropbottom=70000\r\n"), std::string::npos)
      << CropText(roomStream);
  TRPGraphicItemInfo roomBack(nullptr);
  for (const char* line : {"cropleft=-25000", "cropright=60000", "cropbottom=70000"})
    roomBack.ReadRPFPropertyLine(line);
  EXPECT_EQ(roomBack.Crop, item->Crop);
}
