// Filling a 600 x 800 page, as every page drawn starts: with the brush, white and a colour
// whose channels differ, in the pixel formats pages are drawn in; and with a pen wider
// than the page under raster operations that read what is there (inverting, exclusive
// or). Items: pixels filled.
#include <benchmark/benchmark.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

constexpr int32_t FilledPageWidth = 600;
constexpr int32_t FilledPageHeight = 800;

void FillPage(benchmark::State& state, TPixelFormat format, TColor color, int32_t rop2) {
  TBitmap page;
  page.SetPixelFormat(format);
  page.SetSize(FilledPageWidth, FilledPageHeight);
  TCanvas& canvas = *page.Canvas();
  const TRect whole = Rect(0, 0, FilledPageWidth, FilledPageHeight);
  if (rop2 == R2_COPYPEN) {
    canvas.Brush().SetColor(color);
  } else {
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(4 * FilledPageHeight);
  }
  for (auto _ : state) {
    if (rop2 == R2_COPYPEN) {
      canvas.FillRect(whole);
    } else {
      SetROP2(canvas.Handle(), rop2);
      canvas.Rectangle(whole);
    }
    benchmark::DoNotOptimize(page.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * FilledPageWidth * FilledPageHeight);
}

BENCHMARK_CAPTURE(FillPage, White24bit, pf24bit, clWhite, R2_COPYPEN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FillPage, Colour24bit, pf24bit, TColor(0x336699), R2_COPYPEN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FillPage, White32bit, pf32bit, clWhite, R2_COPYPEN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FillPage, White1bit, pf1bit, clWhite, R2_COPYPEN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FillPage, Xor24bit, pf24bit, TColor(0x336699), R2_XORPEN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FillPage, Invert24bit, pf24bit, clWhite, R2_NOT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FillPage, Invert1bit, pf1bit, clWhite, R2_NOT)->Unit(benchmark::kMicrosecond);

}  // namespace
