// Documents of a few kilobytes of RTF holding costly metafile pictures (the tests'
// platform/graphics/MetafileHostile.h and richtext/interchange/RPPictureSamples.h),
// exported: saved as RTF with the rich pane's default options (an enhanced metafile goes
// out as a Windows one), and as HTML (each picture drawn into a PNG file beside the page,
// or into the page); and documents of many small pictures, which an export once multiplied
// (RTF) or waited on the disk for (HTML), documents of drawings dear to play, of 64 KB to
// 10 MB, and documents of large PNGs whole and cropped and of pictures no reader takes.
// Counters: the RTF read and the bytes written. Beside the HTML export of many
// drawings stands LibreOffice's of the same RTF (headless, its start-up included, as a user
// runs it), with the CPU it took.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/png/PngCodec.h"
#include "platform/base/CodePages.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileHostile.h"
#include "richtext/interchange/RPHTMLExport.h"
#include "richtext/interchange/RPPictureSamples.h"
#include "richtext/interchange/RPRTFExport.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"

namespace {

// The RTF of paragraphs each holding a picture of the metafile.
std::string RtfOfPictures(const std::vector<uint8_t>& metafile, int64_t pictures) {
  const std::string picture = "{\\pict\\emfblip " + PictureHexDigits(metafile) + "}\\par ";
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

// A new scratch folder; empty when none could be made.
std::string ScratchFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "qf-bench-XXXXXX").string();
  return mkdtemp(folder.data()) ? folder : std::string();
}

// The document saved as HTML with its pictures beside the page, in a scratch folder, or
// (beside false) as a page of its own that holds them as data: URIs. Counters: the bytes
// of the page and of the picture files, the picture files, the megapixels the metafiles
// were drawn into and the cropped pictures sampled, the pictures drawn from metafiles,
// those that went out as the placeholder, and the peak resident memory of the process so
// far (run a case alone to read it as that case's).
void SaveHtml(benchmark::State& state, TCustomRPData& data, bool beside = true) {
  const std::string folder = ScratchFolder();
  if (folder.empty()) return state.SkipWithError("no scratch folder");
  int64_t written = 0, files = 0, fileCount = 0, drawn = 0, pictures = 0, placeholders = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    TRPHTMLPictures made;
    TRPHTMLExportParams params;
    params.Pictures = &made;
    if (beside) params.Path = AnsiToWide(folder + "/page.html");
    if (!SaveHTMLToStream(data, stream, params)) state.SkipWithError("the export failed");
    written = stream.Size();
    drawn = made.DrawnPixels();
    pictures = made.DrawnPictures();
    placeholders = made.Placeholders();
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files += static_cast<int64_t>(entry.file_size());
    ++fileCount;
  }
  std::filesystem::remove_all(folder);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["written"] = static_cast<double>(written);
  state.counters["files"] = static_cast<double>(files);
  state.counters["file_count"] = static_cast<double>(fileCount);
  state.counters["drawn_Mpx"] = static_cast<double>(drawn) / 1e6;
  state.counters["drawn"] = static_cast<double>(pictures);
  state.counters["invalid"] = static_cast<double>(placeholders);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The RTF made into an HTML page by LibreOffice, headless with a profile of its own (made
// once before the timing), in state's iterations, each a start of the program as a user
// runs it. Counters: its CPU (user and system, of every process it ran) and the bytes of
// the picture files it wrote.
void OfficeHtml(benchmark::State& state, const std::string& rtf) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    return state.SkipWithError("soffice is missing: install libreoffice-writer-nogui (scripts/setup.sh)");
  const std::string folder = ScratchFolder();
  if (folder.empty()) return state.SkipWithError("no scratch folder");
  std::ofstream(folder + "/drawings.rtf", std::ios::binary) << rtf;
  std::ofstream(folder + "/start.rtf", std::ios::binary) << "{\\rtf1 start\\par}";
  const std::string office =
      "soffice --headless -env:UserInstallation=file://" + folder + "/profile --convert-to html ";
  const std::string quiet = " >/dev/null 2>&1";
  if (std::system((office + "--outdir " + folder + "/start " + folder + "/start.rtf" + quiet).c_str()) != 0)
    return state.SkipWithError("soffice could not start");
  const auto childCpu = [] {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  const double before = childCpu();
  for (auto _ : state) {
    std::filesystem::remove_all(folder + "/out");
    if (std::system((office + "--outdir " + folder + "/out " + folder + "/drawings.rtf" + quiet).c_str()) != 0)
      state.SkipWithError("soffice failed");
  }
  int64_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/out"))
    if (entry.path().extension() != ".html") files += static_cast<int64_t>(entry.file_size());
  std::filesystem::remove_all(folder);
  state.counters["cpu_s"] = (childCpu() - before) / static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(files);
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
  SaveHtml(state, document.Pane.RPData());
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

// Copies of a picture of 400 bytes that states 5800 x 5800 pixels, all of it drawn (the
// tests' StatedLargeDrawing), as HTML: drawn once into a file that every copy names, or
// (data: URIs) written into the page until the export's total.
void BM_HtmlOfStatedDrawingCopies(benchmark::State& state) {
  TPictureDocument document(RtfOfPictures(StatedLargeDrawing(), state.range(0)));
  if (!document.Read) return state.SkipWithError("the import failed");
  SaveHtml(state, document.Pane.RPData(), state.range(1) != 0);
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
}
BENCHMARK(BM_HtmlOfStatedDrawingCopies)
    ->ArgNames({"copies", "files"})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The tests' document of 200 drawings of 102 bytes stated a metre square and shown a page
// wide, as HTML: each drawn twice as sharp as it shows into a PNG file.
void BM_HtmlOfMetreDrawings(benchmark::State& state) {
  TPictureDocument document(DrawingsRtf(200, 100000, 100000, 11906, 11906));
  if (!document.Read) return state.SkipWithError("the import failed");
  SaveHtml(state, document.Pane.RPData());
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
}
BENCHMARK(BM_HtmlOfMetreDrawings)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same document of 200 drawings as HTML by LibreOffice.
void BM_OfficeHtmlOfMetreDrawings(benchmark::State& state) {
  OfficeHtml(state, DrawingsRtf(200, 100000, 100000, 11906, 11906));
}
BENCHMARK(BM_OfficeHtmlOfMetreDrawings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Drawings of their own (StatedLargeDrawing's variants, 400 bytes each) shown 2,900 pixels
// square, a paragraph each.
std::string DifferentDrawingsRtf(int64_t count) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int64_t i = 0; i < count; ++i)
    rtf += "drawing " + std::to_string(i) + " {\\pict\\emfblip\\picwgoal43500\\pichgoal43500 " +
           PictureHexDigits(StatedLargeDrawing(5800, static_cast<int32_t>(i))) + "}\\par\n";
  return rtf + "}";
}

// The document of count drawings as HTML, its pictures beside the page or (files 0) in it
// as data: URIs: drawn until the export's ceiling.
void BM_HtmlOfDifferentDrawings(benchmark::State& state) {
  TPictureDocument document(DifferentDrawingsRtf(state.range(0)));
  if (!document.Read) return state.SkipWithError("the import failed");
  SaveHtml(state, document.Pane.RPData(), state.range(1) != 0);
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
}
BENCHMARK(BM_HtmlOfDifferentDrawings)
    ->ArgNames({"drawings", "files"})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same document of 100 drawings as HTML by LibreOffice.
void BM_OfficeHtmlOfDifferentDrawings(benchmark::State& state) {
  OfficeHtml(state, DifferentDrawingsRtf(state.range(0)));
}
BENCHMARK(BM_OfficeHtmlOfDifferentDrawings)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Windows metafiles of 100 blits each that XOR the brush over the whole picture (1.8 KB,
// a side of 1,000 to 1,999 units: each a drawing of its own) shown a page wide, a
// paragraph each, until the RTF holds `bytes`: every one dear to play, drawn twice as
// sharp as it shows.
std::string DifferentBlitDrawingsRtf(int64_t bytes) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int32_t i = 0; static_cast<int64_t>(rtf.size()) < bytes; ++i)
    rtf += "drawing " + std::to_string(i) + " {\\pict\\wmetafile8\\picwgoal11906\\pichgoal11906 " +
           PictureHexDigits(hostile::WindowsInvertingBlits(100, 1000 + i % 1000, 0x005A0049)) + "}\\par\n";
  return rtf + "}";
}

// The document of that many bytes as HTML, its pictures beside the page: each play ends at
// the export's total of work. Counters beside SaveHtml's: the work played.
void BM_HtmlOfDifferentBlitDrawings(benchmark::State& state) {
  TPictureDocument document(DifferentBlitDrawingsRtf(state.range(0) << 10));
  if (!document.Read) return state.SkipWithError("the import failed");
  const int64_t workBefore = MetafileWorkOnThisThread().PlayedWork;
  SaveHtml(state, document.Pane.RPData());
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
  state.counters["played_Gunits"] = static_cast<double>(MetafileWorkOnThisThread().PlayedWork - workBefore) / 1e9 /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_HtmlOfDifferentBlitDrawings)
    ->ArgName("rtf_KB")
    ->Arg(64)
    ->Arg(1024)
    ->Arg(10240)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

// The same documents as HTML by LibreOffice.
void BM_OfficeHtmlOfDifferentBlitDrawings(benchmark::State& state) {
  OfficeHtml(state, DifferentBlitDrawingsRtf(state.range(0) << 10));
}
BENCHMARK(BM_OfficeHtmlOfDifferentBlitDrawings)
    ->ArgName("rtf_KB")
    ->Arg(64)
    ->Arg(1024)
    ->Arg(10240)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// One-pixel bitmaps, each of a colour of its own, as HTML: each picture a file beside the
// page.
void BM_HtmlOfOnePixelPictures(benchmark::State& state) {
  TRPStyle style(nullptr);
  TCustomRichPane pane(nullptr);
  pane.SetStyle(&style);
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(1, 1);
    bitmap->SetPixelColor(0, 0, static_cast<TColor>(i & 0xFFFFFF));
    pane.RPData().AddPicture("picture", std::move(bitmap), i == 0 ? 0 : -1, rpvaBaseline);
  }
  SaveHtml(state, pane.RPData());
}
BENCHMARK(BM_HtmlOfOnePixelPictures)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// RTF of pictures whose data no reader takes (a PNG signature and nothing after it), a
// paragraph each: each is the style sheet's invalid picture, and all of them one file.
void BM_HtmlOfUnreadablePictures(benchmark::State& state) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int64_t i = 0; i < state.range(0); ++i) rtf += "{\\pict\\pngblip 89504e470d0a1a0a}\\par\n";
  TPictureDocument document(rtf + "}");
  if (!document.Read) return state.SkipWithError("the import failed");
  SaveHtml(state, document.Pane.RPData());
  state.counters["rtf"] = static_cast<double>(document.RtfBytes);
}
BENCHMARK(BM_HtmlOfUnreadablePictures)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twenty PNGs of 4000 x 4000 pixels of 256 colours, one of them transparent, each a
// pattern of its own, shown at their own size, whole or (cropped 1) with a tenth cut off
// each side: a cropped one goes out as a PNG of its part at the part's own pixels; or
// (cropped 2) with room of a tenth added each side, which is the background: the picture
// is drawn over it into a palette PNG of the whole (the clear colour's entry shows the
// background), one byte a pixel as the others, 1.44 times their pixels. Run each case
// alone to compare their peak memory.
void BM_HtmlOfLargePngs(benchmark::State& state) {
  constexpr int32_t kSidePx = 4000, kPictures = 20;
  TRPStyle style(nullptr);
  TCustomRichPane pane(nullptr);
  pane.SetStyle(&style);
  std::vector<TPaletteEntry> colors(256);
  for (int32_t c = 0; c < 256; ++c)
    colors[static_cast<size_t>(c)] = TPaletteEntry{uint8_t(c), uint8_t(255 - c), uint8_t(c * 7), 0};
  for (int32_t i = 0; i < kPictures; ++i) {
    TBitmap pattern;
    pattern.SetPixelFormat(pf8bit);
    pattern.SetColorTable(colors);
    pattern.SetSize(kSidePx, kSidePx);
    for (int32_t y = 0; y < kSidePx; ++y) {
      uint8_t* row = pattern.ScanLine(y);
      for (int32_t x = 0; x < kSidePx; ++x) row[x] = static_cast<uint8_t>((x / 16 + y / 16 + i) ^ (x * y >> 12));
    }
    auto png = std::make_unique<TPNGObject>();
    png->BuildFromBitmap(pattern, true, static_cast<TColor>(RGB(0, 255, 0)));
    pane.RPData().AddPicture("picture", std::move(png), i == 0 ? 0 : -1, rpvaBaseline);
    const int32_t side = state.range(0) == 1 ? 10'000 : state.range(0) == 2 ? -10'000 : 0;
    static_cast<TRPGraphicItemInfo*>(pane.RPData().GetItem(i))->Crop = TRPPictureCrop{side, side, side, side};
  }
  SaveHtml(state, pane.RPData());
}
BENCHMARK(BM_HtmlOfLargePngs)->ArgName("cropped")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
