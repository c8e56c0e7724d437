// A list of 20,000 and 200,000 paragraphs at the second level of a numbered list, with no
// first-level paragraph above them, imported from RTF into a document and freed with it.
// Ten times the markers should take about ten times as long.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/base/Streams.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/model/RPStyle.h"

namespace {

class TListDocument : public TCustomRPData {
public:
  const IRPStyleSheet* GetRPStyle() const override { return &Sheet; }
  TRPStyle Sheet{nullptr};
};

std::string ParentlessListRtf(int64_t count) {
  std::string rtf =
      "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1"
      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext \\'02\\'01);}{\\levelnumbers\\'01;}}"
      "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
  for (int64_t i = 0; i < count; ++i) rtf += "\\pard\\ls1\\ilvl1 item\\par";
  return rtf + "}";
}

void BM_ImportParentlessList(benchmark::State& state) {
  const std::string rtf = ParentlessListRtf(state.range(0));
  TRPRTFReaderProperties props;
  for (auto _ : state) {
    TListDocument data;
    TStringStream stream(rtf);
    int32_t position = 0;
    if (props.ReadRTFFromStream(stream, data, position) != rtf_ec_OK) state.SkipWithError("the import failed");
    benchmark::DoNotOptimize(data.GetItemCount());
  }
  state.counters["markers/s"] =
      benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportParentlessList)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
