// Where a cell's content went when a program's handler merged the cell into a neighbour:
// a merge moves the items of the cells it folds into the cell that stays (after its own)
// and takes the folded cells out of the table, so such a cell is found again by its first
// item. A cell that held only an empty line brings no item along and is not found.
#pragma once

#include <cstdint>

class TCustomRPItemInfo;
class TRPTableCellData;
class TRPTableItemInfo;

// The cell of table whose content holds item, with its row and column and the number of
// item in it; nullptr (row and col -1) when no cell of the table holds it. The item is
// only compared: it may have been freed.
struct TRPCellOfItem {
  TRPTableCellData* Cell = nullptr;
  int32_t Row = -1;
  int32_t Col = -1;
  int32_t ItemNo = -1;
};
TRPCellOfItem FindCellOfItem(const TRPTableItemInfo& table, const TCustomRPItemInfo* item);
