/*
 * Precomputes a table's row groups in two passes over the grid, so each query is a vector lookup.
 * Construction adds the row count, and each query adds one, to a process-wide relaxed counter that
 * growth tests read.
 */
#include "richtext/table/RPTableRowGroups.h"

#include <algorithm>
#include <atomic>

#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableRows.h"

namespace {

std::atomic<uint64_t> RowsLookedAtCount{0};

}  // namespace

uint64_t TRPTableRowGroups::RowsLookedAt() noexcept { return RowsLookedAtCount.load(std::memory_order_relaxed); }

TRPTableRowGroups::TRPTableRowGroups(const TRPTableRows& rows) {
  const int32_t count = rows.GetRowCount();
  FReachUpTo.resize(static_cast<size_t>(count));
  FGroupStart.resize(static_cast<size_t>(count));
  FGroupEnd.resize(static_cast<size_t>(count));
  int32_t upTo = -1, start = 0;
  for (int32_t r = 0; r < count; ++r) {
    const TRPTableRow& cells = *rows.GetRow(r);
    for (int32_t c = 0; c < cells.Count(); ++c)
      if (const TRPTableCellData* cell = cells.GetItem(c)) upTo = std::max(upTo, r + cell->GetRowSpan() - 1);
    FReachUpTo[static_cast<size_t>(r)] = upTo;
    FGroupStart[static_cast<size_t>(r)] = start;
    // Row r ends a group when no cell starting in rows 0..r reaches past it. E.g. three rows with
    // a RowSpan 2 cell in row 0: reaches [1,1,2], starts [0,0,2].
    if (upTo <= r) start = r + 1;
  }
  // A span past the last row (which no grid holds) ends with the grid.
  int32_t end = count - 1;
  for (int32_t r = count - 1; r >= 0; --r) {
    // In this backward pass, a row's end is the nearest row at or below it that ends a group; the
    // example gives ends [1,1,2].
    if (FReachUpTo[static_cast<size_t>(r)] <= r) end = r;
    FGroupEnd[static_cast<size_t>(r)] = end;
  }
  RowsLookedAtCount.fetch_add(static_cast<uint64_t>(count), std::memory_order_relaxed);
}

bool TRPTableRowGroups::NoRowSpanBelow(int32_t row) const {
  RowsLookedAtCount.fetch_add(1, std::memory_order_relaxed);
  // row must lie within the grid the groups were built from.
  return FReachUpTo[static_cast<size_t>(row)] <= row;
}

int32_t TRPTableRowGroups::GroupEnd(int32_t row) const {
  RowsLookedAtCount.fetch_add(1, std::memory_order_relaxed);
  return FGroupEnd[static_cast<size_t>(row)];
}

int32_t TRPTableRowGroups::GroupStart(int32_t row) const {
  RowsLookedAtCount.fetch_add(1, std::memory_order_relaxed);
  return FGroupStart[static_cast<size_t>(row)];
}
