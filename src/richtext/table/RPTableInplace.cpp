// Cells as the active documents of their table's document, and the editor in place.
//
// The chosen cell is the one that holds the caret or the inner selection: the document
// holding the table selects the table item alone and keeps the cell as its active child
// (AttachChildEditor). In an editor's document a chosen cell is edited in place: an
// editor control made by the editing subsystem (RPTableHooks.h) stands over the cell, the
// cell's items move into its document while it edits and come back when it goes.
#include <algorithm>

#include "platform/base/ScopeExit.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/table/RPTableCells.h"
#include "richtext/table/RPTableHooks.h"
#include "richtext/table/RPTableItem.h"

namespace {
// The tallest an editor in place is made; a taller cell scrolls inside it.
constexpr int32_t MaxEditorHeight = 10000;
}  // namespace

ERPTableInplaceError::ERPTableInplaceError(const AnsiString& message) : ERichPaneError(message) {}

// --- The cell's side ------------------------------------------------------------------------

TCustomRPFormattedData* TRPTableCellData::GetEditorData() const {
  const TRPTableItemInfo* table = GetTable();
  if (!table || !table->GetInplaceEditor()) return nullptr;
  // Only the cell being edited hands over the editor's document. Another cell of the same table
  // gets nullptr and keeps its own items, even while the table has an editor open.
  if (table->GetCell(table->GetEditedRow(), table->GetEditedCol()) != this) return nullptr;
  return &table->GetInplaceEditor()->Data();
}

// While the cell is edited its items live in the editor's document, so callers that want the live
// content are sent there. Otherwise they get the cell itself.
TCustomRPData* TRPTableCellData::GetRPData() {
  if (TCustomRPFormattedData* editor = GetEditorData()) return editor;
  return this;
}

const TCustomRPData& TRPTableCellData::GetContent() const {
  if (const TCustomRPFormattedData* editor = GetEditorData()) return *editor;
  return *this;
}

// Choosing the cell in its table comes first. ChooseCell attaches the cell to the table's
// document, so by the time this cell takes its own child the path above it is already in place.
void TRPTableCellData::AttachChildEditor(TCustomRPFormattedData* editor, TCustomRPItemInfo* ownerItem) {
  if (TRPTableItemInfo* table = GetTable()) {
    int32_t row = -1, col = -1;
    table->GetCellPosition(this, row, col);
    if (row >= 0) table->ChooseCell(row, col);
  }
  TRPItemFormattedData::AttachChildEditor(editor, ownerItem);
  // A cell keeps one active child at a time, so an earlier, different child is detached before the
  // new one is recorded.
  if (FChildEditor && FChildEditor != editor) DetachChildEditor(FChildEditor);
  FChildEditor = editor;
  FChildOwnerItem = ownerItem;
}

void TRPTableCellData::DetachChildEditor(TCustomRPFormattedData* editor) {
  TRPItemFormattedData::DetachChildEditor(editor);
  // Guard against re-entry: editor->Deselect below can come back here through the child's own
  // Deselect, which detaches the child from its parent, this cell. The base call above still runs
  // on that second pass.
  if (FDetachingChild) return;
  FDetachingChild = true;
  const TScopeExit done([this] { FDetachingChild = false; });
  if (!editor || editor != FChildEditor) return;
  TCustomRPItemInfo* owner = FChildOwnerItem;
  FChildEditor = nullptr;
  FChildOwnerItem = nullptr;
  editor->Deselect(nullptr, false);
  // Only a table owner is told, and it only drops its chosen indices (ForgetChosenCell). Calling
  // anything heavier here would detach again and loop.
  if (auto* table = dynamic_cast<TRPTableItemInfo*>(owner)) table->ForgetChosenCell();
}

void TRPTableCellData::Deselect(TCustomRPItemInfo* exceptItem, bool notify) {
  TRPItemFormattedData::Deselect(exceptItem, notify);
  // A cell deselected on behalf of an undo holder, or already inside this step, stays the parent's
  // active child.
  if (FUndoHolder || FDeselectingCell) return;
  FDeselectingCell = true;
  const TScopeExit done([this] { FDeselectingCell = false; });
  if (auto* parent = dynamic_cast<TCustomRPFormattedData*>(GetParentData())) parent->DetachChildEditor(this);
}

void TRPTableCellData::BeforeInvalidateDrawItem(int32_t drawNo) {
  TRPItemFormattedData::BeforeInvalidateDrawItem(drawNo);
  TRPTableItemInfo* table = GetTable();
  auto* parent = dynamic_cast<TCustomRPFormattedData*>(GetParentData());
  if (!table || !parent) return;
  const int32_t itemNo = table->GetItemNo();
  // A redraw inside the cell also invalidates the table item's first drawing item in the parent
  // document. UpdatePosition then re-reads where the table stands, so the editor and controls
  // follow it.
  if (itemNo >= 0) parent->BeforeInvalidateDrawItem(parent->GetItemFirstDrawItem(itemNo));
  table->UpdatePosition();
}

// --- Choosing and activating cells -------------------------------------------------------------

void TRPTableItemInfo::ChooseSubRPData(const TRPStoreSubRPData& location) {
  // Only a table location carries a row and column; any other location is ignored.
  if (const auto* at = dynamic_cast<const TRPTableStoreSubRPData*>(&location)) ChooseCell(at->Row, at->Col);
}

void TRPTableItemInfo::ChooseCell(int32_t row, int32_t col) {
  if (row == FChosenRow && col == FChosenCol) return;
  TRPTableCellData* cell = GetCell(row, col);
  TCustomRPFormattedData* data = GetFormattedDocument();
  const int32_t itemNo = GetItemNo();
  if (!cell || !data || itemNo < 0) return;
  int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
  // The cell's selection is read before the parent selects the table item, because that step can
  // deselect the cell. The selection is put back below only when no editor took the cell's items,
  // which is when GetRPData is still the cell.
  cell->GetSelectionBounds(startItem, endItem, startOffs, endOffs, false);
  data->SetSelectionBounds(itemNo, 1, itemNo, 1);
  data->AttachChildEditor(cell, this);
  FChosenRow = row;
  FChosenCol = col;
  // Passing false opens an editor only when the table's options allow editing.
  if ((FStates & rptsInEditor) != 0) ActivateCell(row, col, false);
  if (cell->GetRPData() == cell && startItem >= 0) cell->SetSelectionBounds(startItem, startOffs, endItem, endOffs);
  data->InvalidateControl();
}

void TRPTableItemInfo::ActivateCell(int32_t row, int32_t col, bool force) {
  TCustomRPFormattedData* data = GetFormattedDocument();
  TRPTableCellData* cell = GetCell(row, col);
  if ((FStates & rptsInDocument) == 0 || !data || !cell) return;
  // Outside an editor there is no editor in place: activation only makes the cell the document's
  // active child.
  if ((FStates & rptsInEditor) == 0) {
    data->AttachChildEditor(cell, this);
    return;
  }
  if (!force && (Options & rptoEditing) == 0) return;
  // A table lying in another table's cell is not edited on its own. The outer table's cell is
  // activated instead, and once its editor opens, the editor's document holds this table.
  if (auto* outerCell = dynamic_cast<TRPTableCellData*>(data)) {
    TRPTableItemInfo* outer = outerCell->GetTable();
    int32_t outerRow = -1, outerCol = -1;
    if (outer) outer->GetCellPosition(outerCell, outerRow, outerCol);
    // A cell that its own table cannot place means the grid and the cell disagree, so the method
    // stops here.
    if (outerRow < 0) throw ERichPaneError("Internal error");
    outer->ActivateCell(outerRow, outerCol, force);
    return;
  }
  // An editor already open on this very cell is kept, caret and all.
  if (!(FInplaceEditor && FEditedRow == row && FEditedCol == col))
    CreateInplaceEditor(-1, row, col, true, false, false, true);
}

bool TRPTableItemInfo::EnterTable(int32_t how, int32_t x) {
  // An empty table, or one that may not be edited, counts as entered without opening anything. The
  // method returns false only when x lies outside every column.
  if (FRows->IsEmpty() || (Options & rptoEditing) == 0) return true;
  const int32_t lastRow = FRows->GetRowCount() - 1, lastCol = FRows->GetColCount() - 1;
  int32_t row = 0, col = 0;
  // how selects the cell. 0 gives row 0, column 0. 1 gives the cell GetMainCell reports for the
  // bottom-right position. 2 gives the column under x in the first row, and any other value the
  // column under x in the last row.
  switch (how) {
    case 0:
      break;
    case 1:
      FRows->GetMainCell(lastRow, lastCol, row, col);
      break;
    default: {
      const TRPTableItemFormattingInfo& info = *FFormatting;
      const int32_t tx = x - FPosition.X;
      int32_t found = -1;
      // Each column spans from its start to the next start, the last one to the table's width. For
      // example, with ColStarts {0, 50, 120}, Width 200, FPosition.X 10 and x 140: tx is 130, so
      // column 2 is found.
      for (int32_t c = 0; c < info.ColStarts.Count(); ++c) {
        const int32_t right = c + 1 < info.ColStarts.Count() ? info.ColStarts[c + 1] : info.Width;
        if (tx >= info.ColStarts[c] && tx < right) found = c;
      }
      if (found < 0) return false;
      FRows->GetMainCell(how == 2 ? 0 : lastRow, found, row, col);
      break;
    }
  }
  // Entering from the end (1, or 3 from below) puts the caret at the end. Every other way puts it
  // at the start.
  const bool toEnd = how == 1 || how == 3;
  CreateInplaceEditor(-1, row, col, true, toEnd, !toEnd, true);
  return true;
}

bool TRPTableItemInfo::ChosenCellHasSelection() {
  // Rows or columns deleted since the choice can leave the indices past the grid, so they are
  // reset rather than used.
  if (FChosenRow >= FRows->GetRowCount() || FChosenCol >= FRows->GetColCount()) FChosenRow = FChosenCol = -1;
  if (FChosenRow < 0) return false;
  TRPTableCellData* cell = GetCell(FChosenRow, FChosenCol);
  if (!cell) return false;
  auto* data = dynamic_cast<TCustomRPFormattedData*>(cell->GetRPData());
  return data && data->SelectionExists(false, true);
}

bool TRPTableItemInfo::FindControl(const TComponent* control, TCustomRPFormattedData*& data, int32_t& itemNo) {
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
    for (int32_t c = 0; c < FRows->GetColCount(); ++c) {
      TRPTableCellData* cell = GetCell(r, c);
      if (!cell) continue;
      for (int32_t i = 0; i < cell->GetItemCount(); ++i)
        if (cell->GetItem(i)->OwnsControl(control)) {
          FFocusedRow = r;
          FFocusedCol = c;
          // The focused cell is recorded for any owning item. data and itemNo are written only
          // when that item takes focus, and are left unchanged otherwise.
          if (cell->GetItem(i)->GetBoolValueEx(rpibqxFocusable, cell->GetRPStyle())) {
            data = cell;
            itemNo = i;
          }
          return true;
        }
    }
  return false;
}

void TRPTableItemInfo::DropChosenCell() {
  // Deselecting the cell also detaches it from the parent document, which clears the chosen
  // indices. The indices are reset again here so they hold even without a cell.
  if (TRPTableCellData* cell = FChosenRow >= 0 ? GetCell(FChosenRow, FChosenCol) : nullptr)
    cell->Deselect(nullptr, false);
  FChosenRow = FChosenCol = -1;
  DestroyInplaceEditor();
}

void TRPTableItemInfo::DetachChosenEditor() {
  TCustomRPFormattedData* data = GetFormattedDocument();
  if (TRPTableCellData* cell = FChosenRow >= 0 ? GetCell(FChosenRow, FChosenCol) : nullptr; cell && data)
    data->DetachChildEditor(cell);
  FChosenRow = FChosenCol = -1;
}

// Clears the indices only, with no detaching. It is called from the cell's DetachChildEditor while
// a detach is already running.
void TRPTableItemInfo::ForgetChosenCell() { FChosenRow = FChosenCol = -1; }

// --- The editor in place -------------------------------------------------------------------------

TRect TRPTableItemInfo::CellClientRect(int32_t row, int32_t col) const {
  const TRPTableCellData* cell = GetCell(row, col);
  if (!cell) return TRect{};
  // Cell positions are relative to the table; FPosition turns them into the host control's client
  // coordinates. A missing cell gives an empty rectangle.
  const int32_t left = FPosition.X + cell->Left;
  const int32_t top = FPosition.Y + cell->Top;
  return TRect{left, top, left + cell->Width, top + cell->Height};
}

void TRPTableItemInfo::PlaceEditor(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!FInplaceEditor) return;
  IRPTableInplaceEditor& editor = *FInplaceEditor;
  // For example, a height of 12000 becomes 10000 and vertical scrolling is turned on. A height of
  // 600 stays as it is, with scrolling off.
  const bool cut = height > MaxEditorHeight;
  if (cut) height = MaxEditorHeight;
  editor.SetVScrollAllowed(cut);
  // A padding change made while editing reaches the margins, and the editor lays out again, before
  // the new bounds are set. The flag is then cleared, so the padding is applied once.
  if ((FStates & rptsPaddingChanged) != 0) {
    editor.SetPadding(FCellPadding);
    editor.Reformat();
  }
  editor.SetBounds(left, top, width, height);
  // The content counts as clipped when the laid-out document is taller than the height the editor
  // was given, after the cap.
  editor.SetContentClipped(editor.Data().DocumentHeight > height);
  FStates = static_cast<TRPTableStates>(FStates & ~rptsPaddingChanged);
}

bool TRPTableItemInfo::CreateInplaceEditor(int32_t itemNo, int32_t row, int32_t col, bool automatic, bool caretToEnd,
                                           bool caretToStart, bool takeFocus) {
  TCustomRPFormattedData* data = GetFormattedDocument();
  TRPTableCellData* cell = GetCell(row, col);
  if ((FStates & rptsInEditor) == 0 || !data || !cell || !RPTableHooks().CreateInplaceEditor) return false;
  // Only a non-automatic opening asks CanEditCell, which may run the program's handler.
  if (!automatic && !CanEditCell(row, col, automatic)) return false;
  // The handler may have taken the table out of its document or the cell out of the table
  // (a deleted row, a merge): nothing is opened then.
  if (GetFormattedDocument() != data || GetCell(row, col) != cell) return false;
  if (itemNo < 0) itemNo = GetItemNo();
  if (itemNo < 0) return false;
  // Any earlier editor closes first; its content returns to its own cell.
  DestroyInplaceEditor();
  // So may OnCellEndEdit, told at once when no call runs.
  if (GetFormattedDocument() != data || GetCell(row, col) != cell) return false;
  if ((FStates & rptsCellSelected) != 0) RemoveCellSelection();
  data->Deselect(this, false);
  data->SetInnerSelectionItem(this);
  std::unique_ptr<IRPTableInplaceEditor> made = RPTableHooks().CreateInplaceEditor(*this, *data);
  if (!made) return false;
  FInplaceEditor = std::move(made);
  FEditedRow = row;
  FEditedCol = col;
  IRPTableInplaceEditor& editor = *FInplaceEditor;
  // The editor edits on the cell's colour, or on the table's when the cell has none. It is
  // transparent only when both are none.
  editor.SetEditColor(GetEffectiveCellColor(*cell), IsCellColorNone(*cell));
  UpdatePosition();
  editor.AttachToCell(row, col, FCellPadding, *this);
  // The cell's content moves into the editor's document and is laid out there.
  editor.Data().Clear();
  editor.Data().AppendItemsFrom(cell);
  cell->ClearFormatting();
  // AttachToCell already gave the editor the current padding, so the flag is cleared to keep
  // PlaceEditor from applying it a second time.
  FStates = static_cast<TRPTableStates>(FStates & ~rptsPaddingChanged);
  const TRect rect = CellClientRect(row, col);
  // A first placement over the whole cell lets the editor lay the content out at the cell's width.
  // The second placement lowers it by the vertical-alignment offset and shortens it by the same
  // amount; for example, top 100, height 60 and offset 20 give top 120, height 40.
  PlaceEditor(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  editor.Reformat();
  PlaceEditor(rect.Left, rect.Top + cell->GetVAlignOffset(), rect.Right - rect.Left,
              rect.Bottom - rect.Top - cell->GetVAlignOffset());
  if (caretToEnd)
    editor.MoveCaretToEnd();
  else if (caretToStart)
    editor.MoveCaretToStart();
  FChosenRow = row;
  FChosenCol = col;
  FRecentRow = row;
  FRecentCol = col;
  // The cell is attached to the document only after FInplaceEditor and the edited row and column
  // are set. From then on GetRPData on the cell leads into the editor's document.
  data->AttachChildEditor(cell, this);
  editor.ShowEditor(takeFocus);
  data->InvalidateControl();
  return true;
}

void TRPTableItemInfo::DestroyInplaceEditor(bool clearing) {
  // FDestroyingEditor stops a nested call, for example one made from a callback the editor fires
  // as it goes.
  if (!FInplaceEditor || FDestroyingEditor) return;
  FDestroyingEditor = true;
  const TScopeExit done([this] { FDestroyingEditor = false; });
  // The editor leaves FInplaceEditor before anything else happens. Calls made while it goes no
  // longer see an editor, and cells answer with their own data.
  std::unique_ptr<IRPTableInplaceEditor> editor = std::move(FInplaceEditor);
  const int32_t row = FEditedRow, col = FEditedCol;
  FEditedRow = FEditedCol = -1;
  // Clearing, or a table already out of its document, closes the editor quietly. Clearing also
  // keeps no undo from it.
  const bool quiet = clearing || (FStates & rptsInDocument) == 0;
  if (quiet) editor->SetQuietDestroy();
  if (!clearing) editor->HandOverUndo(true);
  TCustomRPFormattedData& editorData = editor->Data();
  int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
  // The editor's selection is read before the items move back. It is restored only when its item
  // numbers still fit the cell.
  editorData.GetSelectionBounds(startItem, endItem, startOffs, endOffs, false);
  TRPTableCellData* cell = row >= 0 ? GetCell(row, col) : nullptr;
  if (cell) {
    cell->Clear();
    cell->AppendItemsFrom(&editorData);
  }
  editorData.ClearFormatting();
  editor.reset();
  if (!quiet && cell) {
    // The cell was measured by its editor: the next layout measures it again.
    Changed();
    UpdatePosition();
    cell->FormatSubDocument(false);
    if (startItem >= 0 && startItem < cell->GetItemCount() && endItem < cell->GetItemCount())
      cell->SetSelectionBounds(startItem, startOffs, endItem, endOffs);
    if (TCustomRPFormattedData* data = GetFormattedDocument()) data->InvalidateControl();
  }
  // OnCellEndEdit is told through the program gate, not called directly. By the time the handler
  // runs, the weak FLives reference shows whether the table still exists, and a table that is gone
  // is never touched.
  if (OnCellEndEdit && row >= 0)
    TRPProgramGate::TellFor(
        FRows->MainRPData, TRPEventCall::ToldAsMade([handler = OnCellEndEdit, lives = std::weak_ptr<bool>(FLives), this,
                                                     cell, row, col, clearing]() -> TRPEventCall {
          if (!lives.lock()) return {};
          // Where the cell is once the step is done (the step may have moved it); where it
          // was when it went.
          int32_t nowRow = -1, nowCol = -1;
          GetCellPosition(cell, nowRow, nowCol);
          // The cell's current position is reported if the cell can still be found, and the
          // position it had when the editor closed otherwise.
          if (nowRow >= 0) return TRPEventCall::Told(handler, std::ref(*this), nowRow, nowCol, clearing);
          return TRPEventCall::Told(handler, std::ref(*this), row, col, clearing);
        }));
}

void TRPTableItemInfo::HandOverInplaceUndo() {
  // Hands the editor's undo to the host's lists while the editor stays open.
  if (FInplaceEditor) FInplaceEditor->HandOverUndo(false);
}

void TRPTableItemInfo::SaveAndDestroyInplaceEditor() {
  if (!FInplaceEditor) return;
  // An editor in the middle of an operation cannot be taken away, so the method throws and leaves
  // the editor and the saved state alone.
  if (FInplaceEditor->IsBusy()) throw ERPTableInplaceError("Cannot destroy cell inplace editor at this time");
  TCustomRPFormattedData& data = FInplaceEditor->Data();
  int32_t startItemNo = -1, endItemNo = -1;
  FSavedEditing = TSavedEditing{};
  FSavedEditing.Active = true;
  FSavedEditing.Row = FEditedRow;
  FSavedEditing.Col = FEditedCol;
  int32_t& startOffs = FSavedEditing.StartOffs;
  int32_t& endOffs = FSavedEditing.EndOffs;
  // The saved state holds item pointers, not numbers. ReopenInplaceEditor looks them up again in
  // the new editor's document, where their numbers may differ.
  data.GetSelectionBounds(startItemNo, endItemNo, startOffs, endOffs, false);
  // Nothing selected: the caret, wherever the keys moved it since the selection was made.
  if (startItemNo < 0 || endItemNo < 0 || (startItemNo == endItemNo && startOffs == endOffs))
    data.GetSelectionRangeOrCaret(startItemNo, startOffs, endItemNo, endOffs);
  // An item number out of range saves nullptr, and RestoreSavedSelection then restores nothing.
  const auto itemAt = [&data](int32_t itemNo) {
    return itemNo >= 0 && itemNo < data.GetItemCount() ? data.GetItem(itemNo) : nullptr;
  };
  FSavedEditing.StartItem = itemAt(startItemNo);
  FSavedEditing.EndItem = itemAt(endItemNo);
  DestroyInplaceEditor();
}

void TRPTableItemInfo::ReopenInplaceEditor() {
  if (!FSavedEditing.Active) return;
  const TSavedEditing saved = FSavedEditing;
  // The saved state is cleared before reopening, so each save reopens at most once, even when
  // reopening fails.
  FSavedEditing = TSavedEditing{};
  int32_t row = 0, col = 0;
  // The saved cell is checked against the current grid, and GetMainCell maps it to the cell now
  // reported for that position.
  if (saved.Row < 0 || saved.Row >= FRows->GetRowCount() || saved.Col >= FRows->GetColCount() ||
      !FRows->GetMainCell(saved.Row, saved.Col, row, col))
    return;
  if (!CreateInplaceEditor(-1, row, col, true, false, false, true)) return;
  RestoreSavedSelection(saved);
}

void TRPTableItemInfo::RestoreSavedSelection(const TSavedEditing& saved) {
  if (!saved.StartItem || !saved.EndItem) return;
  TCustomRPFormattedData& data = FInplaceEditor->Data();
  const int32_t startItemNo = data.IndexOfItem(saved.StartItem), endItemNo = data.IndexOfItem(saved.EndItem);
  const auto fits = [&data](int32_t itemNo, int32_t offset) {
    // An offset counts only between the item's start and end offsets. An item the new document
    // lacks gives index -1 and is rejected, as is an offset outside those bounds.
    return itemNo >= 0 && offset >= data.GetItemStartOffset(itemNo) && offset <= data.GetItemEndOffset(itemNo);
  };
  if (!fits(startItemNo, saved.StartOffs) || !fits(endItemNo, saved.EndOffs)) return;
  data.SetSelectionBounds(startItemNo, saved.StartOffs, endItemNo, saved.EndOffs);
  // Text typed next goes where the selection ends, as before the editor closed.
  data.AfterSelectionChange(false);
}

void TRPTableItemInfo::AdjustControlPlacement(int32_t left, int32_t top, bool) {
  FPosition = TPoint{left, top};
  // The editor follows the table with the same vertical-alignment offset that CreateInplaceEditor
  // used, then repaints.
  if (FInplaceEditor && FEditedRow >= 0)
    if (TRPTableCellData* cell = GetCell(FEditedRow, FEditedCol)) {
      const int32_t offset = cell->GetVAlignOffset();
      PlaceEditor(left + cell->Left, top + cell->Top + offset, cell->Width, cell->Height - offset);
      FInplaceEditor->Invalidate();
    }
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
    for (int32_t c = 0; c < FRows->GetColCount(); ++c)
      if (TRPTableCellData* cell = GetCell(r, c)) cell->PlaceControls();
}

bool TRPTableItemInfo::OwnsInplaceEditor(const TComponent* editor) const {
  // Matches by identity against the editor's control. A null pointer or the absence of an editor
  // answers false.
  return editor && FInplaceEditor && &FInplaceEditor->Control() == editor;
}

void TRPTableItemInfo::FreeInplaceEditor(TRPScroller& editor) {
  if (FInplaceEditor && &FInplaceEditor->Control() == &editor) DestroyInplaceEditor();
}

void TRPTableItemInfo::InplaceEditorCleared(TRPScroller&) {}

void TRPTableItemInfo::DrawBackgroundUnderCell(TCanvas& canvas, const TRect& rect, int32_t row, int32_t col) {
  const TRPTableCellData* cell = GetCell(row, col);
  if (!cell) return;
  const int32_t padding = ScaleX(FCellPadding);
  // dx and dy are where the cell's content starts within the table. For example, Left 40, Top 30,
  // scaled padding 2 and offset 5 give dx 42, dy 37.
  const int32_t dx = cell->Left + padding, dy = cell->Top + padding + cell->GetVAlignOffset();
  // A visible table picture is drawn over the rectangle with the table's full formatted size and
  // the table colour. The colour fill below is then skipped.
  if (const TRPBackground* picture = FBackground.Get(); picture && picture->HasVisibleImage()) {
    const TColor color = GetTableColor(false);
    picture->Draw(canvas, rect, dx, dy, 0, 0, FFormatting->Width, FFormatting->Height, color, false);
    return;
  }
  const TColor color = GetTableColor(false);
  // The table colour is taken without the document's colour as a fallback. With none, nothing is
  // painted and what lies beneath shows through.
  if (color == clNone) return;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(color);
  canvas.FillRect(rect);
}
