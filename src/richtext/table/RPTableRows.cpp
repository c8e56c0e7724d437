/*
 * Holds a table's grid as rows that own their cells, with each row and cell pointing back at its
 * owner. GetMainCell finds the cell behind a covered position: the cover index answers first, and
 * a walk checks or replaces that answer. A walk that NoteWalk judges costly makes the index be
 * rebuilt. The column queries feed layout from single-column cells, and the formatting info holds
 * one layout's results.
 */
#include "richtext/table/RPTableRows.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64_t> MainCellStepCount{0};
}  // namespace

// --- TRPTableRow ------------------------------------------------------------------------

TRPTableRow::TRPTableRow(int32_t colCount, TRPTableRows* rows) : FRows(rows) {
  SetCapacity(colCount);
  for (int32_t i = 0; i < colCount; ++i) AddCell();
}

// nullptr for a row that belongs to no grid.
TCustomRPData* TRPTableRow::GetParentRPData() const { return FRows ? FRows->MainRPData : nullptr; }

TRPTableCellData* TRPTableRow::AddCell() {
  auto cell = std::make_unique<TRPTableCellData>(this);
  TRPTableCellData* result = cell.get();
  Add(std::move(cell));
  return result;
}

TRPTableCellData* TRPTableRow::InsertCell(int32_t index) {
  auto cell = std::make_unique<TRPTableCellData>(this);
  TRPTableCellData* result = cell.get();
  Insert(index, std::move(cell));
  return result;
}

void TRPTableRow::PutCell(int32_t index, std::unique_ptr<TRPTableCellData> cell) {
  // A nullptr cell is stored as a covered position.
  if (cell) cell->SetRow(this);
  Put(index, cell.release());
}

void TRPTableRow::InsertCellObject(int32_t index, std::unique_ptr<TRPTableCellData> cell) {
  if (cell) cell->SetRow(this);
  TList::Insert(index, cell.release());
}

int32_t TRPTableRow::GetMaxBestHeight() const {
  int32_t result = 0;
  // Covered positions and cells spanning several rows are left out.
  for (int32_t i = 0; i < Count(); ++i)
    if (const TRPTableCellData* cell = GetItem(i); cell && cell->GetRowSpan() <= 1)
      result = std::max(result, cell->BestHeight);
  return result;
}

int32_t TRPTableRow::GetMaxCellHeight(bool useBestHeight) const {
  int32_t result = 0;
  for (int32_t i = 0; i < Count(); ++i)
    if (const TRPTableCellData* cell = GetItem(i); cell && cell->GetRowSpan() <= 1)
      result = std::max(result, cell->GetContentHeight(useBestHeight));
  // A row where no single-row cell has a content height gets 10.
  return result == 0 ? 10 : result;
}

bool TRPTableRow::HasCellEndingWithin(int32_t rowIndex, int32_t firstRow, int32_t count) const {
  if (rowIndex < firstRow) return false;
  for (int32_t i = 0; i < Count(); ++i)
    if (const TRPTableCellData* cell = GetItem(i); cell && rowIndex + cell->GetRowSpan() - 1 <= firstRow + count - 1)
      return true;
  return false;
}

// --- TRPTableRows -----------------------------------------------------------------------

TRPTableRows::TRPTableRows(int32_t rowCount, int32_t colCount, TCustomRPData* mainRPData, TRPTableItemInfo* table)
    : MainRPData(mainRPData), Table(table) {
  Reset(rowCount, colCount);
}

void TRPTableRows::Reset(int32_t rowCount, int32_t colCount) {
  Clear();
  // The index describes the old grid, so it is cleared together with the rows.
  FCoverIndex.Clear();
  SetCapacity(rowCount);
  for (int32_t i = 0; i < rowCount; ++i) AddRow(colCount);
}

void TRPTableRows::ResetPositions(int32_t rowCount, int32_t colCount) {
  Clear();
  FCoverIndex.Clear();
  SetCapacity(rowCount);
  for (int32_t i = 0; i < rowCount; ++i) {
    TRPTableRow& row = *AddRow(0);
    row.SetCapacity(colCount);
    // Every position stays nullptr, which breaks the grid's invariants until the builder has put
    // each cell.
    for (int32_t c = 0; c < colCount; ++c) row.InsertEmpty(c);
  }
}

TRPTableRow* TRPTableRows::AddRow(int32_t colCount) {
  auto row = std::make_unique<TRPTableRow>(colCount, this);
  TRPTableRow* result = row.get();
  Add(std::move(row));
  return result;
}

TRPTableRow* TRPTableRows::InsertRow(int32_t index, int32_t colCount) {
  auto row = std::make_unique<TRPTableRow>(colCount, this);
  TRPTableRow* result = row.get();
  Insert(index, std::move(row));
  return result;
}

void TRPTableRows::InsertRowObject(int32_t index, std::unique_ptr<TRPTableRow> row) {
  row->SetRows(this);
  Insert(index, std::move(row));
}

uint64_t TRPTableRows::MainCellSteps() noexcept { return MainCellStepCount.load(std::memory_order_relaxed); }

TRPTableCellData* TRPTableRows::CellCovering(int32_t row, int32_t col, int32_t coveredRow, int32_t coveredCol) const {
  if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetRow(row)->Count()) return nullptr;
  TRPTableCellData* cell = GetCell(row, col);
  // The cell covers a position when the offsets are under its spans: a cell at (1,1) with RowSpan
  // 2 and ColSpan 3 covers (2,3), since 1 < 2 and 2 < 3.
  return cell && coveredRow - row < cell->GetRowSpan() && coveredCol - col < cell->GetColSpan() ? cell : nullptr;
}

// A position of its own cell answers at once, a covered one through the index when its
// entry still holds. Else the walk: up from (row, col), in each row leftwards over covered
// positions, then a test of the cell found there for covering the position.
TRPTableCellData* TRPTableRows::GetMainCell(int32_t row, int32_t col, int32_t& mainRow, int32_t& mainCol) const {
  MainCellStepCount.fetch_add(1, std::memory_order_relaxed);
  mainRow = row;
  mainCol = col;
  if (TRPTableCellData* cell = GetCell(row, col)) return cell;
  // An index answer is checked with CellCovering, because the entry may no longer hold; a failing
  // one falls through to the walk.
  if (FCoverIndex.Find(row, col, GetRowCount(), GetColCount(), mainRow, mainCol))
    if (TRPTableCellData* cell = CellCovering(mainRow, mainCol, row, col)) return cell;
  TRPTableCellData* found = nullptr;
  int64_t steps = 0;
  // A walk that finds nothing leaves -1, -1.
  mainRow = mainCol = -1;
  for (int32_t r = row; r >= 0 && !found; --r) {
    int32_t c = col;
    while (c > 0 && !GetCell(r, c)) --c;
    steps += col - c + 1;
    if ((found = CellCovering(r, c, row, col))) {
      mainRow = r;
      mainCol = c;
    }
  }
  const int64_t positions = int64_t{GetRowCount()} * GetColCount();
  // When NoteWalk, given this walk's steps and the grid's size, asks for it, the index is built,
  // and the work Build reports is counted as steps too.
  if (FCoverIndex.NoteWalk(steps, positions)) steps += FCoverIndex.Build(*this);
  MainCellStepCount.fetch_add(static_cast<uint64_t>(steps), std::memory_order_relaxed);
  return found;
}

// --- Column queries ---------------------------------------------------------------------

int32_t TRPTableRows::GetMinColWidth(int32_t col, const TRPResolution* scale, TCanvas& canvas) const {
  int32_t result = 0;
  for (int32_t r = 0; r < Count(); ++r)
    if (TRPTableCellData* cell = GetCell(r, col); cell && cell->GetColSpan() <= 1)
      result = std::max(result, cell->GetMinWidth(scale, canvas));
  return result;
}

int32_t TRPTableRows::GetPixelColWidth(int32_t col) const {
  int32_t result = 0;
  for (int32_t r = 0; r < Count(); ++r)
    if (const TRPTableCellData* cell = GetCell(r, col); cell && cell->GetColSpan() <= 1) {
      // A negative BestWidth is a percentage: one such cell makes the column's pixel width 0.
      if (cell->BestWidth < 0) return 0;
      result = std::max(result, cell->BestWidth);
    }
  return result;
}

int32_t TRPTableRows::GetPercentColWidth(int32_t col, int32_t tableWidth) const {
  int32_t result = 0;
  for (int32_t r = 0; r < Count(); ++r)
    if (const TRPTableCellData* cell = GetCell(r, col); cell && cell->GetColSpan() <= 1 && cell->BestWidth < 0)
      result = std::max(result, static_cast<int32_t>(int64_t(tableWidth) * -cell->BestWidth / 100));
  return result;
}

bool TRPTableRows::HasPercentWidth(int32_t col) const {
  const int32_t colCount = GetColCount();
  for (int32_t r = 0; r < Count(); ++r) {
    if (const TRPTableCellData* cell = GetCell(r, col)) {
      if (cell->GetColSpan() <= 1 && cell->BestWidth < 0) return true;
      continue;
    }
    int32_t mainRow = 0, mainCol = 0;
    const TRPTableCellData* main = GetMainCell(r, col, mainRow, mainCol);
    // A covered position counts only when the cell covering it has a percentage width.
    if (!main || main->BestWidth >= 0) continue;
    // Such a spanning cell counts only at the last column it covers in this row: where col is the
    // grid's last column, or the next position has its own cell or another covering cell. E.g. a
    // ColSpan 3 cell at column 1 counts at column 3 only; its own column 1 was passed over above.
    if (col + 1 >= colCount || GetCell(r, col + 1)) return true;
    int32_t nextRow = 0, nextCol = 0;
    if (GetMainCell(r, col + 1, nextRow, nextCol) != main) return true;
  }
  return false;
}

// --- TRPTableItemFormattingInfo ---------------------------------------------------------

TRPTableItemFormattingInfo::TRPTableItemFormattingInfo(bool createRows) {
  if (createRows) Rows = std::make_unique<TRPList>();
}

void TRPTableItemFormattingInfo::Clear() {
  ColWidths.Clear();
  RowHeights.Clear();
  ColStarts.Clear();
  RowStarts.Clear();
}
