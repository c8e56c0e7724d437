// One RTF paragraph of plain Latin words imported into a rich view and laid out there, as
// opening or pasting a document does: 10,000 and 100,000 words, read as 8-bit text in the
// view's first style (the import's defaults) and as Unicode text in a style added for it,
// in 10-point Arial in a view 600 pixels wide.
// Laying out ten times the words should take about ten times as long.
//
// And one paragraph of 1,000 dots, each in a colour of its own (an 8 KB document: 1,000
// items, text without a letter), read as 8-bit and as Unicode text, beside the same dots
// in one colour (one item): a paragraph cut into many items costs about what its text
// costs as one.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/base/Streams.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPStyle.h"

namespace {

constexpr int32_t PaneWidthPx = 600;
constexpr int32_t PaneHeightPx = 400;

std::string ParagraphRtf(int64_t words) {
  static const char* const Words[] = {"lorem", "ipsum", "dolor", "sit", "amet,", "consectetur", "adipiscing", "elit."};
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 ";
  for (int64_t i = 0; i < words; ++i) {
    rtf += Words[i % 8];
    rtf += ' ';
  }
  return rtf + "\\par}";
}

// count dots, each in the colour of its own (colours) or all in the default one.
std::string DotsRtf(int64_t count, bool colours) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;";
  for (int64_t i = 0; colours && i < count; ++i)
    rtf += "\\red" + std::to_string(i % 256) + "\\green" + std::to_string(i / 256) + "\\blue0;";
  rtf += "}\\pard\\f0\\fs20 ";
  for (int64_t i = 0; i < count; ++i) rtf += colours ? "{\\cf" + std::to_string(i + 1) + " .}" : std::string(".");
  return rtf + "\\par}";
}

// Reads rtf into a rich view, its text styles as styles says, and lays it out, state's
// iterations times.
void LayOutImportedRtf(benchmark::State& state, const std::string& rtf, TRPReaderUnicode unicode,
                       TRPReaderStyleMode styles) {
  TRPStyle style(nullptr);
  TCustomRichPane pane(nullptr);
  pane.SetStyle(&style);
  pane.Resized(PaneWidthPx, PaneHeightPx);
  TRPRTFReaderProperties& props = RichPaneRTFReadProperties(pane);
  props.UnicodeMode = unicode;
  props.TextStyleMode = styles;
  TStringStream stream(rtf);
  int32_t position = 0;
  if (props.ReadRTFFromStream(stream, pane.RPData(), position) != rtf_ec_OK) {
    state.SkipWithError("the import failed");
    return;
  }
  for (auto _ : state) {
    pane.Format();
    benchmark::DoNotOptimize(pane.RPData().DrawItems.Count());
  }
  state.counters["lines"] = pane.RPData().DrawItems.Count();
  state.counters["items"] = pane.RPData().GetItemCount();
}

void LayOutImportedParagraph(benchmark::State& state, TRPReaderUnicode unicode) {
  LayOutImportedRtf(state, ParagraphRtf(state.range(0)), unicode,
                    unicode == rpruOnlyUnicode ? rprsAddIfNeeded : rprsUseClosest);
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaneParagraph8Bit(benchmark::State& state) { LayOutImportedParagraph(state, rpruNoUnicode); }
BENCHMARK(BM_PaneParagraph8Bit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaneParagraphUnicode(benchmark::State& state) { LayOutImportedParagraph(state, rpruOnlyUnicode); }
BENCHMARK(BM_PaneParagraphUnicode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaneDotsOfOneColour8Bit(benchmark::State& state) {
  LayOutImportedRtf(state, DotsRtf(state.range(0), false), rpruNoUnicode, rprsAddIfNeeded);
}
BENCHMARK(BM_PaneDotsOfOneColour8Bit)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PaneDotsOfColoursOfTheirOwn8Bit(benchmark::State& state) {
  LayOutImportedRtf(state, DotsRtf(state.range(0), true), rpruNoUnicode, rprsAddIfNeeded);
}
BENCHMARK(BM_PaneDotsOfColoursOfTheirOwn8Bit)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PaneDotsOfColoursOfTheirOwnUnicode(benchmark::State& state) {
  LayOutImportedRtf(state, DotsRtf(state.range(0), true), rpruOnlyUnicode, rprsAddIfNeeded);
}
BENCHMARK(BM_PaneDotsOfColoursOfTheirOwnUnicode)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
