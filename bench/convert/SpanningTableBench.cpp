// A book of one table of 1,000, 10,000 and 100,000 rows whose first cell spans every
// tenth row (ten rows each) beside a cell of each row's own, through the per-book driver
// at the default scheme: loaded, built and laid out on pages, the driver freed with its
// document (the pages are not painted and saved: that is the same for any table). Ten
// times the rows should take about ten times as long.
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "convert/cFB2WolConvertor.h"
#include "platform/base/CodePages.h"

namespace {

const char* const TableBookFile = "/tmp/qf_bench_spanning_table.fb2";

std::string SpanningTableBook(int64_t rows) {
  std::string fb2 =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
      "xmlns:l=\"http://www.w3.org/1999/xlink\"><description><title-info><genre>sf</genre><author><first-name>Ann"
      "</first-name><last-name>Writer</last-name></author><book-title>Table</book-title></title-info></description>"
      "<body><section><table>";
  for (int64_t r = 0; r < rows; ++r) {
    fb2 += "<tr>";
    if (r % 10 == 0) fb2 += "<td rowspan=\"10\">Group " + std::to_string(r / 10) + "</td>";
    fb2 += "<td>Row " + std::to_string(r) + "</td></tr>";
  }
  return fb2 + "</table></section></body></FictionBook>\n";
}

void BM_ConvertSpanningTable(benchmark::State& state) {
  std::ofstream(TableBookFile, std::ios::binary) << SpanningTableBook(state.range(0));
  int32_t pages = 0;
  for (auto _ : state) {
    TFB2WolConvertor driver;
    driver.LoadBook(AnsiToWide(TableBookFile, CP_UTF8));
    driver.ConvertBook();
    pages = driver.PageCount;
  }
  std::remove(TableBookFile);
  state.counters["pages"] = pages;
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertSpanningTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
