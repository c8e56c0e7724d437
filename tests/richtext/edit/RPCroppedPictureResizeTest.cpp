// A picture that an RTF document crops, inserted into the editor in its window and resized
// by dragging its corner handle with the mouse: the window shows the same part of the
// picture at the new size (no pixel of the part cut off), the crop stays with the picture,
// and Ctrl+Z gives the old size back with the same part.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <string>

#include "RPEditorWindow.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/model/RPPictureItems.h"

namespace {

// A 30 x 12 bitmap of three bands, red, green and blue, 10 pixels wide each, as the data
// of an RTF picture (the bitmap file without its 14-byte header), in hex digits.
std::string BandsDibHex() {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(30, 12);
  TCanvas& canvas = *bitmap.Canvas();
  const TColor bands[] = {clRed, clLime, clBlue};
  for (int32_t band = 0; band < 3; ++band) {
    canvas.Brush().SetColor(bands[band]);
    canvas.FillRect(Rect(band * 10, 0, band * 10 + 10, 12));
  }
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  for (int64_t i = 14; i < stream.Size(); ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

// How many pixels of the picture's box in the window are of each band's colour, and of
// none of them.
struct TBandPixels {
  int32_t Red = 0, Green = 0, Blue = 0, Other = 0;
};

TBandPixels BandPixelsShown(TEditorWindow& w, const TRPGraphicItemInfo& picture) {
  TRPEditRPData& data = w.Data();
  data.InvalidateControl();
  QApplication::processEvents();
  const QImage image = w.Viewport().grab().toImage().convertToFormat(QImage::Format_RGB32);
  int32_t drawItem = -1;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i)
    if (data.GetItem(data.DrawItems[i]->ItemNo) == &picture) drawItem = i;
  TBandPixels pixels;
  if (drawItem < 0) return pixels;
  const TRPDrawLineInfo& d = *data.DrawItems[drawItem];
  const int32_t left = d.Left + picture.Spacing - data.GetHOffs(), top = d.Top + picture.Spacing - data.GetVOffs();
  for (int32_t y = 0; y < picture.GetImageHeight(nullptr); ++y)
    for (int32_t x = 0; x < picture.GetImageWidth(nullptr); ++x) {
      const uint32_t rgb = image.pixel(left + x, top + y) & 0xFFFFFF;
      ++(rgb == 0xFF0000 ? pixels.Red : rgb == 0x00FF00 ? pixels.Green : rgb == 0x0000FF ? pixels.Blue : pixels.Other);
    }
  return pixels;
}

// The picture's box shows the green and the blue band alone, side by side.
void ExpectTheCroppedPartShown(TEditorWindow& w, const TRPGraphicItemInfo& picture) {
  const TBandPixels shown = BandPixelsShown(w, picture);
  const int32_t width = picture.GetImageWidth(nullptr), height = picture.GetImageHeight(nullptr);
  EXPECT_EQ(shown.Red, 0);
  EXPECT_EQ(shown.Other, 0);
  EXPECT_EQ(shown.Green + shown.Blue, width * height);
  EXPECT_LE(std::abs(shown.Green - shown.Blue), height) << "the two bands within a column of each other";
}

}  // namespace

TEST(ACroppedPicture, ResizedByItsCornerHandleShowsTheSamePartAtTheNewSizeUnderX) {
  TEditorWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Show());
  w.Form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Form.Widget()));
  w.Editor.Window().SetFocus();
  // The red band cut off: 150 twips of a goal of 450, the picture's own width.
  const std::string rtf = "{\\rtf1 {\\pict\\dibitmap0\\picwgoal450\\pichgoal180\\piccropl150 " + BandsDibHex() +
                          "}\\par after the picture\\par}";
  TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int32_t>(rtf.size()));
  stream.SetPosition(0);
  ASSERT_TRUE(w.Editor.InsertRTFFromStream(stream));
  w.Editor.Format();
  TRPEditRPData& data = w.Data();
  int32_t itemNo = 0;
  while (itemNo < data.GetItemCount() && !dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(itemNo))) ++itemNo;
  ASSERT_LT(itemNo, data.GetItemCount());
  const auto& picture = static_cast<const TRPGraphicItemInfo&>(*data.GetItem(itemNo));
  const TRPPictureCrop crop = picture.Crop;
  ASSERT_FALSE(crop.Empty());
  ASSERT_EQ(picture.GetImageWidth(nullptr), 20);
  ASSERT_EQ(picture.GetImageHeight(nullptr), 12);
  {
    SCOPED_TRACE("inserted");
    ExpectTheCroppedPartShown(w, picture);
  }

  // A click on the picture selects it; its bottom-right handle dragged 20 pixels right
  // and 12 down.
  const TRPDrawLineInfo& d = *data.DrawItems[data.GetItemFirstDrawItem(itemNo)];
  w.Click(QPoint(d.Left + d.Width / 2 - data.GetHOffs(), d.Top + d.Height / 2 - data.GetVOffs()));
  ASSERT_NE(data.Resizer, nullptr);
  const TPoint handle = data.Resizer->DisplayedPoint(2);
  const QPoint at(d.Left + handle.X - data.GetHOffs(), d.Top + handle.Y - data.GetVOffs());
  w.Drag(at, at + QPoint(20, 12));
  // About twice its size in its proportions (the frame's spacing rounds the width).
  EXPECT_EQ(picture.GetImageHeight(nullptr), 24);
  EXPECT_NEAR(picture.GetImageWidth(nullptr), 40, 1);
  EXPECT_EQ(picture.Crop, crop);
  {
    SCOPED_TRACE("resized");
    ExpectTheCroppedPartShown(w, picture);
  }

  w.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(picture.GetImageWidth(nullptr), 20);
  EXPECT_EQ(picture.GetImageHeight(nullptr), 12);
  EXPECT_EQ(picture.Crop, crop);
  {
    SCOPED_TRACE("undone");
    ExpectTheCroppedPartShown(w, picture);
  }
}
