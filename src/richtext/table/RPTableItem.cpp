#include "richtext/table/RPTableItem.h"

#include <algorithm>

#include "platform/base/Cursors.h"
#include "richtext/model/RPScaling.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTablePropInfo.h"
#include "richtext/table/RPTableRowGroups.h"

namespace {
const TRPItemClassInfo TableItemClass{"TRPTableItemInfo", &CreateRPItem<TRPTableItemInfo>};
}  // namespace

void RegisterTableItemClass() { RegisterItemClass(rpsnTable, &TableItemClass); }

TRPTableItemInfo::TRPTableItemInfo(int32_t rowCount, int32_t colCount, TCustomRPData* rpData)
    : TRPFullLineItemInfo(rpData) {
  Init(rowCount, colCount, rpData);
}

TRPTableItemInfo::TRPTableItemInfo(TCustomRPData* rpData) : TRPFullLineItemInfo(rpData) { Init(1, 1, rpData); }

TRPTableItemInfo::~TRPTableItemInfo() {
  // The editor in place goes quietly, its content back in its cell; the guide line of a
  // drag in progress and the mouse held for a press go with the table.
  DestroyInplaceEditor(true);
  AbandonPress();
}

void TRPTableItemInfo::AbandonPress() {
  const bool resizing = FResizeIndex > 0;
  FResizeIndex = 0;
  if ((!resizing && !FHoldsMouse) || !FRows || !FRows->MainRPData) return;
  if (auto* data = dynamic_cast<TCustomRPFormattedData*>(FRows->MainRPData->GetAbsoluteRootData());
      resizing && data && data->IsXorDrawHandler(this))
    data->RemoveXorDrawHandler(this);
  if (auto* data = dynamic_cast<TCustomRPFormattedData*>(FRows->MainRPData)) LetGoOfMouse(*data);
}

void TRPTableItemInfo::MovingToUndoList(int32_t itemNo, TCustomRPData* rpData) {
  DestroyInplaceEditor(true);
  AbandonPress();
  if (FRows) {
    // The cells' items go with the table, told while their cells still reach the
    // document: its numbering loses their markers, its window their controls.
    ForEachGridCell([](TRPTableCellData& cell) { cell.ItemsMovingToUndoList(); });
    // Its document may go before the undo list does (the document of a cell's editor):
    // the grid names none meanwhile. A cell lives as long as the table it holds (both
    // go to the undo list with the table that holds the cell): the grid keeps naming it,
    // so that when that table comes back the markers of these cells find their places
    // as it is inserted.
    if (!dynamic_cast<TRPTableCellData*>(rpData)) FRows->MainRPData = nullptr;
  }
  TRPFullLineItemInfo::MovingToUndoList(itemNo, rpData);
}

void TRPTableItemInfo::LeftDocument() {
  DestroyInplaceEditor(true);
  AbandonPress();
  if (FRows) FRows->MainRPData = nullptr;
}

void TRPTableItemInfo::MovingFromUndoList(int32_t itemNo, TCustomRPData* rpData) {
  if (FRows) {
    FRows->MainRPData = rpData;
    ForEachGridCell([](TRPTableCellData& cell) { cell.ItemsMovingFromUndoList(); });
  }
  TRPFullLineItemInfo::MovingFromUndoList(itemNo, rpData);
}

void TRPTableItemInfo::ForEachGridCell(const std::function<void(TRPTableCellData&)>& proc) {
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
    for (int32_t c = 0; c < FRows->GetColCount(); ++c)
      if (TRPTableCellData* cell = FRows->GetCell(r, c)) proc(*cell);
}

TRPItemClass TRPTableItemInfo::ItemClass() const { return &TableItemClass; }

namespace {
// The library's cursors for selecting a column and a row (resources its start-up
// registers), registered under the numbers tables show them by.
void RegisterTableCursors() {
  TScreenCursor cursor;
  if (LoadCursorResource(u"RP_SELECTCOL_CURSOR", cursor)) SetScreenCursor(crRPTableSelectCol, cursor);
  if (LoadCursorResource(u"RP_SELECTROW_CURSOR", cursor)) SetScreenCursor(crRPTableSelectRow, cursor);
}
}  // namespace

void TRPTableItemInfo::Init(int32_t rowCount, int32_t colCount, TCustomRPData* rpData) {
  static const bool cursorsRegistered = (RegisterTableCursors(), true);
  (void)cursorsRegistered;
  FFormatting = std::make_unique<TRPTableItemFormattingInfo>(false);
  StyleNo = rpsnTable;
  FRows = std::make_unique<TRPTableRows>(rowCount, colCount, rpData, this);
  FStates = rptsFresh;
}

void TRPTableItemInfo::GetCellPosition(const TRPTableCellData* cell, int32_t& row, int32_t& col) const {
  // While the rows are being made (their cells are filled as they are made), no cell has a
  // position yet.
  for (row = 0; FRows && row < FRows->GetRowCount(); ++row) {
    col = FRows->GetRow(row)->IndexOf(cell);
    if (col >= 0) return;
  }
  row = -1;
  col = -1;
}

int32_t TRPTableItemInfo::GetItemNo() const {
  const TCustomRPData* data = FRows->MainRPData;
  if (!data) return -1;
  if (FItemNo < 0 || FItemNo >= data->GetItemCount() || data->GetItem(FItemNo) != this)
    FItemNo = data->IndexOfItem(this);
  return FItemNo;
}

// --- Item-base answers ------------------------------------------------------------------

bool TRPTableItemInfo::GetBoolValue(TRPItemBoolQuery query) const {
  switch (static_cast<int32_t>(query)) {
    case 4:
    case 5:
    case 6:
    case 10:
    case 12:
      return true;
    default:
      return TRPFullLineItemInfo::GetBoolValue(query);
  }
}

bool TRPTableItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  // The table prints itself, never as a bitmap.
  return query == rpibqxPrintAsBitmap ? false : TRPFullLineItemInfo::GetBoolValueEx(query, rpStyle);
}

void TRPTableItemInfo::Inserting(TCustomRPData* rpData, AnsiString& text, bool safe) {
  FRows->MainRPData = rpData;
  FStates = static_cast<TRPTableStates>(rpData ? FStates | rptsInDocument : FStates & ~rptsInDocument);
  const bool inEditor = rpData && RPTableHooks().FindEditHost && RPTableHooks().FindEditHost(*rpData);
  FStates = static_cast<TRPTableStates>(inEditor ? FStates | rptsInEditor : FStates & ~rptsInEditor);
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r) {
    TRPTableRow* row = FRows->GetRow(r);
    for (int32_t c = 0; c < row->Count(); ++c)
      if (TRPTableCellData* cell = row->GetItem(c)) {
        if (cell->GetItemCount() == 0) cell->AddRawText(AnsiString(), 0, 0);
        cell->SetRow(row);
      }
  }
  TRPFullLineItemInfo::Inserting(rpData, text, safe);
}

int32_t TRPTableItemInfo::ScaleX(int32_t v) const { return FResolution ? ScreenToDeviceX(v, *FResolution) : v; }

int32_t TRPTableItemInfo::ScaleY(int32_t v) const { return FResolution ? ScreenToDeviceY(v, *FResolution) : v; }

TCustomRPFormattedData* TRPTableItemInfo::GetFormattedDocument() const {
  return dynamic_cast<TCustomRPFormattedData*>(FRows->MainRPData);
}

// --- Colours ------------------------------------------------------------------------------

TColor TRPTableItemInfo::GetTableColor(bool useDocumentColor) const {
  if (FColor != clNone) return FColor;
  const TCustomRPFormattedData* data = GetFormattedDocument();
  const int32_t itemNo = GetItemNo();
  if (!data || itemNo < 0 || !data->GetStyleSheet()) return clNone;
  const TColor paraColor = data->GetParaStyle(itemNo).Background.Color;
  return paraColor == clNone && useDocumentColor ? data->GetColor() : paraColor;
}

TColor TRPTableItemInfo::GetEffectiveCellColor(const TRPTableCellData& cell) const {
  return cell.GetCellColor() != clNone ? cell.GetCellColor() : GetTableColor(true);
}

bool TRPTableItemInfo::IsCellColorNone(const TRPTableCellData& cell) const {
  return cell.GetCellColor() == clNone && GetTableColor(false) == clNone;
}

// --- Row groups and headings ----------------------------------------------------------------

// Each answer takes one pass over the grid (TRPTableRowGroups); page breaking, which asks
// again and again, keeps one TRPTableRowGroups for its layout.

bool TRPTableItemInfo::NoRowSpanBelow(int32_t row) const { return TRPTableRowGroups(*FRows).NoRowSpanBelow(row); }

int32_t TRPTableItemInfo::GetRowGroupEnd(int32_t row) const { return TRPTableRowGroups(*FRows).GroupEnd(row); }

int32_t TRPTableItemInfo::GetRowGroupStart(int32_t row) const { return TRPTableRowGroups(*FRows).GroupStart(row); }

int32_t TRPTableItemInfo::GetHeadingRowCountLimited() const { return std::min(FHeadingRowCount, FRows->GetRowCount()); }

bool TRPTableItemInfo::HasPageBreakBefore(int32_t firstRow, int32_t lastRow) const {
  if (firstRow < 0) firstRow = FHeadingRowCount + 1;
  if (lastRow < 0) lastRow = FRows->GetRowCount() - 1;
  for (int32_t r = std::max(firstRow, 0); r <= lastRow && r < FRows->GetRowCount(); ++r)
    if (FRows->GetRow(r)->PageBreakBefore) return true;
  return false;
}

bool TRPTableItemInfo::IsHeadingBlockClosed() const {
  const int32_t h = GetHeadingRowCountLimited();
  return h > 0 && NoRowSpanBelow(h - 1);
}

// --- Background -----------------------------------------------------------------------------

void TRPTableItemInfo::SetBackgroundStyle(TRPItemBackgroundStyle style) {
  if (style == GetBackgroundStyle()) return;
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BackgroundStyle", style, false, false);
  else
    FBackground.SetStyle(style);
}
