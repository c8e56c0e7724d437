// Visual order of the draw items of a finished line.
#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "platform/base/StringTypes.h"
#include "platform/graphics/TextLayout.h"
#include "richtext/layout/RPLineBreaker.h"
#include "richtext/layout/RPParagraphLevels.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

constexpr WideChar SpaceChar = 0x20;
constexpr WideChar SoftHyphenChar = 0x00AD;
constexpr WideChar HyphenChar = 0x2D;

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

// The line's text as the bidirectional algorithm reads it: its units, the levels they
// took in the paragraph, and the visual position of each.
struct TLineReading {
  WideString Text;
  std::vector<uint8_t> Levels;
  std::vector<int64_t> VisualAt;
};

// The draw items [lineStart, lineEnd) of a paragraph as items of the line's text, which
// reading receives with the units' levels in the paragraph.
std::vector<TLineItem> ReadLine(const TCustomRPFormattedData& data, const TRPParagraphLevels& paragraph,
                                const TRPDrawLines& drawItems, int32_t lineStart, int32_t lineEnd, TRPBiDiMode paraMode,
                                TLineReading& reading) {
  WideString& text = reading.Text;
  text.clear();
  reading.Levels.clear();
  std::vector<TLineItem> items(static_cast<size_t>(lineEnd - lineStart));
  for (int32_t j = lineStart; j < lineEnd; ++j) {
    const TRPDrawLineInfo& d = *drawItems[j];
    TLineItem& item = items[static_cast<size_t>(j - lineStart)];
    item.Start = text.size();
    const auto [first, last] = paragraph.UnitsOf(data, d);
    text.append(paragraph.Text(), first, last - first);
    const std::span<const uint8_t> levels = paragraph.Levels().subspan(first, last - first);
    reading.Levels.insert(reading.Levels.end(), levels.begin(), levels.end());
    if (data.IsTextItem(d.ItemNo)) {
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
  // A soft hyphen that ends the line is drawn as a hyphen, and stands as one at the end of
  // its word: not as an invisible character that goes to the line's far end.
  if (!text.empty() && text.back() == SoftHyphenChar) text.back() = HyphenChar;
  std::vector<int32_t> visualToLogical;
  LineVisualOrder(text, reading.Levels, paraMode == rpbdRightToLeft, visualToLogical);
  reading.VisualAt.assign(text.size(), 0);
  for (size_t v = 0; v < visualToLogical.size(); ++v)
    reading.VisualAt[static_cast<size_t>(visualToLogical[v])] = static_cast<int64_t>(v);
  return items;
}

// Each item's place, and, for text without a direction of its own, its reading order:
// right to left where the lowest level of its core is odd, as the run it stands in.
void PlaceItems(std::vector<TLineItem>& items, const TLineReading& reading) {
  for (TLineItem& item : items) {
    for (size_t u = item.CoreStart; u < item.CoreEnd; ++u)
      item.Place = item.Place < 0 ? reading.VisualAt[u] : std::min(item.Place, reading.VisualAt[u]);
    if (item.Text && !item.Directed && item.CoreStart < item.CoreEnd) {
      const auto core = std::span(reading.Levels).subspan(item.CoreStart, item.CoreEnd - item.CoreStart);
      item.ReadsRightToLeft = *std::min_element(core.begin(), core.end()) % 2 == 1;
    }
  }
}

/* Where a text item must be cut so that each piece, drawn on its own in its reading
   order, shows its core's units where the whole line shows them: nowhere (empty) when
   the item's core stands in one stretch of the line's visual order, in the order of the
   item's own reading; else at every change of level within it (line text indexes), as
   runs are cut for shaping, and at every change of the level its own reading gives. A
   run of one level stands in one stretch, in its level's order: a style run such as
   " world text." after a styled right-to-left word, whose right-to-left part the line
   shows beside that word and the rest after it, becomes " world" and " text."; and a
   neutral that its own reading sets apart from the run (a comma ending an English
   line of a right-to-left paragraph, which the next line's English puts after the
   word) becomes a piece of its own. */
std::vector<size_t> CutsOf(const TLineItem& item, const TLineReading& reading) {
  if (!item.Text || item.CoreStart == item.CoreEnd) return {};
  int64_t first = reading.VisualAt[item.CoreStart], last = first;
  for (size_t u = item.CoreStart; u < item.CoreEnd; ++u) {
    first = std::min(first, reading.VisualAt[u]);
    last = std::max(last, reading.VisualAt[u]);
  }
  bool whole = last - first + 1 == static_cast<int64_t>(item.CoreEnd - item.CoreStart);
  std::vector<int32_t> own;
  std::vector<uint8_t> ownLevels;
  VisualOrder(WideStringView(reading.Text).substr(item.Start, item.End - item.Start), item.ReadsRightToLeft, own,
              ownLevels);
  int64_t previous = -1;
  for (const int32_t k : own) {
    const size_t u = item.Start + static_cast<size_t>(k);
    if (u < item.CoreStart || u >= item.CoreEnd) continue;
    whole = whole && reading.VisualAt[u] > previous;
    previous = reading.VisualAt[u];
  }
  std::vector<size_t> cuts;
  if (!whole)
    for (size_t u = item.Start + 1; u < item.End; ++u)
      if (reading.Levels[u] != reading.Levels[u - 1] || ownLevels[u - item.Start] != ownLevels[u - item.Start - 1])
        cuts.push_back(u);
  return cuts;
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
   non-text item as an object character), ordered for the line from the levels its
   characters took in the whole paragraph (TRPParagraphLevels, read once for all the
   paragraph's lines) in the paragraph's direction (left to right in a paragraph without
   one); that order places each item by its core, spaces left out (ChooseBlankPlaces says
   on which sides each shows its blanks; where no choice gives each gap its blanks, the
   spaces at the ends of the line's words become draw items of their own, placed as
   cores). An item's text is drawn in its own reading order from Left + TextShift: the
   shift puts its core right of the blank it shows on its left, or at Left when it shows
   its blank on its right. A line of a paragraph that is not right-to-left is right as it
   stands when the paragraph holds no right-to-left character, or when all the line's
   characters stand at the base level. The first line of a right-to-left paragraph keeps
   its first indent on the right. */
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
  if (!FParaLevels.Holds(first.ItemNo))
    FParaLevels.Read(FData, first.ItemNo >= FParaStart ? FParaStart : FData.GetParaStartItem(first.ItemNo),
                     rightToLeft);
  if (!FParaLevels.Mixed()) return;
  // A line whose characters all stand at the left-to-right base level is right as it is.
  const auto atBaseLevel = [&] {
    for (int32_t j = lineStart; j < lineEnd; ++j) {
      const auto [from, to] = FParaLevels.UnitsOf(FData, *FDrawItems[j]);
      const std::span<const uint8_t> levels = FParaLevels.Levels().subspan(from, to - from);
      if (std::any_of(levels.begin(), levels.end(), [](uint8_t level) { return level != 0; })) return false;
    }
    return true;
  };
  if (!rightToLeft && atBaseLevel()) return;

  std::vector<TLineItem> items;
  TLineReading reading;
  const auto readItems = [&] {
    items = ReadLine(FData, FParaLevels, FDrawItems, lineStart, FDrawCount, paraMode, reading);
    PlaceItems(items, reading);
  };
  readItems();
  // Items whose units the line shows apart, or in another order than their own reading,
  // are cut into pieces that each stand in one stretch.
  bool cut = false;
  for (int32_t j = static_cast<int32_t>(items.size()) - 1; j >= 0; --j) {
    const TLineItem& item = items[static_cast<size_t>(j)];
    const std::vector<size_t> cuts = CutsOf(item, reading);
    if (cuts.empty()) continue;
    // From the last cut: each time the part before the cut keeps the width its units take
    // in the item measured whole, and what stands after it the rest of the item's width (a
    // hyphen drawn where the line wraps). A part measured alone could take more than
    // that (a letter before a joiner, which joins in the item, stands alone in the part).
    const std::vector<int32_t> edges = ItemEdges(lineStart + j);
    for (auto at = cuts.rbegin(); at != cuts.rend(); ++at) {
      const auto offset = static_cast<int32_t>(*at - item.Start);
      SplitDrawItem(lineStart + j, offset,
                    edges[static_cast<size_t>(offset)] + FDrawItems[lineStart + j]->JustifyExtra);
      cut = true;
    }
  }
  if (cut) readItems();
  std::vector<int32_t> visual = VisualItemOrder(items);
  bool placed = ChooseBlankPlaces(items, visual, reading.VisualAt);
  if (!placed && SplitOffBlanks(lineStart)) {
    readItems();
    visual = VisualItemOrder(items);
    placed = ChooseBlankPlaces(items, visual, reading.VisualAt);
  }
  if (!placed)
    for (TLineItem& item : items) item.Blanks = TBlankPlace::AsRead;
  for (int32_t j = 0; j < static_cast<int32_t>(items.size()); ++j) {
    const TLineItem& item = items[static_cast<size_t>(j)];
    TRPDrawLineInfo& d = *FDrawItems[lineStart + j];
    d.ReadsRightToLeft = item.Text && !item.Directed && item.ReadsRightToLeft;
    // The item's leading or trailing spaces, measured.
    const TRPTextStretch joined = FData.JoinedStretchOf(lineStart + j);
    const auto blanks = [&](bool leading) {
      return leading ? MeasurePiece(d.ItemNo, d.Offs - 1, static_cast<int32_t>(item.Leading()), joined)
                     : MeasurePiece(d.ItemNo, d.Offs - 1 + static_cast<int32_t>(item.CoreEnd - item.Start),
                                    static_cast<int32_t>(item.Trailing()), joined);
    };
    int32_t shift = 0;  // of its text drawn as read
    if (item.Blanks == TBlankPlace::AllRight && item.ReadLeft() > 0)
      shift = -blanks(!item.ReadsRightToLeft);
    else if (item.Blanks == TBlankPlace::AllLeft && item.ReadRight() > 0)
      shift = blanks(item.ReadsRightToLeft);
    d.TextShift = (item.LeadingLeft() ? d.JustifyExtra : 0) + shift;
  }
  PlaceInVisualOrder(lineStart, visual);
}

bool TRPLineBreaker::SplitOffBlanks(int32_t lineStart) {
  bool split = false;
  for (int32_t j = FDrawCount - 1; j >= lineStart; --j) {
    const TRPDrawLineInfo& d = *FDrawItems[j];
    if (!FData.IsTextItem(d.ItemNo)) continue;
    const int32_t pos = d.Offs - 1;
    const auto isSpace = [&](int32_t k) { return FData.ItemCharAt(d.ItemNo, pos + k) == SpaceChar; };
    int32_t coreStart = 0, coreEnd = d.Length;
    while (coreStart < d.Length && isSpace(coreStart)) ++coreStart;
    if (coreStart == d.Length) continue;  // spaces alone, or nothing
    while (isSpace(coreEnd - 1)) --coreEnd;
    if (coreStart == 0 && coreEnd == d.Length) continue;
    split = true;
    // Each part keeps the width its units take in the item measured whole; the leading
    // spaces keep the justification extra, which stands before them.
    const std::vector<int32_t> edges = ItemEdges(j);
    const int32_t extra = d.JustifyExtra;
    if (coreEnd < d.Length) SplitDrawItem(j, coreEnd, edges[static_cast<size_t>(coreEnd)] + extra);
    if (coreStart > 0) SplitDrawItem(j, coreStart, edges[static_cast<size_t>(coreStart)] + extra);
  }
  return split;
}

void TRPLineBreaker::SplitDrawItem(int32_t drawNo, int32_t at, int32_t headWidth) {
  TRPDrawLineInfo& d = *FDrawItems[drawNo];
  auto tail = std::make_unique<TRPDrawLineInfo>(d);
  tail->FromNewLine = 0;
  tail->JustifyExtra = tail->TextShift = 0;
  // The parts were measured as one text, and are drawn as the parts of it they are.
  tail->JoinedToPrevious = true;
  tail->Offs = d.Offs + at;
  tail->Length = d.Length - at;
  tail->Width = d.Width - headWidth;
  d.Length = at;
  d.Width = headWidth;
  tail->Left = d.Left + d.Width;
  InsertDrawItemAt(drawNo + 1, std::move(tail));
  // A link's piece is a part of its jump area. The areas of the line being laid out
  // stand at the list's end when the pass appends them.
  std::vector<std::unique_ptr<TRPJumpInfo>>& jumps = FData.Jumps;
  const auto area = std::find_if(jumps.rbegin(), jumps.rend(), [&](const std::unique_ptr<TRPJumpInfo>& jump) {
    return jump->RPData == &FData && jump->DrawItemNo == drawNo;
  });
  if (area == jumps.rend()) return;
  auto piece = std::make_unique<TRPJumpInfo>(**area);
  piece->DrawItemNo = piece->HolderDrawNo = drawNo + 1;
  jumps.insert(area.base(), std::move(piece));
}

std::vector<int32_t> TRPLineBreaker::ItemEdges(int32_t drawNo) {
  const TRPDrawLineInfo& d = *FDrawItems[drawNo];
  std::vector<int32_t> edges(static_cast<size_t>(d.Length) + 1, 0);
  if (d.Length == 0) return edges;
  WithPieceText(d.ItemNo, d.Offs - 1, d.Length, [&](const AnsiString& shown, TRPItemOptions options) {
    const TRPTextSurroundingsScope around(FCanvas, FData, d.ItemNo, d.Offs - 1, d.Length,
                                          FData.JoinedStretchOf(drawNo));
    TSize size{};
    int32_t fit = 0;
    MeasureTextFit(FCanvas, shown, d.Length, size, options, edges.data() + 1, fit, std::numeric_limits<int32_t>::max());
  });
  // Within the item's width, rising from edge to edge.
  const int32_t textWidth = std::max(d.Width - d.JustifyExtra, 0);
  for (size_t k = 1; k < edges.size(); ++k) edges[k] = std::clamp(edges[k], edges[k - 1], textWidth);
  return edges;
}

int32_t TRPLineBreaker::MeasurePiece(int32_t itemNo, int32_t pos, int32_t count, const TRPTextStretch& joined) {
  int32_t width = 0;
  WithPieceText(itemNo, pos, count, [&](const AnsiString& shown, TRPItemOptions options) {
    const TRPTextSurroundingsScope around(FCanvas, FData, itemNo, pos, count, joined);
    width = GetItemTextWidth(shown, FCanvas, options);
  });
  return width;
}

void TRPLineBreaker::WithPieceText(int32_t itemNo, int32_t pos, int32_t count,
                                   const std::function<void(const AnsiString&, TRPItemOptions)>& measure) {
  const TRPBiDiMode biDi = FData.GetParaBiDiMode(FData.GetItemPara(itemNo));
  const int32_t styleNo = FData.GetItemStyle(itemNo);
  FCache->Select(styleNo, biDi);
  const TCustomRPItemInfo& item = *GetItem(itemNo);
  const size_t unit = item.IsUnicode() ? 2 : 1;
  const AnsiStringView raw = AnsiStringView(FData.GetItemTextRaw(itemNo))
                                 .substr(static_cast<size_t>(pos) * unit, static_cast<size_t>(count) * unit);
  const bool special = (FData.GetOptions() & rpoShowSpecialCharacters) != 0;
  const AnsiString shown =
      PrepareDisplayText(raw, item.ItemOptions, FStyle->TextStyles()[styleNo]->StyleEx.Contains(rpfsAllCaps), false,
                         false, special && GetRPVisibleSpecialCharacters().Contains(rpscSoftHyphen));
  measure(shown, item.IsUnicode() ? rpioUnicode : 0);
  if (FStyleNo >= 0) FCache->Select(FStyleNo, biDi);
}
