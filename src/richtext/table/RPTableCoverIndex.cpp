/*
 * Builds, in one pass over the grid, a row-major table that gives for each position where its
 * covering cell stands, and answers look-ups from that table. Build resets the walk counter that
 * NoteWalk adds to. Find refuses any query made for a grid size other than the one Build saw.
 */
#include "richtext/table/RPTableCoverIndex.h"

#include <algorithm>

#include "richtext/table/RPTableRows.h"

bool TRPTableCoverIndex::Find(int32_t row, int32_t col, int32_t rowCount, int32_t colCount, int32_t& mainRow,
                              int32_t& mainCol) const {
  // A grid that gained or lost rows or columns since Build gets no answer.
  if (rowCount != FRowCount || colCount != FColCount || row >= FRowCount || col >= FColCount) return false;
  const TPosition& found = FMain[static_cast<size_t>(row) * FColCount + col];
  if (found.Row < 0) return false;
  mainRow = found.Row;
  mainCol = found.Col;
  return true;
}

bool TRPTableCoverIndex::NoteWalk(int64_t steps, int64_t positions) {
  FWalkSteps += steps;
  return FWalkSteps >= positions;
}

int64_t TRPTableCoverIndex::Build(const TRPTableRows& rows) {
  FRowCount = rows.GetRowCount();
  FColCount = rows.GetColCount();
  FWalkSteps = 0;
  // Every position starts as (-1, -1), which Find reads as nothing recorded.
  FMain.assign(static_cast<size_t>(FRowCount) * FColCount, TPosition{});
  int64_t visited = 0;
  for (int32_t r = 0; r < FRowCount; ++r) {
    const TRPTableRow& row = *rows.GetRow(r);
    // A row shorter than the grid leaves its tail unrecorded. A longer row is cut to FColCount.
    const int32_t count = std::min(row.Count(), FColCount);
    for (int32_t c = 0; c < count; ++c) {
      ++visited;
      const TRPTableCellData* cell = row.GetItem(c);
      if (!cell) continue;
      At(r, c) = {r, c};
      // The count also includes the positions that the span recorded, so the return value reflects
      // the work done.
      visited += RecordSpan(rows, r, c, cell->GetRowSpan(), cell->GetColSpan());
    }
  }
  return visited;
}

int64_t TRPTableCoverIndex::RecordSpan(const TRPTableRows& rows, int32_t row, int32_t col, int32_t rowSpan,
                                       int32_t colSpan) {
  // Widened to 64 bits so that row + rowSpan cannot overflow, and cut at the grid's edge: row 3
  // with rowSpan 4 in 5 rows gives rowEnd 5.
  const auto rowEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{row} + rowSpan, FRowCount));
  const auto colEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{col} + colSpan, FColCount));
  int64_t recorded = 0;
  for (int32_t r = row; r < rowEnd; ++r) {
    const TRPTableRow& cells = *rows.GetRow(r);
    for (int32_t c = col; c < colEnd; ++c) {
      if (r == row && c == col) continue;
      TPosition& position = At(r, c);
      // A covered position must lie within its row's entries and hold no cell. The first position
      // that fails this ends recording for the whole span.
      if (position.Row >= 0 || c >= cells.Count() || cells.GetItem(c)) return recorded;
      position = {row, col};
      ++recorded;
    }
  }
  return recorded;
}

void TRPTableCoverIndex::Clear() {
  FMain = {};
  FRowCount = FColCount = 0;
  FWalkSteps = 0;
}
