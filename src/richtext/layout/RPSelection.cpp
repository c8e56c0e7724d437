// The selection kept on draw-item positions, and the hit test that maps a point to one.
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/base/ScopeExit.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

// A text draw item's caret positions run from 1 to Length + 1, so a 5-character draw item ends at
// offset 6, after its last character. Any other item has only the positions 0 (before) and 1
// (after), so its end is 1.
int32_t TCustomRPFormattedData::GetDrawItemEndOffset(int32_t drawNo) const {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  return IsTextItem(d.ItemNo) ? d.Length + 1 : 1;
}

// The stored selection is kept as anchor and moving end. With normalize, both ends come back in
// document order: draw numbers are compared first, then offsets within the same draw item. For
// example, a stored (7, 3) to (5, 2) comes back as (5, 2) to (7, 3).
void TCustomRPFormattedData::GetDrawSelectionBounds(int32_t& startNo, int32_t& endNo, int32_t& startOffs,
                                                    int32_t& endOffs, bool normalize) const {
  startNo = FSelStartNo;
  endNo = FSelEndNo;
  startOffs = FSelStartOffs;
  endOffs = FSelEndOffs;
  if (normalize && (startNo > endNo || (startNo == endNo && startOffs > endOffs))) {
    // Each offset is swapped together with its draw number, so it stays with the draw item it
    // belongs to.
    std::swap(startNo, endNo);
    std::swap(startOffs, endOffs);
  }
}

// Item positions are found by mapping each draw-item end through DrawItemToItemPos. Note the
// argument order here (start item, end item, start offset, end offset), which differs from
// GetSelectionRange.
void TCustomRPFormattedData::GetSelectionBounds(int32_t& startItemNo, int32_t& endItemNo, int32_t& startOffs,
                                                int32_t& endOffs, bool normalize) const {
  int32_t startNo = 0, endNo = 0, startDrawOffs = 0, endDrawOffs = 0;
  GetDrawSelectionBounds(startNo, endNo, startDrawOffs, endDrawOffs, normalize);
  DrawItemToItemPos(startNo, startDrawOffs, startItemNo, startOffs);
  DrawItemToItemPos(endNo, endDrawOffs, endItemNo, endOffs);
}

void TCustomRPFormattedData::GetSelectionRange(int32_t& startItemNo, int32_t& startOffs, int32_t& endItemNo,
                                               int32_t& endOffs) const {
  // The range is always normalized. This call only reorders the arguments into GetSelectionBounds'
  // order.
  GetSelectionBounds(startItemNo, endItemNo, startOffs, endOffs, true);
}

void TCustomRPFormattedData::GetSelectionRangeOrCaret(int32_t& startItemNo, int32_t& startOffs, int32_t& endItemNo,
                                                      int32_t& endOffs) const {
  GetSelectionRange(startItemNo, startOffs, endItemNo, endOffs);
}

// Clamps each existing end into its draw item's offsets. For example, an offset of 9 in a
// 4-character text draw item becomes 5. An end of -1 means no selection and is left alone.
void TCustomRPFormattedData::NormalizeSelection() {
  if (FSelStartNo >= 0)
    FSelStartOffs = std::clamp(FSelStartOffs, GetDrawItemStartOffset(FSelStartNo), GetDrawItemEndOffset(FSelStartNo));
  if (FSelEndNo >= 0)
    FSelEndOffs = std::clamp(FSelEndOffs, GetDrawItemStartOffset(FSelEndNo), GetDrawItemEndOffset(FSelEndNo));
}

// Returns whether the stored selection differs after the reset and clamping below. So storing a
// value that clamps to the current selection reports no change.
bool TCustomRPFormattedData::StoreSelection(int32_t startNo, int32_t startOffs, int32_t endNo, int32_t endOffs) {
  const auto old = std::make_tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
  FSelStartNo = startNo;
  FSelStartOffs = startOffs;
  FSelEndNo = endNo;
  FSelEndOffs = endOffs;
  // A selection with only one end set is never kept: both ends become -1 with offset 0.
  if (FSelStartNo < 0 || FSelEndNo < 0) {
    FSelStartNo = FSelEndNo = -1;
    FSelStartOffs = FSelEndOffs = 0;
  }
  NormalizeSelection();
  return old != std::make_tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
}

// Asks every item that keeps a selection of its own, except exceptItem, to drop it. This walks all
// items of the document. The remembered inner-selection item is forgotten unless it is exceptItem.
void TCustomRPFormattedData::ReleaseSubItems(TCustomRPItemInfo* exceptItem) {
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    TCustomRPItemInfo* item = GetItem(i);
    if (item == exceptItem) continue;
    if (auto* holder = dynamic_cast<IRPInnerSelectionItem*>(item)) holder->ReleaseInnerSelection();
  }
  if (FInnerSelectionItem != exceptItem) FInnerSelectionItem = nullptr;
}

void TCustomRPFormattedData::AttachChildEditor(TCustomRPFormattedData*, TCustomRPItemInfo* ownerItem) {
  // Records ownerItem, so that SelectionExists with countInnerSelection reports a selection while
  // the child editor is attached.
  FInnerSelectionItem = ownerItem;
}

void TCustomRPFormattedData::SetSelectionBounds(int32_t startItemNo, int32_t startOffs, int32_t endItemNo,
                                                int32_t endOffs) {
  // Climbing to the root: each parent keeps only the item that holds this document.
  TCustomRPData* child = this;
  std::unique_ptr<TRPStoreSubRPData> location;
  // For each ancestor, GetParentInfo gives the number of the item that holds the current child.
  // The climb stops at the root or at a number out of range. Each parent clears its other
  // selections without notifying, then marks that item as holding the inner selection.
  for (auto* parent = dynamic_cast<TCustomRPFormattedData*>(GetParentData()); parent;
       parent = dynamic_cast<TCustomRPFormattedData*>(parent->GetParentData())) {
    const int32_t holder = child->GetParentInfo(location);
    if (holder < 0 || holder >= parent->GetItemCount()) break;
    parent->Deselect(parent->GetItem(holder), false);
    parent->SetInnerSelectionItem(parent->GetItem(holder));
    child = parent;
  }
  ReleaseSubItems(nullptr);
  ReleaseInplaceEditor();
  int32_t startNo = -1, startDrawOffs = 0, endNo = -1, endDrawOffs = 0;
  // If either item number is negative, both draw numbers stay -1 and StoreSelection clears the
  // selection.
  if (startItemNo >= 0 && endItemNo >= 0) {
    ItemToDrawItemPos(startItemNo, startOffs, startNo, startDrawOffs);
    ItemToDrawItemPos(endItemNo, endOffs, endNo, endDrawOffs);
  }
  StoreSelection(startNo, startDrawOffs, endNo, endDrawOffs);
  SelectionChanged();
  InvalidateControl();
}

// When GetRPData gives another formatted document, it answers for this one. If countInnerSelection
// is set, an item holding an inner selection counts as a selection. A collapsed selection (same
// draw item and offset) never counts. With clearEmpty it is removed, after the inner holder
// releases its own.
bool TCustomRPFormattedData::SelectionExists(bool clearEmpty, bool countInnerSelection) {
  if (auto* standIn = dynamic_cast<TCustomRPFormattedData*>(GetRPData()); standIn && standIn != this)
    return standIn->SelectionExists(clearEmpty, countInnerSelection);
  if (countInnerSelection && FInnerSelectionItem) return true;
  const bool none = FSelStartNo < 0 || FSelEndNo < 0;
  const bool empty = none || (FSelStartNo == FSelEndNo && FSelStartOffs == FSelEndOffs);
  // Only a caret is cleared. When there is no selection at all, Deselect is not called.
  if (empty && !none && clearEmpty) {
    if (auto* holder = dynamic_cast<IRPInnerSelectionItem*>(FInnerSelectionItem)) holder->ReleaseInnerSelection();
    Deselect(false);
  }
  return !empty;
}

void TCustomRPFormattedData::GetSelectionStartDrawPos(int32_t& drawNo, int32_t& drawOffs) {
  // A collapsed selection is cleared first, so a bare caret gives draw number -1. Otherwise the
  // anchor is returned, not the earlier end.
  SelectionExists(true, false);
  drawNo = FSelStartNo;
  drawOffs = FSelStartOffs;
}

void TCustomRPFormattedData::Deselect(TCustomRPItemInfo* exceptItem, bool notify) {
  // A nested Deselect reached from the calls below returns at once. The scope guard resets the
  // flag on every way out of this method.
  if (FDeselecting) return;
  FDeselecting = true;
  TScopeExit done([&] { FDeselecting = false; });
  StoreSelection(-1, 0, -1, 0);
  UnfocusItem();
  ReleaseSubItems(exceptItem);
  if (notify) SelectionChanged();
}

void TCustomRPFormattedData::SelectAll() {
  if (GetItemCount() == 0 || DrawItems.Count() == 0) return;
  ReleaseSubItems(nullptr);
  ReleaseInplaceEditor();
  const int32_t last = DrawItems.Count() - 1;
  // Spans from the start of draw item 0 to the end of the last draw item, with the anchor at the
  // start, so the selection reads forward.
  StoreSelection(0, GetDrawItemStartOffset(0), last, GetDrawItemEndOffset(last));
  InvalidateControl();
  SelectionChanged();
}

bool TCustomRPFormattedData::IsDrawPosInSelection(int32_t drawNo, int32_t offs, bool includeEdges) const {
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
  GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, true);
  // A missing or collapsed selection contains no position.
  if (startNo < 0 || (startNo == endNo && startOffs == endOffs)) return false;
  const auto before = [](int32_t aNo, int32_t aOffs, int32_t bNo, int32_t bOffs) {
    return aNo < bNo || (aNo == bNo && aOffs < bOffs);
  };
  // With edges, start ≤ pos ≤ end. Without edges, both comparisons are strict. For example, a
  // selection (2, 1) to (2, 4) contains (2, 1) only when edges count.
  if (includeEdges) return !before(drawNo, offs, startNo, startOffs) && !before(endNo, endOffs, drawNo, offs);
  return before(startNo, startOffs, drawNo, offs) && before(drawNo, offs, endNo, endOffs);
}

bool TCustomRPFormattedData::IsPosInSelection(int32_t itemNo, int32_t offs, bool includeEdges) const {
  int32_t drawNo = 0, drawOffs = 0;
  ItemToDrawItemPos(itemNo, offs, drawNo, drawOffs);
  if (drawNo >= 0 && IsDrawPosInSelection(drawNo, drawOffs, includeEdges)) return true;
  // A sub-document lies in the selection when the item holding it does.
  const auto* parent = dynamic_cast<const TCustomRPFormattedData*>(GetParentData());
  if (!parent) return false;
  std::unique_ptr<TRPStoreSubRPData> location;
  const int32_t holder = GetParentInfo(location);
  // Offsets 0 and 1 of the holding item are its two sides. Both must be in the parent's selection,
  // edges included, so the whole holding item is covered. This check recurses up through every
  // ancestor.
  return holder >= 0 && parent->IsPosInSelection(holder, 0, true) && parent->IsPosInSelection(holder, 1, true);
}

// Returns Length + 1 x positions measured from the draw item's text left, where entry i is the
// caret after i characters. The vector is all zeros for an empty draw item or when there is no
// canvas.
std::vector<int32_t> TCustomRPFormattedData::GetCaretXs(int32_t drawNo) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  std::vector<int32_t> positions(static_cast<size_t>(std::max(d.Length, 0)) + 1, 0);
  TCanvas* canvas = GetCanvas();
  if (d.Length == 0 || !canvas) return positions;
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const int32_t textStyle = GetItemStyle(d.ItemNo);
  TRPStyle& style = *GetStyleSheet();
  // The canvas takes the item's text style and its paragraph's direction. The text is prepared as
  // it is shown, including all caps, so the measured widths match the drawn glyphs.
  GoOnOrEndTheStep(
      style.ApplyStyle(*canvas, textStyle, GetParaBiDiMode(item.ParaNo), HasFlag(rpdfUseCollectionPPI), this));
  const TRPTextSurroundingsScope around(canvas, *this, d.ItemNo, d.Offs - 1, d.Length, JoinedStretchOf(drawNo));
  AnsiString shown;
  DrawItems.GetSubString(drawNo, *this, shown);
  shown = PrepareDisplayText(shown, item.ItemOptions, style.TextStyles()[textStyle]->StyleEx.Contains(rpfsAllCaps),
                             false, false, false);
  // By character placement in a paragraph with a direction, else the right edges of the
  // characters.
  const bool biDi = GetEffectiveParaBiDiMode(d.ItemNo) != rpbdUnspecified;
  // Bidirectional placement works within the drawn width less the extra added by justification. If
  // it fails, or the paragraph has no direction, the right edge of each character is measured into
  // entries 1 to Length.
  if (!biDi || !GetCaretPositionsBiDi(canvas, shown, positions.data(), d.Width - d.JustifyExtra, item.ItemOptions)) {
    TSize size{};
    int32_t fit = 0;
    MeasureTextFit(canvas, shown, d.Length, size, item.ItemOptions, positions.data() + 1, fit, 10 * d.Width);
    // The caret before the first character sits at the text's left.
    positions[0] = 0;
  }
  return positions;
}

// Returns a 1-based caret offset. An empty draw item, or having no canvas, gives 1.
int32_t TCustomRPFormattedData::TextOffsetAtX(int32_t drawNo, int32_t x) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  if (d.Length == 0 || !GetCanvas()) return 1;
  const std::vector<int32_t> positions = GetCaretXs(drawNo);
  // The nearest caret position wins; of two equally near, the later in reading order.
  const int32_t left = d.TextLeft();
  int32_t best = 0, bestDistance = std::abs(x - (left + positions[0]));
  for (int32_t i = 1; i <= d.Length; ++i) {
    const int32_t distance = std::abs(x - (left + positions[static_cast<size_t>(i)]));
    // Using <= lets a later position win a tie. For example, with positions 0, 10, 20 from a left
    // of 100, an x of 105 is 5 from both entry 0 and entry 1. Entry 1 wins, so the result is
    // offset 2.
    if (distance <= bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return std::clamp(best + 1, 1, d.Length + 1);
}

void TCustomRPFormattedData::FindDrawItemAtPos(int32_t x, int32_t y, int32_t& drawNo, int32_t& drawOffs, bool strict) {
  // Both results stay -1 when no draw item is found.
  drawNo = -1;
  drawOffs = -1;
  const int32_t n = DrawItems.Count();
  if (n == 0) return;
  // The line: draw item 0's when y lies above its bottom, else the line of the last draw
  // item whose top is at or above y, and the following lines that reach up to y.
  int32_t found = 0;
  // A binary search finds the last draw item whose top is at or above y, which relies on tops not
  // decreasing along the draw items. For example, tops 0, 0, 20, 20, 40 with y = 25 end at index
  // 3.
  if (y >= DrawItems[0]->Top + DrawItems[0]->Height) {
    int32_t lo = 0, hi = n - 1;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo + 1) / 2;
      if (DrawItems[mid]->Top <= y)
        lo = mid;
      else
        hi = mid - 1;
    }
    found = lo;
  }
  int32_t first = 0, last = 0;
  GetLineDrawItems(found, first, last);
  int32_t nextFirst = 0, nextLast = 0;
  // A following line joins the search while any of its draw items starts at or above y, for
  // example when a tall item of the found line reaches over it.
  while (last + 1 < n) {
    GetLineDrawItems(last + 1, nextFirst, nextLast);
    bool reaches = false;
    for (int32_t j = nextFirst; j <= nextLast; ++j) reaches = reaches || DrawItems[j]->Top <= y;
    if (!reaches) break;
    last = nextLast;
  }
  // Visiting order: by Left (right to left in a right-to-left paragraph). A line that
  // holds right-to-left text stands in visual order, whatever its paragraph's direction;
  // the others are in logical order already.
  std::vector<int32_t> order;
  for (int32_t j = first; j <= last; ++j) order.push_back(j);
  const TRPBiDiMode biDi = GetEffectiveParaBiDiMode(DrawItems[first]->ItemNo);
  // The sort is stable, so draw items with equal Left keep their stored order. The reverse then
  // flips them too.
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return DrawItems[a]->Left < DrawItems[b]->Left; });
  const bool rightToLeft = biDi == rpbdRightToLeft;
  if (rightToLeft) std::reverse(order.begin(), order.end());
  for (size_t k = 0; k < order.size() && drawNo < 0; ++k) {
    const TRPDrawLineInfo& d = *DrawItems[order[k]];
    if (strict) {
      // In strict mode, only a draw item whose box holds the point is taken, edges included.
      if (x >= d.Left && x <= d.Left + d.Width && y >= d.Top && y <= d.Top + d.Height) drawNo = order[k];
      continue;
    }
    // The span from this draw item's Left to the next one's in visiting order; the ends
    // of the line belong to its outer draw items.
    const bool lastVisited = k + 1 == order.size();
    const int32_t nextLeft = lastVisited ? 0 : DrawItems[order[k + 1]]->Left;
    // Left to right, with Lefts 10, 50 and 90: x = 5 goes to the first draw item, x = 60 to the
    // second, and x = 200 to the last. Right to left, the visiting order is 90, 50, 10. Each draw
    // item takes x from its own Left up to the previous visited draw item's Left. The rightmost
    // draw item takes everything to its right, and the leftmost takes everything to its left.
    const bool inSpan = rightToLeft ? (x >= d.Left || lastVisited) && (k == 0 || x < DrawItems[order[k - 1]]->Left)
                                    : (x >= d.Left || k == 0) && (lastVisited || x < nextLeft);
    if (inSpan) drawNo = order[k];
  }
  // No draw item on the line matched, so the offset stays -1.
  if (drawNo < 0) return;
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  if (IsTextItem(d.ItemNo))
    drawOffs = TextOffsetAtX(drawNo, x);
  else
    drawOffs = (x < d.Left + d.Width / 2) != rightToLeft ? 0 : 1;
  // A list marker gives the start of what follows it.
  if (!strict && GetItem(d.ItemNo)->StyleNo == rpkindListMarker && drawNo + 1 < n) {
    // The position moves to the start of the next draw item, when there is one.
    ++drawNo;
    drawOffs = GetDrawItemStartOffset(drawNo);
  }
}

bool TCustomRPFormattedData::IsItemStartDrawItem(int32_t drawNo) const {
  return drawNo == 0 || DrawItems[drawNo - 1]->ItemNo != DrawItems[drawNo]->ItemNo;
}

bool TCustomRPFormattedData::IsParaStartDrawItem(int32_t drawNo) const {
  // Draw item 0 always starts a paragraph. Any other draw item does so only as the first draw item
  // of an item that starts a paragraph.
  return drawNo == 0 || (IsItemStartDrawItem(drawNo) && StartsParagraph(DrawItems[drawNo]->ItemNo));
}

bool TCustomRPFormattedData::IsLineStartItem(int32_t drawNo) const {
  // A draw item that begins a line only because of a wrap does not count here: its item must start
  // a new line itself.
  return IsItemStartDrawItem(drawNo) && StartsNewLine(DrawItems[drawNo]->ItemNo);
}

bool TCustomRPFormattedData::IsParaEndDrawItem(int32_t drawNo) const {
  return drawNo + 1 >= DrawItems.Count() || IsParaStartDrawItem(drawNo + 1);
}

TRPBiDiMode TCustomRPFormattedData::GetDrawItemBiDiMode(int32_t drawNo) const {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  // A draw item marked as reading right to left overrides its paragraph's direction.
  return d.ReadsRightToLeft ? rpbdRightToLeft : GetParaBiDiMode(GetItem(d.ItemNo)->ParaNo);
}

bool TCustomRPFormattedData::IsLineWrappedAfter(int32_t drawNo) const {
  // True when the next draw item begins a line that its item did not ask for, which is a soft
  // wrap.
  return drawNo + 1 < DrawItems.Count() && DrawItems[drawNo + 1]->StartsLine() && !IsLineStartItem(drawNo + 1);
}

bool TCustomRPFormattedData::GetItemCoords(int32_t itemNo, int32_t& left, int32_t& top) const {
  // The document coordinates of the item's first draw item. The result is false, and left and top
  // are left untouched, when the item has no draw item.
  const int32_t drawNo = GetItemFirstDrawItem(itemNo);
  if (drawNo < 0) return false;
  left = DrawItems[drawNo]->Left;
  top = DrawItems[drawNo]->Top;
  return true;
}

int32_t TCustomRPFormattedData::GetFirstItemVisible() const {
  if (DrawItems.Count() == 0) return -1;
  // -1 when nothing is laid out. Otherwise the item at the vertical scroll position.
  return DrawItems[FindDrawItemByY(GetVOffs(), 1)]->ItemNo;
}

int32_t TCustomRPFormattedData::GetLastItemVisible() const {
  if (DrawItems.Count() == 0) return -1;
  // -1 when nothing is laid out. Otherwise the item at the bottom of the visible height.
  return DrawItems[FindDrawItemByY(GetVOffs() + GetHeight(), 3)]->ItemNo;
}

bool TCustomRPFormattedData::IsLineStartAfterMarker(int32_t drawNo) const {
  if (DrawItems[drawNo]->StartsLine()) return true;
  // A draw item that does not start a line reads the draw item before it, so draw number 0 is
  // valid here only when it starts a line.
  const TRPDrawLineInfo& prev = *DrawItems[drawNo - 1];
  return prev.ItemNo != DrawItems[drawNo]->ItemNo && GetItem(prev.ItemNo)->StyleNo == rpkindListMarker;
}

bool TCustomRPFormattedData::EndsItemTextBeforeEnd(int32_t drawNo) const {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  if (!IsTextItem(d.ItemNo)) return false;
  const int32_t after = d.Offs + d.Length;  // the first character not shown
  if (drawNo + 1 < DrawItems.Count() && DrawItems[drawNo + 1]->ItemNo == d.ItemNo)
    return DrawItems[drawNo + 1]->Offs != after;
  // No later draw item of this item exists, so characters remain if after is within the item. For
  // example, Offs 1 with Length 3 in a 5-character item gives after = 4 ≤ 5, which is true.
  return after <= GetItemLength(d.ItemNo);
}

void TCustomRPFormattedData::GetParaDrawItems(int32_t drawNo, int32_t& first, int32_t& last) const {
  first = drawNo;
  while (!IsParaStartDrawItem(first)) --first;
  last = drawNo;
  while (!IsParaEndDrawItem(last)) ++last;
}

bool TCustomRPFormattedData::GetItemClientCoords(int32_t itemNo, int32_t& left, int32_t& top) const {
  if (!GetItemCoords(itemNo, left, top)) return false;
  // Removing the scroll offsets turns document coordinates into coordinates within the visible
  // area.
  left -= GetHOffs();
  top -= GetVOffs();
  return true;
}

int32_t TCustomRPFormattedData::GetDrawItemAtPos(int32_t x, int32_t y) const {
  // Draw items lie in order of their tops line by line; a box that holds y starts at or
  // above it.
  for (int32_t i = 0; i < DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *DrawItems[i];
    // Once a line starts below y, no later box can hold the point. Boxes are half-open, so a box's
    // right and bottom edges belong to the next box.
    if (d.StartsLine() && d.Top > y) break;
    if (x >= d.Left && x < d.Left + d.Width && y >= d.Top && y < d.Top + d.Height) return i;
  }
  return -1;
}

bool TCustomRPFormattedData::SelectionIsForward() const {
  // With no selection, both ends are -1 and equal, so this reports forward.
  return FSelStartNo < FSelEndNo || (FSelStartNo == FSelEndNo && FSelStartOffs <= FSelEndOffs);
}

bool TCustomRPFormattedData::SelectionSpansParagraphs() const {
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
  GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, true);
  if (startNo < 0) return false;
  // Only a paragraph start after the start's draw item counts. A selection that begins at a
  // paragraph start but stays within that paragraph spans one paragraph.
  for (int32_t i = startNo + 1; i <= endNo; ++i)
    if (IsParaStartDrawItem(i)) return true;
  return false;
}

void TCustomRPFormattedData::ExpandSelectionToParagraphs(bool onlyIfSeveral) {
  // With onlyIfSeveral, a selection within one paragraph is left as it is.
  if (FSelStartNo < 0 || (onlyIfSeveral && !SelectionSpansParagraphs())) return;
  const bool forward = SelectionIsForward();
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0, first = 0, last = 0;
  GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, true);
  GetParaDrawItems(startNo, first, last);
  startNo = first;
  GetParaDrawItems(endNo, first, last);
  endNo = last;
  startOffs = GetDrawItemStartOffset(startNo);
  endOffs = GetDrawItemEndOffset(endNo);
  // The expanded range keeps the direction it had, so the anchor stays on its side.
  if (forward)
    StoreSelection(startNo, startOffs, endNo, endOffs);
  else
    StoreSelection(endNo, endOffs, startNo, startOffs);
}

void TCustomRPFormattedData::ExpandSelectionToLines(bool startOnly) {
  if (FSelStartNo < 0) return;
  const bool forward = SelectionIsForward();
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0, first = 0, last = 0;
  GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, true);
  GetLineDrawItems(startNo, first, last);
  startNo = first;
  startOffs = GetDrawItemStartOffset(startNo);
  // With startOnly, the end is kept exactly where it was, and only the start moves back to its
  // line's first draw item.
  if (!startOnly) {
    GetLineDrawItems(endNo, first, last);
    endNo = last;
    endOffs = GetDrawItemEndOffset(endNo);
  }
  if (forward)
    StoreSelection(startNo, startOffs, endNo, endOffs);
  else
    StoreSelection(endNo, endOffs, startNo, startOffs);
}
