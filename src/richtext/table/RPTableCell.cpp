/*
 * Implements a table cell's own document and its answers to the document questions. The cell
 * reaches its table through its row's grid (row, then GetRows, then Table). While an undo record
 * holds it (FUndoHolder), GetTable gives nullptr, and options and item actions go to the holder's
 * document instead. Positions combine the table's place in its document, the cell padding, the
 * cell's Left/Top and the vertical-alignment offset. While the table's editor in place edits the
 * cell, the height, width and alignment queries read the editor's document, not the cell's own.
 */
#include "richtext/table/RPTableCell.h"

#include <algorithm>

#include "platform/base/Numbers.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableCells.h"
#include "richtext/table/RPTableGridNotes.h"
#include "richtext/table/RPTableItem.h"
#include "richtext/table/RPTablePropInfo.h"
#include "richtext/table/RPTableRows.h"

TRPTableCellData::TRPTableCellData(TRPTableRow* row) : TRPItemFormattedData(row) { AddRawText(AnsiString(), 0, 0); }

TRPTableCellData::~TRPTableCellData() = default;

void TRPTableCellData::SetCellColor(TColor value) { FColor = value; }

TRPTableRow* TRPTableCellData::GetRow() const { return static_cast<TRPTableRow*>(Owner()); }

void TRPTableCellData::SetRow(TRPTableRow* row) { SetOwner(row); }

TRPTableItemInfo* TRPTableCellData::GetTable() const {
  // A held cell answers no table even if a row link remains. This is why DetachItems and
  // AttachItems order their steps around FUndoHolder.
  const TRPTableRow* row = FUndoHolder ? nullptr : GetRow();
  return row && row->GetRows() ? row->GetRows()->Table : nullptr;
}

const TCustomRPItemInfo* TRPTableCellData::GetParentItem() const { return GetTable(); }

void TRPTableCellData::DetachItems(TRPTableCellHolder& holder) {
  // Items must be told first, while GetTable still works through the row. Once FUndoHolder is set,
  // the cell no longer reaches the document it leaves.
  ItemsMovingToUndoList();
  FUndoHolder = &holder;
  SetRow(nullptr);
}

void TRPTableCellData::AttachItems() {
  // Cleared before the items are told, so they already reach the document they come back to
  // through the row the grid has set.
  FUndoHolder = nullptr;
  ItemsMovingFromUndoList();
}

void TRPTableCellData::ItemsMovingToUndoList() {
  // The live-spelling walk must not stay in a cell that goes to the undo list.
  LiveSpellingCellFreed(*this);
  // Each item gets its own index and this cell as the document it moves with.
  for (int32_t i = 0; i < GetItemCount(); ++i) GetItem(i)->MovingToUndoList(i, this);
}

void TRPTableCellData::ItemsMovingFromUndoList() {
  for (int32_t i = 0; i < GetItemCount(); ++i) GetItem(i)->MovingFromUndoList(i, this);
}

TCustomRPFormattedData* TRPTableCellData::GetTableFormattedData() const {
  return dynamic_cast<TCustomRPFormattedData*>(GetParentData());
}

IRPMarkerList* TRPTableCellData::GetMarkers(bool create) {
  TRPTableItemInfo* table = GetTable();
  TCustomRPData* holder = table ? table->Rows().MainRPData : nullptr;
  // The table must be found among the holder's items. A table not yet inserted (IndexOfItem < 0)
  // has no markers.
  if (!holder || holder->IndexOfItem(table) < 0) return nullptr;
  return holder->GetMarkers(create);
}

int32_t TRPTableCellData::GetPadding() const {
  const TRPTableItemInfo* table = GetTable();
  return table ? table->GetCellPadding() : 0;
}

// --- Queries ----------------------------------------------------------------------------

TRPCellVAlign TRPTableCellData::GetEffectiveVAlign() const {
  // Example: a cell with rpcVDefault in a row with rpcBottom aligns to the bottom. If both are
  // default, it aligns to the middle.
  if (VAlign != rpcVDefault) return VAlign;
  const TRPCellVAlign rowAlign = GetRow() ? GetRow()->VAlign : rpcVDefault;
  return rowAlign == rpcVDefault ? rpcMiddle : rowAlign;
}

int32_t TRPTableCellData::GetVAlignOffset() const {
  const TRPCellVAlign align = GetEffectiveVAlign();
  if (align == rpcTop) return 0;
  // The editor in place carries the padding as its margins; the cell's own document
  // does not.
  const TCustomRPFormattedData* editor = GetEditorData();
  // The editor's height already includes the padding as margins, so padding is subtracted only for
  // the cell's own document. Example: Height 100, DocumentHeight 60, padding 5 gives free 30, so
  // middle gives 15 and bottom gives 30. Content taller than the cell gives a negative value.
  const int32_t free = editor ? Height - editor->DocumentHeight : Height - DocumentHeight - 2 * GetPadding();
  return align == rpcMiddle ? free / 2 : free;
}

bool TRPTableCellData::HasContent(bool defaultOnly) const {
  const TCustomRPData& content = GetContent();
  const int32_t count = content.GetItemCount();
  // No items means no content, and more than one means content. For a single item, a non-text item
  // counts as content.
  if (count != 1) return count > 1;
  if (!content.IsTextItem(0)) return true;
  if (defaultOnly)
    return content.GetItem(0)->StyleNo != 0 || content.GetItemPara(0) != 0 || !content.GetItemTextRaw(0).empty();
  return !content.GetItemTextRaw(0).empty();
}

int32_t TRPTableCellData::GetContentHeight(bool useBestHeight) const {
  // With useBestHeight, a set BestHeight wins outright. Otherwise a taller document wins: for
  // example, BestHeight 40 and DocumentHeight 55 give 55. The editor's padding margins are removed
  // so both cases measure the content alone.
  if (useBestHeight && BestHeight != 0) return BestHeight;
  const TCustomRPFormattedData* editor = GetEditorData();
  return std::max(BestHeight, editor ? editor->DocumentHeight - 2 * GetPadding() : DocumentHeight);
}

int32_t TRPTableCellData::GetMinWidth(const TRPResolution* scale, TCanvas& canvas) {
  // While the editor in place edits the cell, its document holds the content.
  TCustomRPFormattedData* editor = GetEditorData();
  TCustomRPFormattedData& content = editor ? *editor : *this;
  const int32_t count = content.GetItemCount();
  if (count == 0) return 0;
  // A single empty text item has no text width to measure, so the paragraph's indents give the
  // minimum.
  if (count == 1 && content.IsTextItem(0) && content.GetItemTextRaw(0).empty()) {
    const TRPStyle* style = GetStyleSheet();
    if (!style) return 0;
    const TParaInfo& para = *style->ParaStyles()[content.GetItemPara(0)];
    const int32_t indents = para.LeftIndent + para.RightIndent + para.FirstIndent;
    // Indents converted from screen to device resolution. Example: indents 20, DevicePpiX 600,
    // ScreenPpiX 96 give 125.
    return scale ? MulDiv(indents, scale->DevicePpiX, scale->ScreenPpiX) : indents;
  }
  const int32_t width = content.CalculateMinDocWidth(scale, canvas);
  return width == 0 ? 10 : width;
}

void TRPTableCellData::AssignAttributes(const TRPTableCellData& source, bool includeSize, int32_t colDivisor,
                                        int32_t rowDivisor) {
  FColor = source.FColor;
  BorderColor = source.BorderColor;
  BorderLightColor = source.BorderLightColor;
  VisibleBorders = source.VisibleBorders;
  VAlign = source.VAlign;
  SetBackgroundImage(source.GetBackgroundImage());
  SetBackgroundStyle(source.GetBackgroundStyle());
  BackgroundImageFileName = source.BackgroundImageFileName;
  Hint = source.Hint;
  if (includeSize) {
    // Integer division truncates, and divisors must be non-zero. Example: BestWidth 301 split over
    // 3 columns gives 100.
    BestWidth = source.BestWidth / colDivisor;
    BestHeight = source.BestHeight / rowDivisor;
  }
}

// Only the rectangle is copied; spans, attributes and content stay as they are.
void TRPTableCellData::CopyGeometry(const TRPTableCellData& source) {
  Left = source.Left;
  Top = source.Top;
  Width = source.Width;
  Height = source.Height;
}

bool TRPTableCellData::HasNoDeleteProtection() const {
  const TRPStyle* style = GetStyleSheet();
  if (!style) return true;
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    if (IsTextItem(i)) {
      // The first protected text style or unremovable non-text item ends the scan with false.
      if (style->TextStyles()[GetItemStyle(i)]->Protection.Contains(rpprDeleteProtect)) return false;
    } else if (const auto* item = dynamic_cast<const TRPNonTextItemInfo*>(GetItem(i)); item && item->Unremovable) {
      return false;
    }
  }
  return true;
}

// --- Document answers -------------------------------------------------------------------

TRPOptions TRPTableCellData::GetOptions() const {
  // A held cell takes its options from the holder's document, since it has no parent through a
  // row.
  const TCustomRPData* parent = FUndoHolder ? FUndoHolder->RPData : GetParentData();
  if (!parent) return 0;
  // A cell of a table that shrinks to its width wraps at that width, inside words too.
  const TRPTableItemInfo* table = GetTable();
  const TRPOptions ownWidth = table && (table->Options & rptoShrinkToWidth) != 0 ? rpoClientTextWidth : 0;
  // Example: the parent has rpoClientTextWidth but the table does not shrink, so the flag is
  // cleared. If the table has rptoShrinkToWidth, the flag is set whatever the parent has.
  return (parent->GetOptions() & ~rpoClientTextWidth) | ownWidth;
}

bool TRPTableCellData::ItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text) {
  TCustomRPData* target = FUndoHolder ? FUndoHolder->RPData : GetParentData();
  // With no document to ask, the action counts as accepted (true).
  return !target || target->ItemAction(action, item, text);
}

int32_t TRPTableCellData::GetHOffs() const {
  const TRPTableItemInfo* table = GetTable();
  if (!table) return 0;
  // The offset is negative: it moves the cell's coordinates into the table document's client area.
  // Example: table X 50, padding 4 and Left 30 give -84.
  return -(table->GetPosition().X + table->GetCellPadding() + Left);
}

int32_t TRPTableCellData::GetVOffs() const {
  const TRPTableItemInfo* table = GetTable();
  if (!table) return 0;
  // Like GetHOffs, but the vertical-alignment offset also pushes the content down.
  return -(GetVAlignOffset() + table->GetPosition().Y + table->GetCellPadding() + Top);
}

int32_t TRPTableCellData::GetParentInfo(std::unique_ptr<TRPStoreSubRPData>& location) const {
  location.reset();
  const TRPTableItemInfo* table = GetTable();
  if (!table) return -1;
  int32_t row = -1, col = -1;
  table->GetCellPosition(this, row, col);
  // The cell was not found in its table's grid. location stays empty and -1 is returned.
  if (row < 0) return -1;
  location = std::make_unique<TRPTableStoreSubRPData>(row, col);
  return table->GetItemNo();
}

TPoint TRPTableCellData::GetOrigin() const {
  const TRPTableItemInfo* table = GetTable();
  const TCustomRPFormattedData* data = GetTableFormattedData();
  if (!table || !data) return TPoint{0, 0};
  const TPoint origin = data->GetOrigin();
  const int32_t padding = table->GetCellPadding();
  int32_t left = 0, top = 0;
  const int32_t itemNo = table->GetItemNo();
  // When the table's coordinates are unavailable, its place in the document is taken as 0, 0.
  if (itemNo < 0 || !data->GetItemCoords(itemNo, left, top)) left = top = 0;
  return TPoint{origin.X + left + Left + padding, origin.Y + top + Top + padding + GetVAlignOffset()};
}

// In the output's pixels while the table is laid out for it.
int32_t TRPTableCellData::GetWidth() const {
  const TRPTableItemInfo* table = GetTable();
  // Padding is scaled by the table because Width may be in the output's pixels after a printing
  // layout. The padding is subtracted on both sides.
  return table ? Width - 2 * table->ScaleX(table->GetCellPadding()) : Width;
}

int32_t TRPTableCellData::GetHeight() const {
  const TRPTableItemInfo* table = GetTable();
  return table ? Height - 2 * table->ScaleY(table->GetCellPadding()) : Height;
}

TColor TRPTableCellData::GetColor() const {
  const TRPTableItemInfo* table = GetTable();
  // With a table, the table decides the cell's effective colour from the cell. A cell outside a
  // table shows its own FColor.
  return table ? table->GetEffectiveCellColor(*this) : FColor;
}

// --- Published properties ---------------------------------------------------------------

const TClassProps& TRPTableCellData::Props() {
  using T = TRPTableCellData;
  // Built once, on the first call. Each property pairs a getter and a setter with a default value
  // equal to the member's initial value (for example clNone, rpcVDefault, 0 or rpbsColor).
  static const TClassProps props(
      "TRPTableCellData", nullptr,
      {
          RPTableOrdProp<T, TColor>(
              "Color", [](const T& c) { return c.GetCellColor(); }, [](T& c, TColor v) { c.SetCellColor(v); }, clNone),
          RPTableOrdProp<T, TRPCellVAlign>(
              "VAlign", [](const T& c) { return c.VAlign; }, [](T& c, TRPCellVAlign v) { c.VAlign = v; }, rpcVDefault),
          RPTableOrdProp<T, int32_t>(
              "BestWidth", [](const T& c) { return c.BestWidth; }, [](T& c, int32_t v) { c.BestWidth = v; }, 0),
          RPTableOrdProp<T, int32_t>(
              "BestHeight", [](const T& c) { return c.BestHeight; }, [](T& c, int32_t v) { c.BestHeight = v; }, 0),
          VisibleBordersProp<T>(),
          RPTableOrdProp<T, TColor>(
              "BorderColor", [](const T& c) { return c.BorderColor; }, [](T& c, TColor v) { c.BorderColor = v; },
              clNone),
          RPTableOrdProp<T, TColor>(
              "BorderLightColor", [](const T& c) { return c.BorderLightColor; },
              [](T& c, TColor v) { c.BorderLightColor = v; }, clNone),
          RPTableOrdProp<T, TRPItemBackgroundStyle>(
              "BackgroundStyle", [](const T& c) { return c.GetBackgroundStyle(); },
              [](T& c, TRPItemBackgroundStyle v) { c.SetBackgroundStyle(v); }, rpbsColor),
          RPTableStrProp<T>(
              "BackgroundImageFileName", [](const T& c) { return c.BackgroundImageFileName; },
              [](T& c, AnsiString v) { c.BackgroundImageFileName = std::move(v); }),
          RPTableStrProp<T>(
              "Hint", [](const T& c) { return c.Hint; }, [](T& c, AnsiString v) { c.Hint = std::move(v); }),
      });
  return props;
}
