// Where a line ends: never inside a grapheme cluster (a cluster wider than the line
// stands whole on a line of its own, as an unbreakable word does); spaces at a soft break
// vanish, so that no line is made of spaces and none after a break starts with one; no
// line starts with closing punctuation that a space parts from its word ("mot !"); a word
// wider than its line is cut where the pair rules mind it least; and a line broken at a
// soft hyphen fits its box as it is drawn, its last letter in the form it takes at the
// line's end and the hyphen after it, in every script, flush and justified, before text
// and before an item of another kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RPLayoutTestData.h"
#include "platform/base/CodePages.h"
#include "platform/base/GraphemeClusters.h"
#include "platform/graphics/ImageList.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/model/RPMarker.h"

namespace {

// A line of the laid-out paragraph: where its characters start in the paragraph's text
// (items joined), their text, and its text draw items' right edge.
struct TEndsLine {
  size_t Start = 0;
  std::u16string Text;
  int32_t Right = 0;
};

std::vector<TEndsLine> EndsLines(const TCustomRPFormattedData& data) {
  std::vector<size_t> itemStart{0};
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    itemStart.push_back(itemStart.back() + static_cast<size_t>(data.IsTextItem(i) ? data.GetItemLength(i) : 1));
  std::vector<TEndsLine> lines;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (d.StartsLine() || lines.empty())
      lines.push_back(TEndsLine{itemStart[static_cast<size_t>(d.ItemNo)] + static_cast<size_t>(d.Offs - 1), {}, 0});
    if (!data.IsTextItem(d.ItemNo)) continue;
    lines.back().Text +=
        data.GetItemTextW(d.ItemNo).substr(static_cast<size_t>(d.Offs - 1), static_cast<size_t>(d.Length));
    lines.back().Right = std::max(lines.back().Right, d.Left + d.Width);
  }
  return lines;
}

std::string EndsUtf8(const std::vector<TEndsLine>& lines) {
  std::string out;
  for (const TEndsLine& line : lines) out += "[" + WideToAnsi(line.Text, CP_UTF8) + "]";
  return out;
}

// The paragraph laid out in Arial 10 at a text width, as one item or as the items given.
class TEndsData : public TTestFormattedData {
public:
  TEndsData(int32_t width, TRPAlignment alignment) {
    Width = MaxTextWidth = width;
    Para(0).Alignment = alignment;
  }
  void AddItems(const std::vector<std::u16string>& items) { AddItems(items, {}); }
  // The items in the looks given (0 where none is): 1 bold, 2 a note mark's (smaller and
  // raised, in blue).
  void AddItems(const std::vector<std::u16string>& items, const std::vector<int32_t>& looks) {
    const int32_t bold = AddTextStyleInFaceOf(0), note = AddTextStyleInFaceOf(0);
    Font(bold).Style = TFontStyles{fsBold};
    Font(note).Size = 7;
    Font(note).VShift = 40;
    Font(note).Color = clBlue;
    const int32_t styles[] = {0, bold, note};
    for (size_t i = 0; i < items.size(); ++i)
      AddW(items[i], styles[i < looks.size() ? static_cast<size_t>(looks[i]) : 0], i == 0 ? 0 : -1);
    FormatAll();
  }
};

// Each cluster alone, then in a paragraph with words, at every width from 1 pixel to past
// the cluster's own: every line starts where a cluster starts, and the cluster is on one
// line whole.
TEST(RPLineEnds, NoGraphemeClusterIsSplit) {
  const struct {
    const char* What;
    std::u16string Cluster;
  } clusters[] = {
      {"a letter with a combining acute", u"e\u0301"},
      {"a Hangul syllable of leading, vowel and trailing jamo", u"\u1100\u1161\u11A8"},
      {"a family emoji joined by zero-width joiners", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"a flag of two regional indicators", u"\U0001F1E9\U0001F1EA"},
      {"a Devanagari consonant with a vowel sign", u"\u0915\u093F"},
  };
  for (const auto& c : clusters)
    for (const std::u16string& paragraph : {c.Cluster + c.Cluster + c.Cluster, u"ab " + c.Cluster + c.Cluster + u" cd"})
      for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
        SCOPED_TRACE(std::string(c.What) + " in \"" + WideToAnsi(paragraph, CP_UTF8) + "\"");
        TEndsData wide(1000, alignment);
        wide.AddItems({paragraph});
        for (int32_t width = 1; width <= wide.DrawItems[0]->Width; ++width) {
          SCOPED_TRACE("width " + std::to_string(width));
          TEndsData data(width, alignment);
          data.AddItems({paragraph});
          const std::vector<TEndsLine> lines = EndsLines(data);
          for (const TEndsLine& line : lines) {
            EXPECT_TRUE(IsGraphemeBoundary(paragraph.data(), static_cast<int32_t>(paragraph.size()),
                                           static_cast<int32_t>(line.Start)))
                << EndsUtf8(lines);
          }
          const size_t first = paragraph.find(c.Cluster);
          const auto holds = [&](const TEndsLine& line) {
            return line.Start <= first && first + c.Cluster.size() <= line.Start + line.Text.size();
          };
          EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), holds)) << EndsUtf8(lines);
        }
      }
}

// Runs of spaces between words, in one item, in items of their own and at items' ends,
// flush left and justified, with the spaces at a break dropped or kept: at every width no
// line is empty or made of spaces, none after the first starts with a space, and with
// rpdfTrimSpaces none ends with one.
TEST(RPLineEnds, SpacesAtABreakVanish) {
  const std::vector<std::vector<std::u16string>> paragraphs = {
      {u"Lorem   ipsum   dolor sit"},
      {u"Lorem", u"   ", u"ipsum", u"  ", u" dolor sit"},
      {u"Lorem   ", u"ipsum   ", u"dolor   sit"},
  };
  for (const bool trim : {true, false})
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify})
      for (const auto& items : paragraphs)
        for (int32_t width = 10; width <= 160; ++width) {
          TEndsData data(width, alignment);
          if (!trim) data.Flags &= ~rpdfTrimSpaces;
          data.AddItems(items);
          const std::vector<TEndsLine> lines = EndsLines(data);
          SCOPED_TRACE(std::string(trim ? "trimmed" : "kept") + ", alignment " +
                       std::to_string(static_cast<int>(alignment)) + ", width " + std::to_string(width) + ": " +
                       EndsUtf8(lines));
          for (size_t l = 0; l < lines.size(); ++l) {
            const std::u16string& text = lines[l].Text;
            ASSERT_NE(text.find_first_not_of(u' '), std::u16string::npos) << "line " << l + 1 << " of spaces alone";
            if (l > 0) {
              EXPECT_NE(text.front(), u' ') << "line " << l + 1 << " starts with a space";
            }
            if (trim && l + 1 < lines.size()) {
              EXPECT_NE(text.back(), u' ') << "line " << l + 1 << " ends with a space";
            }
          }
        }
}

// The widest syllable of the words (their parts between spaces and soft hyphens), laid
// out alone with a hyphen after it.
int32_t WidestSyllableWithHyphen(const std::u16string& words) {
  int32_t widest = 0;
  for (size_t start = 0; start < words.size();) {
    size_t end = words.find_first_of(u" \u00AD", start);
    if (end == std::u16string::npos) end = words.size();
    TEndsData alone(2000, rpaLeft);
    alone.AddItems({words.substr(start, end - start) + u"-"});
    widest = std::max(widest, alone.DrawItems[0]->Width);
    start = end + 1;
  }
  return widest;
}

// Words with soft hyphens between their syllables, in each script, at every width from
// the widest syllable's (with a hyphen) to the whole paragraph's: the text draw items of
// every line end within the text width, a hyphen drawn after the soft hyphen that ends a
// line included.
TEST(RPLineEnds, ALineBrokenAtASoftHyphenFitsAsDrawn) {
  const struct {
    const char* Script;
    std::u16string Words;
  } cases[] = {
      {"Arabic",
       u"\u0627\u0644\u0645\u0633\u00AD\u062A\u0634\u00AD\u0641\u064A\u0627\u062A "
       u"\u0627\u0644\u0627\u0633\u00AD\u062A\u0642\u0644\u0627\u00AD\u0644\u064A\u0629 "
       u"\u0648\u0627\u0644\u0645\u0639\u00AD\u0644\u0648\u00AD\u0645\u0627\u062A \u0645\u062F\u00AD"
       u"\u0631\u0633\u0629"},
      {"Hebrew",
       u"\u05D9\u05E8\u05D5\u00AD\u05E9\u05DC\u00AD\u05D9\u05DD \u05D4\u05DE\u00AD\u05DE\u05E9\u00AD"
       u"\u05DC\u05D4 \u05D4\u05E1\u00AD\u05E4\u05E8\u05D9\u00AD\u05D9\u05D4"},
      {"Devanagari",
       u"\u0935\u093F\u00AD\u0936\u094D\u0935\u00AD\u0935\u093F\u00AD\u0926\u094D\u092F\u093E\u00AD"
       u"\u0932\u092F \u092E\u00AD\u0939\u093E\u00AD\u0930\u093E\u00AD\u0937\u094D\u091F\u094D"
       u"\u0930"},
      {"Thai",
       u"\u0E21\u0E2B\u0E32\u00AD\u0E27\u0E34\u0E17\u00AD\u0E22\u0E32\u00AD\u0E25\u0E31\u0E22 "
       u"\u0E1B\u0E23\u0E30\u00AD\u0E40\u0E17\u0E28 \u0E2A\u0E27\u0E31\u0E2A\u00AD\u0E14\u0E35"},
      {"Russian",
       u"\u043A\u043E\u00AD\u043B\u043E\u00AD\u043A\u043E\u043B\u044C\u00AD\u043D\u044F "
       u"\u043C\u043E\u00AD\u043B\u043E\u00AD\u043A\u043E \u0441\u043E\u00AD\u0431\u0430\u00AD"
       u"\u043A\u0430"},
  };
  for (const auto& c : cases)
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify})
      for (const TRPBiDiMode biDi : {rpbdUnspecified, rpbdRightToLeft}) {
        SCOPED_TRACE(std::string(c.Script) + (alignment == rpaLeft ? ", flush" : ", justified") +
                     (biDi == rpbdUnspecified ? "" : ", right to left"));
        TEndsData wide(2000, alignment);
        wide.AddItems({c.Words});
        int32_t brokenAtHyphens = 0;
        for (int32_t width = WidestSyllableWithHyphen(c.Words); width <= wide.DrawItems[0]->Width; ++width) {
          TEndsData data(width, alignment);
          data.Para(0).BiDiMode = biDi;
          data.AddItems({c.Words});
          const std::vector<TEndsLine> lines = EndsLines(data);
          for (size_t l = 0; l < lines.size(); ++l) {
            if (l + 1 < lines.size() && lines[l].Text.back() == u'\u00AD') ++brokenAtHyphens;
            EXPECT_LE(lines[l].Right, width) << "width " << width << ", line " << l + 1 << " of " << EndsUtf8(lines);
          }
        }
        EXPECT_GT(brokenAtHyphens, 0);
      }
}

// Closing punctuation that a space parts from its word (French spacing: "mot !"), in one
// item, in an item of its own with the space or after it, and after a run of spaces:
// at every width from the widest word with its punctuation on, flush and justified, with
// the fit found either way, no line starts with it; it stays on the line of its word.
TEST(RPLineEnds, NoLineStartsWithPunctuationThatASpaceParts) {
  const std::vector<std::vector<std::u16string>> paragraphs = {
      {u"Lorem ipsum dolor ! sit amet ; consectetur ? adipiscing : elit ) sed / do"},
      {u"\u041E\u043D \u0441\u043A\u0430\u0437\u0430\u043B \u00AB\u0434\u0430 ! \u0438 \u0443\u0448\u0451\u043B ?"},
      {u"Lorem ipsum dolor", u" ! sit amet", u" ; consectetur adipiscing", u" ) elit"},
      {u"Lorem ipsum dolor ", u"! sit amet ", u"? consectetur adipiscing ", u") elit"},
      {u"Lorem ipsum dolor", u" ", u"! sit amet", u"  ", u"; consectetur"},
      {u"Lorem ipsum dolor  !  sit amet   ?"},
  };
  const std::u16string punctuation = u"!?;:)/";
  for (const TRPDocumentFlags flags : {rpdfReportDefaults, rpdfRichPaneDefaults})
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify})
      for (const auto& items : paragraphs) {
        std::u16string whole;
        for (const std::u16string& item : items) whole += item;
        // The widest word with the punctuation a space parts from it, alone on a line.
        int32_t from = 0;
        for (size_t start = 0; start < whole.size();) {
          size_t end = whole.find(u' ', start);
          while (end != std::u16string::npos && end + 1 < whole.size() &&
                 (whole[end + 1] == u' ' || punctuation.find(whole[end + 1]) != std::u16string::npos))
            end = whole.find(u' ', end + 1);
          if (end == std::u16string::npos) end = whole.size();
          TEndsData alone(2000, rpaLeft);
          alone.AddItems({whole.substr(start, end - start)});
          from = std::max(from, alone.DrawItems[0]->Width);
          start = end + 1;
        }
        TEndsData wide(2000, alignment);
        wide.AddItems(items);
        for (int32_t width = from; width <= wide.DrawItems[wide.DrawItems.Count() - 1]->Left; ++width) {
          TEndsData data(width, alignment);
          data.Flags = flags;
          data.AddItems(items);
          const std::vector<TEndsLine> lines = EndsLines(data);
          SCOPED_TRACE(std::string(flags == rpdfReportDefaults ? "fit by extents" : "fit by interpolation") +
                       (alignment == rpaLeft ? ", flush" : ", justified") + ", width " + std::to_string(width) + ": " +
                       EndsUtf8(lines));
          for (size_t l = 1; l < lines.size(); ++l) {
            const size_t first = lines[l].Text.find_first_not_of(u' ');
            ASSERT_NE(first, std::u16string::npos);
            EXPECT_EQ(punctuation.find(lines[l].Text[first]), std::u16string::npos) << "line " << l + 1;
          }
        }
      }
}

// Where a line holds no break opportunity that fits, its word is cut where the rules mind
// it least: inside the word rather than before "!" that a space parts from it, inside a
// note mark glued to it or before the full stop after it in another look, before a bracket
// that opens a Latin word after Thai letters rather than inside that word, never before a
// khan nor inside a stack of Khmer consonants, and never where the next line would open
// with a mark or the space that carries it; the spaces that open a paragraph vanish where
// its first word does not fit after them (rather than run past the box with part of it).
// The lines at each width of a range, flush left and justified.
TEST(RPLineEnds, AWordWiderThanItsLineIsCutWhereTheRulesMindItLeast) {
  const struct {
    const char* What;
    std::vector<std::u16string> Items;
    int32_t From, To;
    std::vector<std::u16string> Lines;
    std::vector<int32_t> Looks = {};  // of the items (TEndsData::AddItems); none: all the same
  } cases[] = {
      {"punctuation that a space parts from its word",
       {u"word ! next ? more ; x : y / z"},
       27,
       33,
       {u"wor", u"d !", u"nex", u"t ?", u"mor", u"e ;", u"x :", u"y / z"}},
      {"punctuation that a space parts from its word, a line wider",
       {u"word ! next ? more ; x : y / z"},
       34,
       34,
       {u"wor", u"d !", u"nex", u"t ?", u"mor", u"e ; x :", u"y / z"}},
      {"a note mark glued to a word wider than the line",
       {u"WWWWWWWWWW[4] next"},
       120,
       134,
       {u"WWWWWWWWW", u"W[4] next"}},
      {"a bracket that opens a Latin word after Thai letters",
       {u"\u0E2D\u0E34\u0E40\u0E25\u0E47\u0E01\u0E17\u0E23\u0E2D\u0E19\u0E34\u0E01\u0E2A\u0E4C(Electronic "
        u"Paper)"},
       71,
       80,
       {u"\u0E2D\u0E34\u0E40\u0E25\u0E47\u0E01\u0E17\u0E23\u0E2D\u0E19\u0E34\u0E01\u0E2A\u0E4C", u"(Electronic",
        u"Paper)"}},
      {"a space that carries a mark", {u"word \u0301x"}, 20, 30, {u"wor", u"d \u0301x"}},
      {"spaces before a word that does not fit after them", {u"     aa"}, 14, 33, {u"aa"}},
      {"spaces before a word that fits after them", {u"     aa"}, 34, 40, {u"     aa"}},
      {"spaces before a word and more words", {u"   bb cc"}, 14, 18, {u"bb", u"cc"}},
      {"a space in an item of its own before a word", {u" ", u"a"}, 7, 10, {u"a"}},
      // A word in another look than the full stop after it is cut inside, as in one item.
      {"a Hebrew word in bold before its full stop",
       {u"\u05EA\u05DC\u05DE\u05D9\u05D3\u05D9\u05DD", u". \u05E6\u05F3\u05D9\u05E4\u05E1"},
       41,
       48,
       {u"\u05EA\u05DC\u05DE\u05D9\u05D3\u05D9", u"\u05DD.", u"\u05E6\u05F3\u05D9\u05E4\u05E1"},
       {1, 0}},
      {"a Hebrew word in bold before its full stop, a line wider",
       {u"\u05EA\u05DC\u05DE\u05D9\u05D3\u05D9\u05DD", u". \u05E6\u05F3\u05D9\u05E4\u05E1"},
       49,
       53,
       {u"\u05EA\u05DC\u05DE\u05D9\u05D3\u05D9", u"\u05DD. \u05E6\u05F3\u05D9\u05E4\u05E1"},
       {1, 0}},
      {"a Latin word in bold before its full stop",
       {u"Vittori", u". next"},
       34,
       36,
       {u"Vittor", u"i.", u"next"},
       {1, 0}},
      // A linked note mark between a word and "!" that a space parts from it: the word is
      // cut, or the mark goes with the "!", which never opens a line.
      {"an Arabic word, a linked note mark and \"!\" after a space",
       {u"\u062F\u06CC\u06AF\u0631\u0627\u0646", u"[4]", u" ! \u0622\u0645\u0648\u0632\u0634"},
       39,
       58,
       {u"\u062F\u06CC\u06AF\u0631\u0627", u"\u0646[4] !", u"\u0622\u0645\u0648\u0632\u0634"},
       {0, 2, 0}},
      {"an Arabic word, a linked note mark and \"!\" after a space, narrower",
       {u"\u062F\u06CC\u06AF\u0631\u0627\u0646", u"[4]", u" ! \u0622\u0645\u0648\u0632\u0634"},
       27,
       31,
       {u"\u062F\u06CC\u06AF\u0631\u0627", u"\u0646", u"[4] !", u"\u0622\u0645\u0648\u0632", u"\u0634"},
       {0, 2, 0}},
      // A linked note mark after a closing quote: the quoted word is cut, never the mark.
      {"a linked note mark after a closing quote",
       {u"\"Beirut\"", u"[5]", u", next"},
       35,
       52,
       {u"\"Beiru", u"t\"[5],", u"next"},
       {0, 2, 0}},
      {"a linked note mark after a closing guillemet",
       {u"\u00ABBeirut\u00BB", u"[15]", u", next"},
       37,
       59,
       {u"\u00ABBeiru", u"t\u00BB[15],", u"next"},
       {0, 2, 0}},
      {"a linked note mark after an Arabic word in guillemets",
       {u"\u00AB\u0628\u064A\u0631\u0648\u062A\u00BB", u"[5]", u"\u060C \u0648"},
       38,
       46,
       {u"\u00AB\u0628\u064A\u0631\u0648", u"\u062A\u00BB[5]\u060C", u"\u0648"},
       {0, 2, 0}},
      // Khmer: no line opens with the khan, and a consonant stacked after a coeng stays
      // with the one it stands below, however narrow the line.
      {"a Khmer sentence and its khan",
       {u"\u1780\u17D2\u179A\u17BB\u1798\u17A0\u17CA\u17BB\u1793\u1794\u17B6\u1793\u1792\u17D2\u179C\u17BE"
        u"\u1780\u17B6\u179A\u17D4 \u1780\u17D2\u179A\u17C4\u1799"},
       24,
       31,
       {u"\u1780\u17D2\u179A\u17BB\u1798", u"\u17A0\u17CA\u17BB\u1793", u"\u1794\u17B6\u1793",
        u"\u1792\u17D2\u179C\u17BE\u1780\u17B6", u"\u179A\u17D4", u"\u1780\u17D2\u179A\u17C4", u"\u1799"}},
      {"a Khmer sentence on lines narrower than its stacks",
       {u"\u1780\u17D2\u179A\u17BB\u1798 \u1792\u17D2\u179C\u17BE"},
       5,
       10,
       {u"\u1780\u17D2\u179A\u17BB", u"\u1798", u"\u1792\u17D2\u179C\u17BE"}},
  };
  for (const auto& c : cases)
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify})
      for (int32_t width = c.From; width <= c.To; ++width) {
        SCOPED_TRACE(std::string(c.What) + (alignment == rpaLeft ? ", flush" : ", justified") + ", width " +
                     std::to_string(width));
        TEndsData data(width, alignment);
        data.AddItems(c.Items, c.Looks);
        std::vector<std::u16string> lines;
        for (const TEndsLine& line : EndsLines(data)) lines.push_back(line.Text);
        EXPECT_EQ(lines, c.Lines) << EndsUtf8(EndsLines(data));
      }
}

// The items a line may hold besides text, each added after a text item that ends with a
// soft hyphen, and whether its paragraph's line goes on after that item (a break and the
// list marker of the next paragraph open a line of their own).
struct TOtherItem {
  const char* Name;
  bool ContinuesLine;
  void (*Add)(TTestFormattedData& data, TCustomImageList& bullets);
};

const TOtherItem OtherItems[] = {
    {"a picture", true,
     [](TTestFormattedData& data, TCustomImageList&) { data.AddPicture("mark", MarkedPicture(), -1, rpvaBaseline); }},
    {"a bullet", true,
     [](TTestFormattedData& data, TCustomImageList& bullets) {
       auto bullet = std::make_unique<TRPBulletItemInfo>(&data);
       bullet->ImageList = &bullets;
       bullet->ParaNo = -1;
       data.AddItem("", std::move(bullet));
     }},
    {"a tab", true,
     [](TTestFormattedData& data, TCustomImageList&) {
       auto tab = CreateItemByStyleNo(rpkindTab, &data);
       tab->ParaNo = -1;
       data.AddItem("", std::move(tab));
     }},
    {"a control a tenth of the line wide", true,
     [](TTestFormattedData& data, TCustomImageList&) {
       auto control = std::make_unique<TRPControlItemInfo>(&data);
       control->PercentWidth = 10;
       control->ParaNo = -1;
       data.AddItem("", std::move(control));
     }},
    {"a break", false,
     [](TTestFormattedData& data, TCustomImageList&) { data.AddItem("", CreateItemByStyleNo(rpkindBreak, &data)); }},
    {"the list marker of the next paragraph", false,
     [](TTestFormattedData& data, TCustomImageList&) {
       TRPListLevel& level = *data.Style.ListStyles().Add()->Levels().Add();
       level.ListType = rplstDecimal;
       level.FormatString = "%0:s.";
       data.AddItem({}, TRPMarkerItemInfo::CreateEx(&data, 0, 0, 1, false));
     }},
};

// The width of text laid out alone on a wide line, in the paragraph's direction.
int32_t WidthAlone(const std::u16string& text, TRPBiDiMode biDi) {
  TEndsData alone(2000, rpaLeft);
  alone.Para(0).BiDiMode = biDi;
  alone.AddItems({text});
  return alone.DrawItems[0]->Width;
}

// Before an item of another kind that goes on its line (a picture, a bullet, a tab, a
// control), the soft hyphen that ends a text item shows its hyphen where the line breaks
// at it, and the line keeps it inside its box; before a break or the next paragraph's
// list marker the paragraph ends there and shows none. In Cyrillic and, in a right-to-left
// paragraph, Hebrew and Arabic (its letter before the hyphen in its final form), flush and
// justified, with the fit found either way, at every width from the widest syllable's
// with a hyphen on: no draw item but a tab (which reaches to its stop) passes the box, and
// the line that ends with the item's soft hyphen draws it as wide as its letters alone and
// a hyphen, or its letters alone where the paragraph ends.
TEST(RPLineEnds, ASoftHyphenBeforeAnItemOfAnotherKindFitsWithItsHyphen) {
  const struct {
    const char* Script;
    TRPBiDiMode BiDi;
    std::u16string Before, After;  // the text items on either side of the other item
  } cases[] = {
      {"Cyrillic", rpbdUnspecified, u"\u043A\u043E\u00AD\u043B\u043E \u043C\u043E\u00AD\u043B\u043E\u00AD",
       u"\u043A\u043E \u0441\u043E\u00AD\u0431\u0430\u00AD\u043A\u0430"},
      {"Hebrew", rpbdRightToLeft, u"\u05D4\u05DE\u00AD\u05DE\u05E9 \u05D9\u05E8\u05D5\u00AD\u05E9\u05DC\u00AD",
       u"\u05D9\u05DD \u05D4\u05E1\u00AD\u05E4\u05E8\u05D9\u00AD\u05D9\u05D4"},
      {"Arabic", rpbdRightToLeft,
       u"\u0645\u062F\u00AD\u0631\u0633\u0629 \u0627\u0644\u0645\u0633\u00AD\u062A\u0634\u00AD",
       u"\u0641\u064A\u0627\u062A \u0645\u062F\u00AD\u0631\u0633\u0629"},
  };
  TCustomImageList bullets(nullptr, 6, 6);
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(6, 6);
  ASSERT_EQ(bullets.AddMasked(image, clNone), 0);
  for (const auto& c : cases) {
    const int32_t hyphen = WidthAlone(u"-", c.BiDi);
    // The width of the first text item's characters from each one on, alone.
    std::vector<int32_t> tailAlone;
    for (size_t i = 0; i < c.Before.size(); ++i) tailAlone.push_back(WidthAlone(c.Before.substr(i), c.BiDi));
    const int32_t from = WidestSyllableWithHyphen(c.Before + u" " + c.After);
    const int32_t to = WidthAlone(c.Before + u" " + c.After, c.BiDi) + 60;
    for (const TOtherItem& other : OtherItems)
      for (const TRPDocumentFlags flags : {rpdfReportDefaults, rpdfRichPaneDefaults})
        for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
          SCOPED_TRACE(std::string(c.Script) + ", " + other.Name +
                       (flags == rpdfReportDefaults ? ", fit by extents" : ", fit by interpolation") +
                       (alignment == rpaLeft ? ", flush" : ", justified"));
          int32_t brokenThere = 0;
          for (int32_t width = from; width <= to; ++width) {
            TEndsData data(width, alignment);
            data.Flags = flags;
            data.Para(0).BiDiMode = c.BiDi;
            data.AddW(c.Before, 0, 0);
            other.Add(data, bullets);
            data.AddW(c.After, 0, -1);
            data.FormatAll();
            SCOPED_TRACE("width " + std::to_string(width) + "\n" + DumpDrawLines(data));
            for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
              const TRPDrawLineInfo& d = *data.DrawItems[i];
              if (data.GetItem(d.ItemNo)->StyleNo == rpkindTab) continue;
              EXPECT_GE(d.Left, 0) << "draw item " << i;
              EXPECT_LE(d.Left + d.Width, data.TextWidth) << "draw item " << i;
            }
            // The draw item that ends the first text item: its width as the line ends
            // there, softly or at the paragraph's end.
            for (int32_t i = 0; i + 1 < data.DrawItems.Count(); ++i) {
              const TRPDrawLineInfo& d = *data.DrawItems[i];
              if (d.ItemNo != 0 || d.Offs - 1 + d.Length != static_cast<int32_t>(c.Before.size())) continue;
              if (!data.DrawItems[i + 1]->StartsLine()) break;
              const int32_t shown = d.Width - d.JustifyExtra;
              const int32_t letters = tailAlone[static_cast<size_t>(d.Offs - 1)];
              if (other.ContinuesLine) {
                ++brokenThere;
                EXPECT_EQ(shown, letters + hyphen) << "the line broken at the soft hyphen shows its hyphen";
              } else {
                EXPECT_EQ(shown, letters) << "the paragraph's end shows no hyphen";
              }
            }
          }
          if (other.ContinuesLine) {
            EXPECT_GT(brokenThere, 0) << "no line broke at the soft hyphen before the item";
          }
        }
  }
}

}  // namespace
