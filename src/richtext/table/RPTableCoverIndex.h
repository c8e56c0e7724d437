// A shortcut to the cell that stands at or covers a position of a table's grid
// (TRPTableRows::GetMainCell).
//
// One pass over the grid records, for every position, where the cell that covers it
// stands. The grid changes without telling the index, so an entry is only a candidate:
// GetMainCell answers with it when the cell it names is still there and still covers the
// position (in a grid that keeps its invariants, the only cell that does), and walks the
// grid otherwise. The walks pay for the pass: once the walks since the index was made have
// stepped over as many positions as the grid holds, it is made again. So a look-up costs
// constant time while the grid stays as it is, and a run of look-ups on a grid that keeps
// changing costs at most about twice what walking alone would.
//
// The index belongs to one grid, and a grid is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TRPTableRows;

class TRPTableCoverIndex {
public:
  // The position of the cell recorded for (row, col) of a grid of rowCount rows of
  // colCount columns; false when none is recorded or the index is of a grid of another
  // size.
  bool Find(int32_t row, int32_t col, int32_t rowCount, int32_t colCount, int32_t& mainRow, int32_t& mainCol) const;
  // Counts the steps of a walk; true when the walks since the index was made have paid
  // for making it again over a grid of `positions`.
  bool NoteWalk(int64_t steps, int64_t positions);
  // Makes the index from the grid in one pass; returns the positions it visited.
  int64_t Build(const TRPTableRows& rows);
  // Frees the index (a grid emptied or made again).
  void Clear();

private:
  struct TPosition {
    int32_t Row = -1;
    int32_t Col = -1;
  };
  TPosition& At(int32_t row, int32_t col) { return FMain[static_cast<size_t>(row) * FColCount + col]; }
  // Records (row, col) for every position of the cell's span but its own; stops at the
  // first position that holds a cell or was recorded already (a grid that breaks its
  // invariants: the rest is left to walks). Returns the positions recorded.
  int64_t RecordSpan(const TRPTableRows& rows, int32_t row, int32_t col, int32_t rowSpan, int32_t colSpan);

  std::vector<TPosition> FMain;  // row-major, FRowCount x FColCount
  int32_t FRowCount = 0;
  int32_t FColCount = 0;
  int64_t FWalkSteps = 0;  // steps of the walks since the index was made
};
