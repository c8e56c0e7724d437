// Lines of paragraphs with a direction: their draw items laid out in visual order, and
// the first indent of a right-to-left paragraph on the right.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FriBidiLines.h"
#include "RPLayoutPeer.h"
#include "RPLayoutTestData.h"
#include "platform/base/CodePages.h"
#include "platform/graphics/TextMetrics.h"

namespace {

constexpr char16_t HebrewAB[] = u"\u05D0\u05D1";
constexpr char16_t HebrewGD[] = u"\u05D2\u05D3";

struct TBiDiCase {
  const char* Name;
  TRPBiDiMode ParaMode;
  std::vector<std::u16string> Items;  // one line, one draw item each
  std::vector<int> Visual;            // logical indexes from left to right
};

// Strong first and last characters decide each draw item's directions; a boundary
// between two draw items of one direction joins them into a run.
TEST(RPBiDiTest, LinesAreLaidOutInVisualOrder) {
  const TBiDiCase cases[] = {
      {"right-to-left runs reverse", rpbdRightToLeft, {HebrewAB, HebrewGD, u"\u05D4"}, {2, 1, 0}},
      {"left-to-right text keeps its order", rpbdLeftToRight, {u"ab", u"cd", u"ef"}, {0, 1, 2}},
      // A left-to-right run inside a right-to-left paragraph stays in reading order.
      {"a left-to-right run in a right-to-left line",
       rpbdRightToLeft,
       {HebrewAB, u"ab", u"cd", HebrewGD},
       {3, 1, 2, 0}},
      // A run of two right-to-left draw items inside a left-to-right line is reversed
      // where it stands; what follows it comes after the whole run.
      {"a right-to-left run in a left-to-right line",
       rpbdLeftToRight,
       {u"ab", HebrewAB, HebrewGD, u"cd"},
       {0, 2, 1, 3}},
      // Neutral characters between two directions take the paragraph's; digits after
      // letters go with them.
      {"neutrals take the paragraph's direction", rpbdRightToLeft, {u"ab", u"--", HebrewAB}, {2, 1, 0}},
      {"digits after letters join their run", rpbdRightToLeft, {u"ab", u"12", HebrewAB}, {2, 0, 1}},
  };
  for (const TBiDiCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestFormattedData data;
    data.Width = 400;
    data.Para(0).BiDiMode = c.ParaMode;
    const TPeerText peer = PeerText(u"Arial", 10, c.Items);
    for (size_t i = 0; i < c.Items.size(); ++i) data.AddW(c.Items[i], 0, i == 0 ? 0 : -1);
    data.FormatAll();
    ASSERT_EQ(data.DrawItems.Count(), static_cast<int32_t>(c.Items.size()));
    int x = 0;
    for (const int logical : c.Visual) {
      SCOPED_TRACE(logical);
      EXPECT_EQ(data.DrawItems[logical]->Left, x);
      x += peer.Extents[static_cast<size_t>(logical)];
    }
  }
}

// The first line of a right-to-left paragraph keeps its first indent on the right: a
// right-aligned line ends that far from the right edge; the next line does not.
TEST(RPBiDiTest, TheFirstIndentOfARightToLeftParagraphIsOnTheRight) {
  const TPeerText peer = PeerText(u"Arial", 10, {u"\u05D0\u05D1\u05D2", u"\u05D3\u05D4\u05D5", u"\u05D0\u05D1\u05D2 "});
  TTestFormattedData data;
  data.Width = peer.Extents[2] + 12;
  data.Para(0).BiDiMode = rpbdRightToLeft;
  data.Para(0).Alignment = rpaRight;
  data.Para(0).FirstIndent = 10;
  data.AddW(u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5", 0, 0);
  data.FormatAll();
  ASSERT_EQ(data.DrawItems.Count(), 2);
  EXPECT_EQ(data.DrawItems[0]->Width, peer.Extents[0]);  // the space at the wrap is dropped
  EXPECT_EQ(data.DrawItems[0]->Left + peer.Extents[0], data.Width - 10);
  EXPECT_EQ(data.DrawItems[1]->Left + peer.Extents[1], data.Width);
}

// A word of a paragraph (a run between spaces, or the part of it that the line drawn
// whole shows in one stretch) as the painter shows it: where it starts in the text, and
// its left and right edges.
struct TShownWord {
  size_t Start;
  int32_t Left;
  int32_t Right;
};

// The left and right edge of each character of shown, drawn on its own from x 0 in the
// canvas's reading order (the platform's character placement); its visual position into
// visualAt when given.
std::vector<std::pair<int32_t, int32_t>> CharacterEdges(TCanvas& canvas, const std::u16string& shown,
                                                        std::vector<uint32_t>* visualAt = nullptr) {
  const auto n = static_cast<int32_t>(shown.size());
  std::vector<uint32_t> order(shown.size());
  std::vector<int32_t> dx(shown.size());
  GCP_RESULTSW results;
  results.lpOrder = order.data();
  results.lpDx = dx.data();
  EXPECT_NE(GetCharacterPlacementW(canvas.Handle(), shown.data(), n, 0, &results, GCP_REORDER), 0u);
  std::vector<int32_t> leftOf(shown.size() + 1, 0);  // by visual position
  for (size_t v = 0; v < shown.size(); ++v) leftOf[v + 1] = leftOf[v] + dx[v];
  std::vector<std::pair<int32_t, int32_t>> edges(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) edges[k] = {leftOf[order[k]], leftOf[order[k]] + dx[order[k]]};
  if (visualAt) *visualAt = order;
  return edges;
}

// The words of each line from left to right: a word is a run of the paragraph's text
// between spaces, cut where the line in its paragraph shows two of its characters apart
// (a full stop that the line shows at its far end; Start: where it starts in text), its
// edges those of its characters as shown: by the draw items, each drawn in its own
// reading order (GetDrawItemBiDiMode) from its TextLeft, or, from x 0, in the order
// FriBidi gives the line in its paragraph (the levels of the whole paragraph), each
// character as wide as the line drawn whole measures it.
std::vector<std::vector<TShownWord>> WordsOfLines(TTestFormattedData& data, const std::u16string& text,
                                                  const std::vector<size_t>& itemStarts, bool whole) {
  std::vector<std::vector<TShownWord>> lines;
  std::u16string lineText;
  std::vector<size_t> lineUnits;   // where each unit of lineText stands in text
  std::vector<int32_t> lineLefts;  // where the draw items show each unit
  const auto closeLine = [&] {
    if (lineText.empty()) return;
    EXPECT_TRUE(data.Style.ApplyStyle(data.Canvas, 0, data.Para(0).BiDiMode, false, nullptr));
    const std::vector<std::pair<int32_t, int32_t>> measured = CharacterEdges(data.Canvas, lineText);
    // The line's characters where FriBidi's order of the line in its paragraph puts them.
    std::vector<size_t> lineIndexOf(text.size(), SIZE_MAX);
    for (size_t k = 0; k < lineUnits.size(); ++k) lineIndexOf[lineUnits[k]] = k;
    std::vector<uint32_t> visualAt(lineText.size());
    std::vector<std::pair<int32_t, int32_t>> edges(lineText.size());
    int32_t x = 0;
    uint32_t v = 0;
    for (const size_t unit :
         FriBidiLineOrder(text, data.Para(0).BiDiMode == rpbdRightToLeft, lineUnits.front(), lineUnits.back() + 1)) {
      const size_t k = lineIndexOf[unit];
      if (k == SIZE_MAX) continue;
      visualAt[k] = v++;
      edges[k] = {x, x + measured[k].second - measured[k].first};
      x = edges[k].second;
    }
    std::vector<TShownWord> words;
    std::vector<size_t> starts(lineText.size());
    for (size_t k = 0; k < lineText.size(); ++k) {
      if (lineText[k] == u' ') continue;
      const bool sideBySide = k > 0 && lineText[k - 1] != u' ' && lineUnits[k - 1] + 1 == lineUnits[k] &&
                              (visualAt[k - 1] + 1 == visualAt[k] || visualAt[k] + 1 == visualAt[k - 1]);
      const size_t start = starts[k] = sideBySide ? starts[k - 1] : lineUnits[k];
      const int32_t left = whole ? edges[k].first : lineLefts[k];
      const int32_t right = left + edges[k].second - edges[k].first;
      auto word = std::find_if(words.begin(), words.end(), [&](const TShownWord& w) { return w.Start == start; });
      if (word == words.end()) {
        words.push_back({start, left, right});
      } else {
        word->Left = std::min(word->Left, left);
        word->Right = std::max(word->Right, right);
      }
    }
    std::sort(words.begin(), words.end(), [](const TShownWord& a, const TShownWord& b) { return a.Left < b.Left; });
    lines.push_back(words);
    lineText.clear();
    lineUnits.clear();
    lineLefts.clear();
  };
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (d.StartsLine()) closeLine();
    const size_t from = itemStarts[static_cast<size_t>(d.ItemNo)] + static_cast<size_t>(d.Offs - 1);
    const std::u16string shown = text.substr(from, static_cast<size_t>(d.Length));
    EXPECT_TRUE(data.Style.ApplyStyle(data.Canvas, 0, data.GetDrawItemBiDiMode(i), false, nullptr));
    const std::vector<std::pair<int32_t, int32_t>> edges = CharacterEdges(data.Canvas, shown);
    for (size_t k = 0; k < shown.size(); ++k) {
      lineText += shown[k];
      lineUnits.push_back(from + k);
      lineLefts.push_back(d.TextLeft() + edges[k].first);
    }
  }
  closeLine();
  return lines;
}

struct TReadingCase {
  const char* Name;
  TRPBiDiMode ParaMode;
  std::u16string Text;
};

// Every alignment shows a paragraph's lines as its left-aligned lines drawn whole: the
// same words in the same order, with the same blanks between them (a justified line's
// wider), whether the paragraph has a direction or not (a justified line's words are
// draw items of their own).
TEST(RPBiDiTest, EveryAlignmentShowsTheWordsOfALineInOneOrder) {
  const std::u16string mixed =
      u"Alpha \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD beta gamma delta epsilon zeta "
      u"\u05D0\u05D7\u05EA \u05E9\u05EA\u05D9\u05D9\u05DD 12 \u05E9\u05DC\u05D5\u05E9 eta theta iota kappa "
      u"lambda mu";
  std::u16string hebrew, oneLetter;
  for (int32_t i = 0; i < 4; ++i) {
    hebrew +=
        u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0 \u05D0\u05DC\u05D4\u05D9\u05DD \u05D0\u05EA "
        u"\u05D4\u05E9\u05DE\u05D9\u05DD ";
    oneLetter += u"AAA \u05D1 \u05D2\u05D2\u05D2\u05D2\u05D2\u05D2\u05D2\u05D2 BBB ";
  }
  const TReadingCase cases[] = {
      {"mixed, without a direction", rpbdUnspecified, mixed},
      {"mixed, left to right", rpbdLeftToRight, mixed},
      {"mixed, right to left", rpbdRightToLeft, mixed},
      {"Hebrew, without a direction", rpbdUnspecified, hebrew},
      {"Hebrew, left to right", rpbdLeftToRight, hebrew},
      {"Hebrew, right to left", rpbdRightToLeft, hebrew},
      {"a one-letter word first in a run, without a direction", rpbdUnspecified, oneLetter},
      {"a one-letter word first in a run, right to left", rpbdRightToLeft, oneLetter},
  };
  for (const TReadingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::vector<TShownWord>> reference;
    for (const TRPAlignment alignment : {rpaLeft, rpaRight, rpaCenter, rpaJustify}) {
      SCOPED_TRACE(static_cast<int>(alignment));
      TTestFormattedData data;
      data.Width = 200;
      data.Para(0).Alignment = alignment;
      data.Para(0).BiDiMode = c.ParaMode;
      data.AddW(c.Text, 0, 0);
      data.FormatAll();
      const std::vector<std::vector<TShownWord>> lines = WordsOfLines(data, c.Text, {0}, false);
      ASSERT_GE(lines.size(), 3u);
      if (alignment == rpaLeft) reference = lines;
      ASSERT_EQ(lines.size(), reference.size());
      for (size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l));
        const std::vector<TShownWord>& line = lines[l];
        const std::vector<TShownWord>& ref = reference[l];
        ASSERT_EQ(line.size(), ref.size());
        for (size_t w = 0; w < line.size(); ++w) {
          EXPECT_EQ(line[w].Start, ref[w].Start) << "word " << w;
          EXPECT_EQ(line[w].Right - line[w].Left, ref[w].Right - ref[w].Left) << "word " << w;
          if (w == 0) continue;
          const int32_t blank = line[w].Left - line[w - 1].Right, refBlank = ref[w].Left - ref[w - 1].Right;
          // Justification widens the blanks of a paragraph without a direction only.
          if (alignment == rpaJustify && c.ParaMode == rpbdUnspecified)
            EXPECT_GE(blank, refBlank) << "before word " << w;
          else
            EXPECT_EQ(blank, refBlank) << "before word " << w;
        }
      }
    }
  }
  // The first line of the mixed paragraph reads "Alpha", the second Hebrew word left of
  // the first, then "beta".
  TTestFormattedData data;
  data.Width = 200;
  data.AddW(mixed, 0, 0);
  data.FormatAll();
  const std::vector<std::vector<TShownWord>> lines = WordsOfLines(data, mixed, {0}, false);
  ASSERT_FALSE(lines.empty());
  ASSERT_GE(lines[0].size(), 4u);
  EXPECT_EQ(lines[0][0].Start, mixed.find(u"Alpha"));
  EXPECT_EQ(lines[0][1].Start, mixed.find(u"\u05E2"));
  EXPECT_EQ(lines[0][2].Start, mixed.find(u"\u05E9"));
  EXPECT_EQ(lines[0][3].Start, mixed.find(u"beta"));
}

// A paragraph made of style runs: each run's text and its text style.
struct TStyleRun {
  std::u16string Text;
  int32_t Style;
};

// Words whose style changes at a space or inside them (the styles one face in two
// colours, so that they measure alike) show in every alignment the words, order and
// blanks of their line as FriBidi orders it in its paragraph, in paragraphs with a
// direction and without: a style run's trailing spaces stand where the line shows them,
// as its leading ones do.
TEST(RPBiDiTest, StyleRunsShowTheWordsOfTheirLineInItsParagraph) {
  const std::vector<TStyleRun> hebrew = {{u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA ", 0},
                                         {u"\u05D1\u05E8\u05D0", 1},
                                         {u" \u05D0\u05DC\u05D4\u05D9\u05DD \u05D0\u05EA \u05D4", 0},
                                         {u"\u05E9\u05DE\u05D9\u05DD", 1},
                                         {u" \u05D5\u05D0\u05EA \u05D4\u05D0\u05E8\u05E5 ", 0}};
  const std::vector<TStyleRun> mixed = {{u"Alpha ", 0},
                                        {u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ", 1},
                                        {u"beta gamma ", 0},
                                        {u"\u05D0\u05D7\u05EA", 1},
                                        {u" \u05E9\u05EA\u05D9\u05D9\u05DD", 0},
                                        {u" delta ", 1}};
  // Runs of words in the other direction whose first word carries the space before it,
  // their last word the space after it.
  const std::vector<TStyleRun> runsAfterSpaces = {
      {u"Alpha beta", 0}, {u" \u05E9\u05DC\u05D5\u05DD ", 1}, {u"\u05E2\u05D5\u05DC\u05DD", 0}, {u" gamma ", 1},
      {u"delta", 0},      {u" \u05D0\u05D7\u05EA ", 1}};
  // Spaces two and three deep, some of them where the line breaks.
  const std::vector<TStyleRun> doubled = {
      {u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA  \u05D1\u05E8\u05D0   \u05D0\u05DC\u05D4\u05D9\u05DD \u05D0\u05EA ", 0},
      {u" Alpha  beta ", 1}};
  // Runs with letters of both directions around a styled word: the right-to-left part
  // of the run after the word stands beside it, the rest after the whole right-to-left
  // run; a full stop after the right-to-left text, and a character beyond the BMP in it.
  const std::vector<TStyleRun> styledWordInARun = {
      {u"English ", 0}, {u"\u05E9\u05DC\u05D5\u05DD", 1}, {u" \u05E2\u05D5\u05DC\u05DD text. ", 0}};
  const std::vector<TStyleRun> styledLettersInAWord = {
      {u"AB \u05DE\u05D9", 0}, {u"\u05DC\u05D4", 1}, {u" \u05D0\u05D7\u05EA CD ", 0}};
  const std::vector<TStyleRun> fullStopAfterAStyledWord = {{u"\u05E9\u05DC\u05D5\u05DD ", 0},
                                                           {u"\u05E2\u05D5\u05DC\u05DD", 1},
                                                           {u" \u05D8\u05D5\u05D1 \u05DE\u05D0\u05D5\u05D3. ", 0}};
  const std::vector<TStyleRun> beyondTheBmp = {{u"\u05E9\u05DC\u05D5\u05DD \U0001F600 \u05E2\u05D5\u05DC\u05DD ", 0},
                                               {u"\u05D8\u05D5\u05D1 x ", 1}};
  // English words after commas, a style of their own now and then: in a right-to-left
  // paragraph the comma before a wrap stands right of its word, where the next line's
  // English puts it.
  const std::vector<TStyleRun> englishAfterCommas = {
      {u"alpha, beta, gamma, delta, ", 0}, {u"epsilon, ", 1}, {u"zeta, eta, theta, iota, kappa, ", 0}};
  const std::vector<TRPBiDiMode> everyDirection = {rpbdUnspecified, rpbdLeftToRight, rpbdRightToLeft};
  const struct {
    const char* Name;
    const std::vector<TStyleRun>& Runs;
    // A paragraph with a left-to-right direction draws its text left to right: a full
    // stop between two right-to-left words stands on the right of the first word, not
    // between the two as the line in its paragraph shows it.
    std::vector<TRPBiDiMode> Directions;
  } cases[] = {{"Hebrew", hebrew, everyDirection},
               {"mixed", mixed, everyDirection},
               {"runs after spaces", runsAfterSpaces, everyDirection},
               {"spaces doubled", doubled, everyDirection},
               {"a styled word in a run", styledWordInARun, everyDirection},
               {"styled letters in a word", styledLettersInAWord, everyDirection},
               {"a full stop after a styled word", fullStopAfterAStyledWord, {rpbdUnspecified, rpbdRightToLeft}},
               {"a character beyond the BMP", beyondTheBmp, everyDirection},
               {"English words after commas", englishAfterCommas, everyDirection}};
  for (const auto& c : cases) {
    for (const TRPBiDiMode paraMode : c.Directions) {
      for (const TRPAlignment alignment : {rpaLeft, rpaRight, rpaCenter, rpaJustify}) {
        SCOPED_TRACE(std::string(c.Name) + ", direction " + std::to_string(static_cast<int>(paraMode)) +
                     ", alignment " + std::to_string(static_cast<int>(alignment)));
        TTestFormattedData data;
        data.Width = 200;
        data.Para(0).Alignment = alignment;
        data.Para(0).BiDiMode = paraMode;
        const int32_t red = data.AddTextStyleInFaceOf(0);
        data.Font(red).Color = clRed;
        std::u16string text;
        std::vector<size_t> itemStarts;
        for (int32_t copy = 0; copy < 4; ++copy)
          for (const TStyleRun& run : c.Runs) {
            data.AddW(run.Text, run.Style == 0 ? 0 : red, text.empty() ? 0 : -1);
            itemStarts.push_back(text.size());
            text += run.Text;
          }
        data.FormatAll();
        const std::vector<std::vector<TShownWord>> lines = WordsOfLines(data, text, itemStarts, false);
        const std::vector<std::vector<TShownWord>> reference = WordsOfLines(data, text, itemStarts, true);
        ASSERT_GE(lines.size(), 3u);
        ASSERT_EQ(lines.size(), reference.size());
        for (size_t l = 0; l < lines.size(); ++l) {
          SCOPED_TRACE("line " + std::to_string(l));
          ASSERT_EQ(lines[l].size(), reference[l].size());
          for (size_t w = 0; w < lines[l].size(); ++w) {
            const TShownWord &word = lines[l][w], &ref = reference[l][w];
            EXPECT_EQ(word.Start, ref.Start) << "word " << w;
            EXPECT_EQ(word.Right - word.Left, ref.Right - ref.Left) << "word " << w;
            if (w == 0) continue;
            const int32_t blank = word.Left - lines[l][w - 1].Right, refBlank = ref.Left - reference[l][w - 1].Right;
            // Justification widens the blanks of a paragraph without a direction only.
            if (alignment == rpaJustify && paraMode == rpbdUnspecified)
              EXPECT_GE(blank, refBlank) << "before word " << w;
            else
              EXPECT_EQ(blank, refBlank) << "before word " << w;
          }
        }
      }
    }
  }
}

// A Hebrew paragraph stored in 8 bits (code page 1255) is read as its Unicode twin: the
// same lines of the same pieces, where the twin's stand.
TEST(RPBiDiTest, AnEightBitHebrewParagraphIsLaidOutAsItsUnicodeTwin) {
  std::u16string text;
  for (int32_t i = 0; i < 12; ++i)
    text += u"\u05E9\u05DC\u05D5\u05DD, \u05E2\u05D5\u05DC\u05DD. (\u05D8\u05D5\u05D1) 1948, ";
  for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    TTestFormattedData unicode, eightBit;
    for (TTestFormattedData* data : {&unicode, &eightBit}) {
      data->Width = 200;
      data->Para(0).Alignment = alignment;
      data->Font(0).Charset = HEBREW_CHARSET;
    }
    unicode.AddW(text, 0, 0);
    eightBit.AddRawText(WideToAnsi(text, 1255), 0, 0);
    unicode.FormatAll();
    eightBit.FormatAll();
    ASSERT_GT(unicode.DrawItems.Count(), 3);
    EXPECT_EQ(DumpDrawLines(eightBit), DumpDrawLines(unicode));
  }
}

// A justified line without right-to-left text keeps its words in logical order, each
// right after the one before.
TEST(RPBiDiTest, AJustifiedLineOfLeftToRightTextKeepsItsOrder) {
  TTestFormattedData data;
  data.Width = 120;
  data.Para(0).Alignment = rpaJustify;
  data.AddW(u"one two three four five six seven eight nine ten", 0, 0);
  data.FormatAll();
  ASSERT_GT(data.DrawItems.Count(), 3);
  for (int32_t i = 1; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (d.StartsLine()) continue;
    const TRPDrawLineInfo& prev = *data.DrawItems[i - 1];
    EXPECT_EQ(d.Left, prev.Left + prev.Width) << i;
  }
}

}  // namespace
