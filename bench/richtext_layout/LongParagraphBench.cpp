// One paragraph of 100,000 characters laid out through the report helper for a
// 600-pixel page width and cut into 800-pixel pages, as the conversion lays out a book:
// Chinese and Japanese (no spaces; a fallback face, shaped), Arabic, Devanagari, Thai and
// Hebrew words in turn (shaped, in four fallback faces), and Latin words (the selected
// face, glyph by glyph) to compare with. In 10-point Arial, left-aligned. The rate is in
// pages' worth of text (1,200 characters) per second.
//
// And one paragraph of 10,000 and 100,000 Latin words whose text style changes with every
// word (plain and bold Arial in turn, each word an item of its own), laid out the same
// way: ten times the words should take about ten times as long.
//
// And one paragraph of 100,000 and 400,000 one-letter items of one look (words of five
// letters and a space, each letter and each space an item of its own, in one style),
// beside the same text as one item: lines take items of one look as the one text they
// make, and should cost about what that text costs.
//
// And one paragraph of 30,000 words of CJK marks ("、。、" and a space each) that the
// selected face lacks, without a letter of any script, left-aligned and justified: each
// piece of a line, and each word of a justified line, opens with neutrals whose face the
// text before it gives.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "richtext/layout/print/RPReportHelper.h"
#include "richtext/model/RPStyle.h"

namespace {

constexpr int32_t LongPageWidthPx = 600;
constexpr int32_t LongPageHeightPx = 800;
constexpr size_t ParagraphChars = 100000;
constexpr int32_t CharsPerPageOfText = 1200;

// The pieces in turn, each followed by separator, up to ParagraphChars UTF-16 units.
WideString LongParagraph(const std::vector<WideString>& pieces, const WideString& separator) {
  WideString text;
  for (size_t i = 0; text.size() < ParagraphChars; ++i) text += pieces[i % pieces.size()] + separator;
  text.resize(ParagraphChars);
  return text;
}

// Lays out and paginates, state's iterations times, the document that fill makes in the
// report helper's view, whose first two text styles (plain text and a bold heading) are
// Unicode Arial, in the alignment given. The count of pages goes to the counters.
void LayOutPages(benchmark::State& state, const std::function<void(TCustomRPData&)>& fill,
                 TRPAlignment alignment = rpaLeft) {
  TRPStyle style(nullptr);
  for (int32_t s = 0; s < 2; ++s) {
    style.TextStyles()[s]->FontName = "Arial";
    style.TextStyles()[s]->Unicode = true;
  }
  style.ParaStyles()[0]->Alignment = alignment;
  TRPReportHelper helper(nullptr);
  TReportRichPane& pane = helper.RichPane();
  pane.SetStyle(&style);
  pane.LeftMargin = pane.RightMargin = 0;
  fill(pane.RPData());
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(LongPageWidthPx, LongPageHeightPx);
  for (auto _ : state) {
    helper.BeginLayout(*page.Canvas(), LongPageWidthPx);
    while (helper.LayoutNextPage(LongPageHeightPx)) {
    }
    benchmark::DoNotOptimize(helper.GetPagesCount());
  }
  state.counters["pages"] = helper.GetPagesCount();
}

void LayOutParagraph(benchmark::State& state, const WideString& text, TRPAlignment alignment = rpaLeft) {
  LayOutPages(
      state, [&](TCustomRPData& data) { data.AddTextW(text, 0, TRPTag(), 0); }, alignment);
  const double pagesOfText = static_cast<double>(text.size()) / CharsPerPageOfText;
  state.counters["text pages/s"] =
      benchmark::Counter(pagesOfText * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void LayOutCjkParagraph(benchmark::State& state) {
  LayOutParagraph(state, LongParagraph({u"日本語の本と中文の書物を読む、", u"春眠不覺曉處處聞啼鳥。",
                                        u"夜來風雨聲花落知多少「静夜思」。"},
                                       u""));
}

void LayOutMixedScriptParagraph(benchmark::State& state) {
  LayOutParagraph(state, LongParagraph({u"مرحبا", u"नमस्ते", u"สวัสดีชาวโลก", u"שָׁלוֹם", u"بالعالم", u"दुनिया", u"ภาษาไทย",
                                        u"עולם", u"الكتاب", u"किताब"},
                                       u" "));
}

void LayOutLatinParagraph(benchmark::State& state) {
  LayOutParagraph(
      state,
      LongParagraph({u"lorem", u"ipsum", u"dolor", u"sit", u"amet,", u"consectetur", u"adipiscing", u"elit."}, u" "));
}

void LayOutCjkMarksParagraph(benchmark::State& state, TRPAlignment alignment) {
  constexpr size_t Words = 30000;
  WideString text;
  for (size_t i = 0; i < Words; ++i) text += u"\u3001\u3002\u3001 ";
  LayOutParagraph(state, text, alignment);
}

void LayOutCjkMarksParagraphFlushLeft(benchmark::State& state) { LayOutCjkMarksParagraph(state, rpaLeft); }
void LayOutCjkMarksParagraphJustified(benchmark::State& state) { LayOutCjkMarksParagraph(state, rpaJustify); }

void LayOutWordStyledParagraph(benchmark::State& state) {
  static const char16_t* const Words[] = {u"lorem ", u"ipsum ", u"dolor ", u"sit ", u"amet, ", u"consectetur "};
  // The first word opens the paragraph; the others continue it.
  LayOutPages(state, [&](TCustomRPData& data) {
    for (int64_t i = 0; i < state.range(0); ++i)
      data.AddTextW(Words[i % 6], static_cast<int32_t>(i % 2), TRPTag(), i == 0 ? 0 : -1);
  });
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}

// count characters of words of five letters and a space: each an item (items) or all one.
void LayOutOneLetterWords(benchmark::State& state, bool items) {
  const int64_t count = state.range(0);
  WideString text;
  for (int64_t i = 0; i < count; ++i) text += i % 6 == 5 ? u' ' : static_cast<char16_t>(u'a' + i % 26);
  LayOutPages(state, [&](TCustomRPData& data) {
    if (!items) {
      data.AddTextW(text, 0, TRPTag(), 0);
      return;
    }
    for (int64_t i = 0; i < count; ++i)
      data.AddTextW(WideStringView(text).substr(static_cast<size_t>(i), 1), 0, TRPTag(), i == 0 ? 0 : -1);
  });
}

void LayOutOneLetterItemsOfOneLook(benchmark::State& state) { LayOutOneLetterWords(state, true); }
void LayOutOneLetterWordsAsOneItem(benchmark::State& state) { LayOutOneLetterWords(state, false); }

BENCHMARK(LayOutCjkParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutMixedScriptParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutLatinParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutCjkMarksParagraphFlushLeft)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutCjkMarksParagraphJustified)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutWordStyledParagraph)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutOneLetterItemsOfOneLook)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutOneLetterWordsAsOneItem)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
