// The main of a benchmark program whose benchmarks show windows: the application, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another, lives for the whole run and goes
// before the program's statics do.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "platform/gui/Forms.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
