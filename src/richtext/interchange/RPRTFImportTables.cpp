// Tables: the reader's table events collect rows of cells; a table that ends becomes a
// table item with its grid, merged cells, colours, borders, widths and spacing.
//
// Building the grid. When a row ends, its edges (its left edge, then each \cellx) join
// the table's column boundaries: an edge within 1 twip of a boundary that is already
// there takes that one, any other becomes a new boundary (up to Limits.MaxTableColumns
// + 1 boundaries, and never more columns than a table may have positions; past it an
// edge takes the nearest boundary). A row that would take the grid (rows times columns)
// past the positions a table may have (RPTableLimits.h, the bound the native format
// reads back) ends the table before it, and starts the next one. When the table ends, the
// sorted boundaries are its columns, and each cell claims an area of the grid (row by
// row, cell by cell, tracked in an occupancy grid of area numbers): its own columns; a
// cell merged into its left neighbour widens the neighbour's area to its own right edge,
// column by column while every row of the area is free there (where one is not, the
// area stops for good); a cell merged into the cell above lengthens the area above by
// its row. A merged cell spans as many positions as it merges, up to the whole table. A cell whose
// columns are all taken gives its items to the cell that took them; each run of
// positions in a row that no cell claimed gets one empty cell, so the grid stays whole.
// Only the areas become cells: rows whose boundaries shift make a grid of many positions,
// but as many cells as they bring and a few more.
//
// A table whose grid outgrows the parse's budget is no table: the text of the rows read
// goes to the document the table would have entered, a paragraph per cell, and so does
// all the text the table holds after them; the import notes the fold.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/base/Numbers.h"
#include "richtext/interchange/RPRTFImport.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/table/RPTableLimits.h"

namespace {

constexpr TRPCellVAlign CellVAlign(uint8_t rtf) { return rtf == 1 ? rpcBottom : rtf == 2 ? rpcMiddle : rpcTop; }

// The edges of a row that closed `cells` cells, or of as many as its definition names when
// that is more: the row's left edge, then each cell's right boundary, never left of the
// edge before it. A cell the definition does not name reaches an inch to the right.
std::vector<int32_t> RowEdges(const TRPRTFRowProperties& rp, int32_t cells) {
  const int32_t defined = rp.Cells.Count();
  std::vector<int32_t> edges{rp.Left};
  for (int32_t k = 0; k < std::max(cells, defined); ++k) {
    const int32_t left = edges.back();
    edges.push_back(k < defined ? std::max(rp.Cells.Items(k)->RightBoundary, left)
                                : static_cast<int32_t>(std::min<int64_t>(int64_t{left} + 1440, INT32_MAX)));
  }
  return edges;
}

// Positions of a grid of rows over these boundaries (a single boundary makes one column).
int64_t GridPositions(int64_t rows, const std::vector<int32_t>& boundaries) {
  return rows * std::max<int64_t>(static_cast<int64_t>(boundaries.size()) - 1, 1);
}

// The colour of the first of two sides that has a line, clNone when neither has.
TColor SideColor(const TRPRTFParaBorder& border, uint8_t first, uint8_t second) {
  for (uint8_t side : {first, second}) {
    const TRPRTFBorderSide* s = border.GetSide(side);
    if (s && s->BorderType != 0 && s->Color != clNone) return s->Color;
  }
  return clNone;
}

bool SideHasLine(const TRPRTFParaBorder& border, uint8_t side) {
  const TRPRTFBorderSide* s = border.GetSide(side);
  return s && s->BorderType != 0;
}

// One claimed area of the grid.
struct TArea {
  int32_t Row = 0, Col = 0, Rows = 1, Cols = 1;
  // The read cell whose attributes and document the area takes (-1 row: an empty cell).
  int32_t ReadRow = -1, ReadCell = -1;
  // The column where widening the area met a taken position (-1: none yet). Positions
  // stay taken, so it is never looked at again: widening an area of many rows looks at
  // each of its rows once for every column it takes, and once where it stops.
  int32_t BlockedAt = -1;
};

// The grid being claimed: an area number per position, -1 where none claimed yet; the
// positions looked at are counted into lookedAt.
class TGridClaims {
public:
  TGridClaims(int32_t rows, int32_t cols, int64_t& lookedAt)
      : FCols(cols), FOwner(static_cast<size_t>(rows) * cols, -1), FLookedAt(lookedAt) {}
  int32_t At(int32_t row, int32_t col) const {
    ++FLookedAt;
    return FOwner[Index(row, col)];
  }
  bool Free(int32_t row, int32_t col) const { return At(row, col) < 0; }
  bool FreeRange(int32_t row, int32_t col0, int32_t col1) const {
    for (int32_t c = col0; c < col1; ++c)
      if (!Free(row, c)) return false;
    return true;
  }
  void Claim(int32_t row, int32_t col0, int32_t col1, int32_t area) {
    for (int32_t c = col0; c < col1; ++c) FOwner[Index(row, c)] = area;
  }

private:
  size_t Index(int32_t row, int32_t col) const { return static_cast<size_t>(row) * FCols + col; }
  int32_t FCols;
  std::vector<int32_t> FOwner;
  int64_t& FLookedAt;
};

// The markers of the row's cells and of the tables in them leave the list (as when it is
// cleared: the counters of the markers that stay are not recomputed). The documents to
// look through wait on a list, so tables nested in cells cost no stack.
void ForgetMarkersInRow(IRPMarkerList& markers, TRPTableRow& row) {
  std::vector<TCustomRPData*> pending;
  const auto addCells = [&pending](TRPTableRow& cells) {
    for (int32_t k = 0; k < cells.Count(); ++k)
      if (TRPTableCellData* cell = cells.GetItem(k)) pending.push_back(cell);
  };
  addCells(row);
  while (!pending.empty()) {
    TCustomRPData& document = *pending.back();
    pending.pop_back();
    for (int32_t i = 0; i < document.GetItemCount(); ++i) {
      TCustomRPItemInfo& item = *document.GetItem(i);
      if (item.StyleNo == rpkindListMarker) {
        markers.RemoveMarker(document, item, true);
      } else if (auto* table = dynamic_cast<TRPTableItemInfo*>(&item)) {
        for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r) addCells(*table->Rows().GetRow(r));
      }
    }
  }
}

}  // namespace

// --- Events ---------------------------------------------------------------------------------

void TRPRTFImport::Table(TRPRTFTableEventKind whatHappens) {
  switch (whatHappens) {
    case rpf_tbl_TableStart:
      TableStart();
      break;
    case rpf_tbl_TableEnd:
      TableEnd();
      break;
    case rpf_tbl_RowEnd:
      RowEnd();
      break;
    case rpf_tbl_CellEnd:
      CellEnd();
      break;
  }
}

TRPTableCellData* TRPRTFImport::CurrentBufferCell() const {
  const TTableInfo* info = CurrentTable();
  if (!info) return nullptr;
  return info->Buffer->GetCell(0, info->CellIndex);
}

TCustomRPData* TRPRTFImport::TableTextTarget() const {
  const TTableInfo* info = CurrentTable();
  if (info && info->AsParagraphs) return info->Owner;
  return CurrentBufferCell();
}

void TRPRTFImport::TableStart() {
  std::unique_ptr<TTableInfo> info = NewTableInfo(*FCurrent);
  if (FPageBreakData == FCurrent) {
    info->Table->SetPageBreakBefore(true);
    FPageBreakData = nullptr;
  }
  info->Buffer = std::make_unique<TRPTableItemInfo>(1, 1, FCurrent);
  info->Buffer->GetCell(0, 0)->Clear();
  FCurrent = info->Buffer->GetCell(0, 0);
  FTables.push_back(std::move(info));
}

std::unique_ptr<TTableInfo> TRPRTFImport::NewTableInfo(TCustomRPData& owner) const {
  auto info = std::make_unique<TTableInfo>();
  info->Owner = &owner;
  info->Root = owner.GetAbsoluteRootData();
  info->Table = std::make_unique<TRPTableItemInfo>(0, 0, &owner);
  TRPTableItemInfo& table = *info->Table;
  table.SetColor(clNone);
  table.SetBorderStyle(rptbRaisedColor);
  table.SetCellBorderStyle(rptbLoweredColor);
  table.SetBorderColor(clWindowText);
  table.SetBorderLightColor(clWindowText);
  table.SetCellBorderColor(clWindowText);
  table.SetCellBorderLightColor(clWindowText);
  // The alignment of the row definition that starts the table (the reader forgets it
  // once the table has started).
  if (FReader.TableAlignDefined()) {
    info->Alignment = FReader.TableAlign();
    info->AlignmentGiven = true;
  }
  return info;
}

void TRPRTFImport::SplitTableBeforeRow() {
  TTableInfo& full = *FTables.back();
  // The row being read stays in the buffer, which the next table takes over; the full
  // table keeps an empty one, so that nothing follows it.
  std::unique_ptr<TTableInfo> next = NewTableInfo(*full.Owner);
  next->Buffer = std::move(full.Buffer);
  next->CellIndex = std::exchange(full.CellIndex, 0);
  full.Buffer = std::make_unique<TRPTableItemInfo>(1, 1, full.Owner);
  full.Buffer->GetCell(0, 0)->Clear();
  TableEnd();
  FTables.push_back(std::move(next));
}

void TRPRTFImport::AddEmptyTextItem() {
  const int32_t styleNo = ChooseTextStyle(FProps.UnicodeMode == rpruOnlyUnicode, false);
  std::unique_ptr<TCustomRPItemInfo> item = CreateItemByStyleNo(styleNo, FCurrent);
  if (FStyle.TextStyles()[styleNo]->Unicode) item->ItemOptions |= rpioUnicode;
  AddItem(AnsiString(), std::move(item), rtf_ts_NewPara);
}

void TRPRTFImport::CellEnd() {
  TTableInfo* info = CurrentTable();
  if (!info || info->AsParagraphs) return;
  TRPTableCellData* cell = CurrentBufferCell();
  if (cell->GetItemCount() == 0 && FCurrent == cell) AddEmptyTextItem();
  ++info->CellIndex;
  TRPTableRow& row = *info->Buffer->Rows().GetRow(0);
  if (info->CellIndex >= row.Count()) row.AddCell()->Clear();
  if (FCurrent == cell) FCurrent = CurrentBufferCell();
}

void TRPRTFImport::RowEnd() {
  TTableInfo* info = CurrentTable();
  if (!info || info->AsParagraphs) return;
  const TRPRTFRowProperties* rowProps = FReader.RTFState().GetRowProps();
  static const TRPRTFRowProperties defaultRow;
  const TRPRTFRowProperties& rp = rowProps ? *rowProps : defaultRow;
  TRPTableRows& bufferRows = info->Buffer->Rows();
  const std::vector<int32_t> edges = RowEdges(rp, info->CellIndex);
  if (info->RowIndex > 0 && !RowFits(*info, edges)) {
    SplitTableBeforeRow();
    info = CurrentTable();
  }
  const bool wasCurrent = FCurrent == CurrentBufferCell();

  // The row keeps the buffer's cells closed by \cell; what the open cell holds stays in
  // the buffer (it belongs to whatever comes next).
  TRPRTFReadRow read;
  read.Heading = rp.Heading;
  read.Height = rp.Height;
  read.SizesInPixels = rp.SizesInPixels;
  read.Row = bufferRows.TakeRow(0);
  read.CellsClosed = info->CellIndex;
  std::unique_ptr<TRPTableCellData> open = read.Row->TakeCell(info->CellIndex);
  while (read.Row->Count() > info->CellIndex) read.Row->ExtractEntry(info->CellIndex);
  TRPTableRow* fresh = bufferRows.AddRow(1);
  if (open)
    fresh->PutCell(0, std::move(open));
  else
    fresh->GetItem(0)->Clear();

  const int32_t defined = rp.Cells.Count();
  const int32_t count = static_cast<int32_t>(edges.size()) - 1;
  for (int32_t k = 0; k < count; ++k) {
    TRPRTFReadCell cell;
    if (k < defined) {
      const TRPRTFCellProperties& cp = *rp.Cells.Items(k);
      cell.HMerge = cp.HMerge;
      cell.VMerge = cp.VMerge;
      cell.BestWidth = cp.BestWidth;
      cell.Color = cp.Color;
      cell.VAlign = cp.VAlign;
      cell.Border = cp.Border;
      cell.BestHeight = cp.BestHeight;
    }
    cell.Left = edges[static_cast<size_t>(k)];
    cell.Right = edges[static_cast<size_t>(k) + 1];
    if (k >= read.Row->Count()) read.Row->AddCell();
    read.Cells.push_back(std::move(cell));
  }
  if (count > 0)
    for (const int32_t edge : edges) read.Edges.push_back(MatchBoundary(info->Boundaries, edge));
  AccumulateRowSums(*info, rp);
  info->CellsRead += static_cast<int64_t>(read.Cells.size());
  info->Rows.push_back(std::move(read));
  ++info->RowIndex;
  info->CellIndex = 0;
  if (wasCurrent) FCurrent = CurrentBufferCell();
  if (!ChargeTableCells(*info)) PutTableAsParagraphs(*info);
}

bool TRPRTFImport::RowFits(const TTableInfo& info, const std::vector<int32_t>& edges) const {
  std::vector<int32_t> boundaries = info.Boundaries;
  if (edges.size() > 1)
    for (const int32_t edge : edges) MatchBoundary(boundaries, edge);
  return GridPositions(int64_t{info.RowIndex} + 1, boundaries) <= DefaultRPTableLimits().MaxCellPositions;
}

bool TRPRTFImport::ChargeTableCells(TTableInfo& info) {
  const int64_t grid = GridPositions(info.RowIndex, info.Boundaries);
  const int64_t cost = std::max(grid, info.CellsRead);
  if (cost <= info.CellsCharged) return true;
  if (!FReader.Budget().SpendTableCells(cost - info.CellsCharged)) return false;
  info.CellsCharged = cost;
  return true;
}

void TRPRTFImport::PutTableAsParagraphs(TTableInfo& info) {
  const bool wasCurrent = FCurrent == CurrentBufferCell();
  TCustomRPData* const current = FCurrent;
  info.AsParagraphs = true;
  ++FReader.Folds().TablesAsParagraphs;
  FCurrent = info.Owner;
  for (TRPRTFReadRow& read : info.Rows)
    for (int32_t k = 0; k < std::min(read.CellsClosed, read.Row->Count()); ++k)
      if (TRPTableCellData* cell = read.Row->GetItem(k)) MoveCellItems(*cell);
  // Text after the last cell of the last row (the open cell) follows.
  TRPTableRow& open = *info.Buffer->Rows().GetRow(0);
  for (int32_t k = 0; k < open.Count(); ++k)
    if (TRPTableCellData* cell = open.GetItem(k)) MoveCellItems(*cell);
  ForgetTableMarkers(info);
  info.Rows.clear();
  info.Boundaries.clear();
  FCurrent = wasCurrent ? info.Owner : current;
}

int32_t TRPRTFImport::MatchBoundary(std::vector<int32_t>& boundaries, int32_t edge) const {
  for (int32_t b : boundaries)
    if (std::abs(static_cast<int64_t>(b) - edge) <= 1) return b;
  // A row alone never has more columns than a table may have positions.
  const int64_t columns = std::min<int64_t>(std::max(FProps.Limits.MaxTableColumns, 1),
                                            std::max<int64_t>(DefaultRPTableLimits().MaxCellPositions, 1));
  if (static_cast<int64_t>(boundaries.size()) < columns + 1) {
    boundaries.push_back(edge);
    return edge;
  }
  int32_t nearest = boundaries.front();
  for (int32_t b : boundaries)
    if (std::abs(static_cast<int64_t>(b) - edge) < std::abs(static_cast<int64_t>(nearest) - edge)) nearest = b;
  return nearest;
}

void TRPRTFImport::AccumulateRowSums(TTableInfo& info, const TRPRTFRowProperties& rp) {
  for (uint8_t side = 0; side < 4; ++side)
    if (rp.PaddingInTwips[side]) {
      info.PaddingSum += TwipsToPixels(rp.Padding[side]);
      ++info.PaddingCount;
    }
  // Vertical spacing between rows: the bottom spacing of the row above and the top
  // spacing of the row below.
  const int32_t top = rp.SpacingInTwips[rtf_side_Top] ? TwipsToPixels(rp.Spacing[rtf_side_Top]) : 0;
  const int32_t bottom = rp.SpacingInTwips[rtf_side_Bottom] ? TwipsToPixels(rp.Spacing[rtf_side_Bottom]) : 0;
  if (rp.SpacingInTwips[rtf_side_Top] || rp.SpacingInTwips[rtf_side_Bottom]) {
    info.HasVSpacing = true;
    info.LastVSpacing = top + bottom;
  }
  if (info.RowIndex > 0) info.VSpacingSum += info.PrevBottomSpacing + top;
  info.PrevBottomSpacing = bottom;
  if (rp.SpacingInTwips[rtf_side_Left] || rp.SpacingInTwips[rtf_side_Right]) {
    info.HasHSpacing = true;
    info.HSpacingSum += TwipsToPixels(rp.SpacingInTwips[rtf_side_Left] ? rp.Spacing[rtf_side_Left] : 0) +
                        TwipsToPixels(rp.SpacingInTwips[rtf_side_Right] ? rp.Spacing[rtf_side_Right] : 0);
  }
  for (uint8_t side = 0; side < 4; ++side)
    if (SideHasLine(rp.Border, side)) {
      info.RowBorderWidthSum += rp.Border.GetSide(side)->Width;
      ++info.RowBorderWidthCount;
    }
  const TColor light = SideColor(rp.Border, rtf_side_Left, rtf_side_Top);
  const TColor dark = SideColor(rp.Border, rtf_side_Right, rtf_side_Bottom);
  if (light != clNone) info.RowLightColor = light;
  if (dark != clNone) info.RowDarkColor = dark;
  for (int32_t k = 0; k < rp.Cells.Count(); ++k) {
    const TRPRTFCellProperties& cp = *rp.Cells.Items(k);
    for (uint8_t side = 0; side < 4; ++side)
      if (SideHasLine(cp.Border, side)) {
        info.CellBorderWidthSum += cp.Border.GetSide(side)->Width;
        ++info.CellBorderWidthCount;
      }
    if (cp.BestWidth != 0) info.WidthsGiven = true;
  }
  if (rp.SizesInPixels) info.SizesInPixels = true;
  if (rp.BestWidth != 0) {
    info.RowWidth = rp.BestWidth;
    info.RowWidthInPixels = rp.SizesInPixels;
  }
  if (FReader.TableAlignDefined()) {
    info.Alignment = FReader.TableAlign();
    info.AlignmentGiven = true;
  }
}

void TRPRTFImport::TableEnd() {
  if (FTables.empty()) return;
  std::unique_ptr<TTableInfo> info = std::move(FTables.back());
  FTables.pop_back();
  const bool wasCurrent = FCurrent == info->Buffer->GetCell(0, info->CellIndex);
  TCustomRPData* restore = wasCurrent ? info->Owner : FCurrent;
  FCurrent = info->Owner;
  if (std::unique_ptr<TRPTableItemInfo> table = BuildTable(*info)) {
    const int32_t paraNo = ChooseTableParaStyle(info->Alignment, info->AlignmentGiven);
    AddItem(AnsiString(), std::move(table), rtf_ts_NewPara, paraNo);
  }
  MoveTrailingItems(*info);
  ForgetTableMarkers(*info);
  FCurrent = restore;
}

void TRPRTFImport::ForgetTableMarkers(TTableInfo& info) {
  IRPMarkerList* markers = info.Root ? info.Root->GetMarkers(false) : nullptr;
  if (!markers) return;
  TRPTableRows& buffer = info.Buffer->Rows();
  for (int32_t r = 0; r < buffer.GetRowCount(); ++r) ForgetMarkersInRow(*markers, *buffer.GetRow(r));
  for (TRPRTFReadRow& read : info.Rows)
    if (read.Row) ForgetMarkersInRow(*markers, *read.Row);
}

void TRPRTFImport::MoveTrailingItems(TTableInfo& info) {
  TRPTableRow& row = *info.Buffer->Rows().GetRow(0);
  for (int32_t k = 0; k < row.Count(); ++k)
    if (TRPTableCellData* cell = row.GetItem(k)) MoveCellItems(*cell);
}

void TRPRTFImport::MoveCellItems(TRPTableCellData& cell) {
  // Detached from the end, each in constant time, then put in their order.
  std::vector<std::pair<AnsiString, std::unique_ptr<TCustomRPItemInfo>>> items;
  for (int32_t i = cell.GetItemCount() - 1; i >= 0; --i) {
    AnsiString text;
    std::unique_ptr<TCustomRPItemInfo> item = cell.DetachItem(i, text);
    if (!item) break;
    items.emplace_back(std::move(text), std::move(item));
  }
  bool first = true;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto& [text, item] = *it;
    // The first item of the cell starts a paragraph of its own.
    if (first || MustStartParagraph()) {
      item->SetContinuesLine(false);
      item->SetLineBreakBefore(false);
    }
    first = false;
    PutItem(*FCurrent, std::move(text), std::move(item));
  }
}

// --- The table item -------------------------------------------------------------------------

std::unique_ptr<TRPTableItemInfo> TRPRTFImport::BuildTable(TTableInfo& info) {
  std::vector<TRPRTFReadRow>& rows = info.Rows;
  if (rows.empty()) return nullptr;

  // Columns: the boundaries in order.
  std::vector<int32_t> boundaries = info.Boundaries;
  std::sort(boundaries.begin(), boundaries.end());
  // Cells without width (every edge at the row's left edge) share one column of their own.
  if (boundaries.size() == 1)
    boundaries.push_back(static_cast<int32_t>(std::min<int64_t>(int64_t{boundaries.front()} + 1440, INT32_MAX)));
  const int32_t colCount = static_cast<int32_t>(boundaries.size()) - 1;
  const int32_t rowCount = static_cast<int32_t>(rows.size());
  if (colCount < 1) return nullptr;
  auto columnOf = [&](int32_t boundary) {
    return static_cast<int32_t>(std::lower_bound(boundaries.begin(), boundaries.end(), boundary) - boundaries.begin());
  };

  // Areas.
  TGridClaims claims(rowCount, colCount, FGridPositionsLookedAt);
  std::vector<TArea> areas;
  // Documents whose items join another cell's: (from read row, cell) -> area.
  std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> joins;
  for (int32_t r = 0; r < rowCount; ++r) {
    int32_t leftArea = -1;
    const std::vector<TRPRTFReadCell>& cells = rows[r].Cells;
    for (int32_t k = 0; k < static_cast<int32_t>(cells.size()); ++k) {
      const TRPRTFReadCell& cell = cells[k];
      const std::vector<int32_t>& edges = rows[static_cast<size_t>(r)].Edges;
      const int32_t c0 = std::min(columnOf(edges[static_cast<size_t>(k)]), colCount - 1);
      int32_t c1 = std::max(columnOf(edges[static_cast<size_t>(k) + 1]), c0 + 1);
      // The first cell of a horizontal merge reaches to the nearer of the next boundary
      // and the next cell's boundary; the cells merged into it widen it.
      if (cell.HMerge == 1 && k + 1 < static_cast<int32_t>(cells.size()))
        c1 = std::max(std::min(c0 + 1, columnOf(edges[static_cast<size_t>(k) + 2])), c0 + 1);
      c1 = std::min(c1, colCount);

      if (cell.HMerge == 2 && leftArea >= 0) {
        TArea& a = areas[static_cast<size_t>(leftArea)];
        int32_t right = a.Col + a.Cols;
        while (right < c1 && right != a.BlockedAt) {
          bool free = true;
          for (int32_t rr = a.Row; rr < a.Row + a.Rows && free; ++rr) free = claims.Free(rr, right);
          if (!free) {
            a.BlockedAt = right;
            break;
          }
          for (int32_t rr = a.Row; rr < a.Row + a.Rows; ++rr) claims.Claim(rr, right, right + 1, leftArea);
          ++right;
        }
        a.Cols = right - a.Col;
        joins.push_back({{r, k}, leftArea});
        continue;
      }
      if (cell.VMerge == 2 && r > 0) {
        const int32_t above = claims.At(r - 1, c0);
        if (above >= 0) {
          TArea& a = areas[static_cast<size_t>(above)];
          if (a.Row + a.Rows == r && claims.FreeRange(r, a.Col, a.Col + a.Cols)) {
            claims.Claim(r, a.Col, a.Col + a.Cols, above);
            ++a.Rows;
            joins.push_back({{r, k}, above});
            leftArea = above;
            continue;
          }
        }
      }
      int32_t p = c0;
      while (p < c1 && !claims.Free(r, p)) ++p;
      if (p == c1) {
        // Every column of the cell is taken: its items join the cell that took them.
        joins.push_back({{r, k}, claims.At(r, c0)});
        continue;
      }
      int32_t q = p;
      while (q < c1 && claims.Free(r, q)) ++q;
      TArea area;
      area.Row = r;
      area.Col = p;
      area.Cols = q - p;
      area.ReadRow = r;
      area.ReadCell = k;
      leftArea = static_cast<int32_t>(areas.size());
      claims.Claim(r, p, q, leftArea);
      areas.push_back(area);
    }
  }
  for (int32_t r = 0; r < rowCount; ++r)
    for (int32_t c = 0; c < colCount;) {
      if (!claims.Free(r, c)) {
        ++c;
        continue;
      }
      TArea area;
      area.Row = r;
      area.Col = c;
      while (c + area.Cols < colCount && claims.Free(r, c + area.Cols)) ++area.Cols;
      claims.Claim(r, c, c + area.Cols, static_cast<int32_t>(areas.size()));
      areas.push_back(area);
      c += area.Cols;
    }

  // The grid: the area's read cell (a new one for an empty area) at its top-left position,
  // nothing under its span.
  std::unique_ptr<TRPTableItemInfo> table = std::move(info.Table);
  TRPTableRows& grid = table->Rows();
  grid.ResetPositions(rowCount, colCount);
  for (const TArea& a : areas) {
    TRPTableRow& row = *grid.GetRow(a.Row);
    std::unique_ptr<TRPTableCellData> cell =
        a.ReadRow >= 0 ? rows[static_cast<size_t>(a.ReadRow)].Row->TakeCell(a.ReadCell) : nullptr;
    if (!cell) cell = std::make_unique<TRPTableCellData>(&row);
    cell->SetSpans(a.Rows, a.Cols);
    row.PutCell(a.Col, std::move(cell));
  }
  for (const auto& [from, areaIndex] : joins) {
    if (areaIndex < 0) continue;
    const TArea& a = areas[static_cast<size_t>(areaIndex)];
    std::unique_ptr<TRPTableCellData> source = rows[static_cast<size_t>(from.first)].Row->TakeCell(from.second);
    TRPTableCellData& target = *grid.GetCell(a.Row, a.Col);
    const bool empty =
        !source || source->GetItemCount() == 0 ||
        (source->GetItemCount() == 1 && source->GetItemStyle(0) >= 0 && source->GetItemTextRaw(0).empty());
    if (!empty) target.AppendItemsFrom(source.get());
  }

  // Cell attributes.
  int32_t headingRows = 0;
  for (const TArea& a : areas) {
    TRPTableCellData& cell = *grid.GetCell(a.Row, a.Col);
    if (cell.GetItemCount() == 0) cell.AddRawText(AnsiString(), 0, 0);
    if (a.ReadRow < 0) continue;
    const TRPRTFReadRow& readRow = rows[static_cast<size_t>(a.ReadRow)];
    const TRPRTFReadCell& rc = readRow.Cells[static_cast<size_t>(a.ReadCell)];
    cell.SetCellColor(rc.Color);
    cell.BestHeight = rc.BestHeight > 0 ? rc.BestHeight : TwipsToPixels(readRow.Height);
    cell.VisibleBorders.SetValues(SideHasLine(rc.Border, rtf_side_Left), SideHasLine(rc.Border, rtf_side_Top),
                                  SideHasLine(rc.Border, rtf_side_Right), SideHasLine(rc.Border, rtf_side_Bottom));
    cell.BorderColor = SideColor(rc.Border, rtf_side_Left, rtf_side_Top);
    cell.BorderLightColor = SideColor(rc.Border, rtf_side_Right, rtf_side_Bottom);
    if (cell.BorderColor != clNone && cell.BorderLightColor != clNone && cell.BorderColor != cell.BorderLightColor)
      info.OneBorderColor = false;
    if (readRow.SizesInPixels)
      cell.BestWidth = rc.BestWidth;
    else if (rc.BestWidth < 0)
      cell.BestWidth = rc.BestWidth / 50;
    else if (rc.BestWidth > 0)
      cell.BestWidth = TwipsToPixels(rc.BestWidth);
    else if (!info.WidthsGiven)
      cell.BestWidth = TwipsToPixels(int64_t{boundaries[static_cast<size_t>(a.Col + a.Cols)]} -
                                     boundaries[static_cast<size_t>(a.Col)]);
    cell.VAlign = CellVAlign(rc.VAlign);
  }
  for (int32_t r = 0; r < rowCount; ++r)
    if (rows[static_cast<size_t>(r)].Heading) headingRows = r + 1;
  table->SetHeadingRowCount(headingRows);
  ApplyTableProperties(info, *table);
  return table;
}

void TRPRTFImport::ApplyTableProperties(TTableInfo& info, TRPTableItemInfo& table) {
  TRPTableRows& grid = table.Rows();
  const int32_t rowCount = grid.GetRowCount();
  if (info.PaddingCount > 0) {
    const int32_t padding = static_cast<int32_t>(Round(static_cast<double>(info.PaddingSum) / info.PaddingCount));
    table.SetCellPadding(padding);
    if (!info.SizesInPixels)
      for (int32_t r = 0; r < rowCount; ++r)
        for (int32_t c = 0; c < grid.GetColCount(); ++c)
          if (TRPTableCellData* cell = grid.GetCell(r, c); cell && cell->BestWidth > 2 * padding)
            cell->BestWidth -= 2 * padding;
  }
  if (info.HasVSpacing) {
    table.SetCellVSpacing(static_cast<int32_t>(info.VSpacingSum / std::max(rowCount - 1, 1)));
    table.SetBorderVSpacing(info.LastVSpacing);
  } else {
    table.SetCellVSpacing(-1);
    table.SetBorderVSpacing(-1);
  }
  const int32_t hSpacing = info.HasHSpacing ? static_cast<int32_t>(info.HSpacingSum / std::max(rowCount, 1)) : -1;
  table.SetCellHSpacing(hSpacing);
  table.SetBorderHSpacing(hSpacing);

  // Border widths: the averages, at least 1 pixel for an average above 4 twips.
  auto averageWidth = [this](int64_t sum, int32_t count) {
    if (count == 0) return 0;
    const double twips = static_cast<double>(sum) / count;
    const int32_t pixels = static_cast<int32_t>(Round(twips * FPixelsPerTwip));
    return twips > 4 ? std::max(pixels, 1) : pixels;
  };
  const int32_t cellBorderWidth = averageWidth(info.CellBorderWidthSum, info.CellBorderWidthCount);
  int32_t borderWidth = averageWidth(info.RowBorderWidthSum, info.RowBorderWidthCount);
  if (!info.HasHSpacing && !info.HasVSpacing && borderWidth == cellBorderWidth) borderWidth = 0;
  table.SetCellBorderWidth(cellBorderWidth);
  table.SetBorderWidth(borderWidth);

  if (info.RowWidth != 0) {
    if (info.RowWidthInPixels)
      table.SetBestWidth(info.RowWidth);
    else if (info.RowWidth < 0)
      table.SetBestWidth(info.RowWidth / 50);
    else
      table.SetBestWidth(std::max(TwipsToPixels(info.RowWidth) - 2 * borderWidth, 1));
  } else if (FProps.TableWidthFromBoundaries && info.Boundaries.size() >= 2) {
    const auto [first, last] = std::minmax_element(info.Boundaries.begin(), info.Boundaries.end());
    table.SetBestWidth(TwipsToPixels(int64_t{*last} - *first));
  }

  if (info.RowLightColor != clNone) table.SetBorderLightColor(info.RowLightColor);
  if (info.RowDarkColor != clNone) table.SetBorderColor(info.RowDarkColor);
  if (info.OneBorderColor) table.SetCellBorderStyle(rptbColor);
  if (table.GetBorderColor() == table.GetBorderLightColor()) table.SetBorderStyle(rptbColor);
  if (FProps.AutoHideTableGridLines) table.Options |= rptoHideGridLines;
}
