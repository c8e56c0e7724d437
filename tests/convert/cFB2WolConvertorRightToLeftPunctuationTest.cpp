// The punctuation of Arabic script ("؟" question mark, "؛" semicolon, "،" comma, "۔"
// Urdu full stop) never opens a line of a converted book: made books in Arabic, Persian,
// Urdu and Hebrew, whose words carry the marks right after them, after a space, after a
// note mark (linked by the book, or typed) and after a closing bracket, go through the
// driver (LoadBook, ConvertBook) with the page's side margins stepped from 0 to 60 pixels,
// flush left and justified; no line but a paragraph's first starts with one of the marks,
// and every character stays on some page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/DrawnReading.h"
#include "convert/PageConservation.h"
#include "convert/cFB2WolConvertor.h"
#include "platform/base/CodePages.h"

namespace {

const std::vector<std::string> Marks = {"\xD8\x9F", "\xD8\x9B", "\xD8\x8C", "\xDB\x94"};  // ؟ ؛ ، ۔

struct TPunctuationBook {
  const char* Language;
  std::vector<std::string> Words;
};

const TPunctuationBook PunctuationBooks[] = {
    {"Arabic", {"مرحبا", "بالعالم", "الكتاب", "المعلومات", "والمستشفيات", "مدرسة"}},
    {"Persian", {"سلام", "کتاب", "دانشگاه", "زندگی", "خانه", "ایران"}},
    {"Urdu", {"پاکستان", "کتاب", "زندگی", "محبت", "شہر", "اردو"}},
    {"Hebrew", {"שלום", "עולם", "ספר", "ירושלים", "ממשלה", "בית"}},
};

// A paragraph of words each followed by a mark, in turn: right after it, after a space,
// after a linked note mark, after a typed one, after a closing bracket.
std::string PunctuatedParagraph(const std::vector<std::string>& words, int32_t count) {
  std::string paragraph;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& word = words[static_cast<size_t>(i) % words.size()];
    const std::string& mark = Marks[static_cast<size_t>(i) % Marks.size()];
    if (i > 0) paragraph += ' ';
    switch (i % 5) {
      case 0:
        paragraph += word + mark;
        break;
      case 1:
        paragraph += word + " " + mark;
        break;
      case 2:
        paragraph += word + "<a l:href=\"#n1\" type=\"note\">[" + std::to_string(i) + "]</a>" + mark;
        break;
      case 3:
        paragraph += word + "[" + std::to_string(i) + "]" + mark;
        break;
      default:
        paragraph += "(" + word + ")" + mark;
        break;
    }
  }
  return paragraph;
}

// The first character of a line that is no space, in reading order.
WideChar FirstCharacter(const TDrawnLine& line) {
  size_t first = SIZE_MAX;
  for (const TDrawnUnit& unit : line.Units)
    if (unit.Char != u' ') first = std::min(first, unit.InParagraph);
  return first == SIZE_MAX ? 0 : line.Paragraph[first];
}

void PrintTo(const TPunctuationBook& book, std::ostream* os) { *os << book.Language; }

class FB2WolConvertorRightToLeftPunctuation : public testing::TestWithParam<TPunctuationBook> {};

TEST_P(FB2WolConvertorRightToLeftPunctuation, NoLineOpensWithAMark) {
  const WideString marks = u"\u061F\u061B\u060C\u06D4";
  const std::string fb2 =
      TestFB2("Punctuation", "<section><p>" + PunctuatedParagraph(GetParam().Words, 60) +
                                 "</p></section></body><body name=\"notes\"><section id=\"n1\"><p>" +
                                 GetParam().Words[0] + "</p></section>");
  TSchemeTestFolder folder;
  folder.Write("book.fb2", fb2);
  int32_t lines = 0;
  for (int32_t margin = 0; margin <= 60; margin += 4)
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
      SCOPED_TRACE("margin " + std::to_string(margin) + (alignment == rpaLeft ? ", flush left" : ", justified"));
      TFB2WolConvertor driver;
      driver.Scheme.Styles(vsSectionText).Alignment = static_cast<uint8_t>(alignment);
      driver.Scheme.MarginLeft = driver.Scheme.MarginRight = margin;
      driver.LoadBook(folder.Wide("book.fb2"));
      driver.ConvertBook();
      ExpectEveryCharacterOnSomePage(driver);
      const std::vector<TDrawnLine> drawn = DrawnLines(driver.Report.RichPane().RPData(), *driver.PageBitmap.Canvas(),
                                                       driver.Report.RichPane().UsesStylePixelsPerInch());
      for (size_t l = 1; l < drawn.size(); ++l) {
        if (drawn[l].Paragraph != drawn[l - 1].Paragraph) continue;  // a paragraph's first line
        ++lines;
        EXPECT_EQ(marks.find(FirstCharacter(drawn[l])), WideString::npos)
            << "line " << l + 1 << " of its document opens with a mark";
      }
    }
  EXPECT_GT(lines, 32 * 4) << "lines that follow a line of their paragraph";
}

INSTANTIATE_TEST_SUITE_P(Books, FB2WolConvertorRightToLeftPunctuation, testing::ValuesIn(PunctuationBooks),
                         [](const testing::TestParamInfo<TPunctuationBook>& param) {
                           return std::string(param.param.Language);
                         });

}  // namespace
