/*
 * Tests for the TRPStyle style sheet: its standard text and paragraph styles, which styles look
 * alike, the fallback styles returned for out-of-range indices, the style searches and merges with
 * their index maps, the handlers that can replace default behaviour, its drawing of page breaks,
 * checkpoints and paragraph backgrounds, tab-stop placement, and its use by a document. Each test
 * builds its own sheet with a nullptr argument, so no state is shared between tests. The
 * RPFindStyleTest fixture appends four text styles of sizes 30 to 33 at indices 6 to 9, so
 * searches there can tell equal styles apart by index.
 */
#include "richtext/model/RPStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RPStyledData.h"
#include "RPTestCanvas.h"
#include "RPTestItems.h"
#include "platform/base/StringLists.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/model/RPData.h"

namespace {

// --- The standard sheet ---------------------------------------------------------------------

TEST(RPStyleTest, AFreshSheetHoldsTheStandardStyles) {
  TRPStyle sheet(nullptr);
  ASSERT_EQ(sheet.TextStyles().Count(), 6);
  ASSERT_EQ(sheet.ParaStyles().Count(), 2);
  // The expected name, font style, colour and link flag for each of the six standard text styles,
  // by index; the loop below also checks the cursor, face and size that all six share.
  const struct {
    const char* Name;
    TFontStyles Style;
    TColor Color;
    bool Jump;
  } text[] = {
      {"Normal text", {}, clWindowText, false}, {"Heading", {fsBold}, clBlue, false},
      {"Subheading", {fsBold}, clNavy, false},  {"Keywords", {fsItalic}, clMaroon, false},
      {"Jump 1", {fsUnderline}, clGreen, true}, {"Jump 2", {fsUnderline}, clGreen, true},
  };
  for (int32_t i = 0; i < 6; ++i) {
    // A failure then names the style index it happened at.
    SCOPED_TRACE(i);
    const TFontInfo& f = *sheet.TextStyles()[i];
    EXPECT_EQ(f.StyleName, text[i].Name);
    EXPECT_EQ(f.Style, text[i].Style);
    EXPECT_EQ(f.Color, text[i].Color);
    EXPECT_EQ(f.Jump, text[i].Jump);
    EXPECT_EQ(f.JumpCursor, 101);
    EXPECT_EQ(f.FontName, "Arial");
    EXPECT_EQ(f.Size, 10);
  }
  // Two paragraph styles that differ only in name and alignment, followed by the sheet-wide
  // defaults.
  EXPECT_EQ(sheet.ParaStyles()[0]->StyleName, "Paragraph Style");
  EXPECT_EQ(sheet.ParaStyles()[0]->Alignment, rpaLeft);
  EXPECT_EQ(sheet.ParaStyles()[1]->StyleName, "Centered");
  EXPECT_EQ(sheet.ParaStyles()[1]->Alignment, rpaCenter);
  EXPECT_EQ(sheet.Color, clWindow);
  EXPECT_EQ(sheet.SelColor, clHighlight);
  EXPECT_EQ(sheet.PageBreakColor, clBtnShadow);
  EXPECT_EQ(sheet.DefTabWidth, 48);
  EXPECT_EQ(sheet.SpacesInTab, 0);
  EXPECT_EQ(sheet.DefUnicodeStyle, -1);
  EXPECT_EQ(sheet.SelectionMode, rpsmWord);
  EXPECT_TRUE(sheet.UseSound);
}

// Text in two styles looks alike (lines measure and draw it as one text) when they differ
// only in what is painted around the glyphs: colours, lines along the text, links and
// protection; anything that changes a glyph or an advance makes them differ.
TEST(RPStyleTest, StylesLookAlikeWhenOnlyTheirPaintDiffers) {
  // Each case changes one property of an exact copy of style 0 and says whether the copy must
  // still look alike.
  const struct {
    const char* Name;
    void (*Change)(TFontInfo&);
    bool Alike;
  } cases[] = {
      {"colour", [](TFontInfo& f) { f.Color = clBlue; }, true},
      {"background", [](TFontInfo& f) { f.BackColor = clYellow; }, true},
      {"underline", [](TFontInfo& f) { f.Style = f.Style + TFontStyles{fsUnderline}; }, true},
      {"strike-out", [](TFontInfo& f) { f.Style = f.Style + TFontStyles{fsStrikeOut}; }, true},
      {"overline", [](TFontInfo& f) { f.StyleEx.Include(rpfsOverline); }, true},
      {"a link", [](TFontInfo& f) { f.Jump = true; }, true},
      {"protection", [](TFontInfo& f) { f.Protection.Include(rpprModifyProtect); }, true},
      {"face", [](TFontInfo& f) { f.FontName = "Courier New"; }, false},
      {"face in other capitals", [](TFontInfo& f) { f.FontName = "ARIAL"; }, true},
      {"size", [](TFontInfo& f) { f.Size = 12; }, false},
      {"bold", [](TFontInfo& f) { f.Style = f.Style + TFontStyles{fsBold}; }, false},
      {"italic", [](TFontInfo& f) { f.Style = f.Style + TFontStyles{fsItalic}; }, false},
      {"character set", [](TFontInfo& f) { f.Charset = RUSSIAN_CHARSET; }, false},
      {"width scale", [](TFontInfo& f) { f.CharScale = 90; }, false},
      {"spacing", [](TFontInfo& f) { f.CharSpacing = 1; }, false},
      {"vertical shift", [](TFontInfo& f) { f.VShift = 30; }, false},
      {"capitals", [](TFontInfo& f) { f.StyleEx.Include(rpfsAllCaps); }, false},
      {"8-bit text", [](TFontInfo& f) { f.Unicode = !f.Unicode; }, false},
      {"direction", [](TFontInfo& f) { f.BiDiMode = rpbdRightToLeft; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh sheet for every case keeps one case's change from leaking into the next.
    TRPStyle sheet(nullptr);
    sheet.TextStyles()[0]->FontName = "Arial";
    // Add appends at index 6 and Assign copies style 0 into it, so the only difference left is the
    // one the case makes.
    sheet.TextStyles().Add();
    TFontInfo& other = *sheet.TextStyles()[sheet.TextStyles().Count() - 1];
    other.Assign(*sheet.TextStyles()[0]);
    c.Change(other);
    // "face in other capitals" is alike, so face names are compared without regard to case.
    EXPECT_EQ(sheet.TextStylesLookAlike(0, sheet.TextStyles().Count() - 1), c.Alike);
    // A sheet that applies its styles itself may draw any two differently.
    sheet.OnApplyStyle = [](TRPStyle*, TCanvas&, int32_t, bool&) {};
    // Once OnApplyStyle is set, even the cases marked alike stop looking alike, while a style
    // compared with itself still does.
    EXPECT_FALSE(sheet.TextStylesLookAlike(0, sheet.TextStyles().Count() - 1));
    EXPECT_TRUE(sheet.TextStylesLookAlike(0, 0));
  }
}

// Any out-of-range index, here -1 and Count() (6), returns one shared fallback object, built the
// first time it is asked for.
TEST(RPStyleTest, FallbackStylesAreMadeOnceFromStyleZero) {
  TRPStyle sheet(nullptr);
  sheet.TextStyles()[0]->Size = 14;
  TFontInfo* fallback = sheet.TextStyles()[-1];
  EXPECT_EQ(fallback, sheet.TextStyles()[-1]);
  EXPECT_EQ(fallback, sheet.TextStyles()[6]);
  // The fallback takes style 0's size as it stood then (14), with white text on red.
  EXPECT_EQ(fallback->Size, 14);
  EXPECT_EQ(fallback->Color, clWhite);
  EXPECT_EQ(fallback->BackColor, clRed);
  sheet.TextStyles()[0]->Size = 20;  // not followed later
  // Style 0 was changed to 20 after the fallback was built, and the fallback stays at 14.
  EXPECT_EQ(sheet.TextStyles()[-1]->Size, 14);
  // Paragraph index 2 is past the two standard styles, so this is the paragraph fallback: a thin
  // red single border with small offsets.
  const TParaInfo& para = *sheet.ParaStyles()[2];
  EXPECT_EQ(para.SpaceBefore, 1);
  EXPECT_EQ(para.RightIndent, 1);
  EXPECT_EQ(para.Border.Style, rpbSingle);
  EXPECT_EQ(para.Border.Color, clRed);
  EXPECT_EQ(para.Border.Width, 2);
  EXPECT_EQ(para.Border.BorderOffsets.Bottom, 1);
  EXPECT_EQ(para.Collection(), nullptr);  // outside the collection
  // An empty collection's fallback is the class defaults, white on red.
  sheet.TextStyles().Clear();
  // This sheet's fallback is first asked for after Clear, when there is no style 0 to copy, so it
  // carries the class defaults.
  TRPStyle other(nullptr);
  other.TextStyles().Clear();
  EXPECT_EQ(other.TextStyles()[0]->FontName, "Arial");
  EXPECT_EQ(other.TextStyles()[0]->BackColor, clRed);
}

// --- Finding styles ---------------------------------------------------------------------------

class RPFindStyleTest : public ::testing::Test {
protected:
  RPFindStyleTest() {
    // Sizes 30, 31, 32 and 33 differ from every standard style (all size 10), so each can be found
    // only at its own index.
    for (int i = 0; i < 4; ++i) Sheet.TextStyles().Add()->Size = 30 + i;  // 6 .. 9
  }
  TRPStyle Sheet{nullptr};
};

// FindMatchingStyle tries the base index first and then scans from 0 for the first style equal
// under the mask.
TEST_F(RPFindStyleTest, BaseStyleFirstThenTheFirstEqual) {
  TFontInfo wanted(nullptr);
  wanted.Size = 31;
  // Size 31 is style 7, and the base 0 is not equal, so the scan finds 7.
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(0, wanted, RPAllFontInfoProperties), 7);
  Sheet.TextStyles()[9]->Size = 31;  // now at 7 and 9
  // With 7 and 9 both equal, base 9 wins because it is checked before the scan, while base 0 falls
  // to the scan, which meets 7 first.
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(9, wanted, RPAllFontInfoProperties), 9);
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(0, wanted, RPAllFontInfoProperties), 7);
  wanted.Size = 99;
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(0, wanted, RPAllFontInfoProperties), -1);
  TFontInfo normal(nullptr);
  normal.StyleName = "Normal text";
  // A default TFontInfo named "Normal text" equals style 0 in every property, so the search
  // returns 0.
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(0, normal, RPAllFontInfoProperties), 0);
}

// The base is read through the indexer, so base 50 compares against the fallback and is returned
// when it matches.
TEST_F(RPFindStyleTest, AnOutOfRangeBaseMatchesOnlyTheFallback) {
  TFontInfo likeFallback(nullptr);
  likeFallback.Assign(*Sheet.TextStyles()[-1]);
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(50, likeFallback, RPAllFontInfoProperties), 50);
  TFontInfo normal(nullptr);
  // A default TFontInfo does not equal the white-on-red fallback at base -3, so the scan returns 0
  // instead of -3.
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(-3, normal, RPAllFontInfoProperties), 0);
}

// With an empty mask only the style template id and the modified-property sets are compared.
TEST_F(RPFindStyleTest, AnEmptyMaskMatchesOnTemplateAndModifiedPropertiesAlone) {
  TFontInfo anything(nullptr);
  anything.Size = 70;
  anything.FontName = "Courier New";
  // Size and face are ignored, so base 3 is taken as it stands.
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(3, anything, {}), 3);
  anything.StyleTemplateId = 4;
  // Template id 4 matches no style, so -1.
  EXPECT_EQ(Sheet.TextStyles().FindMatchingStyle(3, anything, {}), -1);
  TParaInfo para(nullptr);
  para.LeftIndent = 40;
  EXPECT_EQ(Sheet.ParaStyles().FindMatchingStyle(1, para, {}), 1);
  para.ModifiedProperties1 = {rppiLeftIndent};
  // Marking the left indent as modified makes the paragraph differ from every style.
  EXPECT_EQ(Sheet.ParaStyles().FindMatchingStyle(1, para, {}), -1);
}

TEST_F(RPFindStyleTest, FindOrAddAsTheBuilderDoes) {
  // Search with the full mask and append a copy when nothing matches; the copy's index is Count()
  // - 1.
  auto findOrAdd = [this](const TFontInfo& wanted) {
    int32_t i = Sheet.TextStyles().FindMatchingStyle(0, wanted, RPAllFontInfoProperties);
    if (i < 0) {
      Sheet.TextStyles().Add()->Assign(wanted);
      i = Sheet.TextStyles().Count() - 1;
    }
    return i;
  };
  TFontInfo heading(nullptr);
  heading.Size = 16;
  heading.Style = {fsBold};
  // The sheet holds 10 styles (0 to 9), so the new bold 16 style lands at 10, and the second call
  // finds it there.
  const int32_t first = findOrAdd(heading);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(findOrAdd(heading), 10);
  heading.Unicode = true;
  // Unicode is part of the comparison, so the changed style is appended again at 11.
  EXPECT_EQ(findOrAdd(heading), 11);
}

TEST_F(RPFindStyleTest, StyleWithCharset) {
  TFontInfos& styles = Sheet.TextStyles();
  // FindStyleWithCharset returns the base itself when the base already has the charset.
  EXPECT_EQ(styles.FindStyleWithCharset(0, DEFAULT_CHARSET), 0);
  EXPECT_EQ(styles.FindStyleWithCharset(0, RUSSIAN_CHARSET), -1);
  TFontInfo& russian = *styles.Add();  // 10
  russian.Charset = RUSSIAN_CHARSET;
  russian.Unicode = true;  // a Unicode style is never taken
  EXPECT_EQ(styles.FindStyleWithCharset(0, RUSSIAN_CHARSET), -1);
  TFontInfo& russian8 = *styles.Add();  // 11
  russian8.Charset = RUSSIAN_CHARSET;
  // From base 0 the scan skips Unicode style 10 and takes style 11, which is plain like style 0.
  EXPECT_EQ(styles.FindStyleWithCharset(0, RUSSIAN_CHARSET), 11);
  EXPECT_EQ(styles.FindStyleWithCharset(11, RUSSIAN_CHARSET), 11);
  // From base 1 (bold, blue Heading) no Russian style shares the base's other properties, so -1.
  EXPECT_EQ(styles.FindStyleWithCharset(1, RUSSIAN_CHARSET), -1);  // bold blue is no plain style
}

// --- Merging -----------------------------------------------------------------------------------

TEST(RPMergeStylesTest, MergeTakesEqualStylesAndAddsTheOthers) {
  // Source styles: a default one, a copy of target's Keywords, and a new size-40 style whose
  // references point at source indices.
  TRPStyle target(nullptr), source(nullptr);
  source.TextStyles().Clear();
  TFontInfo& same = *source.TextStyles().Add();  // equals target's 0
  TFontInfo& keywords = *source.TextStyles().Add();
  keywords.Assign(*target.TextStyles()[3]);  // equals target's 3, found by search
  TFontInfo& fresh = *source.TextStyles().Add();
  fresh.Size = 40;
  fresh.NextStyleNo = 1;  // keywords, mapped to 3
  fresh.BaseStyleNo = 0;
  (void)same;
  TRPIntegerList map;
  // Merging fills map with a target index for each source index; equal styles map to the target's
  // own, and others are appended.
  target.TextStyles().MergeStyles(source.TextStyles(), rpmmMerge, map);
  // Source 0 equals target 0, source 1 equals target 3, and source 2 is appended at 6.
  EXPECT_EQ(Values(map), (std::vector<int32_t>{0, 3, 6}));
  ASSERT_EQ(target.TextStyles().Count(), 7);
  const TFontInfo& added = *target.TextStyles()[6];
  EXPECT_EQ(added.Size, 40);
  EXPECT_FALSE(added.Standard);
  // The added style's NextStyleNo went through the map: source 1 became target 3, and BaseStyleNo
  // 0 stayed 0.
  EXPECT_EQ(added.NextStyleNo, 3);
  EXPECT_EQ(added.BaseStyleNo, 0);
  // A style matched rather than added keeps its Standard flag; the added one has none.
  EXPECT_TRUE(target.TextStyles()[3]->Standard);
}

TEST(RPMergeStylesTest, AddNewCopiesEveryStyle) {
  TRPStyle target(nullptr), source(nullptr);
  TRPIntegerList map;
  // rpmmAddNew appends every source style even when it equals a target style, so the two standard
  // paragraphs map to 2 and 3.
  target.ParaStyles().MergeStyles(source.ParaStyles(), rpmmAddNew, map);
  EXPECT_EQ(Values(map), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(target.ParaStyles()[3]->Alignment, rpaCenter);
  EXPECT_FALSE(target.ParaStyles()[3]->Standard);
}

TEST(RPMergeStylesTest, ClosestPrefersTheSameJumpAndUnicode) {
  TRPStyle target(nullptr), source(nullptr);
  source.TextStyles().Clear();
  TFontInfo& link = *source.TextStyles().Add();
  link.Jump = true;
  link.Color = clGreen;
  link.Style = {fsUnderline};
  link.Size = 11;
  TFontInfo& plainUnicode = *source.TextStyles().Add();
  plainUnicode.Unicode = true;
  plainUnicode.Style = {fsBold};
  plainUnicode.Color = clBlue;
  TRPIntegerList map;
  // rpmmClosest never appends: each source style maps to the nearest existing style, so the count
  // stays at 6.
  target.TextStyles().MergeStyles(source.TextStyles(), rpmmClosest, map);
  // The link maps among the two hyperlinks (the first on a tie); the Unicode style has
  // no match with both flags, then the styles without Jump: Heading is closest.
  EXPECT_EQ(Values(map), (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(target.TextStyles().Count(), 6);
  TRPStyle empty(nullptr);
  empty.TextStyles().Clear();
  // A target with no styles has nothing to map to, so every entry becomes -1.
  empty.TextStyles().MergeStyles(source.TextStyles(), rpmmClosest, map);
  EXPECT_EQ(Values(map), (std::vector<int32_t>{-1, -1}));
}

TEST(RPMergeStylesTest, ParagraphStylesMapTheirDefaultTextStyle) {
  TRPStyle target(nullptr), source(nullptr);
  TParaInfo& p = *source.ParaStyles()[1];
  // DefStyleNo indexes text styles and NextParaNo indexes paragraph styles, so each goes through a
  // different map.
  p.DefStyleNo = 2;
  p.NextParaNo = 0;
  TRPIntegerList textMap;
  // Source text styles 0, 1 and 2 map to target text styles 0, 1 and 5.
  for (int32_t v : {0, 1, 5}) textMap.Add(v);
  TRPIntegerList map;
  target.ParaStyles()[1]->LeftIndent = 3;  // so source 1 is new
  target.ParaStyles().MergeStyles(source.ParaStyles(), rpmmMerge, map, &textMap);
  EXPECT_EQ(Values(map), (std::vector<int32_t>{0, 2}));
  // Source 1 is appended at 2; its DefStyleNo 2 becomes textMap[2] = 5, and its NextParaNo 0
  // becomes map[0] = 0.
  EXPECT_EQ(target.ParaStyles()[2]->DefStyleNo, 5);
  EXPECT_EQ(target.ParaStyles()[2]->NextParaNo, 0);
}

TEST(RPMergeStylesTest, StyleNamesIntoAStringList) {
  TRPStyle sheet(nullptr);
  TStringList names;
  names.Add("old");
  // Assigning a style collection replaces the list's contents ("old" is dropped) with the style
  // names in index order.
  names.Assign(sheet.ParaStyles());
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names.Strings(0), "Paragraph Style");
  EXPECT_EQ(names.Strings(1), "Centered");
}

// --- Events and drawing hooks ------------------------------------------------------------------

TEST(RPStyleTest, HoverSensitivity) {
  TRPStyle sheet(nullptr);
  // Style 4 (Jump 1) has no hover colour of its own and the sheet's is unset, so it is not
  // hover-sensitive.
  EXPECT_FALSE(sheet.IsHoverSensitive(4));
  sheet.HoverColor = clRed;
  EXPECT_TRUE(sheet.IsHoverSensitive(4));
  // A sheet-wide hover colour makes the style sensitive and is the colour it reports.
  EXPECT_EQ(sheet.GetHoverColor(4), clRed);
  sheet.HoverColor = clNone;
  // With the sheet's colour cleared again, a hover background on the style alone is enough.
  sheet.TextStyles()[4]->HoverBackColor = clYellow;
  EXPECT_TRUE(sheet.IsHoverSensitive(4));
  // The program's answer comes with the document that asks (none here).
  sheet.OnStyleHoverSensitive = [](const TRPStyle*, int32_t styleNo, bool& sensitive) {
    sensitive = sensitive && styleNo != 4;
  };
  bool sensitive = true;
  // The three-argument form passes the flag through OnStyleHoverSensitive, which here turns it off
  // for style 4.
  EXPECT_TRUE(sheet.IsHoverSensitive(4, nullptr, sensitive));
  EXPECT_FALSE(sensitive);
  EXPECT_TRUE(sheet.IsHoverSensitive(4)) << "the style's colours alone";
}

TEST(RPStyleTest, HandlersThatClearDoDefaultReplaceTheDefault) {
  // A 10 by 10 bitmap gives a canvas to apply styles to and draw on.
  TBitmap page;
  page.SetSize(10, 10);
  TRPStyle sheet(nullptr);
  std::vector<std::string> calls;
  sheet.OnApplyStyle = [&](TRPStyle*, TCanvas&, int32_t styleNo, bool& doDefault) {
    calls.push_back("apply " + std::to_string(styleNo));
    // Only style 1 has its default skipped, so the two ApplyStyle calls show both outcomes.
    doDefault = styleNo != 1;
  };
  sheet.OnDrawStyleText = [&](TRPStyle* s, const AnsiString& text, TCanvas&, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t, TRPTextDrawStates, bool& doDefault) {
    // The sheet exposes the item number and offset it was given, here 7 and 3, through ItemNo and
    // OffsetInItem while the handler runs.
    calls.push_back("draw " + text + " item " + std::to_string(s->ItemNo) + " at " + std::to_string(s->OffsetInItem));
    doDefault = false;
  };
  EXPECT_TRUE(sheet.ApplyStyle(*page.Canvas(), 1, rpbdUnspecified, false, nullptr));
  EXPECT_NE(page.Canvas()->Font().Name(), "Arial");  // the handler did it
  EXPECT_TRUE(sheet.ApplyStyle(*page.Canvas(), 3, rpbdUnspecified, false, nullptr));
  EXPECT_EQ(page.Canvas()->Font().Name(), "Arial");
  // Style 3 (Keywords) applied the default way sets the canvas to Arial italic.
  EXPECT_EQ(page.Canvas()->Font().Style(), TFontStyles{fsItalic});
  EXPECT_TRUE(sheet.DrawStyleText("xy", *page.Canvas(), 7, 3, 0, nullptr, 0, 0, 0, 10, 10, {}, false, false, rpcmColor,
                                  rpbdUnspecified));
  // The handlers ran once each, in call order, and a cleared doDefault still counts as success
  // (true).
  EXPECT_EQ(calls, (std::vector<std::string>{"apply 1", "apply 3", "draw xy item 7 at 3"}));
}

TEST(RPStyleTest, PageBreakIsALineEndingInATriangle) {
  TRPStyle sheet(nullptr);
  sheet.PageBreakColor = clBlack;
  // A 16 by 12 white page; in the art, '#' is a black pixel.
  auto page = WhitePage(16, 12);
  // Drawn at y 1 across a width of 16: a line runs from the left edge and ends in a triangle
  // spanning columns 8 to 15.
  EXPECT_TRUE(sheet.DrawPageBreak(*page->Canvas(), 1, 0, rppbPageBreak, nullptr, 16, nullptr));
  // The triangle is filled with the window colour (white here) inside its outline.
  EXPECT_EQ(Art(*page, clBlack), (std::vector<std::string>{
                                     "................",
                                     "#########.......",
                                     "........##......",
                                     "........#.#.....",
                                     "........#..#....",
                                     "........#...#...",
                                     "........#....#..",
                                     "........#.....#.",
                                     "........#......#",
                                     "........########",
                                     "................",
                                     "................",
                                 }));
  // Drawing leaves the canvas brush clear, so later text drawn on the page gets no filled
  // background.
  EXPECT_EQ(page->Canvas()->Brush().Style(), bsClear);
}

TEST(RPStyleTest, CheckpointMarkAndDottedLine) {
  TRPStyle sheet(nullptr);
  sheet.CheckpointColor = clBlack;
  auto page = WhitePage(12, 7);
  EXPECT_TRUE(sheet.DrawCheckpoint(*page->Canvas(), 3, 3, 0, 12, nullptr, 0, 0, false, nullptr));
  const std::vector<std::string> art = Art(*page, clBlack);
  // From column 6 on, row 3 repeats three dots on, three off.
  EXPECT_EQ(art[3].substr(6), "###...");   // the dotted line, 3 on and 3 off
  EXPECT_EQ(art[1].substr(1, 4), ".##.");  // the mark from (1, 1) to (5, 5)
  auto unmarked = WhitePage(12, 7);
  // The argument after the data pointer is -1 here instead of 0, and the mark on row 1 is not
  // drawn, while the line still is.
  EXPECT_TRUE(sheet.DrawCheckpoint(*unmarked->Canvas(), 3, 3, 0, 12, nullptr, -1, 0, false, nullptr));
  EXPECT_EQ(Art(*unmarked, clBlack)[1], "............");
}

TEST(RPStyleTest, ParagraphBackgroundThroughTheStyle) {
  TRPStyle sheet(nullptr);
  sheet.ParaStyles()[1]->Background.Color = clBlack;
  auto page = WhitePage(6, 4);
  EXPECT_TRUE(sheet.DrawParaBack(*page->Canvas(), 1, TRect{1, 1, 3, 3}, false, rpcmColor, nullptr));
  // The rectangle's right and bottom edges are exclusive: {1, 1, 3, 3} fills columns 1 to 2 of
  // rows 1 to 2.
  EXPECT_EQ(Art(*page, clBlack), (std::vector<std::string>{"......", ".##...", ".##...", "......"}));
  bool called = false;
  sheet.OnDrawParaBack = [&](TRPStyle*, TCanvas&, int32_t paraNo, const TRect&, bool& doDefault) {
    called = paraNo == 1;
    // Clearing doDefault stops the sheet from painting the background itself.
    doDefault = false;
  };
  auto untouched = WhitePage(6, 4);
  EXPECT_TRUE(sheet.DrawParaBack(*untouched->Canvas(), 1, TRect{1, 1, 3, 3}, false, rpcmColor, nullptr));
  EXPECT_TRUE(called);
  EXPECT_EQ(Art(*untouched, clBlack)[1], "......");
}

// --- Tab stops ---------------------------------------------------------------------------------

struct TNextTab {
  // The next tab's position, alignment and leader, as GetNextTab reports them.
  int32_t Position;
  TRPTabAlign Align;
  AnsiString Leader;
};

TNextTab NextTab(const TRPStyle& sheet, int32_t paraNo, int32_t x, const TRPResolution& r, TRPBiDiMode mode,
                 int32_t posA, int32_t posB) {
  // Values that GetNextTab never gives, so a field it left unset shows up in a test.
  TNextTab t{-1, rptaCenter, "?"};
  sheet.GetNextTab(paraNo, x, r, t.Position, t.Leader, t.Align, mode, posA, posB);
  return t;
}

TEST(RPStyleTest, NextTabOnTheDefaultGrid) {
  TRPStyle sheet(nullptr);
  const TRPResolution screen;
  // On the 48-pixel default grid the next tab lies strictly after x: 48 gives 96, 47 gives 48, and
  // 100 gives 144.
  for (auto [x, expected] : {std::pair{48, 96}, {47, 48}, {0, 48}, {100, 144}}) {
    const TNextTab t = NextTab(sheet, 0, x, screen, rpbdUnspecified, 0, 500);
    EXPECT_EQ(t.Position, expected) << x;
    EXPECT_EQ(t.Align, rptaLeft);
    EXPECT_EQ(t.Leader, "");
  }
  // On a device of twice the resolution, with the page's left offset.
  const TRPResolution device{96, 96, 192, 192, 10};
  // At twice the screen resolution the grid step is 96 device pixels, counted from the left offset
  // of 10: 105 gives 106 and 106 gives 202.
  EXPECT_EQ(NextTab(sheet, 0, 10 + 95, device, rpbdUnspecified, 0, 500).Position, 10 + 96);
  EXPECT_EQ(NextTab(sheet, 0, 10 + 96, device, rpbdUnspecified, 0, 500).Position, 10 + 192);
  sheet.DefTabWidth = 0;  // taken as 1
  // With the width taken as 1, every pixel is a stop, so 5 gives 6.
  EXPECT_EQ(NextTab(sheet, 0, 5, screen, rpbdUnspecified, 0, 500).Position, 6);
}

TEST(RPStyleTest, NextTabAtTheParagraphsStops) {
  TRPStyle sheet(nullptr);
  TParaInfo& p = *sheet.ParaStyles()[0];
  // Stops are added out of order, yet from x 10 the nearer one at 60 is found first.
  p.Tabs.AddTab(100, rptaRight, ".");
  p.Tabs.AddTab(60, rptaCenter, "-");
  const TRPResolution screen;
  TNextTab t = NextTab(sheet, 0, 10, screen, rpbdUnspecified, 0, 500);
  EXPECT_EQ(t.Position, 60);
  EXPECT_EQ(t.Align, rptaCenter);
  EXPECT_EQ(t.Leader, "-");
  t = NextTab(sheet, 0, 60, screen, rpbdUnspecified, 0, 500);
  EXPECT_EQ(t.Position, 100);
  EXPECT_EQ(t.Align, rptaRight);
  // Past the last stop, the default grid takes over: 100 gives 144.
  EXPECT_EQ(NextTab(sheet, 0, 100, screen, rpbdUnspecified, 0, 500).Position, 144);  // past the stops: the grid
  // The indent (posA) comes first when it lies before the next stop.
  t = NextTab(sheet, 0, 10, screen, rpbdUnspecified, 30, 500);
  // An indent at 30 comes before the stop at 60 and gives a plain left tab with no leader.
  EXPECT_EQ(t.Position, 30);
  EXPECT_EQ(t.Align, rptaLeft);
  EXPECT_EQ(t.Leader, "");
  // Stops on a device are scaled.
  EXPECT_EQ(NextTab(sheet, 0, 10, TRPResolution{96, 96, 192, 192}, rpbdUnspecified, 0, 500).Position, 120);
}

TEST(RPStyleTest, NextTabRightToLeft) {
  TRPStyle sheet(nullptr);
  const TRPResolution screen;
  // x is measured from posB: 10 + 200 - 0 = 210 -> grid 240, mapped back by posA - posB.
  EXPECT_EQ(NextTab(sheet, 0, 10, screen, rpbdRightToLeft, 0, 200).Position, 40);
  sheet.ParaStyles()[0]->BiDiMode = rpbdRightToLeft;
  // A right-to-left paragraph style gives the same result when the call leaves the direction
  // unspecified.
  EXPECT_EQ(NextTab(sheet, 0, 10, screen, rpbdUnspecified, 0, 200).Position, 40);
  sheet.ParaStyles()[0]->Tabs.AddTab(230);
  // Measured from posB, x is 210; the stop at 230 is next, and mapping back gives 30, ahead of the
  // grid's 40.
  EXPECT_EQ(NextTab(sheet, 0, 10, screen, rpbdUnspecified, 0, 200).Position, 30);
}

// --- As a document's style sheet ------------------------------------------------------------

TEST(RPStyleTest, DocumentsReadTheirStylesFromTheSheet) {
  TRPStyle sheet(nullptr);
  // The appended Unicode style is index 6, made the default text style of paragraph 1.
  TFontInfo& unicode = *sheet.TextStyles().Add();  // 6
  unicode.Unicode = true;
  sheet.ParaStyles()[1]->DefStyleNo = 6;
  sheet.TextStyles()[0]->Protection = {rpprConcateProtect};
  TFakeItemClasses classes;
  TStyledData data;
  data.Sheet = &sheet;
  // Style -1 with paragraph 1 takes the paragraph's default, style 6.
  data.AddTextW(u"\u0416", -1, TRPTag(), 1);  // the default style of paragraph 1
  EXPECT_EQ(data.GetItemStyle(0), 6);
  // A Unicode item's raw text holds UTF-16 code units, low byte first: U+0416 becomes the bytes
  // 0x16, 0x04.
  EXPECT_EQ(data.GetItemTextRaw(0), AnsiString("\x16\x04", 2));
  data.AddRawText("a", 0, 0);
  data.AddRawText("b", 0, -1);
  // Items 1 and 2 share style 0, and its join protection keeps them apart.
  EXPECT_FALSE(data.CanMergeItems(1, false));  // style 0 is protected against joining
  data.Clear();
}

}  // namespace

namespace {

TEST(RPStyleTest, DirectionsAndHtmlWritabilityForDocuments) {
  TRPStyle sheet(nullptr);
  sheet.TextStyles()[2]->BiDiMode = rpbdRightToLeft;
  sheet.ParaStyles()[1]->BiDiMode = rpbdLeftToRight;
  // The direction getters return what each style holds.
  EXPECT_EQ(sheet.GetTextStyleBiDiMode(2), rpbdRightToLeft);
  EXPECT_EQ(sheet.GetParaStyleBiDiMode(1), rpbdLeftToRight);
  const struct {
    TRPTextOptions Options;
    bool Writable;
  } cases[] = {{{}, true}, {{rpteoHTMLCode}, true}, {{rpteoRTFCode}, false}, {{rpteoRTFCode, rpteoHTMLCode}, true}};
  for (const auto& c : cases) {
    sheet.TextStyles()[0]->Options = c.Options;
    EXPECT_EQ(sheet.IsTextStyleHTMLWritable(0), c.Writable);
  }
}

}  // namespace

namespace {

TEST(RPStyleTest, TheInvalidPictureIsTheProgramsBitmapResource) {
  TRPStyle sheet(nullptr);
  // The default invalid picture is a 16 by 16 bitmap, and later calls return the same object.
  const TGraphic* invalid = sheet.GetInvalidPicture();
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(invalid->Width(), 16);  // the library's "RP_BAD_PICTURE"
  EXPECT_EQ(invalid->Height(), 16);
  EXPECT_EQ(sheet.GetInvalidPicture(), invalid);  // made once
  const TBitmap& bad = dynamic_cast<const TBitmap&>(*invalid);
  // The bitmap has a gray frame with a red cross at (3, 3).
  EXPECT_EQ(bad.PixelColor(0, 0), RGB(128, 128, 128));  // its frame
  EXPECT_EQ(bad.PixelColor(3, 3), clRed);               // its cross

  TBitmap own;
  own.SetPixelFormat(pf24bit);
  own.SetSize(2, 1);
  sheet.SetInvalidPicture(&own);  // a copy is kept
  // Resizing the caller's bitmap afterwards leaves the sheet's copy at 2 by 1.
  own.SetSize(5, 5);
  EXPECT_EQ(sheet.GetInvalidPicture()->Width(), 2);
  // Setting nullptr drops the copy, so the default 16 by 16 bitmap is returned again.
  sheet.SetInvalidPicture(nullptr);  // freed: the resource again
  EXPECT_EQ(sheet.GetInvalidPicture()->Width(), 16);
}

}  // namespace
