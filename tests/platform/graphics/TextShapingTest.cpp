// Text in every script: faces found by fallback, runs shaped as hb-shape shapes them
// (libharfbuzz-bin, the oracle), whole-pixel clusters, carets on cluster edges.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/TextDraw.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/graphics/TextShaping.h"
#include "platform/graphics/TextShapingRuns.h"
#include "platform/graphics/TextSurroundings.h"

namespace {

constexpr char kHbShape[] = "/usr/bin/hb-shape";
constexpr int32_t kPixels = 40;

// A glyph as hb-shape prints it, positions in font units.
struct THbGlyph {
  uint32_t Glyph = 0;
  uint32_t Cluster = 0;
  int64_t X = 0;  // pen position plus offset
  int64_t Y = 0;
  int64_t Advance = 0;
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// hb-shape's glyphs for the text in that face, in its output (visual) order.
std::vector<THbGlyph> HbShape(const TResolvedFontFace& face, const std::string& text, const std::string& options) {
  const std::string command = std::string(kHbShape) +
                              " --no-glyph-names --font-funcs=ot --face-index=" + std::to_string(face.FaceIndex) + " " +
                              options + " " + Quoted(face.FileName) + " " + Quoted(text) + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char chunk[4096];
  while (pipe && fgets(chunk, sizeof chunk, pipe.get())) output += chunk;
  std::vector<THbGlyph> glyphs;
  const std::regex entry(R"((\d+)=(\d+)(?:@(-?\d+),(-?\d+))?\+(-?\d+))");
  int64_t pen = 0;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    THbGlyph g;
    g.Glyph = static_cast<uint32_t>(std::stoul(m[1]));
    g.Cluster = static_cast<uint32_t>(std::stoul(m[2]));
    g.X = pen + (m[3].matched ? std::stoll(m[3]) : 0);
    g.Y = m[4].matched ? std::stoll(m[4]) : 0;
    g.Advance = std::stoll(m[5]);
    pen += g.Advance;
    glyphs.push_back(g);
  }
  EXPECT_FALSE(glyphs.empty()) << command << "\n" << output;
  return glyphs;
}

struct TScriptCase {
  const char* Name;
  const char16_t* Text;
  const char* HbOptions;  // script and direction for hb-shape
  // Arabic only: the presentation forms (U+FE70-U+FEFF) of the letters, in logical order.
  const char16_t* PresentationForms = nullptr;
};

void PrintTo(const TScriptCase& c, std::ostream* os) { *os << c.Name; }

const TScriptCase ScriptCases[] = {
    {"Cjk", u"日本語の本と中文", "--direction=ltr"},
    {"Arabic", u"مرحبا بالعالم", "--direction=rtl --script=arab",
     u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E \uFE91\uFE8E\uFEDF\uFECC\uFE8E\uFEDF\uFEE2"},
    {"HebrewWithPoints", u"שָׁלוֹם עוֹלָם", "--direction=rtl --script=hebr"},
    // Brackets read right to left show their mirrors, as the shaper gives them.
    {"ArabicWithBrackets", u"في (البدء) خلق", "--direction=rtl --script=arab"},
    {"Devanagari", u"नमस्ते दुनिया", "--direction=ltr --script=deva"},
    {"Thai", u"สวัสดีชาวโลก", "--direction=ltr --script=thai"},
    {"Khmer", u"សួស្តីពិភពលោក", "--direction=ltr --script=khmr"},
    {"Georgian", u"გამარჯობა მსოფლიო", "--direction=ltr --script=geor"},
};

// A bitmap whose canvas has Arial (Liberation Sans), which lacks every script below.
class TArialCanvas {
protected:
  TArialCanvas() {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(600, 80);
    TCanvas& canvas = *Bitmap.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-kPixels);
    Dc = canvas.Handle();
  }
  TBitmap Bitmap;
  HDC Dc = nullptr;
};

class TextShaping : public testing::TestWithParam<TScriptCase>, protected TArialCanvas {};
class TextShapingCarets : public testing::Test, protected TArialCanvas {};
class TextShapingFallback : public testing::Test, protected TArialCanvas {};

TEST_P(TextShaping, DrawsTheGlyphsOfHbShapeInItsClusterOrderWithoutDrift) {
  if (access(kHbShape, X_OK) != 0)
    GTEST_FAIL() << kHbShape << " is missing: install libharfbuzz-bin (scripts/setup.sh installs it)";
  const TScriptCase& c = GetParam();
  const WideStringView text(c.Text);
  const bool rightToLeft = std::string(c.HbOptions).find("rtl") != std::string::npos;
  const TShapedText shaped = ShapeText(Dc, text);
  std::vector<int32_t> order;
  std::vector<uint8_t> levels;
  VisualOrder(text, rightToLeft, order, levels);
  const std::vector<TPlacedGlyph> placed = PlaceGlyphs(shaped, text, order, levels, shaped.Advances.data());
  ASSERT_FALSE(placed.empty());
  TSizedFont* face = placed.front().Font;
  for (const TPlacedGlyph& g : placed) ASSERT_EQ(g.Font, face) << "the line uses more than one face";
  const auto glyphOf = [](const TPlacedGlyph& g) { return g.Char ? g.Font->GlyphIndex(g.Char) : g.Glyph; };

  const std::vector<THbGlyph> expected = HbShape(face->Resolved(), WideToAnsi(text, CP_UTF8), c.HbOptions);
  ASSERT_EQ(placed.size(), expected.size()) << "face " << face->Resolved().FileName;
  const double scale = static_cast<double>(face->Metrics().Ppem) / face->Face().UnitsPerEm;
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    EXPECT_NE(glyphOf(placed[i]), 0u);
    EXPECT_EQ(glyphOf(placed[i]), expected[i].Glyph);
    EXPECT_EQ(placed[i].Unit, expected[i].Cluster);
    // Positions are the shaper's, rounded once: nothing gathers along the line.
    EXPECT_LE(std::abs(placed[i].X - static_cast<double>(expected[i].X) * scale), 0.5);
    EXPECT_LE(std::abs(placed[i].Y - static_cast<double>(expected[i].Y) * scale), 0.5);
  }
  // Drawn, the glyphs leave ink.
  SetBkMode(Dc, TRANSPARENT);
  ASSERT_TRUE(ExtTextOutW(Dc, 10, 10, rightToLeft ? ETO_RTLREADING : 0, nullptr, text.data(),
                          static_cast<uint32_t>(text.size()), nullptr));
  int32_t ink = 0;
  for (int32_t y = 0; y < Bitmap.Height(); ++y)
    for (int32_t x = 0; x < Bitmap.Width(); ++x) ink += Bitmap.PixelColor(x, y) != clWhite;
  EXPECT_GT(ink, kPixels * 4);
  // Measuring agrees with drawing: the line is as wide as its clusters, and as the
  // shaper's run, rounded once (a letter that the quick road measured before it met a
  // point is not counted twice).
  TSize size{};
  ASSERT_TRUE(GetTextExtentPoint32W(Dc, text.data(), static_cast<int32_t>(text.size()), &size));
  EXPECT_EQ(size.cx, shaped.Width);
  int64_t runAdvance = 0;
  for (const THbGlyph& g : expected) runAdvance += g.Advance;
  EXPECT_LE(std::abs(size.cx - static_cast<double>(runAdvance) * scale), 0.5);
  EXPECT_GE(size.cy, face->Metrics().Height);
  if (!shaped.GlyphStart.empty()) {
    // One shaped run is as wide as the shaper's advances, rounded once.
    int64_t advance = 0;
    for (const THbGlyph& g : expected) advance += g.Advance;
    EXPECT_EQ(shaped.Width, face->ScaleX(advance));
  }

  if (c.PresentationForms) {
    // The joined forms are the glyphs the face maps for the presentation forms.
    const WideStringView forms(c.PresentationForms);
    ASSERT_EQ(forms.size(), text.size());
    for (const TPlacedGlyph& g : placed) EXPECT_EQ(glyphOf(g), face->GlyphIndex(forms[g.Unit])) << "unit " << g.Unit;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextShaping, testing::ValuesIn(ScriptCases),
                         [](const testing::TestParamInfo<TScriptCase>& param) { return param.param.Name; });

// Text around a shaped text.
class TTextAround : public TTextSurroundings {
public:
  TTextAround(std::u16string before, std::u16string after) : FBefore(std::move(before)), FAfter(std::move(after)) {}
  WideString Before(size_t units) const override {
    return FBefore.substr(FBefore.size() - std::min(units, FBefore.size()));
  }
  WideString After(size_t units) const override { return FAfter.substr(0, units); }

private:
  std::u16string FBefore;
  std::u16string FAfter;
};

struct TNeighbourFaceCase {
  const char* Name;
  const char16_t* Text;
  size_t Mark;  // the unit of the punctuation
  std::u16string Before = u"";
  std::u16string After = u"";
  uint8_t Charset = DEFAULT_CHARSET;
};

// The CJK comma and full stop are in faces that fallback ranks before the Han
// characters' face (a Mongolian one here); beside Han characters they come from those
// characters' face, whatever stands between: Latin letters, digits, a space, other marks,
// the end of the text measured (a word of a justified line, or a line) with the Han
// characters in the text around it. Without Han characters near, the font's language
// chooses, and in a font of no CJK language they come from the Han characters' face
// all the same.
TEST_F(TextShapingFallback, PunctuationTakesTheFaceOfTheCharactersBesideIt) {
  const std::u16string farAway = u"\u4E2D" + std::u16string(NeighbourReachUnits, u' ');
  const TNeighbourFaceCase cases[] = {
      {"comma after Latin letters", u"\u4E2D\u6587abc\u3001\u4E2D\u6587", 5},
      {"full stop after digits", u"\u4E2D\u6587123\u3002\u4E2D\u6587", 5},
      {"comma before Han characters only", u"abc\u3001\u4E2D\u6587", 3},
      {"full stop after a space", u"\u4E2D\u6587 \u3002", 3},
      {"another mark next in a line that starts with Latin text", u"GSM 850\u3001900\u30011800 \u548C 1900 MHz\u3002",
       7},
      {"Han characters before the text only", u"850\u3001900", 3, u"\u4E3A\u6B64 GSM ", u" \u548C"},
      {"Han characters after the text only", u"GSM 850\u3001900", 7, u"", u" \u548C 1900"},
      {"the language of the font's character set", u"850\u3001900", 3, u"", u"", GB2312_CHARSET},
      // Without Han characters anywhere, the face of the language's letters.
      {"numbers in a traditional Chinese font", u"1\u30012\u3002", 1, u"", u"", CHINESEBIG5_CHARSET},
      {"numbers in a Japanese font", u"1\u30012\u3002", 1, u"", u"", SHIFTJIS_CHARSET},
      {"numbers in a Korean font", u"1\u30012\u3002", 1, u"", u"", HANGEUL_CHARSET},
      {"Han characters beyond reach", u"850\u3001900", 3, farAway},
      {"no Han characters in a Russian font", u"1\u30012\u3002", 1, u"", u"", RUSSIAN_CHARSET},
  };
  for (const TNeighbourFaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Bitmap.Canvas()->Font().SetCharset(c.Charset);
    Dc = Bitmap.Canvas()->Handle();
    const WideStringView text(c.Text);
    const TTextAround around(c.Before, c.After);
    const TTextSurroundingsScope scope(Dc, around);
    const TShapedText shaped = ShapeText(Dc, text);
    std::vector<int32_t> order(text.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    TSizedFont* markFace = nullptr;
    for (const TPlacedGlyph& g : PlaceGlyphs(shaped, text, order, {}, shaped.Advances.data()))
      if (g.Unit == c.Mark) markFace = g.Font;
    TSizedFont& selected = Dc->SelectedFont().Sized();
    TSizedFont& hanFace = selected.FaceFor(U'\u4E2D');
    ASSERT_NE(&hanFace, &selected);
    ASSERT_NE(markFace, nullptr);
    EXPECT_EQ(markFace, &hanFace) << markFace->Resolved().FamilyName << " beside " << hanFace.Resolved().FamilyName;
    // The line is no taller than the faces of its letters make it.
    EXPECT_EQ(shaped.Ascent, std::max(selected.Metrics().Ascent, hanFace.Metrics().Ascent));
    EXPECT_EQ(shaped.Descent, std::max(selected.Metrics().Descent, hanFace.Metrics().Descent));
  }
}

// The face each unit of a text is drawn in, with the surroundings the context has (a
// shaped cluster's units: its first glyph's face; a unit with no glyph: none).
std::vector<TSizedFont*> FacesOfUnits(HDC dc, WideStringView text) {
  const TShapedText shaped = ShapeText(dc, text);
  std::vector<int32_t> order(text.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::vector<TSizedFont*> faces(text.size(), nullptr);
  for (const TPlacedGlyph& g : PlaceGlyphs(shaped, text, order, {}, shaped.Advances.data()))
    if (!faces[g.Unit]) faces[g.Unit] = g.Font;
  return faces;
}

struct TOpeningNeutralsCase {
  const char* Name;
  std::u16string Before;
  std::u16string Text;
  bool KeepsFaceBefore;  // false: drawn in the selected face
};

// Neutrals that open a text (a piece a line is cut into, a line, a word of a justified
// line) are drawn in the face the text before leaves them in, as the whole paragraph
// draws them: brackets and a space between Arabic words in the Arabic letters' face,
// a space after Han characters in theirs however many CJK marks or spaces stand between,
// a space after an emoji in the emoji's. After letters of the selected face (Latin,
// Hebrew) and at a paragraph's start, in the selected face.
TEST_F(TextShapingFallback, NeutralsOpeningATextKeepTheFaceOfTheTextBefore) {
  const TOpeningNeutralsCase cases[] = {
      {"brackets between Arabic words", u"(\u0643\u062A\u0627\u0628", u") (", true},
      {"brackets before an Arabic word", u"(\u0643\u062A\u0627\u0628", u") (\u0627\u0644\u0644\u0647", true},
      {"digits after an Arabic word", u"\u0643\u062A\u0627\u0628 ", u"1948, ", true},
      {"a space after Han characters and many marks", u"\u4E2D" + std::u16string(40, u'\u3001'), u" 12", true},
      {"a space after an emoji", u"Smile \U0001F600", u" now", true},
      {"brackets after a Hebrew word", u"(\u05E9\u05DC\u05D5\u05DD", u") (", false},
      {"brackets after a Latin word", u"(book", u") (", false},
      {"a paragraph's start", u"", u") (", false},
      {"Han characters far back", u"\u4E2D" + std::u16string(3 * NeighbourReachUnits, u' '), u" 12", true},
  };
  TSizedFont& selected = Dc->SelectedFont().Sized();
  for (const TOpeningNeutralsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TSizedFont*> whole = FacesOfUnits(Dc, c.Before + c.Text);
    const TTextAround around(c.Before, u"");
    const TTextSurroundingsScope scope(Dc, around);
    const std::vector<TSizedFont*> faces = FacesOfUnits(Dc, c.Text);
    ASSERT_NE(faces.front(), nullptr);
    for (size_t i = 0; i < c.Text.size(); ++i) {
      TSizedFont* expected = c.KeepsFaceBefore ? whole[c.Before.size() + i] : &selected;
      if (!faces[i] || !expected) continue;
      EXPECT_EQ(faces[i], expected) << "unit " << i << " in " << faces[i]->Resolved().FamilyName << ", not "
                                    << expected->Resolved().FamilyName;
    }
    EXPECT_EQ(faces.front() != &selected, c.KeepsFaceBefore) << "the first unit's face";
  }
}

// Surroundings that join their units to the text, as a line does to a word that items of
// one look cut.
class TJoinedTextAround : public TTextAround {
public:
  TJoinedTextAround(const std::u16string& before, const std::u16string& after)
      : TTextAround(before, after), FBefore(before), FAfter(after) {
    FJoins = true;
  }
  WideString JoinedBefore() const override { return FBefore; }
  WideString JoinedAfter() const override { return FAfter; }

private:
  std::u16string FBefore;
  std::u16string FAfter;
};

// The glyphs of the cluster that starts at unit i (none for a unit inside a cluster).
std::vector<uint32_t> ClusterGlyphs(const TShapedText& shaped, size_t i) {
  std::vector<uint32_t> glyphs;
  if (!shaped.GlyphStart.empty())
    for (uint32_t g = shaped.GlyphStart[i]; g < shaped.GlyphStart[i + 1]; ++g) glyphs.push_back(shaped.Glyphs[g].Glyph);
  return glyphs;
}

// A piece of a text, joined to the rest of it, is shaped as part of it, wherever it is
// cut (inside a cluster too): its units advance as they do in the whole text and the
// clusters that start in it have the whole's glyphs (Arabic letters in their joined
// forms, a Devanagari conjunct whole), a cluster that starts before it giving its units
// nothing to advance or draw; cut from the text and shaped alone, a piece of Arabic shows
// other forms.
TEST_F(TextShapingFallback, APieceJoinedToItsTextIsShapedAsPartOfIt) {
  const std::u16string texts[] = {u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                                  u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F",
                                  u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(WideToAnsi(text, CP_UTF8));
    const TShapedText whole = ShapeText(Dc, text);
    ASSERT_FALSE(whole.GlyphStart.empty());
    for (size_t from = 0; from < text.size(); ++from)
      for (size_t to = from + 1; to <= text.size(); ++to) {
        SCOPED_TRACE("units " + std::to_string(from) + " to " + std::to_string(to));
        const TJoinedTextAround around(text.substr(0, from), text.substr(to));
        const TTextSurroundingsScope scope(Dc, around);
        const TShapedText part = ShapeText(Dc, WideStringView(text).substr(from, to - from));
        EXPECT_TRUE(std::equal(part.Advances.begin(), part.Advances.end(), whole.Advances.begin() + from));
        for (size_t i = from; i < to; ++i) EXPECT_EQ(ClusterGlyphs(part, i - from), ClusterGlyphs(whole, i));
      }
  }
  // Alone, the first letters of an Arabic word take their forms at a word's end.
  const TShapedText alone = ShapeText(Dc, u"\u0628\u0627\u0644");
  const TJoinedTextAround around(u"", u"\u0639\u0627\u0644\u0645");
  const TTextSurroundingsScope scope(Dc, around);
  EXPECT_NE(ClusterGlyphs(ShapeText(Dc, u"\u0628\u0627\u0644"), 2), ClusterGlyphs(alone, 2));
}

// A soft hyphen, which drawn text holds only where a line ends in it, is drawn as the
// hyphen the line was measured with: in the selected face, also at the end of a run that
// a fallback face shapes, whose shaper would hide it.
TEST_F(TextShapingFallback, ASoftHyphenEndingALineIsDrawnInTheSelectedFace) {
  TSizedFont& selected = Dc->SelectedFont().Sized();
  ASSERT_GT(selected.Advance(0x00AD), 0);
  for (const std::u16string word :
       {u"\u0643\u062A\u0627\u0628", u"\u0928\u092E\u0938\u094D\u0924\u0947", u"\u4E2D\u6587", u"book"}) {
    SCOPED_TRACE(WideToAnsi(word, CP_UTF8));
    const std::u16string text = word + u"\u00AD";
    const TShapedText shaped = ShapeText(Dc, text);
    EXPECT_EQ(shaped.Advances.back(), selected.Advance(0x00AD));
    EXPECT_EQ(FacesOfUnits(Dc, text).back(), &selected);
  }
}

class TextShapingMirrors : public testing::Test, protected TArialCanvas {};

// A line drawn in its reading order: its glyphs from left to right, each as the character
// whose glyph it is (the unit's own or its mirror; "?" for another glyph), and a
// character beyond the BMP once; the glyphs of Arabic letters left out (their joined
// forms are the shaper's).
std::u16string DrawnCharacters(HDC dc, WideStringView text, bool rightToLeft) {
  const TShapedText shaped = ShapeText(dc, text);
  std::vector<int32_t> order;
  std::vector<uint8_t> levels;
  VisualOrder(text, rightToLeft, order, levels);
  std::vector<TPlacedGlyph> placed = PlaceGlyphs(shaped, text, order, levels, shaped.Advances.data());
  std::stable_sort(placed.begin(), placed.end(),
                   [](const TPlacedGlyph& a, const TPlacedGlyph& b) { return a.X < b.X; });
  std::u16string drawn;
  for (const TPlacedGlyph& g : placed) {
    const size_t unit = g.Unit;
    const bool pair = unit + 1 < text.size() && text[unit] >= 0xD800 && text[unit] <= 0xDBFF;
    const std::u16string own(text.substr(unit, pair ? 2 : 1));
    if (text[unit] >= 0x0600 && text[unit] <= 0x06FF) continue;
    const uint32_t glyph = g.Char ? g.Font->GlyphIndex(g.Char) : g.Glyph;
    const char32_t ownChar = pair ? 0x10000 + ((text[unit] - 0xD800) << 10) + (text[unit + 1] - 0xDC00) : text[unit];
    std::u16string mirror;
    for (const auto& [a, b] :
         {std::pair{u'(', u')'}, std::pair{u'[', u']'}, std::pair{u'{', u'}'}, std::pair{u'<', u'>'}})
      if (text[unit] == a || text[unit] == b) mirror = std::u16string(1, text[unit] == a ? b : a);
    if (glyph == g.Font->GlyphIndex(ownChar))
      drawn += own;
    else if (!mirror.empty() && glyph == g.Font->GlyphIndex(mirror[0]))
      drawn += mirror;
    else
      drawn += u'?';
  }
  return drawn;
}

// A paired character shows its mirror where its line reads it right to left (an odd
// level) and only there, in a run drawn glyph by glyph (Hebrew in Arial) and in a shaped
// one whatever direction its script runs (a bracket after an Arabic word); a character
// beyond the BMP keeps its place in a right-to-left line, and both of its units stand
// together.
TEST_F(TextShapingMirrors, PairedCharactersShowTheirMirrorsAtRightToLeftLevelsOnly) {
  const struct {
    const char* Name;
    const char16_t* Text;
    bool RightToLeft;
    const char16_t* Drawn;  // from left to right
  } cases[] = {
      {"a bracketed Hebrew word, right to left", u"(עולם)", true, u"(םלוע)"},
      {"brackets among Hebrew words, right to left", u"זה (עולם) [מאוד] {כאן} טוב", true,
       u"בוט {ןאכ} [דואמ] (םלוע) הז"},
      {"brackets among Hebrew words, left to right", u"זה (עולם) [מאוד] {כאן} טוב", false,
       u"בוט {ןאכ} [דואמ] (םלוע) הז"},
      {"less than between Hebrew letters", u"א < ב", true, u"ב > א"},
      {"brackets around English after an Arabic word", u"The word كتاب (book)", false, u"The word  (book)"},
      {"brackets around an Arabic word", u"كتاب (كلمة) جديد", false, u" () "},
      {"English brackets, left to right", u"a (b) [c]", false, u"a (b) [c]"},
      {"an emoji among Hebrew words, right to left", u"שלום \U0001F600 עולם טוב", true, u"בוט םלוע \U0001F600 םולש"},
      {"an emoji among Hebrew words, left to right", u"שלום \U0001F600 עולם טוב", false, u"בוט םלוע \U0001F600 םולש"},
      {"an emoji in an English line", u"Smile \U0001F600 שלום עולם now", false, u"Smile \U0001F600 םלוע םולש now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DrawnCharacters(Dc, c.Text, c.RightToLeft), std::u16string(c.Drawn));
  }
}

TEST_F(TextShapingCarets, RightToLeftCaretsWalkClusterByCluster) {
  // Two lam-alef ligatures: clusters of two characters each.
  const WideStringView text(u"لا سلام");
  const int32_t n = static_cast<int32_t>(text.size());
  SetTextAlign(Dc, TA_RTLREADING);
  std::vector<uint32_t> order(text.size());
  std::vector<int32_t> dx(text.size()), carets(text.size());
  GCP_RESULTSW results;
  results.lpOrder = order.data();
  results.lpDx = dx.data();
  results.lpCaretPos = carets.data();
  const uint32_t size =
      GetCharacterPlacementW(Dc, text.data(), n, 0, &results, GCP_REORDER | GCP_GLYPHSHAPE | GCP_LIGATE);
  ASSERT_NE(size, 0u);
  TSize extent{};
  ASSERT_TRUE(GetTextExtentPoint32W(Dc, text.data(), n, &extent));
  EXPECT_EQ(static_cast<int32_t>(size & 0xFFFF), extent.cx);
  // The cluster edges, from the left: where each visual position starts, and the end.
  std::set<int32_t> edges{0};
  int32_t x = 0;
  for (int32_t advance : dx) edges.insert(x += advance);
  EXPECT_EQ(x, extent.cx);
  for (int32_t i = 0; i < n; ++i) {
    SCOPED_TRACE("unit " + std::to_string(i));
    EXPECT_TRUE(edges.count(carets[static_cast<size_t>(i)]));
    if (i > 0) {
      EXPECT_LE(carets[static_cast<size_t>(i)], carets[static_cast<size_t>(i - 1)]);
    }
  }
  // Each ligature advances on its lam; its alef takes no room of its own.
  for (const size_t alef : {size_t{1}, size_t{5}}) {
    EXPECT_EQ(dx[order[alef]], 0);
    EXPECT_GT(dx[order[alef - 1]], 0);
  }
  // Leading edges: the first character's is the line's right end, the last one's (the
  // leftmost cluster on screen) that cluster's right edge, which the alef before it shares.
  EXPECT_EQ(carets[0], extent.cx);
  EXPECT_EQ(carets[static_cast<size_t>(n - 1)], *std::next(edges.begin()));
  EXPECT_EQ(carets[static_cast<size_t>(n - 2)], carets[static_cast<size_t>(n - 1)]);
}

}  // namespace
