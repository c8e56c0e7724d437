// An illustrated book through the per-book driver at the default scheme, every page
// encoded on the calling thread: the benchmarks' book (BenchBook.h) cut to 10,000 words,
// a page of text or so between two of its 48 JPEG illustrations, each a block picture
// after every so many paragraphs,
// each a picture of its own made here from a fixed seed (gradients, rings and grain, as a
// scanned illustration has) of 240 x 320 to 1,200 x 900 pixels: a page enlarges the smaller
// ones and reduces the larger. The book is made once and
// written to a file, which the conversion loads as a user's book is; another build of the
// program (an earlier commit) makes the same file, byte for byte, so the two can be timed
// in turns; the Wolf file of the last conversion stays in the same folder, to compare the
// pages two builds make. Counters: the CPU of a conversion, its pages, the page faults it
// took and its peak memory.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchBook.h"
#include "convert/cFB2WolConvertor.h"
#include "platform/base/CodePages.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "richtext/model/RPHtmlHelpers.h"

namespace {

const char* const IllustratedBookFile = "/tmp/qf_bench_convert_illustrated_book.fb2";
const char* const IllustratedWolFile = "/tmp/qf_bench_convert_illustrated_book.wol";
constexpr int32_t kIllustrations = 48;

// Illustration i: its size steps through the sizes of scanned pictures, its picture is
// a gradient under rings round a point of its own, with grain from a fixed generator.
std::string IllustrationJpeg(int32_t i) {
  const int32_t width = 240 + (i * 149) % 961, height = 320 + (i * 97) % 581;
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(width, height);
  uint32_t grain = 12345u + static_cast<uint32_t>(i);
  const int32_t cx = width * (1 + i % 3) / 4, cy = height * (1 + i % 5) / 6;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int32_t x = 0; x < width; ++x) {
      grain = grain * 1103515245u + 12345u;
      const int32_t noise = static_cast<int32_t>((grain >> 16) & 31) - 16;
      const int32_t ring = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (200 + 40 * (i % 7)) % 64;
      const auto clamp = [](int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      row[3 * x] = clamp(x * 255 / width + noise);                       // blue
      row[3 * x + 1] = clamp(y * 255 / height + ring + noise);           // green
      row[3 * x + 2] = clamp((x + y) * 255 / (width + height) + noise);  // red
    }
  }
  TJPEGImage jpeg;
  jpeg.Compress(picture, 85);
  TMemoryStream stream;
  jpeg.SaveToStream(stream);
  return Base64Text(std::span(static_cast<const uint8_t*>(stream.Memory()), static_cast<size_t>(stream.Size())));
}

// The bench book with a block picture after every so many paragraphs and the pictures'
// data before its end; empty when the book could not be made.
std::string MakeIllustratedBook() {
  const std::string book = MakeBenchBook("--words 10000");
  const size_t bodyEnd = book.find("</body>");
  if (book.empty() || bodyEnd == std::string::npos) return {};
  int64_t paragraphs = 0;
  for (size_t at = book.find("</p>"); at < bodyEnd; at = book.find("</p>", at + 1)) ++paragraphs;
  const int64_t every = paragraphs / (kIllustrations + 1);
  std::string illustrated;
  int64_t paragraph = 0;
  int32_t placed = 0;
  size_t from = 0;
  for (size_t at = book.find("</p>"); at < bodyEnd && placed < kIllustrations; at = book.find("</p>", at + 1)) {
    if (++paragraph % every != 0) continue;
    illustrated.append(book, from, at + 4 - from);
    illustrated += "<image l:href=\"#illustration" + std::to_string(placed++) + ".jpg\"/>";
    from = at + 4;
  }
  const size_t end = book.rfind("</FictionBook>");
  illustrated.append(book, from, end - from);
  for (int32_t i = 0; i < kIllustrations; ++i)
    illustrated += "<binary id=\"illustration" + std::to_string(i) + ".jpg\" content-type=\"image/jpeg\">" +
                   IllustrationJpeg(i) + "</binary>";
  return illustrated + book.substr(end);
}

void BM_ConvertIllustratedBook(benchmark::State& state) {
  // Written under a name of its own and then moved into place, so that a build being
  // timed beside this one never reads it half written.
  static const bool written = [] {
    const std::string book = MakeIllustratedBook();
    const std::string own = std::string(IllustratedBookFile) + "." + std::to_string(getpid());
    return !book.empty() && static_cast<bool>(std::ofstream(own, std::ios::binary) << book) &&
           std::rename(own.c_str(), IllustratedBookFile) == 0;
  }();
  if (!written) return state.SkipWithError("the book generator " QF_MKBOOK " did not run");
  const auto usage = [] {
    rusage now{};
    getrusage(RUSAGE_SELF, &now);
    return now;
  };
  const rusage before = usage();
  int32_t pages = 0;
  for (auto _ : state) {
    TFB2WolConvertor driver;
    driver.EncoderThreads = 0;
    driver.LoadBook(AnsiToWide(IllustratedBookFile, CP_UTF8));
    driver.ConvertBook();
    driver.SaveWolf(AnsiToWide(IllustratedWolFile, CP_UTF8));
    pages = driver.PageCount;
  }
  const rusage after = usage();
  const auto n = static_cast<double>(state.iterations());
  state.counters["pages"] = pages;
  state.counters["page_faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt) / n;
  state.counters["peak_MiB"] = static_cast<double>(after.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ConvertIllustratedBook)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace
