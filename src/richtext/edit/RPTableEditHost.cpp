/*
 * Turns what the tables in an editor's document ask for into edits of that document and steps of
 * its undo list. Property changes go through RunPropertyChange, which counts them so that each
 * property method can open its undo group, and then removes an empty group, repaints and announces
 * the change. Structural steps arrive as grid notes: GetGridNotes stores the table's item number
 * in FItemNo, and every later note records against it, so it must be called before the notes.
 * BeginOperation and EndOperation bracket those notes with item terminators. FUpdateGroups
 * postpones the change notice while an update group is open.
 */
#include "richtext/edit/RPTableEditHost.h"

#include <cassert>

#include "platform/base/ScopeExit.h"
#include "platform/base/Sound.h"
#include "richtext/edit/RPERPData.h"
#include "richtext/edit/RPTableTemporalEditor.h"
#include "richtext/edit/RPTableUndoRecords.h"
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/table/RPTableItem.h"

// Each hook is set only when empty, so a hook installed earlier stays and calling this again does
// nothing.
void RegisterTableEditing() {
  TRPTableHooks& hooks = RPTableHooks();
  if (!hooks.FindEditHost)
    hooks.FindEditHost = [](TCustomRPData& data) -> IRPTableEditHost* {
      // Only editable document data has an edit host; a table in any other document data gets
      // nullptr and so nothing is recorded for it.
      auto* editData = dynamic_cast<TRPEditRPData*>(&data);
      return editData ? &editData->TableEditHost() : nullptr;
    };
  if (!hooks.Beep) hooks.Beep = [] { MessageBeep(0); };
}

// --- Properties ------------------------------------------------------------------------------

void TRPTableEditHost::RunPropertyChange(const std::function<void()>& change) {
  // The whole change runs as one call on the control, so a nested call's changes are announced
  // once, when the outermost call ends.
  RunOperation([&] {
    {
      ++FPropertyChanges;
      // The scope guard lowers the counter even if the change throws, so BeginPropertyStep's check
      // cannot stay satisfied after the change is over.
      const TScopeExit done([this] { --FPropertyChanges; });
      change();
    }
    // A change that recorded nothing would leave an empty group on the list; it is dropped before
    // the repaint.
    FData.UndoList->RemoveEmptyLastGroup();
    FData.InvalidateControl();
    // Inside an update group the operation that opened it announces the change once it is done,
    // for example one notice for a drag that sized many cells.
    if (FUpdateGroups == 0) FData.NotifyChange();
  });
}

void TRPTableEditHost::BeginPropertyStep() {
  assert(FPropertyChanges > 0 && "a property of a table changes only through RunPropertyChange");
  // Each property record opens, or in group mode joins, a group of kind rpukModifyItem.
  FData.BeginUndoGroup(rpukModifyItem, true);
}

void TRPTableEditHost::ModifyItemIntProperty(int32_t itemNo, TPersistent& object, const AnsiString& name, int32_t value,
                                             bool affectsSize, bool affectsWidth, int32_t row, int32_t col) {
  BeginPropertyStep();
  // A negative row marks a property of the table itself: no object is passed and an item record is
  // used. Otherwise a cell record is used and gets the row and column.
  if (row < 0) {
    FData.ModifyItemIntProperty(itemNo, nullptr, name, value, affectsSize, affectsWidth,
                                &TRPUndoModifyItemIntProperty::Create);
  } else if (auto* record = static_cast<TRPUndoModifyCellIntProperty*>(FData.ModifyItemIntProperty(
                 itemNo, &object, name, value, affectsSize, affectsWidth, &TRPUndoModifyCellIntProperty::Create))) {
    record->Row = row;
    record->Col = col;
  }
}

void TRPTableEditHost::ModifyItemStrProperty(int32_t itemNo, TPersistent& object, const AnsiString& name,
                                             const AnsiString& value, int32_t row, int32_t col) {
  BeginPropertyStep();
  if (row < 0) {
    FData.ModifyItemStrProperty(itemNo, nullptr, name, value, false, false, &TRPUndoModifyItemStrProperty::Create);
  } else if (auto* record = static_cast<TRPUndoModifyCellStrProperty*>(FData.ModifyItemStrProperty(
                 itemNo, &object, name, value, false, false, &TRPUndoModifyCellStrProperty::Create))) {
    record->Row = row;
    record->Col = col;
  }
}

void TRPTableEditHost::ModifyItemIntProperties(int32_t itemNo, TPersistent& object, bool affectsSize, bool affectsWidth,
                                               const std::vector<std::pair<AnsiString, int32_t>>& values, int32_t row,
                                               int32_t col) {
  BeginPropertyStep();
  if (row < 0) {
    FData.ModifyItemIntProperties(itemNo, nullptr, affectsSize, affectsWidth, values,
                                  &TRPUndoModifyItemIntProperties::Create);
  } else if (auto* record = static_cast<TRPUndoModifyCellIntProperties*>(FData.ModifyItemIntProperties(
                 itemNo, &object, affectsSize, affectsWidth, values, &TRPUndoModifyCellIntProperties::Create))) {
    record->Row = row;
    record->Col = col;
  }
}

void TRPTableEditHost::NoteVisibleBorders(int32_t itemNo, int32_t row, int32_t col, bool left, bool top, bool right,
                                          bool bottom) {
  BeginPropertyStep();
  // The fields are set only when a record was added; with no record nothing is kept.
  if (auto* record = AddTableUndoRecord<TRPUndoModifyVisibleBorders>(FData, itemNo, false, false)) {
    record->Row = row;
    record->Col = col;
    record->Left = left;
    record->Top = top;
    record->Right = right;
    record->Bottom = bottom;
  }
}

void TRPTableEditHost::NoteBackgroundImage(int32_t itemNo, int32_t row, int32_t col, std::unique_ptr<TGraphic>& old) {
  BeginPropertyStep();
  if (auto* record = AddTableUndoRecord<TRPUndoModifyBackgroundImage>(FData, itemNo, false, false)) {
    record->Row = row;
    record->Col = col;
    // The old picture moves into the record, which then owns it and leaves the caller's pointer
    // empty. When no record is made, the picture stays with the caller.
    record->Image = std::move(old);
  }
}

// --- Around a table operation ------------------------------------------------------------------

void TRPTableEditHost::RunOperation(const std::function<void()>& operation) { RunAsCall(FData.Control(), operation); }

IRPTableGridNotes* TRPTableEditHost::GetGridNotes(int32_t itemNo) {
  // Notes need both a table index and a list that records. FItemNo stays set for all the notes
  // that follow, until the next call.
  if (itemNo < 0 || !FData.GetActiveUndoList()) return nullptr;
  FItemNo = itemNo;
  return this;
}

bool TRPTableEditHost::CanChange() { return FData.CanChange(); }

// A limit of 0 turns recording off even when a list exists.
bool TRPTableEditHost::IsUndoRecorded() const { return FData.UndoList && FData.UndoList->Limit != 0; }

// Must be paired with EndUpdateGroup. The counter is what lets RunPropertyChange leave the change
// notice to the operation.
void TRPTableEditHost::BeginUpdateGroup() {
  FData.BeginUndoGroup(rpukModifyItem, true);
  FData.SetUndoGroupMode(true);
  ++FUpdateGroups;
}

void TRPTableEditHost::EndUpdateGroup() {
  FData.SetUndoGroupMode(false);
  // An update group that recorded nothing is dropped, just as after a single property change.
  FData.UndoList->RemoveEmptyLastGroup();
  --FUpdateGroups;
}

void TRPTableEditHost::NotifyChange() { FData.NotifyChange(); }

// Without a canvas or style sheet nothing is measured and 0 is returned; CompleteChange then skips
// as well, so the saved value is never used.
int32_t TRPTableEditHost::PrepareChange(int32_t itemNo) {
  int32_t width = 0;
  if (FData.GetCanvas() && FData.GetStyleSheet()) FData.PrepareItemChange(itemNo, width);
  return width;
}

void TRPTableEditHost::CompleteChange(int32_t itemNo, int32_t saved) {
  if (FData.GetCanvas() && FData.GetStyleSheet()) FData.CompleteItemChange(itemNo, saved);
}

std::unique_ptr<IRPTableTemporalEditor> TRPTableEditHost::CreateTemporalEditor(TRPTableItemInfo& table) {
  TRPUndoMultiCellsModify* record = nullptr;
  if (const int32_t itemNo = table.GetItemNo(); itemNo >= 0) {
    // The record gets a list of its own for the steps the hidden editor makes. A table outside the
    // document (negative index) or no recording gives the editor a null record.
    record = AddTableUndoRecord<TRPUndoMultiCellsModify>(FData, itemNo, true, true);
    if (record) record->List = std::make_unique<TRPUndoList>(&FData);
  }
  return std::make_unique<TRPTableTemporalEditor>(FData, record);
}

// --- Notes -----------------------------------------------------------------------------------

void TRPTableEditHost::BeginOperation() { FData.AddModifyItemTerminator(FItemNo, true); }

void TRPTableEditHost::EndOperation() { FData.AddModifyItemTerminator(FItemNo, false); }

void TRPTableEditHost::InsertTableRows(int32_t row, int32_t count) {
  if (auto* record = AddTableUndoRecord<TRPUndoInsertTableRows>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Count = count;
  }
}

void TRPTableEditHost::InsertTableCell(int32_t row, int32_t col) {
  if (auto* record = AddTableUndoRecord<TRPUndoInsertTableCell>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Col = col;
  }
}

void TRPTableEditHost::SpreadOverEmptyCells(int32_t row, int32_t col, int32_t colSpan) {
  if (auto* record = AddTableUndoRecord<TRPUndoSpreadOverEmptyCells>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Col = col;
    record->ColSpan = colSpan;
  }
}

void TRPTableEditHost::Span(int32_t row, int32_t col, bool isColSpan, int32_t oldSpan) {
  if (auto* record = AddTableUndoRecord<TRPUndoSpan>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Col = col;
    record->IsColSpan = isColSpan;
    record->OldSpan = oldSpan;
  }
}

void TRPTableEditHost::FreeEmptyCell(int32_t row, int32_t col, int32_t colCount, int32_t rowCount) {
  if (auto* record = AddTableUndoRecord<TRPUndoFreeEmptyCell>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Col = col;
    record->ColSpan = colCount;
    record->RowSpan = rowCount;
  }
}

void TRPTableEditHost::InsertEmptyCell(int32_t row, int32_t col, int32_t count, int32_t rowCount) {
  if (auto* record = AddTableUndoRecord<TRPUndoInsertEmptyCell>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Col = col;
    record->ColCount = count;
    record->RowCount = rowCount;
  }
}

void TRPTableEditHost::CellSplitHorz(int32_t row, int32_t col, int32_t atRow, int32_t oldBestHeight, bool divideSize) {
  if (auto* record = AddTableUndoRecord<TRPUndoCellSpitHorz>(FData, FItemNo, false, true)) {
    record->Row = row;
    record->Col = col;
    record->AtRow = atRow;
    record->OldBestHeight = oldBestHeight;
    record->DivideSize = divideSize;
  }
}

void TRPTableEditHost::CellSplitVert(int32_t row, int32_t col, int32_t atCol, int32_t oldBestWidth, bool divideSize) {
  if (auto* record = AddTableUndoRecord<TRPUndoCellSpitVert>(FData, FItemNo, true, true)) {
    record->Row = row;
    record->Col = col;
    record->AtCol = atCol;
    record->OldBestWidth = oldBestWidth;
    record->DivideSize = divideSize;
  }
}

TRPTableRowsHolder* TRPTableEditHost::DeleteRows(int32_t row, int32_t count) {
  // The record is returned as the holder the table hands the deleted rows to. It is nullptr when
  // nothing is recorded, and then no holder is offered.
  auto* record = AddTableUndoRecord<TRPUndoDeleteRows>(FData, FItemNo, true, true);
  if (!record) return nullptr;
  record->Row = row;
  record->Count = count;
  return record;
}

TRPTableCellsHolder* TRPTableEditHost::DeleteCols(int32_t col, int32_t count) {
  auto* record = AddTableUndoRecord<TRPUndoDeleteCols>(FData, FItemNo, true, true);
  if (!record) return nullptr;
  record->Col = col;
  record->Count = count;
  return record;
}

TRPTableCellsHolder* TRPTableEditHost::CellsClear(const TRPIntegerList& rows, const TRPIntegerList& cols) {
  // The row and column lists are copied into the record, so the caller's lists can change
  // afterwards.
  auto* record = AddTableUndoRecord<TRPUndoCellsClear>(FData, FItemNo, true, true);
  if (!record) return nullptr;
  record->RowList.Assign(rows);
  record->ColList.Assign(cols);
  return record;
}

TRPTableMergeHolder* TRPTableEditHost::Merge(int32_t row, int32_t col, int32_t colCount, int32_t rowCount,
                                             int32_t oldColSpan, int32_t oldRowSpan, TRPHTMLLength oldBestWidth) {
  // The old spans and best width are kept next to the new spans, so the record has the cell's
  // earlier shape.
  auto* record = AddTableUndoRecord<TRPUndoMerge>(FData, FItemNo, true, true);
  if (!record) return nullptr;
  record->Row = row;
  record->Col = col;
  record->NewColSpan = colCount;
  record->NewRowSpan = rowCount;
  record->OldColSpan = oldColSpan;
  record->OldRowSpan = oldRowSpan;
  record->OldBestWidth = oldBestWidth;
  return record;
}
