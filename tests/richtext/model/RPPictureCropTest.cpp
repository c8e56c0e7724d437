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

std::string CropText(TMemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}  // namespace

TEST(RPPictureCrop, InRangeKeepsSidesWithinTheSideAndLeavesATenthOfAPercent) {
  struct TCase {
    const char* Name;
    TRPPictureCrop Crop, Want;
  };
  const TCase cases[] = {
      {"in range", {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"negative sides are none", {-5, 10, 20, -1}, {0, 10, 20, 0}},
      {"a side past the whole leaves nothing: the axis is whole", {120'000, 7, 0, 0}, {0, 7, 0, 0}},
      {"an axis leaving less than a thousandth is whole", {50'000, 60'000, 49'901, 30'000}, {0, 60'000, 0, 30'000}},
      {"an axis leaving a thousandth is cropped", {50'000, 0, 49'900, 0}, {50'000, 0, 49'900, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Crop.InRange(), c.Want);
  }
}

TEST(RPPictureCrop, ShownSidesAreTheRoundedPartAndAtLeastAPixel) {
  // Half the width; the height would keep less than a thousandth, so it stays whole.
  const TRPPictureCrop crop{25'000, 0, 25'000, 99'950};
  EXPECT_EQ(crop.ShownWidthParts(), 50'000);
  EXPECT_EQ(crop.ShownHeightParts(), 100'000);
  EXPECT_EQ(crop.ShownWidthPx(7), 4);  // 3.5 to even
  EXPECT_EQ(crop.ShownWidthPx(1), 1);  // never below a pixel
  EXPECT_EQ(crop.ShownWidthPx(0), 0);
  EXPECT_EQ(crop.ShownHeightPx(9), 9);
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
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RPWholePictureBox(c.Box, c.Crop), c.Want);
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
  auto metafile = std::make_unique<TMetafile>();
  {
    TMetafileCanvas canvas(*metafile, 20, 10);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(10, 0, 20, 10));
    canvas.Close();
  }
  TRPGraphicItemInfo item(nullptr, std::move(metafile), rpvaBaseline);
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
}
