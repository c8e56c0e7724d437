// The formatting pass's frame: widths, start, end, reruns; item and draw-item queries.
#include "richtext/layout/RPFormattedData.h"

#include <algorithm>

#include "platform/base/ScopeExit.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/layout/RPLineBreaker.h"
#include "richtext/model/RPStyle.h"

// Lays out the document's items into draw items and answers position queries over them. Format
// computes the widths from the canvas and runs a line-breaking pass, either over all items or only
// over those after the last formatted one. The pass runs inside a font cache that a nested
// document borrows from its root. Format then refreshes hyperlink rectangles, scroll ranges and
// control placement, and goes at most one level deeper when the new scroll ranges change the
// view's size. Across a resize-only pass, the top visible item and the selection are kept as item
// positions and mapped back onto the new draw items at the end.
TCustomRPFormattedData::TCustomRPFormattedData() = default;
TCustomRPFormattedData::~TCustomRPFormattedData() = default;

// Every draw item is a plain TRPDrawLineInfo, whatever the argument.
std::unique_ptr<TRPDrawLineInfo> TCustomRPFormattedData::CreateDrawItem(int32_t) {
  return std::make_unique<TRPDrawLineInfo>();
}

TRPResolution TCustomRPFormattedData::GetResolutions(TCanvas& canvas) const {
  TRPResolution r;
  GetScreenAndDeviceResolution(r, canvas);
  return r;
}

void TCustomRPFormattedData::ClearFormatting() {
  // The layout alone goes: the document stays the one it was, with the same content, so
  // that a step asking the program sees no change in a handler that only laid it out anew.
  DrawItems.Clear();
  // -1 marks "no selection", the same value Format falls back to when an end cannot be mapped
  // back.
  FSelStartNo = FSelEndNo = -1;
  FSelStartOffs = FSelEndOffs = 0;
  FSelecting.reset();
  FInnerSelectionItem = nullptr;
  ClearJumps();
  FNextJumpNo = 0;
  // With -1 here, the next RunPass does a full pass even when onlyTail is asked for.
  LastFormattedItemNo = -1;
  // An empty layout is only its margins tall, so heights stay consistent before the first pass.
  DocumentHeight = GetTopMargin() + GetBottomMargin();
}

void TCustomRPFormattedData::Clear() {
  // Page breaks go first, then the layout, then the content the layout referred to.
  FSoftPageBreaks.reset();
  ClearFormatting();
  TCustomRPData::Clear();
}

void TCustomRPFormattedData::SetWidths(TCanvas& canvas, bool& widthChanged) {
  const int32_t oldDocumentWidth = DocumentWidth, oldTextWidth = TextWidth;
  MinDocWidth = CalculateMinDocWidth(&FResolution, canvas);
  LayoutWidths(MinDocWidth, DocumentWidth, TextWidth);
  // Only the two layout widths count; a changed MinDocWidth alone does not force a pass.
  widthChanged = DocumentWidth != oldDocumentWidth || TextWidth != oldTextWidth;
}

void TCustomRPFormattedData::LayoutWidths(int32_t minDocWidth, int32_t& documentWidth, int32_t& textWidth) const {
  // Example: width 600 with scaled margins 20 and 20 gives an area of 560; a minimum document
  // width of 300 and a minimum text width of 0 then give documentWidth 560.
  const int32_t margins = ScaleX(GetLeftMargin()) + ScaleX(GetRightMargin());
  const int32_t area = GetWidth() - margins;
  const int32_t minText = ScaleX(GetMinTextWidth());
  documentWidth = std::max({area, minDocWidth, minText});
  if ((GetOptions() & rpoClientTextWidth) != 0) {
    textWidth = std::max(area, minText);
  } else {
    const int32_t maxText = ScaleX(GetMaxTextWidth());
    // With that documentWidth of 560, a maximum text width scaling to 400 gives textWidth 400. A
    // maximum below 1 means no limit, so textWidth is 560.
    textWidth = maxText < documentWidth ? (GetMaxTextWidth() < 1 ? documentWidth : maxText) : documentWidth;
  }
}

// Reports whether a new minimum width leaves both layout widths as they are. Only then does it
// adopt the value into MinDocWidth, so no new pass is needed.
bool TCustomRPFormattedData::KeepsTheLayoutWidths(int32_t minDocWidth) {
  int32_t documentWidth = 0, textWidth = 0;
  LayoutWidths(minDocWidth, documentWidth, textWidth);
  if (documentWidth != DocumentWidth || textWidth != TextWidth) return false;
  MinDocWidth = minDocWidth;
  return true;
}

bool TCustomRPFormattedData::WidensTheLayout(int32_t rangeMinWidth) {
  // A range that needs no more than the current minimum never widens the layout and is not
  // recorded.
  return rangeMinWidth > MinDocWidth && !KeepsTheLayoutWidths(rangeMinWidth);
}

bool TCustomRPFormattedData::MinDocWidthChangesTheLayout(TCanvas& canvas) {
  // Passing no resolution leaves FResolution as the last Format set it.
  const int32_t minDocWidth = CalculateMinDocWidth(nullptr, canvas);
  return minDocWidth != MinDocWidth && !KeepsTheLayoutWidths(minDocWidth);
}

void TCustomRPFormattedData::WithFontCache(TCanvas& canvas, const std::function<void(TRPFontInfoCache&)>& body) {
  const bool collectionPpi = HasFlag(rpdfUseCollectionPPI);
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetRootData());
  // A nested document reuses the root's cache only while the root holds one, and only for the same
  // canvas, style sheet and PPI mode.
  if (root && root != this && root->FActiveFontCache) {
    TRPFontInfoCache& shared = *root->FActiveFontCache;
    if (&shared.Canvas() == &canvas && &shared.Style() == GetStyleSheet() &&
        shared.UsesCollectionPpi() == collectionPpi) {
      shared.Forget();  // the root's own items may have changed the canvas since
      body(shared);
      return;
    }
  }
  // Otherwise it builds its own cache and makes it the active one for the body. Then data nested
  // below this one can borrow it, and the previous cache comes back even when the body throws.
  TRPFontInfoCache own(canvas, *GetStyleSheet(), collectionPpi, FResolution, this);
  TRPFontInfoCache* const saved = FActiveFontCache;
  FActiveFontCache = &own;
  TScopeExit restore([&] { FActiveFontCache = saved; });
  body(own);
}

void TCustomRPFormattedData::RunPass(TCanvas& canvas, bool onlyTail, bool itemFlag1, bool itemFlag2) {
  int32_t first = 0;
  int32_t y = 0;
  // Continuing from the tail undoes the two additions made at the end of the last pass: the bottom
  // margin and the last paragraph's space after. That gives the bottom of the last line.
  if (onlyTail && LastFormattedItemNo >= 0) {
    first = LastFormattedItemNo + 1;
    y = DocumentHeight - GetBottomMargin() - ScaleY(GetParaStyle(LastFormattedItemNo).SpaceAfter);
  } else {
    ClearFormatting();
    y = GetTopMargin();
  }
  const int32_t last = GetItemCount() - 1;
  BeforeFormat();
  int32_t bottom = 0;
  WithFontCache(canvas, [&](TRPFontInfoCache& cache) {
    // The breaker appends after the draw items already present, which a full pass has just
    // cleared.
    TRPLineBreaker breaker(*this, canvas, cache, itemFlag1, itemFlag2, DrawItems.Count(), y);
    breaker.Run(first, last);
    bottom = breaker.Bottom();
  });
  // The bottom margin and the last paragraph's space after are added here; an onlyTail pass
  // subtracts them again.
  DocumentHeight = GetBottomMargin() + bottom;
  if (last >= 0) DocumentHeight += ScaleY(GetParaStyle(last).SpaceAfter);
  LastFormattedItemNo = last;
}

void TCustomRPFormattedData::Format(bool onlyResized, bool forceFormat, bool noScroll, int32_t depth, TCanvas* canvas,
                                    bool onlyTail, bool itemFlag1, bool itemFlag2) {
  // A Format call caused by UpdateScrollRanges below only clears the flag and returns.
  if (FUpdatingScrollRanges) {
    FUpdatingScrollRanges = false;
    return;
  }
  // Calls deeper than one level of re-entry do nothing, as does a depth-0 call made while a pass
  // is running.
  if (depth > 1 || !GetStyleSheet() || (FFormatting && depth == 0)) return;
  if (!canvas) canvas = GetCanvas();
  if (!canvas) return;
  FResolution = GetResolutions(*canvas);
  // The item at the top of the view, and how far its first draw item stood from it.
  int32_t topItem = -1, topDistance = 0;
  const int32_t oldVOffs = GetVOffs();
  if (onlyResized && !noScroll && DrawItems.Count() > 0) {
    // Example: with oldVOffs 500 and the top item's first draw item at Top 480, topDistance is
    // -20. After the pass, the view scrolls to that draw item's new Top plus 20.
    const int32_t d = FindDrawItemByY(oldVOffs, 0);
    topItem = DrawItems[d]->ItemNo;
    topDistance = DrawItems[GetItemFirstDrawItem(topItem)]->Top - oldVOffs;
  }
  // The selection survives a pass after a resize as item positions.
  int32_t selStartItem = -1, selEndItem = -1, selStartOffs = 0, selEndOffs = 0;
  if (onlyResized) GetSelectionBounds(selStartItem, selEndItem, selStartOffs, selEndOffs, false);
  bool widthChanged = false;
  SetWidths(*canvas, widthChanged);
  const bool wasFormatting = FFormatting;
  FFormatting = true;
  // Runs even when no pass was needed, so AfterFormat always sees the whole item range.
  TScopeExit done([&] {
    FFormatting = wasFormatting;
    LastFormattedItemNo = GetItemCount() - 1;
    AfterFormat(0, GetItemCount() - 1);
  });
  // A resize alone lays out again only when a width changed or forceFormat is set.
  if (!onlyResized || forceFormat || widthChanged) RunPass(*canvas, onlyTail, itemFlag1, itemFlag2);
  AdjustVSmallStep();
  UpdateJumpsCoords();
  const int32_t oldWidth = GetWidth(), oldHeight = GetHeight();
  {
    FUpdatingScrollRanges = true;
    TScopeExit restore([&] { FUpdatingScrollRanges = false; });
    UpdateScrollRanges(ScaleX(GetLeftMargin()) + DocumentWidth + ScaleX(GetRightMargin()), DocumentHeight);
  }
  // Scroll ranges can change the view's size. In that case the layout is rebuilt from scratch,
  // forced, one level deeper. FFormatting is cleared for that call and set again afterwards,
  // because the nested call's exit handler restores the cleared value.
  if (GetWidth() != oldWidth || GetHeight() != oldHeight) {
    ClearFormatting();
    FFormatting = false;
    Format(onlyResized, true, noScroll, depth + 1, canvas, false, itemFlag1, itemFlag2);
    FFormatting = true;
  }
  // Only the outermost call scrolls, places controls and restores the selection.
  if (depth == 0) {
    if (onlyResized && !noScroll) {
      const int32_t d = topItem >= 0 && topItem < GetItemCount() ? GetItemFirstDrawItem(topItem) : -1;
      ScrollTo(d >= 0 ? DrawItems[d]->Top - topDistance : 0);
    } else if (onlyTail) {
      ScrollTo((GetOptions() & rpoScrollToEnd) != 0 ? DocumentHeight : oldVOffs);
    }
    PlaceControls();
    if (onlyResized && selStartItem >= 0 && selEndItem >= 0) {
      ItemToDrawItemPos(selStartItem, selStartOffs, FSelStartNo, FSelStartOffs);
      ItemToDrawItemPos(selEndItem, selEndOffs, FSelEndNo, FSelEndOffs);
      // If either end no longer has a draw item, the whole selection is dropped rather than left
      // half valid.
      if (FSelStartNo < 0 || FSelEndNo < 0) FSelStartNo = FSelEndNo = -1;
      NormalizeSelection();
    }
  }
}

void TCustomRPFormattedData::UpdateJumpsCoords() {
  if (Jumps.empty()) return;
  // In this document's coordinates: a document with an origin of its own (the editor of a
  // cell) finds its hyperlinks under its mouse.
  const TPoint own{GetOrigin().X, GetOrigin().Y - GetDocumentVAlignOffset()};
  for (const auto& jump : Jumps) {
    const auto* owner = dynamic_cast<const TCustomRPFormattedData*>(jump->RPData);
    if (!owner) owner = this;
    const TRPDrawLineInfo& d = *owner->DrawItems[jump->DrawItemNo];
    const TPoint origin = owner->GetOrigin();
    jump->Left = origin.X - own.X + d.Left;
    // That is: the owner's origin and alignment offset, minus this document's origin and alignment
    // offset, plus the draw item's Top.
    jump->Top = origin.Y - own.Y - owner->GetDocumentVAlignOffset() + d.Top;
    jump->Width = d.Width;
    jump->Height = d.Height;
  }
}

void TCustomRPFormattedData::PlaceControls() {
  // Printing places no live controls.
  if (HasFlag(rpdfPrinting)) return;
  for (int32_t i = 0; i < DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *DrawItems[i];
    // Controls, and the items that hold controls or editors of their own (tables).
    if (IsTextItem(d.ItemNo)) continue;
    if (auto* control = dynamic_cast<TRPNonTextItemInfo*>(GetItem(d.ItemNo)))
      control->AdjustControlPlacement(d.Left - GetHOffs(), d.Top - GetVOffs(), false);
  }
  ControlsPlaced();
}

// --- Item queries --------------------------------------------------------------------

const TParaInfo& TCustomRPFormattedData::GetParaStyle(int32_t itemNo) const {
  // The paragraph style is found through the item's paragraph number as an index into the style
  // sheet.
  return *GetStyleSheet()->ParaStyles()[GetItemPara(itemNo)];
}

TRPBiDiMode TCustomRPFormattedData::GetEffectiveParaBiDiMode(int32_t itemNo) const {
  return GetParaBiDiMode(GetItemPara(itemNo));
}

WideChar TCustomRPFormattedData::ItemCharAt(int32_t itemNo, int32_t index) const {
  const AnsiString& raw = GetItemTextRaw(itemNo);
  // Non-Unicode text has one byte per character. Unicode text has two bytes, low byte first, so
  // index 3 reads bytes 6 and 7.
  if (!GetItem(itemNo)->IsUnicode()) return static_cast<uint8_t>(raw[static_cast<size_t>(index)]);
  const size_t at = static_cast<size_t>(index) * 2;
  return static_cast<WideChar>(static_cast<uint8_t>(raw[at]) | (static_cast<uint8_t>(raw[at + 1]) << 8));
}

// In this class no fragment continues a list, so the continuation branch of GetParaIndents returns
// early.
bool TCustomRPFormattedData::GetContinuedListMarker(int32_t&, int32_t&) const { return false; }

void TCustomRPFormattedData::GetParaIndents(int32_t itemNo, int32_t paraStart, bool firstLine, int32_t& left,
                                            int32_t& right) const {
  const TParaInfo& para = GetParaStyle(itemNo);
  // These values stand unless a list level replaces one side below.
  left = para.LeftIndent + (firstLine ? para.FirstIndent : 0);
  right = para.RightIndent;
  int32_t levelLeft = 0, levelFirst = 0, markerIndent = 0;
  int32_t levelSide = 0;
  if (GetItem(paraStart)->StyleNo == rpkindListMarker) {
    const auto* marker = dynamic_cast<const IRPListMarkerLevel*>(GetItem(paraStart));
    if (!marker || !marker->GetLevelIndents(GetRPStyle(), levelLeft, levelFirst, markerIndent)) return;
    // The marker's own item is placed at the marker indent; later items in the paragraph use the
    // level's left indent.
    levelSide = itemNo == paraStart ? markerIndent : levelLeft;
  } else {
    // The first paragraph of a fragment that begins inside a list paragraph: every line
    // is a continuation line of the list's level.
    int32_t listNo = -1, level = -1;
    if (paraStart != 0 || !GetContinuedListMarker(listNo, level)) return;
    const TRPListLevel* info = GetStyleSheet()->ListStyles().GetLevel(listNo, level);
    if (!info) return;
    levelSide = info->LeftIndent;
  }
  // In right-to-left paragraphs the level indent replaces the right side and the left keeps the
  // paragraph's indent. Otherwise it replaces the left side, first-line indent included.
  if (para.BiDiMode == rpbdRightToLeft) {
    left = para.LeftIndent;
    right = levelSide;
  } else {
    left = levelSide;
  }
}

// --- Draw-item queries -------------------------------------------------------------

void TCustomRPFormattedData::GetLineDrawItems(int32_t drawNo, int32_t& first, int32_t& last) const {
  // A line runs from a draw item that starts a line up to, but not including, the next such draw
  // item.
  first = drawNo;
  while (first > 0 && !DrawItems[first]->StartsLine()) --first;
  last = drawNo;
  while (last + 1 < DrawItems.Count() && !DrawItems[last + 1]->StartsLine()) ++last;
}

int32_t TCustomRPFormattedData::GetLineTop(int32_t drawNo) const {
  int32_t first = 0, last = 0;
  GetLineDrawItems(drawNo, first, last);
  int32_t top = DrawItems[first]->Top;
  // Draw items on one line may differ in Top, so the smallest is taken.
  for (int32_t j = first + 1; j <= last; ++j) top = std::min(top, DrawItems[j]->Top);
  return top;
}

int32_t TCustomRPFormattedData::FindDrawItemByY(int32_t y, int32_t mode) const {
  const int32_t n = DrawItems.Count();
  if (n == 0 || y <= DrawItems[0]->Top) return 0;
  if (mode == 3 && y > DrawItems[n - 1]->Top) return n - 1;
  if (mode == 2) return 1;
  // This search relies on Tops not decreasing along DrawItems. Example: with Tops 0, 20, 40, a y
  // of 25 gives 2. A y of 50 gives lo 3, which is clamped to 2.
  int32_t lo = 0, hi = n;  // first draw item with Top >= y
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (DrawItems[mid]->Top < y)
      lo = mid + 1;
    else
      hi = mid;
  }
  int32_t found = std::min(lo, n - 1);
  if (mode == 1) {
    // Back to the start of the line before the one found.
    for (int32_t starts = 0; found > 0 && starts < 2; --found)
      if (DrawItems[found]->StartsLine() && ++starts == 2) break;
    if (found > 0) --found;
  }
  return found;
}

TRPTextStretch TCustomRPFormattedData::JoinedStretchOf(int32_t drawNo) const {
  // A pass that lays out again leaves the slots it has not refilled yet empty.
  const auto joinedToPrevious = [&](int32_t j) { return DrawItems[j] && DrawItems[j]->JoinedToPrevious; };
  int32_t first = drawNo, last = drawNo;
  while (first > 0 && joinedToPrevious(first)) --first;
  while (last + 1 < DrawItems.Count() && joinedToPrevious(last + 1)) ++last;
  // A draw item joined to no neighbour gives an empty stretch.
  if (first == last) return {};
  const TRPDrawLineInfo& from = *DrawItems[first];
  const TRPDrawLineInfo& to = *DrawItems[last];
  // Offs is 1-based, hence the minus 1. Example: a first Offs of 5 and a last Offs of 10 with
  // Length 3 give 4 to 12.
  return TRPTextStretch{from.ItemNo, from.Offs - 1, to.ItemNo, to.Offs - 1 + to.Length};
}

int32_t TCustomRPFormattedData::GetLastItemOfOneLook(int32_t itemNo, int32_t last) const {
  const TCustomRPItemInfo& first = *GetItem(itemNo);
  // A non-Unicode item never merges with its neighbours.
  if (!first.IsUnicode()) return itemNo;
  const TRPStyle& style = *GetStyleSheet();
  const int32_t styleNo = GetItemStyle(itemNo);
  int32_t end = itemNo;
  while (end < last) {
    const int32_t next = end + 1;
    // The run stops at the first item that is not Unicode text, starts a line, or has a text style
    // that does not look alike.
    if (!IsTextItem(next) || StartsNewLine(next) || !GetItem(next)->IsUnicode() ||
        !style.TextStylesLookAlike(styleNo, GetItemStyle(next)))
      break;
    end = next;
  }
  return end;
}

int32_t TCustomRPFormattedData::GetItemFirstDrawItem(int32_t itemNo) const {
  for (int32_t i = 0; i < DrawItems.Count(); ++i)
    if (DrawItems[i]->ItemNo == itemNo) return i;
  // -1 for an item that has no draw item yet.
  return -1;
}

void TCustomRPFormattedData::DrawItemToItemPos(int32_t drawNo, int32_t drawOffs, int32_t& itemNo, int32_t& offs) const {
  if (drawNo < 0 || drawNo >= DrawItems.Count()) {
    itemNo = -1;
    offs = 0;
    return;
  }
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  itemNo = d.ItemNo;
  // Example: a draw item starting at item offset 11, with offset 3 inside it, gives item offset
  // 13. Non-text items pass their offset through unchanged.
  offs = IsTextItem(itemNo) ? drawOffs + d.Offs - 1 : drawOffs;
}

void TCustomRPFormattedData::ItemToDrawItemPos(int32_t itemNo, int32_t offs, int32_t& drawNo, int32_t& drawOffs) const {
  drawNo = -1;
  drawOffs = 0;
  if (itemNo < 0) return;
  const int32_t first = GetItemFirstDrawItem(itemNo);
  if (first < 0) return;
  if (!IsTextItem(itemNo)) {
    drawNo = first;
    drawOffs = offs;
    return;
  }
  for (int32_t i = first; i < DrawItems.Count() && DrawItems[i]->ItemNo == itemNo; ++i) {
    const TRPDrawLineInfo& d = *DrawItems[i];
    drawNo = i;
    // Example: draw items with Offs 1 and Length 10, then Offs 11 and Length 5. Item offset 11
    // stays in the first, with drawOffs 11. Offset 14 moves to the second, with drawOffs 4. An
    // offset past all of them stays on the last draw item.
    drawOffs = offs - d.Offs + 1;
    // The earlier draw item wins at a boundary; a later one that starts a line takes the
    // offset only when it lies at or past its start.
    if (offs <= d.Offs + d.Length) return;
  }
}
