// A paragraph cut into items of one look (as the converter cuts text at links and note
// marks) is laid out as the text it makes: at every width from one pixel up, cut at
// random places between its code points (inside grapheme clusters too), it breaks into
// the lines it has as one item, no draw item runs past its box but a cluster wider than
// the box, and it is drawn pixel for pixel as one item, Arabic letters joined across
// the items as within one. The text mixes Arabic with its punctuation, Thai, Devanagari
// conjuncts and Latin, leading spaces, soft hyphens, note marks and isolates.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../model/RPTestCanvas.h"
#include "RPLayoutTestData.h"
#include "platform/base/CodePages.h"
#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"

namespace {

const std::u16string MixedParagraph =
    u"   Lo\u00ADrem[1] \u0645\u0631\u062D\u0628\u0627\u061F \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C "
    u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E0A\u0E32\u0E27\u0E42\u0E25\u0E01 \u0915\u094D\u0937\u0924\u094D"
    u"\u0930\u093F\u092F[2] \u2067\u05E9\u05DC\u05D5\u05DD\u2069 ip\u00ADsum\u061B (\u0643\u062A\u0627\u0628)\u06D4";

const std::u16string ArabicParagraph =
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u061F \u0627\u0644\u0643\u062A"
    u"\u0627\u0628[3]\u060C \u0648\u0627\u0644\u0645\u0639\u0644\u0648\u0645\u0627\u062A \u0644\u0627 \u0628\u064E"
    u"\u0644\u064E\u062F\u064C\u06D4";

const TParagraphLayout RunLayouts[] = {
    {"flush left, fit by extents", rpaLeft, rpbdUnspecified, rpdfReportDefaults},
    {"justified right to left, fit by extents", rpaJustify, rpbdRightToLeft, rpdfReportDefaults},
    {"right to left, fit by interpolation", rpaRight, rpbdRightToLeft, rpdfRichPaneDefaults},
};

// The pieces, each an item (the odd ones in a second style of the same face, which only a
// protection tells apart), laid out at a width.
class TRunData : public TTestFormattedData {
public:
  TRunData(const TParagraphLayout& layout, int32_t width, const std::vector<std::u16string>& pieces) {
    Flags = layout.Flags;
    Width = MaxTextWidth = width;
    Para(0).Alignment = layout.Alignment;
    Para(0).BiDiMode = layout.BiDi;
    const int32_t second = AddTextStyleInFaceOf(0);
    Font(second).Protection = TRPProtectOptions{rpprModifyProtect};
    for (size_t i = 0; i < pieces.size(); ++i) AddW(pieces[i], i % 2 == 0 ? 0 : second, i == 0 ? 0 : -1);
    FormatAll();
  }
};

// The text cut at random places between code points, one piece or more.
std::vector<std::u16string> RandomPieces(const std::u16string& text, std::mt19937& random) {
  std::vector<std::u16string> pieces;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.size(), at + 1 + random() % 6);
    while (end < text.size() && IsLowSurrogate(text[end])) ++end;
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  return pieces;
}

// Every draw item of every line stands in the box [0, TextWidth), but on a line whose
// text is one grapheme cluster wider than the box.
void ExpectInsideTheBox(const TCustomRPFormattedData& data) {
  const std::vector<std::u16string> lines = LineTexts(data);
  int32_t line = -1;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (d.StartsLine()) ++line;
    const std::u16string& text = lines[static_cast<size_t>(line)];
    const auto length = static_cast<int32_t>(text.size());
    if (NextGraphemeBoundary(text.data(), length, 0) == length) continue;
    EXPECT_GE(d.Left, 0) << "line " << line + 1 << " \"" << WideToAnsi(text, CP_UTF8) << "\"";
    EXPECT_LE(d.Left + d.Width, data.TextWidth) << "line " << line + 1 << " \"" << WideToAnsi(text, CP_UTF8) << "\"";
  }
}

// The width past which the paragraph stands on one line.
int32_t OneLineWidth(const TParagraphLayout& layout, const std::u16string& text) {
  const TRunData data(layout, 100000, {text});
  int32_t width = 0;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) width += data.DrawItems[i]->Width;
  return width;
}

TEST(RPRunsOfOneLookTest, RandomCutsBreakAsOneItemInsideTheirBox) {
  std::mt19937 random(7919);
  for (const TParagraphLayout& layout : RunLayouts) {
    SCOPED_TRACE(layout.Name);
    const int32_t wide = OneLineWidth(layout, MixedParagraph);
    for (int32_t width = 1; width <= wide; ++width) {
      const TRunData whole(layout, width, {MixedParagraph});
      const std::vector<std::u16string> pieces = RandomPieces(MixedParagraph, random);
      const TRunData cut(layout, width, pieces);
      std::string cuts;
      for (const std::u16string& piece : pieces) cuts += "|" + WideToAnsi(piece, CP_UTF8);
      SCOPED_TRACE("width " + std::to_string(width) + ", items " + cuts);
      ASSERT_EQ(LinesUtf8(LineTexts(cut)), LinesUtf8(LineTexts(whole)));
      ExpectInsideTheBox(whole);
      ExpectInsideTheBox(cut);
    }
  }
}

// A word of many one-letter items of one look (more than any look-ahead over items would
// walk) before more words breaks as one item at every width.
TEST(RPRunsOfOneLookTest, AWordOfManyOneLetterItemsBreaksAsOneItem) {
  std::u16string text;
  std::vector<std::u16string> pieces;
  for (int32_t i = 0; i < 80; ++i) pieces.emplace_back(1, static_cast<char16_t>(u'a' + i % 26));
  pieces.push_back(u" tail of it");
  for (const std::u16string& piece : pieces) text += piece;
  const TParagraphLayout& layout = RunLayouts[0];
  const int32_t wide = OneLineWidth(layout, text);
  for (int32_t width = 1; width <= wide; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    ASSERT_EQ(LinesUtf8(LineTexts(TRunData(layout, width, pieces))),
              LinesUtf8(LineTexts(TRunData(layout, width, {text}))));
  }
}

// The paragraph drawn: its lines on a white page, one line of text to 20 pixels.
std::vector<TColor> DrawnRun(TRunData& data) {
  const int32_t height = data.DocumentHeight;
  auto page = WhitePage(data.Width, height);
  data.DrawRect(*page->Canvas(), TRect{0, 0, data.Width, height});
  return Pixels(*page);
}

TEST(RPRunsOfOneLookTest, ArabicCutIntoItemsIsDrawnAsOneItem) {
  std::mt19937 random(104723);
  for (const TParagraphLayout& layout : RunLayouts) {
    SCOPED_TRACE(layout.Name);
    const int32_t wide = OneLineWidth(layout, ArabicParagraph);
    for (int32_t width = 30; width <= wide + 10; width += 11) {
      TRunData whole(layout, width, {ArabicParagraph});
      const std::vector<std::u16string> pieces = RandomPieces(ArabicParagraph, random);
      TRunData cut(layout, width, pieces);
      std::string cuts;
      for (const std::u16string& piece : pieces) cuts += "|" + WideToAnsi(piece, CP_UTF8);
      SCOPED_TRACE("width " + std::to_string(width) + ", items " + cuts);
      ASSERT_EQ(LinesUtf8(LineTexts(cut)), LinesUtf8(LineTexts(whole)));
      ASSERT_EQ(cut.DocumentHeight, whole.DocumentHeight);
      EXPECT_TRUE(DrawnRun(cut) == DrawnRun(whole)) << "the pages differ";
    }
  }
}

// A paragraph cut into items, laid out at a width.
struct TCutParagraph {
  const char* Name;
  TParagraphLayout Layout;
  int32_t Width;
  std::vector<std::u16string> Pieces;
};

// Lines measured as one text and cut again for their reading order (a letter before a
// joiner, which joins it in the line; a Devanagari sign after an Arabic letter after
// characters of no width; isolates): every part keeps the width its characters take in
// the line, 0 pixels or more, inside the box.
TEST(RPRunsOfOneLookTest, PartsOfLinesCutForTheirReadingOrderKeepTheirWidthsInsideTheBox) {
  const TCutParagraph cases[] = {
      {"characters of no width and a Devanagari sign around an Arabic letter",
       {"flush left, fit by extents", rpaLeft, rpbdUnspecified, rpdfReportDefaults},
       38,
       {u"\u0937", u"\u2068\u00AD\u00AD\u0641\u093F", u"\u05B8"}},
      {"a Farsi letter before a joiner",
       {"centred, fit by interpolation", rpaCenter, rpbdUnspecified, rpdfRichPaneDefaults},
       26,
       {u"", u"1\u0300", u"\u05E92\u0628\u061F", u"(\u06CC\u200D"}},
      {"isolates, marks of other scripts and marks of no width",
       {"centred right to left, fit by extents", rpaCenter, rpbdRightToLeft, rpdfReportDefaults},
       184,
       {u"\u00BB\u200F(\u0937\u2069\u0E31", u"\u2060]\u0627\"\u093F\u0E2A1", u"\u200E\u200Ca\u2068\u4E2D",
        u"\u0937\u00AD\u094Db]", u"\u2066"}},
  };
  for (const TCutParagraph& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRunData data(c.Layout, c.Width, c.Pieces);
    for (int32_t i = 0; i < data.DrawItems.Count(); ++i) EXPECT_GE(data.DrawItems[i]->Width, 0) << "draw item " << i;
    ExpectInsideTheBox(data);
  }
}

// Urdu cut into items of one look, as the converter cuts text at links and note marks,
// is drawn pixel for pixel as one item: a line's parts in their reading order are drawn
// as the parts of the line's text they are, and a space that a word's punctuation keeps
// inside the word takes no room of a justified line's gaps, while one that opens a word
// after empty items does.
TEST(RPRunsOfOneLookTest, UrduAndJustifiedWordsCutIntoItemsAreDrawnAsOneItem) {
  const TCutParagraph cases[] = {
      {"digits and words of letters that join no letter after them",
       {"centred, fit by extents", rpaCenter, rpbdUnspecified, rpdfReportDefaults},
       78,
       {u"\u06F1\u06F2",
        u"\u06F3",
        u" \u0627\u0631",
        u"\u062F",
        u"\u0648 ",
        u"\u060C ",
        u"\u06AF\u0626\u06CC",
        u" ",
        u"\u0644",
        u"\u06A9",
        u"\u06BE",
        u"\u06CC ",
        u"\u067E",
        u"\u0627\u06A9",
        u"\u0633",
        u"\u062A\u0627",
        u"\u0646",
        u" \u06C1",
        u"\u0650\u0646",
        u"\u062F",
        u"\u06CC"}},
      {"a comma after a space, justified",
       {"justified, fit by interpolation", rpaJustify, rpbdUnspecified, rpdfRichPaneDefaults},
       66,
       {u"\u067E\u0627",
        u"\u06A9",
        u"\u0633\u062A\u0627",
        u"\u0646\u06D4",
        u" ",
        u"\u060C",
        u" ",
        u"(\u06A9",
        u"\u062A\u0627\u0628",
        u") ",
        u"\u0627",
        u"\u06CC\u06A9\u06D4",
        u" ",
        u"\u06C1\u06D2",
        u" ",
        u"\u0688\u0627",
        u"\u06A9\u0679\u0631",
        u"\u06D4",
        u" ",
        u"\u0622\u0645",
        u"\u0648\u0632\u0634",
        u" ",
        u"\u06AF\u0626\u06CC"}},
      {"words after empty items, justified",
       {"justified, fit by extents", rpaJustify, rpbdUnspecified, rpdfReportDefaults},
       120,
       {u"lorem ipsum", u"", u" dolor sit", u"", u"", u" amet, consectetur", u"", u" adipiscing elit, sed do"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::u16string text;
    for (const std::u16string& piece : c.Pieces) text += piece;
    TRunData whole(c.Layout, c.Width, {text});
    TRunData cut(c.Layout, c.Width, c.Pieces);
    ASSERT_EQ(LinesUtf8(LineTexts(cut)), LinesUtf8(LineTexts(whole)));
    ASSERT_EQ(cut.DocumentHeight, whole.DocumentHeight);
    EXPECT_TRUE(DrawnRun(cut) == DrawnRun(whole)) << "the pages differ";
  }
}

}  // namespace
