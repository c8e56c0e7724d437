// A book mixing scripts converts into pages that show every character: the style's face
// lacks the CJK and Arabic letters, and the faces that have them draw them, with no
// missing-glyph boxes left on the page; CJK punctuation among Latin letters and digits
// comes from the face of the Han characters around it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/PageConservation.h"
#include "convert/cFB2WolConvertor.h"
#include "wolf/WolfFileReader.h"

namespace {

// A page as the reader decodes it: one level per pixel.
struct TPageLevels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Levels;
  uint8_t At(int32_t x, int32_t y) const { return Levels[static_cast<size_t>(y * Width + x)]; }
};

// The pages of a book whose body is one paragraph (UTF-8), converted at the default scheme
// (the section text in the alignment given); the book in the language given ("lang" of
// its title information), when one is.
std::vector<TPageLevels> ConvertParagraph(const std::string& paragraph, TRPAlignment alignment = rpaLeft,
                                          const std::string& language = "") {
  TSchemeTestFolder folder;
  std::string fb2 = TestFB2("Scripts", "<section><p>" + paragraph + "</p></section>");
  if (!language.empty()) fb2.replace(fb2.find("</title-info>"), 0, "<lang>" + language + "</lang>");
  folder.Write("p.fb2", fb2);
  TFB2WolConvertor driver;
  driver.Scheme.Styles(vsSectionText).Alignment = static_cast<uint8_t>(alignment);
  driver.LoadBook(folder.Wide("p.fb2"));
  driver.ConvertBook();
  driver.SaveWolf(folder.Wide("p.wol"));
  ExpectEveryCharacterOnSomePage(driver);
  const TReadWolfBook book = ReadWolfFile(folder, "p.wol");
  std::vector<TPageLevels> pages;
  for (int32_t i = 0; i < driver.PageCount; ++i) {
    const TReadWolfImage& image = book.PageImage(static_cast<size_t>(i));
    pages.push_back(
        {image.Width, image.Height, DecodeWolfImagePixels(image.Encoded, image.Width, image.Height, image.BitCount)});
  }
  return pages;
}

// The missing-glyph box as the page shows it: where a page with "." and a character no
// face has differs from the page with "." alone.
TPageLevels MissingGlyphBox() {
  const std::vector<TPageLevels> dot = ConvertParagraph(".");
  const std::vector<TPageLevels> boxed = ConvertParagraph(".\xCD\xB8");  // U+0378, unassigned
  TPageLevels box;
  if (dot.empty() || boxed.empty()) return box;
  const TPageLevels& a = dot[0];
  const TPageLevels& b = boxed[0];
  int32_t left = a.Width, top = a.Height, right = -1, bottom = -1;
  for (int32_t y = 0; y < a.Height; ++y)
    for (int32_t x = 0; x < a.Width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return box;
  box.Width = right - left + 1;
  box.Height = bottom - top + 1;
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) box.Levels.push_back(b.At(x, y));
  return box;
}

// Places on the pages where the box stands, pixel for pixel.
int32_t CountBoxes(const std::vector<TPageLevels>& pages, const TPageLevels& box) {
  int32_t found = 0;
  for (const TPageLevels& page : pages)
    for (int32_t y = 0; y + box.Height <= page.Height; ++y)
      for (int32_t x = 0; x + box.Width <= page.Width; ++x) {
        bool same = true;
        for (int32_t by = 0; by < box.Height && same; ++by)
          for (int32_t bx = 0; bx < box.Width && same; ++bx) same = page.At(x + bx, y + by) == box.At(bx, by);
        found += same;
      }
  return found;
}

}  // namespace

TEST(FB2WolConvertorScripts, MixedScriptsConvertWithoutMissingGlyphBoxes) {
  const TPageLevels box = MissingGlyphBox();
  ASSERT_GT(box.Width, 0) << "a character no face has draws no box";
  // The same line with each CJK and Arabic letter replaced by U+0378 shows twelve boxes.
  std::string boxes = "Latin ";
  for (const int32_t count : {3, 2, 7}) {
    for (int32_t i = 0; i < count; ++i) boxes += "\xCD\xB8";
    boxes += " ";
  }
  boxes += "Latin";
  EXPECT_EQ(CountBoxes(ConvertParagraph(boxes), box), 12);
  const std::vector<TPageLevels> pages = ConvertParagraph("Latin 日本語 中文 العربية Latin");
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(CountBoxes(pages, box), 0);
}

namespace {

constexpr uint8_t PaperLevel = 3;  // the lightest of the four levels: no ink

// The rows where the page's lines of ink begin (a row with ink after one without).
std::vector<int32_t> LineTops(const TPageLevels& page) {
  std::vector<int32_t> tops;
  bool before = false;
  for (int32_t y = 0; y < page.Height; ++y) {
    bool ink = false;
    for (int32_t x = 0; x < page.Width && !ink; ++x) ink = page.At(x, y) != PaperLevel;
    if (ink && !before) tops.push_back(y);
    before = ink;
  }
  return tops;
}

}  // namespace

// The CJK comma and full stop after Latin letters and digits, in a line that starts with
// Latin text, where the next character the style's face lacks is another mark, and in
// the words of a justified line: each comes from the Han characters' face, not from a
// face that fallback ranks first for it (a Mongolian one, whose marks stand small and
// high and whose line is taller). Every line is as far from the next as in a paragraph
// of Han characters alone.
TEST(FB2WolConvertorScripts, CjkMarksAmongLatinTextTakeTheHanFace) {
  const std::string hanOnly =
      "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87";
  const std::string comma = "\xE3\x80\x81", fullStop = "\xE3\x80\x82";
  const std::string and_ = "\xE5\x92\x8C", thisFor = "\xE4\xB8\xBA\xE6\xAD\xA4";
  std::string marks, han;
  for (int32_t i = 0; i < 6; ++i) {
    marks += "GSM 850" + comma + "900" + comma + "1800 " + and_ + " 1900 MHz" + fullStop + thisFor + " ";
    han += hanOnly + hanOnly;
  }
  const std::vector<int32_t> hanTops = LineTops(ConvertParagraph(han).at(0));
  ASSERT_GE(hanTops.size(), 3u);
  const int32_t pitch = hanTops[1] - hanTops[0];
  for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
    SCOPED_TRACE(alignment == rpaLeft ? "flush left" : "justified");
    const std::vector<int32_t> tops = LineTops(ConvertParagraph(marks, alignment).at(0));
    ASSERT_GE(tops.size(), 3u);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], pitch) << "line " << i;
  }
}

// A paragraph of a Chinese, Japanese or Korean book without a Han character (numbers
// with CJK commas and full stops) takes its marks from the face of the book's language,
// not from the face fallback ranks first for them: its lines stand as far apart as those
// of a paragraph of Han characters in the same book.
TEST(FB2WolConvertorScripts, CjkMarksWithoutHanCharactersTakeTheFaceOfTheBooksLanguage) {
  const std::string comma = "\xE3\x80\x81", fullStop = "\xE3\x80\x82", han = "\xE4\xB8\xAD\xE6\x96\x87";
  std::string numbers, counting, hanOnly;
  for (int32_t i = 0; i < 30; ++i) {
    numbers += "800" + comma + "1800" + fullStop;
    counting += "1" + comma + "2" + comma + "3" + fullStop;
    hanOnly += han + han;
  }
  for (const char* language : {"zh", "zh-TW", "ja", "ko"}) {
    SCOPED_TRACE(language);
    const std::vector<int32_t> hanTops = LineTops(ConvertParagraph(hanOnly, rpaLeft, language).at(0));
    ASSERT_GE(hanTops.size(), 3u);
    const int32_t pitch = hanTops[1] - hanTops[0];
    for (const std::string& paragraph : {numbers, counting}) {
      for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
        SCOPED_TRACE(alignment == rpaLeft ? "flush left" : "justified");
        const std::vector<int32_t> tops = LineTops(ConvertParagraph(paragraph, alignment, language).at(0));
        ASSERT_GE(tops.size(), 3u);
        for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], pitch) << "line " << i;
      }
    }
  }
}

// In a book that names no language, a paragraph without a Han character (kana with CJK
// commas and full stops, numbers with them) takes its marks from the face of Han
// characters, not from the face fallback ranks first for them (a Mongolian one, whose
// marks stand small and high and whose line is taller): its lines stand as far apart
// as those of a paragraph of Han characters.
TEST(FB2WolConvertorScripts, CjkMarksWithoutHanCharactersInABookOfNoLanguageTakeTheHanFace) {
  const std::string comma = "\xE3\x80\x81", fullStop = "\xE3\x80\x82", han = "\xE4\xB8\xAD\xE6\x96\x87";
  const std::string hiragana = "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA\xE3\x81\xA0\xE3\x81\x91";
  const std::string katakana = "\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A";
  std::string kana, numbers, hanOnly;
  for (int32_t i = 0; i < 30; ++i) {
    kana += hiragana + comma + katakana + fullStop;
    numbers += "800" + comma + "1800" + fullStop;
    hanOnly += han + han;
  }
  const std::vector<int32_t> hanTops = LineTops(ConvertParagraph(hanOnly).at(0));
  ASSERT_GE(hanTops.size(), 3u);
  const int32_t pitch = hanTops[1] - hanTops[0];
  for (const std::string& paragraph : {kana, numbers}) {
    for (const TRPAlignment alignment : {rpaLeft, rpaJustify}) {
      SCOPED_TRACE(alignment == rpaLeft ? "flush left" : "justified");
      const std::vector<int32_t> tops = LineTops(ConvertParagraph(paragraph, alignment).at(0));
      ASSERT_GE(tops.size(), 3u);
      for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], pitch) << "line " << i;
    }
  }
}
