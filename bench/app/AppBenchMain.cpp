// The main of the main window's benchmarks: the application is started as the program
// starts it, on Qt's offscreen platform unless QT_QPA_PLATFORM names another (xcb under
// xvfb-run shows the window on a virtual X display), and lives for the whole run.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/uProgramStart.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::unique_ptr<TUniApplication> application = StartProgram(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
