// Documents of a few kilobytes of RTF holding costly metafile pictures (the tests'
// platform/graphics/MetafileHostile.h), exported: saved as RTF with the rich pane's
// default options (an enhanced metafile goes out as a Windows one), and as HTML (each
// picture drawn into a bitmap of its size, saved beside the page); and documents of many
// small pictures, which an export once multiplied (RTF) or waited on the disk for (HTML).
// Counters: the RTF read and the bytes written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Streams.h"
#include "platform/graphics/MetafileHostile.h"
#include "richtext/interchange/RPHTMLExport.h"
#include "richtext/interchange/RPRTFExport.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"

namespace {

std::string HexOf(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) hex += {digits[b >> 4], digits[b & 15]};
  return hex;
}

// The RTF of paragraphs each holding a picture of the metafile.
std::string RtfOfPictures(const std::vector<uint8_t>& metafile, int64_t pictures) {
  const std::string picture = "{\\pict\\emfblip " + HexOf(metafile) + "}\\par ";
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int64_t i = 0; i < pictures; ++i) rtf += picture;
  return rtf + "}";
}

struct TPictureDocument {
  explicit TPictureDocument(const std::string& rtf) : RtfBytes(static_cast<int64_t>(rtf.size())) {
    Pane.SetStyle(&Style);
    TRPRTFReaderProperties props;
    TStringStream stream(rtf);
    int32_t position = 0;
    Read = props.ReadRTFFromStream(stream, Pane.RPData(), position) == rtf_ec_OK;
  }
  TRPStyle Style{nullptr};
  TCustomRichPane Pane{nullptr};
  int64_t RtfBytes;
  bool Read = false;
};

// The document saved as RTF, in state's iterations.
void SaveRtf(benchmark::State& state, TPictureDocument& document) {
  if (!document.Read) return state.SkipWithError("the import failed");
  int64_t written = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    if (!SaveRTFToStream(document.Pane, stream, false)) state.SkipWithError("the export failed");
    written = stream.Size();
  }
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
  state.counters["written"] = static_cast<double>(written);
}

// The document saved as HTML with its pictures beside the page, in a scratch folder.
void SaveHtmlWithPicturesBeside(benchmark::State& state, TCustomRPData& data) {
  std::string folder = (std::filesystem::temp_directory_path() / "qf-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return state.SkipWithError("no scratch folder");
  int64_t written = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    TRPHTMLExportParams params;
    params.Path = AnsiToWide(folder + "/page.html");
    if (!SaveHTMLToStream(data, stream, params)) state.SkipWithError("the export failed");
    written = stream.Size();
  }
  std::filesystem::remove_all(folder);
  state.counters["written"] = static_cast<double>(written);
}

// 3.3 KB of RTF: a picture of ten blends over a square metre (1.6 KB).
void BM_SaveRtfOfBlendsOverASquareMetre(benchmark::State& state) {
  TPictureDocument document(RtfOfPictures(hostile::BlendsOverPicture(10, 3780), 1));
  SaveRtf(state, document);
}
BENCHMARK(BM_SaveRtfOfBlendsOverASquareMetre)->Unit(benchmark::kMillisecond)->Iterations(1);

// 24 KB of RTF: three pictures of 500 gradient ramps over 800 x 800 pixels (4 KB each).
void BM_HtmlOfGradientPictures(benchmark::State& state) {
  TPictureDocument document(RtfOfPictures(hostile::GradientRamps(500, 800), 3));
  if (!document.Read) return state.SkipWithError("the import failed");
  SaveHtmlWithPicturesBeside(state, document.Pane.RPData());
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
}
BENCHMARK(BM_HtmlOfGradientPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

// Copies of a picture of two gradient triangles over 1000 x 1000 pixels (300 bytes).
void BM_SaveRtfOfTwoGradientCopies(benchmark::State& state) {
  TPictureDocument document(RtfOfPictures(hostile::GradientTriangles(2, 1000), state.range(0)));
  SaveRtf(state, document);
}
BENCHMARK(BM_SaveRtfOfTwoGradientCopies)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// Copies of a picture of ten blends over 1000 x 1000 pixels (1.6 KB).
void BM_SaveRtfOfBlendCopies(benchmark::State& state) {
  TPictureDocument document(RtfOfPictures(hostile::BlendsOverPicture(10, 1000), state.range(0)));
  SaveRtf(state, document);
}
BENCHMARK(BM_SaveRtfOfBlendCopies)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

// Copies of a picture of two gradient triangles over 100 x 100 pixels (300 bytes).
void BM_SaveRtfOfSmallGradientCopies(benchmark::State& state) {
  TPictureDocument document(RtfOfPictures(hostile::GradientTriangles(2, 100), state.range(0)));
  SaveRtf(state, document);
}
BENCHMARK(BM_SaveRtfOfSmallGradientCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One picture of 20 horizontal gradients, each over the whole of 1000 x 800 pixels.
void BM_SaveRtfOfTwentyGradients(benchmark::State& state) {
  TEmfBuilder emf;
  for (int i = 0; i < 20; ++i) emf.GradientFill({{0, 0, 0xFF00, 0, 0}, {1000, 800, 0, 0, 0xFF00}}, {0, 1}, 0);
  TPictureDocument document(RtfOfPictures(emf.Bytes(hostile::FrameOf(1000), hostile::FrameOf(800)), 1));
  SaveRtf(state, document);
}
BENCHMARK(BM_SaveRtfOfTwentyGradients)->Unit(benchmark::kMillisecond)->Iterations(1);

// One-pixel bitmaps, as HTML: each picture a file beside the page.
void BM_HtmlOfOnePixelPictures(benchmark::State& state) {
  TRPStyle style(nullptr);
  TCustomRichPane pane(nullptr);
  pane.SetStyle(&style);
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(1, 1);
    pane.RPData().AddPicture("picture", std::move(bitmap), i == 0 ? 0 : -1, rpvaBaseline);
  }
  SaveHtmlWithPicturesBeside(state, pane.RPData());
}
BENCHMARK(BM_HtmlOfOnePixelPictures)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
