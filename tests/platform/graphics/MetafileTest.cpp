// TMetafile: header sizes, saving back, rejecting damaged files, and playing hand-made
// records (mapping modes, world transforms, clipping) onto a bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "MetafileBuilder.h"
#include "MetafileHostile.h"
#include "MetafileInspect.h"
#include "MetafilePlay.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/TextDraw.h"

namespace {

// A red brush and the default pen.
TEmfBuilder RedBrushEmf() {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, kRed, 0});  // CREATEBRUSHINDIRECT: slot 1, solid, red
  emf.Rec(37, {1});              // SELECTOBJECT 1
  return emf;
}

// A red brush and no pen, so fills show exactly.
TEmfBuilder RedFillEmf() { return RedBrushEmf().Rec(37, {0x80000000 | 8}); }  // stock NULL_PEN

TWmfBuilder RedFillWmf() {
  TWmfBuilder wmf;
  wmf.Objects = 1;
  wmf.Rec(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0});  // CREATEBRUSHINDIRECT: solid, red
  wmf.Rec(0x012D, {0});                                // SELECTOBJECT 0
  return wmf;
}

// A 20-unit Arial font of an escapement (tenths of a degree) and "Wolf" drawn at (x, y) on
// its baseline, transparently.
TEmfBuilder WithTurnedText(TEmfBuilder emf, int32_t escapement, int32_t x, int32_t y) {
  return AddTurnedText(emf, u"Wolf", -20, escapement, x, y);
}

// The box of the pixels that are not white.
TRect InkBoxOf(const TBitmap& bitmap) {
  TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x)
      if (static_cast<COLORREF>(bitmap.PixelColor(x, y)) != kWhite)
        box =
            TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box;
}

}  // namespace

TEST(MetafileTest, HeaderSizesOfEachKind) {
  TWmfBuilder plain;
  plain.Rec(0x020C, {100, 200});  // SETWINDOWEXT y, x
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    bool Enhanced;
    int32_t MMWidth, MMHeight, Width, Height;
    uint16_t Inch;
  } cases[] = {
      {"placeable", TWmfBuilder().Bytes(true, 1440, 720, 1440), false, 2540, 1270, 96, 48, 1440},
      {"plain: the first window extent in pixels", plain.Bytes(false), false, 5292, 2646, 200, 100, 0},
      {"enhanced: the frame", TEmfBuilder().Bytes(2540, 1270), true, 2540, 1270, 96, 48, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(c.Bytes);
    EXPECT_EQ(m->Enhanced(), c.Enhanced);
    EXPECT_EQ(m->MMWidth(), c.MMWidth);
    EXPECT_EQ(m->MMHeight(), c.MMHeight);
    EXPECT_EQ(m->Width(), c.Width);
    EXPECT_EQ(m->Height(), c.Height);
    EXPECT_EQ(m->Inch(), c.Inch);
  }
}

TEST(MetafileTest, SavesTheLoadedBytes) {
  const std::vector<uint8_t> placeable = RedFillWmf().Rec(0x041B, {50, 50, 10, 10}).Bytes();
  const std::vector<uint8_t> enhanced = RedFillEmf().Rec(43, {10, 10, 50, 50}).Bytes();
  EXPECT_EQ(Loaded(placeable)->SavedBytes(), placeable);
  EXPECT_EQ(Loaded(enhanced)->SavedBytes(), enhanced);
  // Without a placeable header one is made from the size, at 1440 units per inch.
  const std::vector<uint8_t> plain = TWmfBuilder().Rec(0x020C, {96, 192}).Bytes(false);
  const std::vector<uint8_t> saved = Loaded(plain)->SavedBytes();
  ASSERT_EQ(saved.size(), plain.size() + 22);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 22, saved.end()), plain);
  const auto again = Loaded(saved);
  EXPECT_EQ(again->Width(), 192);
  EXPECT_EQ(again->Height(), 96);
  EXPECT_EQ(again->Inch(), 1440);
}

TEST(MetafileTest, DamagedFilesAreInvalidAndLeaveTheMetafileAsItWas) {
  const std::vector<uint8_t> emf = RedFillEmf().Rec(43, {10, 10, 50, 50}).Bytes();
  const std::vector<uint8_t> wmf = RedFillWmf().Rec(0x041B, {50, 50, 10, 10}).Bytes();
  auto patched = [](std::vector<uint8_t> bytes, size_t at, std::initializer_list<uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  };
  auto cut = [](std::vector<uint8_t> bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
  };
  const size_t emfFirstRecord = 88, wmfFirstRecord = 22 + 18;
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"no metafile", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"enhanced: cut inside a record", cut(emf, 7)},
      {"enhanced: a record of size 0", patched(emf, emfFirstRecord + 4, {0, 0, 0, 0})},
      {"enhanced: a record past the end", patched(emf, emfFirstRecord + 4, {0, 0, 0, 0x40})},
      {"enhanced: a size not a multiple of 4", patched(emf, emfFirstRecord + 4, {0x19, 0, 0, 0})},
      {"enhanced: a header longer than the file", patched(emf, 4, {0, 0, 0, 1})},
      {"enhanced: more handles than the limit", patched(emf, 56, {0xFF, 0xFF})},
      {"windows: header size not 9 words", patched(wmf, 22 + 2, {8, 0})},
      {"windows: a record past the end", patched(wmf, wmfFirstRecord, {0xFF, 0xFF, 0, 0})},
      {"windows: a record of 2 words", patched(wmf, wmfFirstRecord, {2, 0, 0, 0})},
      {"windows: cut inside a record", cut(wmf, 9)},
      {"windows: a placeable header alone", std::vector<uint8_t>(wmf.begin(), wmf.begin() + 22)},
      {"windows: placeable header with 0 units per inch", patched(wmf, 14, {0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(emf);
    m->Limits.MaxObjects = 1000;
    try {
      m->LoadFromBytes(c.Bytes);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Invalid metafile");
    }
    EXPECT_EQ(m->SavedBytes(), emf);
  }
}

TEST(MetafileTest, PlaysFiguresThroughMappingWorldTransformAndClip) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    std::vector<TPixelCheck> Checks;
  } cases[] = {
      {"rectangle with the default black pen: the outline inside the far edges",
       RedBrushEmf().Rec(43, {10, 10, 50, 50}).Bytes(),
       {{10, 30, 0}, {49, 30, 0}, {30, 10, 0}, {30, 49, 0}, {30, 30, kRed}, {50, 30, kWhite}, {9, 9, kWhite}}},
      {"world transform: scale 2 and move by 5",
       RedFillEmf()
           .Rec(35, {TEmfBuilder::Float(2), 0, 0, TEmfBuilder::Float(2), TEmfBuilder::Float(5), TEmfBuilder::Float(5)})
           .Rec(43, {0, 0, 10, 10})
           .Bytes(),
       {{5, 5, kRed}, {24, 24, kRed}, {25, 25, kWhite}, {4, 4, kWhite}}},
      {"anisotropic: window 1000 on viewport 96",
       RedFillEmf().Rec(17, {8}).Rec(9, {1000, 1000}).Rec(11, {96, 96}).Rec(43, {0, 0, 500, 500}).Bytes(),
       {{47, 47, kRed}, {49, 49, kWhite}}},
      {"isotropic: the smaller scale on both axes",
       RedFillEmf().Rec(17, {7}).Rec(9, {100, 50}).Rec(11, {96, 96}).Rec(43, {0, 0, 100, 50}).Bytes(),
       {{90, 40, kRed}, {90, 50, kWhite}}},
      {"low metric: 0.1 mm, y upwards",
       RedFillEmf().Rec(17, {2}).Rec(12, {0, 96}).Rec(43, {0, 0, 100, 100}).Bytes(),
       {{30, 60, kRed}, {30, 94, kRed}, {30, 56, kWhite}, {40, 80, kWhite}}},
      {"clip rectangle",
       RedFillEmf().Rec(30, {0, 0, 20, 96}).Rec(43, {0, 0, 96, 96}).Bytes(),
       {{19, 50, kRed}, {21, 50, kWhite}}},
      {"clip undone by restoring the saved state",
       RedFillEmf().Rec(33, {}).Rec(30, {0, 0, 20, 96}).Rec(34, {-1}).Rec(43, {0, 0, 96, 96}).Bytes(),
       {{19, 50, kRed}, {60, 50, kRed}}},
      {"polygon with a hole (poly-polygon, alternate rule)",
       RedFillEmf()
           .Rec(8, {0, 0, 0, 0, 2, 8, 4, 4, 0, 0, 90, 0, 90, 90, 0, 90, 30, 30, 60, 30, 60, 60, 30, 60})
           .Bytes(),
       {{10, 10, kRed}, {80, 80, kRed}, {45, 45, kWhite}}},
      {"windows: anisotropic window onto the picture box",
       RedFillWmf().Rec(0x0103, {8}).Rec(0x020C, {200, 200}).Rec(0x041B, {100, 100, 0, 0}).Bytes(true, 200, 200, 192),
       {{20, 20, kRed}, {46, 46, kRed}, {49, 49, kWhite}}},
      {"windows: ellipse inside its box",
       RedFillWmf().Rec(0x0418, {96, 96, 0, 0}).Bytes(true, 96, 96, 96),
       {{48, 48, kRed}, {2, 2, kWhite}, {93, 93, kWhite}}},
      {"windows: clip undone by restoring",
       RedFillWmf()
           .Rec(0x001E, {})
           .Rec(0x0416, {50, 50, 0, 0})
           .Rec(0x0127, {-1})
           .Rec(0x041B, {96, 96, 0, 0})
           .Bytes(true, 96, 96, 96),
       {{70, 70, kRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(c.Bytes);
    const auto bitmap = Played(*m);
    for (const TPixelCheck& check : c.Checks)
      EXPECT_EQ(static_cast<COLORREF>(bitmap->PixelColor(check.X, check.Y)), check.Color)
          << "at " << check.X << "," << check.Y;
    EXPECT_EQ(m->SkippedRecords(), 0);
  }
}

// A Windows polygon whose points run past its record's end is skipped, not drawn with
// the missing coordinates taken as 0.
TEST(MetafileTest, PolygonsCutShortAreSkippedNotDrawn) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      // POLYGON: count, then x, y of each point; the last y is missing
      {"polygon", RedFillWmf().Rec(0x0324, {3, 10, 10, 90, 10, 90}).Bytes(true, 96, 96, 96)},
      // POLYPOLYGON: polygon count, the points of each, then x, y of each point; the last y is missing
      {"poly-polygon", RedFillWmf().Rec(0x0538, {1, 3, 10, 10, 90, 10, 90}).Bytes(true, 96, 96, 96)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(c.Bytes);
    ExpectPixels(*Played(*m), {{80, 8, kWhite}, {80, 10, kWhite}});
    EXPECT_EQ(m->SkippedRecords(), 1);
  }
}

namespace {

// A null pen and a null brush selected (slots 0 and 1), so that only an object made
// later shows; slot 2 is free.
TWmfBuilder NullPenAndBrushWmf() {
  TWmfBuilder wmf;
  wmf.Objects = 3;
  wmf.Rec(0x02FA, {5, 0, 0, 0, 0});  // CREATEPENINDIRECT: null
  wmf.Rec(0x02FC, {1, 0, 0, 0});     // CREATEBRUSHINDIRECT: null
  wmf.Rec(0x012D, {0});              // SELECTOBJECT 0
  wmf.Rec(0x012D, {1});              // SELECTOBJECT 1
  return wmf;
}
TEmfBuilder NullPenAndBrushEmf() {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(37, {0x80000000 | 5});  // SELECTOBJECT stock NULL_BRUSH
  emf.Rec(37, {0x80000000 | 8});  // SELECTOBJECT stock NULL_PEN
  return emf;
}

}  // namespace

// A record that ends before its fields do draws nothing, its missing fields are not
// taken as 0, and it counts once as skipped. An object made by such a record changes
// nothing when selected.
TEST(MetafileTest, RecordsCutShortDrawNothingAndAreSkipped) {
  const std::vector<uint8_t> wideText = {'W', 0, 'W', 0};
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      // RECTANGLE, ELLIPSE: bottom, right; top and left are missing
      {"wmf rectangle", RedFillWmf().Rec(0x041B, {96, 96}).Bytes(true, 96, 96, 96)},
      {"wmf ellipse", RedFillWmf().Rec(0x0418, {96, 96}).Bytes(true, 96, 96, 96)},
      // LINETO: y; x is missing (the default pen is black)
      {"wmf line", RedFillWmf().Rec(0x0213, {90}).Bytes(true, 96, 96, 96)},
      // TEXTOUT: length, the string; y and x are missing
      {"wmf text out", RedFillWmf().Rec(0x0521, {2}, {'W', 'W'}).Bytes(true, 96, 96, 96)},
      // PATBLT: PATCOPY (two words), height, width; y and x are missing
      {"wmf pattern blit", RedFillWmf().Rec(0x061D, {0x0021, 0x00F0, 96, 96}).Bytes(true, 96, 96, 96)},
      // STRETCHDIB: SRCCOPY (two words), colour usage; the rest is missing
      {"wmf stretched bitmap", RedFillWmf().Rec(0x0F43, {0x0020, 0x00CC, 0}).Bytes(true, 96, 96, 96)},
      // CREATEPENINDIRECT: solid, 30 wide; the colour is missing. Selected, then a line.
      {"wmf pen creation", NullPenAndBrushWmf()
                               .Rec(0x02FA, {0, 30})
                               .Rec(0x012D, {2})
                               .Rec(0x0214, {10, 10})
                               .Rec(0x0213, {90, 90})
                               .Bytes(true, 96, 96, 96)},
      // CREATEBRUSHINDIRECT: solid, the colour's low word; its high word and the hatch are
      // missing. Selected, then a rectangle.
      {"wmf brush creation", NullPenAndBrushWmf()
                                 .Rec(0x02FC, {0, 0x00FF})
                                 .Rec(0x012D, {2})
                                 .Rec(0x041B, {90, 90, 10, 10})
                                 .Bytes(true, 96, 96, 96)},
      // RECTANGLE, ELLIPSE: left, top; right and bottom are missing
      {"emf rectangle", RedFillEmf().Rec(43, {96, 96}).Bytes()},
      {"emf ellipse", RedFillEmf().Rec(42, {96, 96}).Bytes()},
      // LINETO: x; y is missing (the default pen is black)
      {"emf line", RedBrushEmf().Rec(54, {90}).Bytes()},
      // POLYGON: bounds, three points; the last y is missing
      {"emf polygon", RedFillEmf().Rec(3, {0, 0, 96, 96, 3, 10, 10, 90, 10, 90}).Bytes()},
      // EXTTEXTOUTW: bounds, graphics mode, scales, reference, count; the rest is missing
      {"emf text out", RedFillEmf().Rec(84, {0, 0, -1, -1, 1, 0, 0, 10, 10, 2}, wideText).Bytes()},
      // STRETCHBLT: bounds, destination, PATCOPY; the rest is missing
      {"emf stretch blit", RedFillEmf().Rec(77, {0, 0, -1, -1, 0, 0, 96, 96, 0x00F00021}).Bytes()},
      // CREATEPEN: slot 1, solid, 30 wide; the width's y and the colour are missing.
      // Selected, then a line.
      {"emf pen creation",
       NullPenAndBrushEmf().Rec(38, {1, 0, 30}).Rec(37, {1}).Rec(27, {10, 10}).Rec(54, {90, 90}).Bytes()},
      // CREATEBRUSHINDIRECT: slot 1, solid; the colour and hatch are missing. Selected,
      // then a rectangle.
      {"emf brush creation", NullPenAndBrushEmf().Rec(39, {1, 0}).Rec(37, {1}).Rec(43, {10, 10, 90, 90}).Bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(c.Bytes);
    const TRect ink = InkBoxOf(*Played(*m));
    EXPECT_EQ(ink.Left, INT32_MAX) << "drawn at " << ink.Left << "," << ink.Top << " to " << ink.Right << ","
                                   << ink.Bottom;
    EXPECT_EQ(m->SkippedRecords(), 1);
  }
}

// A record cut short is skipped by the size its header gives: the play goes on with the
// next record as if the short one were not there.
TEST(MetafileTest, ARecordCutShortLeavesTheRecordsAfterItDrawn) {
  const auto wmf = Loaded(RedFillWmf().Rec(0x041B, {96, 96}).Rec(0x041B, {40, 40, 10, 10}).Bytes(true, 96, 96, 96));
  const auto emf = Loaded(RedFillEmf().Rec(43, {96, 96}).Rec(43, {10, 10, 40, 40}).Bytes());
  for (const TMetafile* m : {wmf.get(), emf.get()}) {
    SCOPED_TRACE(m->Enhanced() ? "emf" : "wmf");
    const auto played = Played(*m);
    ExpectPixels(*played, {{20, 20, kRed}});
    EXPECT_LT(InkBoxOf(*played).Right, 50);
    EXPECT_EQ(m->SkippedRecords(), 1);
  }
}

TEST(MetafileTest, UnknownRecordsAreSkippedAndCounted) {
  const auto emf = Loaded(RedFillEmf().Rec(200, {1, 2, 3}).Rec(43, {0, 0, 96, 96}).Bytes());
  ExpectPixels(*Played(*emf), {{50, 50, kRed}});
  EXPECT_EQ(emf->SkippedRecords(), 1);
  const auto wmf = Loaded(RedFillWmf().Rec(0x0999, {1}).Rec(0x041B, {96, 96, 0, 0}).Bytes(true, 96, 96, 96));
  ExpectPixels(*Played(*wmf), {{50, 50, kRed}});
  EXPECT_EQ(wmf->SkippedRecords(), 1);
}

TEST(MetafileTest, ConvertsBetweenFormatsKeepingThePicture) {
  const auto emf = Loaded(RedFillEmf().Rec(43, {10, 10, 50, 50}).Bytes());
  const auto wmf = ConvertedMetafile(*emf);
  EXPECT_FALSE(wmf->Enhanced());
  EXPECT_EQ(wmf->MMWidth(), 2540);
  EXPECT_EQ(wmf->MMHeight(), 2540);
  const auto reloaded = Loaded(wmf->SavedBytes());
  const auto emfAgain = ConvertedMetafile(*reloaded);
  EXPECT_TRUE(emfAgain->Enhanced());
  TMetafile switched;
  switched.Assign(emf.get());
  switched.SetEnhanced(false);
  EXPECT_FALSE(switched.Enhanced());
  for (const TMetafile* m : {wmf.get(), reloaded.get(), emfAgain.get(), &switched}) {
    SCOPED_TRACE(m->Enhanced() ? "enhanced" : "windows");
    ExpectPixels(*Played(*m), {{10, 10, kRed}, {49, 49, kRed}, {50, 50, kWhite}, {60, 20, kWhite}});
  }
}

TEST(MetafileTest, CanvasRecordsTheDrawing) {
  TMetafile m;
  {
    TMetafileCanvas canvas(m, 40, 30);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 20, 30));
    canvas.Close();
  }
  EXPECT_TRUE(m.Enhanced());
  EXPECT_EQ(m.Width(), 40);
  EXPECT_EQ(m.Height(), 30);
  ExpectPixels(*Played(m, 40, 30), {{5, 5, kRed}, {19, 29, kRed}, {20, 5, kWhite}, {39, 29, kWhite}});
  // Saved and loaded again, the same picture.
  ExpectPixels(*Played(*Loaded(m.SavedBytes()), 40, 30), {{5, 5, kRed}, {30, 5, kWhite}});
}

namespace {

// A 2 x 2 blue bitmap as a DIB: information header, then the bottom-up rows (padded).
std::vector<uint8_t> BlueDib() {
  std::vector<uint8_t> dib;
  for (uint32_t v : {40u, 2u, 2u, 0x00180001u, 0u, 16u, 0u, 0u, 0u, 0u}) TEmfBuilder::Dword(dib, v);
  for (int row = 0; row < 2; ++row)
    for (uint8_t b : {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}) dib.push_back(b);
  return dib;
}

}  // namespace

// Figures go over as figure records; a blend (no Windows-metafile record holds one) and
// an inverting pattern blit (a raster operation of the destination alone) go over as
// the pixels they draw, one bitmap record each, and the figures after them stay figures.
TEST(MetafileTest, ConversionPaintsOnlyTheRecordsTheOtherFormatCannotHold) {
  const float one = 1.0f;
  const auto emf = Loaded(
      RedBrushEmf()
          .Rec(43, {10, 10, 50, 50})
          // ALPHABLEND: bounds, destination, blend (constant alpha 128), source origin,
          // transform, background, usage, the bitmap's offsets and sizes, source size
          .Rec(114,
               {0, 0, 0, 0, 40,  40, 40,  40, 128 << 16, 0, 0, TEmfBuilder::Float(one), 0, 0, TEmfBuilder::Float(one),
                0, 0, 0, 0, 108, 40, 148, 16, 2,         2},
               BlueDib())
          .Rec(42, {60, 10, 90, 40})
          .Bytes());
  TWmfBuilder wmfSource = RedFillWmf();
  wmfSource
      .Rec(0x041B, {50, 50, 10, 10})                  // RECTANGLE
      .Rec(0x061D, {0x0009, 0x0055, 40, 40, 30, 30})  // PATBLT destination-invert
      .Rec(0x0418, {40, 90, 10, 60});                 // ELLIPSE
  const auto wmf = Loaded(wmfSource.Bytes(true, 96, 96, 96));
  for (const TMetafile* source : {emf.get(), wmf.get()}) {
    SCOPED_TRACE(source->Enhanced() ? "from enhanced" : "from windows");
    const auto converted = Loaded(ConvertedMetafile(*source)->SavedBytes());
    EXPECT_NE(converted->Enhanced(), source->Enhanced());
    EXPECT_EQ(BitmapRecords(*converted), 1);
    EXPECT_EQ(FigureRecords(*converted), 2);
    ExpectSamePicture(*source, *converted);
    EXPECT_EQ(converted->SkippedRecords(), 0);
  }
}

// The same drawing onto a metafile canvas of each format and onto a bitmap: saved,
// loaded and played, the metafile draws as the bitmap shows, with a record for each call
// (text as text; Greek text, which a Windows metafile's Western code page cannot hold,
// as its pixels).
TEST(MetafileTest, CanvasRecordsEachDrawingCall) {
  TBitmap small;
  small.SetPixelFormat(pf24bit);
  small.SetSize(6, 4);
  small.Canvas()->Brush().SetColor(clBlue);
  small.Canvas()->FillRect(Rect(0, 0, 6, 4));
  auto draw = [&](TCanvas& canvas) {
    canvas.Brush().SetColor(clYellow);
    canvas.Pen().SetColor(clBlue);
    canvas.Pen().SetWidth(3);
    canvas.Rectangle(5, 5, 60, 40);
    canvas.Brush().SetColor(clLime);
    canvas.Pen().SetWidth(1);
    canvas.Ellipse(70, 5, 115, 40);
    const TPoint triangle[] = {{10, 75}, {40, 45}, {60, 75}};
    canvas.Polygon(triangle);
    canvas.MoveTo(65, 45);
    canvas.LineTo(115, 75);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(100, 60, 118, 78));
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetName("DejaVu Sans");
    canvas.Font().SetSize(10);
    canvas.TextOut(12, 12, "Meta");
    TextOutW(canvas.Handle(), 70, 48, u"\u03A9\u03BC\u03B5", 3);
    canvas.Draw(80, 20, &small);
  };
  TBitmap expected;
  expected.SetPixelFormat(pf24bit);
  expected.SetSize(120, 80);
  expected.Canvas()->Brush().SetColor(clWhite);
  expected.Canvas()->FillRect(Rect(0, 0, 120, 80));
  draw(*expected.Canvas());
  for (bool enhanced : {true, false}) {
    SCOPED_TRACE(enhanced ? "enhanced" : "windows");
    TMetafile m;
    if (!enhanced) m.LoadFromBytes(TWmfBuilder().Bytes());
    {
      TMetafileCanvas canvas(m, 120, 80);
      draw(canvas);
      canvas.Close();
    }
    const auto loaded = Loaded(m.SavedBytes());
    EXPECT_EQ(loaded->Enhanced(), enhanced);
    EXPECT_EQ(loaded->Width(), 120);
    EXPECT_EQ(loaded->Height(), 80);
    const auto kinds = RecordKinds(*loaded);
    EXPECT_EQ(kinds.count(enhanced ? 84 : 0x0A32), 1u) << "text records";
    EXPECT_EQ(kinds.at(enhanced ? 84 : 0x0A32), enhanced ? 2 : 1);
    EXPECT_EQ(BitmapRecords(*loaded), enhanced ? 1 : 2);
    EXPECT_GE(FigureRecords(*loaded), 5);
    const TPixelDifference d = DifferingPixels(expected, *Played(*loaded, 120, 80));
    EXPECT_LE(d.Differing * 50, d.Inked) << d.Differing << " of " << d.Inked << " pixels differ";
    EXPECT_EQ(loaded->SkippedRecords(), 0);
  }
}

// A clip's side that falls on pixel centres divides the pixels as a figure's edge there
// does: a pixel belongs to the clip when its centre lies inside. Drawn at half size, a
// side at 5 units lies on the centre of pixel 2, which a figure ending there leaves out.
TEST(MetafileTest, ClipSidesDividePixelsAsFigureEdgesDo) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"intersected clip rectangle", RedFillEmf().Rec(30, {0, 0, 5, 96}).Rec(43, {0, 0, 10, 96}).Bytes()},
      {"excluded clip rectangle", RedFillEmf().Rec(29, {5, 0, 10, 96}).Rec(43, {0, 0, 10, 96}).Bytes()},
      // EXTSELECTCLIPRGN: data bytes, copy; header: size, type, count, bytes, bounds; the rectangle
      {"clip region",
       RedFillEmf().Rec(75, {48, 5, 32, 1, 1, 16, 0, 0, 5, 96, 0, 0, 5, 96}).Rec(43, {0, 0, 10, 96}).Bytes()},
      {"figure alone", RedFillEmf().Rec(43, {0, 0, 5, 96}).Bytes()},
      {"windows: intersected clip rectangle",
       RedFillWmf().Rec(0x0416, {96, 5, 0, 0}).Rec(0x041B, {96, 10, 0, 0}).Bytes(true, 96, 96, 96)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(c.Bytes);
    ExpectPixels(*Played(*m, 48, 48), {{1, 20, kRed}, {2, 20, kWhite}, {4, 20, kWhite}});
    EXPECT_EQ(m->SkippedRecords(), 0);
  }
}

// A Windows metafile's records name no slot for the objects they make: each takes the
// lowest free slot of the table, whatever slots were freed and in what order, past the
// header's count (the table grows) and up to the limit of slots (a creation past it is
// skipped and counted, and the next one after a deletion takes the freed slot).
TEST(MetafileTest, WindowsObjectsTakeTheLowestFreeSlot) {
  // Steps and slots spelt a letter each: a brush of a colour (R red, G green, B blue, Y
  // yellow), P a null pen, -n slot n deleted; a slot expected to hold the pen is '.'.
  const auto colorOf = [](char letter) -> COLORREF {
    return letter == 'R' ? kRed : letter == 'G' ? 0x00FF00 : letter == 'B' ? 0xFF0000 : 0x00FFFF;
  };
  const struct {
    const char* Name;
    uint16_t HeaderObjects;
    int64_t MaxObjects;
    std::string Steps;
    std::string Slots;  // what each slot holds at the end, from slot 0
    int64_t Skipped;
  } cases[] = {
      {"a slot freed between two taken ones", 3, 65535, "RGB-1Y", "RYB", 0},
      {"the lower of two freed slots, freed in the other order", 3, 65535, "RGB-2-0YR", "YGR", 0},
      {"a pen shares the table with the brushes", 2, 65535, "RP-0GB", "G.B", 0},
      {"a table that grows past the header's count", 1, 65535, "RGB-0Y", "YGB", 0},
      {"a creation past the full table, then a freed slot", 2, 2, "RGB-0Y", "YG", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWmfBuilder wmf;
    wmf.Objects = c.HeaderObjects;
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const char step = c.Steps[i];
      if (step == '-') {
        wmf.Rec(0x01F0, {c.Steps[++i] - '0'});  // DELETEOBJECT
      } else if (step == 'P') {
        wmf.Rec(0x02FA, {5, 0, 0, 0, 0});  // CREATEPENINDIRECT: null
      } else {
        const COLORREF color = colorOf(step);
        wmf.Rec(0x02FC, {0, int32_t(color & 0xFFFF), int32_t(color >> 16), 0});  // CREATEBRUSHINDIRECT: solid
      }
    }
    // Each slot's brush fills a column of its own (the pen's slot changes no brush).
    for (size_t slot = 0; slot < c.Slots.size(); ++slot) {
      const auto left = static_cast<int32_t>(10 * slot);
      wmf.Rec(0x012D, {static_cast<int32_t>(slot)});  // SELECTOBJECT
      wmf.Rec(0x041B, {20, left + 10, 0, left});      // RECTANGLE: bottom, right, top, left
    }
    const auto metafile = Loaded(wmf.Bytes(true, 100, 100, 96));
    metafile->Limits.MaxObjects = c.MaxObjects;
    const auto bitmap = Played(*metafile, 100, 100);
    for (size_t slot = 0; slot < c.Slots.size(); ++slot)
      if (c.Slots[slot] != '.')
        ExpectPixels(*bitmap, {{static_cast<int32_t>(10 * slot + 5), 10, colorOf(c.Slots[slot])}});
    EXPECT_EQ(metafile->SkippedRecords(), c.Skipped);
  }
}

// Regions clip by their rectangles, and an excluded rectangle leaves a hole; converted
// to the other format, the clip goes with the figures. (LibreOffice's rendering leaves
// these regions out, so the pixels are the test's own.)
TEST(MetafileTest, ClipRegionsClipByTheirRectangles) {
  const auto emf = Loaded(RegionClipEmf());
  ExpectPixels(*Played(*emf), {{12, 12, kRed},
                               {35, 35, kRed},
                               {25, 25, kWhite},
                               {45, 45, kWhite},
                               {60, 60, kRed},
                               {20, 60, kWhite},
                               {60, 20, kWhite}});
  EXPECT_EQ(emf->SkippedRecords(), 0);
  const auto wmf = Loaded(RegionClipWmf());
  ExpectPixels(*Played(*wmf, 100, 100), {{15, 15, kRed},
                                         {45, 15, kWhite},
                                         {70, 35, kRed},
                                         {50, 50, kWhite},
                                         {50, 70, kRed},
                                         {10, 70, kWhite},
                                         {85, 85, kWhite}});
  EXPECT_EQ(wmf->SkippedRecords(), 0);
  for (const TMetafile* source : {emf.get(), wmf.get()}) {
    const auto converted = Loaded(ConvertedMetafile(*source)->SavedBytes());
    EXPECT_EQ(BitmapRecords(*converted), 0);
    ExpectSamePicture(*source, *converted);
  }
}

// A font's escapement turns its text counter-clockwise as seen, whatever the viewport's
// signs, but clockwise under a window whose extents differ in sign (a chart's y axis
// running up); a world transform that turns the axes turns the text too.
TEST(MetafileTest, TextTurnsWithTheEscapementAndTheWorldTransform) {
  const float one = 1.0f, zero = 0.0f;
  struct TCase {
    const char* Name;
    TEmfBuilder Emf;
    bool Up;        // the text runs up the picture from its reference point, else down
    TPoint Origin;  // where its reference point lands
  } cases[] = {
      {"escapement", WithTurnedText(TEmfBuilder(), 900, 30, 80), true, {30, 80}},
      {"window's y running up",
       WithTurnedText(TEmfBuilder()
                          .Rec(17, {8})         // SETMAPMODE anisotropic
                          .Rec(9, {100, -100})  // SETWINDOWEXTEX
                          .Rec(11, {96, 96})    // SETVIEWPORTEXTEX
                          .Rec(10, {0, 100}),   // SETWINDOWORGEX
                      900, 30, 80),
       false,
       {29, 19}},
      {"viewport's y running up",
       WithTurnedText(TEmfBuilder()
                          .Rec(17, {8})        // SETMAPMODE anisotropic
                          .Rec(9, {100, 100})  // SETWINDOWEXTEX
                          .Rec(11, {96, -96})  // SETVIEWPORTEXTEX
                          .Rec(12, {0, 96}),   // SETVIEWPORTORGEX
                      900, 30, 20),
       true,
       {29, 77}},
      {"world turned",
       WithTurnedText(TEmfBuilder().Rec(35, {TEmfBuilder::Float(zero), TEmfBuilder::Float(one),
                                             TEmfBuilder::Float(-one), TEmfBuilder::Float(zero), TEmfBuilder::Float(60),
                                             TEmfBuilder::Float(10)}),  // SETWORLDTRANSFORM
                      0, 0, 0),
       false,
       {60, 10}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto m = Loaded(c.Emf.Bytes());
    const TRect ink = InkBoxOf(*Played(*m));
    EXPECT_EQ(m->SkippedRecords(), 0);
    ASSERT_LT(ink.Left, ink.Right) << "nothing drawn";
    // "Wolf" is far longer than high: a turned line is taller than wide.
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    // It starts at the reference point and runs away from it.
    if (c.Up) {
      EXPECT_NEAR(ink.Bottom, c.Origin.Y, 2);
    } else {
      EXPECT_NEAR(ink.Top, c.Origin.Y, 2);
    }
    // Its glyphs stand on the baseline: ascent to the left of a line running up, to the
    // right of one running down.
    EXPECT_TRUE(c.Up ? ink.Right - c.Origin.X < c.Origin.X - ink.Left : c.Origin.X - ink.Left < ink.Right - c.Origin.X);
  }
}

// An outline played under an inverting operation inverts each pixel its pen covers once,
// also where its segments meet or cross and where a figure closes: on white it is the
// outline a black pen draws there, without a pixel turned back.
TEST(MetafileTest, InvertedOutlinesInvertEachPixelOnce) {
  // The outline records, each after the pen and a clear brush are selected.
  std::vector<int64_t> zigzag{0, 0, 96, 96, 5};  // POLYLINE16: bounds, count, points
  hostile::PutPoints16(zigzag, {4, 4, 90, 30, 6, 50, 88, 70, 10, 92});
  std::vector<int64_t> star{0, 0, 96, 96, 5};  // POLYGON16: bounds, count, points
  hostile::PutPoints16(star, {20, 90, 48, 6, 76, 90, 6, 36, 90, 36});
  std::vector<int64_t> loop{0, 0, 96, 96, 7};  // POLYBEZIER16: bounds, count, points
  hostile::PutPoints16(loop, {4, 4, 90, 10, 6, 90, 90, 90, 90, 4, 4, 90, 50, 50});
  // POLYPOLYLINE16 and POLYPOLYGON16: bounds, figures, points, counts, points
  std::vector<int64_t> crossing{0, 0, 96, 96, 2, 8, 4, 4};
  hostile::PutPoints16(crossing, {4, 4, 90, 90, 90, 4, 4, 90, 10, 40, 90, 40, 50, 10, 50, 90});
  std::vector<int64_t> squares{0, 0, 96, 96, 2, 8, 4, 4};
  hostile::PutPoints16(squares, {4, 4, 70, 4, 70, 70, 4, 70, 30, 30, 90, 30, 90, 90, 30, 90});
  const std::vector<int64_t> arc{10, 12, 80, 70, 90, 40, 10, 40};  // box, start and end points
  const struct {
    const char* Name;
    uint32_t Kind;
    std::vector<int64_t> Fields;
  } outlines[] = {
      {"polyline", 87, zigzag},
      {"polygon", 86, star},
      {"bezier crossing itself", 85, loop},
      {"polylines crossing", 90, crossing},
      {"polygons overlapping", 91, squares},
      {"rectangle", 43, {10, 12, 80, 70}},                // RECTANGLE: box
      {"ellipse", 42, {10, 12, 80, 70}},                  // ELLIPSE: box
      {"round rectangle", 44, {10, 12, 80, 70, 30, 20}},  // ROUNDRECT: box, corner
      {"arc", 45, arc},
      {"chord", 46, arc},
      {"pie", 47, arc},
  };
  for (const int32_t penPx : {1, 7}) {
    for (const auto& outline : outlines) {
      SCOPED_TRACE(std::string(outline.Name) + ", a pen of " + std::to_string(penPx));
      const auto played = [&](int32_t rop2) {
        TEmfBuilder emf;
        emf.Handles = 2;
        emf.Rec(38, {1, 0, penPx, 0, 0});  // CREATEPEN: slot 1, solid, width, black
        emf.Rec(37, {1});                  // SELECTOBJECT
        emf.Rec(37, {0x80000000 | 5});     // stock NULL_BRUSH
        emf.Rec(20, {rop2});               // SETROP2
        emf.Rec(outline.Kind, outline.Fields);
        return Played(*Loaded(emf.Bytes()));
      };
      const auto black = played(R2_COPYPEN), inverted = played(R2_NOT);
      const TPixelDifference d = DifferingPixels(*black, *inverted);
      EXPECT_GT(d.Inked, 0);
      EXPECT_EQ(d.Differing, 0) << "of " << d.Inked;
    }
  }
}

// A stroke whose rows each meet many segments (so that their runs are merged by counting
// them at each column rather than sorted) paints what its segments paint one by one,
// each pixel once: a zigzag and a star of many points, with a thin pen and a wide one,
// drawn as one polyline and as one record a segment.
TEST(MetafileTest, AStrokeOfManySegmentsARowPaintsWhatEachSegmentPaints) {
  std::vector<int32_t> star;
  for (int32_t i = 0; i <= 61; ++i) {
    const int32_t k = (i * 30) % 61;  // every 30th of 61 points round a circle
    star.insert(star.end(), {48 + int32_t(std::lround(44 * std::cos(k * 2 * std::numbers::pi / 61))),
                             48 + int32_t(std::lround(44 * std::sin(k * 2 * std::numbers::pi / 61)))});
  }
  const struct {
    const char* Name;
    std::vector<int32_t> Points;  // x, y pairs
  } shapes[] = {{"a zigzag", hostile::Zigzag(300, 96)}, {"a star", star}};
  for (const int32_t penPx : {1, 7}) {
    for (const auto& shape : shapes) {
      SCOPED_TRACE(std::string(shape.Name) + ", a pen of " + std::to_string(penPx));
      const auto played = [&](int32_t rop2, bool oneRecord) {
        TEmfBuilder emf;
        emf.Handles = 2;
        emf.Rec(38, {1, 0, penPx, 0, 0});  // CREATEPEN: slot 1, solid, width, black
        emf.Rec(37, {1});                  // SELECTOBJECT
        emf.Rec(20, {rop2});               // SETROP2
        const auto polyline = [&](std::span<const int32_t> xy) {
          std::vector<int64_t> fields{0, 0, 96, 96, int64_t(xy.size() / 2)};  // POLYLINE16: bounds, count, points
          hostile::PutPoints16(fields, std::vector<int32_t>(xy.begin(), xy.end()));
          emf.Rec(87, fields);
        };
        const std::span<const int32_t> xy = shape.Points;
        if (oneRecord)
          polyline(xy);
        else
          for (size_t i = 0; i + 3 < xy.size(); i += 2) polyline(xy.subspan(i, 4));
        return Played(*Loaded(emf.Bytes()));
      };
      const auto whole = played(R2_COPYPEN, true), bySegments = played(R2_COPYPEN, false);
      const TPixelDifference apart = DifferingPixels(*whole, *bySegments);
      EXPECT_GT(apart.Inked, 3000);
      EXPECT_EQ(apart.Differing, 0) << "of " << apart.Inked;
      const TPixelDifference inverted = DifferingPixels(*whole, *played(R2_NOT, true));
      EXPECT_EQ(inverted.Differing, 0) << "of " << inverted.Inked;
    }
  }
}

// A figure fills the cells whose centres it holds, by the alternate or the winding rule,
// worked out here cell by cell from every edge: a row's crossings with the edges, and a
// cell inside when those at or left of its centre are odd in number (alternate) or do not
// sum to 0 by their directions (winding). Figures of many edges that keep their order
// from row to row (a star), that change it on every row (a zigzag), scattered polygons
// crossing themselves, and edges that begin and end above the picture's first row.
TEST(MetafileTest, FiguresFillTheCellsWhoseCentresTheyHold) {
  constexpr int32_t kSide = 64;
  std::vector<std::vector<TPoint>> figures;
  std::vector<TPoint>& star = figures.emplace_back();
  for (int32_t i = 0; i < 90; ++i) {
    const double turn = 2 * std::numbers::pi * i / 90, radius = i % 2 ? 9 : 30;
    star.push_back(
        {int32_t(std::lround(32 + radius * std::cos(turn))), int32_t(std::lround(32 + radius * std::sin(turn)))});
  }
  std::vector<TPoint>& zigzag = figures.emplace_back();
  for (int32_t i = 0; i < 60; ++i) zigzag.push_back({i, i % 2 ? kSide + 3 : -5});
  uint32_t state = 7;
  const auto next = [&](int32_t from, int32_t to) {
    state = state * 1103515245u + 12345u;
    return from + static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(to - from));
  };
  for (const int32_t vertices : {3, 5, 8, 13, 40}) {
    std::vector<TPoint>& scattered = figures.emplace_back();
    for (int32_t i = 0; i < vertices; ++i) scattered.push_back({next(-20, kSide + 20), next(-20, kSide + 20)});
  }
  // Edges wholly above the first row, from the top left corner round and back.
  figures.push_back({{-9, -9}, {70, -3}, {50, 40}, {-2, -1}, {-8, -2}});
  for (const int32_t mode : {ALTERNATE, WINDING}) {
    for (size_t f = 0; f < figures.size(); ++f) {
      SCOPED_TRACE(testing::Message() << "figure " << f << (mode == WINDING ? ", winding" : ", alternate"));
      const std::vector<TPoint>& points = figures[f];
      TWmfBuilder wmf = RedFillWmf();
      wmf.Objects = 2;
      wmf.Rec(0x02FA, {5, 0, 0, 0, 0});  // CREATEPENINDIRECT: null
      wmf.Rec(0x012D, {1});              // SELECTOBJECT
      wmf.Rec(0x0106, {mode});           // SETPOLYFILLMODE
      std::vector<uint8_t> xy;
      for (const TPoint& p : points)
        for (const int32_t v : {p.X, p.Y}) xy.insert(xy.end(), {uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF)});
      wmf.Rec(0x0324, {static_cast<int32_t>(points.size())}, xy);  // POLYGON: count, points
      const auto bitmap = Played(*Loaded(wmf.Bytes(true, kSide, kSide, 96)), kSide, kSide);
      int32_t wrong = 0, inside = 0;
      for (int32_t y = 0; y < kSide; ++y) {
        const double yc = y + 0.5;
        std::vector<std::pair<double, int>> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
          const TPoint a = points[i], b = points[(i + 1) % points.size()];
          if (a.Y == b.Y) continue;
          const TPoint lo = a.Y < b.Y ? a : b, hi = a.Y < b.Y ? b : a;
          if (lo.Y <= yc && yc < hi.Y)
            crossings.push_back(
                {lo.X + (yc - lo.Y) * (double(hi.X) - lo.X) / (double(hi.Y) - lo.Y), a.Y < b.Y ? 1 : -1});
        }
        for (int32_t x = 0; x < kSide; ++x) {
          int count = 0, winding = 0;
          for (const auto& [at, dir] : crossings)
            if (at <= x + 0.5) ++count, winding += dir;
          const bool expected = mode == WINDING ? winding != 0 : count % 2 == 1;
          const bool red = static_cast<COLORREF>(bitmap->PixelColor(x, y)) == kRed;
          inside += expected;
          if (red != expected && ++wrong <= 5) ADD_FAILURE() << "cell " << x << "," << y << (red ? " filled" : " left");
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(inside, 50);
    }
  }
}

// A hatch's lines lie on every eighth row, column or diagonal counted from the device's
// first pixel, one pixel wide, in the brush's colour; between them the background colour
// in the opaque mode, and what was there in the transparent one. Each style of a Windows
// metafile's hatched rectangle, checked at every pixel inside it.
TEST(MetafileTest, HatchLinesLieOnEveryEighthRowColumnOrDiagonal) {
  constexpr COLORREF background = 0xFF0000;
  const struct {
    const char* Name;
    int32_t Hatch;
    bool (*Line)(int32_t x, int32_t y);
  } hatches[] = {
      {"horizontal", 0, [](int32_t, int32_t y) { return y % 8 == 0; }},
      {"vertical", 1, [](int32_t x, int32_t) { return x % 8 == 0; }},
      {"down to the right", 2, [](int32_t x, int32_t y) { return (x - y + 64) % 8 == 0; }},
      {"up to the right", 3, [](int32_t x, int32_t y) { return (x + y) % 8 == 0; }},
      {"cross", 4, [](int32_t x, int32_t y) { return x % 8 == 0 || y % 8 == 0; }},
      {"diagonal cross", 5, [](int32_t x, int32_t y) { return (x - y + 64) % 8 == 0 || (x + y) % 8 == 0; }},
  };
  for (const auto& hatch : hatches)
    for (const bool opaque : {true, false}) {
      SCOPED_TRACE(std::string(hatch.Name) + (opaque ? ", opaque" : ", transparent"));
      TWmfBuilder wmf;
      wmf.Objects = 2;
      wmf.Rec(0x02FC, {2, kRed & 0xFFFF, kRed >> 16, hatch.Hatch});  // CREATEBRUSHINDIRECT: hatched, red
      wmf.Rec(0x012D, {0});                                          // SELECTOBJECT
      wmf.Rec(0x02FA, {5, 0, 0, 0, 0});                              // CREATEPENINDIRECT: null
      wmf.Rec(0x012D, {1});
      wmf.Rec(0x0102, {opaque ? 2 : 1});                                           // SETBKMODE
      wmf.Rec(0x0201, {int32_t(background & 0xFFFF), int32_t(background >> 16)});  // SETBKCOLOR
      wmf.Rec(0x041B, {40, 40, 0, 0});  // RECTANGLE: bottom, right, top, left
      const auto bitmap = Played(*Loaded(wmf.Bytes(true, 96, 96, 96)));
      int64_t wrong = 0;
      for (int32_t y = 2; y < 38; ++y)
        for (int32_t x = 2; x < 38; ++x) {
          const COLORREF expected = hatch.Line(x, y) ? kRed : opaque ? background : kWhite;
          wrong += static_cast<COLORREF>(bitmap->PixelColor(x, y)) != expected;
        }
      EXPECT_EQ(wrong, 0);
    }
}

// Hatched and pattern brushes fill through the raster operation like a solid one: the
// hatch lines (and, in the opaque background mode, the cells between them in the
// background colour) or the pattern's pixels combine with what is there, so a figure
// filled twice under an inversion is gone.
TEST(MetafileTest, HatchedAndPatternFillsCombineByTheRasterOperation) {
  // CREATEDIBPATTERNBRUSHPT: slot 1, colours given, a 2 x 2 pattern of red and blue.
  std::vector<int64_t> pattern{1, 0};
  std::vector<uint8_t> patternBits;
  const TDib redAndBlue = Dib24(2, {kRed, 0xFF0000, 0xFF0000, kRed});
  TEmfBuilder::PlaceDibs(pattern, patternBits, 32, {&redAndBlue});
  const struct {
    const char* Name;
    uint32_t Kind;
    std::vector<int64_t> Fields;
    std::vector<uint8_t> Tail;
    int32_t BkMode;  // transparent 1, opaque 2
  } brushes[] = {
      // CREATEBRUSHINDIRECT: slot 1, hatched, red, diagonal cross
      {"hatched, transparent", 39, {1, 2, kRed, 5}, {}, 1},
      {"hatched, opaque", 39, {1, 2, kRed, 5}, {}, 2},
      {"pattern", 94, pattern, patternBits, 2},
  };
  for (const auto& brush : brushes) {
    SCOPED_TRACE(brush.Name);
    const auto filled = [&](int times) {
      TEmfBuilder emf;
      emf.Handles = 2;
      emf.Rec(brush.Kind, brush.Fields, brush.Tail);
      emf.Rec(37, {1});                                               // SELECTOBJECT
      emf.Rec(37, {0x80000000 | 8});                                  // stock NULL_PEN
      emf.Rec(18, {brush.BkMode});                                    // SETBKMODE
      emf.Rec(20, {R2_NOT});                                          // SETROP2
      for (int i = 0; i < times; ++i) emf.Rec(43, {10, 10, 80, 80});  // RECTANGLE
      return InkBoxOf(*Played(*Loaded(emf.Bytes())));
    };
    const TRect once = filled(1);
    EXPECT_TRUE(once.Left >= 10 && once.Top >= 10 && once.Right <= 80 && once.Bottom <= 80 && !IsRectEmpty(once));
    EXPECT_EQ(filled(2), (TRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
  }
}
