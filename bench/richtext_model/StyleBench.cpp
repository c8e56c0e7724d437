// The style sheet as the book builder uses it: find-or-add of 10,000 wanted text styles
// drawn from a book-like mix of about 40 distinct ones, and 10,000 styled runs applied
// to a canvas (font and colours) and measured.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/graphics/Bitmap.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

// The length of the run order, and the item count that each timed pass reports.
constexpr int RunCount = 10000;

// 40 distinct styles: 2 faces x 5 sizes x 4 font styles, Unicode text.
std::vector<std::unique_ptr<TFontInfo>> DistinctStyles() {
  std::vector<std::unique_ptr<TFontInfo>> styles;
  // Four font-style sets: 2 faces × 5 sizes × 4 looks gives the 40 styles, in face, size, look
  // order.
  const TFontStyles looks[] = {{}, {fsBold}, {fsItalic}, {fsBold, fsItalic}};
  for (const char* face : {"Times New Roman", "Arial"})
    for (int32_t size : {8, 10, 12, 14, 18})
      for (TFontStyles look : looks) {
        auto style = std::make_unique<TFontInfo>(nullptr);
        style->FontName = face;
        style->Size = size;
        style->Style = look;
        style->Unicode = true;
        style->Color = clBlack;
        styles.push_back(std::move(style));
      }
  return styles;
}

// A book's order: mostly body text, now and then headings, emphasis and notes.
std::vector<int> RunStyles(size_t distinct) {
  std::vector<int> order;
  uint32_t seed = 12345;
  for (int i = 0; i < RunCount; ++i) {
    // A fixed-seed linear congruential step, wrapping mod 2^32, so every benchmark sees the same
    // run order.
    seed = seed * 1103515245u + 12345u;
    // The upper bits of the seed give r in 0..99.
    const uint32_t r = (seed >> 16) % 100;
    // About 70% of runs use style 1. The rest take r % distinct: with 40 styles, r = 85 gives 5,
    // so r in 70..99 yields indices 30..39 and 0..19.
    order.push_back(r < 70 ? 1 : static_cast<int>(r % distinct));
  }
  return order;
}

void FindOrAddTextStyles(benchmark::State& state) {
  const auto styles = DistinctStyles();
  const std::vector<int> order = RunStyles(styles.size());
  for (auto _ : state) {
    // A new sheet on each pass, so every pass times the adds of first occurrences as well as the
    // finds.
    TRPStyle sheet(nullptr);
    for (int index : order) {
      const TFontInfo& wanted = *styles[static_cast<size_t>(index)];
      int32_t styleNo = sheet.TextStyles().FindMatchingStyle(0, wanted, RPAllFontInfoProperties);
      // A negative number means no match, so the wanted style is appended and its number is the
      // last index.
      if (styleNo < 0) {
        sheet.TextStyles().Add()->Assign(wanted);
        styleNo = sheet.TextStyles().Count() - 1;
      }
      benchmark::DoNotOptimize(styleNo);
    }
  }
  state.SetItemsProcessed(state.iterations() * RunCount);
}

void ApplyAndMeasureStyledRuns(benchmark::State& state) {
  const auto styles = DistinctStyles();
  const std::vector<int> order = RunStyles(styles.size());
  TRPStyle sheet(nullptr);
  // After clearing, style number n is styles[n], so the order's indices are valid style numbers.
  sheet.TextStyles().Clear();
  for (const auto& style : styles) sheet.TextStyles().Add()->Assign(*style);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(8, 8);
  TCanvas& canvas = *bitmap.Canvas();
  const AnsiString run =
      WideToRawUnicode(u"It is a truth universally acknowledged \u2014 \u0438\u0441\u0442\u0438\u043d\u0430");
  for (auto _ : state) {
    int64_t width = 0;
    for (int styleNo : order) {
      // Through &&, ApplyStyle runs only when the colour was applied.
      const bool applied = sheet.ApplyStyleColor(canvas, styleNo, {}, false, rpcmColor, nullptr) &&
                           sheet.ApplyStyle(canvas, styleNo, rpbdUnspecified, false, nullptr);
      benchmark::DoNotOptimize(applied);
      width += GetItemTextWidth(run, &canvas, rpioUnicode);
    }
    // The summed widths are kept live so that the measuring calls are not optimised away.
    benchmark::DoNotOptimize(width);
  }
  state.SetItemsProcessed(state.iterations() * RunCount);
}

}  // namespace

BENCHMARK(FindOrAddTextStyles)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyAndMeasureStyledRuns)->Unit(benchmark::kMillisecond);
