// Visual order of the draw items of a finished line.
#include <algorithm>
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
  int64_t Place = -1;       // visual position of the core's leftmost unit; -1: no units
  bool BlankRight = false;  // the side its leading spaces and justification extra show on
  size_t Leading() const { return CoreStart - Start; }
  size_t Trailing() const { return End - CoreEnd; }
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

/* The side each item shows its leading spaces on, so that the items drawn in visual order
   have between their cores as many blanks as the line drawn whole has there. The blanks
   of the line fall into the gaps between the cores in visual order (gap 0 before the
   first core, gap m after the last); trailing spaces stay on the side the item's reading
   gives them; the leading spaces of the i-th core fill gap i (left) or gap i + 1
   (right). Walking the gaps from the left decides each side in turn: what gap i lacks
   once the core before it has given its own must be this core's leading spaces, or
   nothing. False when no choice fits (cores whose units the line does not keep
   together), some sides set. */
bool ChooseBlankSides(std::vector<TLineItem>& items, const std::vector<int32_t>& visual,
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
  for (size_t i = 0; i < m; ++i) {
    const TLineItem& item = *cores[i];
    for (size_t u = item.Start; u < item.CoreStart; ++u) ++need[gapOf(u)];
    for (size_t u = item.CoreEnd; u < item.End; ++u) ++need[gapOf(u)];
    need[item.ReadsRightToLeft ? i : i + 1] -= static_cast<int64_t>(item.Trailing());
  }
  int64_t given = 0;  // what the core before the gap shows on its right
  for (size_t i = 0; i < m; ++i) {
    TLineItem& item = *cores[i];
    const int64_t lacking = need[i] - given;
    const auto leading = static_cast<int64_t>(item.Leading());
    if (leading > 0 && lacking == leading) {
      item.BlankRight = false;
      given = 0;
    } else if (lacking == 0) {
      item.BlankRight = true;
      given = leading;
    } else {
      return false;
    }
  }
  return need[m] == given;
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
   out (ChooseBlankSides says on which side each shows its leading spaces). An item's
   text is drawn in its own reading order from Left + TextShift: the shift puts its core
   right of the blank it shows on its left, or at Left when it shows the blank on its
   right. A line of left-to-right text alone in a paragraph that is not right-to-left is
   right as it stands. The first line of a right-to-left paragraph keeps its first indent
   on the right. */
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
  const int32_t count = lineEnd - lineStart;
  if (count <= 1) return;
  const auto isText = [&](int32_t j) { return FData.IsTextItem(FDrawItems[lineStart + j]->ItemNo); };
  bool mixed = rightToLeft;
  for (int32_t j = 0; j < count && !mixed; ++j)
    mixed = isText(j) && AnyUnitOf(FData, *FDrawItems[lineStart + j], [](WideChar c) { return IsRightToLeftUnit(c); });
  if (!mixed) return;

  WideString text;
  std::vector<TLineItem> items(static_cast<size_t>(count));
  for (int32_t j = 0; j < count; ++j) {
    const TRPDrawLineInfo& d = *FDrawItems[lineStart + j];
    TLineItem& item = items[static_cast<size_t>(j)];
    item.Start = text.size();
    if (!isText(j)) {
      text += GetItem(d.ItemNo)->StyleNo == rpkindTab ? TabChar : ObjectChar;
    } else {
      AnyUnitOf(FData, d, [&](WideChar c) {
        text += c;
        return false;
      });
      const TRPBiDiMode styleMode = FData.GetStyleSheet()->TextStyles()[FData.GetItemStyle(d.ItemNo)]->BiDiMode;
      item.ReadsRightToLeft = (styleMode != rpbdUnspecified ? styleMode : paraMode) == rpbdRightToLeft;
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

  std::vector<int32_t> visualToLogical;
  std::vector<uint8_t> levels;
  VisualOrder(text, rightToLeft, visualToLogical, levels);
  std::vector<int64_t> visualAt(text.size(), 0);
  for (size_t v = 0; v < visualToLogical.size(); ++v)
    visualAt[static_cast<size_t>(visualToLogical[v])] = static_cast<int64_t>(v);
  for (TLineItem& item : items)
    for (size_t u = item.CoreStart; u < item.CoreEnd; ++u)
      item.Place = item.Place < 0 ? visualAt[u] : std::min(item.Place, visualAt[u]);
  const std::vector<int32_t> visual = VisualItemOrder(items);
  if (!ChooseBlankSides(items, visual, visualAt))
    for (TLineItem& item : items) item.BlankRight = item.ReadsRightToLeft;
  for (int32_t j = 0; j < count; ++j) {
    const TLineItem& item = items[static_cast<size_t>(j)];
    TRPDrawLineInfo& d = *FDrawItems[lineStart + j];
    if (item.Leading() == 0 || item.BlankRight == item.ReadsRightToLeft) {
      if (item.ReadsRightToLeft) d.TextShift = 0;  // its blank, extra and spaces, on its right
      continue;
    }
    const int32_t spaces = MeasureSpaces(d.ItemNo, static_cast<int32_t>(item.Leading()));
    d.TextShift = item.BlankRight ? -spaces : d.JustifyExtra + spaces;
  }
  PlaceInVisualOrder(lineStart, visual);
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
