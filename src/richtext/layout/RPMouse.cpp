// The mouse over a formatted document: selecting, hyperlinks and their hover, the
// cursor, item hints, a press that drags the selection out, capture by an item, and the
// keyboard focus among items.
#include <algorithm>
#include <cstdlib>

#include "platform/base/CodePages.h"
#include "platform/base/ScopeExit.h"
#include "richtext/layout/RPDocumentView.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPStyle.h"

namespace {

// How far (pixels, either way) the mouse moves with the left button held before a press
// inside the selection drags it out.
constexpr int32_t DragStartDistance = 4;

}  // namespace

// Takes the data returned by GetRootData when it is a TCustomRPFormattedData; when that call gives
// null or some other kind of data, this object counts as its own root.
TCustomRPFormattedData& TCustomRPFormattedData::Root() {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetRootData());
  return root ? *root : *this;
}

// Reuses the non-const Root by casting const away, so both overloads find the root the same way.
const TCustomRPFormattedData& TCustomRPFormattedData::Root() const {
  return const_cast<TCustomRPFormattedData*>(this)->Root();
}

// The document view is always taken from the root, so a nested data shares its root's view for
// cursor, hints and focus.
IRPDocumentView* TCustomRPFormattedData::View() const {
  return const_cast<TCustomRPFormattedData&>(Root()).GetDocumentView();
}

void TCustomRPFormattedData::SetViewCursor(TCursor cursor) const {
  if (IRPDocumentView* view = View()) view->SetCursor(cursor);
}

// A nested data uses whatever its root returns; for the root itself this definition gives
// crDefault.
TCursor TCustomRPFormattedData::GetNormalCursor() const {
  const TCustomRPFormattedData& root = Root();
  return &root == this ? crDefault : root.GetNormalCursor();
}

// The lower bound of 0 in the max keeps the clamp range valid when DocumentHeight is 0, where the
// upper bound would otherwise be -1 and below the lower one. Example: DocumentHeight 300 and y 450
// gives y 299.
void TCustomRPFormattedData::ClampToDocument(int32_t& x, int32_t& y) const {
  x = std::max(x, 0);
  y = std::clamp(y, 0, std::max(DocumentHeight - 1, 0));
}

// Rectangles are half-open, so Left 10 and Width 5 cover x from 10 to 14. When areas overlap, the
// first one in Jumps order wins.
TRPJumpInfo* TCustomRPFormattedData::FindJumpAt(int32_t x, int32_t y) const {
  for (const auto& area : Jumps)
    if (x >= area->Left && x < area->Left + area->Width && y >= area->Top && y < area->Top + area->Height)
      return area.get();
  return nullptr;
}

// --- Events, passed to the root ------------------------------------------------------------

void TCustomRPFormattedData::DoRPMouseDown(TMouseButton button, TShiftState shift, int32_t itemNo, int32_t x,
                                           int32_t y) {
  // Each event below goes from a nested data to its root. Called on the root itself, this
  // definition does nothing.
  if (TCustomRPFormattedData& root = Root(); &root != this) root.DoRPMouseDown(button, shift, itemNo, x, y);
}

void TCustomRPFormattedData::DoRPMouseUp(TMouseButton button, TShiftState shift, int32_t itemNo, int32_t x, int32_t y) {
  if (TCustomRPFormattedData& root = Root(); &root != this) root.DoRPMouseUp(button, shift, itemNo, x, y);
}

void TCustomRPFormattedData::DoRPDblClick(const WideString& word, int32_t styleNo) {
  if (TCustomRPFormattedData& root = Root(); &root != this) root.DoRPDblClick(word, styleNo);
}

void TCustomRPFormattedData::DoRPRightClick(const WideString& word, int32_t styleNo, int32_t screenX, int32_t screenY) {
  if (TCustomRPFormattedData& root = Root(); &root != this) root.DoRPRightClick(word, styleNo, screenX, screenY);
}

void TCustomRPFormattedData::ExecuteItemJump(int32_t jumpId) {
  if (TCustomRPFormattedData& root = Root(); &root != this) root.ExecuteItemJump(jumpId);
}

bool TCustomRPFormattedData::IsRPDblClickAssigned() const {
  const TCustomRPFormattedData& root = Root();
  // False for the root itself, so a nested data reports whatever the root reports.
  return &root != this && root.IsRPDblClickAssigned();
}

void TCustomRPFormattedData::DoItemHint(TCustomRPFormattedData& rpData, int32_t itemNo, WideString& hint) {
  if (TCustomRPFormattedData& root = Root(); &root != this) root.DoItemHint(rpData, itemNo, hint);
}

// --- Hints -----------------------------------------------------------------------------------

bool TCustomRPFormattedData::RepaintsOnHover(TCustomRPFormattedData& rpData, const TCustomRPItemInfo& item) {
  TRPStyle* style = rpData.GetStyleSheet();
  // Items with a negative StyleNo, and every item when there is no style sheet, answer for
  // themselves.
  if (item.StyleNo < 0 || !style) return item.GetBoolValueEx(rpibqxHoverRepaint, style);
  const int32_t styleNo = rpData.ResolveItemStyle(item);
  // A text item can repaint on hover only when its resolved style is a jump style, and then only
  // when the style sheet says that style is hover sensitive.
  if (!style->IsTextStyleJump(styleNo)) return false;
  bool sensitive = false;
  GoOnOrEndTheStep(style->IsHoverSensitive(styleNo, &rpData, sensitive));
  return sensitive;
}

void TCustomRPFormattedData::ShowItemHint(TCustomRPFormattedData* rpData, int32_t itemNo) {
  TCustomRPFormattedData& root = Root();
  // Hints are always handled on the root, so FLastHint lives in one place for the whole document
  // tree.
  if (&root != this) {
    root.ShowItemHint(rpData, itemNo);
    return;
  }
  if ((GetOptions() & rpoShowItemHints) == 0) return;
  WideString hint;
  // A null data or an item number out of range leaves the hint empty, which hides any hint now
  // showing.
  if (rpData && itemNo >= 0 && itemNo < rpData->GetItemCount()) {
    // The item's hint is 8-bit text, converted with the owning data's code page before DoItemHint
    // may change it.
    hint = AnsiToWide(rpData->GetItem(itemNo)->Hint, rpData->GetDefaultCodePage());
    DoItemHint(*rpData, itemNo, hint);
  }
  // The view is told only when the text changes, so moving within one item does not reactivate the
  // same hint.
  if (hint == FLastHint) return;
  FLastHint = hint;
  if (IRPDocumentView* view = View()) view->ActivateHint(hint);
}

// --- Moving ------------------------------------------------------------------------------------

void TCustomRPFormattedData::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  const TRPStyle* style = GetStyleSheet();
  if (!style) return;
  // The left button was released without a MouseUp reaching this data, so the mouse selection is
  // ended here instead.
  if (FMouseSelecting && (shift & ssLeft) == 0) {
    FMouseSelecting = FSelectingLines = false;
    EndMouseSelection();
    AfterSelectionChange(false);
  }
  // View coordinates become document coordinates by adding the scroll offsets. The drag threshold
  // below still uses the raw x and y.
  const int32_t docX = x + GetHOffs(), docY = y + GetVOffs();
  EraseXorDrawing();
  // The figure follows the mouse whatever the move does.
  const TScopeExit moveFigure([this, x, y] { MoveXorDrawing(x, y); });
  // A capturing item gets every move, even outside its own area, and nothing else runs.
  if (FCaptureItem) {
    if (auto* mouse = dynamic_cast<IRPMouseItem*>(FCaptureItem))
      mouse->MouseMove(*this, IndexOfItem(FCaptureItem), shift, docX, docY);
    return;
  }
  // FPressPoint is in view coordinates, as stored by MouseDown. Example: a press at (100,50) and a
  // move to (105,50) gives 5, which is more than 4, so the drag starts.
  if (FDragPending && (shift & ssLeft) != 0 &&
      (std::abs(x - FPressPoint.X) > DragStartDistance || std::abs(y - FPressPoint.Y) > DragStartDistance)) {
    FDragPending = false;
    StartDrag();
    return;
  }
  // After a double click has selected a word, moving does not stretch the selection.
  if (FMouseSelecting && !FWordSelectedByDblClick) {
    const bool changed = FSelectingLines ? SelectLinesToPoint(docX, docY) : SelectToPoint(docX, docY);
    if (changed) InvalidateControl();
  }
  // The line-select cursor shows only in the left margin, only for left-to-right text, and not
  // while a selection is being dragged.
  if (docX < GetLeftMargin() && style->LineSelectCursor != crDefault && !FMouseSelecting &&
      GetBiDiMode() != rpbdRightToLeft) {
    SetViewCursor(static_cast<TCursor>(style->LineSelectCursor));
    return;
  }
  TRPJumpInfo* jump = HasFlag(rpdfUseJumps) ? FindJumpAt(docX, docY) : nullptr;
  if (jump) {
    SetViewCursor(jump->Cursor);
    // Work is done only when the hovered jump changes. The old jump is repainted, the item behind
    // the new jump gets the move (or its hint is shown), and the new jump is repainted when its
    // item is hover sensitive.
    if (jump->JumpNo != GetHoverJumpNo()) {
      const int32_t old = GetHoverJumpNo();
      SetHoverJumpNo(jump->JumpNo);
      if (old >= 0) InvalidateJumpRect(old);
      HoverJumpChanged(jump->JumpNo);
      // The jump may belong to a nested data, so its draw item and item are looked up in that
      // owner, not here.
      auto* owner = static_cast<TCustomRPFormattedData*>(jump->RPData);
      const int32_t itemNo = owner->DrawItems[jump->DrawItemNo]->ItemNo;
      TCustomRPItemInfo* item = owner->GetItem(itemNo);
      if (auto* mouse = dynamic_cast<IRPMouseItem*>(item))
        mouse->MouseMove(*owner, itemNo, shift, docX, docY);
      else
        ShowItemHint(owner, itemNo);
      if (RepaintsOnHover(*owner, *item)) InvalidateJumpRect(jump->JumpNo);
    }
    return;
  }
  // Not over any jump, so any hover state is cleared before the items under the mouse are
  // considered.
  MouseLeave();
  const int32_t drawNo = GetDrawItemAtPos(docX, docY);
  // While some item holds the press and the mouse is off that item, only the holder hears about
  // the move.
  if (HandOnToPressHolder(drawNo, [&](IRPMouseItem& holder, int32_t holderNo) {
        holder.MouseMove(*this, holderNo, shift, docX, docY);
      }))
    return;
  bool handled = false;
  if (drawNo >= 0) {
    const int32_t itemNo = DrawItems[drawNo]->ItemNo;
    if (auto* mouse = dynamic_cast<IRPMouseItem*>(GetItem(itemNo)))
      handled = mouse->MouseMove(*this, itemNo, shift, docX, docY);
    else
      ShowItemHint(this, itemNo);
  } else {
    ShowItemHint(nullptr, -1);
  }
  if (!handled) {
    // The arrow over the selection signals that it can be dragged. Holding Shift, or the
    // rpoDisallowDrag option, falls back to the normal cursor.
    const bool overSelection = (shift & ssShift) == 0 && (GetOptions() & rpoDisallowDrag) == 0 && drawNo >= 0 &&
                               IsPointOnSelection(docX, docY, true);
    SetViewCursor(overSelection ? crArrow : GetNormalCursor());
  }
}

bool TCustomRPFormattedData::IsPointOnSelection(int32_t x, int32_t y, bool strict) {
  int32_t hitNo = -1, hitOffs = 0;
  FindDrawItemAtPos(x, y, hitNo, hitOffs, strict);
  // A hit on a text position counts when that position is selected.
  if (hitNo >= 0 && IsDrawPosInSelection(hitNo, hitOffs, false)) return true;
  const int32_t drawNo = GetDrawItemAtPos(x, y);
  // A non-text item counts only when both its offset 0 and offset 1 are inside the selection.
  return drawNo >= 0 && !IsTextItem(DrawItems[drawNo]->ItemNo) && IsDrawPosInSelection(drawNo, 0, true) &&
         IsDrawPosInSelection(drawNo, 1, true);
}

void TCustomRPFormattedData::MouseLeave() {
  const int32_t old = GetHoverJumpNo();
  // With no hovered jump there is nothing to clear or repaint.
  if (old < 0) return;
  ClearHover();
  InvalidateJumpRect(old);
}

bool TCustomRPFormattedData::HandOnToPressHolder(int32_t drawNo,
                                                 const std::function<void(IRPMouseItem&, int32_t)>& handOn) {
  const int32_t holderNo = FPressHolder ? IndexOfItem(FPressHolder) : -1;
  auto* holder = dynamic_cast<IRPMouseItem*>(FPressHolder);
  // Returns false when there is no holder, the holder is not in this data or is not a mouse item,
  // or the mouse is over the holder's own item. In that last case the normal item path reaches the
  // holder anyway.
  if (holderNo < 0 || !holder || (drawNo >= 0 && DrawItems[drawNo]->ItemNo == holderNo)) return false;
  handOn(*holder, holderNo);
  return true;
}

// --- Pressing ----------------------------------------------------------------------------------

void TCustomRPFormattedData::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TRPStyle* style = GetStyleSheet();
  if (!style) return;
  const int32_t docX = x + GetHOffs(), docY = y + GetVOffs();
  // A capturing item takes the press, just as it takes moves.
  if (FCaptureItem) {
    if (auto* mouse = dynamic_cast<IRPMouseItem*>(FCaptureItem))
      mouse->MouseDown(*this, IndexOfItem(FCaptureItem), button, shift, docX, docY);
    return;
  }
  const bool doubleClick = (shift & ssDouble) != 0;
  const int32_t drawNo = GetDrawItemAtPos(docX, docY);
  const int32_t itemNo = drawNo >= 0 ? DrawItems[drawNo]->ItemNo : -1;
  // Only a single press releases sub items, focuses the view and clears the word flag. The second
  // press of a double click keeps the word that DblClick selected.
  if (!doubleClick) {
    ReleaseSubItems(itemNo >= 0 ? GetItem(itemNo) : nullptr);
    if (IRPDocumentView* view = View()) view->SetFocus();
    FWordSelectedByDblClick = false;
  }
  bool handled = false;
  if (itemNo >= 0)
    if (auto* mouse = dynamic_cast<IRPMouseItem*>(GetItem(itemNo)))
      handled = mouse->MouseDown(*this, itemNo, button, shift, docX, docY);
  // MouseUp compares this jump with the one under the release before it follows the link.
  if (button == mbLeft) {
    const TRPJumpInfo* jump = FindJumpAt(docX, docY);
    FPressedJumpNo = jump ? jump->JumpNo : -1;
  }
  // Each press starts with no pending drag; only a press inside the selection sets one again.
  FDragPending = false;
  // The second press of a double click that already selected a word starts no new selection.
  if (!handled && button == mbLeft && (GetOptions() & rpoAllowSelection) != 0 &&
      !(doubleClick && FWordSelectedByDblClick)) {
    // Pressing inside an existing selection, right of the left margin and without Shift, prepares
    // a drag when InitDragging succeeds.
    if ((shift & ssShift) == 0 && docX >= GetLeftMargin() && SelectionExists(false) &&
        IsPointOnSelection(docX, docY, false) && InitDragging()) {
      // Dragged out once the mouse moves; a release first collapses the selection there.
      FDragPending = true;
      FPressPoint = TPoint{x, y};
    } else {
      const bool lines = docX < GetLeftMargin() && style->LineSelectCursor != crDefault &&
                         GetBiDiMode() != rpbdRightToLeft && (shift & ssShift) == 0;
      BeginMouseSelection(docX, docY, (shift & ssShift) != 0, lines);
      FMouseSelecting = true;
      FSelectingLines = lines;
      InvalidateControl();
    }
  }
  // In single-click mode the double-click event fires on a single left press, with the word under
  // the mouse.
  if (button == mbLeft && (GetOptions() & rpoSingleClick) != 0 && IsRPDblClickAssigned()) {
    WideString word;
    int32_t styleNo = 0, wordItemNo = -1, offs = 0;
    TCustomRPFormattedData* rpData = nullptr;
    if (GetWordAt(docX, docY, word, styleNo, wordItemNo, offs, rpData)) DoRPDblClick(word, styleNo);
  }
  DoRPMouseDown(button, shift, itemNo, docX, docY);
}

void TCustomRPFormattedData::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (!GetStyleSheet()) return;
  int32_t docX = x + GetHOffs(), docY = y + GetVOffs();
  // A capturing item takes the release, and the later clamping and selection steps are skipped.
  if (FCaptureItem) {
    if (auto* mouse = dynamic_cast<IRPMouseItem*>(FCaptureItem))
      mouse->MouseUp(*this, IndexOfItem(FCaptureItem), button, shift, docX, docY);
    return;
  }
  // Clamping keeps the final selection point inside the document when the mouse is released
  // outside it.
  ClampToDocument(docX, docY);
  if (FDragPending) {
    // Pressed inside the selection and released without dragging it: the selection
    // collapses where the mouse is, and the drag the press prepared is forgotten (left
    // behind, a later drop would take it for a drag of this document's).
    FDragPending = false;
    DoneDragging();
    int32_t hitNo = -1, hitOffs = 0;
    FindDrawItemAtPos(docX, docY, hitNo, hitOffs, false);
    // Equal start and end collapse the selection to a caret at the hit position.
    StoreSelection(hitNo, hitOffs, hitNo, hitOffs);
    AfterSelectionChange(false);
    InvalidateControl();
  }
  if (FMouseSelecting) {
    // The selection is stretched to the release point one last time, unless a double click chose a
    // word.
    if (!FWordSelectedByDblClick) FSelectingLines ? SelectLinesToPoint(docX, docY) : SelectToPoint(docX, docY);
    FMouseSelecting = FSelectingLines = false;
    EndMouseSelection();
    AfterSelectionChange(false);
    InvalidateControl();
  }
  // A right click outside the selection moves the caret there; a right click inside the selection
  // keeps it.
  if (button == mbRight && (GetOptions() & rpoRClickDeselects) != 0) {
    int32_t hitNo = -1, hitOffs = 0;
    FindDrawItemAtPos(docX, docY, hitNo, hitOffs, false);
    if (hitNo >= 0 && !IsDrawPosInSelection(hitNo, hitOffs, true)) {
      StoreSelection(hitNo, hitOffs, hitNo, hitOffs);
      AfterSelectionChange(false);
      InvalidateControl();
    }
  }
  const int32_t drawNo = GetDrawItemAtPos(docX, docY);
  const int32_t itemNo = drawNo >= 0 ? DrawItems[drawNo]->ItemNo : -1;
  HandOnToPressHolder(drawNo, [&](IRPMouseItem& holder, int32_t holderNo) {
    holder.MouseUp(*this, holderNo, button, shift, docX, docY);
  });
  if (itemNo >= 0)
    if (auto* mouse = dynamic_cast<IRPMouseItem*>(GetItem(itemNo)))
      mouse->MouseUp(*this, itemNo, button, shift, docX, docY);
  DoRPMouseUp(button, shift, itemNo, docX, docY);
  if (button == mbRight) {
    WideString word;
    int32_t styleNo = 0, wordItemNo = -1, offs = 0;
    TCustomRPFormattedData* rpData = nullptr;
    GetWordAt(docX, docY, word, styleNo, wordItemNo, offs, rpData);
    TPoint screen{x, y};
    // The screen point comes from the view's client coordinates, not document ones. Without a view
    // the raw client point is passed on.
    if (IRPDocumentView* view = View()) screen = view->ClientToScreen(screen);
    DoRPRightClick(word, styleNo, screen.X, screen.Y);
  }
  if (button == mbLeft) {
    const int32_t pressed = FPressedJumpNo;
    FPressedJumpNo = -1;
    const TRPJumpInfo* jump = FindJumpAt(docX, docY);
    // A jump executes only when the same jump was under both the press and the release, and no
    // selection exists. So a selection dragged from a link does not follow it.
    if (pressed >= 0 && jump && jump->JumpNo == pressed && !SelectionExists(false)) ExecuteItemJump(pressed);
  }
}

void TCustomRPFormattedData::DblClick() {
  if (!GetStyleSheet()) return;
  TPoint point{0, 0};
  // Without a view the mouse position is taken as (0,0).
  if (IRPDocumentView* view = View()) point = view->GetMousePos();
  const int32_t docX = point.X + GetHOffs(), docY = point.Y + GetVOffs();
  WideString word;
  int32_t styleNo = 0, itemNo = -1, offs = 0;
  TCustomRPFormattedData* rpData = nullptr;
  GetWordAt(docX, docY, word, styleNo, itemNo, offs, rpData);
  const TRPOptions options = GetOptions();
  if ((options & rpoDblClickSelectsWord) != 0 && (options & rpoAllowSelection) != 0) {
    int32_t drawNo = -1, drawOffs = 0;
    FindDrawItemAtPos(docX, docY, drawNo, drawOffs, false);
    if (drawNo >= 0) {
      int32_t wordStart = 0, wordEnd = 1;
      GetWordBounds(drawNo, drawOffs, wordStart, wordEnd);
      StoreSelection(drawNo, wordStart, drawNo, wordEnd);
      // This flag makes later moves and the release leave the word selection alone.
      FWordSelectedByDblClick = true;
      FMouseSelecting = FSelectingLines = false;
      EndMouseSelection();
      AfterSelectionChange(false);
      InvalidateControl();
    }
    DoRPDblClick(word, styleNo);
  } else if ((options & rpoSingleClick) == 0) {
    DoRPDblClick(word, styleNo);
  }
}

bool TCustomRPFormattedData::GetWordAt(int32_t x, int32_t y, WideString& word, int32_t& styleNo, int32_t& itemNo,
                                       int32_t& offs, TCustomRPFormattedData*& rpData) {
  // Outputs are reset first, so a false result leaves an empty word, item -1 and no data.
  word.clear();
  styleNo = 0;
  itemNo = -1;
  offs = 0;
  rpData = nullptr;
  int32_t drawNo = -1, drawOffs = 0;
  FindDrawItemAtPos(x, y, drawNo, drawOffs, true);
  if (drawNo < 0) return false;
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  if (TCustomRPFormattedData* sub = SubDocumentAt(drawNo, x, y)) {
    const TPoint own = GetOrigin(), inner = sub->GetOrigin();
    // The point is moved from this data's origin to the sub document's origin before that document
    // looks up its own word.
    return sub->GetWordAt(x + own.X - inner.X, y + own.Y - inner.Y, word, styleNo, itemNo, offs, rpData);
  }
  rpData = this;
  itemNo = d.ItemNo;
  styleNo = GetItemStyle(itemNo);
  if (!IsTextItem(itemNo)) {
    word = GetItemTextW(itemNo);
    return true;
  }
  int32_t wordStart = 0, wordEnd = 0;
  GetWordBounds(drawNo, drawOffs, wordStart, wordEnd);
  // The sums suggest 1-based offsets. Example: d.Offs 5 and wordStart 3 give a 0-based start of 6
  // in the item's text, clamped to the text length.
  offs = d.Offs + drawOffs - 1;
  const WideString text = GetItemTextW(itemNo);
  const auto from = static_cast<size_t>(std::max(d.Offs + wordStart - 2, 0));
  word = text.substr(std::min(from, text.size()), static_cast<size_t>(std::max(wordEnd - wordStart, 0)));
  return true;
}

TCustomRPFormattedData* TCustomRPFormattedData::SubDocumentAt(int32_t drawNo, int32_t x, int32_t y) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  if (IsTextItem(d.ItemNo)) return nullptr;
  // The item is asked with a point relative to the draw item's left and top.
  return dynamic_cast<TCustomRPFormattedData*>(GetItem(d.ItemNo)->GetSubRPDataAt(x - d.Left, y - d.Top));
}

// --- Scrolling and capture ---------------------------------------------------------------------

void TCustomRPFormattedData::ScrollRectIntoView(int32_t left, int32_t top, int32_t width, int32_t height) {
  const int32_t hOffs = GetHOffs();
  // When the rectangle is not fully visible horizontally, its left edge is placed a quarter of the
  // width into the view.
  if (left < hOffs || left + width > hOffs + GetWidth()) HScrollTo(left - GetWidth() / 4);
  const int32_t v = GetVOffs(), h = GetHeight(), s = std::max(GetVSmallStep(), 1);
  const int32_t bottom = top + height;
  // A rectangle that already fills nearly the whole height is left alone. Example: with v 100, h
  // 200 and s 10, top 105 and bottom 290 give 290 > 280 and 105 < 110, so there is no scroll.
  if (bottom > v + h - 2 * s && top < v + s) return;
  // With the same numbers, a bottom of 350 scrolls to 160, leaving one small step below it.
  if (bottom > v + h)
    ScrollTo(bottom + s - h);
  else if (top < v)
    ScrollTo(top);
}

bool TCustomRPFormattedData::SetMouseCapture(TCustomRPItemInfo* item, int32_t& left, int32_t& top) {
  const int32_t itemNo = IndexOfItem(item);
  // Capture is given only to an item of this data whose coordinates are known; those coordinates
  // are returned to the caller.
  if (itemNo < 0 || !GetItemCoords(itemNo, left, top)) return false;
  FCaptureItem = item;
  return true;
}

void TCustomRPFormattedData::ReleaseMouseCapture(TCustomRPItemInfo* item) {
  // Only the item that holds the capture can release it.
  if (FCaptureItem == item) FCaptureItem = nullptr;
}
