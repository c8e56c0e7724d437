// Metafiles of a few kilobytes whose drawing once cost far more than their size
// (platform/graphics/MetafileHostile.h of the tests), beside ordinary ones of as many
// records: gradient fills of many parts, a polygon under a clip of many strips,
// converting blends to a Windows metafile, a stated size made into a bitmap, and
// run-length bitmaps that claim 8000 x 8000 pixels; then, for each way a play works out
// points or writes pixels, a play that ends at its ceiling, Windows metafiles that make
// objects by the hundred thousand, conversions that record up to the ceiling, and the
// small pictures of huge text and wide pens; and figures far larger than a small picture
// they are drawn at, to the ceiling. Counters: the metafile's bytes, the work the play
// counted (and the time of a unit of it), the records it skipped, the bytes made, and the
// peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileHostile.h"

namespace {

void PlayOnto(benchmark::State& state, const std::vector<uint8_t>& bytes, TSize sizePx,
              const TMetafileLimits& limits = {}) {
  TMetafile metafile;
  metafile.LoadFromBytes(bytes);
  metafile.Limits = limits;
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(sizePx.cx, sizePx.cy);
  // Once untimed, so that the fonts found and faces opened on first use are not counted.
  metafile.Draw(*target.Canvas(), Rect(0, 0, sizePx.cx, sizePx.cy));
  for (auto _ : state) {
    metafile.Draw(*target.Canvas(), Rect(0, 0, sizePx.cx, sizePx.cy));
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["work"] = static_cast<double>(metafile.PlayedWork());
  state.counters["skipped"] = static_cast<double>(metafile.SkippedRecords());
  state.counters["ns_per_unit"] =
      benchmark::Counter(static_cast<double>(metafile.PlayedWork()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
void PlayAt(benchmark::State& state, const std::vector<uint8_t>& bytes, int32_t sidePx,
            const TMetafileLimits& limits = {}) {
  PlayOnto(state, bytes, TSize{sidePx, sidePx}, limits);
}

// 1000 ramps of one gradient fill over 800 x 800 pixels (8 KB), and 1000 rectangles.
void BM_GradientRampsOver800(benchmark::State& state) {
  PlayAt(state, hostile::GradientRamps(static_cast<int32_t>(state.range(0)), 800), 800);
}
BENCHMARK(BM_GradientRampsOver800)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_WholeRectanglesOver800(benchmark::State& state) {
  PlayAt(state, hostile::WholeRectangles(static_cast<int32_t>(state.range(0)), 800), 800);
}
BENCHMARK(BM_WholeRectanglesOver800)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 125 gradient records of a triangle each (12 KB) over 800 x 800 pixels.
void BM_GradientTrianglesOver800(benchmark::State& state) {
  PlayAt(state, hostile::GradientTriangles(static_cast<int32_t>(state.range(0)), 800), 800);
}
BENCHMARK(BM_GradientTrianglesOver800)->Arg(125)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 100-point polygon under a clip of 500 strips (8.6 KB), and without the clip, with
// a pen of 1 and of 20 pixels.
void BM_PolygonUnderClipStrips(benchmark::State& state) {
  PlayAt(state,
         hostile::ClipStripsUnderPolygon(static_cast<int32_t>(state.range(0)), 100, 800,
                                         static_cast<int32_t>(state.range(1))),
         800);
}
BENCHMARK(BM_PolygonUnderClipStrips)
    ->Args({500, 1})
    ->Args({0, 1})
    ->Args({500, 20})
    ->Args({0, 20})
    ->Unit(benchmark::kMillisecond);

// Run-length bitmaps that claim 8000 x 8000 pixels and code two, drawn over 800 x 800.
void BM_ClaimedRunLengthBitmaps(benchmark::State& state) {
  PlayAt(state, hostile::ClaimedRunLengthBitmaps(static_cast<int32_t>(state.range(0)), 8000, 800), 800);
}
BENCHMARK(BM_ClaimedRunLengthBitmaps)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// Blends over a picture of 1 m x 1 m converted to a Windows metafile (10 records: 1.6 KB).
void BM_ConvertBlendsToWindowsMetafile(benchmark::State& state) {
  const std::vector<uint8_t> bytes = hostile::BlendsOverPicture(static_cast<int32_t>(state.range(0)), 3780);
  TMetafile metafile;
  metafile.LoadFromBytes(bytes);
  size_t made = 0;
  for (auto _ : state) made = ConvertedMetafile(metafile)->SavedBytes().size();
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["made"] = static_cast<double>(made);
}
BENCHMARK(BM_ConvertBlendsToWindowsMetafile)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 108-byte metafile whose frame says 15000 x 15000 pixels, made into a bitmap.
void BM_StatedSizeToBitmap(benchmark::State& state) {
  const std::vector<uint8_t> bytes = hostile::StatedSizeOnly(15000, 15000);
  TMetafile metafile;
  metafile.LoadFromBytes(bytes);
  int64_t made = 0;
  for (auto _ : state) {
    TBitmap bitmap;
    bitmap.Assign(&metafile);
    made = int64_t{bitmap.Width()} * bitmap.Height() * bitmap.BitsPerPixel() / 8;
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["made"] = static_cast<double>(made);
}
BENCHMARK(BM_StatedSizeToBitmap)->Unit(benchmark::kMillisecond)->Iterations(1);

// A picture of a kind made when its benchmark runs, and the benchmarks of a group of them
// (group/name), each run once and timed by the process's CPU time in seconds.
struct TCeilingPicture {
  const char* Name;
  std::function<std::vector<uint8_t>()> Bytes;
};
void RegisterCeilingPictures(const char* group, const std::vector<TCeilingPicture>& pictures,
                             void (*run)(benchmark::State&, const std::vector<uint8_t>&)) {
  for (const TCeilingPicture& p : pictures)
    benchmark::RegisterBenchmark((std::string(group) + "/" + p.Name).c_str(),
                                 [bytes = p.Bytes, run](benchmark::State& state) { run(state, bytes()); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->MeasureProcessCPUTime();
}

// The pictures that end at the play's ceiling, one for each way a play works out points
// or writes pixels, played with the ceiling as the whole budget onto 1000 x 1000 pixels,
// and onto the most pixels an HTML export draws a picture in (1,600 x 1,600, whose rows
// no longer stay in the processor's caches): the time of one play is what a play at the
// ceiling costs, and "ns_per_unit" what a unit of it does, beside the unit of a solid
// fill (PolygonFills, the reference the prices are counted in). The export's total of
// play work (RPSaveLimits.h: 2^33 units, stated as 4 to 6 s) holds for every kind whose
// unit costs at most 0.7 ns. Each picture would cost far more than the ceiling, so "work"
// shows it was reached; the records that cost least of all (shapes with no pen and no
// brush, pixels) end with the most records a metafile may hold, short of it.
void PlayAtCeiling(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  TMetafileLimits limits;
  limits.PlayWorkAllowance = limits.MaxPlayWork;
  PlayAt(state, bytes, 1000, limits);
}
void PlayAtCeilingAtHtmlSize(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  TMetafileLimits limits;
  limits.PlayWorkAllowance = limits.MaxPlayWork;
  PlayAt(state, bytes, 1600, limits);
}
std::vector<TCeilingPicture> CeilingPictures() {
  return {
      {"HugeText", [] { return hostile::HugeTextRecords(1000, 20, 4000, 1000); }},
      {"HugeTurnedText", [] { return hostile::HugeTextRecords(1000, 20, 4000, 1000, 300); }},
      {"HugeIdeographs", [] { return hostile::HugeTextRecords(1000, 20, 4000, 1000, 0, u'\u9F98'); }},
      {"IdeographsPastThePicture", [] { return hostile::HugeTextRecords(1000, 1000, 2000, 1000, 0, u'\u9F98'); }},
      {"WindowsLongText", [] { return hostile::WindowsLongText(30000, 2000, 1000); }},
      {"WideStrokes", [] { return hostile::WidePolylines(1000, 1000, 60, 1000); }},
      {"ThinStrokes", [] { return hostile::WidePolylines(1000, 1000, 1, 1000); }},
      {"SweptStrokes", [] { return hostile::WidePolylines(1000, 1000, 200, 1000); }},
      {"WideXorStrokes", [] { return hostile::WidePolylines(1000, 1000, 60, 1000, 7); }},  // R2_XORPEN
      {"WindowsWideStrokes", [] { return hostile::WindowsWidePolylines(1000, 1000, 60, 1000); }},
      {"PolygonFills", [] { return hostile::WholePolygons(100000, 1000); }},
      {"ZigzagPolygonFills", [] { return hostile::ZigzagPolygons(1000, 1000, 1000); }},
      {"HatchedPolygonFills", [] { return hostile::WholePolygons(100000, 1000, 5); }},  // HS_DIAGCROSS
      {"HatchedStars", [] { return hostile::HatchedStars(125, 2000, 1000); }},
      {"WindowsPolygonFills", [] { return hostile::WindowsWholePolygons(100000, 1000); }},
      {"Blits", [] { return hostile::StretchedPixels(10000, 1000); }},
      {"WindowsBlits", [] { return hostile::WindowsStretchedPixels(10000, 1000); }},
      {"TurnedBlits", [] { return hostile::TurnedBlits(10000, 1000); }},
      {"Gradients", [] { return hostile::GradientRamps(10000, 1000); }},
      {"GradientTriangles", [] { return hostile::GradientTriangles(10000, 1000); }},
      {"DecodedBitmaps", [] { return hostile::RunLengthBitmapsOntoAPixel(1000, 2000, 1000); }},
      {"RegionFills", [] { return hostile::WindowsRegionStripsUnderRectangles(500, 100000, 1000); }},
      {"NullEllipses", [] { return hostile::NullShapes(42, 100000, 2000, 1000); }},
      {"NullRoundRects", [] { return hostile::NullShapes(44, 100000, 2000, 1000); }},
      {"NullArcs", [] { return hostile::NullShapes(45, 100000, 2000, 1000); }},
      {"NullChords", [] { return hostile::NullShapes(46, 100000, 2000, 1000); }},
      {"NullPies", [] { return hostile::NullShapes(47, 100000, 2000, 1000); }},
      {"NullArcsTo", [] { return hostile::NullShapes(55, 100000, 2000, 1000); }},
      {"WindowsNullEllipses", [] { return hostile::WindowsNullShapes(0x0418, 100000, 2000, 1000); }},
      {"WindowsNullPies", [] { return hostile::WindowsNullShapes(0x081A, 100000, 2000, 1000); }},
      {"RectanglesInPath", [] { return hostile::RectanglesInPath(100000, 1000); }},
      {"FilledPaths", [] { return hostile::FilledPaths(100000, 1000); }},
      {"Lines", [] { return hostile::CornerLines(1000000, 1000); }},
      {"Curves", [] { return hostile::ZigzagCurves(1000, 1000, 1000); }},
      {"WideCurves", [] { return hostile::ScatteredCurves(170, 1000, 1000, 40); }},
      {"TinyPolygons", [] { return hostile::TinyPolygonsBeside(100, 100000, 1000); }},
      {"Pixels", [] { return hostile::DiagonalPixels(1000000, 1000); }},
      {"ExcludedPixels", [] { return hostile::ExcludedPixels(1000000, 1000); }},
      {"RegionSelections", [] { return hostile::WindowsRegionSelections(500, 1000000, 1000); }},
      {"PolygonsUnderPixelClip", [] { return hostile::PixelClipUnderPolygons(64, 1000, 100, 1000); }},
      {"PolygonsUnderPixelClipNoPen", [] { return hostile::PixelClipUnderPolygons(64, 1000, 100, 1000, 0); }},
      {"BigPolygonsUnderPixelClip", [] { return hostile::PixelClipUnderPolygons(64, 100, 4000, 1000); }},
      {"WidePenPolygonsUnderPixelClip", [] { return hostile::PixelClipUnderPolygons(64, 1000, 100, 1000, 30); }},
      {"TrianglesUnderPixelClip", [] { return hostile::PixelClipUnderPolygons(64, 100000, 3, 1000); }},
      {"PixelsUnderPixelClip",
       [] {
         return hostile::UnderPixelClip(64, 100000, 1000, [](TEmfBuilder& emf) {
           emf.Rec(15, {500, 500, 0x0000FF});
         });  // SETPIXELV
       }},
      {"BlitsUnderPixelClip",
       [] {
         return hostile::UnderPixelClip(64, 100000, 1000, [](TEmfBuilder& emf) {
           // BITBLT without a bitmap, inverting one pixel
           emf.Rec(76, {500, 500, 500,        500, 500, 500, 1, 1, 0x00550009, 0, 0, 0x3F800000,
                        0,   0,   0x3F800000, 0,   0,   0,   0, 0, 0,          0, 0});
         });
       }},
      {"TextUnderPixelClip",
       [] {
         return hostile::UnderPixelClip(64, 100000, 1000, [](TEmfBuilder& emf) {
           // EXTTEXTOUTW of no letters
           emf.Rec(84, {0, 0, -1, -1, 1, 0, 0, 500, 500, 0, 76, 0, 0, 0, -1, -1, 0});
         });
       }},
      {"EmptyTexts",
       [] {
         return hostile::UnderPixelClip(0, 1000000, 1000, [](TEmfBuilder& emf) {
           emf.Rec(84, {0, 0, -1, -1, 1, 0, 0, 500, 500, 0, 76, 0, 0, 0, -1, -1, 0});
         });
       }},
      {"SavedPixelClips", [] { return hostile::SavedPixelClips(64, 1000000, 1000); }},
      {"PixelXorsUnderPixelClip", [] { return hostile::PixelXorsUnderPixelClip(64, 31000, 1000); }},
      {"PixelXorsUnderPixelClip20MB", [] { return hostile::PixelXorsUnderPixelClip(64, 310000, 1000); }},
      {"InvertingBlits", [] { return hostile::InvertingBlits(10000, 1000); }},
      {"PatInvertBlits", [] { return hostile::InvertingBlits(10000, 1000, 0x005A0049); }},
      {"WindowsInvertingBlits", [] { return hostile::WindowsInvertingBlits(10000, 1000); }},
      {"XorBlits", [] { return hostile::StretchedPixels(10000, 1000, 0x00660046); }},
      {"WindowsHatchedRectangles", [] { return hostile::WindowsHatchedRectangles(100000, 1000); }},
      {"WindowsHorizontalHatches", [] { return hostile::WindowsHatchedRectangles(100000, 1000, 0); }},
      {"LongPolyline", [] { return hostile::WidePolylines(1, 1000000, 1, 1000); }},
      {"LongWidePolyline", [] { return hostile::WidePolylines(1, 1000000, 60, 1000); }},
      {"WindowsLongPolyline", [] { return hostile::WindowsWidePolylines(1, 32000, 1, 1000); }},
      {"TinyEllipses", [] { return hostile::TinyShapes(42, 2000000, 1000); }},
      {"TinyRoundRects", [] { return hostile::TinyShapes(44, 2000000, 1000); }},
      {"TinyArcs", [] { return hostile::TinyShapes(45, 2000000, 1000); }},
      {"TinyPies", [] { return hostile::TinyShapes(47, 2000000, 1000); }},
      {"WindowsRefusedBitmaps", [] { return hostile::WindowsRefusedBitmaps(2000000, 1000); }},
  };
}
const bool kCeilingPlaysRegistered = [] {
  RegisterCeilingPictures("BM_Ceiling", CeilingPictures(), PlayAtCeiling);
  RegisterCeilingPictures("BM_CeilingAtHtmlSize", CeilingPictures(), PlayAtCeilingAtHtmlSize);
  return true;
}();

// Pictures that end at the play's ceiling drawn small, at 64 x 48 pixels: figures whose
// outlines lie far outside the picture (2,048 points from 24 bytes), drawn with a pen 50
// units wide (3 pixels there), 1 wide and none; and one polyline of 3 million points (12
// MB), whose points a play reads where the record holds them; the time of each beside the
// dearest kinds at the ceiling above, and the peak memory of the process (run a case
// alone to read it as that case's). Run them too with the allocator's threshold for
// mapping memory fixed (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072): lists of
// hundreds of kilobytes made anew for each record then go back to the system and are
// faulted in again every time (5 to 10 s a play), unless the play keeps its lists from
// record to record, as the test of the memory each record takes (MetafileCost) pins.
void PlaySmallAtCeiling(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  TMetafileLimits limits;
  limits.PlayWorkAllowance = limits.MaxPlayWork;
  PlayOnto(state, bytes, TSize{64, 48}, limits);
}
const bool kSmallCeilingPlaysRegistered = [] {
  RegisterCeilingPictures("BM_CeilingAt64x48",
                          {
                              {"HugeWidePenEllipses", [] { return hostile::HugeShapes(42, 10000, 50, 1000); }},
                              {"HugeThinPenEllipses", [] { return hostile::HugeShapes(42, 10000, 1, 1000); }},
                              {"HugeEllipsesNoPen", [] { return hostile::HugeShapes(42, 10000, 0, 1000); }},
                              {"LongPolyline", [] { return hostile::WidePolylines(1, 3000000, 1, 1000); }},
                          },
                          PlaySmallAtCeiling);
  return true;
}();

// Windows metafiles of n pen creations, none deleted (16 bytes each): 65,000 fill the
// object table almost, 130,000 and 260,000 fill it and find it full after. Played with
// the limits every metafile has.
void BM_WindowsPenCreations(benchmark::State& state) {
  PlayAt(state, hostile::WindowsObjectCreations(static_cast<int32_t>(state.range(0)), 1000), 1000);
}
BENCHMARK(BM_WindowsPenCreations)
    ->Arg(65000)
    ->Arg(130000)
    ->Arg(260000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

// A million records of each kind that makes a Windows metafile's object, none deleted:
// 65,535 fill the table and the rest find it full. Played with the ceiling as the whole
// budget, which they stay far below: each pays for its object, found a slot or not.
const bool kCreationsRegistered = [] {
  RegisterCeilingPictures(
      "BM_WindowsObjectCreations",
      {
          {"Pens", [] { return hostile::WindowsObjectCreations(1000000, 1000); }},
          {"Brushes",
           [] {
             return hostile::WindowsObjectCreations(1000000, 1000, 1, 0x02FC, {1, 0, 0, 0});
           }},
          {"Fonts",
           [] {
             // height, width, escapement, orientation, weight, italic..charset, the rest; the face
             std::vector<uint8_t> face(32, 0);
             std::copy_n("Arial", 5, face.begin());
             return hostile::WindowsObjectCreations(1000000, 1000, 1, 0x02FB, {-20, 0, 0, 0, 400, 0, 204 << 8, 0, 0},
                                                    face);
           }},
          // CREATEPALETTE: version, no entries
          {"Palettes",
           [] {
             return hostile::WindowsObjectCreations(1000000, 1000, 1, 0x00F7, {0x300, 0});
           }},
          // CREATEREGION: next, type, count, bytes, no scans, largest scan, bounds
          {"Regions",
           [] {
             return hostile::WindowsObjectCreations(1000000, 1000, 1, 0x06FF, {0, 6, 0, 0, 22, 0, 0, 0, 0, 10, 10});
           }},
      },
      PlayAtCeiling);
  return true;
}();

// Pictures converted to the other format with the ceiling as the whole budget of the play
// that records them: the time of one conversion, and "made", the bytes it made.
void ConvertAtCeiling(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  TMetafile metafile;
  metafile.LoadFromBytes(bytes);
  metafile.Limits.PlayWorkAllowance = metafile.Limits.MaxPlayWork;
  size_t made = 0;
  for (auto _ : state) made = ConvertedMetafile(metafile)->SavedBytes().size();
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["made"] = static_cast<double>(made);
}
const bool kConversionsRegistered = [] {
  RegisterCeilingPictures(
      "BM_ConversionAtCeiling",
      {
          {"Polylines", [] { return hostile::WidePolylines(10000, 1000, 1, 1000); }},
          {"PolygonFills", [] { return hostile::ZigzagPolygons(10000, 1000, 1000); }},
          {"PolygonsUnderPixelClip", [] { return hostile::PixelClipUnderPolygons(64, 1000, 100, 1000); }},
          {"NullEllipses", [] { return hostile::NullShapes(42, 100000, 2000, 1000); }},
          {"WindowsNullEllipses", [] { return hostile::WindowsNullShapes(0x0418, 100000, 2000, 1000); }},
          {"RectanglesInPath", [] { return hostile::RectanglesInPath(100000, 1000); }},
          {"WholeRectangles", [] { return hostile::WholeRectangles(1000000, 1000); }},
          {"Pixels", [] { return hostile::DiagonalPixels(1000000, 1000); }},
          {"Text", [] { return hostile::HugeTextRecords(100000, 20, 100, 1000); }},
      },
      ConvertAtCeiling);
  return true;
}();

// Small pictures played with the limits every metafile has: 10 and 100 records of 20
// letters at a 4000-pixel font (1.4 and 11.8 KB), one Windows text of 3000 letters at
// 2000 pixels (3 KB), and one polyline of 1000 points with a pen 60 pixels wide (4 KB),
// onto 1000 x 1000 pixels.
void BM_SmallPicture(benchmark::State& state, const std::vector<uint8_t>& bytes) { PlayAt(state, bytes, 1000); }
BENCHMARK_CAPTURE(BM_SmallPicture, TenHugeTexts, hostile::HugeTextRecords(10, 20, 4000, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SmallPicture, HundredHugeTexts, hostile::HugeTextRecords(100, 20, 4000, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SmallPicture, LongWindowsText, hostile::WindowsLongText(3000, 2000, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SmallPicture, WidePolyline, hostile::WidePolylines(1, 1000, 60, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
