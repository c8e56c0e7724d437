/*
 * Tests the cell grid behind a table: merging cells, inserting and deleting rows and columns,
 * column width and row height queries, and row groups. Each test builds a TTableInDocument, edits
 * its grid through the table or its TRPTableRows, then checks spans, content and sizes, usually
 * followed by ExpectGridInvariants to confirm the grid is still consistent. The random tests use
 * fixed seeds, so a failing sequence of merges or edits repeats on every run. The row group tests
 * compare TRPTableRowGroups with a slow walk over the cells' row spans, defined here, that follows
 * the definition directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "richtext/model/RPException.h"
#include "richtext/table/RPTableRowGroups.h"
#include "richtext/table/RPTableRows.h"
#include "richtext/table/RPTableTestData.h"

namespace {

// A covered position leads back to the cell that covers it: GetMainCell returns that cell and
// writes its row and column into the out parameters. An uncovered position such as (3, 2) returns
// its own cell and position.
TEST(RPTableRowsTest, AMainCellIsFoundFromACoveredPosition) {
  TTableInDocument t(4, 4);
  ASSERT_TRUE(t.Table->MergeCells(0, 1, 2, 3, true));  // 3 rows x 2 columns from (0, 1)
  int32_t row = -1, col = -1;
  EXPECT_EQ(t.Table->Rows().GetMainCell(2, 2, row, col), &t.Cell(0, 1));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(t.Table->Rows().GetMainCell(3, 2, row, col), t.Table->GetCell(3, 2));
  EXPECT_EQ(row, 3);
}

// One merge case: Size is the square grid's side, Merged is the expected result of MergeCells, and
// the cell at MainRow, MainCol is the one whose spans are checked afterwards.
struct TMergeCase {
  const char* Name;
  int32_t Size, Top, Left, ColSpan, RowSpan;
  bool AllowCovered;
  bool Merged;
  int32_t MainRow, MainCol, RowSpanAfter, ColSpanAfter;
};

// Spans past the grid are clamped, e.g. from (1, 1) in a 3x3 grid a 5x5 request becomes 2x2.
// Without AllowCovered, a merge that would leave whole rows or columns covered is refused and the
// spans stay 1.
TEST(RPTableRowsTest, MergesFollowTheRules) {
  const TMergeCase cases[] = {
      {"2x2 whole, covered lines allowed", 2, 0, 0, 2, 2, true, true, 0, 0, 2, 2},
      {"2x2 whole would leave covered lines", 2, 0, 0, 2, 2, false, false, 0, 0, 1, 1},
      {"spans past the grid are clamped", 3, 1, 1, 5, 5, false, true, 1, 1, 2, 2},
      {"spans past the grid, allowed", 3, 1, 1, 5, 5, true, true, 1, 1, 2, 2},
      {"span 1 x 0 does nothing", 3, 0, 0, 1, 0, true, false, 0, 0, 1, 1},
      {"span 0 x 1 does nothing", 3, 0, 0, 0, 1, true, false, 0, 0, 1, 1},
      {"one row, two columns", 3, 0, 0, 2, 1, false, true, 0, 0, 1, 2},
  };
  for (const TMergeCase& m : cases) {
    SCOPED_TRACE(m.Name);
    TTableInDocument t(m.Size, m.Size);
    EXPECT_EQ(t.Table->MergeCells(m.Top, m.Left, m.ColSpan, m.RowSpan, m.AllowCovered), m.Merged);
    const TRPTableCellData& cell = t.Cell(m.MainRow, m.MainCol);
    EXPECT_EQ(cell.GetRowSpan(), m.RowSpanAfter);
    EXPECT_EQ(cell.GetColSpan(), m.ColSpanAfter);
    ExpectGridInvariants(t.Table->Rows());
  }
}

// A row span of 0 with a column span of 2 raises. The 1x0 case above only returns false. After the
// exception the grid must still be valid.
TEST(RPTableRowsTest, OneSpanBelowOneWithTheOtherAboveRaises) {
  TTableInDocument t(3, 3);
  try {
    t.Table->MergeCells(0, 0, 2, 0, true);
    FAIL();
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Parameters for cell merging are not correct");
  }
  ExpectGridInvariants(t.Table->Rows());
}

// The first refused merge beeps; once UseSound is off, the second does not. The hook is cleared
// before the check so it does not outlive this test.
TEST(RPTableRowsTest, ARefusedMergeBeepsWhenTheStyleSheetAsksForSound) {
  TTableInDocument t(2, 2);
  int beeps = 0;
  RPTableHooks().Beep = [&] { ++beeps; };
  EXPECT_FALSE(t.Table->MergeCells(0, 0, 2, 2, false));
  t.Data.Style.UseSound = false;
  EXPECT_FALSE(t.Table->MergeCells(0, 0, 2, 2, false));
  RPTableHooks().Beep = nullptr;
  EXPECT_EQ(beeps, 1);
}

// The texts are set out of order, but the merged cell reads them row by row: a (0,0), b (0,1), c
// (1,0). The empty cell (1,1) adds no paragraph, so three items remain.
TEST(RPTableRowsTest, MergedContentKeepsReadingOrderAndDropsEmptyParagraphs) {
  TTableInDocument t(2, 2);
  t.SetText(0, 1, "b");
  t.SetText(1, 0, "c");
  t.SetText(0, 0, "a");
  ASSERT_TRUE(t.Table->MergeCells(0, 0, 2, 2, true));
  const TRPTableCellData& cell = t.Cell(0, 0);
  ASSERT_EQ(cell.GetItemCount(), 3);
  EXPECT_EQ(cell.GetItemTextRaw(0), "a");
  EXPECT_EQ(cell.GetItemTextRaw(1), "b");
  EXPECT_EQ(cell.GetItemTextRaw(2), "c");
}

// Negative widths are percentages. Within a row, pixels add (100+50=150) and a percentage replaces
// pixels. Across rows, a percentage row wins over a pixel row, the larger percentage wins, and
// among pixel rows the wider row wins (10+20=30 against 100 gives 100).
TEST(RPTableRowsTest, MergingCombinesBestWidths) {
  struct TCase {
    const char* Name;
    int32_t Widths[4];  // (0,0) (0,1) (1,0) (1,1)
    int32_t RowSpan;
    TRPHTMLLength Expected;
  } cases[] = {
      {"pixels add up in a row", {100, 50, 0, 0}, 1, 150},
      {"a percentage replaces pixels in a row", {-30, 100, 0, 0}, 1, -30},
      {"percentages add up in a row", {-20, -30, 0, 0}, 1, -50},
      {"a percentage row beats a pixel row", {100, 50, -20, 0}, 2, -20},
      {"the larger percentage wins", {-20, 0, -40, 0}, 2, -40},
      {"the wider pixel row wins", {10, 20, 100, 0}, 2, 100},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TTableInDocument t(2, 2);
    t.Cell(0, 0).BestWidth = k.Widths[0];
    t.Cell(0, 1).BestWidth = k.Widths[1];
    t.Cell(1, 0).BestWidth = k.Widths[2];
    t.Cell(1, 1).BestWidth = k.Widths[3];
    ASSERT_TRUE(t.Table->MergeCells(0, 0, 2, k.RowSpan, true));
    EXPECT_EQ(t.Cell(0, 0).BestWidth, k.Expected);
  }
}

// Random merges on random grids keep the grid's invariants.
TEST(RPTableRowsTest, RandomMergesKeepTheInvariants) {
  // Spans of 1 to 4 often pass the grid's edge, and AllowCovered is chosen at random, so refused,
  // clamped and accepted merges are all exercised.
  std::mt19937 random(20261210);
  for (int round = 0; round < 60; ++round) {
    const int32_t rowCount = 1 + static_cast<int32_t>(random() % 6);
    const int32_t colCount = 1 + static_cast<int32_t>(random() % 6);
    TTableInDocument t(rowCount, colCount);
    for (int merge = 0; merge < 8; ++merge) {
      const auto top = static_cast<int32_t>(random() % static_cast<uint32_t>(rowCount));
      const auto left = static_cast<int32_t>(random() % static_cast<uint32_t>(colCount));
      const auto colSpan = 1 + static_cast<int32_t>(random() % 4);
      const auto rowSpan = 1 + static_cast<int32_t>(random() % 4);
      t.Table->MergeCells(top, left, colSpan, rowSpan, random() % 2 == 0);
      ASSERT_NO_FATAL_FAILURE(ExpectGridInvariants(t.Table->Rows()));
    }
  }
}

// Row 1 lies inside the span of (0,0), so the span grows from 2 to 3 and position (1,0) stays
// covered (GetCell gives nullptr), while (1,1) gets a new cell.
TEST(RPTableRowsTest, InsertingARowInsideAMergedCellMakesItTaller) {
  TTableInDocument t(3, 2);
  ASSERT_TRUE(t.Table->MergeCells(0, 0, 1, 2, true));  // (0,0) spans rows 0-1
  TRPTableRows& rows = t.Table->Rows();
  rows.InsertRows(1, 1, -1, false);
  EXPECT_EQ(t.Cell(0, 0).GetRowSpan(), 3);
  EXPECT_EQ(rows.GetCell(1, 0), nullptr);
  EXPECT_NE(rows.GetCell(1, 1), nullptr);
  ExpectGridInvariants(rows);
  // Inserting at the row count adds two rows after the last one; no span reaches there, so the
  // span stays 3 and the grid has 4+2=6 rows.
  rows.InsertRows(rows.GetRowCount(), 2, -1, false);  // at the end: no span grows
  EXPECT_EQ(t.Cell(0, 0).GetRowSpan(), 3);
  EXPECT_EQ(rows.GetRowCount(), 6);
  ExpectGridInvariants(rows);
}

// With the last argument true, the source's size is shared with its copies. Row 1's height of 30
// becomes 15 for it and 15 for the new row 2. Column 2's width of 90 becomes 30 for it and each of
// its two copies. Copies also keep the colour and the column span.
TEST(RPTableRowsTest, InsertedRowsAndColumnsCopyTheirSource) {
  TTableInDocument t(2, 3);
  ASSERT_TRUE(t.Table->MergeCells(1, 0, 2, 1, true));  // (1,0) spans columns 0-1
  t.Cell(1, 0).SetCellColor(clWhite);
  t.Cell(1, 0).BestHeight = 30;
  TRPTableRows& rows = t.Table->Rows();
  rows.InsertRows(2, 1, 1, true);
  EXPECT_EQ(t.Cell(1, 0).BestHeight, 15);  // shared with its copy
  EXPECT_EQ(t.Cell(2, 0).GetCellColor(), clWhite);
  EXPECT_EQ(t.Cell(2, 0).GetColSpan(), 2);
  EXPECT_EQ(t.Cell(2, 0).BestHeight, 15);
  ExpectGridInvariants(rows);
  t.Cell(0, 2).BestWidth = 90;
  rows.InsertCols(3, 2, 2, true);
  EXPECT_EQ(t.Cell(0, 2).BestWidth, 30);
  EXPECT_EQ(t.Cell(0, 3).BestWidth, 30);
  EXPECT_EQ(rows.GetColCount(), 5);
  ExpectGridInvariants(rows);
}

// Deleting a middle row of a three-row span shrinks the span to 2. Deleting the top row, which
// holds the main cell, passes the span and colour to the cell below, but the content is lost.
TEST(RPTableRowsTest, DeletingRowsShrinksOrSplitsTheCellsSpanningThem) {
  {
    TTableInDocument t(3, 2);
    ASSERT_TRUE(t.Table->MergeCells(0, 0, 1, 3, true));
    t.Table->Rows().DeleteRows(1, 1, false);
    EXPECT_EQ(t.Cell(0, 0).GetRowSpan(), 2);
    ExpectGridInvariants(t.Table->Rows());
  }
  {
    TTableInDocument t(3, 2);
    ASSERT_TRUE(t.Table->MergeCells(0, 0, 1, 3, true));
    t.SetText(0, 0, "content");
    t.Cell(0, 0).SetCellColor(clWhite);
    t.Table->Rows().DeleteRows(0, 1, false);
    const TRPTableCellData& lower = t.Cell(0, 0);
    EXPECT_EQ(lower.GetRowSpan(), 2);
    EXPECT_EQ(lower.GetCellColor(), clWhite);
    EXPECT_FALSE(lower.HasContent(true));  // the content went with the deleted row
    ExpectGridInvariants(t.Table->Rows());
  }
}

// Every bad index raises "Invalid row or column index" and leaves the grid at 2x2.
TEST(RPTableRowsTest, BadIndexesRaiseAndChangeNothing) {
  TTableInDocument t(2, 2);
  TRPTableRows& rows = t.Table->Rows();
  const struct {
    const char* Name;
    void (*Run)(TRPTableRows&);
  } cases[] = {
      {"insert past the end", [](TRPTableRows& r) { r.InsertRows(3, 1, -1, false); }},
      {"copy index past the end", [](TRPTableRows& r) { r.InsertCols(0, 1, 2, false); }},
      {"delete nothing", [](TRPTableRows& r) { r.DeleteRows(0, 0, false); }},
      {"delete more than all", [](TRPTableRows& r) { r.DeleteCols(0, 3, false); }},
      {"delete at a negative index", [](TRPTableRows& r) { r.DeleteRows(-1, 1, false); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    try {
      k.Run(rows);
      ADD_FAILURE();
    } catch (const ERichPaneError& e) {
      EXPECT_STREQ(e.what(), "Invalid row or column index");
    }
    EXPECT_EQ(rows.GetRowCount(), 2);
    EXPECT_EQ(rows.GetColCount(), 2);
  }
  // Starting from a valid row, a count that runs past the end is cut to the rows that remain, so
  // only row 1 is removed.
  rows.DeleteRows(1, 5, false);  // cut to the rows left
  EXPECT_EQ(rows.GetRowCount(), 1);
}

// Random merges, insertions and deletions keep the grid's invariants.
TEST(RPTableRowsTest, RandomEditsKeepTheInvariants) {
  // pick(n) gives 0..n-1. A copy index of pick(r + 1) - 1 can therefore be -1, the value the
  // earlier tests pass for inserting without a source.
  std::mt19937 random(4242);
  auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  for (int round = 0; round < 40; ++round) {
    TTableInDocument t(1 + pick(5), 1 + pick(5));
    TRPTableRows& rows = t.Table->Rows();
    for (int step = 0; step < 12 && !rows.IsEmpty(); ++step) {
      const int32_t r = rows.GetRowCount(), c = rows.GetColCount();
      switch (pick(5)) {
        case 0:
          t.Table->MergeCells(pick(r), pick(c), 1 + pick(3), 1 + pick(3), true);
          break;
        case 1:
          rows.InsertRows(pick(r + 1), 1 + pick(2), pick(r + 1) - 1, pick(2) == 0);
          break;
        case 2:
          rows.InsertCols(pick(c + 1), 1 + pick(2), pick(c + 1) - 1, pick(2) == 0);
          break;
        case 3:
          // Deletions run only while more than one row or column remains. The loop also stops if
          // the grid becomes empty.
          if (r > 1) rows.DeleteRows(pick(r), 1 + pick(2), pick(2) == 0);
          break;
        default:
          if (c > 1) rows.DeleteCols(pick(c), 1 + pick(2), pick(2) == 0);
          break;
      }
      ASSERT_NO_FATAL_FAILURE(ExpectGridInvariants(rows)) << "round " << round << " step " << step;
    }
  }
}

// Only cells one column wide count. Column 0's pixel width is the larger of 40 and 60. Column 1
// holds only percentages, so its pixel width is 0, and the larger percentage, 50 of 401, gives
// 200. Column 2 has a percentage from (0,2); the merged cell there spans rows, not columns, so it
// still counts.
TEST(RPTableRowsTest, ColumnWidthQueriesReadSingleColumnCells) {
  TTableInDocument t(3, 3);
  t.Cell(0, 0).BestWidth = 40;
  t.Cell(1, 0).BestWidth = 60;
  t.Cell(0, 1).BestWidth = 40;
  t.Cell(1, 1).BestWidth = -25;
  t.Cell(2, 1).BestWidth = -50;
  t.Cell(0, 2).BestWidth = -10;
  ASSERT_TRUE(t.Table->MergeCells(1, 2, 1, 2, true));  // (1,2) spans rows 1-2
  const TRPTableRows& rows = t.Table->Rows();
  EXPECT_EQ(rows.GetPixelColWidth(0), 60);
  EXPECT_EQ(rows.GetPixelColWidth(1), 0);
  EXPECT_EQ(rows.GetPercentColWidth(1, 401), 200);
  EXPECT_EQ(rows.GetPercentColWidth(0, 401), 0);
  EXPECT_FALSE(rows.HasPercentWidth(0));
  EXPECT_TRUE(rows.HasPercentWidth(1));
  EXPECT_TRUE(rows.HasPercentWidth(2));
}

// A percentage cell spanning columns 0-1 marks only its last column, 1. Column 0 and column 2
// report no percentage.
TEST(RPTableRowsTest, APercentCellSpanningColumnsCountsForItsLastColumn) {
  TTableInDocument t(2, 3);
  ASSERT_TRUE(t.Table->MergeCells(0, 0, 2, 1, true));
  t.Cell(0, 0).BestWidth = -50;
  const TRPTableRows& rows = t.Table->Rows();
  EXPECT_FALSE(rows.HasPercentWidth(0));
  EXPECT_TRUE(rows.HasPercentWidth(1));
  EXPECT_FALSE(rows.HasPercentWidth(2));
}

// With no BestHeight set, a never-formatted row reports 10. A BestHeight of 25 on any cell raises
// both maxima to 25.
TEST(RPTableRowsTest, RowHeightsOfCellsNeverFormattedAreTen) {
  TTableInDocument t(1, 3);
  EXPECT_EQ(t.Table->Rows().GetRow(0)->GetMaxCellHeight(false), 10);
  t.Cell(0, 1).BestHeight = 25;
  EXPECT_EQ(t.Table->Rows().GetRow(0)->GetMaxCellHeight(false), 25);
  EXPECT_EQ(t.Table->Rows().GetRow(0)->GetMaxBestHeight(), 25);
}

// The row groups by their definition, walked cell by cell: the last row reached by the
// cells standing in row r, -1 for none.
int32_t ReachOfRow(const TRPTableRows& rows, int32_t r) {
  // The walk starts at -1, so a row whose positions are all covered (GetCell gives nullptr)
  // reaches nowhere.
  int32_t reach = -1;
  for (int32_t c = 0; c < rows.GetColCount(); ++c)
    if (const TRPTableCellData* cell = rows.GetCell(r, c)) reach = std::max(reach, r + cell->GetRowSpan() - 1);
  return reach;
}

// Inclusive first and last rows of the group that holds a row. NoSpanBelow is true when no cell
// starting at or above that row reaches below it.
struct TWalkedRowGroup {
  int32_t Start, End;
  bool NoSpanBelow;
};

TWalkedRowGroup WalkRowGroup(const TRPTableRows& rows, int32_t row) {
  TWalkedRowGroup group{row, row, true};
  // Walking upward, a row joins when one of its cells reaches the current start. Start only moves
  // on a hit, so a row with short cells is skipped while a row above it can still join.
  for (int32_t r = row; r >= 0; --r)
    if (ReachOfRow(rows, r) >= group.Start) group.Start = r;
  // Walking downward, the loop bound grows with End, so chains of spans are followed. For example,
  // rows 1-2 tied in one column and rows 2-4 in another give the group 1-4.
  for (int32_t r = 0; r <= group.End; ++r)
    if (const int32_t reach = ReachOfRow(rows, r); reach >= row) group.End = std::max(group.End, reach);
  // Every row from 0 to the given row must reach no further than that row.
  for (int32_t r = 0; r <= row; ++r) group.NoSpanBelow = group.NoSpanBelow && ReachOfRow(rows, r) <= row;
  return group;
}

// For every row of each layout, GroupStart, GroupEnd and NoRowSpanBelow must equal the slow walk's
// answer.
TEST(RPTableRowsTest, RowGroupsAreThoseTheirDefinitionWalks) {
  struct TMerge {
    int32_t Top, Left, ColSpan, RowSpan;
  };
  const struct {
    const char* Name;
    int32_t Rows, Cols;
    std::vector<TMerge> Merges;
  } cases[] = {
      {"no spans", 5, 3, {}},
      {"a cell spanning every row", 8, 2, {{0, 0, 1, 8}}},
      {"a cell spanning every ten rows", 40, 2, {{0, 0, 1, 10}, {10, 0, 1, 10}, {20, 0, 1, 10}, {30, 0, 1, 10}}},
      {"spans chained across columns", 12, 3, {{1, 0, 1, 3}, {3, 1, 1, 4}, {6, 2, 1, 2}, {9, 0, 2, 2}}},
      {"a long span over short ones", 12, 3, {{2, 0, 1, 9}, {3, 1, 1, 2}, {7, 2, 1, 3}}},
      {"a span into the last row", 6, 2, {{3, 1, 1, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTableInDocument t(c.Rows, c.Cols);
    for (const TMerge& m : c.Merges) ASSERT_TRUE(t.Table->MergeCells(m.Top, m.Left, m.ColSpan, m.RowSpan, true));
    const TRPTableRows& rows = t.Table->Rows();
    const TRPTableRowGroups groups(rows);
    for (int32_t row = 0; row < c.Rows; ++row) {
      SCOPED_TRACE(row);
      const TWalkedRowGroup walked = WalkRowGroup(rows, row);
      EXPECT_EQ(groups.GroupStart(row), walked.Start);
      EXPECT_EQ(groups.GroupEnd(row), walked.End);
      EXPECT_EQ(groups.NoRowSpanBelow(row), walked.NoSpanBelow);
    }
  }
}

// Row 4 ends the group 1-4 and nothing reaches past it, so NoRowSpanBelow is true there but false
// for rows 1-3. Rows 0 and 5 each form a group of one row.
TEST(RPTableRowsTest, RowGroupsFollowCellsSpanningRows) {
  // Rows 1-2 tied by a cell of column 0; rows 2-4 by a cell of column 1.
  TTableInDocument t(6, 2);
  ASSERT_TRUE(t.Table->MergeCells(1, 0, 1, 2, true));
  ASSERT_TRUE(t.Table->MergeCells(2, 1, 1, 3, true));
  const TRPTableItemInfo& table = *t.Table;
  const struct {
    int32_t Row, Start, End;
    bool NoSpanBelow;
  } cases[] = {{0, 0, 0, true}, {1, 1, 4, false}, {2, 1, 4, false}, {3, 1, 4, false}, {4, 1, 4, true}, {5, 5, 5, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Row);
    EXPECT_EQ(table.GetRowGroupStart(k.Row), k.Start);
    EXPECT_EQ(table.GetRowGroupEnd(k.Row), k.End);
    EXPECT_EQ(table.NoRowSpanBelow(k.Row), k.NoSpanBelow);
  }
}

}  // namespace
