// A list box shown on Qt's offscreen platform at 200, 2,000 and 20,000 lines: lines added
// one by one with the item index on the last (as a batch's log adds them, the window
// drawn after each), and the selected half of the lines deleted at once (as the main
// window's Remove deletes them).

#include <benchmark/benchmark.h>

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

namespace {

// A shown form with a list box that fills it.
struct TShownList {
  TForm Form{nullptr};
  TListBox* List = CreateOwned<TListBox>(Form);

  TShownList() {
    Form.SetBounds(0, 0, 400, 300);
    List->SetParent(&Form);
    List->SetBounds(0, 0, 400, 300);
    Form.Show();
  }
  ~TShownList() { Form.Hide(); }
};

void LogLines(benchmark::State& state) {
  const auto lines = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    TShownList shown;
    for (int32_t i = 0; i < lines; ++i) {
      shown.List->InsertItem(i, u"File \"/home/reader/books/book.fb2\" converted.", nullptr);
      shown.List->SetItemIndex(i);
      Application->ProcessMessages();
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

void DeleteSelectedHalf(benchmark::State& state) {
  const auto lines = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TShownList shown;
    shown.List->SetMultiSelect(true);
    for (int32_t i = 0; i < lines; ++i) shown.List->InsertItem(i, u"/home/reader/books/book.fb2", nullptr);
    for (int32_t i = 0; i < lines; i += 2) shown.List->SetSelected(i, true);
    Application->ProcessMessages();
    state.ResumeTiming();
    shown.List->DeleteSelected();
    Application->ProcessMessages();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(LogLines)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteSelectedHalf)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
