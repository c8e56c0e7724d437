// The table and the editor around it: the editor's answers and brackets the table's
// operations use, the undoable cell attributes and pictures, the commands run on the
// cells through a hidden editor, and clearing selected cells.
#include <memory>

#include "platform/base/ScopeExit.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"

// --- The editor's answers -------------------------------------------------------------------

bool TRPTableItemInfo::CanEditorChange() const {
  IRPTableEditHost* host = FindEditHost();
  // Without an edit host nothing refuses, so a table outside any editor can always change; with
  // one, the host decides.
  return !host || host->CanChange();
}

bool TRPTableItemInfo::IsUndoRecorded() const {
  IRPTableEditHost* host = FindEditHost();
  // Without a host nothing is recorded, so undo-dependent steps see false.
  return host && host->IsUndoRecorded();
}

void TRPTableItemInfo::BeginUpdateGroup() const {
  if (IRPTableEditHost* host = FindEditHost()) host->BeginUpdateGroup();
}

void TRPTableItemInfo::EndUpdateGroup() const {
  if (IRPTableEditHost* host = FindEditHost()) host->EndUpdateGroup();
}

void TRPTableItemInfo::NotifyChange() const {
  if (IRPTableEditHost* host = FindEditHost()) host->NotifyChange();
}

// Runs the edit as the host's operation when this table has a host. A hostless table inside a cell
// of an editor-held outer table has that cell opened first. Any other table runs the edit
// directly.
void TRPTableItemInfo::RunEditorOperation(const std::function<void()>& edit) {
  const auto run = [&] {
    if (IRPTableEditHost* host = FindEditHost())
      host->RunOperation(edit);
    else
      edit();
  };
  // `run` looks the host up again, because inside the opened cell the table can find a host it
  // lacked here.
  if (!FindEditHost() && RunInClosedCell(run)) return;
  run();
}

// True when this table, or any table enclosing it through the chain of cells, has a host; it
// recurses once per level of nesting.
bool TRPTableItemInfo::IsHeldByEditor() const {
  if (FindEditHost()) return true;
  const auto* cell = dynamic_cast<const TRPTableCellData*>(FRows->MainRPData);
  const TRPTableItemInfo* outer = cell ? cell->GetTable() : nullptr;
  return outer && outer->IsHeldByEditor();
}

bool TRPTableItemInfo::RunInClosedCell(const std::function<void()>& edit) {
  auto* cell = dynamic_cast<TRPTableCellData*>(FRows->MainRPData);
  TRPTableItemInfo* outer = cell ? cell->GetTable() : nullptr;
  // False lets the caller run the edit directly: there is no outer table, no editor holds it, or
  // the cell has no position in it (row stays -1).
  if (!outer || !outer->IsHeldByEditor()) return false;
  int32_t row = -1, col = -1;
  outer->GetCellPosition(cell, row, col);
  if (row < 0) return false;
  // The outer table may itself lie in a closed cell: its operation opens that one first.
  outer->RunEditorOperation([&] { outer->EditCellContent(*cell, row, col, edit); });
  return true;
}

void TRPTableItemInfo::EditCellContent(TRPTableCellData& cell, int32_t row, int32_t col,
                                       const std::function<void()>& edit) {
  // A negative item number means the table is not in a document: PrepareChange then gives 0 and
  // CompleteChange does nothing.
  const int32_t itemNo = GetItemNo();
  const int32_t saved = PrepareChange(itemNo);
  BeginUpdateGroup();
  {
    // The group closes even when the edit raises; the steps after the block are then skipped.
    const TScopeExit leaveGroup([this] { EndUpdateGroup(); });
    if (std::unique_ptr<IRPTableTemporalEditor> editor = CreateTemporalEditor())
      editor->RunOnCell(cell, row, col, edit);
    else
      edit();
  }
  Changed();
  // Completion gets back exactly the value PrepareChange returned, after Changed has updated the
  // table.
  CompleteChange(itemNo, saved);
  RestartSpelling();
  NotifyChange();
}

int32_t TRPTableItemInfo::PrepareChange(int32_t itemNo) const {
  IRPTableEditHost* host = FindEditHost();
  // Gives 0 without a host or with a negative item number; that value is only handed back to
  // CompleteChange.
  return host && itemNo >= 0 ? host->PrepareChange(itemNo) : 0;
}

void TRPTableItemInfo::CompleteChange(int32_t itemNo, int32_t saved) const {
  if (IRPTableEditHost* host = FindEditHost(); host && itemNo >= 0) host->CompleteChange(itemNo, saved);
}

void TRPTableItemInfo::RestartSpelling() {
  TCustomRPData* data = FRows->MainRPData;
  // Live spelling restarts from this table's item, only when the main data exists and the table is
  // in a document.
  if (const int32_t itemNo = GetItemNo(); data && itemNo >= 0) data->LiveSpellingResetFrom(*data, itemNo, 0);
}

std::unique_ptr<IRPTableTemporalEditor> TRPTableItemInfo::CreateTemporalEditor() {
  IRPTableEditHost* host = FindEditHost();
  return host ? host->CreateTemporalEditor(*this) : nullptr;
}

bool TRPTableItemInfo::CanEditCell(int32_t row, int32_t col, bool automatic) {
  // Starting at true lets a handler that leaves the flag untouched allow the edit.
  bool allowEdit = true;
  // A handler that raised, changed the document or closed its control refuses.
  if (!TRPProgramGate::AskFor(FRows->MainRPData, {OnCellEditing, *this, row, col, automatic, allowEdit})) return false;
  return allowEdit;
}

void TRPTableItemInfo::BeforePropertyChange() {
  // Calls nest through the counter; only the outermost Before clears rptsInDocument, and calls
  // must pair with AfterPropertyChange or the flag stays cleared.
  if (FPropertyChanges++ > 0) return;
  FWasInDocument = (FStates & rptsInDocument) != 0;
  FStates = static_cast<TRPTableStates>(FStates & ~rptsInDocument);
}

void TRPTableItemInfo::AfterPropertyChange() {
  if (--FPropertyChanges > 0) return;
  // The flag comes back only if it was set at the outermost Before, and Changed runs once per
  // outermost pair.
  if (FWasInDocument) FStates = static_cast<TRPTableStates>(FStates | rptsInDocument);
  Changed();
}

// --- Undoable cell attributes -----------------------------------------------------------------

void TRPTableItemInfo::SetCellBestWidthEx(int32_t itemNo, TRPHTMLLength value, int32_t row, int32_t col) {
  SetCellIntPropertyByName(itemNo, "BestWidth", value, row, col, true, true);
}

void TRPTableItemInfo::SetCellBestHeightEx(int32_t itemNo, int32_t value, int32_t row, int32_t col) {
  SetCellIntPropertyByName(itemNo, "BestHeight", value, row, col, true, false);
}

void TRPTableItemInfo::SetCellBackgroundImageFileNameEx(int32_t itemNo, const AnsiString& value, int32_t row,
                                                        int32_t col) {
  SetCellStrPropertyByName(itemNo, "BackgroundImageFileName", value, row, col);
}

void TRPTableItemInfo::SetCellHintEx(int32_t itemNo, const AnsiString& value, int32_t row, int32_t col) {
  SetCellStrPropertyByName(itemNo, "Hint", value, row, col);
}

void TRPTableItemInfo::SetCellVisibleBorders(bool left, bool top, bool right, bool bottom, int32_t row, int32_t col) {
  // Item number -1 makes the Ex form note the change under the table's own item number.
  SetCellVisibleBordersEx(-1, left, top, right, bottom, row, col);
}

void TRPTableItemInfo::SetCellVisibleBordersEx(int32_t itemNo, bool left, bool top, bool right, bool bottom,
                                               int32_t row, int32_t col) {
  TRPBooleanRect& borders = GetCell(row, col)->VisibleBorders;
  // Equal values return before ChangeProperty, so no note and no change bracket arise.
  if (borders.IsEqualToValues(left, top, right, bottom)) return;
  ChangeProperty([&](IRPTableEditHost* host) {
    if (host)
      host->NoteVisibleBorders(itemNo < 0 ? GetItemNo() : itemNo, row, col, borders.Left, borders.Top, borders.Right,
                               borders.Bottom);
    borders.SetValues(left, top, right, bottom);
  });
}

void TRPTableItemInfo::SetCellBackgroundImage(const TGraphic* graphic, int32_t row, int32_t col) {
  TRPTableCellData& cell = *GetCell(row, col);
  // Only the very same graphic object is skipped; an equal but distinct picture still goes through
  // the change.
  if (graphic == cell.GetBackgroundImage()) return;
  ChangeProperty([&](IRPTableEditHost* host) {
    if (host) {
      // The old picture is offered to the host, which may keep it and leave `old` empty; otherwise
      // it is put back for SetBackgroundImage to replace.
      std::unique_ptr<TGraphic> old = cell.TakeBackgroundImage();
      host->NoteBackgroundImage(GetItemNo(), row, col, old);
      // Without a record the old picture is simply replaced.
      if (old) cell.PutBackgroundImage(std::move(old));
    }
    cell.SetBackgroundImage(graphic);
  });
}

void TRPTableItemInfo::SetBackgroundImage(const TGraphic* graphic) {
  if (graphic == GetBackgroundImage()) return;
  ChangeProperty([&](IRPTableEditHost* host) {
    if (host) {
      std::unique_ptr<TGraphic> old = TakeBackgroundImage();
      host->NoteBackgroundImage(GetItemNo(), -1, -1, old);
      if (old) PutBackgroundImage(std::move(old));
    }
    FBackground.SetImage(graphic);
  });
}

// --- Commands on cells ------------------------------------------------------------------------

bool TRPTableItemInfo::HasSelectedCells() const {
  // Stops at the first selected cell, skipping grid positions that hold no cell.
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
    for (int32_t c = 0; c < FRows->GetColCount(); ++c)
      if (const TRPTableCellData* cell = GetCell(r, c); cell && cell->Selected) return true;
  return false;
}

void TRPTableItemInfo::ApplyToCells(int32_t command, int32_t parameter, bool selectedOnly) {
  RunEditorOperation([&] {
    // These checks run inside the operation, after any enclosing cell has been opened.
    if ((Options & rptoEditing) == 0) return;
    if (selectedOnly && (!HasSelectedCells() || !CanEditorChange())) return;
    // The cell edited in place gets its content back for the command, and is edited again after.
    SaveAndDestroyInplaceEditor();
    const TScopeExit reopen([this] { ReopenInplaceEditor(); });
    const int32_t itemNo = GetItemNo();
    // A whole-table run neither prepares nor completes a change nor notifies; only a
    // selected-cells run brackets itself so.
    const int32_t saved = selectedOnly ? PrepareChange(itemNo) : 0;
    // The cells' steps form one undo step of their own also when the caller opened none
    // (joining the caller's group when it has one open).
    BeginUpdateGroup();
    bool changed = false;
    {
      const TScopeExit leaveGroup([this] { EndUpdateGroup(); });
      if (std::unique_ptr<IRPTableTemporalEditor> editor = CreateTemporalEditor())
        for (int32_t r = 0; r < FRows->GetRowCount() && GetItemNo() >= 0; ++r)
          for (int32_t c = 0; c < FRows->GetColCount() && GetItemNo() >= 0; ++c) {
            TRPTableCellData* cell = GetCell(r, c);
            if (!cell || (selectedOnly && !cell->Selected) || !CanEditCell(r, c, true)) continue;
            // The handler may have taken the table out of its document (the loops end) or the
            // cell out of the table.
            if (GetItemNo() < 0 || GetCell(r, c) != cell) continue;
            // One cell reporting a change is enough for Changed to run once after the loops.
            if (editor->ApplyToCell(*cell, r, c, command, parameter)) changed = true;
          }
    }
    if (changed) Changed();
    // Commands 1, 3 and 5 restart spelling even when no cell changed.
    if (command == 1 || command == 3 || command == 5) RestartSpelling();
    if (!selectedOnly) return;
    // A selected-cells run notifies even when nothing changed, but completes the change only when
    // something did.
    if (changed) CompleteChange(itemNo, saved);
    NotifyChange();
  });
}

bool TRPTableItemInfo::CanClearSelectedCells() const {
  if ((Options & rptoEditing) == 0) return false;
  // Outside an editor any editable table can clear, even with nothing selected; inside one, a
  // selected cell whose HasNoDeleteProtection() is false forbids it.
  if (!IsInEditor()) return true;
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
    for (int32_t c = 0; c < FRows->GetColCount(); ++c)
      if (const TRPTableCellData* cell = GetCell(r, c); cell && cell->Selected && !cell->HasNoDeleteProtection())
        return false;
  return true;
}

void TRPTableItemInfo::ClearSelectedCells() {
  RunEditorOperation([&] {
    if (!HasSelectedCells() || !CanEditorChange()) return;
    TRPIntegerList rows, cols;
    // The positions are gathered first, asking each selected cell's handler, so that no cell is
    // cleared until all have answered.
    for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
      for (int32_t c = 0; c < FRows->GetColCount(); ++c)
        if (const TRPTableCellData* cell = GetCell(r, c); cell && cell->Selected && CanEditCell(r, c, true)) {
          rows.Add(r);
          cols.Add(c);
        }
    // The handlers may have taken the table out of its document, or changed its grid under
    // the cells they let go: then nothing is cleared.
    if (rows.Count() == 0 || GetItemNo() < 0) return;
    // Every gathered position must still hold a selected cell; one that does not cancels the whole
    // clear.
    for (int32_t i = 0; i < rows.Count(); ++i)
      if (const TRPTableCellData* cell = GetCell(rows[i], cols[i]); !cell || !cell->Selected) return;
    SaveAndDestroyInplaceEditor();
    const int32_t itemNo = GetItemNo();
    const int32_t saved = PrepareChange(itemNo);
    BeginUpdateGroup();
    {
      const TScopeExit leaveGroup([this] { EndUpdateGroup(); });
      const TSpellingBracket spelling(*this);
      // The notes may be absent; ClearCells then gets no record, and the bracket is given the null
      // pointer as well.
      IRPTableGridNotes* notes = GetGridNotes();
      const TRPTableNotesBracket bracket(notes);
      // rows[i] and cols[i] together name one cell to clear.
      FRows->ClearCells(notes ? notes->CellsClear(rows, cols) : nullptr, rows, cols);
      Changed();
    }
    CompleteChange(itemNo, saved);
    RestartSpelling();
    NotifyChange();
    ReopenInplaceEditor();
  });
}
