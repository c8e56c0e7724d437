// Lines break where two text items meet only where the pair rules of line breaking allow
// a break between the last character of the one and the first of the other, or beside a
// space. A paragraph cut into items of one look breaks into the lines it has as a single
// item, at every width its widest word fits; in other looks (bold, superscript) no line
// starts with closing punctuation or ends with opening punctuation where items meet. The
// tail of the item before, over several items where none of them holds an opportunity,
// goes to the next line with what is glued to it, also when it is too wide for a line of
// its own (it is cut there as the word of one item is), and a non-text item keeps an
// opportunity on either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RPLayoutPeer.h"
#include "RPLayoutTestData.h"
#include "platform/base/CodePages.h"
#include "platform/base/Surrogates.h"

namespace {

// A paragraph cut into pieces, each an item.
struct TSplitCase {
  const char* Name;
  std::vector<std::u16string> Pieces;
  uint32_t CodePage = 0;  // 8-bit items in this code page; 0: UTF-16 items
};

const std::vector<TSplitCase>& SplitCases() {
  static const std::vector<TSplitCase> cases = {
      {"a note reference before a comma", {u"Lorem ipsum dolor sit amet", u"[60]", u", consectetur adipiscing."}},
      {"a word before a full stop", {u"Lorem ipsum dolor sit", u" amet", u". Consectetur adipiscing."}},
      {"a page reference before a question mark",
       {u"\u0418 \u0441\u043A\u0430\u0437\u0430\u043B \u043E\u043D", u" (\u0441\u0442\u0440.326)",
        u"? \u041D\u043E \u0442\u0443\u0442 \u0441\u043B\u0443\u0433\u0430 \u0432\u043E\u0448\u0451\u043B."}},
      {"a word before a closing bracket", {u"Lorem (ipsum dolor", u" sit", u") amet consectetur."}},
      {"a word before a closing quote",
       {u"\u041E\u043D \u0441\u043A\u0430\u0437\u0430\u043B \u00AB\u0434\u0430",
        u" \u043A\u043E\u043D\u0435\u0447\u043D\u043E",
        u"\u00BB \u0438 \u0443\u0448\u0451\u043B \u0434\u043E\u043C\u043E\u0439."}},
      {"a word before an ellipsis", {u"Lorem ipsum dolor", u" sit", u"\u2026 amet consectetur."}},
      {"a note reference before an ellipsis", {u"Lorem ipsum dolor sit amet", u"[60]", u"\u2026 consectetur."}},
      {"an opening bracket before a word", {u"Lorem ipsum dolor sit (", u"amet", u") consectetur adipiscing."}},
      {"an opening quote before a word",
       {u"\u041E\u043D \u0441\u043A\u0430\u0437\u0430\u043B \u00AB", u"\u041F\u0440\u0438\u0432\u0435\u0442",
        u"\u00BB \u0438 \u0443\u0448\u0451\u043B \u0434\u043E\u043C\u043E\u0439."}},
      {"a word divided by a change of look", {u"Lorem ipsum do", u"lor", u" sit amet consectetur."}},
      {"items in a row with no opportunity between them",
       {u"Lorem ipsum see (\u00AB", u"word", u"\u00BB)", u", and more text here."}},
      {"a right-to-left word before a comma",
       {u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D8\u05D5\u05D1", u" \u05DE\u05D0\u05D5\u05D3",
        u", \u05D5\u05DC\u05D9\u05DC\u05D4 \u05D8\u05D5\u05D1."}},
      {"8-bit items, a note reference before a comma",
       {u"Lorem ipsum dolor sit amet", u"[60]", u", consectetur adipiscing."},
       1252},
      {"8-bit items, an opening quote before a word",
       {u"\u041E\u043D \u0441\u043A\u0430\u0437\u0430\u043B \u00AB", u"\u041F\u0440\u0438\u0432\u0435\u0442",
        u"\u00BB \u0438 \u0443\u0448\u0451\u043B."},
       1251},
  };
  return cases;
}

const TParagraphLayout SplitLayouts[] = {
    {"flush left, fit by extents", rpaLeft, rpbdUnspecified, rpdfReportDefaults},
    {"justified, fit by extents", rpaJustify, rpbdUnspecified, rpdfReportDefaults},
    {"right to left, fit by extents", rpaRight, rpbdRightToLeft, rpdfReportDefaults},
    {"flush left, fit by interpolation", rpaLeft, rpbdUnspecified, rpdfRichPaneDefaults},
    {"justified, fit by interpolation", rpaJustify, rpbdUnspecified, rpdfRichPaneDefaults},
};

// The pieces laid out at a text width: each an item of its own in the text style given
// for it (style 0 when none), or all of them as one item.
class TSplitData : public TTestFormattedData {
public:
  TSplitData(const TParagraphLayout& layout, int32_t width) {
    Flags = layout.Flags;
    Width = MaxTextWidth = width;
    Para(0).Alignment = layout.Alignment;
    Para(0).BiDiMode = layout.BiDi;
  }
  void AddPieces(const TSplitCase& c, bool asOneItem, const std::vector<int32_t>& styles = {}) {
    if (c.CodePage != 0)
      for (int32_t s = 0; s < Style.TextStyles().Count(); ++s)
        Font(s).Charset = c.CodePage == 1251 ? RUSSIAN_CHARSET : ANSI_CHARSET;
    std::u16string whole;
    for (const std::u16string& piece : c.Pieces) whole += piece;
    const std::vector<std::u16string> items = asOneItem ? std::vector<std::u16string>{whole} : c.Pieces;
    for (size_t i = 0; i < items.size(); ++i) {
      const int32_t styleNo = i < styles.size() ? styles[i] : 0;
      const int32_t paraNo = i == 0 ? 0 : -1;
      if (c.CodePage == 0)
        AddW(items[i], styleNo, paraNo);
      else
        AddAnsiText(WideToAnsi(items[i], c.CodePage), styleNo, TRPTag(), paraNo);
    }
    FormatAll();
  }
};

// The lines of the case as one item at that width, and the width they need on one line.
std::vector<std::u16string> OneItemLines(const TSplitCase& c, const TParagraphLayout& layout, int32_t width,
                                         int32_t* minWidth = nullptr) {
  TSplitData data(layout, width);
  data.AddPieces(c, true);
  if (minWidth) *minWidth = data.MinDocWidth;
  return LineTexts(data);
}

// Cut into items of one look (a second style differs only by its colour and underline,
// as a link does), the paragraph breaks where it breaks as one item: at every width from
// its widest word to its whole length, in every layout.
TEST(RPItemBoundariesTest, ItemsOfOneLookBreakAsOneItem) {
  for (const TParagraphLayout& layout : SplitLayouts)
    for (const TSplitCase& c : SplitCases()) {
      SCOPED_TRACE(std::string(layout.Name) + ": " + c.Name);
      int32_t from = 0;
      OneItemLines(c, layout, 1, &from);
      ASSERT_EQ(OneItemLines(c, layout, 10000).size(), 1u);
      for (int32_t width = from;; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        const std::vector<std::u16string> expected = OneItemLines(c, layout, width);
        if (expected.size() == 1) break;
        TSplitData data(layout, width);
        const int32_t link = data.AddTextStyleInFaceOf(0);
        data.Font(link).Color = clBlue;
        data.Font(link).Style = TFontStyles{fsUnderline};
        data.AddPieces(c, false, {0, link, 0, link});
        ASSERT_EQ(data.TextWidth, width);
        EXPECT_EQ(LinesUtf8(LineTexts(data)), LinesUtf8(expected));
      }
    }
}

// A paragraph's text cut into items of one look at random places (between any two code
// points) breaks into the lines it has as one item, at every width from 20 pixels, in
// every layout: soft hyphens, a control, bidirectional isolates, U+FDFD, glued note marks
// and brackets, combining accents, an emoji flag, no-break and zero-width spaces among
// words of Latin, Cyrillic, Hebrew and Chinese. (Text that shaping joins is measured in
// the pieces its items cut it into, each rounded as a run of its own.)
TEST(RPItemBoundariesTest, RandomCutsBreakAsOneItem) {
  const std::u16string text =
      u"Lorem ip\u00ADsum do\u00ADlor sit[1], \u0441\u043B\u043E\u00AD\u0432\u043E "
      u"\u0434\u0440\u0443\u00AD\u0433\u043E\u0439 (\u043C\u0438\u0440) end.\u0001x "
      u"\u2067\u05E9\u05DC\u05D5\u05DD\u2069 a\u200Bb caf\u00E9\u0301 \uFDFD zz 10\u00A0km "
      u"\u65E5\u672C\u8A9E \U0001F1E9\U0001F1EA \u2066word\u2069 alpha[2] end of it";
  std::mt19937 random(104729);
  const TSplitCase whole{"one item", {text}};
  for (const TParagraphLayout& layout : SplitLayouts) {
    SCOPED_TRACE(layout.Name);
    for (int32_t width = 20; width <= 400; ++width) {
      const std::vector<std::u16string> expected = OneItemLines(whole, layout, width);
      TSplitCase cut{"cut", {}};
      for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + 1 + random() % 8);
        while (end < text.size() && IsLowSurrogate(text[end])) ++end;
        cut.Pieces.push_back(text.substr(at, end - at));
        at = end;
      }
      TSplitData data(layout, width);
      data.AddPieces(cut, false);
      std::string pieces;
      for (const std::u16string& piece : cut.Pieces) pieces += "|" + WideToAnsi(piece, CP_UTF8);
      ASSERT_EQ(LinesUtf8(LineTexts(data)), LinesUtf8(expected)) << "width " << width << ", items " << pieces;
    }
  }
}

// The pieces of the paragraph on each side of every break that falls where two text items
// meet (the line before ends its item whole, the next starts the next item).
struct TItemBreak {
  WideChar Before, After;
};

std::vector<TItemBreak> BreaksBetweenItems(const TCustomRPFormattedData& data) {
  std::vector<TItemBreak> breaks;
  for (int32_t i = 1; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& prev = *data.DrawItems[i - 1];
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (!d.StartsLine() || d.Offs != 1 || prev.ItemNo + 1 != d.ItemNo) continue;
    if (!data.IsTextItem(prev.ItemNo) || !data.IsTextItem(d.ItemNo) || prev.Length == 0 || d.Length == 0) continue;
    const WideString before = data.GetItemTextW(prev.ItemNo);
    if (prev.Offs - 1 + prev.Length != static_cast<int32_t>(before.size())) continue;
    breaks.push_back(TItemBreak{before.back(), data.GetItemTextW(d.ItemNo)[0]});
  }
  return breaks;
}

bool IsLetter(WideChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0x0400 && c <= 0x04FF) ||
         (c >= 0x05D0 && c <= 0x05EA);
}

// With the middle pieces in other looks (bold, italic, a smaller raised superscript) no
// line starts with closing punctuation or ends with opening punctuation where two items
// meet, nor does a word break there, at every width from twice the widest word on.
TEST(RPItemBoundariesTest, NoLineStartsWithClosingPunctuationWhereItemsMeet) {
  const struct {
    const char* Name;
    void (*Set)(TFontInfo&);
  } looks[] = {
      {"bold", [](TFontInfo& f) { f.Style = TFontStyles{fsBold}; }},
      {"italic", [](TFontInfo& f) { f.Style = TFontStyles{fsItalic}; }},
      {"superscript",
       [](TFontInfo& f) {
         f.Size = 7;
         f.VShift = 33;
       }},
  };
  const std::u16string closing = u",.?!;:)]\u00BB\u2026";
  const std::u16string opening = u"([\u00AB";
  for (const TParagraphLayout& layout : {SplitLayouts[0], SplitLayouts[1], SplitLayouts[2]})
    for (const TSplitCase& c : SplitCases())
      for (const auto& look : looks) {
        SCOPED_TRACE(std::string(layout.Name) + ": " + c.Name + ", " + look.Name);
        int32_t widest = 0;
        OneItemLines(c, layout, 1, &widest);
        bool wrapped = true;
        for (int32_t width = 2 * widest; wrapped; ++width) {
          SCOPED_TRACE("width " + std::to_string(width));
          TSplitData data(layout, width);
          const int32_t styled = data.AddTextStyleInFaceOf(0);
          look.Set(data.Font(styled));
          data.AddPieces(c, false, {0, styled, 0, styled});
          const std::vector<std::u16string> lines = LineTexts(data);
          wrapped = lines.size() > 1;
          for (const TItemBreak& b : BreaksBetweenItems(data)) {
            SCOPED_TRACE(LinesUtf8(lines));
            EXPECT_EQ(closing.find(b.After), std::u16string::npos) << "a line starts with closing punctuation";
            EXPECT_EQ(opening.find(b.Before), std::u16string::npos) << "a line ends with opening punctuation";
            EXPECT_FALSE(IsLetter(b.Before) && IsLetter(b.After)) << "a word breaks where its look changes";
          }
        }
      }
}

// The width a line gives the 4-pixel picture (its spacing on either side included).
int32_t PictureWidth() {
  TTestFormattedData data;
  data.AddPicture("mark", MarkedPicture(), 0, rpvaBaseline);
  data.FormatAll();
  return data.DrawItems[0]->Width;
}

// Where the rule has nothing better to offer, and where it moves more than one item: the
// lines at the width of a sample text, which fits exactly ("\uFFFC" as a piece is a
// 4-pixel picture, whose width the line holds too).
TEST(RPItemBoundariesTest, TailsMoveWholeOrStay) {
  const struct {
    const char* Name;
    std::vector<std::u16string> Pieces;
    std::u16string Fits;
    std::vector<std::u16string> Lines;
  } cases[] = {
      {"a run without an opportunity wider than a line is cut where no line opens with its comma",
       {u"[60]", u","},
       u"[60]",
       {u"[6", u"0],"}},
      {"a tail too wide for a line of its own moves and is cut as one word",
       {u"aaa bbbbbb", u"cccccc"},
       u"aaa bbbbbb",
       {u"aaa", u"bbbbbbccc", u"ccc"}},
      {"a tail over several items moves", {u"see (", u"word", u")"}, u"see (word", {u"see", u"(word)"}},
      {"an opening quote goes with its word",
       {u"see \u00AB", u"word", u"\u00BB now"},
       u"see \u00ABwo",
       {u"see", u"\u00ABword\u00BB", u"now"}},
      {"an item after a space moves whole", {u"see", u" word", u", more"}, u"see word", {u"see", u"word,", u"more"}},
      {"a picture breaks on either side",
       {u"see word", u"\uFFFC", u", more"},
       u"see word",
       {u"see word\uFFFC", u", more"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPeerText peer = PeerText(u"Arial", 10, {c.Fits});
    TTestFormattedData data;
    const bool picture = std::find(c.Pieces.begin(), c.Pieces.end(), u"\uFFFC") != c.Pieces.end();
    data.Width = data.MaxTextWidth = peer.Extents[0] + (picture ? PictureWidth() : 0);
    for (size_t i = 0; i < c.Pieces.size(); ++i) {
      if (c.Pieces[i] == u"\uFFFC")
        data.AddPicture("mark", MarkedPicture(), -1, rpvaBaseline);
      else
        data.AddW(c.Pieces[i], 0, i == 0 ? 0 : -1);
    }
    data.FormatAll();
    ASSERT_EQ(data.TextWidth, data.Width);
    EXPECT_EQ(LinesUtf8(LineTexts(data)), LinesUtf8(c.Lines));
  }
}

// Where items of two looks meet between characters beyond the BMP, the pair rules see
// the characters, not the halves of their surrogate pairs: a line breaks between two
// ideographs there as it does inside an item.
TEST(RPItemBoundariesTest, CharactersBeyondTheBmpMeetAsCharacters) {
  const std::u16string first = u"\U00020000\U00020001", second = u"\U00020002\U00020003";
  TTestFormattedData alone;
  alone.Width = alone.MaxTextWidth = 1000;
  alone.AddW(first, 0, 0);
  alone.FormatAll();
  TTestFormattedData data;
  data.Width = data.MaxTextWidth = alone.DrawItems[0]->Width;
  const int32_t bold = data.AddTextStyleInFaceOf(0);
  data.Font(bold).Style = TFontStyles{fsBold};
  data.AddW(first, 0, 0);
  data.AddW(second, bold, -1);
  data.FormatAll();
  EXPECT_EQ(LinesUtf8(LineTexts(data)), LinesUtf8({first, second}));
}

// The line a tail left is justified over its own gaps: its last draw item ends at the
// text width; the tail starts the next line at its left edge.
TEST(RPItemBoundariesTest, TheLineATailLeavesIsJustified) {
  const TPeerText peer = PeerText(u"Arial", 10, {u"aaa bbb ccc", u"aaa bbb"});
  TTestFormattedData data;
  data.Width = data.MaxTextWidth = peer.Extents[0];
  data.Para(0).Alignment = rpaJustify;
  data.AddW(u"aaa bbb ccc", 0, 0);
  data.AddW(u", ddd", 0, -1);
  data.FormatAll();
  ASSERT_EQ(LinesUtf8(LineTexts(data)), LinesUtf8({u"aaa bbb", u"ccc, ddd"}));
  int32_t lastOfFirst = 0, firstOfSecond = 0;
  for (int32_t i = 1; i < data.DrawItems.Count(); ++i)
    if (data.DrawItems[i]->StartsLine()) {
      lastOfFirst = i - 1;
      firstOfSecond = i;
      break;
    }
  const TRPDrawLineInfo& last = *data.DrawItems[lastOfFirst];
  EXPECT_EQ(last.Left + last.Width, data.TextWidth);
  EXPECT_EQ(last.JustifyExtra, data.TextWidth - peer.Extents[1]);
  EXPECT_EQ(data.DrawItems[firstOfSecond]->Left, 0);
}

}  // namespace
