// The reversible steps of the grid's structural operations, each beside the step that
// takes it back. Rows and cells that a step takes out go to a holder (an undo record)
// with their objects intact, so that the reverse step puts the same objects back.
#include "richtext/table/RPTableRows.h"

#include <algorithm>

// Rows and cells moved into a holder are owned by it through their unique pointers.
TRPTableCellHolder::~TRPTableCellHolder() = default;
TRPTableRowsHolder::~TRPTableRowsHolder() = default;
TRPTableCellsHolder::~TRPTableCellsHolder() = default;
TRPTableMergeHolder::~TRPTableMergeHolder() = default;

// --- Taking entries out -----------------------------------------------------------------

// In place: taking every cell of a long row costs each one step, never a shift of the
// row's tail.
std::unique_ptr<TRPTableCellData> TRPTableRow::TakeCell(int32_t index) {
  // Release leaves the slot in the row and the entry count unchanged, so the caller either fills
  // the slot with PutCell or leaves it empty.
  return std::unique_ptr<TRPTableCellData>(static_cast<TRPTableCellData*>(Release(index).release()));
}

// Unlike TakeCell, the entry itself goes and the row gets one entry shorter. An empty slot yields
// null, which RemoveCols still stores so that RestoreCols puts an empty slot back.
std::unique_ptr<TRPTableCellData> TRPTableRow::ExtractEntry(int32_t index) {
  if (!GetItem(index)) {
    TList::Delete(index);
    return nullptr;
  }
  return std::unique_ptr<TRPTableCellData>(static_cast<TRPTableCellData*>(Detach(index).release()));
}

// The row object leaves the list with its cells still in it; RemoveRows then unlinks it from the
// grid.
std::unique_ptr<TRPTableRow> TRPTableRows::TakeRow(int32_t index) {
  return std::unique_ptr<TRPTableRow>(static_cast<TRPTableRow*>(Detach(index).release()));
}

// --- Rows and single cells --------------------------------------------------------------

void TRPTableRows::InsertRowsRaw(int32_t index, int32_t count) {
  // Each new row gets as many entries as the column count read here, before any insertion. Rows go
  // in at index, index+1 and so on, so they keep their order.
  const int32_t colCount = GetColCount();
  for (int32_t k = 0; k < count; ++k) InsertRow(index + k, colCount);
}

void TRPTableRows::DeleteRowsRaw(int32_t index, int32_t count) {
  // Each deletion shifts the next row up to index, so index 2 with count 3 removes the old rows 2,
  // 3 and 4. Nothing keeps them.
  for (int32_t k = 0; k < count; ++k) Delete(index);
}

// Pairs with DeleteCellRaw below; each changes one row's entry count by one.
void TRPTableRows::InsertCellRaw(int32_t row, int32_t col) { GetRow(row)->InsertCell(col); }

void TRPTableRows::DeleteCellRaw(int32_t row, int32_t col) { GetRow(row)->Delete(col); }

// --- Spans ------------------------------------------------------------------------------

void TRPTableRows::SpreadOverEmptyCells(int32_t row, int32_t col, int32_t colSpan) {
  // The slots the widened cell now covers are set to null. UnspreadOverEmptyCells later puts fresh
  // empty cells there, not the ones replaced here.
  TRPTableRow& cells = *GetRow(row);
  cells.GetItem(col)->SetColSpan(colSpan);
  for (int32_t c = col + 1; c < col + colSpan; ++c) cells.PutCell(c, nullptr);
}

// Reverse of SpreadOverEmptyCells: col 2 with colSpan 3 resets the span to 1 and fills slots 3 and
// 4 with new empty cells made for this row.
void TRPTableRows::UnspreadOverEmptyCells(int32_t row, int32_t col, int32_t colSpan) {
  TRPTableRow& cells = *GetRow(row);
  cells.GetItem(col)->SetColSpan(1);
  for (int32_t c = col + 1; c < col + colSpan; ++c) cells.PutCell(c, std::make_unique<TRPTableCellData>(&cells));
}

void TRPTableRows::SetSpan(int32_t row, int32_t col, int32_t value, bool isColSpan) {
  TRPTableCellData& cell = *GetCell(row, col);
  const int32_t old = isColSpan ? cell.GetColSpan() : cell.GetRowSpan();
  // An unchanged span records no note.
  if (old == value) return;
  // The notes, when present, get the old value before the cell changes.
  if (IRPTableGridNotes* notes = Notes()) notes->Span(row, col, isColSpan, old);
  if (isColSpan)
    cell.SetColSpan(value);
  else
    cell.SetRowSpan(value);
}

// --- Areas ------------------------------------------------------------------------------

void TRPTableRows::FreeCellsInArea(int32_t row, int32_t col, int32_t colCount, int32_t rowCount) {
  // Nulls each slot of the block without removing entries; colCount comes before rowCount.
  // CreateCellsInArea refills the same block with fresh cells.
  for (int32_t r = row; r < row + rowCount; ++r)
    for (int32_t c = col; c < col + colCount; ++c) GetRow(r)->PutCell(c, nullptr);
}

void TRPTableRows::CreateCellsInArea(int32_t row, int32_t col, int32_t colCount, int32_t rowCount) {
  for (int32_t r = row; r < row + rowCount; ++r) {
    TRPTableRow& cells = *GetRow(r);
    for (int32_t c = col; c < col + colCount; ++c) cells.PutCell(c, std::make_unique<TRPTableCellData>(&cells));
  }
}

// Inserts count empty entries at col in every row of the block, shifting the rest right.
// DeleteEntriesInArea removes the same number at col, so each undoes the other.
void TRPTableRows::InsertEmptyInArea(int32_t row, int32_t col, int32_t count, int32_t rowCount) {
  for (int32_t r = row; r < row + rowCount; ++r)
    for (int32_t k = 0; k < count; ++k) GetRow(r)->InsertEmpty(col);
}

void TRPTableRows::DeleteEntriesInArea(int32_t row, int32_t col, int32_t count, int32_t rowCount) {
  for (int32_t r = row; r < row + rowCount; ++r)
    for (int32_t k = 0; k < count; ++k) GetRow(r)->Delete(col);
}

// --- Splitting --------------------------------------------------------------------------

void TRPTableRows::UnsplitCellHorz(int32_t row, int32_t col, int32_t atRow, int32_t oldBestHeight) {
  // The upper cell's row span grows by the lower part's span (2 + 1 gives 3) and its saved
  // BestHeight comes back.
  TRPTableCellData& upper = *GetCell(row, col);
  upper.BestHeight = oldBestHeight;
  upper.SetRowSpan(upper.GetRowSpan() + GetCell(atRow, col)->GetRowSpan());
  // This comes after the lower cell's span was read, since this empties its slot.
  GetRow(atRow)->PutCell(col, nullptr);
}

// Same as UnsplitCellHorz, along the row: the left cell's column span absorbs the right part's
// span at atCol.
void TRPTableRows::UnsplitCellVert(int32_t row, int32_t col, int32_t atCol, int32_t oldBestWidth) {
  TRPTableCellData& left = *GetCell(row, col);
  left.BestWidth = oldBestWidth;
  left.SetColSpan(left.GetColSpan() + GetCell(row, atCol)->GetColSpan());
  GetRow(row)->PutCell(atCol, nullptr);
}

// --- Rows and columns taken out and put back ----------------------------------------------

void TRPTableRows::DetachCells(int32_t row, int32_t col, int32_t colCount, int32_t rowCount,
                               TRPTableCellHolder& holder) {
  // Only slots holding a cell hand items to the holder; covered slots are skipped. Callers run
  // this before the rows or entries leave the grid.
  for (int32_t r = row; r < row + rowCount; ++r)
    for (int32_t c = col; c < col + colCount; ++c)
      if (TRPTableCellData* cell = GetCell(r, c)) cell->DetachItems(holder);
}

// Reverse of DetachCells: each cell is linked to the row that holds it now, then takes its items
// back.
void TRPTableRows::AttachCells(int32_t row, int32_t col, int32_t colCount, int32_t rowCount) {
  for (int32_t r = row; r < row + rowCount; ++r) {
    TRPTableRow* cells = GetRow(r);
    for (int32_t c = col; c < col + colCount; ++c)
      if (TRPTableCellData* cell = cells->GetItem(c)) {
        cell->SetRow(cells);
        cell->AttachItems();
      }
  }
}

// Without a holder the rows are destroyed. With one, their cells' items are detached first. Then
// each row is taken at index while the next moves up, so holder->Rows lists them top to bottom.
void TRPTableRows::RemoveRows(int32_t index, int32_t count, TRPTableRowsHolder* holder) {
  if (!holder) {
    DeleteRowsRaw(index, count);
    return;
  }
  DetachCells(index, 0, GetColCount(), count, *holder);
  for (int32_t k = 0; k < count; ++k) {
    std::unique_ptr<TRPTableRow> row = TakeRow(index);
    row->SetRows(nullptr);
    holder->Rows.push_back(std::move(row));
  }
}

void TRPTableRows::RestoreRows(int32_t index, TRPTableRowList& list) {
  const auto count = static_cast<int32_t>(list.size());
  // Inserting from the last to the first at the same index pushes each earlier insert down, so [A,
  // B] gives A at index and B at index+1.
  for (int32_t k = count - 1; k >= 0; --k) InsertRowObject(index, std::move(list[static_cast<size_t>(k)]));
  list.clear();
  // Items are reattached only after every row is back in the list.
  AttachCells(index, 0, GetColCount(), count);
}

// Without a holder the entries are simply deleted. With one, each row gives up its block from
// right to left: index 1 with count 2 on two rows stores r0c2, r0c1, r1c2, r1c1, with null for
// empty slots.
void TRPTableRows::RemoveCols(int32_t index, int32_t count, TRPTableCellsHolder* holder) {
  if (!holder) {
    DeleteEntriesInArea(0, index, count, GetRowCount());
    return;
  }
  DetachCells(0, index, count, GetRowCount(), *holder);
  for (int32_t r = 0; r < GetRowCount(); ++r)
    for (int32_t c = index + count - 1; c >= index; --c) holder->Cells.push_back(GetRow(r)->ExtractEntry(c));
}

void TRPTableRows::RestoreCols(int32_t index, TRPTableCellList& list) {
  const int32_t rowCount = GetRowCount();
  // With no rows, nothing is restored and the list keeps its entries.
  if (rowCount == 0) return;
  // Entries per row: 4 held entries over 2 rows gives count 2, and row r takes list[2r] and
  // list[2r + 1].
  const auto count = static_cast<int32_t>(list.size()) / rowCount;
  // Each row's entries were taken from the last column to the first: inserting them in
  // that order at index puts the first one in front.
  for (int32_t r = 0; r < rowCount; ++r)
    for (int32_t k = 0; k < count; ++k)
      GetRow(r)->InsertCellObject(index, std::move(list[static_cast<size_t>(r * count + k)]));
  list.clear();
  AttachCells(0, index, count, rowCount);
}

// --- Clearing ---------------------------------------------------------------------------

void TRPTableRows::ClearCells(TRPTableCellsHolder* holder, const TRPIntegerList& rows, const TRPIntegerList& cols) {
  // rows and cols are parallel lists, one pair per cell. Without a holder the cell is emptied in
  // place and given one empty text item. With a holder, the cell object itself goes to the holder
  // and a fresh cell with its attributes, geometry and spans takes its slot.
  for (int32_t i = 0; i < rows.Count(); ++i) {
    TRPTableRow& cells = *GetRow(rows[i]);
    const int32_t col = cols[i];
    if (!holder) {
      TRPTableCellData& cell = *cells.GetItem(col);
      cell.Clear();
      cell.AddRawText(AnsiString(), 0, 0);
      continue;
    }
    // TakeCell leaves the slot in place, so the PutCell below fills the same position.
    std::unique_ptr<TRPTableCellData> old = cells.TakeCell(col);
    old->Deselect(false);
    auto fresh = std::make_unique<TRPTableCellData>(&cells);
    fresh->AssignAttributes(*old, true, 1, 1);
    fresh->CopyGeometry(*old);
    fresh->SetSpans(old->GetRowSpan(), old->GetColSpan());
    old->DetachItems(*holder);
    holder->Cells.push_back(std::move(old));
    cells.PutCell(col, std::move(fresh));
  }
}

void TRPTableRows::RestoreClearedCells(TRPTableCellList& list, const TRPIntegerList& rows, const TRPIntegerList& cols) {
  // Stops at the shorter of the position lists and the held cells.
  for (int32_t i = 0; i < rows.Count() && i < static_cast<int32_t>(list.size()); ++i) {
    TRPTableRow& cells = *GetRow(rows[i]);
    // The pointer is taken before the move, so the cell can reattach its items once it sits in the
    // row.
    TRPTableCellData* cell = list[static_cast<size_t>(i)].get();
    cells.PutCell(cols[i], std::move(list[static_cast<size_t>(i)]));
    cell->AttachItems();
  }
  list.clear();
}

// --- Merging ----------------------------------------------------------------------------

void TRPTableRows::DoMergeCells(int32_t topRow, int32_t leftCol, int32_t colCount, int32_t rowCount, bool setBestWidth,
                                TRPTableMergeHolder* holder) {
  // The target keeps its slot. Every other cell in the block appends any content it has to the
  // target and leaves an empty slot.
  TRPTableCellData* target = GetCell(topRow, leftCol);
  if (setBestWidth) target->BestWidth = GetBestWidthOfArea(topRow, leftCol, colCount, rowCount);
  // The folds describe only the latest merge. Each fold records the target's item count before the
  // append, which is where the cell's items begin, and whether the cell brought any items.
  FLastMergeFolds.clear();
  for (int32_t r = topRow; r < topRow + rowCount; ++r)
    for (int32_t c = leftCol; c < leftCol + colCount; ++c) {
      TRPTableCellData* cell = GetCell(r, c);
      if (!cell || cell == target) continue;
      const int32_t before = target->GetItemCount();
      const bool bringsItems = cell->HasContent(false);
      if (bringsItems) target->AppendItemsFrom(cell);
      FLastMergeFolds.push_back(TFold{cell, target, before, bringsItems});
      // Taken only after its items were appended. Without a holder the cell is destroyed at the
      // end of this iteration.
      std::unique_ptr<TRPTableCellData> taken = GetRow(r)->TakeCell(c);
      if (!holder) continue;
      taken->Selected = false;
      taken->DetachItems(*holder);
      // The count of items this cell added: a target going from 3 to 5 items gives 2, which
      // UnmergeCells moves back off the target's end.
      holder->Items.push_back(TRPTableMergeItem{r, c, std::move(taken), target->GetItemCount() - before});
    }
  target->SetSpans(rowCount, colCount);
}

// Matches the fold by pointer, then scans the grid for its target's current position. The place is
// empty if the cell is null, was not folded in the latest merge, or its target is no longer in the
// grid.
TRPCellItemPlace TRPTableRows::WhereLastMergeFolded(const TRPTableCellData* cell) const {
  const auto fold =
      std::find_if(FLastMergeFolds.begin(), FLastMergeFolds.end(), [cell](const TFold& f) { return f.Cell == cell; });
  if (!cell || fold == FLastMergeFolds.end()) return {};
  for (int32_t r = 0; r < GetRowCount(); ++r)
    for (int32_t c = 0; c < GetRow(r)->Count(); ++c)
      if (TRPTableCellData* into = GetCell(r, c); into && into == fold->Into)
        return TRPCellItemPlace{into, r, c, fold->ItemNo, fold->BroughtItems};
  return {};
}

void TRPTableRows::UnmergeCells(int32_t row, int32_t col, int32_t oldColSpan, int32_t oldRowSpan,
                                TRPHTMLLength oldBestWidth, std::vector<TRPTableMergeItem>& items) {
  TRPTableCellData& target = *GetCell(row, col);
  target.BestWidth = oldBestWidth;
  // Reverse order of merging: the last folded cell's items are the target's last ones, so peeling
  // from the end hands each cell its own items.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    TRPTableCellData* cell = item->Cell.get();
    GetRow(item->Row)->PutCell(item->Col, std::move(item->Cell));
    cell->AttachItems();
    // The cell's items are the last ItemCount ones of the merged cell, in their order.
    const int32_t first = target.GetItemCount() - item->ItemCount;
    // Detaching at first each time takes the next item, since later items move down; with 6 items
    // and ItemCount 2, item 4 is taken twice.
    for (int32_t k = 0; k < item->ItemCount; ++k) {
      AnsiString text;
      std::unique_ptr<TCustomRPItemInfo> moved = target.DetachItem(first, text);
      cell->AddItemAsIs(std::move(text), std::move(moved));
    }
  }
  items.clear();
  // Spans go back last, after every folded cell holds its slot again.
  target.SetSpans(oldRowSpan, oldColSpan);
}
