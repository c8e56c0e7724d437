// The walk of faces before a text, kept between the calls of a pass: a paragraph measured
// piece after piece opens each piece in the face that working the walk out afresh gives,
// and walks the paragraph about once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextShaping.h"
#include "platform/graphics/TextSurroundings.h"
#include "platform/graphics/TextWalksBefore.h"

namespace {

// A piece of a paragraph, surrounded by the rest of it; its place is its first unit.
class TParagraphPiece : public TTextSurroundings {
public:
  TParagraphPiece(const std::u16string& paragraph, size_t start, size_t end)
      : FParagraph(paragraph), FStart(start), FEnd(end) {}
  WideString Before(size_t units) const override {
    return FParagraph.substr(FStart - std::min(units, FStart), std::min(units, FStart));
  }
  WideString After(size_t units) const override { return FParagraph.substr(FEnd, units); }
  TTextPlace Place() const override { return TTextPlace{&FParagraph, 0, static_cast<int64_t>(FStart)}; }
  size_t UnitsSince(const TTextPlace& earlier, size_t most) const override {
    if (earlier.Text != &FParagraph || earlier.Unit > static_cast<int64_t>(FStart)) return NoUnits;
    const size_t units = FStart - static_cast<size_t>(earlier.Unit);
    return units <= most ? units : NoUnits;
  }

private:
  const std::u16string& FParagraph;
  size_t FStart;
  size_t FEnd;
};

class TextWalksBefore : public testing::Test {
protected:
  TextWalksBefore() {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(8, 8);
    Bitmap.Canvas()->Font().SetName("Arial");
    Bitmap.Canvas()->Font().SetHeight(-13);
    Dc = Bitmap.Canvas()->Handle();
  }
  // The face each unit of the paragraph's pieces of pieceUnits units is drawn in, each
  // piece shaped with the rest of the paragraph around it (a shaped cluster's units: its
  // first glyph's face; a unit with no glyph: none).
  // Before each piece, the `ahead` pieces after it are shaped (as line breaking measures
  // what follows a word before it places the word).
  std::vector<TSizedFont*> FacesOfPieces(const std::u16string& paragraph, size_t pieceUnits, size_t ahead = 0) {
    std::vector<TSizedFont*> faces(paragraph.size(), nullptr);
    for (size_t start = 0; start < paragraph.size(); start += pieceUnits) {
      for (size_t k = 1; k <= ahead; ++k)
        ShapePiece(paragraph, std::min(paragraph.size(), start + k * pieceUnits), pieceUnits);
      const TShapedText shaped = ShapePiece(paragraph, start, pieceUnits);
      const WideStringView piece = WideStringView(paragraph).substr(start, shaped.Advances.size());
      std::vector<int32_t> order(piece.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
      for (const TPlacedGlyph& g : PlaceGlyphs(shaped, piece, order, {}, shaped.Advances.data()))
        if (!faces[start + g.Unit]) faces[start + g.Unit] = g.Font;
    }
    return faces;
  }
  // The piece of up to pieceUnits units at start shaped with the rest of the paragraph
  // around it.
  TShapedText ShapePiece(const std::u16string& paragraph, size_t start, size_t pieceUnits) {
    const size_t end = std::min(paragraph.size(), start + pieceUnits);
    const TParagraphPiece around(paragraph, start, end);
    const TTextSurroundingsScope scope(Dc, around);
    return ShapeText(Dc, WideStringView(paragraph).substr(start, end - start));
  }
  TBitmap Bitmap;
  HDC Dc = nullptr;
};

std::u16string Repeated(size_t count, const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// Paragraphs whose pieces open with neutrals after letters the style's face lacks, after
// its own letters and after none, near and far (more than 1,024 units) back.
TEST_F(TextWalksBefore, PiecesOpenInTheFacesAFreshWalkGivesThem) {
  const struct {
    const char* Name;
    std::u16string Paragraph;
  } cases[] = {
      {"Arabic words in brackets after digits",
       Repeated(40, u"(\u0643\u062A\u0627\u0628) 1948, [\u0627\u0644\u0644\u0647] ")},
      {"CJK marks among Latin words and Han characters",
       Repeated(30, u"GSM 850\u3001900\u30011800 \u548C 1900 MHz\u3002\u4E3A\u6B64 ")},
      {"CJK marks without a letter", Repeated(700, u"\u3001\u3002\u3001 ")},
      {"symbols and emoji without a letter", Repeated(300, u"\u2605\u2606 \U0001F600 \u2713 12 ")},
      {"Han characters far back", u"\u4E2D" + std::u16string(1500, u' ') + Repeated(20, u"\u3001 12 \u2605 ")},
      {"a long Latin passage after Han characters", u"\u4E2D\u6587 " + Repeated(120, u"words ") + u"\u3001\U0001F600 "},
      // The Devanagari face has the rupee sign, which fallback gives another face: the
      // sign after a Latin letter takes the Devanagari face while the Devanagari letter
      // before stands within reach.
      {"a Devanagari letter within reach of rupee signs",
       u"\u0939" + std::u16string(900, u' ') + Repeated(3, u"a \u20B9 12 ")},
      {"a Devanagari letter beyond reach of rupee signs",
       u"\u0939" + std::u16string(1100, u' ') + Repeated(3, u"a \u20B9 12 ")},
      {"Hebrew words between emoji", Repeated(80, u"\U0001F600 \u05E9\u05DC\u05D5\u05DD (1) ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const size_t pieceUnits : {1u, 5u, 37u, 200u}) {
      SCOPED_TRACE("pieces of " + std::to_string(pieceUnits) + " units");
      const std::vector<TSizedFont*> fresh = FacesOfPieces(c.Paragraph, pieceUnits);
      std::vector<TSizedFont*> kept;
      {
        const TKeepWalksBefore keep(Dc);
        kept = FacesOfPieces(c.Paragraph, pieceUnits);
      }
      ASSERT_EQ(kept.size(), fresh.size());
      for (size_t u = 0; u < kept.size(); ++u) ASSERT_EQ(kept[u], fresh[u]) << "unit " << u;
    }
  }
}

// The units measured for a paragraph without a letter, in characters the style's face
// lacks, shaped in pieces of 7 units with its walks kept: ten times the paragraph costs
// at most fourteen times, and about what its pieces' own measuring costs.
TEST_F(TextWalksBefore, APassOverAParagraphWalksItAboutOnce) {
  const auto unitsFor = [&](size_t words) {
    const std::u16string paragraph = Repeated(words, u"\u3001\u3002\u3001 ");
    const uint64_t before = TextUnitsMeasured();
    const TKeepWalksBefore keep(Dc);
    FacesOfPieces(paragraph, 7);
    return TextUnitsMeasured() - before;
  };
  const uint64_t atN = unitsFor(500), atTenN = unitsFor(5000);
  EXPECT_LE(atTenN, 14 * atN) << atN << " at n, " << atTenN << " at 10 n";
  EXPECT_LE(atTenN, 8 * 4 * 5000u) << "units measured for 20,000 units in pieces";
}

// A pass that shapes the pieces after each piece before the piece itself, more of them
// than a few: each piece still opens in the face a fresh walk gives it, from the walk kept
// at the nearest place before it, whichever place was shaped last. Ten times the
// paragraph costs at most twelve times.
TEST_F(TextWalksBefore, APassThatLooksAheadWalksTheParagraphAboutOnce) {
  constexpr size_t Ahead = 24;
  const std::u16string sample = Repeated(150, u"\u3001\u3002\u3001 ");
  const std::vector<TSizedFont*> fresh = FacesOfPieces(sample, 3);
  {
    const TKeepWalksBefore keep(Dc);
    EXPECT_EQ(FacesOfPieces(sample, 3, Ahead), fresh);
  }
  const auto unitsFor = [&](size_t words) {
    const std::u16string paragraph = Repeated(words, u"\u3001\u3002\u3001 ");
    const uint64_t before = TextUnitsMeasured();
    const TKeepWalksBefore keep(Dc);
    FacesOfPieces(paragraph, 3, Ahead);
    return TextUnitsMeasured() - before;
  };
  const uint64_t atN = unitsFor(300), atTenN = unitsFor(3000);
  EXPECT_LE(atTenN, 12 * atN) << atN << " at n, " << atTenN << " at 10 n";
}

// A scope on a context that keeps walks keeps its own while it lives, and gives the
// context the outer one back.
TEST_F(TextWalksBefore, ScopesNest) {
  EXPECT_EQ(Dc->KeptWalks, nullptr);
  {
    const TKeepWalksBefore outer(Dc);
    EXPECT_EQ(Dc->KeptWalks, &outer);
    {
      const TKeepWalksBefore inner(Dc);
      EXPECT_EQ(Dc->KeptWalks, &inner);
    }
    EXPECT_EQ(Dc->KeptWalks, &outer);
  }
  EXPECT_EQ(Dc->KeptWalks, nullptr);
  const TKeepWalksBefore none(nullptr);
  EXPECT_EQ(Dc->KeptWalks, nullptr);
}

}  // namespace
