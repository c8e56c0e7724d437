// The fitted picture: a picture that fitting enlarges is held at its own size and draws,
// copies and saves the very bitmap the book model's LoadBinaryImage makes of it; any
// other fitting gives that bitmap at once.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/cFittedPicture.h"
#include "fb2/cFictionBook2.h"
#include "platform/graphics/Canvas.h"
#include "richtext/model/RPPictureItems.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// A book whose binary "p.png" is a patterned picture of width x height.
void LoadFittedPictureBook(TFictionBook2& book, int32_t width, int32_t height) {
  TStringStream stream(
      TestFB2("Fitted", "<section><p>a</p></section>", "UTF-8", PatternPngBinary("p.png", 3, width, height)));
  book.LoadFromStream(stream);
}

// "p.png" decoded at its own size, as the builder loads it.
std::unique_ptr<TBitmap> DecodedFittedPicture(const TFictionBook2& book) {
  auto picture = std::make_unique<TBitmap>();
  EXPECT_TRUE(book.LoadBinaryImage(u"p.png", *picture, 0, 0, false, 0));
  return picture;
}

// The rows of a white 24-bit bitmap with the graphic drawn at (3, 2), a margin around it.
std::vector<uint8_t> DrawnFittedPicturePixels(const TGraphic& graphic) {
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(graphic.Width() + 6, graphic.Height() + 4);
  page.Canvas()->Draw(3, 2, &graphic);
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < page.Height(); ++y)
    pixels.insert(pixels.end(), page.ScanLine(y), page.ScanLine(y) + page.BytesPerScanLine());
  return pixels;
}

std::string SavedFittedPicture(const TGraphic& graphic) {
  TStringStream stream;
  graphic.SaveToStream(stream);
  return stream.DataString();
}

TEST(FittedPicture, DrawsCopiesAndSavesTheBitmapTheBookModelMakes) {
  const struct {
    const char* Name;
    int32_t Width, Height, MaxWidth, MaxHeight;
    bool Enlarge;
    int32_t Depth;
    bool HeldSmall;
  } cases[] = {
      {"enlarged to the box's height, four grays", 32, 24, 300, 200, true, 2, true},
      {"enlarged to the box's width, black and white", 32, 24, 150, 400, true, 1, true},
      {"enlarged, its colours kept", 20, 30, 120, 100, true, 0, true},
      {"reduced into a smaller box", 64, 48, 40, 40, true, 2, false},
      {"not enlarged", 32, 24, 300, 200, false, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFictionBook2 book;
    LoadFittedPictureBook(book, c.Width, c.Height);
    TBitmap expected;
    ASSERT_TRUE(book.LoadBinaryImage(u"p.png", expected, c.MaxWidth, c.MaxHeight, c.Enlarge, c.Depth));
    const std::unique_ptr<TGraphic> picture =
        TFittedPicture::Fit(DecodedFittedPicture(book), c.MaxWidth, c.MaxHeight, c.Enlarge, c.Depth);
    EXPECT_EQ(dynamic_cast<const TFittedPicture*>(picture.get()) != nullptr, c.HeldSmall);
    EXPECT_EQ(dynamic_cast<const TBitmap*>(picture.get()) == nullptr, c.HeldSmall);
    ASSERT_EQ(picture->Width(), expected.Width());
    ASSERT_EQ(picture->Height(), expected.Height());
    EXPECT_EQ(DrawnFittedPicturePixels(*picture), DrawnFittedPicturePixels(expected));
    EXPECT_EQ(SavedFittedPicture(*picture), SavedFittedPicture(expected));
    TBitmap copy;
    copy.Assign(*picture);
    EXPECT_EQ(copy.PixelFormat(), expected.PixelFormat());
    EXPECT_EQ(SavedFittedPicture(copy), SavedFittedPicture(expected));
    // A copy through the picture's own class draws the same.
    const std::unique_ptr<TGraphic> classCopy = CopyRPGraphic(*picture);
    EXPECT_EQ(DrawnFittedPicturePixels(*classCopy), DrawnFittedPicturePixels(expected));
  }
}

// A 32 x 32 picture enlarged to a 600 x 800 page shows 600 x 600 pixels: held, and
// copied, it costs its own pixels only.
TEST(FittedPicture, HoldsAnEnlargedPictureAtItsOwnSize) {
  TFictionBook2 book;
  LoadFittedPictureBook(book, 32, 32);
  std::unique_ptr<TBitmap> decoded = DecodedFittedPicture(book);
  const TAllocationMeter meter;
  const std::unique_ptr<TGraphic> picture = TFittedPicture::Fit(std::move(decoded), 600, 800, true, 2);
  const std::unique_ptr<TGraphic> copy = CopyRPGraphic(*picture);
  EXPECT_EQ(copy->Width(), 600);
  EXPECT_EQ(copy->Height(), 600);
  // The copy's 32 x 32 x 3 bytes and the objects; a shown bitmap is 600 x 600 x 3.
  EXPECT_LT(meter.PeakLiveBytes(), 8 * 1024);
}

// A 400 x 300 picture reduced to 100 x 75 in black and white keeps those 1-bit pixels
// only, not the room of the picture it was made from.
TEST(FittedPicture, APictureReducedIntoASmallerBoxHoldsItsShownPixelsOnly) {
  TFictionBook2 book;
  LoadFittedPictureBook(book, 400, 300);
  const TAllocationMeter meter;
  const std::unique_ptr<TGraphic> picture = TFittedPicture::Fit(DecodedFittedPicture(book), 100, 100, true, 1);
  ASSERT_NE(dynamic_cast<const TBitmap*>(picture.get()), nullptr);
  EXPECT_EQ(picture->Width(), 100);
  EXPECT_EQ(picture->Height(), 75);
  // 75 rows of 16 bytes, and the objects; the picture decoded took 400 x 300 x 3 bytes.
  EXPECT_LT(meter.LiveBytesNow(), 4 * 1024);
}

// A stored document names the picture by the bitmap's class and holds the bitmap shown,
// so that a reader of bitmaps reads that bitmap; a document stored under the picture's
// own name before reads back by that name too, showing the same.
TEST(FittedPicture, IsStoredAsTheBitmapItShows) {
  TFictionBook2 book;
  LoadFittedPictureBook(book, 12, 9);
  const TFittedPicture picture(DecodedFittedPicture(book), 48, 48, true, 2);
  EXPECT_EQ(picture.StoredClass(), &TBitmap::ClassInfo);
  for (const char* className : {TBitmap::ClassInfo.ClassName, TFittedPicture::ClassInfo.ClassName}) {
    SCOPED_TRACE(className);
    const TGraphicClass found = FindGraphicClass(className);
    ASSERT_NE(found, nullptr);
    TStringStream stored(SavedFittedPicture(picture));
    const std::unique_ptr<TGraphic> read = found->Create();
    read->LoadFromStream(stored);
    EXPECT_EQ(read->Width(), 48);
    EXPECT_EQ(read->Height(), 36);
    EXPECT_EQ(DrawnFittedPicturePixels(*read), DrawnFittedPicturePixels(picture));
  }
}

TEST(FittedPicture, KeepsItsSizeAndTakesOtherPicturesAsTheyAre) {
  TFictionBook2 book;
  LoadFittedPictureBook(book, 16, 8);
  TFittedPicture picture(DecodedFittedPicture(book), 64, 64, true, 2);
  ASSERT_EQ(picture.Width(), 64);
  ASSERT_EQ(picture.Height(), 32);
  for (const auto resize : {&TGraphic::SetWidth, &TGraphic::SetHeight}) {
    try {
      (picture.*resize)(10);
      ADD_FAILURE() << "resized";
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_STREQ(e.what(), "Cannot change the size of a fitted picture");
    }
  }
  EXPECT_EQ(picture.Width(), 64);

  // A bitmap file, or any other graphic, is shown as it is.
  TBitmap plain;
  plain.SetPixelFormat(pf24bit);
  plain.SetSize(5, 7);
  plain.SetPixelColor(1, 2, clRed);
  TStringStream file;
  plain.SaveToStream(file);
  file.SetPosition(0);
  picture.LoadFromStream(file);
  EXPECT_EQ(DrawnFittedPicturePixels(picture), DrawnFittedPicturePixels(plain));
  picture.Assign(DecodedFittedPicture(book).get());
  EXPECT_EQ(picture.Width(), 16);
  EXPECT_EQ(picture.Height(), 8);
  picture.Clear();
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.Width(), 0);
}

}  // namespace
