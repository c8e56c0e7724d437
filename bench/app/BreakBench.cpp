// Break in the main window with many books left: the window made as the program makes it
// (its start-up, the per-book driver), the books added through the open dialog, Start
// clicked and Break clicked while the first book loads. Timed from the click on Start
// until the batch has ended and the button reads "Start" again (the CPU column: the GUI
// thread's time, which runs the batch). Shown on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another (xcb under xvfb-run shows it on a virtual X display).
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/fMain.h"
#include "app/uFB2WolBookConvertor.h"
#include "app/uMainDialogs.h"
#include "app/uProgramStart.h"
#include "platform/base/FileSystemNames.h"

namespace {

// The open dialog hands over the books; every question is answered OK.
class TBookDialogs : public TMainDialogs {
public:
  explicit TBookDialogs(std::vector<WideString> books) : FBooks(std::move(books)) {}
  bool OpenFiles(TUniOpenDialogEx&, std::vector<WideString>& files) override {
    files = FBooks;
    return true;
  }
  int32_t MessageDlg(const WideString&, TMsgDlgType, TMsgDlgButtons) override { return mrOk; }
  bool SelectDirectory(const WideString&, WideString&) override { return false; }

private:
  std::vector<WideString> FBooks;
};

// Books "book00000.fb2"... in a folder of their own under the temporary folder; only the
// first is ever opened, and Break comes before it is read.
std::vector<WideString> BenchBooks(int64_t count) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qf_bench_break_books";
  std::filesystem::create_directories(folder);
  std::vector<WideString> books;
  for (int64_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "book%05lld.fb2", static_cast<long long>(i));
    const std::filesystem::path book = folder / name;
    if (!std::filesystem::exists(book)) std::ofstream(book) << "<FictionBook/>";
    books.push_back(FileSystemNameToWide(book.string()));
  }
  return books;
}

void BreakWithBooksLeft(benchmark::State& state) {
  const std::vector<WideString> books = BenchBooks(state.range(0) + 1);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<TfrmMain>(nullptr, std::make_unique<TFB2WolBookConvertor>(),
                                             std::make_unique<TBookDialogs>(books));
    window->Show();
    window->btnAddFiles->Click();
    Application->ProcessMessages();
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

// The application is started as the program starts it, and lives for the whole run.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::unique_ptr<TUniApplication> application = StartProgram(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
