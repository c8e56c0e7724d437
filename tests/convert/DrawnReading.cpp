/*
 * Builds each text line of a laid-out document as it is painted, and checks it against the order
 * FriBidi gives. DrawnLines walks the draw items and starts a new line at each draw item that
 * starts one. It applies each text item's style and surroundings, then asks GetCharacterPlacementW
 * with GCP_REORDER for the item's visual order and advances. Each UTF-16 unit gets page edges from
 * those advances, counted from TextLeft, and its index in the paragraph text that ParagraphTextsOf
 * builds. ExpectUnicodeReading sorts a line's inked units by Left and compares them with
 * FriBidiLineOrder over the line's span, then checks each gap against the widths of the spaces in
 * it.
 */
#include "convert/DrawnReading.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/base/CodePages.h"
#include "platform/base/Surrogates.h"
#include "platform/graphics/TextMetrics.h"
#include "richtext/layout/FriBidiLines.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"

namespace {

// The text a draw item shows, as page painting prepares it.
WideString ShownText(TCustomRPFormattedData& data, int32_t drawNo) {
  // The style comes from the item's text style, and PrepareDisplayText applies all caps and the
  // line-wrap flag. A Unicode item's string holds raw UTF-16, while any other item is decoded with
  // its style's code page.
  const TRPDrawLineInfo& d = *data.DrawItems[drawNo];
  const TCustomRPItemInfo& item = *data.GetItem(d.ItemNo);
  const TFontInfo& font = *data.GetStyleSheet()->TextStyles()[data.GetItemStyle(d.ItemNo)];
  AnsiString shown;
  data.DrawItems.GetSubString(drawNo, data, shown);
  shown = PrepareDisplayText(shown, item.ItemOptions, font.StyleEx.Contains(rpfsAllCaps),
                             data.IsLineWrappedAfter(drawNo), false, false);
  return item.IsUnicode() ? RawUnicodeToWide(shown)
                          : AnsiToWide(shown, data.GetStyleCodePage(data.GetItemStyle(d.ItemNo)));
}

// The text of each paragraph of the document, as the bidirectional algorithm reads it
// (an item's characters, a tab as a tab, any other item as an object character), and
// where each item stands in it.
struct TParagraphTexts {
  std::vector<WideString> Texts;
  std::vector<size_t> ParagraphOf;  // by item
  std::vector<size_t> ItemStart;    // by item, in its paragraph's text
};

TParagraphTexts ParagraphTextsOf(const TCustomRPFormattedData& data) {
  TParagraphTexts paragraphs;
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    // Item 0 always opens a text, so Texts.back() below always exists.
    if (i == 0 || data.StartsParagraph(i)) paragraphs.Texts.emplace_back();
    WideString& text = paragraphs.Texts.back();
    paragraphs.ParagraphOf.push_back(paragraphs.Texts.size() - 1);
    // The start is taken before the item is appended, so it is the item's offset: items "ab", a
    // tab and "c" in one paragraph start at 0, 2 and 3 in "ab\tc".
    paragraphs.ItemStart.push_back(text.size());
    if (!data.IsTextItem(i))
      text += data.GetItem(i)->StyleNo == rpkindTab ? u'\t' : u'\uFFFC';
    else if (data.GetItem(i)->IsUnicode())
      text += RawUnicodeToWide(data.GetItemTextRaw(i));
    else
      text += AnsiToWide(data.GetItemTextRaw(i), data.GetStyleCodePage(data.GetItemStyle(i)));
  }
  return paragraphs;
}

// A space, or a unit with no advance (a pair's second unit or a later unit of a cluster), has no
// ink.
bool HasInk(const TDrawnUnit& unit) { return unit.Char != u' ' && unit.Right > unit.Left; }

std::string Utf8Of(const TDrawnLine& line, const std::vector<size_t>& units) {
  WideString text;
  for (const size_t u : units) text += line.Units[u].Char;
  return WideToAnsi(text, CP_UTF8);
}

}  // namespace

std::vector<TDrawnLine> DrawnLines(TCustomRPFormattedData& data, TCanvas& canvas, bool stylePixelsPerInch) {
  const TParagraphTexts paragraphs = ParagraphTextsOf(data);
  std::vector<TDrawnLine> lines;
  std::vector<bool> endsWithText;  // by line: whether its last draw item is text
  TDrawnLine line;
  bool lastIsText = false;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    // A line is kept only if it got units, so lines of pictures or tabs alone never appear;
    // endsWithText stays parallel to lines.
    if (d.StartsLine() && !line.Units.empty()) {
      lines.push_back(std::move(line));
      endsWithText.push_back(lastIsText);
    }
    if (d.StartsLine()) {
      line = TDrawnLine{};
      line.Paragraph = paragraphs.Texts[paragraphs.ParagraphOf[static_cast<size_t>(d.ItemNo)]];
      line.RightToLeft = data.GetEffectiveParaBiDiMode(d.ItemNo) == rpbdRightToLeft;
    }
    // This is set before the skip below, so a line that ends in a non-text item is marked false.
    lastIsText = data.IsTextItem(d.ItemNo);
    if (!data.IsTextItem(d.ItemNo) || d.Length == 0) continue;
    // An empty Pieces means this is the line's first text item, which seeds Top and Bottom.
    line.Top = line.Pieces.empty() ? d.Top : std::min(line.Top, d.Top);
    line.Bottom = line.Pieces.empty() ? d.Top + d.Height : std::max(line.Bottom, d.Top + d.Height);
    const WideString text = ShownText(data, i);
    EXPECT_TRUE(data.GetStyleSheet()->ApplyStyle(canvas, data.GetItemStyle(d.ItemNo), data.GetDrawItemBiDiMode(i),
                                                 stylePixelsPerInch, nullptr));
    // The scope stays alive through the placement call below, so the measurement sees the item's
    // neighbouring text; Offs less one is the item's start here and at the index below.
    const TRPTextSurroundingsScope around(&canvas, data, d.ItemNo, d.Offs - 1, d.Length, data.JoinedStretchOf(i));
    std::vector<uint32_t> order(text.size());
    std::vector<int32_t> dx(text.size());
    GCP_RESULTSW results;
    results.lpOrder = order.data();
    results.lpDx = dx.data();
    // lpOrder maps each logical index to its visual position, and lpDx holds advances by visual
    // position.
    EXPECT_NE(GetCharacterPlacementW(canvas.Handle(), text.data(), static_cast<int32_t>(text.size()), 0, &results,
                                     GCP_REORDER),
              0u);
    // The left edges are running sums of the advances: dx {5,7,3} from TextLeft 10 gives 10, 15,
    // 22, 25.
    std::vector<int32_t> leftOf(text.size() + 1, d.TextLeft());  // by visual position
    for (size_t v = 0; v < text.size(); ++v) leftOf[v + 1] = leftOf[v] + dx[v];
    // The piece records the width the line allotted, less the justification extra, next to the sum
    // of the advances actually drawn.
    line.Pieces.push_back(TDrawnPiece{d.Width - d.JustifyExtra, leftOf[text.size()] - d.TextLeft()});
    // Unit k of the item stands at from + k in its paragraph's text.
    const size_t from = paragraphs.ItemStart[static_cast<size_t>(d.ItemNo)] + static_cast<size_t>(d.Offs - 1);
    for (size_t k = 0; k < text.size(); ++k)
      line.Units.push_back(TDrawnUnit{text[k], leftOf[order[k]], leftOf[order[k]] + dx[order[k]], from + k});
  }
  if (!line.Units.empty()) {
    lines.push_back(std::move(line));
    endsWithText.push_back(lastIsText);
  }
  // A soft hyphen that ends a line shows as a hyphen: the line's paragraph reads one there
  // (not where an item of another kind follows it on the line).
  for (size_t l = 0; l < lines.size(); ++l) {
    TDrawnLine& drawn = lines[l];
    // A line that ends with a non-text item keeps its soft hyphen.
    if (!endsWithText[l]) continue;
    // The unit with the largest InParagraph is the line's last logical character, wherever it was
    // drawn.
    const auto last =
        std::max_element(drawn.Units.begin(), drawn.Units.end(),
                         [](const TDrawnUnit& a, const TDrawnUnit& b) { return a.InParagraph < b.InParagraph; });
    if (drawn.Paragraph[last->InParagraph] == u'\u00AD') drawn.Paragraph[last->InParagraph] = u'-';
  }
  return lines;
}

std::vector<size_t> UnicodeVisualOrder(WideStringView text) {
  std::vector<size_t> visual;
  // A low surrogate that follows a high one is dropped, so each code point is listed once, by its
  // first unit.
  for (const size_t u : FriBidiLineOrder(text, false, 0, text.size()))
    if (u == 0 || !IsLowSurrogate(text[u]) || !IsHighSurrogate(text[u - 1])) visual.push_back(u);
  return visual;
}

std::string UnicodeVisualWords(WideStringView text) {
  // A run of spaces closes the current word only if it holds something, so no empty words form
  // between spaces; the last word may be empty and is skipped below.
  std::vector<std::vector<size_t>> words(1);
  for (const size_t u : UnicodeVisualOrder(text)) {
    if (text[u] != u' ')
      words.back().push_back(u);
    else if (!words.back().empty())
      words.emplace_back();
  }
  WideString out;
  for (std::vector<size_t>& word : words) {
    if (word.empty()) continue;
    // Sorting the indexes writes each word back in logical order, and a surrogate pair is appended
    // whole.
    std::sort(word.begin(), word.end());
    if (!out.empty()) out += u' ';
    for (const size_t u : word) out += text.substr(u, SurrogatePairAt(text, u) ? 2 : 1);
  }
  return WideToAnsi(out, CP_UTF8);
}

void ExpectPiecesDrawnAtTheirWidths(const TDrawnLine& line, int32_t loosePx) {
  WideString text;
  for (const TDrawnUnit& unit : line.Units) text += unit.Char;
  SCOPED_TRACE("the line \"" + WideToAnsi(text, CP_UTF8) + "\"");
  for (size_t i = 0; i < line.Pieces.size(); ++i)
    EXPECT_NEAR(line.Pieces[i].DrawnWidth, line.Pieces[i].Width, loosePx) << "draw item " << i + 1 << " of the line";
}

void ExpectUnicodeReading(const TDrawnLine& line, bool justified, int32_t loosePx) {
  const std::vector<TDrawnUnit>& units = line.Units;
  WideString text;
  // DrawnLines gives only lines with units, so first and end bound the span the line covers.
  size_t first = SIZE_MAX, end = 0;  // the line's part of its paragraph
  for (const TDrawnUnit& unit : units) {
    text += unit.Char;
    first = std::min(first, unit.InParagraph);
    end = std::max(end, unit.InParagraph + 1);
  }
  std::vector<size_t> unitAt(end - first, SIZE_MAX);  // the line's unit at each place of its part
  for (size_t k = 0; k < units.size(); ++k) unitAt[units[k].InParagraph - first] = k;
  std::vector<size_t> expected;
  std::vector<int32_t> spacesBefore;  // of each expected unit, after the one before it
  int32_t spaces = 0;
  for (const size_t p : FriBidiLineOrder(line.Paragraph, line.RightToLeft, first, end)) {
    const size_t u = unitAt[p - first];
    // A paragraph place with no unit on this line is skipped.
    if (u == SIZE_MAX) continue;
    // Space widths accumulate until the next inked unit, whose gap they account for; spacesBefore
    // of the first unit is never checked.
    if (units[u].Char == u' ') spaces += units[u].Right - units[u].Left;
    if (!HasInk(units[u])) continue;
    expected.push_back(u);
    spacesBefore.push_back(spaces);
    spaces = 0;
  }
  std::vector<size_t> drawn;
  for (size_t u = 0; u < units.size(); ++u)
    if (HasInk(units[u])) drawn.push_back(u);
  // stable_sort keeps logical order among units at the same Left, such as a cluster's zero-width
  // units.
  std::stable_sort(drawn.begin(), drawn.end(), [&](size_t a, size_t b) { return units[a].Left < units[b].Left; });
  SCOPED_TRACE("the line \"" + WideToAnsi(text, CP_UTF8) + "\"");
  // The characters are compared as text first, so a failure reads as text before the indexes are
  // compared.
  ASSERT_EQ(Utf8Of(line, drawn), Utf8Of(line, expected)) << "the characters from left to right";
  ASSERT_EQ(drawn, expected) << "the characters from left to right";
  for (size_t k = 1; k < expected.size(); ++k) {
    const int32_t blank = units[expected[k]].Left - units[expected[k - 1]].Right;
    const std::string between = "between \"" + Utf8Of(line, {expected[k - 1]}) + "\" and \"" +
                                Utf8Of(line, {expected[k]}) + "\" (" + std::to_string(k) + ")";
    // Justification widens spaces, so a justified line only needs at least the spaces' width.
    if (justified && spacesBefore[k] > 0)
      EXPECT_GE(blank, spacesBefore[k] - loosePx) << between;
    else
      EXPECT_NEAR(blank, spacesBefore[k], loosePx) << between;
  }
}
