// The mouse over a table on the screen: which cell or border lies under it and the cursor
// that shows it, the cell selection made by dragging over cells, the rows and columns
// selected from the outer borders, resizing by dragging an inner border, and the presses
// that open a cell's editor in place.
//
// The document hands the events over in its own coordinates; the table works in its own
// (relative to its top-left corner) from the position of its draw item. While a border
// is dragged the table holds the document's mouse capture and an XOR guide line follows
// the pointer; the release sets the preferred sizes of the cells around the border.
#include <algorithm>
#include <cmath>

#include "platform/base/ScopeExit.h"
#include "richtext/table/RPTableHooks.h"
#include "richtext/table/RPTableItem.h"

namespace {
// Whether v lies within max(band div 2, 2) pixels of the band's middle line.
bool InBand(int32_t v, int32_t middle, int32_t band) { return std::abs(v - middle) <= std::max(band / 2, 2); }

// The window of the document's root.
IRPDocumentView* RootView(TCustomRPFormattedData& data) {
  // Yields null when the absolute root is not a formatted document; MouseMove then leaves the
  // cursor alone.
  auto* root = dynamic_cast<TCustomRPFormattedData*>(data.GetAbsoluteRootData());
  return root ? root->GetDocumentView() : nullptr;
}

// The item's draw item position in its document.
bool TableOrigin(TCustomRPFormattedData& data, int32_t itemNo, int32_t& left, int32_t& top) {
  // A negative item number fails without asking the document; otherwise the document's answer
  // decides, and the mouse handlers return false when the origin is unknown.
  return itemNo >= 0 && data.GetItemCoords(itemNo, left, top);
}
}  // namespace

// Tries the cell hit last time first, then finds the grid position by scanning the row and column
// starts, then the border bands, then the outer edges; a cell hit returns at once, so a hit names
// either a cell or borders and edges.
TRPTableItemInfo::THitTest TRPTableItemInfo::HitTest(int32_t x, int32_t y) {
  THitTest hit;
  const TRPTableItemFormattingInfo& info = *FFormatting;
  // When the layout's start lists do not match the grid's counts, nothing is hit, so no stale
  // start is indexed.
  if (FRows->IsEmpty() || info.RowStarts.Count() != FRows->GetRowCount() ||
      info.ColStarts.Count() != FRows->GetColCount())
    return hit;
  // A one-pixel rim of every cell is left out: with Left 10 and Width 20, x from 11 to 28 is
  // inside, and 10 or 29 falls through to the border tests.
  auto inside = [&](const TRPTableCellData& cell) {
    return x >= cell.Left + 1 && x < cell.Left + cell.Width - 1 && y >= cell.Top + 1 && y < cell.Top + cell.Height - 1;
  };
  // The cached position is checked against the current counts because rows or columns may have
  // been removed since it was stored.
  if (FLastHitRow >= 0 && FLastHitRow < FRows->GetRowCount() && FLastHitCol >= 0 && FLastHitCol < FRows->GetColCount())
    if (const TRPTableCellData* cell = GetCell(FLastHitRow, FLastHitCol); cell && inside(*cell)) {
      hit.Row = FLastHitRow;
      hit.Col = FLastHitCol;
      return hit;
    }
  // Each scan stops at the last start not past the point: RowStarts {0, 40, 90} and y 50 give row
  // 1; points before the first start stay at 0 and the inside test then rejects them.
  int32_t row = 0, col = 0;
  while (row + 1 < info.RowStarts.Count() && info.RowStarts[row + 1] <= y) ++row;
  while (col + 1 < info.ColStarts.Count() && info.ColStarts[col + 1] <= x) ++col;
  int32_t mainRow = 0, mainCol = 0;
  // A position under a merged cell maps to the cell that owns it, and the owner's coordinates are
  // both reported and cached.
  if (const TRPTableCellData* cell = FRows->GetMainCell(row, col, mainRow, mainCol); cell && inside(*cell)) {
    hit.Row = FLastHitRow = mainRow;
    hit.Col = FLastHitCol = mainCol;
    return hit;
  }
  // The gap between two columns holds two cell borders and the spacing; its middle lies half a gap
  // before the next column's start. With border 1 and spacing 2 unscaled, innerH is 4, the middle
  // is ColStarts[c] - 2 and the band reaches 2 either side.
  const int32_t innerH = ScaleX(2 * FCellBorderWidth + FCellHSpacing);
  const int32_t innerV = ScaleY(2 * FCellBorderWidth + FCellVSpacing);
  // Counting from 1 tests only inner borders, and the first band that matches wins.
  for (int32_t c = 1; c < info.ColStarts.Count(); ++c)
    if (InBand(x, info.ColStarts[c] - (innerH + 1) / 2, innerH)) {
      hit.ColBorder = c;
      break;
    }
  for (int32_t r = 1; r < info.RowStarts.Count(); ++r)
    if (InBand(y, info.RowStarts[r] - (innerV + 1) / 2, innerV)) {
      hit.RowBorder = r;
      break;
    }
  // The outer band covers the table border, its spacing and the first cell border, measured from
  // the table's own edge: with outerH 5, x from 0 to 4 sets LeftEdge.
  const int32_t outerH = ScaleX(FBorderWidth + FBorderHSpacing + FCellBorderWidth);
  const int32_t outerV = ScaleY(FBorderWidth + FBorderVSpacing + FCellBorderWidth);
  hit.LeftEdge = InBand(x, outerH / 2, outerH);
  hit.TopEdge = InBand(y, outerV / 2, outerV);
  return hit;
}

// The cursor is chosen in a fixed order: row selection at the left edge, then column sizing, then
// column selection at the top edge, then row sizing, else the arrow.
TCursor TRPTableItemInfo::GetCursorAt(int32_t x, int32_t y) {
  const THitTest hit = HitTest(x, y);
  const TCustomRPFormattedData* data = GetFormattedDocument();
  const bool editable = IsEditable();
  const bool selectable = data && (data->GetOptions() & rpoAllowSelection) != 0;
  if (hit.LeftEdge && (Options & rptoRowSelect) != 0 && selectable) return crRPTableSelectRow;
  if (hit.ColBorder > 0 && editable && (Options & rptoColSizing) != 0) return crHSplit;
  if (hit.TopEdge && (Options & rptoColSelect) != 0 && selectable) return crRPTableSelectCol;
  if (hit.RowBorder > 0 && editable && (Options & rptoRowSizing) != 0) return crVSplit;
  return crArrow;
}

// Without an edit host nothing is editable; without the read-only hook an edit host is enough.
bool TRPTableItemInfo::IsEditable() const {
  if (!FindEditHost()) return false;
  const auto& readOnly = RPTableHooks().IsEditorReadOnly;
  return !readOnly || !readOnly(*FRows->MainRPData);
}

bool TRPTableItemInfo::MouseMove(TCustomRPFormattedData& data, int32_t itemNo, TShiftState shift, int32_t x,
                                 int32_t y) {
  // An empty or busy table takes the move as handled and does nothing.
  if (FRows->IsEmpty() || FBusy > 0) return true;
  if (FResizeIndex > 0) return true;  // the guide follows the document's XOR figure
  // While another handler's XOR figure is shown the cursor is left as it is.
  if (data.IsXorDrawn() && !data.IsXorDrawHandler(this)) return true;
  int32_t left = 0, top = 0;
  if (!TableOrigin(data, itemNo, left, top)) return false;
  if (FInplaceEditor) {
    IRPTableInplaceEditor& editor = *FInplaceEditor;
    // Control coordinates are document coordinates less the scroll offsets; the editor then wants
    // them relative to its own position.
    if (editor.PassMouseMove(shift, x - data.GetHOffs() - editor.GetLeft(), y - data.GetVOffs() - editor.GetTop()))
      return true;
  }
  // The table-relative point drives the hit tests, while cells are handed control coordinates.
  const int32_t tx = x - left, ty = y - top;
  const THitTest hit = HitTest(tx, ty);
  if (hit.Row >= 0) {
    // Extents are signed distances from the anchor cell: anchor (row 1, col 2) and hit (row 1, col
    // 4) give col extent 2, row 0, and a cell selection; moving back onto the anchor gives 0, 0
    // and clears it.
    if (FMouseSelecting && (shift & ssLeft) != 0) {
      const int32_t colExtent = hit.Col - FSelAnchorCol, rowExtent = hit.Row - FSelAnchorRow;
      const bool wasSelected = (FStates & rptsCellSelected) != 0;
      if (colExtent != FSelColExtent || rowExtent != FSelRowExtent || !wasSelected) {
        FSelColExtent = colExtent;
        FSelRowExtent = rowExtent;
        if (colExtent != 0 || rowExtent != 0)
          FStates |= rptsCellSelected;
        else
          FStates = static_cast<TRPTableStates>(FStates & ~rptsCellSelected);
        // Flags are refreshed when a selection appears, vanishes or changes shape, and not when
        // none existed and none does now.
        if (wasSelected != ((FStates & rptsCellSelected) != 0) || wasSelected) UpdateSelectedFlags();
      }
    }
    // The cell's content hears the move only when no cell selection is being dragged, no editor is
    // open and the point lies inside the padding; the table then leaves the cursor to the cell.
    if (!FMouseSelecting || (FStates & rptsCellSelected) == 0) {
      TRPTableCellData& cell = *GetCell(hit.Row, hit.Col);
      const int32_t pad = ScaleX(FCellPadding);
      if (!FInplaceEditor && tx >= cell.Left + pad && tx < cell.Left + cell.Width - pad && ty >= cell.Top + pad &&
          ty < cell.Top + cell.Height - pad) {
        cell.MouseMove(shift, x - data.GetHOffs(), y - data.GetVOffs());
        return true;
      }
    }
  }
  if (IRPDocumentView* view = RootView(data)) view->SetCursor(GetCursorAt(tx, ty));
  return true;
}

// A press on a cell of an editable table opens its editor; on a cell otherwise it chooses and
// selects it; on the frame it starts a resize or selects a row or column; elsewhere it closes the
// editor.
bool TRPTableItemInfo::MouseDown(TCustomRPFormattedData& data, int32_t itemNo, TMouseButton button, TShiftState shift,
                                 int32_t x, int32_t y) {
  if (FRows->IsEmpty() || FBusy > 0) return true;
  int32_t left = 0, top = 0;
  if (!TableOrigin(data, itemNo, left, top)) return false;
  const int32_t tx = x - left, ty = y - top;
  const THitTest hit = HitTest(tx, ty);
  const bool editable = IsEditable();
  if (hit.Row >= 0 && editable && (Options & rptoEditing) != 0 && (button == mbLeft || button == mbRight)) {
    // A right press on a selected cell keeps the cell selection and opens no editor.
    if (button == mbRight && IsCellSelected(hit.Row, hit.Col)) return true;
    CreateInplaceEditor(itemNo, hit.Row, hit.Col, false, false, false, (shift & ssCtrl) != 0);
    // The press goes to the editor only when one opened for this very cell.
    if (FInplaceEditor && FEditedRow == hit.Row && FEditedCol == hit.Col) {
      IRPTableInplaceEditor& editor = *FInplaceEditor;
      // The editor holds the mouse until the release: this table hears the document's moves
      // and its release wherever the mouse goes, and hands them on.
      HoldPress(data);
      editor.PassMouseDown(button, shift, x - data.GetHOffs() - editor.GetLeft(),
                           y - data.GetVOffs() - editor.GetTop());
    }
    return true;
  }
  if (hit.Row >= 0) {
    DestroyInplaceEditor();
    TRPTableCellData& cell = *GetCell(hit.Row, hit.Col);
    // Only the left button chooses the cell and records it as the recent one, which MouseUp spares
    // from the right-click deselection.
    if (button == mbLeft) {
      ChooseCell(hit.Row, hit.Col);
      FRecentRow = hit.Row;
      FRecentCol = hit.Col;
    }
    const int32_t pad = ScaleX(FCellPadding);
    if (tx >= cell.Left + pad && tx < cell.Left + cell.Width - pad && ty >= cell.Top + pad &&
        ty < cell.Top + cell.Height - pad)
      cell.MouseDown(button, shift, x - data.GetHOffs(), y - data.GetVOffs());
    if (button == mbLeft) SelectCell(hit.Row, hit.Col);
    return true;
  }
  // Without any of these options frame presses go straight to closing the editor.
  const TRPTableOptions frameOptions = rptoRowSizing | rptoColSizing | rptoRowSelect | rptoColSelect;
  if (button == mbLeft && (Options & frameOptions) != 0) {
    const bool colResize = hit.ColBorder > 0 && editable && (Options & rptoColSizing) != 0;
    // Where a column and a row border meet, the column resize wins.
    const bool rowResize = !colResize && hit.RowBorder > 0 && editable && (Options & rptoRowSizing) != 0;
    if (colResize || rowResize) {
      // The editor's content is saved before the sizes change.
      SaveAndDestroyInplaceEditor();
      const TRPTableItemFormattingInfo& info = *FFormatting;
      if (colResize) {
        const int32_t inner = ScaleX(2 * FCellBorderWidth + FCellHSpacing);
        FResizeIndex = hit.ColBorder;
        FResizeStart = tx;
        // The offset is the distance from the press to the border's middle, removed at release so
        // the border lands where the grab point went: ColStarts 100, inner 4, press at 99 gives
        // offset 1; a release at 130 sends 129 to ApplyResize.
        FResizeOffset = tx - (info.ColStarts[hit.ColBorder] - (inner + 1) / 2);
        FStates |= rptsResizingColumn;
        // Shift at the press keeps the neighbouring column's width.
        if ((shift & ssShift) != 0)
          FStates |= rptsKeepNeighbour;
        else
          FStates = static_cast<TRPTableStates>(FStates & ~rptsKeepNeighbour);
      } else {
        const int32_t inner = ScaleY(2 * FCellBorderWidth + FCellVSpacing);
        FResizeIndex = hit.RowBorder;
        FResizeStart = ty;
        FResizeOffset = ty - (info.RowStarts[hit.RowBorder] - (inner + 1) / 2);
        FStates = static_cast<TRPTableStates>(FStates & ~(rptsResizingColumn | rptsKeepNeighbour));
      }
      FMousePosition = TPoint{left - data.GetHOffs(), top - data.GetVOffs()};
      HoldMouse(data);
      // The handler is installed before the first MoveXorDrawing, so the guide appears at the
      // press point; each draw stores the guide's coordinate along the dragged axis.
      data.SetXorDrawHandler(this, [this](TCanvas& canvas, int32_t gx, int32_t gy) {
        FResizeGuide = (FStates & rptsResizingColumn) != 0 ? gx : gy;
        DrawResizeGuide(canvas, gx, gy);
      });
      data.MoveXorDrawing(x - data.GetHOffs(), y - data.GetVOffs());
      return true;
    }
    // Presses left of the table's origin select no column; the column is found by the same scan as
    // in HitTest.
    if (hit.TopEdge && (Options & rptoColSelect) != 0 && tx >= 0) {
      int32_t col = 0;
      while (col + 1 < FFormatting->ColStarts.Count() && FFormatting->ColStarts[col + 1] <= tx) ++col;
      SelectCols(col, 1);
      return true;
    }
    if (hit.LeftEdge && (Options & rptoRowSelect) != 0 && ty >= 0) {
      int32_t row = 0;
      while (row + 1 < FFormatting->RowStarts.Count() && FFormatting->RowStarts[row + 1] <= ty) ++row;
      SelectRows(row, 1);
      return true;
    }
  }
  DestroyInplaceEditor();
  return true;
}

void TRPTableItemInfo::DrawResizeGuide(TCanvas& canvas, int32_t x, int32_t y) {
  const TCustomRPFormattedData* data = GetFormattedDocument();
  if (!data) return;
  // Inverting pixels lets the same line drawn again erase itself; the pen goes back to copy mode
  // so later drawing on the canvas is not inverted.
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  if ((FStates & rptsResizingColumn) != 0) {
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, data->GetHeight());
  } else {
    canvas.MoveTo(0, y);
    canvas.LineTo(data->GetWidth(), y);
  }
  canvas.Pen().SetMode(pmCopy);
}

bool TRPTableItemInfo::MouseUp(TCustomRPFormattedData& data, int32_t itemNo, TMouseButton button, TShiftState shift,
                               int32_t x, int32_t y) {
  if (FRows->IsEmpty() || FBusy > 0) return true;
  int32_t left = 0, top = 0;
  // When the origin is lost any hold is let go before returning, so the document is not left
  // captured.
  if (!TableOrigin(data, itemNo, left, top)) {
    LetGoOfMouse(data);
    return false;
  }
  // During a resize the hold is let go only after the guide is erased below.
  if (FResizeIndex <= 0) LetGoOfMouse(data);
  if (FInplaceEditor && FResizeIndex <= 0) {
    IRPTableInplaceEditor& editor = *FInplaceEditor;
    if (editor.PassMouseUp(button, shift, x - data.GetHOffs() - editor.GetLeft(),
                           y - data.GetVOffs() - editor.GetTop())) {
      // An editor taking a left release ends the cell-drag selection.
      if (button == mbLeft) FMouseSelecting = false;
      return true;
    }
  }
  const int32_t tx = x - left, ty = y - top;
  if (button == mbLeft && FResizeIndex > 0) {
    // The guide is erased while its handler is still installed, then the handler is removed.
    data.EraseXorDrawing();
    data.RemoveXorDrawHandler(this);
    LetGoOfMouse(data);
    const int32_t position = (FStates & rptsResizingColumn) != 0 ? tx : ty;
    // A release at the press point changes no size; otherwise the grab offset is removed first.
    if (position != FResizeStart) ApplyResize(position - FResizeOffset);
    FResizeIndex = 0;
    UpdatePosition();
    ReopenInplaceEditor();
    return true;
  }
  const THitTest hit = HitTest(tx, ty);
  TRPTableCellData* cell = hit.Row >= 0 ? GetCell(hit.Row, hit.Col) : nullptr;
  const int32_t pad = ScaleX(FCellPadding);
  const bool inContent = cell && tx >= cell->Left + pad && tx < cell->Left + cell->Width - pad &&
                         ty >= cell->Top + pad && ty < cell->Top + cell->Height - pad;
  // A left release always ends drag selection and notifies the document; the cell hears it when no
  // editor is open, wherever in the cell it falls, while other buttons reach the cell only inside
  // its padding.
  if (button == mbLeft) {
    FMouseSelecting = false;
    if (cell && !FInplaceEditor) cell->MouseUp(button, shift, x - data.GetHOffs(), y - data.GetVOffs());
    data.SelectionChanged();
    return true;
  }
  if (inContent && !FInplaceEditor) cell->MouseUp(button, shift, x - data.GetHOffs(), y - data.GetVOffs());
  // With rpoRClickDeselects, a right release on an unselected cell other than the recent one sets
  // the document's selection to this item from offset 0 to 1.
  if (button == mbRight && cell && (data.GetOptions() & rpoRClickDeselects) != 0 && !IsCellSelected(hit.Row, hit.Col) &&
      !(hit.Row == FRecentRow && hit.Col == FRecentCol))
    data.SetSelectionBounds(itemNo, 0, itemNo, 1);
  return true;
}

void TRPTableItemInfo::HoldMouse(TCustomRPFormattedData& data) {
  int32_t left = 0, top = 0;
  // Records whether the capture was granted; the coordinates it returns are discarded.
  FHoldsMouse = data.SetMouseCapture(this, left, top);
}

void TRPTableItemInfo::HoldPress(TCustomRPFormattedData& data) {
  data.HoldPress(this);
  FHoldsMouse = true;
}

// Lets go of both the capture and the press hold, whichever was taken.
void TRPTableItemInfo::LetGoOfMouse(TCustomRPFormattedData& data) {
  data.ReleaseMouseCapture(this);
  data.ReleasePress(this);
  FHoldsMouse = false;
}

// --- Resizing ------------------------------------------------------------------------------

void TRPTableItemInfo::ApplyResize(int32_t position) {
  const TRPTableItemFormattingInfo& info = *FFormatting;
  const int32_t index = FResizeIndex;
  const int32_t padding = 2 * FCellPadding;
  BeginUpdateGroup();
  {
    // The update group ends even when a size setter throws.
    const TScopeExit endGroup([this] { EndUpdateGroup(); });
    if ((FStates & rptsResizingColumn) != 0) {
      const int32_t col = index - 1;
      const int32_t colCount = FRows->GetColCount();
      // The overhead is everything across the table that no column owns: the gaps between columns,
      // the outer border and its spacing on both sides and two cell borders per column.
      const int32_t overhead =
          (colCount - 1) * FCellHSpacing + 2 * (FBorderWidth + FBorderHSpacing) + 2 * colCount * FCellBorderWidth;
      const int32_t width =
          std::max(position - info.ColStarts[col] - padding - (FCellHSpacing / 2 + FCellBorderWidth), 1);
      // The delta is taken from the laid-out width before any change; the column right of the
      // border gives or takes the same amount unless Shift was held, it is the last column or it
      // has a percent width.
      const int32_t delta = width - info.ColWidths[col];
      SetColumnWidth(col, width, FRows->HasPercentWidth(col), overhead);
      if (index < colCount && (FStates & rptsKeepNeighbour) == 0 && !FRows->HasPercentWidth(index))
        SetColumnWidth(index, std::max(info.ColWidths[index] - delta, 1), false, overhead);
    } else {
      const int32_t row = index - 1;
      // Row resizing changes only the row above the border.
      SetRowHeight(row, position - info.RowStarts[row] - padding - (FCellVSpacing / 2 + FCellBorderWidth));
    }
  }
  Changed();
  auto* root =
      dynamic_cast<TCustomRPFormattedData*>(FRows->MainRPData ? FRows->MainRPData->GetAbsoluteRootData() : nullptr);
  // The documents on the way to the root are laid out again, the innermost first (the
  // root's layout takes each document's height as its cell's), and so is each table that
  // holds one of them: its columns follow the width of the table it holds, whatever the
  // layouts of its cells' content measured before.
  for (TCustomRPFormattedData* holder = GetFormattedDocument(); holder && holder != root;) {
    // Each holder's layout runs before its table is marked changed, and the walk stops at the root
    // or at a document not inside a table cell.
    holder->FormatDocument();
    auto* cell = dynamic_cast<TRPTableCellData*>(holder->GetSourceRPData());
    TRPTableItemInfo* table = cell ? cell->GetTable() : nullptr;
    if (!table) break;
    table->Changed();
    holder = table->GetFormattedDocument();
  }
  if (root) {
    root->FormatDocument();
    root->InvalidateControl();
  }
  NotifyChange();
}

// Sets the preferred width of each cell whose right edge is this column's, by the kind the column
// uses.
void TRPTableItemInfo::SetColumnWidth(int32_t col, int32_t width, bool percent, int32_t overhead) {
  const TRPTableItemFormattingInfo& info = *FFormatting;
  const int32_t area = info.Width - overhead;
  auto value = [&](int32_t contentWidth) -> int32_t {
    if (!percent || area <= 0) return std::max(contentWidth, 1);
    // Percent widths are stored negative, content plus both paddings over the area, at least 1%:
    // area 500, width 118, padding 2 give -24. With no area left pixel widths are used.
    return std::min(-static_cast<int32_t>(std::lround((contentWidth + 2.0 * FCellPadding) * 100.0 / area)), -1);
  };
  // When any row has an unmerged cell here, merged cells ending in this column get 0 and leave the
  // width to those cells.
  bool hasSingle = false;
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r)
    if (const TRPTableCellData* cell = GetCell(r, col); cell && cell->GetColSpan() == 1) hasSingle = true;
  const int32_t right = info.ColStarts[col] + width;
  for (int32_t r = 0; r < FRows->GetRowCount(); ++r) {
    int32_t mainRow = 0, mainCol = 0;
    const TRPTableCellData* cell = FRows->GetMainCell(r, col, mainRow, mainCol);
    // Positions covered from a row above are skipped, so each merged cell is set once, from its
    // first row.
    if (!cell || mainRow != r) continue;
    if (cell->GetColSpan() == 1) {
      if (cell->BestWidth != value(width)) SetCellBestWidth(value(width), r, mainCol);
    } else if (mainCol + cell->GetColSpan() - 1 == col) {
      // A merged cell's width spans from its first column's start to the new right edge.
      const int32_t merged = hasSingle ? 0 : value(right - info.ColStarts[mainCol]);
      if (cell->BestWidth != merged) SetCellBestWidth(merged, r, mainCol);
    }
  }
}

void TRPTableItemInfo::SetRowHeight(int32_t row, int32_t height) {
  const TRPTableItemFormattingInfo& info = *FFormatting;
  // Heights stay in pixels and never go negative.
  height = std::max(height, 0);
  bool hasSingle = false;
  for (int32_t c = 0; c < FRows->GetColCount(); ++c)
    if (const TRPTableCellData* cell = GetCell(row, c); cell && cell->GetRowSpan() == 1) hasSingle = true;
  const int32_t bottom = info.RowStarts[row] + height;
  for (int32_t c = 0; c < FRows->GetColCount(); ++c) {
    int32_t mainRow = 0, mainCol = 0;
    const TRPTableCellData* cell = FRows->GetMainCell(row, c, mainRow, mainCol);
    // Positions covered from a column to the left are skipped; a cell spanning rows is set from
    // its first row, and only when it ends in this row.
    if (!cell || mainCol != c) continue;
    if (cell->GetRowSpan() == 1) {
      if (cell->BestHeight != height) SetCellBestHeight(height, row, c);
    } else if (mainRow + cell->GetRowSpan() - 1 == row) {
      const int32_t merged = hasSingle ? 0 : std::max(bottom - info.RowStarts[mainRow], 0);
      if (cell->BestHeight != merged) SetCellBestHeight(merged, mainRow, c);
    }
  }
}
