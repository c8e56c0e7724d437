// Lines that hold right-to-left words read on a converted book's pages as the same lines
// laid out flush left: laid out justified, right-aligned or centred, every line shows the
// flush-left line's pieces of ink (letters, or letters that touch), the same pixels in
// the same order, with the same blanks between them; justification may only widen
// blanks, and a justified line starts where the flush-left one does. Each book goes
// through the driver end to end (LoadBook, ConvertBook, SaveWolf), its pages are read
// back by the independent Wolf reader, and no character may be missing from them. The
// lines of small books, as their draw items draw them, read in the order the Unicode
// bidirectional algorithm gives their characters (levels resolved over each paragraph,
// each line reordered from them), in every alignment and scheme, and each draw item
// (a piece its line's order cuts off too) is drawn at the width its line measured.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/DrawnReading.h"
#include "convert/PageConservation.h"
#include "convert/cFB2WolConvertor.h"
#include "wolf/WolfFileReader.h"

namespace {

// One band of a page: rows with ink between blank rows, cut at blank columns into pieces.
struct TInkBand {
  int32_t Top = 0;
  int32_t Height = 0;
  int32_t Left = 0;                          // the first column with ink
  std::vector<std::vector<uint8_t>> Pieces;  // each piece's levels, column by column
  std::vector<int32_t> Widths;               // each piece's columns
  std::vector<int32_t> Blanks;               // blank columns after each piece but the last
};

using TBookBands = std::vector<std::vector<TInkBand>>;  // by page

constexpr uint8_t White = 3;  // the lightest of the four levels
// Ink runs at least this long are rules (a note's box), not letters.
constexpr int32_t RuleRunPx = 60;

// The page's levels with its rules made white.
std::vector<uint8_t> LettersOf(const TReadWolfImage& image) {
  std::vector<uint8_t> levels = DecodeWolfImagePixels(image.Encoded, image.Width, image.Height, image.BitCount);
  std::vector<bool> rule(levels.size(), false);
  const auto index = [&](int32_t x, int32_t y) { return static_cast<size_t>(y * image.Width + x); };
  const auto markRuns = [&](int32_t lines, int32_t length, auto at) {
    for (int32_t line = 0; line < lines; ++line)
      for (int32_t i = 0; i < length;) {
        int32_t end = i;
        while (end < length && levels[at(line, end)] != White) ++end;
        if (end - i >= RuleRunPx)
          for (int32_t k = i; k < end; ++k) rule[at(line, k)] = true;
        i = std::max(end, i + 1);
      }
  };
  markRuns(image.Height, image.Width, [&](int32_t y, int32_t x) { return index(x, y); });
  markRuns(image.Width, image.Height, [&](int32_t x, int32_t y) { return index(x, y); });
  for (size_t i = 0; i < levels.size(); ++i)
    if (rule[i]) levels[i] = White;
  return levels;
}

std::vector<TInkBand> BandsOf(const TReadWolfImage& image) {
  const std::vector<uint8_t> levels = LettersOf(image);
  const auto at = [&](int32_t x, int32_t y) { return levels[static_cast<size_t>(y * image.Width + x)]; };
  const auto inkInRow = [&](int32_t y) {
    for (int32_t x = 0; x < image.Width; ++x)
      if (at(x, y) != White) return true;
    return false;
  };
  std::vector<TInkBand> bands;
  for (int32_t y = 0; y < image.Height;) {
    if (!inkInRow(y)) {
      ++y;
      continue;
    }
    int32_t bottom = y;
    while (bottom < image.Height && inkInRow(bottom)) ++bottom;
    const auto inkInColumn = [&](int32_t x) {
      for (int32_t row = y; row < bottom; ++row)
        if (at(x, row) != White) return true;
      return false;
    };
    TInkBand band;
    band.Top = y;
    band.Left = -1;
    int32_t blank = 0;
    for (int32_t x = 0; x < image.Width; ++x) {
      if (!inkInColumn(x)) {
        ++blank;
        continue;
      }
      if (band.Left < 0)
        band.Left = x;
      else if (blank > 0)
        band.Blanks.push_back(blank);
      if (band.Pieces.empty() || blank > 0) {
        band.Pieces.emplace_back();
        band.Widths.push_back(0);
      }
      for (int32_t row = y; row < bottom; ++row) band.Pieces.back().push_back(at(x, row));
      ++band.Widths.back();
      blank = 0;
    }
    band.Height = bottom - y;
    bands.push_back(std::move(band));
    y = bottom;
  }
  return bands;
}

// The body (raw XML inside <body>, notes' bodies after it) converted at the default
// scheme, the section text and the notes in the alignment given, their lines spaced
// apart; the bands of its pages.
TBookBands ConvertedBands(const std::string& body, TRPAlignment alignment) {
  TSchemeTestFolder folder;
  TFB2WolConvertor driver;
  for (const int32_t style : {vsSectionText, vsFootnote}) {
    driver.Scheme.Styles(style).Alignment = static_cast<uint8_t>(alignment);
    driver.Scheme.Styles(style).LineSpacing = 150;  // lines with marks above and below never touch
  }
  TReadWolfBook wol;
  ConvertBookAndReadBack(driver, folder, TestFB2("Reading order", body), wol);
  ExpectEveryCharacterOnSomePage(driver);
  TBookBands pages;
  for (size_t i = 0; i < wol.Images.size(); ++i) pages.push_back(BandsOf(wol.PageImage(i)));
  return pages;
}

// How closely a line must match: pixel for pixel, or, for shaped text, by the widths of
// its words (pieces no further apart than the gap letters leave inside a word) and of the
// blanks between them, each within Px pixels. Arabic is measured a run at a time, its
// clusters' edges rounded from the run's start: a word drawn on its own may stand a pixel
// off within itself, and a blank between two such words two.
struct TLooseness {
  int32_t Px = 0;
  int32_t LetterGapPx = 0;
};

// The band with its pieces no further apart than gapPx joined (their widths only).
TInkBand JoinedPieces(const TInkBand& band, int32_t gapPx) {
  TInkBand joined = band;
  joined.Pieces.clear();
  joined.Widths.assign(1, band.Widths.empty() ? 0 : band.Widths[0]);
  joined.Blanks.clear();
  for (size_t i = 0; i < band.Blanks.size(); ++i) {
    if (band.Blanks[i] <= gapPx) {
      joined.Widths.back() += band.Blanks[i] + band.Widths[i + 1];
    } else {
      joined.Blanks.push_back(band.Blanks[i]);
      joined.Widths.push_back(band.Widths[i + 1]);
    }
  }
  return joined;
}

// The pages show the flush-left pages' pieces in their order, the blanks between them as
// wide (justified: no narrower, and every line starting where the flush-left one does).
void ExpectFlushLeftReading(const TBookBands& shown, const TBookBands& flush, bool justified, TLooseness loose) {
  ASSERT_EQ(shown.size(), flush.size()) << "pages";
  for (size_t p = 0; p < shown.size(); ++p) {
    ASSERT_EQ(shown[p].size(), flush[p].size()) << "bands of page " << p + 1;
    for (size_t b = 0; b < shown[p].size(); ++b) {
      SCOPED_TRACE("page " + std::to_string(p + 1) + ", band " + std::to_string(b + 1));
      const TInkBand s = JoinedPieces(shown[p][b], loose.LetterGapPx);
      const TInkBand f = JoinedPieces(flush[p][b], loose.LetterGapPx);
      ASSERT_EQ(s.Top, f.Top);
      ASSERT_EQ(s.Height, f.Height);
      ASSERT_EQ(s.Widths.size(), f.Widths.size()) << "pieces of ink (two words drawn as one make one piece)";
      for (size_t i = 0; i < s.Widths.size(); ++i) {
        if (loose.Px == 0)
          EXPECT_EQ(shown[p][b].Pieces[i], flush[p][b].Pieces[i]) << "piece " << i + 1;
        else
          EXPECT_NEAR(s.Widths[i], f.Widths[i], loose.Px) << "width of piece " << i + 1;
      }
      for (size_t i = 0; i < s.Blanks.size(); ++i) {
        if (justified)
          EXPECT_GE(s.Blanks[i], f.Blanks[i] - loose.Px) << "blank after piece " << i + 1;
        else
          EXPECT_NEAR(s.Blanks[i], f.Blanks[i], loose.Px) << "blank after piece " << i + 1;
      }
      if (justified) {
        EXPECT_NEAR(s.Left, f.Left, loose.Px) << "where the line starts";
      }
    }
  }
}

std::string Repeated(int32_t count, const std::string& text) {
  std::string out;
  for (int32_t i = 0; i < count; ++i) out += text;
  return out;
}

const std::string Hebrew = "בראשית ברא אלהים את השמים ואת הארץ והארץ היתה תהו ובהו וחשך על פני תהום ";
// Paragraphs of a line each: Arabic measured a word at a time (justified) and a line at a
// time (flush left) may break its lines elsewhere by the pixels the rounding gives.
const std::string Arabic =
    "<p>في البدء خلق الله السماوات والأرض</p><p>وكانت الأرض خربة وخالية وعلى وجه الغمر ظلمة</p>"
    "<p>وروح الله يرف على وجه المياه</p>";

struct TReadingCase {
  const char* Name;
  std::string Body;
  TLooseness Loose = {};
  // The alignments compared with flush left.
  std::vector<TRPAlignment> Alignments = {rpaJustify, rpaRight, rpaCenter};
};

void PrintTo(const TReadingCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<TReadingCase> ReadingCases{
    {"a Hebrew paragraph", "<section><p>" + Repeated(3, Hebrew) + "</p></section>"},
    {"Arabic paragraphs", "<section>" + Arabic + "</section>", {2, 5}},
    // The note's text stands in its box on the page of the word that points to it.
    {"a Hebrew note",
     "<section><p>A word with a note<a l:href=\"#n1\" type=\"note\">1</a>.</p></section></body>"
     "<body name=\"notes\"><section id=\"n1\"><title><p>1</p></title><p>" +
         Repeated(2, Hebrew) + "</p></section>",
     {},
     // Aligned otherwise, the note's lines stand apart from its number's own column.
     {rpaJustify}},
    // Lines of an English paragraph that begin with Hebrew words.
    {"an English paragraph whose lines begin with Hebrew words",
     "<section><p>" + Repeated(8, "בראשית ברא אלהים and then the English words run on to fill the line ") +
         "</p></section>"},
    // A right-to-left run whose first word is one letter: the long word stands left of it.
    {"a one-letter Hebrew word before a long one",
     "<section><p>" + Repeated(12, "AAA ב גגגגגגגגגגגג BBB ") + "</p></section>"},
    // Hebrew words in bold runs that end or begin with a space.
    {"bold runs with spaces at their ends",
     "<section><p>" + Repeated(6, "בראשית <strong>ברא </strong>אלהים<strong> את</strong> השמים ") + "</p></section>"},
    // A comma after digits and a full stop after a Hebrew word take their side from the
    // Hebrew around them, also in a word drawn on its own.
    {"punctuation among Hebrew words", "<section><p>בשנת 1948, קמה המדינה. \"שלום\" (עולם) - סוף</p></section>"},
    {"punctuation in a bold run among Hebrew words",
     "<section><p>" + Repeated(5, "בשנת <strong>1948,</strong> קמה <strong>המדינה.</strong> סוף ") + "</p></section>"},
    // A styled Hebrew word before the Hebrew word of a run that goes on in English.
    {"a bold Hebrew word among English words",
     "<section><p>" + Repeated(8, "English <strong>שלום</strong> עולם text and more words. ") + "</p></section>"},
    // Paragraphs of a line that end in a full stop or an exclamation mark.
    {"Hebrew paragraphs ending in punctuation",
     "<section>" + Repeated(3, "<p>עוד קצת.</p><p>הוא גר ב-ירושלים ונסע ל- תל אביב!</p>") + "</section>"},
};

class FB2WolConvertorReadingOrder : public testing::TestWithParam<TReadingCase> {};

TEST_P(FB2WolConvertorReadingOrder, EveryAlignmentReadsAsTheFlushLeftLines) {
  const TBookBands flush = ConvertedBands(GetParam().Body, rpaLeft);
  for (const TRPAlignment alignment : GetParam().Alignments) {
    SCOPED_TRACE(alignment == rpaJustify ? "justified" : alignment == rpaRight ? "right-aligned" : "centred");
    ExpectFlushLeftReading(ConvertedBands(GetParam().Body, alignment), flush, alignment == rpaJustify,
                           GetParam().Loose);
  }
}

INSTANTIATE_TEST_SUITE_P(Books, FB2WolConvertorReadingOrder, testing::ValuesIn(ReadingCases),
                         [](const testing::TestParamInfo<TReadingCase>& param) {
                           return TestNameOf(param.param.Name);
                         });

// A line of a book: the paragraph (raw XML inside <p>), alone on its line, and how the
// Unicode order shows it (its words from left to right, each in logical order).
struct TUnicodeOrderCase {
  const char* Name;
  std::string Paragraph;
  std::string Reading;
  int32_t LoosePx = 0;  // shaped text: pieces drawn on their own may stand a pixel off
};

void PrintTo(const TUnicodeOrderCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<TUnicodeOrderCase> UnicodeOrderCases{
    {"a bold Hebrew word before a Hebrew one", "English <strong>שלום</strong> עולם text.", "English עולם שלום text."},
    {"an italic Hebrew word before a Hebrew one", "He said <emphasis>שלום</emphasis> עליכם to everyone in 2024.",
     "He said עליכם שלום to everyone in 2024."},
    {"italic letters inside a Hebrew word", "AB מי<emphasis>לה</emphasis> אחת CD", "AB אחת מילה CD"},
    {"a linked Hebrew word", "See <a l:href=\"http://example.com/\">שלום</a> עולם here.", "See עולם שלום here."},
    {"a note after a Hebrew word", "English שלום<a l:href=\"#n1\" type=\"note\">1</a> עולם text.",
     "English עולם שלום1 text."},
    {"a character beyond the BMP among Hebrew words", "שלום \U0001F600 עולם טוב", "טוב עולם \U0001F600 שלום"},
    // The space after the emoji is drawn in the emoji's face, a pixel or two wider than
    // the style's: a justified line that shows the next word's blank in its place
    // (blanks change places by count) stands that much off.
    {"a character beyond the BMP in an English line", "Smile \U0001F600 שלום עולם now",
     "Smile \U0001F600 עולם שלום now", 2},
    {"brackets among Hebrew words", "זה (עולם) [מאוד] {כאן} טוב", "טוב {כאן} [מאוד] (עולם) זה"},
    {"brackets after an Arabic word", "The word كتاب (book)", "The word كتاب (book)", 2},
    {"a full stop ending a Hebrew paragraph", "עוד קצת.", "קצת עוד."},
    {"a bold word before a full stop", "שלום <strong>עולם</strong> טוב.", "טוב עולם שלום."},
    {"Hebrew prefixes with hyphens", "הוא גר ב-ירושלים ונסע ל- תל אביב", "אביב תל ל- ונסע ב-ירושלים גר הוא"},
    {"an exclamation mark after Hebrew", "Then שלום עולם!", "Then עולם שלום!"},
    {"a full stop ending an Arabic paragraph", "في البدء خلق الله.", "الله خلق البدء في.", 2},
    {"a full stop ending a Persian paragraph", "این یک کتاب است.", "است کتاب یک این.", 2},
};

// The schemes the books are laid out in: the default one, and one of another look (a
// serif face at another size, a first indent, wider lines).
const std::vector<std::pair<const char*, std::function<void(TVoDaziScheme&)>>> UnicodeOrderSchemes{
    {"the default scheme", [](TVoDaziScheme&) {}},
    {"a scheme of another look",
     [](TVoDaziScheme& scheme) {
       TVoDaziStyle& text = scheme.Styles(vsSectionText);
       text.BaseFontName = u"Liberation Serif";
       text.BaseFontSize = 22;
       text.FirstIndent = 24;
       text.LineSpacing = 120;
     }},
};

// The lines of the body converted in a scheme (changed by apply) with the section text in
// an alignment, as their draw items draw them; no character may be missing from the
// pages.
std::vector<TDrawnLine> ConvertedLines(const std::string& body, const std::function<void(TVoDaziScheme&)>& apply,
                                       TRPAlignment alignment) {
  TSchemeTestFolder folder;
  TFB2WolConvertor driver;
  apply(driver.Scheme);
  driver.Scheme.Styles(vsSectionText).Alignment = static_cast<uint8_t>(alignment);
  TReadWolfBook wol;
  ConvertBookAndReadBack(driver, folder, TestFB2("Reading order", body), wol);
  ExpectEveryCharacterOnSomePage(driver);
  return DrawnLines(driver.Report.RichPane().RPData(), *driver.PageBitmap.Canvas(),
                    driver.Report.RichPane().UsesStylePixelsPerInch());
}

class FB2WolConvertorUnicodeOrder : public testing::TestWithParam<TUnicodeOrderCase> {};

// Every line of a book reads as the Unicode order of its paragraph shows its characters:
// the paragraph alone on its line, and repeated over lines that wrap, in every alignment
// and scheme (flush left and justified lines hold the same words in the same order).
TEST_P(FB2WolConvertorUnicodeOrder, EveryLineReadsInTheUnicodeOrder) {
  const TUnicodeOrderCase& c = GetParam();
  std::string repeated;
  for (int32_t i = 0; i < 8; ++i) repeated += c.Paragraph + " ";
  const std::string body = "<section><p>" + c.Paragraph + "</p><p>" + repeated +
                           "</p></section></body><body name=\"notes\"><section id=\"n1\"><p>Note.</p></section>";
  for (const auto& [schemeName, apply] : UnicodeOrderSchemes) {
    for (const TRPAlignment alignment : {rpaLeft, rpaRight, rpaCenter, rpaJustify}) {
      SCOPED_TRACE(std::string(schemeName) + ", alignment " + std::to_string(static_cast<int>(alignment)));
      const std::vector<TDrawnLine> lines = ConvertedLines(body, apply, alignment);
      ASSERT_GE(lines.size(), 3u);
      WideString first;
      for (const TDrawnUnit& unit : lines[0].Units) first += unit.Char;
      EXPECT_EQ(UnicodeVisualWords(first), c.Reading) << "the paragraph alone on its line";
      for (size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l + 1));
        ExpectUnicodeReading(lines[l], alignment == rpaJustify, c.LoosePx);
        ExpectPiecesDrawnAtTheirWidths(lines[l], c.LoosePx);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Books, FB2WolConvertorUnicodeOrder, testing::ValuesIn(UnicodeOrderCases),
                         [](const testing::TestParamInfo<TUnicodeOrderCase>& param) {
                           return TestNameOf(param.param.Name);
                         });

// A paragraph of many lines, each of its words followed by the same mark and a space (or
// by a space alone), so that every line that wraps ends in that mark: the levels of a
// neutral there come from the next line's words too.
struct TWrappedParagraphCase {
  const char* Name;
  std::string Word;   // what the paragraph repeats, ending in its mark and a space
  WideChar Mark = 0;  // what each wrapped line ends in (0: not checked, as where it ends in a letter)
  int32_t LoosePx = 0;
};

void PrintTo(const TWrappedParagraphCase& c, std::ostream* os) { *os << c.Name; }

// Hebrew and Arabic words, some with doubled letters where hyphenation may break them.
const std::vector<TWrappedParagraphCase> WrappedParagraphCases{
    {"Hebrew words after commas", "{}, ", u','},
    {"Hebrew words after full stops", "{}. ", u'.'},
    {"Hebrew words in brackets", "({}) ", u')'},
    {"Hebrew words after spaces", "{} ", 0},
    {"Hebrew years after commas", "{} 1948, ", 0},
    {"Arabic words after commas", "[], ", u',', 2},
    {"Arabic words after full stops", "[]. ", u'.', 2},
    {"Arabic words in brackets", "([]) ", u')', 2},
    {"Arabic words in square brackets after commas", "[[]], ", u',', 2},
    // A bold word between brackets of the text's style: its pieces take their faces
    // across the style changes (where its lines wrap is left unchecked).
    {"bold Arabic words in brackets", "(<strong>[]</strong>) ", 0, 2},
};

// The paragraph of a case: its word pattern with "{}" a Hebrew word and "[]" an Arabic
// one, in turn from a few.
std::string WrappedParagraph(const std::string& pattern) {
  const std::vector<std::string> hebrew = {"הממשלה", "שלום", "עולם", "ירושלים", "מכתב"};
  const std::vector<std::string> arabic = {"الله", "كتاب", "السماوات", "مدرسة", "البيت"};
  std::string paragraph;
  for (size_t i = 0; i < 30; ++i) {
    std::string word = pattern;
    for (const auto& [hole, words] : {std::pair{std::string("{}"), &hebrew}, std::pair{std::string("[]"), &arabic}})
      if (const size_t at = word.find(hole); at != std::string::npos) word.replace(at, 2, (*words)[i % words->size()]);
    paragraph += word;
  }
  return paragraph;
}

class FB2WolConvertorParagraphOrder : public testing::TestWithParam<TWrappedParagraphCase> {};

// Every line of a paragraph that wraps reads as FriBidi orders it from the levels of the
// whole paragraph, in every alignment, in the default scheme and in a serif look with
// hyphenation: a comma, full stop or bracket before the wrap stands at the end of its
// word as a right-to-left reader reads it (on the word's left), not at the line's right
// end where the reader starts.
TEST_P(FB2WolConvertorParagraphOrder, WrappedLinesReadInTheOrderOfTheirParagraph) {
  const TWrappedParagraphCase& c = GetParam();
  const std::string body = "<section><p>" + WrappedParagraph(c.Word) + "</p></section>";
  const std::vector<std::pair<const char*, std::function<void(TVoDaziScheme&)>>> schemes{
      UnicodeOrderSchemes[0],
      {"a scheme of another look, hyphenated",
       [](TVoDaziScheme& scheme) {
         UnicodeOrderSchemes[1].second(scheme);
         scheme.Styles(vsSectionText).Hyphenation = true;
       }},
  };
  for (const auto& [schemeName, apply] : schemes) {
    for (const TRPAlignment alignment : {rpaLeft, rpaRight, rpaCenter, rpaJustify}) {
      SCOPED_TRACE(std::string(schemeName) + ", alignment " + std::to_string(static_cast<int>(alignment)));
      const std::vector<TDrawnLine> lines = ConvertedLines(body, apply, alignment);
      ASSERT_GE(lines.size(), 3u);
      for (size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l + 1));
        ExpectUnicodeReading(lines[l], alignment == rpaJustify, c.LoosePx);
        ExpectPiecesDrawnAtTheirWidths(lines[l], c.LoosePx);
        if (l + 1 == lines.size() || c.Mark == 0) continue;
        // The line's last character, or the soft hyphen of a word it breaks.
        const auto last =
            std::max_element(lines[l].Units.begin(), lines[l].Units.end(),
                             [](const TDrawnUnit& a, const TDrawnUnit& b) { return a.InParagraph < b.InParagraph; });
        const WideChar end = lines[l].Paragraph[last->InParagraph];
        EXPECT_TRUE(end == c.Mark || end == u'-') << "the line wraps after its mark";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Books, FB2WolConvertorParagraphOrder, testing::ValuesIn(WrappedParagraphCases),
                         [](const testing::TestParamInfo<TWrappedParagraphCase>& param) {
                           return TestNameOf(param.param.Name);
                         });

}  // namespace
