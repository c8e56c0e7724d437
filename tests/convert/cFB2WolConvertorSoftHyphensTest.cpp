// Soft hyphens in a converted book take no room on a line unless the line breaks at them:
// a paragraph whose words hold soft hyphens wraps into no more lines than the same
// paragraph without them, each of its lines reaching as far as the plain paragraph's
// line less one word, in every script (the style's face draws Cyrillic and Hebrew; faces
// that fallback finds draw Arabic, Devanagari and Thai, shaped), flush left and
// justified; and a line that breaks at a soft hyphen shows the hyphen on its page, also
// where a picture in the line follows the soft hyphen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/DrawnReading.h"
#include "convert/PageConservation.h"
#include "convert/cFB2WolConvertor.h"
#include "wolf/WolfFileReader.h"

namespace {

const std::string SoftHyphenUtf8 = "\xC2\xAD";  // U+00AD in UTF-8

// Words with "|" where they may be hyphenated, between syllables.
struct TSoftHyphenCase {
  const char* Name;
  std::vector<std::string> Words;
};

void PrintTo(const TSoftHyphenCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<TSoftHyphenCase> SoftHyphenCases{
    {"Arabic", {"المس|تش|فيات", "الاس|تقلا|لية", "والمع|لو|مات", "مد|رسة"}},
    {"Devanagari", {"वि|श्व|वि|द्या|लय", "म|हा|रा|ष्ट्र", "स|र|का|र", "दु|नि|या"}},
    {"Hebrew", {"ירו|של|ים", "המ|מש|לה", "הס|פרי|יה", "של|ום"}},
    {"Thai", {"มหา|วิท|ยา|ลัย", "ประ|เทศ", "สวัส|ดี", "ภา|ษา"}},
    {"Russian", {"ко|ло|коль|ня", "мо|ло|ко", "со|ба|ка", "го|ро|да"}},
};

// A word with its "|" made soft hyphens or left out.
std::string SyllabledWord(const std::string& word, bool hyphenated) {
  std::string out;
  for (const char c : word)
    if (c != '|')
      out += c;
    else if (hyphenated)
      out += SoftHyphenUtf8;
  return out;
}

// A paragraph of the words in turn, count words in all, "|" made a soft hyphen or left out.
std::string WordsParagraph(const std::vector<std::string>& words, int32_t count, bool hyphenated) {
  std::string paragraph;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) paragraph += ' ';
    paragraph += SyllabledWord(words[static_cast<size_t>(i) % words.size()], hyphenated);
  }
  return paragraph;
}

// A book of the one paragraph converted at the default scheme, its section text in an
// alignment: the lines of its document as drawn, and its first page as the reader shows
// it (one level per pixel).
struct TConvertedParagraph {
  std::vector<TDrawnLine> Lines;
  std::vector<uint8_t> FirstPage;
  int32_t PageWidth = 0;
  int32_t PageCount = 0;
  uint8_t At(int32_t x, int32_t y) const { return FirstPage[static_cast<size_t>(y * PageWidth + x)]; }
};

TConvertedParagraph ConvertHyphenatedParagraph(const std::string& paragraph, TRPAlignment alignment,
                                               int32_t marginPx = 0, const std::string& binaries = "") {
  TSchemeTestFolder folder;
  TFB2WolConvertor driver;
  driver.Scheme.Styles(vsSectionText).Alignment = static_cast<uint8_t>(alignment);
  driver.Scheme.MarginLeft = driver.Scheme.MarginRight = marginPx;
  TReadWolfBook wol;
  ConvertBookAndReadBack(
      driver, folder, TestFB2("Soft hyphens", "<section><p>" + paragraph + "</p></section>", "UTF-8", binaries), wol);
  ExpectEveryCharacterOnSomePage(driver);
  TConvertedParagraph converted;
  converted.Lines = DrawnLines(driver.Report.RichPane().RPData(), *driver.PageBitmap.Canvas(),
                               driver.Report.RichPane().UsesStylePixelsPerInch());
  const TReadWolfImage& page = wol.PageImage(0);
  converted.FirstPage = DecodeWolfImagePixels(page.Encoded, page.Width, page.Height, page.BitCount);
  converted.PageWidth = page.Width;
  converted.PageCount = driver.PageCount;
  return converted;
}

// The width the line measured its text draw items at.
int32_t LineWidth(const TDrawnLine& line) {
  int32_t width = 0;
  for (const TDrawnPiece& piece : line.Pieces) width += piece.Width;
  return width;
}

// The widest word of the lines as drawn: the units between two spaces, added up.
int32_t WidestWord(const std::vector<TDrawnLine>& lines) {
  int32_t widest = 0;
  for (const TDrawnLine& line : lines) {
    int32_t word = 0;
    for (const TDrawnUnit& unit : line.Units) {
      word = unit.Char == u' ' ? 0 : word + unit.Right - unit.Left;
      widest = std::max(widest, word);
    }
  }
  return widest;
}

// The unit that shows the hyphen of a line broken at a soft hyphen, null for a line that
// breaks elsewhere.
const TDrawnUnit* LineEndHyphen(const TDrawnLine& line) {
  const auto last =
      std::max_element(line.Units.begin(), line.Units.end(),
                       [](const TDrawnUnit& a, const TDrawnUnit& b) { return a.InParagraph < b.InParagraph; });
  return line.Paragraph[last->InParagraph] == u'-' ? &*last : nullptr;
}

constexpr uint8_t Black = 0;  // the darkest of the four levels
constexpr uint8_t White = 3;  // the page

// Whether the page shows a hyphen in the unit's place on the line: a bar of at least
// three black pixels side by side, in the middle half of the line's rows.
bool ShowsHyphen(const TConvertedParagraph& converted, const TDrawnLine& line, const TDrawnUnit& hyphen) {
  const int32_t quarter = (line.Bottom - line.Top) / 4;
  for (int32_t y = line.Top + quarter; y < line.Bottom - quarter; ++y) {
    int32_t run = 0;
    for (int32_t x = std::max(hyphen.Left, 0); x < std::min(hyphen.Right, converted.PageWidth); ++x) {
      run = converted.At(x, y) == Black ? run + 1 : 0;
      if (run >= 3) return true;
    }
  }
  return false;
}

class FB2WolConvertorSoftHyphens : public testing::TestWithParam<TSoftHyphenCase> {};

TEST_P(FB2WolConvertorSoftHyphens, TakeNoRoomUnlessALineBreaksAtThem) {
  constexpr int32_t Words = 80;
  const std::string plain = WordsParagraph(GetParam().Words, Words, false);
  const std::string hyphenated = WordsParagraph(GetParam().Words, Words, true);
  for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
    SCOPED_TRACE(alignment == rpaLeft ? "flush left" : "justified");
    const TConvertedParagraph without = ConvertHyphenatedParagraph(plain, alignment);
    const TConvertedParagraph with = ConvertHyphenatedParagraph(hyphenated, alignment);
    ASSERT_GE(without.Lines.size(), 4u);
    ASSERT_EQ(with.PageCount, 1) << "the paragraph stands on its first page";
    EXPECT_LE(with.Lines.size(), without.Lines.size()) << "lines";
    const int32_t word = WidestWord(without.Lines);
    int32_t brokenAtHyphens = 0;
    for (size_t l = 0; l + 1 < with.Lines.size(); ++l) {
      SCOPED_TRACE("line " + std::to_string(l + 1));
      if (l + 1 < without.Lines.size()) {
        EXPECT_GE(LineWidth(with.Lines[l]), LineWidth(without.Lines[l]) - word)
            << "the plain line's width, less a word of " << word << " px";
      }
      if (const TDrawnUnit* hyphen = LineEndHyphen(with.Lines[l])) {
        ++brokenAtHyphens;
        EXPECT_TRUE(ShowsHyphen(with, with.Lines[l], *hyphen))
            << "the hyphen at x " << hyphen->Left << " to " << hyphen->Right << " on the page";
      }
    }
    EXPECT_GT(brokenAtHyphens, 0) << "lines broken at a soft hyphen";
  }
}

// Whether the page shows ink in the rows of the line at column x.
bool InkInColumn(const TConvertedParagraph& converted, const TDrawnLine& line, int32_t x) {
  for (int32_t y = line.Top; y < line.Bottom; ++y)
    if (converted.At(x, y) != White) return true;
  return false;
}

// That the line draws nothing past its box, between the page's side margins: every unit
// stands inside it, and no ink falls outside it by more than the antialiased pixel that a
// glyph ending at the box's edge may touch.
void ExpectInsideTheBox(const TConvertedParagraph& converted, const TDrawnLine& line, int32_t marginPx) {
  const int32_t boxLeft = marginPx, boxRight = converted.PageWidth - marginPx;
  for (const TDrawnUnit& unit : line.Units) {
    EXPECT_GE(unit.Left, boxLeft);
    EXPECT_LE(unit.Right, boxRight);
  }
  for (int32_t x = 0; x < converted.PageWidth; ++x) {
    if (x < boxLeft - 1 || x > boxRight) {
      EXPECT_FALSE(InkInColumn(converted, line, x)) << "ink at x " << x;
    }
  }
}

// With the page's side margins stepped from 0 to 60 pixels, flush left and justified, no
// line's text draws past its box: every unit stands inside it, and no ink falls outside
// it by more than the antialiased pixel that a glyph ending at the box's edge may touch;
// every line broken at a soft hyphen shows its hyphen.
TEST_P(FB2WolConvertorSoftHyphens, LinesStayInsideTheirBoxAtEveryMargin) {
  const std::string hyphenated = WordsParagraph(GetParam().Words, 40, true);
  int32_t brokenAtHyphens = 0;
  for (const int32_t margin : {0, 15, 30, 45, 60})
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
      SCOPED_TRACE("margin " + std::to_string(margin) + (alignment == rpaLeft ? ", flush left" : ", justified"));
      const TConvertedParagraph converted = ConvertHyphenatedParagraph(hyphenated, alignment, margin);
      ASSERT_EQ(converted.PageCount, 1) << "the paragraph stands on its first page";
      for (size_t l = 0; l < converted.Lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l + 1));
        const TDrawnLine& line = converted.Lines[l];
        ExpectInsideTheBox(converted, line, margin);
        if (const TDrawnUnit* hyphen = LineEndHyphen(line); hyphen && l + 1 < converted.Lines.size()) {
          ++brokenAtHyphens;
          EXPECT_TRUE(ShowsHyphen(converted, line, *hyphen))
              << "the hyphen at x " << hyphen->Left << " to " << hyphen->Right << " on the page";
        }
      }
    }
  EXPECT_GT(brokenAtHyphens, 0) << "lines broken at a soft hyphen";
}

// Words that end with a soft hyphen, each followed in the line by a picture wider than a
// hyphen: with the page's side margins stepped from 0 to 60 pixels, flush left and
// justified, no line's text or picture draws past its box, and every line broken at the
// soft hyphen before a picture shows its hyphen.
TEST_P(FB2WolConvertorSoftHyphens, ALineBrokenBeforeAPictureStaysInsideItsBox) {
  constexpr int32_t Words = 24;
  std::string paragraph;
  const std::vector<std::string>& words = GetParam().Words;
  for (int32_t i = 0; i < Words; ++i)
    paragraph += (i > 0 ? " " : "") + SyllabledWord(words[static_cast<size_t>(i) % words.size()], true) +
                 SoftHyphenUtf8 + "<image l:href=\"#mark.png\"/>";
  const std::string binaries = PatternPngBinary("mark.png", 1, 24, 6);
  int32_t brokenBeforePictures = 0;
  for (int32_t margin = 0; margin <= 60; margin += 5)
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
      SCOPED_TRACE("margin " + std::to_string(margin) + (alignment == rpaLeft ? ", flush left" : ", justified"));
      const TConvertedParagraph converted = ConvertHyphenatedParagraph(paragraph, alignment, margin, binaries);
      ASSERT_EQ(converted.PageCount, 1) << "the paragraph stands on its first page";
      for (size_t l = 0; l < converted.Lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l + 1));
        const TDrawnLine& line = converted.Lines[l];
        ExpectInsideTheBox(converted, line, margin);
        const TDrawnUnit* hyphen = LineEndHyphen(line);
        if (hyphen && line.Paragraph[hyphen->InParagraph + 1] == u'\uFFFC') {
          ++brokenBeforePictures;
          EXPECT_TRUE(ShowsHyphen(converted, line, *hyphen))
              << "the hyphen at x " << hyphen->Left << " to " << hyphen->Right << " on the page";
        }
      }
    }
  EXPECT_GT(brokenBeforePictures, 0) << "lines broken at a soft hyphen before a picture";
}

INSTANTIATE_TEST_SUITE_P(Books, FB2WolConvertorSoftHyphens, testing::ValuesIn(SoftHyphenCases),
                         [](const testing::TestParamInfo<TSoftHyphenCase>& param) {
                           return TestNameOf(param.param.Name);
                         });

}  // namespace
