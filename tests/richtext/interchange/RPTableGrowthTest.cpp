// A table costs what it holds (RPGrowthCases.h): a cell merged over n rows,
// loaded and laid out, merged with its neighbours, and written as RTF, looks up
// the cells that cover positions (TRPTableRows::MainCellSteps) in proportion to
// the positions; a row of n cells read from RTF writes list slots
// (ListSlotWrites) in proportion to the cells; cells merged into a cell of many
// rows look at grid positions (GridPositionsLookedAt) in proportion to them.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Lists.h"
#include "richtext/interchange/RPExportTestData.h"
#include "richtext/interchange/RPFTestData.h"
#include "richtext/interchange/RPGrowthCases.h"
#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

// Where the merged column stands: a table of cols columns whose column spanned
// is one cell merged over all n rows by the table's own MergeCells, in the
// document or in the only cell of an outer table; its cells have no preferred
// width, or 40 pixels each (so that the layout asks every column whether its
// cells fix its width).
struct TSpanShape {
  int32_t Cols;
  int32_t Spanned;
  bool Nested = false;
  bool FixedWidths = false;
};

// The table of the shape, added to view's document.
TRPTableItemInfo& AddSpanTable(TExportView& view, const TSpanShape& shape, int32_t n) {
  TRPTableItemInfo* table = &view.AddTable(shape.Nested ? 1 : n, shape.Nested ? 1 : shape.Cols);
  if (shape.Nested) {
    TRPTableCellData& holder = *table->GetCell(0, 0);
    holder.Clear();
    auto inner = std::make_unique<TRPTableItemInfo>(n, shape.Cols, &holder);
    table = inner.get();
    holder.AddItem("", std::move(inner));
  }
  if (shape.FixedWidths)
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c < shape.Cols; ++c) table->GetCell(r, c)->BestWidth = 40;
  EXPECT_TRUE(table->MergeCells(0, shape.Spanned, 1, n, true));
  return *table;
}

// The look-ups of a load of the shape's document, saved in the text form, and
// of its first layout.
int64_t LoadedAndLaidOut(const TSpanShape& shape, int32_t n) {
  AnsiString saved;
  {
    TExportView source;
    AddSpanTable(source, shape, n);
    TStringStream stream;
    EXPECT_TRUE(source.Data().SaveRPFToStream(stream, rpfsmDocument, nullptr, nullptr, clNone));
    saved = stream.DataString();
  }
  TExportView view;
  const uint64_t before = TRPTableRows::MainCellSteps();
  TStringStream stream(saved);
  EXPECT_TRUE(view.Pane.LoadRPFFromStream(stream));
  view.Pane.Format();
  EXPECT_GT(view.Data().DocumentHeight, n);
  return static_cast<int64_t>(TRPTableRows::MainCellSteps() - before);
}

// The look-ups of widening a merged column over its right neighbour with
// MergeCells, and of laying the table out.
int64_t MergedOverAMergedColumn(int32_t n) {
  TExportView view;
  TRPTableItemInfo& table = AddSpanTable(view, {2, 0}, n);
  const uint64_t before = TRPTableRows::MainCellSteps();
  EXPECT_TRUE(table.MergeCells(0, 0, 2, n, true));
  view.Pane.Format();
  EXPECT_EQ(table.GetCell(0, 0)->GetColSpan(), 2);
  return static_cast<int64_t>(TRPTableRows::MainCellSteps() - before);
}

// The look-ups of writing a table with a merged column as RTF.
int64_t ExportedAsRtf(const TSpanShape& shape, int32_t n) {
  TExportView view;
  AddSpanTable(view, shape, n);
  view.Pane.Format();
  const uint64_t before = TRPTableRows::MainCellSteps();
  const std::string rtf = view.Rtf();
  EXPECT_EQ(CountOf(rtf, "\\clvmrg"), n - 1);
  return static_cast<int64_t>(TRPTableRows::MainCellSteps() - before);
}

// One RTF row of n cells: each cell with a boundary of its own (the import
// keeps 2,000 of them, RPRTFLimits.h), all of them beyond the one boundary
// given, or the row's definition after its cells.
enum TRowSpelling { rsBoundaryEach, rsOneBoundary, rsDefinitionLast };

int64_t ImportedRowOfCells(TRowSpelling spelling, int32_t n) {
  std::string definition = "\\trowd";
  for (int32_t i = 0; i < (spelling == rsOneBoundary ? 1 : n); ++i)
    definition += "\\cellx" + std::to_string(100 * (i + 1));
  std::string cells;
  for (int32_t i = 0; i < n; ++i) cells += "\\intbl c" + std::to_string(i) + "\\cell";
  const std::string rtf =
      "{\\rtf1" + (spelling == rsDefinitionLast ? cells + definition : definition + cells) + "\\row}";
  TImportFixture fixture;
  const uint64_t before = ListSlotWrites();
  EXPECT_EQ(fixture.Import(rtf), rtf_ec_OK);
  EXPECT_NE(fixture.Dump(fixture.Data()).find("'c" + std::to_string(n - 1) + "'"), std::string::npos);
  return static_cast<int64_t>(ListSlotWrites() - before);
}

// The grid positions looked at by the import of a cell merged over the first column of
// 2 n + 2 rows: the first n + 1 rows reach no further, the next one holds a cell beside
// it, and each row after it a cell merged into it from the right, which the cell beside
// blocks.
int64_t ImportedMergesIntoATallCell(int32_t n) {
  std::string rtf = "{\\rtf1\\trowd\\clvmgf\\cellx1000\\intbl tall\\cell\\row ";
  for (int32_t i = 0; i < n; ++i) rtf += "\\trowd\\clvmrg\\cellx1000\\intbl\\cell\\row ";
  rtf += "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell beside\\cell\\row ";
  for (int32_t i = 0; i < n; ++i) rtf += "\\trowd\\clvmrg\\cellx1000\\clmrg\\cellx2000\\intbl\\cell\\cell\\row ";
  TImportFixture fixture;
  EXPECT_EQ(fixture.Import(rtf + "}"), rtf_ec_OK);
  const auto* table = dynamic_cast<TRPTableItemInfo*>(fixture.Data().GetItem(0));
  EXPECT_NE(table, nullptr);
  if (table) {
    EXPECT_EQ(table->GetCell(0, 0)->GetRowSpan(), 2 * n + 2);
    EXPECT_EQ(table->GetCell(0, 0)->GetColSpan(), 1);
  }
  return fixture.Props.GridPositionsLookedAt();
}

TEST(RPTableGrowth, TenTimesTheRowsOrCellsCostAtMostFourteenTimesTheWork) {
  ExpectWorkAtMostLinear({
      {"a column merged over n rows, loaded and laid out", 4000,
       [](int n) {
         return LoadedAndLaidOut({1, 0}, n);
       }},
      {"the last of two columns of fixed widths merged, loaded and laid out", 4000,
       [](int n) {
         return LoadedAndLaidOut({2, 1, false, true}, n);
       }},
      {"a column merged in a nested table, loaded and laid out", 4000,
       [](int n) {
         return LoadedAndLaidOut({1, 0, true}, n);
       }},
      {"a merged column merged with its neighbour and laid out", 4000, MergedOverAMergedColumn},
      {"a merged column written as RTF", 4000,
       [](int n) {
         return ExportedAsRtf({1, 0}, n);
       }},
      {"the last of two columns merged, written as RTF", 4000,
       [](int n) {
         return ExportedAsRtf({2, 1}, n);
       }},
      {"a row of n cells, a boundary each, imported", 8000,
       [](int n) { return ImportedRowOfCells(rsBoundaryEach, n); }},
      {"a row of n cells past its one boundary, imported", 8000,
       [](int n) { return ImportedRowOfCells(rsOneBoundary, n); }},
      {"a row of n cells defined after them, imported", 8000,
       [](int n) { return ImportedRowOfCells(rsDefinitionLast, n); }},
      {"cells merged into a cell over n rows, blocked beside it, imported", 2000, ImportedMergesIntoATallCell},
  });
}

}  // namespace
