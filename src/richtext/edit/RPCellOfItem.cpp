// Where a cell's content went after a merge.
#include "richtext/edit/RPCellOfItem.h"

#include "richtext/table/RPTableItem.h"

TRPCellOfItem FindCellOfItem(const TRPTableItemInfo& table, const TCustomRPItemInfo* item) {
  if (!item) return {};
  const TRPTableRows& rows = table.Rows();
  for (int32_t r = 0; r < rows.GetRowCount(); ++r)
    for (int32_t c = 0; c < rows.GetColCount(); ++c) {
      TRPTableCellData* cell = rows.GetCell(r, c);
      if (!cell) continue;
      for (int32_t i = 0; i < cell->GetItemCount(); ++i)
        if (cell->GetItem(i) == item) return TRPCellOfItem{cell, r, c, i};
    }
  return {};
}
