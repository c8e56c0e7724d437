// The log of a batch of 200 and 2,000 books in the main window: each book's start, its
// stages rewritten with their percent ("Loading... 40%") as the converter reports them,
// and its end, as a red line. A converter double reports the stages and fails each book,
// so that what is timed is the window's own work, the log's lines above all; the items
// per second are the log's lines, and the time of a line stays the same however many
// lines the log already holds. Timed from the click on Start until the batch has ended.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchBooks.h"
#include "app/fMain.h"
#include "unicode/WideException.h"

namespace {

// Loading reports 0 to 100 % by tens, converting 0 to 50 %, and the book fails there.
class TReportingConvertor : public TBookConvertor {
public:
  void SetOnProgress(TBookProgressEvent event) override { FOnProgress = std::move(event); }
  void SelectScheme(const WideString&) override {}
  void LoadBook(const WideString&) override { Report(u"Loading...", 100); }
  void ConvertBook() override {
    Report(u"Converting...", 50);
    throw WideException(u"Bad book");
  }
  void SaveWolf(const WideString&) override {}

private:
  void Report(const WideString& message, int32_t upTo) {
    for (int32_t percent = 0; percent <= upTo; percent += 10) {
      bool cancel = false;
      FOnProgress(message, percent, cancel);
    }
  }
  TBookProgressEvent FOnProgress;
};

void LogABatch(benchmark::State& state) {
  const std::vector<WideString> books = BenchBooks("qf_bench_log_books", state.range(0));
  int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = WindowWithBooks(std::make_unique<TReportingConvertor>(), books);
    state.ResumeTiming();
    window->btnStartStop->Click();
    Application->ProcessMessages();
    state.PauseTiming();
    // Each book: its start, "Loading...", "Converting..." and its failure; then the count.
    const size_t logged = window->LogLines().size();
    if (logged != 4 * books.size() + 1) state.SkipWithError("the log holds other lines than a book's four");
    lines += static_cast<int64_t>(logged);
    window.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(lines);
}

}  // namespace

BENCHMARK(LogABatch)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
