// Where a cell's content went when a program's handler merged the cell into a neighbour:
// a merge moves the items of the cells it folds into the cell that stays (after its own)
// and takes the folded cells out of the table, so such a cell is found again by its first
// item, or by the table's record of its last merge. A cell that held only an empty line
// brings no item along: the record alone finds it, and where its content would have gone.
#pragma once

#include <cstdint>

#include "richtext/table/RPTableRows.h"

class TCustomRPData;
class TCustomRPItemInfo;
class TRPTableItemInfo;

// The cell of table whose content holds item, with its row and column and the number of
// item in it; nullptr (row and col -1) when no cell of the table holds it. The item is
// only compared: it may have been freed.
using TRPCellOfItem = TRPCellItemPlace;
TRPCellOfItem FindCellOfItem(const TRPTableItemInfo& table, const TCustomRPItemInfo* item);

// The cell of table that a merge folded cell into, found by cell's first item (firstItem)
// or by the table's record of its last merge; nullptr when neither finds it. Both are only
// compared.
TRPCellOfItem FindCellFoldedInto(const TRPTableItemInfo& table, const TRPTableCellData* cell,
                                 const TCustomRPItemInfo* firstItem);

// The place (itemNo, offset) of the folded cell's content moved to its place in content,
// the content of the cell it was folded into (found): after the items before them there,
// or, for a cell that brought none, at the end of the item its content would have followed.
void MoveIntoTheFoldingCell(const TRPCellOfItem& found, const TCustomRPData& content, int32_t& itemNo, int32_t& offset);
