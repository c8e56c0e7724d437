// The native format's writer and reader on a document of about 10 000 paragraphs: runs of
// 8-bit and UTF-16 text in three styles, and a small table every hundred paragraphs, in
// the text form (hexadecimal data) and the binary form. Throughput in bytes of the stream
// per second. A report table as large as the format carries, and deeply nested tables in
// the text form.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/base/Streams.h"
#include "richtext/interchange/RPNestedTables.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"

namespace {

struct TBenchPane {
  explicit TBenchPane(uint32_t options) {
    Style.TextStyles()[2]->Unicode = true;
    Pane.SetStyle(&Style);
    Pane.RPFOptions = options;
  }
  void Fill() {
    TCustomRPData& data = Pane.RPData();
    for (int32_t i = 0; i < 10000; ++i) {
      data.AddAnsiText("The quick brown fox jumps over the lazy dog, paragraph " + std::to_string(i), 0, TRPTag(),
                       i % 2);
      data.AddAnsiText(" and a heading run", 1, TRPTag(), -1);
      data.AddTextW(u" \u0431\u044b\u0441\u0442\u0440\u0430\u044f \u043b\u0438\u0441\u0430", 2, TRPTag(), -1);
      if (i % 100 == 99) {
        auto table = std::make_unique<TRPTableItemInfo>(3, 3, &data);
        for (int32_t r = 0; r < 3; ++r)
          for (int32_t c = 0; c < 3; ++c) {
            table->GetCell(r, c)->Clear();
            table->GetCell(r, c)->AddAnsiText("cell " + std::to_string(r * 3 + c), 0, TRPTag(), 0);
          }
        data.AddItem({}, std::move(table));
      }
    }
  }
  TRPStyle Style{nullptr};
  TCustomRichPane Pane{nullptr};
};

// Writes the pane's document once per iteration: the bytes of one write.
int64_t WriteEachTime(benchmark::State& state, TBenchPane& pane) {
  int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    if (!pane.Pane.RPData().SaveRPFToStream(stream, rpfsmDocument, nullptr, nullptr, clNone))
      state.SkipWithError("the write failed");
    bytes = stream.Size();
  }
  return bytes;
}

// Reads the document that source's pane writes into a pane of the same options, once per
// iteration: the bytes of the stream.
int64_t ReadEachTime(benchmark::State& state, TBenchPane& source, uint32_t options) {
  TMemoryStream stream;
  source.Pane.RPData().SaveRPFToStream(stream, rpfsmDocument, nullptr, nullptr, clNone);
  TBenchPane target(options);
  for (auto _ : state) {
    stream.SetPosition(0);
    TColor color = clNone;
    if (!target.Pane.RPData().LoadRPFFromStream(stream, nullptr, color, nullptr))
      state.SkipWithError("the read failed");
  }
  return stream.Size();
}

void Write(benchmark::State& state, uint32_t options) {
  TBenchPane pane(options);
  pane.Fill();
  const int64_t bytes = WriteEachTime(state, pane);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void Read(benchmark::State& state, uint32_t options) {
  TBenchPane source(options);
  source.Fill();
  const int64_t bytes = ReadEachTime(state, source, options);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_RpfWriteText(benchmark::State& state) { Write(state, 0); }
void BM_RpfWriteBinary(benchmark::State& state) { Write(state, rpfoSaveBinary); }
void BM_RpfReadText(benchmark::State& state) { Read(state, 0); }
void BM_RpfReadBinary(benchmark::State& state) { Read(state, rpfoSaveBinary); }
BENCHMARK(BM_RpfWriteText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RpfWriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RpfReadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RpfReadBinary)->Unit(benchmark::kMillisecond);

// A report table of 30 columns and as many rows as the argument (4,400: as large as the
// format carries), each cell a word, in the binary form: the writer (with its look at every
// table's size before it writes) and the reader (with a cell made for each one the stream
// holds). Throughput in cells per second.
struct TReportPane : TBenchPane {
  explicit TReportPane(int32_t rows) : TBenchPane(rpfoSaveBinary) {
    TCustomRPData& data = Pane.RPData();
    auto table = std::make_unique<TRPTableItemInfo>(rows, 30, &data);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < 30; ++c) {
        table->GetCell(r, c)->Clear();
        table->GetCell(r, c)->AddAnsiText("r" + std::to_string(r) + "c" + std::to_string(c), 0, TRPTag(), 0);
      }
    data.AddItem({}, std::move(table));
  }
};

void BM_RpfWriteReportTable(benchmark::State& state) {
  TReportPane pane(static_cast<int32_t>(state.range(0)));
  WriteEachTime(state, pane);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 30);
}
BENCHMARK(BM_RpfWriteReportTable)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond);

void BM_RpfReadReportTable(benchmark::State& state) {
  TReportPane source(static_cast<int32_t>(state.range(0)));
  ReadEachTime(state, source, rpfoSaveBinary);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 30);
}
BENCHMARK(BM_RpfReadReportTable)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond);

// One-cell tables nested as deep as the argument, in the text form, whose size doubles
// with each level: the bytes written, 0 when the save refused.
void BM_RpfWriteTextOfNestedTables(benchmark::State& state) {
  TBenchPane pane(0);
  AddNestedOneCellTables(pane.Pane.RPData(), static_cast<int32_t>(state.range(0))).AddAnsiText("deep", 0, TRPTag(), 0);
  int64_t written = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    written = pane.Pane.RPData().SaveRPFToStream(stream, rpfsmDocument, nullptr, nullptr, clNone) ? stream.Size() : 0;
  }
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_RpfWriteTextOfNestedTables)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
