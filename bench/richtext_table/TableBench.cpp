// Laying out and paginating a table of 2,000 rows and 6 columns with the book
// conversion's table settings, each cell a short line of 10-point Arial, in a 600-pixel
// wide document; pages are 800 pixels high. And laying out a table of 25,000 and of
// 250,000 rows whose one column is a cell merged over all of them (one empty line): ten
// times the rows should take about ten times as long.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/table/RPTablePrint.h"

namespace {

constexpr int32_t PageWidthPx = 600;
constexpr int32_t PageHeightPx = 800;
constexpr int32_t RowCount = 2000;
constexpr int32_t ColCount = 6;

class TTableDocument : public TCustomRPFormattedData {
public:
  // Cells of a line each, or (filled false) of one empty line.
  TTableDocument(int32_t rowCount = RowCount, int32_t colCount = ColCount, bool filled = true) : Style(nullptr) {
    Page.SetPixelFormat(pf24bit);
    Page.SetSize(8, 8);
    auto item = std::make_unique<TRPTableItemInfo>(rowCount, colCount, this);
    Table = item.get();
    AddItem("", std::move(item));
    Table->SetBorderStyle(rptbColor);
    Table->SetCellBorderStyle(rptbColor);
    Table->SetCellBorderWidth(1);
    Table->SetCellPadding(2);
    Table->SetCellVSpacing(-1);
    Table->SetCellHSpacing(-1);
    Table->SetBestWidth(-100);
    for (int32_t r = 0; r < rowCount && filled; ++r)
      for (int32_t c = 0; c < colCount; ++c) {
        TRPTableCellData& cell = *Table->GetCell(r, c);
        cell.Clear();
        cell.AddRawText("Row " + std::to_string(r) + ", cell " + std::to_string(c), 0, 0);
      }
  }
  TRPStyle Style;
  TBitmap Page;
  TRPTableItemInfo* Table;
  const IRPStyleSheet* GetRPStyle() const override { return &Style; }
  TRPStyle* GetStyleSheet() const override { return const_cast<TRPStyle*>(&Style); }
  TRPDocumentFlags GetDocumentFlags() const override { return rpdfReportDefaults; }
  int32_t GetWidth() const override { return PageWidthPx; }
  TCanvas* GetCanvas() override { return Page.Canvas(); }
};

// The document's formatting, which lays the table out and formats its 12,000 cells.
void LayOutTable(benchmark::State& state) {
  TTableDocument data;
  for (auto _ : state) {
    data.Table->Changed();
    data.FormatDocument();
    benchmark::DoNotOptimize(data.DocumentHeight);
  }
  state.counters["height px"] = data.Table->GetHeight();
}
BENCHMARK(LayOutTable)->Unit(benchmark::kMillisecond);

// The printing layout of the formatted table and its cut into pages by row groups.
void PaginateTable(benchmark::State& state) {
  TTableDocument data;
  data.FormatDocument();
  const TRPResolution resolution{96, 96, 96, 96};
  size_t pages = 0;
  for (auto _ : state) {
    TRPTablePrintInfo info(*data.Table, resolution);
    info.LayOut(PageWidthPx, *data.Page.Canvas());
    if (info.StartParts())
      while (info.SplitLastPart(PageHeightPx)) {
      }
    pages = static_cast<size_t>(info.PartCount());
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(PaginateTable)->Unit(benchmark::kMillisecond);

// The first layout of a table whose column is merged by MergeCells over all its rows.
void LayOutMergedColumn(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<TTableDocument>(rows, 1, false);
    // A table without a width of its own: its layout asks each column whether its cells
    // fix its width.
    data->Table->SetBestWidth(0);
    if (!data->Table->MergeCells(0, 0, 1, rows, true)) state.SkipWithError("the merge was refused");
    state.ResumeTiming();
    data->FormatDocument();
    benchmark::DoNotOptimize(data->DocumentHeight);
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LayOutMergedColumn)->Arg(25000)->Arg(250000)->Unit(benchmark::kMillisecond);

}  // namespace
