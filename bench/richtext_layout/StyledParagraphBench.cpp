// One paragraph of 10,000 and 100,000 Latin words whose text style changes with every word
// (regular and bold Arial in turn, each word an item of its own), laid out through the
// report helper for a 600-pixel page width and cut into 800-pixel pages, as the conversion
// lays out a book. Ten times the words should take about ten times as long.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics/Bitmap.h"
#include "richtext/layout/print/RPReportHelper.h"
#include "richtext/model/RPStyle.h"

namespace {

constexpr int32_t StyledPageWidthPx = 600;
constexpr int32_t StyledPageHeightPx = 800;

void BM_StyledParagraph(benchmark::State& state) {
  static const char16_t* const Words[] = {u"lorem ", u"ipsum ", u"dolor ", u"sit ", u"amet, ", u"consectetur "};
  TRPStyle style(nullptr);
  // The sheet's first two styles: normal text and a bold heading.
  for (int32_t s = 0; s < 2; ++s) {
    style.TextStyles()[s]->FontName = "Arial";
    style.TextStyles()[s]->Unicode = true;
  }
  TRPReportHelper helper(nullptr);
  TReportRichPane& pane = helper.RichPane();
  pane.SetStyle(&style);
  pane.LeftMargin = pane.RightMargin = 0;
  // The first word opens the paragraph; the others continue it.
  for (int64_t i = 0; i < state.range(0); ++i)
    pane.RPData().AddTextW(Words[i % 6], static_cast<int32_t>(i % 2), TRPTag(), i == 0 ? 0 : -1);
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(StyledPageWidthPx, StyledPageHeightPx);
  for (auto _ : state) {
    helper.BeginLayout(*page.Canvas(), StyledPageWidthPx);
    while (helper.LayoutNextPage(StyledPageHeightPx)) {
    }
    benchmark::DoNotOptimize(helper.GetPagesCount());
  }
  state.counters["pages"] = helper.GetPagesCount();
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StyledParagraph)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
