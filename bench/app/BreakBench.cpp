// Break in the main window with many books left: the window made as the program makes it
// (its start-up, the per-book driver), the books added through the open dialog, Start
// clicked and Break clicked while the first book loads. Timed from the click on Start
// until the batch has ended and the button reads "Start" again (the CPU column: the GUI
// thread's time, which runs the batch).
#include <QTimer>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchBooks.h"
#include "app/fMain.h"
#include "app/uFB2WolBookConvertor.h"

namespace {

void BreakWithBooksLeft(benchmark::State& state) {
  // Only the first book is ever opened, and Break comes before it is read.
  const std::vector<WideString> books = BenchBooks("qf_bench_break_books", state.range(0) + 1);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = WindowWithBooks(std::make_unique<TFB2WolBookConvertor>(), books);
    // The click on Break comes through the events that the first report lets run.
    QTimer::singleShot(0, [&window] { window->btnStartStop->Click(); });
    state.ResumeTiming();
    window->btnStartStop->Click();
    state.PauseTiming();
    if (window->Converting() || window->LogLines().size() < 2) state.SkipWithError("the batch did not end at Break");
    window.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BreakWithBooksLeft)->Arg(500)->Arg(5500)->Unit(benchmark::kMillisecond)->UseRealTime();
