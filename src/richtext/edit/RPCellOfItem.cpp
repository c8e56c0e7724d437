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

TRPCellOfItem FindCellFoldedInto(const TRPTableItemInfo& table, const TRPTableCellData* cell,
                                 const TCustomRPItemInfo* firstItem) {
  // The item first: it follows the content through merges one after another, of which the
  // record keeps the last alone.
  if (const TRPCellOfItem byItem = FindCellOfItem(table, firstItem); byItem.Cell) return byItem;
  return table.Rows().WhereLastMergeFolded(cell);
}

void MoveIntoTheFoldingCell(const TRPCellOfItem& found, const TCustomRPData& content, int32_t& itemNo,
                            int32_t& offset) {
  if (found.BroughtItems) {
    itemNo += found.ItemNo;
    return;
  }
  itemNo = found.ItemNo - 1;
  offset = itemNo >= 0 && itemNo < content.GetItemCount() ? content.GetItemEndOffset(itemNo) : -1;
}
