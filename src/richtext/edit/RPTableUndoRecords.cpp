// The table records' reverse steps: each makes its opposite record first, then changes
// the table.
#include "richtext/edit/RPTableUndoRecords.h"

#include "platform/base/ScopeExit.h"
#include "richtext/edit/RPTableTemporalEditor.h"
#include "richtext/model/RPException.h"
#include "richtext/table/RPTableItem.h"

// A number out of range or an item that is not a table throws errRPInvalidItemClass, so no step
// records an opposite or changes anything for a wrong item.
TRPTableItemInfo& RecordTable(TRPEditRPData& rpData, int32_t itemNo) {
  auto* table =
      itemNo >= 0 && itemNo < rpData.GetItemCount() ? dynamic_cast<TRPTableItemInfo*>(rpData.GetItem(itemNo)) : nullptr;
  if (!table) throw ERichPaneError(errRPInvalidItemClass);
  return *table;
}

namespace {

// The opposite record of record's own kind and flags.
template <typename T>
T* Opposite(const T& record, TRPEditRPData& rpData) {
  // The callers treat nullptr as no opposite recorded and still make their change.
  return AddTableUndoRecord<T>(rpData, record.ItemNo, record.AffectsWidth, record.AffectsSize);
}

// The opposite of a step whose reverse takes the same parameters: a copy of the record
// (in the list that the copy lies in) with the direction turned.
template <typename T>
T* ReversedCopy(const T& record, TRPEditRPData& rpData) {
  // The copy assignment overwrites Owner, so the new record's owner list is kept and put back
  // afterwards. With Forward flipped, a copy of an insert of 3 rows at row 2 deletes rows 2 to 4
  // when it plays.
  T* opposite = Opposite(record, rpData);
  if (!opposite) return nullptr;
  TRPUndoList* owner = opposite->Owner;
  *opposite = record;
  opposite->Owner = owner;
  opposite->Forward = !record.Forward;
  return opposite;
}

TRPTableCellData& CellAt(TRPTableItemInfo& table, int32_t row, int32_t col) {
  // Coordinates outside the grid, or a nullptr from GetCell, throw instead of returning a bad
  // reference.
  TRPTableCellData* cell = row >= 0 && row < table.Rows().GetRowCount() && col >= 0 && col < table.Rows().GetColCount()
                               ? table.GetCell(row, col)
                               : nullptr;
  if (!cell) throw ERichPaneError(errRPInvalidItemClass);
  return *cell;
}

// Cells may go: the live-spelling walk stands still and leaves the table's cells while a
// step runs; it goes on from where the document sends it after the group. Every step of the
// grid comes through here: the document counts it as a change (a paint whose handler took
// the step back sees it).
class TSpellingPause {
public:
  // The change is noted and spelling is paused before every cell is reported freed. The destructor
  // resumes it, even when the step throws.
  TSpellingPause(TRPEditRPData& rpData, TRPTableItemInfo& table) : FData(rpData) {
    FData.NoteChange();
    FData.PauseLiveSpelling();
    // Row by row as the grid holds them now: between two steps the rows may differ in
    // length, so the cells are not walked in reading order.
    const TRPTableRows& rows = table.Rows();
    for (int32_t r = 0; r < rows.GetRowCount(); ++r) {
      const TRPTableRow& row = *rows.GetRow(r);
      // Cells that GetItem returns as nullptr are skipped.
      for (int32_t c = 0; c < row.Count(); ++c)
        if (TRPTableCellData* cell = row.GetItem(c)) {
          for (int32_t i = 0; i < cell->GetItemCount(); ++i) FData.LiveSpellingItemFreed(*cell->GetItem(i));
          FData.LiveSpellingCellFreed(*cell);
        }
    }
  }
  ~TSpellingPause() { FData.ResumeLiveSpelling(); }
  // Copying is deleted, so ResumeLiveSpelling runs once for each pause.
  TSpellingPause(const TSpellingPause&) = delete;
  TSpellingPause& operator=(const TSpellingPause&) = delete;

private:
  TRPEditRPData& FData;
};

}  // namespace

// --- Properties of cells -----------------------------------------------------------------

TRPTableCellData& RecordCell(TRPEditRPData& rpData, int32_t itemNo, int32_t row, int32_t col) {
  return CellAt(RecordTable(rpData, itemNo), row, col);
}

void TRPUndoModifyVisibleBorders::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // A negative Row means the table's own borders; otherwise the cell's.
  TRPBooleanRect& borders = Row < 0 ? table.VisibleBorders : CellAt(table, Row, Col).VisibleBorders;
  // The opposite takes the current borders before SetValues overwrites them.
  if (auto* opposite = Opposite(*this, rpData)) {
    opposite->Row = Row;
    opposite->Col = Col;
    opposite->Left = borders.Left;
    opposite->Top = borders.Top;
    opposite->Right = borders.Right;
    opposite->Bottom = borders.Bottom;
  }
  borders.SetValues(Left, Top, Right, Bottom);
  table.Changed();
}

TRPUndoModifyBackgroundImage::~TRPUndoModifyBackgroundImage() = default;

void TRPUndoModifyBackgroundImage::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  TRPTableCellData* cell = Row < 0 ? nullptr : &CellAt(table, Row, Col);
  // The current image is taken out and handed to the opposite; when there is no opposite, it is
  // destroyed at the end of the method.
  std::unique_ptr<TGraphic> current = cell ? cell->TakeBackgroundImage() : table.TakeBackgroundImage();
  if (auto* opposite = Opposite(*this, rpData)) {
    opposite->Row = Row;
    opposite->Col = Col;
    opposite->Image = std::move(current);
  }
  // Image is moved into the cell or table, so this record no longer holds it after it plays.
  if (cell)
    cell->PutBackgroundImage(std::move(Image));
  else
    table.PutBackgroundImage(std::move(Image));
  table.Changed();
}

// --- Steps of the grid ---------------------------------------------------------------------

void TRPUndoInsertTableRows::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // The opposite is recorded before the change, while the grid still has its old shape.
  ReversedCopy(*this, rpData);
  // Spelling stays paused until the method ends, after table.Changed().
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().InsertRowsRaw(Row, Count);
  else
    table.Rows().DeleteRowsRaw(Row, Count);
  table.Changed();
}

void TRPUndoInsertTableCell::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  ReversedCopy(*this, rpData);
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().InsertCellRaw(Row, Col);
  else
    table.Rows().DeleteCellRaw(Row, Col);
  table.Changed();
}

void TRPUndoSpreadOverEmptyCells::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  ReversedCopy(*this, rpData);
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().SpreadOverEmptyCells(Row, Col, ColSpan);
  else
    table.Rows().UnspreadOverEmptyCells(Row, Col, ColSpan);
  table.Changed();
}

void TRPUndoSpan::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  TRPTableCellData& cell = CellAt(table, Row, Col);
  // The opposite's OldSpan is the span the cell has now in the chosen direction, so playing it
  // puts that span back.
  if (auto* opposite = Opposite(*this, rpData)) {
    opposite->Row = Row;
    opposite->Col = Col;
    opposite->IsColSpan = IsColSpan;
    opposite->OldSpan = IsColSpan ? cell.GetColSpan() : cell.GetRowSpan();
  }
  // A span is the grid's: the document counts it as a change.
  rpData.NoteChange();
  // Straight to the cell: the grid's SetSpan would note the change once more.
  if (IsColSpan)
    cell.SetColSpan(OldSpan);
  else
    cell.SetRowSpan(OldSpan);
  table.Changed();
}

void TRPUndoFreeEmptyCell::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  ReversedCopy(*this, rpData);
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().FreeCellsInArea(Row, Col, ColSpan, RowSpan);
  else
    table.Rows().CreateCellsInArea(Row, Col, ColSpan, RowSpan);
  table.Changed();
}

void TRPUndoInsertEmptyCell::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  ReversedCopy(*this, rpData);
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().InsertEmptyInArea(Row, Col, ColCount, RowCount);
  else
    table.Rows().DeleteEntriesInArea(Row, Col, ColCount, RowCount);
  table.Changed();
}

void TRPUndoCellSpitHorz::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // Joining back after this split needs the height the cell has before it.
  if (auto* opposite = ReversedCopy(*this, rpData); opposite && Forward)
    opposite->OldBestHeight = CellAt(table, Row, Col).BestHeight;
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().SplitCellHorz(Row, Col, AtRow, DivideSize);
  else
    table.Rows().UnsplitCellHorz(Row, Col, AtRow, OldBestHeight);
  table.Changed();
}

void TRPUndoCellSpitVert::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // Only a split (Forward) stores the cell's BestWidth before it; the opposite of an unsplit keeps
  // the OldBestWidth copied from this record.
  if (auto* opposite = ReversedCopy(*this, rpData); opposite && Forward)
    opposite->OldBestWidth = CellAt(table, Row, Col).BestWidth;
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().SplitCellVert(Row, Col, AtCol, DivideSize);
  else
    table.Rows().UnsplitCellVert(Row, Col, AtCol, OldBestWidth);
  table.Changed();
}

void TRPUndoDeleteRows::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // The fields are set one by one rather than copied. RemoveRows gets the opposite, which is
  // nullptr when nothing records, and RestoreRows puts back this record's Rows.
  TRPUndoDeleteRows* opposite = Opposite(*this, rpData);
  if (opposite) {
    opposite->Row = Row;
    opposite->Count = Count;
    opposite->Forward = !Forward;
  }
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().RemoveRows(Row, Count, opposite);
  else
    table.Rows().RestoreRows(Row, Rows);
  table.Changed();
}

void TRPUndoDeleteCols::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  TRPUndoDeleteCols* opposite = Opposite(*this, rpData);
  if (opposite) {
    opposite->Col = Col;
    opposite->Count = Count;
    opposite->Forward = !Forward;
  }
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().RemoveCols(Col, Count, opposite);
  else
    table.Rows().RestoreCols(Col, Cells);
  table.Changed();
}

void TRPUndoCellsClear::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // Same pattern as the row and column deletions: ClearCells gets the opposite, and
  // RestoreClearedCells puts back this record's Cells.
  TRPUndoCellsClear* opposite = Opposite(*this, rpData);
  if (opposite) {
    opposite->RowList.Assign(RowList);
    opposite->ColList.Assign(ColList);
    opposite->Forward = !Forward;
  }
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().ClearCells(opposite, RowList, ColList);
  else
    table.Rows().RestoreClearedCells(Cells, RowList, ColList);
  table.Changed();
}

void TRPUndoMerge::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  TRPUndoMerge* opposite = Opposite(*this, rpData);
  if (opposite) {
    opposite->Row = Row;
    opposite->Col = Col;
    opposite->NewRowSpan = NewRowSpan;
    opposite->NewColSpan = NewColSpan;
    opposite->OldRowSpan = OldRowSpan;
    opposite->OldColSpan = OldColSpan;
    opposite->OldBestWidth = OldBestWidth;
    opposite->Forward = !Forward;
    // For example, a 1 by 1 cell of width 80 merged into 2 by 3 gives an opposite with OldRowSpan
    // 1, OldColSpan 1 and OldBestWidth 80.
    if (Forward) {
      // Unmerging after this merge gives the cell what it has before it.
      const TRPTableCellData& target = CellAt(table, Row, Col);
      opposite->OldRowSpan = target.GetRowSpan();
      opposite->OldColSpan = target.GetColSpan();
      opposite->OldBestWidth = target.BestWidth;
    }
  }
  const TSpellingPause spelling(rpData, table);
  if (Forward)
    table.Rows().DoMergeCells(Row, Col, NewColSpan, NewRowSpan, true, opposite);
  else
    table.Rows().UnmergeCells(Row, Col, OldColSpan, OldRowSpan, OldBestWidth, Items);
  table.Changed();
}

// --- Changes made inside cells -----------------------------------------------------------------

namespace {

// The document of the editor that has the cell (row, col) of the table at itemNo open,
// when no editor is open inside that one; else nullptr.
TRPEditRPData* OpenCellDocument(TRPEditRPData& rpData, int32_t itemNo, int32_t row, int32_t col) {
  // The result is nullptr unless the table at itemNo has an in-place editor open on exactly (row,
  // col) and that editor has no editor of its own open.
  auto* table =
      itemNo >= 0 && itemNo < rpData.GetItemCount() ? dynamic_cast<TRPTableItemInfo*>(rpData.GetItem(itemNo)) : nullptr;
  IRPTableInplaceEditor* editor = table ? table->GetInplaceEditor() : nullptr;
  if (!editor || table->GetEditedRow() != row || table->GetEditedCol() != col || editor->Control().GetInplaceEditor())
    return nullptr;
  return dynamic_cast<TRPEditRPData*>(&editor->Data());
}

// Plays the groups on the open cell's document; its own lists stand aside meanwhile.
void PlayOnOpenCell(TRPEditRPData& cellData, TRPUndoList& list, bool redo, TRPUndoList* collect) {
  // The cell editor's lists are set aside and empty lists of the same limits stand in, as
  // PlayRecordedGroups needs. The guard puts them back even when the play throws.
  std::unique_ptr<TRPUndoList> ownUndo = std::move(cellData.UndoList);
  std::unique_ptr<TRPRedoList> ownRedo = std::move(cellData.RedoList);
  const TScopeExit restore([&] {
    cellData.UndoList = std::move(ownUndo);
    cellData.RedoList = std::move(ownRedo);
  });
  cellData.UndoList = std::make_unique<TRPUndoList>(&cellData);
  cellData.RedoList = std::make_unique<TRPRedoList>(&cellData);
  cellData.UndoList->Limit = ownUndo->Limit;
  cellData.RedoList->Limit = ownRedo->Limit;
  PlayRecordedGroups(cellData, list, list.Count(), redo, collect);
}

}  // namespace

bool TRPUndoCellModify::KeepsInplaceEditor(TRPEditRPData& rpData) const {
  return OpenCellDocument(rpData, ItemNo, Row, Col) != nullptr;
}

void TRPUndoCellModify::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  TRPTableCellData& cell = CellAt(table, Row, Col);
  // The open editor is looked for only when there are groups to play.
  TRPEditRPData* open = List ? OpenCellDocument(rpData, ItemNo, Row, Col) : nullptr;
  // Steps recorded on other items than the cell holds play nowhere: the undo list's error.
  if (List && !RecordedGroupsFit(*List, 0, List->Count(), open ? open->GetItemCount() : cell.GetItemCount()))
    throw ERichPaneError(errRPItemIndexOutOfBounds);
  // The opposite is made only after the check, so a failing check records nothing. Its fresh List,
  // owned by rpData, collects the groups the play records.
  TRPUndoCellModify* opposite = AddTableUndoRecord<TRPUndoCellModify>(rpData, ItemNo, true, true);
  if (opposite) {
    opposite->Row = Row;
    opposite->Col = Col;
    opposite->IsRedo = !IsRedo;
    opposite->CaretItemNo = CaretItemNo;
    opposite->CaretOffs = CaretOffs;
    opposite->List = std::make_unique<TRPUndoList>(&rpData);
  }
  // An open cell plays in its editor. Otherwise a temporal editor without a record plays on the
  // cell's items. With no List, nothing plays and only the opposite and Changed follow.
  if (open) {
    PlayOnOpenCell(*open, *List, IsRedo, opposite ? opposite->List.get() : nullptr);
  } else if (List) {
    TRPTableTemporalEditor editor(rpData, nullptr);
    editor.PlayOnCell(cell, *List, List->Count(), IsRedo, opposite ? opposite->List.get() : nullptr);
  }
  table.Changed();
}

bool TRPUndoMultiCellsModify::NeedsFullFormatBefore(TRPEditRPData& rpData) {
  const auto* table = ItemNo >= 0 && ItemNo < rpData.GetItemCount()
                          ? dynamic_cast<const TRPTableItemInfo*>(rpData.GetItem(ItemNo))
                          : nullptr;
  // The width is 0 when ItemNo is not a table. For example, width 600 against a document width of
  // 600 asks for a full format before.
  OldWidth = table ? table->GetWidth() : 0;
  return OldWidth >= rpData.DocumentWidth;
}

bool TRPUndoMultiCellsModify::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  const auto* table = ItemNo >= 0 && ItemNo < rpData.GetItemCount()
                          ? dynamic_cast<const TRPTableItemInfo*>(rpData.GetItem(ItemNo))
                          : nullptr;
  const int32_t width = table ? table->GetWidth() : 0;
  // This is true only when the width changed and now exceeds the document: 500 to 700 with a
  // document of 600 gives true, and 700 to 700 gives false.
  return width != OldWidth && width > rpData.DocumentWidth;
}

void TRPUndoMultiCellsModify::Undo(TRPEditRPData& rpData) {
  TRPTableItemInfo& table = RecordTable(rpData, ItemNo);
  // Every cell's steps are checked against the cell before any plays.
  if (List)
    for (int32_t k = 0, first = 0; k < RowList.Count() && k < ColList.Count() && k < CountList.Count(); ++k) {
      // Cell k's groups are the slice of List that follows the earlier cells' counts: CountList
      // [2, 1] checks groups 0 and 1, then group 2. Every slice is checked before anything plays.
      if (!RecordedGroupsFit(*List, first, CountList[k], CellAt(table, RowList[k], ColList[k]).GetItemCount()))
        throw ERichPaneError(errRPItemIndexOutOfBounds);
      first += CountList[k];
    }
  TRPUndoMultiCellsModify* opposite = AddTableUndoRecord<TRPUndoMultiCellsModify>(rpData, ItemNo, true, true);
  if (opposite) {
    opposite->IsRedo = !IsRedo;
    opposite->List = std::make_unique<TRPUndoList>(&rpData);
  }
  // One hidden editor serves every cell in turn.
  TRPTableTemporalEditor editor(rpData, nullptr);
  // The entries are used front to back. PlayOnCell takes the first count groups of List each time,
  // so each slice lines up with its entry; the loop stops when the shortest list runs out.
  while (RowList.Count() > 0 && ColList.Count() > 0 && CountList.Count() > 0) {
    const int32_t row = RowList[0], col = ColList[0], count = CountList[0];
    TRPTableCellData& cell = CellAt(table, row, col);
    if (List) {
      // made is the number of opposite groups this cell's play recorded, and it becomes the
      // opposite's count for the cell, keeping its lists parallel.
      const int32_t made = editor.PlayOnCell(cell, *List, count, IsRedo, opposite ? opposite->List.get() : nullptr);
      if (opposite) {
        opposite->RowList.Add(row);
        opposite->ColList.Add(col);
        opposite->CountList.Add(made);
      }
    }
    RowList.Delete(0);
    ColList.Delete(0);
    CountList.Delete(0);
  }
  table.Changed();
}

// --- Handing a cell editor's lists over --------------------------------------------------------

void HandOverCellUndo(TRPEditRPData& host, int32_t itemNo, int32_t row, int32_t col, TRPEditRPData& editor) {
  // The undo list is handled first, then the redo list; each becomes one TRPUndoCellModify step in
  // the host's matching list.
  for (const bool redo : {false, true}) {
    std::unique_ptr<TRPUndoList> editorList =
        redo ? std::unique_ptr<TRPUndoList>(std::move(editor.RedoList)) : std::move(editor.UndoList);
    // The editor goes on with an empty list of the same limit.
    if (redo)
      editor.RedoList = std::make_unique<TRPRedoList>(&editor);
    else
      editor.UndoList = std::make_unique<TRPUndoList>(&editor);
    (redo ? static_cast<TRPUndoList&>(*editor.RedoList) : *editor.UndoList).Limit = editorList->Limit;
    TRPUndoList& hostList = redo ? static_cast<TRPUndoList&>(*host.RedoList) : *host.UndoList;
    // An empty editor list, or a host that refuses the group (limit 0), records nothing; the
    // editor's list is then destroyed with its groups at the end of the pass.
    if (editorList->Count() == 0 || !hostList.BeginGroup(rpukModifyItem, {}, 0, itemNo)) {
      hostList.RemoveEmptyLastGroup();
      continue;
    }
    auto record = std::make_unique<TRPUndoCellModify>();
    record->ItemNo = itemNo;
    record->Row = row;
    record->Col = col;
    record->IsRedo = redo;
    // An empty editor gives a caret of item 0, offset 0.
    record->CaretItemNo = editor.GetItemCount() > 0 ? editor.GetCaretItemNo() : 0;
    record->CaretOffs = editor.GetItemCount() > 0 ? editor.GetCaretOffset() : 0;
    // The groups answer to the host's document from now on.
    editorList->AnswerTo(&host);
    record->List = std::move(editorList);
    // AddInfo sets the record's owner and points it at the host's document.
    hostList.AddInfo(std::move(record));
  }
}
