// What a cropped or stretched picture of an RTF document shows on a page, laid out and
// painted as the converter paints its pages: the part its crops leave at the size it is
// shown, pixel for pixel as PIL decodes the picture, in the blank room negative crops add
// around it, or nothing where they leave nothing; and the same after the document went
// through our native files (text and binary) and our RTF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/BesideTestProgram.h"
#include "richtext/interchange/RPRTFExport.h"
#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/interchange/RPRTFPicturePeer.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCroppedPageWidth = 400, kCroppedPageHeight = 600;

// The pixels of the picture on the first page of a report's document.
TRgbImage PictureOnThePage(TImportFixture& f) {
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(kCroppedPageWidth, kCroppedPageHeight);
  page.Canvas()->Brush().SetColor(clWhite);
  page.Canvas()->FillRect(Rect(0, 0, kCroppedPageWidth, kCroppedPageHeight));
  f.Helper.BeginLayout(*page.Canvas(), kCroppedPageWidth);
  while (f.Helper.LayoutNextPage(kCroppedPageHeight)) {
  }
  f.Helper.PaintPageAt(0, 0, 1, *page.Canvas(), false, kCroppedPageHeight);
  const TReportRPData& data = f.Data();
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(d.ItemNo));
    if (!picture) continue;
    TBitmap shown;
    shown.SetPixelFormat(pf24bit);
    shown.SetSize(picture->GetImageWidth(nullptr), picture->GetImageHeight(nullptr));
    shown.Canvas()->CopyRect(
        Rect(0, 0, shown.Width(), shown.Height()), page.Canvas(),
        Bounds(d.Left + picture->Spacing, d.Top + picture->Spacing, shown.Width(), shown.Height()));
    return BitmapPixels(shown);
  }
  ADD_FAILURE() << "no picture on the page";
  return {};
}

// The part of image from (left, top) of width x height, each pixel repeated scale times
// on each axis.
TRgbImage PartOf(const TRgbImage& image, int32_t left, int32_t top, int32_t width, int32_t height, int32_t scale) {
  TRgbImage part;
  part.Width = width * scale;
  part.Height = height * scale;
  for (int32_t y = 0; y < part.Height; ++y)
    for (int32_t x = 0; x < part.Width; ++x) {
      const size_t at = (static_cast<size_t>(top + y / scale) * static_cast<size_t>(image.Width) +
                         static_cast<size_t>(left + x / scale)) *
                        3;
      part.Rgb.insert(part.Rgb.end(), image.Rgb.begin() + static_cast<ptrdiff_t>(at),
                      image.Rgb.begin() + static_cast<ptrdiff_t>(at + 3));
    }
  return part;
}

// image on white room: a picture of width x height with image at (left, top).
TRgbImage InRoom(const TRgbImage& image, int32_t left, int32_t top, int32_t width, int32_t height) {
  TRgbImage room;
  room.Width = width;
  room.Height = height;
  room.Rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 255);
  for (int32_t y = 0; y < image.Height; ++y)
    std::copy_n(image.Rgb.begin() + static_cast<ptrdiff_t>(y) * image.Width * 3, image.Width * 3,
                room.Rgb.begin() + (static_cast<ptrdiff_t>(top + y) * width + left) * 3);
  return room;
}

}  // namespace

TEST(RPCroppedPicture, APageShowsThePartItsCropsLeaveAtItsSizeThroughOurNativeFilesAndOurRtf) {
  const fs::path dir = BesideTestProgram("rtf-cropped-picture");
  fs::create_directories(dir);
  ASSERT_TRUE(MakePeerPictureFiles(dir.string(), {{"L.png", "PNG", 143, 107}}));
  const TRgbImage whole = PeerPixels((dir / "L.png").string(), (dir / "L").string());
  ASSERT_EQ(whole.Width, 143);
  // Goals of the picture's own size; 20 pixels cut off the left, 10 off the top, 30 off
  // the right and 20 off the bottom: 93 x 77 pixels from (20, 10). Shown at its own
  // scale and at twice it; and the whole picture at twice its size.
  const std::string crops = "\\picwgoal2145\\pichgoal1605\\piccropl300\\piccropt150\\piccropr450\\piccropb300";
  // Negative crops add blank room: 20 pixels on the left, 10 above and 20 below, with 30
  // cut off the right: the left 113 x 107 of the picture at (20, 10) of 133 x 137 of
  // white. Crops that leave nothing of the width show nothing.
  const std::string room = "\\picwgoal2145\\pichgoal1605\\piccropl-300\\piccropt-150\\piccropr450\\piccropb-300";
  const struct {
    const char* Name;
    std::string Words;
    int32_t Left, Top, Width, Height, Scale;
    int32_t RoomLeft = 0, RoomTop = 0, ShownWidth = 0, ShownHeight = 0;  // with room (a shown width)
  } cases[] = {
      {"cropped", crops, 20, 10, 93, 77, 1},
      {"cropped at twice its size", crops + "\\picscalex200\\picscaley200", 20, 10, 93, 77, 2},
      {"whole at twice its size", "\\picscalex200\\picscaley200", 0, 0, 143, 107, 2},
      {"in room", room, 0, 0, 113, 107, 1, 20, 10, 133, 137},
      {"in room at twice its size", room + "\\picscalex200\\picscaley200", 0, 0, 113, 107, 2, 40, 20, 266, 274},
      {"nothing left of its width", "\\picwgoal2145\\pichgoal1605\\piccropl1500\\piccropr645", 0, 0, 0, 107, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportFixture f;
    ASSERT_EQ(f.Import("{\\rtf1 Before the picture\\par " + PeerPictureGroup(dir.string(), "L.png", c.Words) +
                       "\\par After the picture\\par}"),
              rtf_ec_OK);
    const TRgbImage part = PartOf(whole, c.Left, c.Top, c.Width, c.Height, c.Scale);
    const TRgbImage expected =
        c.ShownWidth > 0 ? InRoom(part, c.RoomLeft, c.RoomTop, c.ShownWidth, c.ShownHeight) : part;
    {
      SCOPED_TRACE("read");
      EXPECT_EQ(MaxChannelDifference(PictureOnThePage(f), expected), 0);
    }
    for (const uint32_t form : {0u, uint32_t{rpfoSaveBinary}}) {
      SCOPED_TRACE(form == 0 ? "native, text" : "native, binary");
      TImportFixture g;
      ASSERT_TRUE(f.ReadBackNative(g, form));
      EXPECT_EQ(MaxChannelDifference(PictureOnThePage(g), expected), 0);
    }
    {
      SCOPED_TRACE("RTF");
      TImportFixture h;
      ASSERT_EQ(f.ReadBackRtf(h), rtf_ec_OK);
      EXPECT_EQ(MaxChannelDifference(PictureOnThePage(h), expected), 0);
    }
  }
}
