// Minimal widths (the widest word, cut where lines break) and reformatting in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RPLayoutPeer.h"
#include "RPLayoutTestData.h"

namespace {

// Draw items as comparable tuples.
std::vector<std::array<int32_t, 8>> Geometry(const TCustomRPFormattedData& data) {
  std::vector<std::array<int32_t, 8>> out;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    out.push_back({d.ItemNo, d.Offs, d.Length, d.Left, d.Top, d.Width, d.Height, d.FromNewLine});
  }
  return out;
}

// A wrapping paragraph needs its widest word; a no-wrap one all its text side by side;
// both with their indents (a negative first indent counts as 0).
TEST(RPMinWidthsTest, WidestWordOrWholeNoWrapParagraph) {
  const TPeerText peer = PeerText(u"Arial", 10, {u"Съешь", u"мягких", u"Съешь мягких"});
  TTestFormattedData data;
  const int32_t noWrap = data.AddParaStyle();
  data.Para(noWrap).Options.Include(rppaoNoWrap);
  data.Para(noWrap).LeftIndent = 3;
  data.Para(0).LeftIndent = 5;
  data.Para(0).RightIndent = 7;
  data.Para(0).FirstIndent = -4;
  data.AddW(u"Съешь мягких", 0, 0);
  EXPECT_EQ(data.CalculateMinDocWidth(nullptr, data.Canvas), 5 + 7 + peer.Extents[1]);
  data.AddW(u"Съешь мягких", 0, noWrap);
  EXPECT_EQ(data.CalculateMinDocWidth(nullptr, data.Canvas), 3 + peer.Extents[2]);
  EXPECT_EQ(data.CalculateParaMinWidthDef(0, data.Canvas), 5 + 7 + peer.Extents[1]);
  // On the document's own canvas.
  EXPECT_EQ(data.GetParaMinWidth(0), 5 + 7 + peer.Extents[1]);
  EXPECT_EQ(data.GetParaMinWidth(1), 3 + peer.Extents[2]);
  // At twice the screen resolution indents double; text is measured on the canvas.
  TRPResolution device;
  device.DevicePpiX = device.DevicePpiY = 192;
  EXPECT_EQ(data.CalculateMinItemsWidthDef(0, 0, &device, data.Canvas), 24 + peer.Extents[1]);
}

// A document narrower than its widest word is laid out at that word's width.
TEST(RPMinWidthsTest, TheDocumentIsNeverNarrowerThanItsMinimum) {
  const TPeerText peer = PeerText(u"Arial", 10, {u"Превосходно"});
  TTestFormattedData data;
  data.Width = 10;
  data.AddW(u"Превосходно", 0, 0);
  data.FormatAll();
  EXPECT_EQ(data.DocumentWidth, peer.Extents[0]);
  ASSERT_EQ(data.DrawItems.Count(), 1);
  EXPECT_EQ(data.DrawItems[0]->Width, peer.Extents[0]);
}

// A paragraph of items at a width, in Arial 10: style 0, or for a look of 1 a style that
// differs from it in colour only (the same look to lines).
class TMinWidthData : public TTestFormattedData {
public:
  TMinWidthData(int32_t width, const std::vector<std::u16string>& items, const std::vector<int32_t>& looks = {}) {
    Width = MaxTextWidth = width;
    const int32_t coloured = AddTextStyleInFaceOf(0);
    Font(coloured).Color = clBlue;
    for (size_t i = 0; i < items.size(); ++i)
      AddW(items[i], i < looks.size() && looks[i] == 1 ? coloured : 0, i == 0 ? 0 : -1);
    FormatAll();
  }
};

// The width of text laid out alone on a wide line.
int32_t WidthOnItsOwn(const std::u16string& text) {
  const TMinWidthData alone(2000, {text});
  return alone.DrawItems[0]->Width;
}

// The minimal width of a paragraph is its widest piece that no line breaks, the text cut
// where lines break: between ideographs, at Thai's zero-width spaces, after a soft hyphen
// (with the hyphen its line then shows), at spaces, and so in a paragraph cut into items
// of one look as in the one text they make; laid out at that width, the paragraph keeps
// every line inside it.
TEST(RPMinWidthsTest, AParagraphNeedsItsWidestPieceThatNoLineBreaks) {
  const std::u16string chinese =
      u"\u6211\u4EEC\u4ECA\u5929\u53BB\u516C\u56ED\u6563\u6B65\uFF0C\u5929\u6C14\u5F88\u597D\u3002";
  const struct {
    const char* What;
    std::vector<std::u16string> Items;
    std::vector<int32_t> Looks;
    std::vector<std::u16string> Pieces;  // what no line breaks; "-" for the hyphen of a soft one
  } cases[] = {
      {"a Chinese sentence",
       {chinese},
       {},
       {u"\u6211", u"\u4EEC", u"\u4ECA", u"\u5929", u"\u53BB", u"\u516C", u"\u56ED", u"\u6563", u"\u6B65\uFF0C",
        u"\u5929", u"\u6C14", u"\u5F88", u"\u597D\u3002"}},
      {"the Chinese sentence cut into items of one look",
       {chinese.substr(0, 4), chinese.substr(4, 5), chinese.substr(9)},
       {0, 1, 0},
       {u"\u6211", u"\u4EEC", u"\u4ECA", u"\u5929", u"\u53BB", u"\u516C", u"\u56ED", u"\u6563", u"\u6B65\uFF0C",
        u"\u5929", u"\u6C14", u"\u5F88", u"\u597D\u3002"}},
      {"Japanese with small kana, which no line starts with",
       {u"\u3061\u3087\u3063\u3068\u5F85\u3063\u3066"},
       {},
       {u"\u3061\u3087\u3063", u"\u3068", u"\u5F85\u3063", u"\u3066"}},
      {"Thai with zero-width spaces between its words",
       {u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u200B\u0E40\u0E1B\u0E47\u0E19\u200B\u0E20\u0E32\u0E29\u0E32"},
       {},
       {u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u0E40\u0E1B\u0E47\u0E19", u"\u0E20\u0E32\u0E29\u0E32"}},
      {"Thai cut into items of one look",
       {u"\u0E20\u0E32\u0E29\u0E32\u0E44", u"\u0E17\u0E22\u200B\u0E40\u0E1B\u0E47",
        u"\u0E19\u200B\u0E20\u0E32\u0E29\u0E32"},
       {0, 1, 0},
       {u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u0E40\u0E1B\u0E47\u0E19", u"\u0E20\u0E32\u0E29\u0E32"}},
      {"a word with soft hyphens",
       {u"\u043F\u0440\u0438\u00AD\u043C\u0435\u0440\u00AD\u043D\u044B\u0439 \u043F\u0435\u00AD\u0440\u0435"},
       {},
       {u"\u043F\u0440\u0438-", u"\u043C\u0435\u0440-", u"\u043D\u044B\u0439", u"\u043F\u0435-", u"\u0440\u0435"}},
      {"words and their punctuation", {u"Lorem (ipsum), dolor sit!"}, {}, {u"Lorem", u"(ipsum),", u"dolor", u"sit!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    int32_t widest = 0;
    for (const std::u16string& piece : c.Pieces) widest = std::max(widest, WidthOnItsOwn(piece));
    TMinWidthData data(2000, c.Items, c.Looks);
    EXPECT_EQ(data.CalculateMinDocWidth(nullptr, data.Canvas), widest);
    // At that width every line stays inside it.
    const TMinWidthData narrow(widest, c.Items, c.Looks);
    for (int32_t d = 0; d < narrow.DrawItems.Count(); ++d)
      EXPECT_LE(narrow.DrawItems[d]->Left + narrow.DrawItems[d]->Width, widest)
          << LinesUtf8(LineTexts(narrow)) << ", draw item " << d;
  }
}

// The middle of three paragraphs grows from one line to two: reformatting its range
// gives what a whole pass gives, and the last paragraph moves down by a line.
TEST(RPReformatTest, AnEditedParagraphReflowsAndLaterOnesMove) {
  TTestFormattedData data;
  data.Width = 60;
  data.Para(0).SpaceAfter = 2;
  data.AddW(u"Один", 0, 0);
  data.AddW(u"Два", 0, 0);
  data.AddW(u"Три", 0, 0);
  data.FormatAll();
  const TRPDrawLineInfo* lastBefore = data.DrawItems[2];
  const int32_t oldHeight = data.DocumentHeight;
  data.SetItemTextW(1, u"Два слова тут");
  int32_t first = 0, last = 0;
  data.GetReformatRange(1, 1, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
  data.ReformatParagraphs(1, 1, false, 0);
  const auto reformatted = Geometry(data);
  ASSERT_GT(data.DrawItems.Count(), 3);
  EXPECT_EQ(data.DrawItems[data.DrawItems.Count() - 1], lastBefore);  // moved, not made again
  const int32_t height = data.DocumentHeight;
  data.FormatAll();
  EXPECT_EQ(reformatted, Geometry(data));
  EXPECT_EQ(height, data.DocumentHeight);
  EXPECT_EQ(height - oldHeight, 15 * (data.DrawItems.Count() - 3));
}

// Reformatting into as many draw items keeps every slot: the draw items after the
// paragraph stay the same objects at the same places.
TEST(RPReformatTest, AnEditOfTheSameSizeMovesNothing) {
  TTestFormattedData data;
  data.AddW(u"Один", 0, 0);
  data.AddW(u"Два", 0, 0);
  data.AddW(u"Три", 0, 0);
  data.FormatAll();
  const auto before = Geometry(data);
  const TRPDrawLineInfo* third = data.DrawItems[2];
  data.SetItemTextW(0, u"Раз");
  data.ReformatParagraphs(0, 0, false, 0);
  EXPECT_EQ(data.DrawItems[2], third);
  auto after = Geometry(data);
  after[0][2] = before[0][2];  // only the edited word's length and width changed
  after[0][5] = before[0][5];
  EXPECT_EQ(after, before);
}

// A paragraph item deleted after the edit: the later draw items take item numbers one
// lower.
TEST(RPReformatTest, DeletedItemsShiftTheLaterItemNumbers) {
  TTestFormattedData data;
  data.AddW(u"Один", 0, 0);
  data.AddW(u"и", 0, -1);
  data.AddW(u"Три", 0, 0);
  data.FormatAll();
  ASSERT_EQ(data.DrawItems.Count(), 3);
  data.DeleteItems(1, 1);
  data.ReformatParagraphs(0, 1, false, -1);
  ASSERT_EQ(data.DrawItems.Count(), 2);
  EXPECT_EQ(data.DrawItems[1]->ItemNo, 1);
  const auto reformatted = Geometry(data);
  data.FormatAll();
  EXPECT_EQ(reformatted, Geometry(data));
}

// The line after the range begins with an item smaller than its text (a small picture
// on the baseline stands lower than the text's top): the later lines move by the change
// of height measured from that line's top, not from its first draw item's.
TEST(RPReformatTest, LaterLinesMoveFromTheTopOfTheirLine) {
  TTestFormattedData data;
  data.Width = 300;
  data.AddW(u"first paragraph", 0, 0);
  data.AddPicture("small", MarkedPicture(), 0, rpvaBaseline);
  data.AddW(u" after a small picture", 0, -1);
  data.AddW(u"last", 0, 0);
  data.FormatAll();
  const auto whole = Geometry(data);
  ASSERT_GT(data.DrawItems[1]->Top, data.DrawItems[2]->Top);
  for (int32_t drawNo = 0; drawNo < data.DrawItems.Count(); ++drawNo) {
    SCOPED_TRACE(drawNo);
    data.FormatAll();
    data.ReformatParagraphs(0, 0, false, 0);
    EXPECT_EQ(Geometry(data), whole);
  }
}

// A right-to-left paragraph whose lines show spaces away from their words (the space
// before an English run of two words stands after the run), so that those spaces become
// draw items of their own: reformatting it in place, into the slots it freed, gives what
// a whole pass gives, and the areas of a link on its lines stay on the link's draw items.
TEST(RPReformatTest, SpacesSplitOffAWordReformatInPlace) {
  TTestFormattedData data;
  data.Flags |= rpdfUseJumps;
  data.Width = 200;
  data.Para(0).Alignment = rpaJustify;
  data.Para(0).BiDiMode = rpbdRightToLeft;
  const int32_t red = data.AddTextStyleInFaceOf(0);
  data.Font(red).Color = clRed;
  const int32_t link = data.AddTextStyleInFaceOf(0);
  data.Font(link).Jump = true;
  const int32_t plain = data.AddParaStyle();
  for (int32_t copy = 0; copy < 3; ++copy) {
    data.AddW(u"Alpha ", 0, copy == 0 ? 0 : -1);
    data.AddW(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ", red, -1);
    data.AddW(u"beta gamma ", 0, -1);
    data.AddW(u"\u05D0\u05D7\u05EA", red, -1);
    data.AddW(u" \u05E9\u05EA\u05D9\u05D9\u05DD", 0, -1);
    data.AddW(u" delta ", red, -1);
    data.AddW(u"link", link, -1);
    data.AddW(u" ", 0, -1);
  }
  data.AddW(u"last", 0, plain);
  data.FormatAll();
  const auto whole = Geometry(data);
  const auto linkAreas = [&] {
    std::vector<std::array<int32_t, 3>> areas;
    for (const auto& jump : data.Jumps) {
      const TRPDrawLineInfo& d = *data.DrawItems[jump->DrawItemNo];
      areas.push_back({d.ItemNo, jump->Left, d.Left});
      EXPECT_EQ(data.GetItemStyle(d.ItemNo), link) << "area on draw item " << jump->DrawItemNo;
    }
    return areas;
  };
  const auto areas = linkAreas();
  ASSERT_EQ(areas.size(), 3u);
  int32_t splits = 0;  // a space before a word of its item, as a draw item of its own
  for (int32_t i = 0; i + 1 < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo &d = *data.DrawItems[i], &next = *data.DrawItems[i + 1];
    if (d.Length == 1 && data.ItemCharAt(d.ItemNo, d.Offs - 1) == u' ' && next.ItemNo == d.ItemNo &&
        data.ItemCharAt(next.ItemNo, next.Offs - 1) != u' ')
      ++splits;
  }
  ASSERT_GT(splits, 0);
  data.ReformatParagraphs(0, 0, false, 0);
  EXPECT_EQ(Geometry(data), whole);
  EXPECT_EQ(linkAreas(), areas);
}

}  // namespace
