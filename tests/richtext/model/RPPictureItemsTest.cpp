/*
 * Exercises the picture items of the rich-text model: creation and copying through the item
 * registry, sizes from stretching and spacing, boolean queries, the property-line save and read
 * round trip, screen painting with its frames, animator handling, palette copies, and printing
 * onto bitmaps, including huge boxes, crops and splitting into parts. Most checks turn bitmaps
 * into rows of colour letters, with '.' for white, so an expected picture can be written inline.
 * The fixture gives each frame colour a distinct letter. Its destructor clears the global animator
 * updater, so one test's updater never reaches later tests.
 */
#include "richtext/model/RPPictureItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RPPictureTestData.h"
#include "RPTestCanvas.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Streams.h"
#include "platform/graphics/JpegImage.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPStyle.h"

namespace {

// An animation that marks where it drew its frame.
class TFakeAnimator : public IRPPictureAnimator {
public:
  // Rebinds is optional: with null, Rebind counts nothing.
  explicit TFakeAnimator(int32_t* rebinds = nullptr) : Rebinds(rebinds) {}
  // Fills the single pixel at (x, y) with fuchsia, so a test sees exactly where the item asked the
  // animator to draw, as an 'F' in the letter rows.
  void Draw(TCanvas& canvas, int32_t x, int32_t y) override {
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(Bounds(x, y, 1, 1));
  }
  // Counts each rebind, so the take-over test can check that moving the animator to another item
  // rebinds it exactly once.
  void Rebind(TRPGraphicItemInfo&) override {
    if (Rebinds) ++*Rebinds;
  }
  // Not owned: it points at the caller's counter, which must outlive the animator.
  int32_t* Rebinds;
};

// Shared fixture: one style sheet whose frame colours identify which frame a paint drew.
class RPPictureItemsTest : public ::testing::Test {
protected:
  // Blue, lime and red give the focused selection, unfocused selection and current-item frames
  // different letters, so the paint cases can tell them apart.
  RPPictureItemsTest() {
    Sheet.SelColor = clBlue;
    Sheet.InactiveSelColor = clLime;
    Sheet.CurrentItemColor = clRed;
  }
  // The animator test installs an updater that captures a local counter by reference; leaving it
  // set would call into a dead stack frame from later tests.
  ~RPPictureItemsTest() override { SetRPAnimatorUpdater(nullptr); }
  TRPStyle Sheet{nullptr};
};

// The registry must map each picture style number to its class, and a copy must carry every copied
// field.
TEST_F(RPPictureItemsTest, RegistryCreatesAndCopiesPictures) {
  auto picture = CreateItemByStyleNo(rpkindPicture, nullptr);
  ASSERT_EQ(picture->ItemClass(), &TRPGraphicItemInfo::ClassInfo);
  EXPECT_EQ(picture->StyleNo, rpkindPicture);
  auto hot = CreateItemByStyleNo(rpkindHotPicture, nullptr);
  ASSERT_EQ(hot->ItemClass(), &TRPHotGraphicItemInfo::ClassInfo);
  EXPECT_EQ(hot->StyleNo, rpkindHotPicture);

  // Every field gets a non-default value, so any field the copy drops fails its own expectation.
  TRPHotGraphicItemInfo source(nullptr, Picture({"RG", "BK"}), rpvaAbsMiddle);
  source.ImageCopy = Picture({"KK", "KK"});
  source.Alt = "alt";
  source.ImageFileName = "a.bmp";
  source.ImageWidth = 4;
  source.ImageHeight = 6;
  source.NoHTMLImageSize = true;
  source.Resizable = false;
  source.Interval = 50;  // not copied
  source.Spacing = 3;
  source.MinHeightOnPage = 10;
  // The copy is made through the registry, so it must come back as a hot picture, not a plain one.
  auto copy = CreateItemCopy(source, nullptr, false);
  auto* picCopy = dynamic_cast<TRPHotGraphicItemInfo*>(copy.get());
  ASSERT_NE(picCopy, nullptr);
  EXPECT_EQ(picCopy->StyleNo, rpkindHotPicture);
  EXPECT_EQ(picCopy->VAlign, rpvaAbsMiddle);
  EXPECT_EQ(picCopy->Alt, "alt");
  EXPECT_EQ(picCopy->ImageFileName, "a.bmp");
  EXPECT_EQ(picCopy->ImageWidth, 4);
  EXPECT_EQ(picCopy->ImageHeight, 6);
  EXPECT_TRUE(picCopy->NoHTMLImageSize);
  EXPECT_FALSE(picCopy->Resizable);
  EXPECT_EQ(picCopy->Interval, 0);
  EXPECT_EQ(picCopy->Spacing, 3);
  EXPECT_EQ(picCopy->MinHeightOnPage, 10);
  ASSERT_NE(picCopy->Image, nullptr);
  ASSERT_NE(picCopy->Image.get(), source.Image.get());  // an own copy
  EXPECT_EQ(picCopy->Image->ClassType(), &TBitmap::ClassInfo);
  // Pixel-by-pixel comparison: the separate image must still hold the same "RG"/"BK" content.
  EXPECT_EQ(Pixels(static_cast<const TBitmap&>(*picCopy->Image)), Pixels(static_cast<const TBitmap&>(*source.Image)));
  ASSERT_NE(picCopy->ImageCopy, nullptr);
  // The palette copy is duplicated too; its top-left pixel is black, as in the "KK" source.
  EXPECT_EQ(static_cast<const TBitmap&>(*picCopy->ImageCopy).PixelColor(0, 0), clBlack);

  // Copying from itself keeps the images.
  picCopy->CopyPropertiesFrom(*picCopy);
  // Copying onto itself must not free the image before reading it; a width of 2 shows the original
  // 2 x 2 image survived.
  ASSERT_NE(picCopy->Image, nullptr);
  EXPECT_EQ(picCopy->Image->Width(), 2);
}

// One sizing case: the stretch and spacing put in, and the sizes each getter must return.
struct TSizeCase {
  const char* Name;
  int32_t ImageWidth, ImageHeight, Spacing;
  int32_t WantImageWidth, WantImageHeight, WantWidth, WantHeight, WantMinWidth300Dpi;
};

// Width is image width plus twice the spacing, and the minimum width scales that whole width to
// the device: in the first case 30 + 2 x 1 = 32, and MulDiv(32, 300, 96) = 100; without spacing 30
// x 300 / 96 = 93.75 rounds to 94.
TEST_F(RPPictureItemsTest, SizesFollowStretchingAndSpacing) {
  // The image is 30 x 20; the minimal width at 300 device pixels per inch is
  // MulDiv(width, 300, 96).
  const TSizeCase cases[] = {
      {"own size", 0, 0, 1, 30, 20, 32, 22, 100},
      {"negative means own", -5, -1, 0, 30, 20, 30, 20, 94},
      {"stretched", 60, 10, 2, 60, 10, 64, 14, 200},
      {"stretched in width only", 48, 0, 0, 48, 20, 48, 20, 150},
  };
  // A 300-pixels-per-inch device; with a null resolution, GetMinWidth returns the screen width
  // unchanged.
  TRPResolution printer;
  printer.DevicePpiX = printer.DevicePpiY = 300;
  for (const TSizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Twenty rows of thirty 'R' give a red 30 x 20 bitmap.
    TRPGraphicItemInfo item(nullptr, Picture(std::vector<std::string>(20, std::string(30, 'R'))), rpvaBaseline);
    item.ImageWidth = c.ImageWidth;
    item.ImageHeight = c.ImageHeight;
    item.Spacing = c.Spacing;
    EXPECT_EQ(item.GetImageWidth(nullptr), c.WantImageWidth);
    EXPECT_EQ(item.GetImageHeight(nullptr), c.WantImageHeight);
    EXPECT_EQ(item.GetWidth(), c.WantWidth);
    EXPECT_EQ(item.GetHeight(), c.WantHeight);
    EXPECT_EQ(item.GetMinWidth(nullptr, nullptr, nullptr), c.WantWidth);
    EXPECT_EQ(item.GetMinWidth(&printer, nullptr, nullptr), c.WantMinWidth300Dpi);
    // The descent equals the spacing, so the spacing below the image hangs under the baseline.
    EXPECT_EQ(item.GetDescent(), c.Spacing);
  }
}

// A picture with no image, or an empty one, measures as its spacing alone and draws nothing.
TEST_F(RPPictureItemsTest, PictureWithoutOrWithEmptyImageMeasuresItsSpacing) {
  TRPGraphicItemInfo none(nullptr);
  // Without an image only the spacing on both sides is left, giving 2 x 2.
  EXPECT_EQ(none.GetWidth(), 2);
  EXPECT_EQ(none.GetHeight(), 2);
  EXPECT_FALSE(none.GetBoolValue(rpibqHasContent));
  EXPECT_FALSE(none.GetBoolValue(rpibqResizable));
  TRPGraphicItemInfo empty(nullptr, std::make_unique<TBitmap>(), rpvaBaseline);
  EXPECT_EQ(empty.GetImageWidth(nullptr), 0);
  EXPECT_EQ(empty.GetImageHeight(nullptr), 0);
  // Nothing drawn, on the screen or on a page.
  auto page = WhitePage(4, 4);
  // No spacing, so the empty image would start at the page corner if anything were drawn.
  empty.Spacing = 0;
  empty.Paint(0, 0, *page->Canvas(), 0, Sheet);
  none.Paint(0, 0, *page->Canvas(), 0, Sheet);
  empty.PrintPicture(*page->Canvas(), Bounds(0, 0, 4, 4), false);
  none.PrintPicture(*page->Canvas(), Bounds(0, 0, 4, 4), false);
  // Every pixel of the 4 x 4 page is still white after all four calls.
  EXPECT_EQ(Letters(*page), std::vector<std::string>(4, "...."));
}

// Default answers of a plain picture, how Resizable and Animator change them, and the link answers
// of a hot picture.
TEST_F(RPPictureItemsTest, BooleanQueries) {
  TRPGraphicItemInfo item(nullptr, Picture({"R"}), rpvaBaseline);
  EXPECT_TRUE(item.GetBoolValue(rpibqHasContent));
  EXPECT_TRUE(item.GetBoolValue(rpibqSelectAsObject));
  EXPECT_TRUE(item.GetBoolValue(rpibqResetsFontCache));
  EXPECT_TRUE(item.GetBoolValue(rpibqResizable));
  EXPECT_FALSE(item.GetBoolValue(rpibqLive));
  EXPECT_FALSE(item.GetBoolValue(rpibqWholeLine));
  // A plain picture asks to be printed as a bitmap.
  EXPECT_TRUE(item.GetBoolValueEx(rpibqxPrintAsBitmap, nullptr));
  EXPECT_FALSE(item.GetBoolValueEx(rpibqxJump, nullptr));
  item.Resizable = false;
  EXPECT_FALSE(item.GetBoolValue(rpibqResizable));
  // Any animator makes the item live.
  item.Animator = std::make_unique<TFakeAnimator>();
  EXPECT_TRUE(item.GetBoolValue(rpibqLive));

  TRPHotGraphicItemInfo hot(nullptr, Picture({"R"}), rpvaBaseline);
  // A hot picture answers as a link (jump, focusable, jump cursor) but asks for no repaint on
  // hover.
  for (TRPItemBoolQueryEx q : {rpibqxJump, rpibqxFocusable, rpibqxJumpCursor})
    EXPECT_TRUE(hot.GetBoolValueEx(q, nullptr));
  EXPECT_FALSE(hot.GetBoolValueEx(rpibqxHoverRepaint, nullptr));
  TJumpRecordingData data;
  hot.JumpID = 7;
  // The hot picture records its JumpID; the plain one records nothing, so exactly one jump, 7, is
  // logged.
  hot.ExecuteJump(&data);
  item.ExecuteJump(&data);  // a plain picture is no link
  EXPECT_EQ(data.Jumps, std::vector<int32_t>{7});
}

// Saving writes one "name=value" line per set property in a fixed order, and reading those lines
// restores every field.
TEST_F(RPPictureItemsTest, PropertiesRoundTripThroughPropertyLines) {
  auto bitmap = Picture({"RG"});
  // Transparency lives on the bitmap, so it is saved as the transparent, tmode and tcolor lines.
  bitmap->SetTransparent(true);
  bitmap->SetTransparentMode(tmFixed);
  bitmap->SetTransparentColor(clLime);
  TRPGraphicItemInfo item(nullptr, std::move(bitmap), rpvaBaseline);
  item.Hint = "tip";
  item.Resizable = false;
  item.ImageWidth = 40;
  item.ImageHeight = 30;
  item.MinHeightOnPage = 12;
  item.NoHTMLImageSize = true;
  item.Interval = 100;
  item.ImageFileName = "pics/a.png";
  item.Alt = "a picture";
  item.Spacing = 0;
  TMemoryStream stream;
  item.SaveRPFProperties(stream);
  const std::string text(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  // Lines end in CR LF; tcolor is clLime written as a decimal integer.
  EXPECT_EQ(text,
            "hint=tip\r\nspacing=0\r\nresizable=0\r\nwidth=40\r\nheight=30\r\nminheightonpage=12\r\nnohtmlsize=1\r\n"
            "ainterval=100\r\ntransparent=1\r\ntmode=1\r\ntcolor=65280\r\nfilename=pics/a.png\r\nalt=a picture\r\n");
  // The count matches the thirteen lines written.
  EXPECT_EQ(item.GetRPFPropertyCount(), 13);

  TRPGraphicItemInfo back(nullptr, Picture({"RG"}), rpvaBaseline);
  // Each CR LF-terminated piece is fed without its terminator; the text ends with CR LF, so the
  // last line is read and nothing is left over.
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    back.ReadRPFPropertyLine(AnsiStringView(text).substr(start, end - start));
  EXPECT_EQ(back.Hint, "tip");
  EXPECT_EQ(back.Spacing, 0);
  EXPECT_FALSE(back.Resizable);
  EXPECT_EQ(back.ImageWidth, 40);
  EXPECT_EQ(back.ImageHeight, 30);
  EXPECT_EQ(back.MinHeightOnPage, 12);
  EXPECT_TRUE(back.NoHTMLImageSize);
  EXPECT_EQ(back.Interval, 100);
  EXPECT_EQ(back.ImageFileName, "pics/a.png");
  EXPECT_EQ(back.Alt, "a picture");
  // The restored transparency lands on back's own bitmap, which must be a TBitmap for this cast.
  const auto& backBitmap = static_cast<const TBitmap&>(*back.Image);
  EXPECT_TRUE(backBitmap.Transparent());
  EXPECT_EQ(backBitmap.TransparentMode(), tmFixed);
  EXPECT_EQ(backBitmap.TransparentColor(), clLime);

  // A plain picture writes only "resizable" when it is not; the count follows.
  TRPGraphicItemInfo plain(nullptr, Picture({"R"}), rpvaBaseline);
  // With every property at its default, not even the "resizable" line is counted.
  EXPECT_EQ(plain.GetRPFPropertyCount(), 0);
}

// Transparency codes are refused for a graphic that is not a bitmap; other codes still go through
// the inherited handlers.
TEST_F(RPPictureItemsTest, TransparencyPropertiesNeedABitmap) {
  TRPGraphicItemInfo item(nullptr, std::make_unique<TUndrawableGraphic>(), rpvaBaseline);
  // A sentinel: only the false return is checked, whatever is left in value.
  int32_t value = -1;
  for (int32_t code : {rpipTransparent, rpipTransparentMode, rpipTransparentColor}) {
    EXPECT_FALSE(item.SetIntProperty(code, 1));
    EXPECT_FALSE(item.GetIntProperty(code, value));
  }
  EXPECT_FALSE(item.SetIntProperty(rpipVisible, 1));  // a control's property
  EXPECT_TRUE(item.SetIntProperty(rpipVShift, 5));    // inherited
  EXPECT_EQ(item.VShift, 5);
  EXPECT_TRUE(item.SetStrProperty(rpspHint, "h"));
  EXPECT_EQ(item.Hint, "h");
}

// Screen drawing: image pixels inside Spacing, then the current-item frame (red) and the
// selection frame (blue focused, lime not focused).
TEST_F(RPPictureItemsTest, PaintDrawsTheImageAndItsFrames) {
  // One paint case: the item state flags and the expected 8 x 6 letter rows.
  struct TCase {
    const char* Name;
    uint32_t State;
    std::vector<std::string> Want;
  };
  // The item is painted at (1, 1) with spacing 1, so the 2 x 2 image sits at (2, 2); the selection
  // frame fills the spacing ring (1, 1) to (4, 4), while the current-item frame lies one pixel
  // outside the item, (0, 0) to (5, 5).
  const TCase cases[] = {
      {"plain", 0, {"........", "........", "..RG....", "..BK....", "........", "........"}},
      {"selected, focused",
       rpidsSelected | rpidsFocused,
       {"........", ".BBBB...", ".BRGB...", ".BBKB...", ".BBBB...", "........"}},
      {"selected", rpidsSelected, {"........", ".GGGG...", ".GRGG...", ".GBKG...", ".GGGG...", "........"}},
      {"current", rpidsCurrent, {"RRRRRR..", "R....R..", "R.RG.R..", "R.BK.R..", "R....R..", "RRRRRR.."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRPGraphicItemInfo item(nullptr, Picture({"RG", "BK"}), rpvaBaseline);
    auto page = WhitePage(8, 6);
    // Each case paints a fresh item on a fresh white page, so no frame from an earlier case
    // remains.
    item.Paint(1, 1, *page->Canvas(), c.State, Sheet);
    EXPECT_EQ(Letters(*page), c.Want);
  }
}

// The 2 x 2 image is stretched to 4 x 2 at (0, 0); its white pixels are transparent, so yellow
// stays in the fifth column, the third row and where the image was white.
TEST_F(RPPictureItemsTest, PaintStretchesAndHonoursTransparency) {
  auto bitmap = Picture({"RW", "WB"});
  bitmap->SetTransparent(true);
  bitmap->SetTransparentMode(tmFixed);
  bitmap->SetTransparentColor(clWhite);
  TRPGraphicItemInfo item(nullptr, std::move(bitmap), rpvaBaseline);
  item.Spacing = 0;
  item.ImageWidth = 4;
  item.ImageHeight = 2;
  auto page = WhitePage(5, 3);
  // Yellow, not white, so transparent pixels can be told from white image pixels.
  page->Canvas()->Brush().SetColor(clYellow);
  page->Canvas()->FillRect(TRect{0, 0, 5, 3});
  item.Paint(0, 0, *page->Canvas(), 0, Sheet);
  EXPECT_EQ(Letters(*page), (std::vector<std::string>{"RRYYY", "YYBBY", "YYYYY"}));
}

// A palette copy is drawn instead of the image, opaquely: its white pixel overwrites the yellow,
// and the image's red never shows.
TEST_F(RPPictureItemsTest, PaintBlitsABitmapCopyWithoutTransparency) {
  auto bitmap = Picture({"RW"});
  bitmap->SetTransparent(true);
  TRPGraphicItemInfo item(nullptr, std::move(bitmap), rpvaBaseline);
  item.Spacing = 0;
  auto copy = Picture({"KW"});
  copy->SetTransparent(true);  // ignored: the copy is blitted
  item.ImageCopy = std::move(copy);
  auto page = WhitePage(4, 2);
  page->Canvas()->Brush().SetColor(clYellow);
  page->Canvas()->FillRect(TRect{0, 0, 4, 2});
  item.Paint(0, 0, *page->Canvas(), 0, Sheet);
  item.ImageWidth = 4;  // stretched: the copy fills 4 x 1
  // The second paint stretches "KW" to four pixels, giving "KK..".
  item.Paint(0, 1, *page->Canvas(), 0, Sheet);
  EXPECT_EQ(Letters(*page), (std::vector<std::string>{"K.YY", "KK.."}));
}

// A graphic that raises while drawing leaves its place empty but framed; an animator draws in
// place of the image.
TEST_F(RPPictureItemsTest, PaintSkipsAGraphicThatRaisesAndDrawsTheAnimatorFrame) {
  TRPGraphicItemInfo item(nullptr, std::make_unique<TUndrawableGraphic>(), rpvaBaseline);
  auto page = WhitePage(6, 4);
  // Paint must catch the graphic's exception instead of letting it escape.
  EXPECT_NO_THROW(item.Paint(0, 0, *page->Canvas(), rpidsSelected | rpidsFocused, Sheet));
  // The frame still marks the selection around the empty place (3 x 2 + spacing).
  EXPECT_EQ(Letters(*page), (std::vector<std::string>{"BBBBB.", "B...B.", "B...B.", "BBBBB."}));

  // Only the 'F' at (1, 1), inside the spacing, appears; the red image is not drawn while an
  // animator is set.
  TRPGraphicItemInfo animated(nullptr, Picture({"RR"}), rpvaBaseline);
  animated.Animator = std::make_unique<TFakeAnimator>();
  auto animatedPage = WhitePage(4, 3);
  animated.Paint(0, 0, *animatedPage->Canvas(), 0, Sheet);
  EXPECT_EQ(Letters(*animatedPage), (std::vector<std::string>{"....", ".F..", "...."}));
}

// Without an updater a document's animator is freed; with one, inserting and taking over call it;
// moving to the undo list drops the animator and the palette copy.
TEST_F(RPPictureItemsTest, AnimatorFollowsTheUpdaterAndMovesToACopy) {
  TJumpRecordingData data;
  TRPGraphicItemInfo item(nullptr, Picture({"R"}), rpvaBaseline);
  item.Animator = std::make_unique<TFakeAnimator>();
  item.UpdateAnimator(nullptr);  // no document: kept
  EXPECT_NE(item.Animator, nullptr);
  item.UpdateAnimator(&data);  // nothing animates documents: freed
  EXPECT_EQ(item.Animator, nullptr);

  int32_t updates = 0;
  // Counts each call and creates an animator only when none is set.
  SetRPAnimatorUpdater([&](TRPGraphicItemInfo& picture, TCustomRPData&) {
    ++updates;
    if (!picture.Animator) picture.Animator = std::make_unique<TFakeAnimator>();
  });
  item.Inserted(&data, 0);  // inserting updates the animator
  EXPECT_EQ(updates, 1);
  ASSERT_NE(item.Animator, nullptr);

  int32_t rebinds = 0;
  item.Animator = std::make_unique<TFakeAnimator>(&rebinds);
  TRPGraphicItemInfo copy(nullptr, Picture({"R"}), rpvaBaseline);
  // Takes over the animator: the source loses it, the destination rebinds it once and runs the
  // updater a second time.
  copy.TakeOverAnimator(item, &data);
  EXPECT_EQ(item.Animator, nullptr);
  EXPECT_NE(copy.Animator, nullptr);
  EXPECT_EQ(rebinds, 1);
  EXPECT_EQ(updates, 2);
  copy.ImageCopy = Picture({"K"});
  // Going to the undo list frees both the animator and the palette copy.
  copy.MovingToUndoList(0, nullptr);
  EXPECT_EQ(copy.Animator, nullptr);
  EXPECT_EQ(copy.ImageCopy, nullptr);
}

// Palette copies keep the image's class unless asked otherwise, are reused unless renewal is
// requested, and vanish when no palette is given.
TEST_F(RPPictureItemsTest, PaletteCopiesAreMadeOfTheImageClass) {
  TLogPalette gray;
  // A three-entry gray palette.
  gray.palPalEntry = {{0, 0, 0, 0}, {128, 128, 128, 0}, {255, 255, 255, 0}};
  TRPGraphicItemInfo item(nullptr, Picture({"RW"}), rpvaBaseline);
  // Creating copies makes an ImageCopy of the same class as the image, carrying a palette.
  item.UpdatePaletteInfo(rppaCreateCopies, false, nullptr, &gray);
  ASSERT_NE(item.ImageCopy, nullptr);
  EXPECT_EQ(item.ImageCopy->ClassType(), &TBitmap::ClassInfo);
  EXPECT_NE(item.ImageCopy->Palette(), nullptr);
  const TGraphic* first = item.ImageCopy.get();
  item.UpdatePaletteInfo(rppaCreateCopies, false, nullptr, &gray);  // kept
  EXPECT_EQ(item.ImageCopy.get(), first);
  item.UpdatePaletteInfo(rppaCreateCopies, true, nullptr, &gray);  // renewed
  EXPECT_NE(item.ImageCopy, nullptr);
  item.UpdatePaletteInfo(rppaCreateCopies, false, nullptr, nullptr);  // no palette: no copy
  EXPECT_EQ(item.ImageCopy, nullptr);
  // Assigning the palette sets it on the image itself and leaves no copy.
  item.UpdatePaletteInfo(rppaAssignPalette, false, nullptr, &gray);
  EXPECT_EQ(item.ImageCopy, nullptr);
  EXPECT_NE(item.Image->Palette(), nullptr);

  auto jpeg = std::make_unique<TJPEGImage>();
  TFileStream file(QF_TEST_DATA_DIR "/fuzz/jpeg_image/gray.jpg", fmOpenRead);
  jpeg->LoadFromStream(file);
  TRPGraphicItemInfo photo(nullptr, std::move(jpeg), rpvaBaseline);
  // The extended mode turns the JPEG copy into a bitmap of the image's width; plain creation with
  // renewal then makes a JPEG copy again.
  photo.UpdatePaletteInfo(rppaCreateCopiesEx, false, nullptr, &gray);
  ASSERT_NE(photo.ImageCopy, nullptr);
  EXPECT_EQ(photo.ImageCopy->ClassType(), &TBitmap::ClassInfo);
  EXPECT_EQ(photo.ImageCopy->Width(), photo.Image->Width());
  photo.UpdatePaletteInfo(rppaCreateCopies, true, nullptr, &gray);
  ASSERT_NE(photo.ImageCopy, nullptr);
  EXPECT_EQ(photo.ImageCopy->ClassType(), &TJPEGImage::ClassInfo);
}

// Printing onto the page painter's bitmap, at 24 and at 1 bit per pixel: the whole
// picture, or a part of it whose other rows lie above and below the bitmap.
TEST_F(RPPictureItemsTest, PrintPictureDrawsTheRowsOfItsBoxThatTheBitmapHolds) {
  // The same checks for a 24-bit and a 1-bit target, since the drawing path may differ by pixel
  // format.
  for (TPixelFormat format : {pf24bit, pf1bit}) {
    SCOPED_TRACE(format == pf1bit ? "1 bit" : "24 bits");
    // A 2 x 6 picture whose rows are all different, so any row shift shows.
    TRPGraphicItemInfo item(nullptr, Picture({"KW", "WK", "KK", "WW", "KW", "WK"}), rpvaBaseline);
    TBitmap whole;
    whole.SetPixelFormat(format);
    whole.SetSize(2, 6);
    item.PrintPicture(*whole.Canvas(), Bounds(0, 0, 2, 6), false);
    EXPECT_EQ(Letters(whole), (std::vector<std::string>{"K.", ".K", "KK", "..", "K.", ".K"}));
    TBitmap part;
    part.SetPixelFormat(format);
    part.SetSize(2, 2);
    // The box starts three rows above the 2 x 2 bitmap, so its rows 0 and 1 show picture rows 3
    // ("WW") and 4 ("KW").
    item.PrintPicture(*part.Canvas(), Bounds(0, -3, 2, 6), false);  // rows 3 and 4
    EXPECT_EQ(Letters(part), (std::vector<std::string>{"..", "K."}));
  }
}

// A 2 x 2 picture stretched to 6 x 4 turns each pixel into a 3 x 2 block; only transparent white
// lets the page below show through.
TEST_F(RPPictureItemsTest, PrintPictureStretchesThePictureOverItsBox) {
  auto bitmap = Picture({"KW", "WK"});
  bitmap->SetTransparent(true);
  bitmap->SetTransparentMode(tmFixed);
  bitmap->SetTransparentColor(clWhite);
  TRPGraphicItemInfo item(nullptr, std::move(bitmap), rpvaBaseline);
  item.ImageWidth = 6;
  item.ImageHeight = 4;
  // What lies below shows through the transparent pixels, whatever the picture's own size.
  auto page = Picture({"YYYGGG", "YYYGGG", "BBBRRR", "BBBRRR"});
  item.PrintPicture(*page->Canvas(), Bounds(0, 0, 6, 4), false);
  EXPECT_EQ(Letters(*page), (std::vector<std::string>{"KKKGGG", "KKKGGG", "BBBKKK", "BBBKKK"}));

  TRPGraphicItemInfo opaque(nullptr, Picture({"KW", "WK"}), rpvaBaseline);
  auto other = Picture({"YYYGGG", "YYYGGG", "BBBRRR", "BBBRRR"});
  opaque.PrintPicture(*other->Canvas(), Bounds(0, 0, 6, 4), false);
  // Without transparency the white pixels print as white over the coloured page.
  EXPECT_EQ(Letters(*other), (std::vector<std::string>{"KKK...", "KKK...", "...KKK", "...KKK"}));

  // A preview with a palette copy stretches the copy instead.
  opaque.ImageCopy = Picture({"RB"});
  auto preview = Picture({"YYYYYY", "YYYYYY", "YYYYYY", "YYYYYY"});
  // The preview flag picks the copy "RB", stretched to 6 x 4 as three red and three blue columns.
  opaque.PrintPicture(*preview->Canvas(), Bounds(0, 0, 6, 4), true);
  EXPECT_EQ(Letters(*preview), (std::vector<std::string>(4, "RRRBBB")));
}

// A box of 20,000 x 20,000 pixels seen through a bitmap of 4 x 3: the bitmap shows the
// pixels of the picture scaled to the box at their place, each picture pixel 5,000 wide.
TEST_F(RPPictureItemsTest, PrintPictureOfAHugeBoxShowsThePartTheBitmapHolds) {
  // A 4 x 4 picture in a box of 20,000 squared: each picture pixel covers 5,000 box pixels per
  // axis.
  TRPGraphicItemInfo item(nullptr, Picture({"RGBK", "KBGR", "YYKK", "RRRR"}), rpvaBaseline);
  struct TCase {
    const char* Name;
    TPoint BoxAt;
    std::vector<std::string> Shown;
  };
  // At -4998, bitmap columns 0 and 1 are box columns 4998 and 4999 (picture column 0) and columns
  // 2 and 3 are 5000 and 5001 (column 1); rows likewise give "RG" twice, then "KB".
  const TCase cases[] = {
      {"its top-left corner", {0, 0}, {"RRRR", "RRRR", "RRRR"}},
      {"where four pixels meet", {-4998, -4998}, {"RRGG", "RRGG", "KKBB"}},
      {"its bottom-right corner", {-19996, -19997}, {"RRRR", "RRRR", "RRRR"}},
      {"across its middle", {-9998, -4999}, {"GGBB", "BBGG", "BBGG"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto page = WhitePage(4, 3);
    // The box's origin is shifted by BoxAt, so the 4 x 3 bitmap sees the box pixels starting at
    // -BoxAt.
    item.PrintPicture(*page->Canvas(), Bounds(c.BoxAt.X, c.BoxAt.Y, 20000, 20000), false);
    EXPECT_EQ(Letters(*page), c.Shown);
  }
}

// A page paints nothing below a picture that says it covers its box: whatever it says so
// of, printing it over a page of yellow leaves no yellow. An opaque bitmap covers its box
// uncropped and with sides cut off; room a crop adds beside it, a crop that leaves
// nothing of an axis (or cuts a side past the whole), and a transparent colour leave what
// lies below showing, so it says it does not.
TEST_F(RPPictureItemsTest, APictureSaysItCoversItsBoxOnlyWhenPrintingHidesAllBelowIt) {
  // One crop case: crop sides, whether white is transparent, and the expected cover answer.
  struct TCase {
    const char* Name;
    TRPPictureCrop Crop;
    bool Transparent;
    bool Covers;
  } const cases[] = {
      {"uncropped", {}, false, true},
      {"sides cut off", {25'000, 10'000, 25'000, 40'000}, false, true},
      {"room added left", {-50'000, 0, 0, 0}, false, false},
      {"room added below", {0, 0, 0, -25'000}, false, false},
      {"nothing left of the width", {60'000, 0, 50'000, 0}, false, false},
      {"a side cut past the whole", {0, 150'000, 0, 0}, false, false},
      {"a transparent colour", {}, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto bitmap = Picture({"KWRG", "WKBK"});
    if (c.Transparent) {
      bitmap->SetTransparent(true);
      bitmap->SetTransparentMode(tmFixed);
      bitmap->SetTransparentColor(clWhite);
    }
    TRPGraphicItemInfo item(nullptr, std::move(bitmap), rpvaBaseline);
    item.Crop = c.Crop;
    // The cover answer must agree with what printing over yellow really shows.
    EXPECT_EQ(item.PrintCoversItsBox(false), c.Covers);
    auto page = Picture(std::vector<std::string>(4, "YYYYYYYY"));
    item.PrintPicture(*page->Canvas(), Bounds(0, 0, 8, 4), false);
    const std::vector<std::string> shown = Letters(*page);
    // True when any yellow pixel survives anywhere on the page.
    const bool yellowLeft = std::any_of(shown.begin(), shown.end(),
                                        [](const std::string& row) { return row.find('Y') != std::string::npos; });
    EXPECT_EQ(yellowLeft, !c.Covers) << ::testing::PrintToString(shown);
  }
}

// Splitting across pages needs a minimum height, and no stretch to a height other than the
// picture's own.
TEST_F(RPPictureItemsTest, PrintsInPartsOnlyWithMinHeightAndNoVerticalStretch) {
  struct TCase {
    const char* Name;
    int32_t MinHeightOnPage, ImageHeight;
    bool Want;
  };
  const TCase cases[] = {
      {"no minimum height", 0, 0, false},
      {"minimum height", 100, 0, true},
      {"stretched to its own height", 100, 400, true},
      {"stretched vertically", 100, 300, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A 1 x 400 picture, so an ImageHeight of 400 is its own height and counts as no vertical
    // stretch.
    TRPGraphicItemInfo item(nullptr, Picture(std::vector<std::string>(400, "K")), rpvaBaseline);
    item.MinHeightOnPage = c.MinHeightOnPage;
    item.ImageHeight = c.ImageHeight;
    EXPECT_EQ(item.PrintsInParts(), c.Want);
  }
}

}  // namespace
