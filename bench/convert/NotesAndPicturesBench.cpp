// Books whose work once outgrew their size, through the per-book driver at the default
// scheme, loaded from memory, built, laid out and saved as a Wolf file in memory (saving
// paints every page): notes that link notes (a chain of notes with a link of the text to
// every tenth, each note linking the next twice, each linking the next two) and distinct
// 32 x 32 pictures that block images enlarge to the page; and one paragraph of words each
// a link to the section it stands in (items of one look, which lines take as one text),
// beside the paragraph of those words without links. Ten times the book should take
// about ten times as long, and the links about what the words take.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "convert/cFB2WolConvertor.h"
#include "imaging/png/PngCodec.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/model/RPHtmlHelpers.h"

namespace {

// A book of the body's sections followed by what comes after the body (a notes body,
// binaries).
std::string BenchFB2(const std::string& body, const std::string& after) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FictionBook "
         "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
         "xmlns:l=\"http://www.w3.org/1999/xlink\"><description><title-info><genre>sf</genre><author><first-name>Ann"
         "</first-name><last-name>Writer</last-name></author><book-title>Notes</book-title></title-info></description>"
         "<body><section>" +
         body + "</section></body>" + after + "</FictionBook>\n";
}

std::string NoteLink(int64_t note) {
  return "<a l:href=\"#n" + std::to_string(note) + "\">" + std::to_string(note) + "</a>";
}

// count notes, note i linking those that links(i) gives, and the text linking each note
// of linked(count).
std::string NotesBenchBook(int64_t count, const std::function<std::vector<int64_t>(int64_t)>& links,
                           const std::vector<int64_t>& linked) {
  std::string text, notes = "<body name=\"notes\">";
  for (int64_t note : linked) text += "<p>The text refers" + NoteLink(note) + " to a note.</p>";
  for (int64_t i = 1; i <= count; ++i) {
    notes += "<section id=\"n" + std::to_string(i) + "\"><p>Note " + std::to_string(i);
    for (int64_t link : links(i)) notes += ", see" + NoteLink(link);
    notes += ".</p></section>";
  }
  return BenchFB2(text, notes + "</body>");
}

// count block pictures, each a 32 x 32 PNG of its own.
std::string PicturesBenchBook(int64_t count) {
  std::string images, binaries;
  for (int64_t i = 0; i < count; ++i) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(32, 32);
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x)
        bitmap.SetPixelColor(x, y, static_cast<TColor>((x * 8 + y * 256 + i) & 0xFFFFFF));
    TPNGObject png;
    png.Assign(bitmap);
    TMemoryStream stream;
    png.SaveToStream(stream);
    const std::string id = "p" + std::to_string(i) + ".png";
    images += "<image l:href=\"#" + id + "\"/>";
    binaries +=
        "<binary id=\"" + id + "\" content-type=\"image/png\">" +
        Base64Text(std::span(static_cast<const uint8_t*>(stream.Memory()), static_cast<size_t>(stream.Size()))) +
        "</binary>";
  }
  return BenchFB2(images, binaries);
}

void ConvertFromMemory(benchmark::State& state, const std::string& fb2) {
  int32_t pages = 0;
  for (auto _ : state) {
    TFB2WolConvertor driver;
    TStringStream book(fb2);
    driver.LoadBookFromStream(book);
    driver.ConvertBook();
    TMemoryStream wol;
    driver.SaveWolfToStream(wol);
    pages = driver.PageCount;
  }
  state.counters["pages"] = pages;
  state.counters["book KB"] = static_cast<double>(fb2.size()) / 1024.0;
}

void BM_ConvertNotesChain(benchmark::State& state) {
  const int64_t count = state.range(0);
  std::vector<int64_t> linked;
  for (int64_t i = 1; i <= count; i += 10) linked.push_back(i);
  ConvertFromMemory(
      state,
      NotesBenchBook(
          count, [count](int64_t i) { return i < count ? std::vector{i + 1} : std::vector<int64_t>{}; }, linked));
}
BENCHMARK(BM_ConvertNotesChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ConvertNotesLinkingTheNextTwice(benchmark::State& state) {
  ConvertFromMemory(state, NotesBenchBook(state.range(0), [](int64_t i) { return std::vector{i + 1, i + 1}; }, {1}));
}
BENCHMARK(BM_ConvertNotesLinkingTheNextTwice)->Arg(16)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_ConvertNotesLinkingTheNextTwo(benchmark::State& state) {
  ConvertFromMemory(state, NotesBenchBook(state.range(0), [](int64_t i) { return std::vector{i + 1, i + 2}; }, {1}));
}
BENCHMARK(BM_ConvertNotesLinkingTheNextTwo)->Arg(24)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_ConvertBlockPictures(benchmark::State& state) { ConvertFromMemory(state, PicturesBenchBook(state.range(0))); }
BENCHMARK(BM_ConvertBlockPictures)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// One paragraph of count words, each a link to the section (links) or plain text.
std::string ParagraphOfWordsBook(int64_t count, bool links) {
  static const char* const Words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit"};
  std::string text = "<p>";
  for (int64_t i = 0; i < count; ++i) {
    const std::string word = Words[i % 8];
    text += (links ? "<a l:href=\"#s\">" + word + "</a>" : word) + " ";
  }
  return BenchFB2("<title><p id=\"s\">Links</p></title>" + text + "</p>", "");
}

void BM_ConvertParagraphOfLinks(benchmark::State& state) {
  ConvertFromMemory(state, ParagraphOfWordsBook(state.range(0), true));
}
BENCHMARK(BM_ConvertParagraphOfLinks)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ConvertParagraphOfWords(benchmark::State& state) {
  ConvertFromMemory(state, ParagraphOfWordsBook(state.range(0), false));
}
BENCHMARK(BM_ConvertParagraphOfWords)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
