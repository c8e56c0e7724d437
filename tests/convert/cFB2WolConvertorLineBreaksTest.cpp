// Lines of converted books break where a reader expects where a styled run meets the
// text around it: a note reference, a link (to another page, or out of the book), a bold
// and an italic word followed by closing punctuation, and an opening bracket or quote
// before a styled word; a note mark, linked or typed, stays with the word it is glued
// to; and so does punctuation that a space parts from its word ("mot !"). Each book goes
// through the driver (LoadBook, ConvertBook) at
// every page width, a pixel at a time, that puts a part of such a run and its
// punctuation at a line's end. In the default scheme and a justified one no line starts
// with closing punctuation or ends with opening punctuation, the run and its punctuation
// go to the next line together, and every character stays on some page; in a scheme
// that gives the runs the metrics of the text around them, the lines are those of the
// same book without its markup, line for line.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/DrawnReading.h"
#include "convert/PageConservation.h"
#include "convert/cFB2WolConvertor.h"
#include "platform/base/CodePages.h"

namespace {

// A paragraph of the book: a label of its own, the same words, then a run and its
// punctuation, then the same words again. Closing: the run, then the mark; opening:
// the mark, the run, the closing mark.
struct TRunCase {
  std::string Name;
  std::string Xml;    // the paragraph's content as the book has it
  std::string Plain;  // the same text without markup
  WideChar Mark;      // the punctuation that meets the run
  bool Opening;
};

const std::string Before = "Он посмотрел на неё и сказал ";
const std::string After = " заметила она тихо и ушла домой";

std::vector<TRunCase> RunCases() {
  const struct {
    const char* Name;
    const char* Xml;
    const char* Plain;
  } runs[] = {
      {"a note reference", "Виттори<a l:href=\"#n1\" type=\"note\">[60]</a>", "Виттори[60]"},
      {"a link to another page", "<a l:href=\"#target\">Виттори</a>", "Виттори"},
      {"a link out of the book", "<a l:href=\"https://example.org/\">Виттори</a>", "Виттори"},
      {"a bold word", "<strong>Виттори</strong>", "Виттори"},
      {"an italic word", "<emphasis>Виттори</emphasis>", "Виттори"},
  };
  const struct {
    const char* Text;
    WideChar Mark;
  } closing[] = {{",", u','}, {".", u'.'}, {"?", u'?'}, {")", u')'}, {"»", u'\u00BB'}, {"…", u'\u2026'}};
  const struct {
    const char* Open;
    const char* Close;
    WideChar Mark;
  } opening[] = {{"(", ")", u'('}, {"«", "»", u'\u00AB'}};
  std::vector<TRunCase> cases;
  for (const auto& run : runs)
    for (const auto& mark : closing)
      cases.push_back(TRunCase{std::string(run.Name) + " before \"" + mark.Text + "\"",
                               std::string(run.Xml) + mark.Text, std::string(run.Plain) + mark.Text, mark.Mark, false});
  for (const auto& mark : opening)
    for (const auto& run : runs) {
      if (std::string(run.Name) == "a link to another page" || std::string(run.Name) == "a note reference") continue;
      cases.push_back(TRunCase{std::string("\"") + mark.Open + "\" before " + run.Name,
                               std::string(mark.Open) + run.Xml + mark.Close,
                               std::string(mark.Open) + run.Plain + mark.Close, mark.Mark, true});
    }
  return cases;
}

// The label that starts case i's paragraph.
std::string LabelOf(size_t i) { return "§" + std::to_string(i + 10) + " "; }

// The book of every case, a paragraph each, with markup or without; the link's target
// and the note come after them.
std::string CasesBook(const std::vector<TRunCase>& cases, bool markup) {
  std::string body = "<section>";
  for (size_t i = 0; i < cases.size(); ++i)
    body += "<p>" + LabelOf(i) + Before + (markup ? cases[i].Xml : cases[i].Plain) + After + "</p>";
  body +=
      "</section><section id=\"target\"><p>Цель.</p></section></body><body name=\"notes\"><section "
      "id=\"n1\"><p>Примечание.</p></section>";
  return TestFB2("Line breaks", body);
}

using TSchemeSetting = std::function<void(TVoDaziScheme&)>;

// A book loaded once in a scheme, converted at one page width after another: the
// lines of its last conversion.
class TConvertedBook {
public:
  TConvertedBook(const std::string& fb2, const TSchemeSetting& scheme) {
    scheme(Driver.Scheme);
    FFolder.Write("book.fb2", fb2);
    Driver.LoadBook(FFolder.Wide("book.fb2"));
  }
  const std::vector<TDrawnLine>& ConvertAt(int32_t pageWidth) {
    Driver.Scheme.PageWidth = pageWidth;
    Driver.ConvertBook();
    FLines = DrawnLines(Driver.Report.RichPane().RPData(), *Driver.PageBitmap.Canvas(),
                        Driver.Report.RichPane().UsesStylePixelsPerInch());
    return FLines;
  }
  TFB2WolConvertor Driver;

private:
  TSchemeTestFolder FFolder;
  std::vector<TDrawnLine> FLines;
};

// The lines of case i's paragraph, and where its glued part (the word before a closing
// mark and the mark; an opening mark, the run and its closing mark) lies in its text.
struct TCaseLines {
  std::vector<const TDrawnLine*> Lines;
  size_t UnitStart = 0, UnitEnd = 0;
};

TCaseLines CaseLines(const std::vector<TDrawnLine>& lines, const std::vector<TRunCase>& cases, size_t i) {
  TCaseLines out;
  const WideString label = Utf8ToWide(LabelOf(i));
  for (const TDrawnLine& line : lines)
    if (line.Paragraph.starts_with(label)) out.Lines.push_back(&line);
  if (out.Lines.empty()) return out;
  const WideString& text = out.Lines[0]->Paragraph;
  if (cases[i].Opening) {
    out.UnitStart = text.find(cases[i].Mark);
    out.UnitEnd = text.find(u' ', out.UnitStart);
  } else {
    // The word before the mark, across the spaces between them.
    const size_t mark = text.rfind(cases[i].Mark);
    const size_t wordEnd = text.find_last_not_of(u' ', mark - 1) + 1;
    out.UnitStart = text.rfind(u' ', wordEnd - 1) + 1;
    out.UnitEnd = mark + 1;
  }
  return out;
}

// The page widths that put a line's end inside some case's glued part: from a
// conversion on a page wide enough for every paragraph to stand on one line.
std::vector<int32_t> WidthsAtTheGluedParts(const std::string& fb2, const std::vector<TRunCase>& cases,
                                           const TSchemeSetting& scheme) {
  constexpr int32_t WidePage = 1600;
  TConvertedBook wide(fb2, scheme);
  const std::vector<TDrawnLine>& lines = wide.ConvertAt(WidePage);
  const TCustomRPFormattedData& data = wide.Driver.Report.RichPane().RPData();
  // Where a line may end on the wide page; it moves with the page's width.
  const int32_t lineEnd = data.GetLeftMargin() + data.TextWidth;
  int32_t from = WidePage, to = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCaseLines c = CaseLines(lines, cases, i);
    EXPECT_EQ(c.Lines.size(), 1u) << cases[i].Name;
    if (c.Lines.size() != 1) continue;
    for (const TDrawnUnit& unit : c.Lines[0]->Units) {
      if (unit.InParagraph == c.UnitStart) from = std::min(from, unit.Left);
      if (unit.InParagraph + 1 == c.UnitEnd) to = std::max(to, unit.Right);
    }
  }
  std::vector<int32_t> widths;
  for (int32_t x = from; x <= to; ++x) widths.push_back(WidePage - lineEnd + x);
  return widths;
}

std::string Utf8Of(const TDrawnLine& line) {
  std::vector<TDrawnUnit> units = line.Units;
  std::sort(units.begin(), units.end(),
            [](const TDrawnUnit& a, const TDrawnUnit& b) { return a.InParagraph < b.InParagraph; });
  WideString text;
  for (const TDrawnUnit& unit : units) text += unit.Char;
  return WideToAnsi(text, CP_UTF8);
}

// The first and the last character of a line that are no spaces, in reading order.
std::pair<WideChar, WideChar> LineEnds(const TDrawnLine& line) {
  size_t first = SIZE_MAX, last = 0;
  for (const TDrawnUnit& unit : line.Units) {
    if (unit.Char == u' ') continue;
    first = std::min(first, unit.InParagraph);
    last = std::max(last, unit.InParagraph);
  }
  return {line.Paragraph[first], line.Paragraph[last]};
}

const std::vector<std::pair<const char*, TSchemeSetting>> ReadingSchemes{
    {"the default scheme", [](TVoDaziScheme&) {}},
    {"a justified scheme",
     [](TVoDaziScheme& scheme) { scheme.Styles(vsSectionText).Alignment = static_cast<uint8_t>(rpaJustify); }},
};

// Note marks glued to their words, as the book links them (a note reference) and as
// typed text, after a Latin, a Cyrillic and an Arabic word, before a comma, a full stop
// and a closing bracket.
std::vector<TRunCase> NoteMarkCases() {
  const struct {
    const char* Script;
    const char* Word;
  } words[] = {{"Latin", "Vittori"}, {"Cyrillic", "Виттори"}, {"Arabic", "فيتوري"}};
  const struct {
    const char* Text;
    WideChar Mark;
  } closing[] = {{",", u','}, {".", u'.'}, {")", u')'}};
  std::vector<TRunCase> cases;
  for (const auto& word : words)
    for (const bool linked : {true, false})
      for (const auto& mark : closing) {
        const std::string plain = std::string(word.Word) + "[60]" + mark.Text;
        const std::string xml =
            linked ? std::string(word.Word) + "<a l:href=\"#n1\" type=\"note\">[60]</a>" + mark.Text : plain;
        cases.push_back(TRunCase{std::string(linked ? "a linked" : "a typed") + " note mark after a " + word.Script +
                                     " word before \"" + mark.Text + "\"",
                                 xml, plain, mark.Mark, false});
      }
  return cases;
}

// In the default scheme and a justified one, at every width that ends a line inside the
// glued part of a case (its run or word and its punctuation): no line starts with a
// character of closing or ends with one of opening, the run (the word) goes to the next
// line with its punctuation at some width, and every character is on some page.
void ExpectGluedPartsStayTogether(const std::vector<TRunCase>& cases, const WideString& closing,
                                  const WideString& opening) {
  const std::string fb2 = CasesBook(cases, true);
  for (const auto& [schemeName, scheme] : ReadingSchemes) {
    SCOPED_TRACE(schemeName);
    std::vector<int32_t> moved(cases.size(), 0);
    const std::vector<int32_t> widths = WidthsAtTheGluedParts(fb2, cases, scheme);
    ASSERT_FALSE(widths.empty());
    TConvertedBook book(fb2, scheme);
    for (const int32_t width : widths) {
      SCOPED_TRACE("page width " + std::to_string(width));
      const std::vector<TDrawnLine>& lines = book.ConvertAt(width);
      ExpectEveryCharacterOnSomePage(book.Driver);
      for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        const TCaseLines c = CaseLines(lines, cases, i);
        ASSERT_FALSE(c.Lines.empty());
        for (size_t l = 0; l < c.Lines.size(); ++l) {
          SCOPED_TRACE("line \"" + Utf8Of(*c.Lines[l]) + "\"");
          const auto [first, last] = LineEnds(*c.Lines[l]);
          if (l > 0) {
            EXPECT_EQ(closing.find(first), WideString::npos) << "starts with closing punctuation or a note mark";
          }
          if (l + 1 < c.Lines.size()) {
            EXPECT_EQ(opening.find(last), WideString::npos) << "ends with opening punctuation";
          }
          size_t start = SIZE_MAX;
          for (const TDrawnUnit& unit : c.Lines[l]->Units) start = std::min(start, unit.InParagraph);
          if (l > 0 && start == c.UnitStart) ++moved[i];
        }
      }
    }
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_GT(moved[i], 0) << cases[i].Name << ": never went to a next line";
  }
}

// No line starts with closing punctuation after a run, or with a note mark glued to its
// word; none ends with an opening bracket or quote before a run.
TEST(FB2WolConvertorLineBreaks, NoLineStartsWithClosingPunctuationAfterARun) {
  std::vector<TRunCase> cases = RunCases();
  for (TRunCase& c : NoteMarkCases()) cases.push_back(std::move(c));
  ExpectGluedPartsStayTogether(cases, u",.?)\u00BB\u2026[", u"(\u00AB");
}

// Punctuation that a space parts from its word (French spacing), after a Latin word, a
// Cyrillic word and an italic one (where two items meet): "!", "?", ";", ":" and ")".
TEST(FB2WolConvertorLineBreaks, PunctuationThatASpacePartsStaysWithItsWord) {
  const struct {
    const char* Name;
    const char* Xml;
    const char* Plain;
  } words[] = {{"a Latin word", "Vittori", "Vittori"},
               {"a Cyrillic word", "Виттори", "Виттори"},
               {"an italic word", "<emphasis>Виттори</emphasis>", "Виттори"}};
  const struct {
    const char* Text;
    WideChar Mark;
  } marks[] = {{"!", u'!'}, {"?", u'?'}, {";", u';'}, {":", u':'}, {")", u')'}};
  std::vector<TRunCase> cases;
  for (const auto& word : words)
    for (const auto& mark : marks)
      cases.push_back(TRunCase{std::string(word.Name) + " before \" " + mark.Text + "\"",
                               std::string(word.Xml) + " " + mark.Text, std::string(word.Plain) + " " + mark.Text,
                               mark.Mark, false});
  ExpectGluedPartsStayTogether(cases, u"!?;:)", u"");
}

// A scheme whose runs measure as the text around them: bold and italic not applied, a
// note reference at the text's size on its baseline, links underlined.
void RunsOfTheTextsMetrics(TVoDaziScheme& scheme) {
  TVoDaziStyle& text = scheme.Styles(vsSectionText);
  text.ApplyStrong = false;
  text.ApplyEmphasis = false;
  text.SupSize = 100;
  text.SupOffset = 0;
  scheme.InternalLinksMode = 0;
}

// Where the runs measure as the text around them, the book breaks into the lines of the
// same book without markup, at every width that ends a line inside a run and its
// punctuation, flush left and justified.
TEST(FB2WolConvertorLineBreaks, RunsBreakAsTheTextWithoutMarkup) {
  const std::vector<TRunCase> cases = RunCases();
  const std::string styled = CasesBook(cases, true);
  const std::string plain = CasesBook(cases, false);
  for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
    SCOPED_TRACE("alignment " + std::to_string(static_cast<int>(alignment)));
    const TSchemeSetting scheme = [alignment](TVoDaziScheme& s) {
      RunsOfTheTextsMetrics(s);
      s.Styles(vsSectionText).Alignment = static_cast<uint8_t>(alignment);
    };
    const std::vector<int32_t> widths = WidthsAtTheGluedParts(plain, cases, scheme);
    ASSERT_FALSE(widths.empty());
    TConvertedBook withMarkup(styled, scheme), without(plain, scheme);
    for (const int32_t width : widths) {
      SCOPED_TRACE("page width " + std::to_string(width));
      const std::vector<TDrawnLine>& gotLines = withMarkup.ConvertAt(width);
      const std::vector<TDrawnLine>& expectedLines = without.ConvertAt(width);
      for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        const TCaseLines got = CaseLines(gotLines, cases, i), expected = CaseLines(expectedLines, cases, i);
        ASSERT_EQ(got.Lines.size(), expected.Lines.size());
        for (size_t l = 0; l < got.Lines.size(); ++l)
          EXPECT_EQ(Utf8Of(*got.Lines[l]), Utf8Of(*expected.Lines[l])) << "line " << l + 1;
      }
    }
  }
}

}  // namespace
