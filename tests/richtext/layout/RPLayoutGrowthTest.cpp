// Layout whose work grows with its input no faster than the input: each case formats a
// paragraph of n and of 10 n characters (or words), and the text measured for it
// (counted in UTF-16 units, never timed) may grow at most 14 times; so may the items
// stepped over to find paragraph starts, with the text measured, and the text whose
// bidirectional levels are resolved. A paragraph of n and of 10 n items, with the items
// that the text around its pieces was read from, may grow at most 12 times.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RPLayoutTestData.h"
#include "RPScriptParagraphs.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextShaping.h"
#include "richtext/model/RPTextSurroundings.h"

namespace {

// The units measured in formatting one paragraph of text into lines of 400 pixels (as
// the report control does, by MaxTextWidth: text without spaces makes the document as
// wide as the whole paragraph), in an alignment.
uint64_t UnitsMeasuredForParagraph(const std::u16string& text, TRPAlignment alignment = rpaLeft) {
  TTestFormattedData data;
  data.Width = 400;
  data.MaxTextWidth = 400;
  data.Para(0).Alignment = alignment;
  data.AddW(text, 0, 0);
  const uint64_t before = TextUnitsMeasured();
  data.FormatAll();
  EXPECT_GT(data.DrawItems.Count(), 1);
  return TextUnitsMeasured() - before;
}

TEST(RPLayoutGrowth, TenTimesTheTextCostsAtMostFourteenTimesTheMeasuring) {
  const struct {
    const char* Name;
    std::function<std::u16string(size_t)> Paragraph;
  } cases[] = {
      {"Chinese and Japanese, no spaces", [](size_t n) { return RepeatedText(CjkPhrases(), u"", n); }},
      {"Arabic, Devanagari, Thai and Hebrew", [](size_t n) { return RepeatedText(MixedScriptWords(), u" ", n); }},
      {"Latin", [](size_t n) { return RepeatedText(LatinWords(), u" ", n); }},
  };
  constexpr size_t Units = 400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const uint64_t atN = UnitsMeasuredForParagraph(c.Paragraph(Units));
    const uint64_t atTenN = UnitsMeasuredForParagraph(c.Paragraph(10 * Units));
    ASSERT_GT(atN, 0u);
    EXPECT_LE(atTenN, 14 * atN) << atN << " at n, " << atTenN << " at 10 n";
  }
}

// Whether Arial, the test documents' text style, draws none of the characters of the
// words itself (fallback finds their faces).
bool ArialLacksAll(const std::vector<std::u16string>& words) {
  TCanvas canvas;
  canvas.Font().SetName("Arial");
  const HDC dc = canvas.Handle();
  for (const std::u16string& word : words)
    for (size_t i = 0; i < word.size(); ++i) {
      const TShapedText shaped = ShapeText(dc, WideStringView(word).substr(i, 1));
      const TSizedFont* face = shaped.Faces[0] ? shaped.Faces[0] : shaped.Glyphs.at(0).Font;
      if (face == &dc->SelectedFont().Sized()) return false;
    }
  return true;
}

// Paragraphs of words without a letter, in characters the style's face lacks (CJK marks,
// fullwidth digits and punctuation, symbols), ragged and justified: each piece of a line
// and each word of a justified line opens with neutrals whose face the text before it
// gives, however far back the paragraph's last letter stands (before its start here).
// Ten times the words cost at most fourteen times the measuring, and a paragraph costs
// at most five times what a Latin paragraph of its length costs.
TEST(RPLayoutGrowth, ParagraphsOfNeutralsTheFaceLacksCostAboutWhatLatinTextCosts) {
  const struct {
    const char* Name;
    std::vector<std::u16string> Words;
  } cases[] = {
      {"CJK marks", {u"\u3001\u3002\u3001"}},
      {"fullwidth digits and punctuation", {u"\uFF08\uFF11\uFF12\uFF13\uFF09", u"\uFF14\uFF15\uFF0C", u"\uFF16\uFF01"}},
      {"symbols", {u"\u2605\u2606", u"\u2713\u2714", u"\u260E"}},
  };
  constexpr size_t Units = 400;
  for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
    const uint64_t latin = UnitsMeasuredForParagraph(RepeatedText(LatinWords(), u" ", 10 * Units), alignment);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (alignment == rpaLeft ? ", flush left" : ", justified"));
      ASSERT_TRUE(ArialLacksAll(c.Words));
      const uint64_t atN = UnitsMeasuredForParagraph(RepeatedText(c.Words, u" ", Units), alignment);
      const uint64_t atTenN = UnitsMeasuredForParagraph(RepeatedText(c.Words, u" ", 10 * Units), alignment);
      ASSERT_GT(atN, 0u);
      EXPECT_LE(atTenN, 14 * atN) << atN << " at n, " << atTenN << " at 10 n";
      EXPECT_LE(atTenN, 5 * latin) << atTenN << " for the paragraph, " << latin << " for Latin text";
    }
  }
}

// The units measured and the items stepped over to paragraph starts in formatting one
// paragraph of count words, each word an item of its own whose style differs from its
// neighbours' (plain and bold in turn), into lines of 400 pixels.
uint64_t WorkForWordStyledParagraph(size_t count) {
  TTestFormattedData data;
  data.Width = 400;
  const int32_t bold = data.AddTextStyle();
  data.Font(bold).FontName = "Arial";
  data.Font(bold).Style = TFontStyles{fsBold};
  const std::vector<std::u16string>& words = LatinWords();
  for (size_t i = 0; i < count; ++i) data.AddW(words[i % words.size()] + u" ", i % 2 ? bold : 0, i == 0 ? 0 : -1);
  const uint64_t units = TextUnitsMeasured(), steps = TCustomRPData::ParaStartSteps();
  data.FormatAll();
  EXPECT_GT(data.DrawItems.Count(), 1);
  return TextUnitsMeasured() - units + TCustomRPData::ParaStartSteps() - steps;
}

TEST(RPLayoutGrowth, TenTimesTheWordsOfStylesOfTheirOwnCostAtMostFourteenTimesTheWork) {
  constexpr size_t Words = 2000;
  const uint64_t atN = WorkForWordStyledParagraph(Words);
  const uint64_t atTenN = WorkForWordStyledParagraph(10 * Words);
  ASSERT_GT(atN, 0u);
  EXPECT_LE(atTenN, 14 * atN) << atN << " at n, " << atTenN << " at 10 n";
}

// The units measured in formatting one paragraph of count letters with no space, each
// letter an item of its own, plain and bold in turn, into lines of 400 pixels: what the
// items after each one glue to it is measured up to a line's width at most.
uint64_t UnitsMeasuredForLettersOfStylesOfTheirOwn(size_t count) {
  TTestFormattedData data;
  data.Width = data.MaxTextWidth = 400;
  const int32_t bold = data.AddTextStyleInFaceOf(0);
  data.Font(bold).Style = TFontStyles{fsBold};
  for (size_t i = 0; i < count; ++i)
    data.AddW(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), i % 2 ? bold : 0, i == 0 ? 0 : -1);
  const uint64_t before = TextUnitsMeasured();
  data.FormatAll();
  EXPECT_GT(data.DrawItems.Count(), 1);
  return TextUnitsMeasured() - before;
}

TEST(RPLayoutGrowth, TenTimesTheLettersOfAWordOfStylesOfTheirOwnCostAtMostFourteenTimesTheMeasuring) {
  constexpr size_t Letters = 300;
  const uint64_t atN = UnitsMeasuredForLettersOfStylesOfTheirOwn(Letters);
  const uint64_t atTenN = UnitsMeasuredForLettersOfStylesOfTheirOwn(10 * Letters);
  ASSERT_GT(atN, 0u);
  EXPECT_LE(atTenN, 14 * atN) << atN << " at n, " << atTenN << " at 10 n";
}

// The units measured in formatting one paragraph of six letters, count soft hyphens each
// followed by a character of no width (U+2061, a letter to line breaking) and a word glued
// to them (after one more soft hyphen, or none), into lines as wide as the six letters:
// every line end after a soft hyphen is too wide by its hyphen, however far back.
uint64_t UnitsMeasuredForInvisibleHyphenatedRun(size_t count, const std::u16string& glued) {
  TTestFormattedData six;
  six.Width = six.MaxTextWidth = 1000;
  six.AddW(u"aaaaaa", 0, 0);
  six.FormatAll();
  TTestFormattedData data;
  data.Width = data.MaxTextWidth = six.DrawItems[0]->Width;
  std::u16string text = u"aaaaaa";
  for (size_t i = 0; i < count; ++i) text += u"\u00AD\u2061";
  data.AddW(text + glued, 0, 0);
  const uint64_t before = TextUnitsMeasured();
  data.FormatAll();
  EXPECT_GT(data.DrawItems.Count(), 1);
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i)
    EXPECT_LE(data.DrawItems[i]->Left + data.DrawItems[i]->Width, data.Width) << "draw item " << i;
  return TextUnitsMeasured() - before;
}

// A line's ends are measured as drawn a few at most, however many characters of no width
// stand between them: the look back for an end that fits, and the cut of a word where none
// does.
TEST(RPLayoutGrowth, TenTimesTheSoftHyphensOfNoWidthCostAtMostFourteenTimesTheMeasuring) {
  constexpr size_t Hyphens = 300;
  for (const std::u16string glued : {u"bbbbbbbbbbbb", u"\u00ADbbbbbbbbbbbb"}) {
    SCOPED_TRACE(glued.size());
    const uint64_t atN = UnitsMeasuredForInvisibleHyphenatedRun(Hyphens, glued);
    const uint64_t atTenN = UnitsMeasuredForInvisibleHyphenatedRun(10 * Hyphens, glued);
    ASSERT_GT(atN, 0u);
    EXPECT_LE(atTenN, 14 * atN) << atN << " at n, " << atTenN << " at 10 n";
  }
}

// The work of formatting one paragraph of count text items into lines of 400 pixels: the
// units measured, the items stepped over to paragraph starts and the items the text
// around the pieces measured was read from. The items are made by add (the item's index;
// the first one opens the paragraph).
uint64_t WorkForParagraphOfItems(size_t count, const std::function<void(TTestFormattedData&, size_t)>& add) {
  TTestFormattedData data;
  data.Width = data.MaxTextWidth = 400;
  for (size_t i = 0; i < count; ++i) add(data, i);
  const uint64_t units = TextUnitsMeasured(), steps = TCustomRPData::ParaStartSteps();
  const uint64_t read = TRPTextSurroundings::ItemsStepped();
  data.FormatAll();
  EXPECT_GT(data.DrawItems.Count(), 1);
  return TextUnitsMeasured() - units + TCustomRPData::ParaStartSteps() - steps + TRPTextSurroundings::ItemsStepped() -
         read;
}

// Text styles in Arial that differ from style 0 in their colour only: style first + k is
// the k-th of count colours.
int32_t AddColouredStyles(TTestFormattedData& data, int32_t count) {
  const int32_t first = data.Style.TextStyles().Count();
  for (int32_t k = 0; k < count; ++k) {
    const int32_t style = data.AddTextStyleInFaceOf(0);
    data.Font(style).Color = static_cast<TColor>(0x010203 * (k + 1));
  }
  return first;
}

// A link style in Arial, blue and underlined; its index (the sheet's last).
int32_t AddLinkStyle(TTestFormattedData& data) {
  const int32_t link = data.AddTextStyleInFaceOf(0);
  data.Font(link).Jump = true;
  data.Font(link).Color = clBlue;
  data.Font(link).Style = TFontStyles{fsUnderline};
  return link;
}

// A paragraph cut into many items costs what its text costs: every line, measuring or
// drawing a piece, reads the text around it as far as its words and faces need, never the
// rest of the paragraph's items. Ten times the items cost at most twelve times the work:
// one-letter items of one look (words of five letters, and one long word), items each in
// a colour of its own (Unicode, which lines take as one text, and 8-bit dots, each an item
// to lines, with no letter before them), and links between plain words.
TEST(RPLayoutGrowth, TenTimesTheItemsOfAParagraphCostAtMostTwelveTimesTheWork) {
  constexpr int32_t Colours = 256;
  const auto letter = [](size_t i) { return std::u16string(1, static_cast<char16_t>(u'a' + i % 26)); };
  const struct {
    const char* Name;
    size_t Count;
    std::function<void(TTestFormattedData&, size_t)> Add;
  } cases[] = {
      {"words of one-letter items of one look", 4000,
       [&](TTestFormattedData& data, size_t i) { data.AddW(i % 6 == 5 ? u" " : letter(i), 0, i == 0 ? 0 : -1); }},
      {"a word of one-letter items of one look", 4000,
       [&](TTestFormattedData& data, size_t i) { data.AddW(letter(i), 0, i == 0 ? 0 : -1); }},
      {"words of items each in a colour of its own", 4000,
       [&](TTestFormattedData& data, size_t i) {
         const int32_t first = i == 0 ? AddColouredStyles(data, Colours) : data.Style.TextStyles().Count() - Colours;
         data.AddW(i % 6 == 5 ? u" " : letter(i), first + static_cast<int32_t>(i % Colours), i == 0 ? 0 : -1);
       }},
      {"8-bit dots each in a colour of its own", 400,
       [&](TTestFormattedData& data, size_t i) {
         const int32_t first = i == 0 ? AddColouredStyles(data, Colours) : data.Style.TextStyles().Count() - Colours;
         data.AddAnsiText(".", first + static_cast<int32_t>(i % Colours), TRPTag(), i == 0 ? 0 : -1);
       }},
      {"links between plain words", 2000,
       [&](TTestFormattedData& data, size_t i) {
         const int32_t link = i == 0 ? AddLinkStyle(data) : data.Style.TextStyles().Count() - 1;
         const std::vector<std::u16string>& words = LatinWords();
         data.AddW(words[i % words.size()] + u" ", i % 2 ? link : 0, i == 0 ? 0 : -1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const uint64_t atN = WorkForParagraphOfItems(c.Count, c.Add);
    const uint64_t atTenN = WorkForParagraphOfItems(10 * c.Count, c.Add);
    ASSERT_GT(atN, 0u);
    EXPECT_LE(atTenN, 12 * atN) << atN << " at n, " << atTenN << " at 10 n";
  }
}

// The units whose bidirectional levels are resolved in formatting one paragraph of
// Hebrew words after commas into lines of 400 pixels, in an alignment.
uint64_t BiDiUnitsResolvedForParagraph(const std::u16string& text, TRPAlignment alignment) {
  TTestFormattedData data;
  data.Width = 400;
  data.Para(0).Alignment = alignment;
  data.AddW(text, 0, 0);
  const uint64_t before = BiDiUnitsResolved();
  data.FormatAll();
  EXPECT_GT(data.DrawItems.Count(), 10);
  return BiDiUnitsResolved() - before;
}

// A paragraph's levels are resolved once for all its lines, whose draw items each read
// their own text once more: ten times the paragraph costs at most fourteen times, and
// the work is at most three times the paragraph, however many lines it makes.
TEST(RPLayoutGrowth, AParagraphOfRightToLeftTextIsResolvedOnceForAllItsLines) {
  const std::vector<std::u16string> words = {u"\u05E9\u05DC\u05D5\u05DD,", u"\u05E2\u05D5\u05DC\u05DD.",
                                             u"(\u05D8\u05D5\u05D1)", u"1948,"};
  constexpr size_t Units = 2000;
  for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    const std::u16string atN = RepeatedText(words, u" ", Units), atTenN = RepeatedText(words, u" ", 10 * Units);
    const uint64_t workAtN = BiDiUnitsResolvedForParagraph(atN, alignment);
    const uint64_t workAtTenN = BiDiUnitsResolvedForParagraph(atTenN, alignment);
    ASSERT_GT(workAtN, 0u);
    EXPECT_LE(workAtTenN, 14 * workAtN) << workAtN << " at n, " << workAtTenN << " at 10 n";
    EXPECT_LE(workAtTenN, 3 * atTenN.size());
  }
}

}  // namespace
