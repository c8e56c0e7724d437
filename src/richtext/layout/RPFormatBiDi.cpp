// Visual order of the draw items of a finished line.
#include <algorithm>
#include <span>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/StringTypes.h"
#include "platform/graphics/TextLayout.h"
#include "richtext/layout/RPLineBreaker.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

// Stands in a line's text for a non-text draw item: a tab, or a neutral object.
constexpr WideChar TabChar = 0x09;
constexpr WideChar ObjectChar = 0xFFFC;
constexpr WideChar SpaceChar = 0x20;

// Calls f with each UTF-16 unit of a text draw item's characters: the stored units of a
// Unicode item, the decoded characters of an 8-bit one. Stops when f returns true; true
// then.
template <typename F>
bool AnyUnitOf(const TCustomRPFormattedData& data, const TRPDrawLineInfo& d, F f) {
  const AnsiStringView raw = data.GetItemTextRaw(d.ItemNo);
  if (data.GetItem(d.ItemNo)->IsUnicode()) {
    for (size_t i = 2 * static_cast<size_t>(d.Offs - 1), end = i + 2 * static_cast<size_t>(d.Length); i < end; i += 2)
      if (f(static_cast<WideChar>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8)))) return true;
    return false;
  }
  const WideString decoded = AnsiToWide(raw.substr(static_cast<size_t>(d.Offs - 1), static_cast<size_t>(d.Length)),
                                        data.GetStyleCodePage(data.GetItemStyle(d.ItemNo)));
  return std::any_of(decoded.begin(), decoded.end(), f);
}

// Where a draw item shows its blanks (its leading and trailing spaces, and the extra of a
// justified word, which goes with its leading spaces): as its text drawn in its own
// reading order shows them, all on the right of its core (the text drawn further left by
// the blank it would show on the left, which then lies under its left neighbour), or all
// on the left (drawn further right by the blank it would show on the right).
enum class TBlankPlace { AsRead, AllRight, AllLeft };

// A draw item of a line in the line's text: its units [Start, End). The leading spaces
// [Start, CoreStart) and the trailing ones [CoreEnd, End) are blanks, which its text
// drawn on its own shows on the side its reading order gives them (leading spaces first:
// on the left of a left-to-right reading, on the right of a right-to-left one); an item
// of spaces alone is all core.
struct TLineItem {
  size_t Start = 0;
  size_t CoreStart = 0;
  size_t CoreEnd = 0;
  size_t End = 0;
  bool ReadsRightToLeft = false;
  bool Text = false;
  bool Directed = false;  // its style or paragraph gives its direction
  int64_t Place = -1;     // visual position of the core's leftmost unit; -1: no units
  TBlankPlace Blanks = TBlankPlace::AsRead;
  size_t Leading() const { return CoreStart - Start; }
  size_t Trailing() const { return End - CoreEnd; }
  // The spaces its reading order shows left and right of its core.
  size_t ReadLeft() const { return ReadsRightToLeft ? Trailing() : Leading(); }
  size_t ReadRight() const { return ReadsRightToLeft ? Leading() : Trailing(); }
  bool LeadingLeft() const {
    return Blanks == TBlankPlace::AllLeft || (Blanks == TBlankPlace::AsRead && !ReadsRightToLeft);
  }
};

// The items from left to right (indexes into items): those with units by the visual
// position of their core, each one without units right after its logical predecessor.
std::vector<int32_t> VisualItemOrder(const std::vector<TLineItem>& items) {
  std::vector<int32_t> visual;
  for (size_t j = 0; j < items.size(); ++j)
    if (items[j].Place >= 0) visual.push_back(static_cast<int32_t>(j));
  std::sort(visual.begin(), visual.end(), [&](int32_t a, int32_t b) {
    return items[static_cast<size_t>(a)].Place < items[static_cast<size_t>(b)].Place;
  });
  for (size_t j = 0; j < items.size(); ++j) {
    if (items[j].Place >= 0) continue;
    auto at = visual.begin();
    if (j > 0) at = std::find(visual.begin(), visual.end(), static_cast<int32_t>(j - 1)) + 1;
    visual.insert(at, static_cast<int32_t>(j));
  }
  return visual;
}

/* Where each item shows its blanks, so that the items drawn in visual order have between
   their cores as many blanks as the line drawn whole has there. The blanks of the line
   fall into the gaps between the cores in visual order (gap 0 before the first core, gap
   m after the last); the i-th core's blanks on its left fill gap i, those on its right
   gap i + 1. Walking the gaps from the left decides each item in turn: what gap i lacks
   once the core before it has given its own must be the blanks this core shows on its
   left, as read, none or all of them (where two of these counts agree, so do the
   places). False when no choice fits (a blank the line shows beyond a neighbouring core,
   as the space before a left-to-right run of words within right-to-left text, which the
   line shows after the run's last word), some places set. */
bool ChooseBlankPlaces(std::vector<TLineItem>& items, const std::vector<int32_t>& visual,
                       const std::vector<int64_t>& visualAt) {
  std::vector<int64_t> places;  // of the cores, left to right
  std::vector<TLineItem*> cores;
  for (const int32_t j : visual) {
    TLineItem& item = items[static_cast<size_t>(j)];
    if (item.Place < 0) continue;
    places.push_back(item.Place);
    cores.push_back(&item);
  }
  const size_t m = cores.size();
  std::vector<int64_t> need(m + 1, 0);
  const auto gapOf = [&](size_t unit) {
    return static_cast<size_t>(std::lower_bound(places.begin(), places.end(), visualAt[unit]) - places.begin());
  };
  for (const TLineItem* item : cores) {
    for (size_t u = item->Start; u < item->CoreStart; ++u) ++need[gapOf(u)];
    for (size_t u = item->CoreEnd; u < item->End; ++u) ++need[gapOf(u)];
  }
  int64_t given = 0;  // what the core before the gap shows on its right
  for (size_t i = 0; i < m; ++i) {
    TLineItem& item = *cores[i];
    const int64_t lacking = need[i] - given;
    const auto all = static_cast<int64_t>(item.Leading() + item.Trailing());
    if (lacking == static_cast<int64_t>(item.ReadLeft()))
      item.Blanks = TBlankPlace::AsRead;
    else if (lacking == 0)
      item.Blanks = TBlankPlace::AllRight;
    else if (lacking == all)
      item.Blanks = TBlankPlace::AllLeft;
    else
      return false;
    given = all - lacking;
  }
  return need[m] == given;
}

// The draw items [lineStart, lineEnd) as items of the line's text, which text receives.
std::vector<TLineItem> LineItems(const TCustomRPFormattedData& data, const TRPDrawLines& drawItems, int32_t lineStart,
                                 int32_t lineEnd, TRPBiDiMode paraMode, WideString& text) {
  text.clear();
  std::vector<TLineItem> items(static_cast<size_t>(lineEnd - lineStart));
  for (int32_t j = lineStart; j < lineEnd; ++j) {
    const TRPDrawLineInfo& d = *drawItems[j];
    TLineItem& item = items[static_cast<size_t>(j - lineStart)];
    item.Start = text.size();
    if (!data.IsTextItem(d.ItemNo)) {
      text += data.GetItem(d.ItemNo)->StyleNo == rpkindTab ? TabChar : ObjectChar;
    } else {
      AnyUnitOf(data, d, [&](WideChar c) {
        text += c;
        return false;
      });
      const TRPBiDiMode styleMode = data.GetStyleSheet()->TextStyles()[data.GetItemStyle(d.ItemNo)]->BiDiMode;
      const TRPBiDiMode mode = styleMode != rpbdUnspecified ? styleMode : paraMode;
      item.Text = true;
      item.Directed = mode != rpbdUnspecified;
      item.ReadsRightToLeft = mode == rpbdRightToLeft;
    }
    item.End = text.size();
    item.CoreStart = item.Start;
    item.CoreEnd = item.End;
    while (item.CoreStart < item.End && text[item.CoreStart] == SpaceChar) ++item.CoreStart;
    while (item.CoreEnd > item.CoreStart && text[item.CoreEnd - 1] == SpaceChar) --item.CoreEnd;
    if (item.CoreStart == item.CoreEnd) {  // spaces alone, or nothing
      item.CoreStart = item.Start;
      item.CoreEnd = item.End;
    }
  }
  return items;
}

}  // namespace

void TRPLineBreaker::PlaceInVisualOrder(int32_t lineStart, const std::vector<int32_t>& visual) {
  // Each draw item keeps the gap it had to its logical predecessor.
  const size_t count = visual.size();
  std::vector<int32_t> gaps(count, 0);
  for (size_t j = 1; j < count; ++j) {
    const TRPDrawLineInfo& prev = *FDrawItems[lineStart + static_cast<int32_t>(j) - 1];
    gaps[j] = FDrawItems[lineStart + static_cast<int32_t>(j)]->Left - (prev.Left + prev.Width);
  }
  int32_t x = FDrawItems[lineStart]->Left;
  for (const int32_t j : visual) {
    TRPDrawLineInfo& d = *FDrawItems[lineStart + j];
    d.Left = x;
    x += d.Width + gaps[static_cast<size_t>(j)];
  }
}

/* A line's draw items stand where the line drawn whole would show their text: the
   items, in logical order, make the line's text (a tab stands as a tab, any other
   non-text item as an object character), whose visual order in the paragraph's direction
   (left to right in a paragraph without one) places each item by its core, spaces left
   out (ChooseBlankPlaces says on which sides each shows its blanks; where no choice
   gives each gap its blanks, the spaces at the ends of the line's words become draw
   items of their own, placed as cores). An item's text is drawn in its own reading order
   from Left + TextShift: the shift puts its core right of the blank it shows on its left,
   or at Left when it shows its blank on its right. A line of left-to-right text alone in
   a paragraph that is not right-to-left is right as it stands. The first line of a
   right-to-left paragraph keeps its first indent on the right. */
void TRPLineBreaker::ReorderBiDiLine(int32_t lineStart) {
  const int32_t lineEnd = FDrawCount;  // one past the line's last draw item
  const TRPDrawLineInfo& first = *FDrawItems[lineStart];
  const TRPBiDiMode paraMode = FData.GetEffectiveParaBiDiMode(first.ItemNo);
  const bool rightToLeft = paraMode == rpbdRightToLeft;
  if (rightToLeft && FData.IsItemStartDrawItem(lineStart) && FData.StartsParagraph(first.ItemNo)) {
    const TCustomRPItemInfo& item = *GetItem(first.ItemNo);
    int32_t shift = -ScaleX(GetParaStyle(first.ItemNo).FirstIndent);
    if (item.StyleNo == rpkindListMarker)
      if (const auto* marker = dynamic_cast<const TRPNonTextItemInfo*>(&item))
        shift = ScaleX(marker->GetLeftOverhang());
    for (int32_t j = lineStart; j < lineEnd; ++j) FDrawItems[j]->Left += shift;
  }
  if (lineEnd - lineStart <= 1) return;
  bool mixed = rightToLeft;
  for (int32_t j = lineStart; j < lineEnd && !mixed; ++j)
    mixed = FData.IsTextItem(FDrawItems[j]->ItemNo) &&
            AnyUnitOf(FData, *FDrawItems[j], [](WideChar c) { return IsRightToLeftUnit(c); });
  if (!mixed) return;

  WideString text;
  std::vector<TLineItem> items;
  std::vector<int32_t> visual;
  const auto placeBlanks = [&] {
    items = LineItems(FData, FDrawItems, lineStart, FDrawCount, paraMode, text);
    std::vector<int32_t> visualToLogical;
    std::vector<uint8_t> levels;
    VisualOrder(text, rightToLeft, visualToLogical, levels);
    std::vector<int64_t> visualAt(text.size(), 0);
    for (size_t v = 0; v < visualToLogical.size(); ++v)
      visualAt[static_cast<size_t>(visualToLogical[v])] = static_cast<int64_t>(v);
    for (TLineItem& item : items) {
      for (size_t u = item.CoreStart; u < item.CoreEnd; ++u)
        item.Place = item.Place < 0 ? visualAt[u] : std::min(item.Place, visualAt[u]);
      // Text without a direction of its own reads as the run it stands in: right to left
      // where the lowest level of its core is odd.
      if (item.Text && !item.Directed && item.CoreStart < item.CoreEnd) {
        const auto core = std::span(levels).subspan(item.CoreStart, item.CoreEnd - item.CoreStart);
        item.ReadsRightToLeft = *std::min_element(core.begin(), core.end()) % 2 == 1;
      }
    }
    visual = VisualItemOrder(items);
    return ChooseBlankPlaces(items, visual, visualAt);
  };
  bool placed = placeBlanks();
  if (!placed && SplitOffBlanks(lineStart)) placed = placeBlanks();
  if (!placed)
    for (TLineItem& item : items) item.Blanks = TBlankPlace::AsRead;
  for (int32_t j = 0; j < static_cast<int32_t>(items.size()); ++j) {
    const TLineItem& item = items[static_cast<size_t>(j)];
    TRPDrawLineInfo& d = *FDrawItems[lineStart + j];
    d.ReadsRightToLeft = item.Text && !item.Directed && item.ReadsRightToLeft;
    int32_t shift = 0;  // of its text drawn as read
    if (item.Blanks == TBlankPlace::AllRight && item.ReadLeft() > 0)
      shift = -MeasureSpaces(d.ItemNo, static_cast<int32_t>(item.ReadLeft()));
    else if (item.Blanks == TBlankPlace::AllLeft && item.ReadRight() > 0)
      shift = MeasureSpaces(d.ItemNo, static_cast<int32_t>(item.ReadRight()));
    d.TextShift = (item.LeadingLeft() ? d.JustifyExtra : 0) + shift;
  }
  PlaceInVisualOrder(lineStart, visual);
}

bool TRPLineBreaker::SplitOffBlanks(int32_t lineStart) {
  bool split = false;
  for (int32_t j = FDrawCount - 1; j >= lineStart; --j) {
    TRPDrawLineInfo& d = *FDrawItems[j];
    // A link keeps its one draw item: its jump area is that item's.
    if (!FData.IsTextItem(d.ItemNo) || FStyle->TextStyles()[FData.GetItemStyle(d.ItemNo)]->Jump) continue;
    const auto isSpace = [&](int32_t k) { return FData.ItemCharAt(d.ItemNo, d.Offs - 1 + k) == SpaceChar; };
    int32_t coreStart = 0, coreEnd = d.Length;
    while (coreStart < d.Length && isSpace(coreStart)) ++coreStart;
    if (coreStart == d.Length) continue;  // spaces alone, or nothing
    while (isSpace(coreEnd - 1)) --coreEnd;
    if (coreStart == 0 && coreEnd == d.Length) continue;
    split = true;
    if (coreEnd < d.Length) {
      auto trailing = std::make_unique<TRPDrawLineInfo>(d);
      trailing->FromNewLine = 0;
      trailing->JustifyExtra = trailing->TextShift = 0;
      trailing->Offs = d.Offs + coreEnd;
      trailing->Length = d.Length - coreEnd;
      trailing->Width = MeasureSpaces(d.ItemNo, trailing->Length);
      d.Length = coreEnd;
      d.Width -= trailing->Width;
      trailing->Left = d.Left + d.Width;
      InsertDrawItemAt(j + 1, std::move(trailing));
    }
    if (coreStart > 0) {
      // The leading spaces take the justification extra, which stands before them.
      auto leading = std::make_unique<TRPDrawLineInfo>(d);
      leading->Length = coreStart;
      leading->Width = MeasureSpaces(d.ItemNo, coreStart) + d.JustifyExtra;
      d.FromNewLine = 0;
      d.JustifyExtra = d.TextShift = 0;
      d.Offs += coreStart;
      d.Length -= coreStart;
      d.Width -= leading->Width;
      d.Left += leading->Width;
      InsertDrawItemAt(j, std::move(leading));
    }
  }
  return split;
}

int32_t TRPLineBreaker::MeasureSpaces(int32_t itemNo, int32_t count) {
  const TRPBiDiMode biDi = FData.GetParaBiDiMode(FData.GetItemPara(itemNo));
  FCache->Select(FData.GetItemStyle(itemNo), biDi);
  const bool unicode = GetItem(itemNo)->IsUnicode();
  AnsiString spaces;
  for (int32_t i = 0; i < count; ++i) spaces += unicode ? AnsiString(" \0", 2) : AnsiString(" ");
  const int32_t width = GetItemTextWidth(spaces, FCanvas, unicode ? rpioUnicode : 0);
  if (FStyleNo >= 0) FCache->Select(FStyleNo, biDi);
  return width;
}
