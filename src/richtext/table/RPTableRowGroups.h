// The row groups of a table's grid: rows tied together by cells that span several rows,
// which page breaking keeps on one page (or cuts only between their cells' lines).
//
// A row's reach is the last row reached by the cells that stand in it (-1 for a row
// whose every position a cell from above covers). No cell crosses the border below row
// b when the largest reach of the rows up to b is b at most; those borders cut the grid
// into its row groups, and walking a cell's rows from any of them ends at the same
// borders. One pass over the grid finds them, and each question is then answered without
// a walk: a long table is cut into pages in time that grows with its rows, not with the
// rows above each cut.
#pragma once

#include <cstdint>
#include <vector>

class TRPTableRows;

class TRPTableRowGroups {
public:
  // The groups of the grid as it stands; they hold until the grid changes.
  explicit TRPTableRowGroups(const TRPTableRows& rows);

  // Whether no cell that covers a position of row reaches below it.
  bool NoRowSpanBelow(int32_t row) const;
  // From row: the last row reached by the cells that cover the rows met so far, until the
  // group no longer grows.
  int32_t GroupEnd(int32_t row) const;
  // From row: the first row where a cell covering one of the rows met so far begins,
  // until the group no longer grows.
  int32_t GroupStart(int32_t row) const;

  // The rows that finding row groups has looked at since the process started: the work
  // that tests of growth bound.
  static uint64_t RowsLookedAt() noexcept;

private:
  // Per row: the largest reach of that row and the rows above it; the first and the last
  // row of its group.
  std::vector<int32_t> FReachUpTo;
  std::vector<int32_t> FGroupStart;
  std::vector<int32_t> FGroupEnd;
};
