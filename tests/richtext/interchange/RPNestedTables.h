// Tables nested in tables for the native format's tests and benchmarks: one-cell tables,
// each in the cell of the one before.
#pragma once

#include <cstdint>
#include <memory>

#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"

// depth one-cell tables, the first added to data as its own paragraph; the innermost
// cell, empty (data itself for a depth of 0).
inline TCustomRPData& AddNestedOneCellTables(TCustomRPData& data, int32_t depth) {
  TCustomRPData* host = &data;
  for (int32_t level = 0; level < depth; ++level) {
    auto table = std::make_unique<TRPTableItemInfo>(1, 1, host);
    TRPTableCellData* cell = table->GetCell(0, 0);
    host->AddItem({}, std::move(table));
    cell->Clear();
    host = cell;
  }
  return *host;
}
