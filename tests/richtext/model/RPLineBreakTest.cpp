// Line-breaking classes and the rules against the Unicode Character Database kept in the
// tree: every code point's class as rule LB1 resolves LineBreak.txt, every place of every
// line of LineBreakTest.txt, and the program's own tailoring in the file's form; then the
// searches, backward and forward, against the same lines and their own cases, and the
// ranks of forced cuts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/GraphemeClusters.h"
#include "richtext/model/RPLineBreak.h"

namespace {

constexpr const char* LineBreakNames[] = {"BK", "CR", "LF", "NL",  "SP", "ZW", "WJ", "GL", "CL", "CP", "EX", "IS", "SY",
                                          "OP", "QU", "NS", "PR",  "PO", "NU", "AL", "HL", "ID", "IN", "HY", "BA", "BB",
                                          "B2", "CB", "CM", "ZWJ", "H2", "H3", "JL", "JV", "JT", "RI", "EB", "EM"};
static_assert(std::size(LineBreakNames) == RPLineBreakClassCount);

// A file of the Unicode Character Database the tables are generated from.
std::string UnicodeDataFile(const char* name) {
  return std::string(QF_TEST_SOURCE_DIR "/../third_party/unicode/") + name;
}

// The value of a property file's field for every code point (`missing` where the file
// gives none), read once per file.
std::vector<std::string> PropertyOfEveryCodePoint(const char* file, size_t field, const char* missing) {
  std::vector<std::string> values(0x110000, missing);
  std::ifstream in(UnicodeDataFile(file));
  std::string line;
  std::string rangeFirst;  // UnicodeData.txt's "<..., First>" line
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    if (line.find(';') == std::string::npos) continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part, ';');) {
      const size_t from = part.find_first_not_of(' ');
      fields.push_back(from == std::string::npos ? "" : part.substr(from, part.find_last_not_of(' ') + 1 - from));
    }
    const std::string& range = fields[0];
    const size_t dots = range.find("..");
    unsigned long first = std::stoul(range.substr(0, dots), nullptr, 16);
    const unsigned long last = dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
    if (fields.size() > 1 && fields[1].ends_with(", First>")) {
      rangeFirst = range;
      continue;
    }
    if (fields.size() > 1 && fields[1].ends_with(", Last>")) first = std::stoul(rangeFirst, nullptr, 16);
    for (unsigned long cp = first; cp <= last; ++cp) values[cp] = fields[field];
  }
  return values;
}

// Line_Break of every code point as LineBreak.txt gives it, read once.
const std::vector<std::string>& DatabaseLineBreaks() {
  static const std::vector<std::string> read = PropertyOfEveryCodePoint("LineBreak.txt", 1, "XX");
  return read;
}

// Characters against LineBreak.txt: the punctuation that lines must not open with in
// Arabic, Greek and vertical text, and a character of each of the database's classes.
TEST(RPLineBreakClassTest, CharactersTakeTheirClassFromLineBreakTxt) {
  const std::vector<std::string>& database = DatabaseLineBreaks();
  ASSERT_EQ(database[0x41], "AL") << UnicodeDataFile("LineBreak.txt") << " is missing";
  const struct {
    uint32_t CodePoint;
    const char* InDatabase;
    TRPLineBreakClass Expected;
    const char* What;
  } cases[] = {
      {0x060C, "IS", lbIS, "Arabic comma"},
      {0x061B, "EX", lbEX, "Arabic semicolon"},
      {0x061F, "EX", lbEX, "Arabic question mark"},
      {0x06D4, "EX", lbEX, "Arabic full stop"},
      {0x037E, "IS", lbIS, "Greek question mark"},
      {0xFE10, "IS", lbIS, "vertical comma"},
      {0xFE11, "CL", lbCL, "vertical ideographic comma"},
      {0xFE15, "EX", lbEX, "vertical exclamation mark"},
      {0xFE17, "OP", lbOP, "vertical left white lenticular bracket"},
      {0xFE19, "IN", lbIN, "vertical ellipsis"},
      {0x0028, "OP", lbOP, "opening bracket"},
      {0xFF08, "OP", lbOP, "fullwidth opening bracket"},
      {0x007D, "CL", lbCL, "closing brace"},
      {0x0029, "CP", lbCP, "closing parenthesis"},
      {0x0022, "QU", lbQU, "quotation mark"},
      {0x00A0, "GL", lbGL, "no-break space"},
      {0x2060, "WJ", lbWJ, "word joiner"},
      {0x3005, "NS", lbNS, "ideographic iteration mark"},
      {0x3041, "CJ", lbNS, "small hiragana"},
      {0x0021, "EX", lbEX, "exclamation mark"},
      {0x002F, "SY", lbSY, "slash"},
      {0x0024, "PR", lbPR, "dollar sign"},
      {0x0025, "PO", lbPO, "per cent sign"},
      {0x0669, "NU", lbNU, "Arabic-Indic digit"},
      {0x0628, "AL", lbAL, "Arabic letter"},
      {0x05D0, "HL", lbHL, "Hebrew letter"},
      {0x4E00, "ID", lbID, "ideograph"},
      {0x20000, "ID", lbID, "ideograph beyond the BMP"},
      {0x1F02C, "ID", lbID, "unassigned pictograph"},
      {0x2026, "IN", lbIN, "ellipsis"},
      {0x002D, "HY", lbHY, "hyphen-minus"},
      {0x00AD, "BA", lbBA, "soft hyphen"},
      {0x05BE, "BA", lbBA, "Hebrew maqaf"},
      {0x17D4, "BA", lbBA, "Khmer khan"},
      {0x00B4, "BB", lbBB, "acute accent"},
      {0x2014, "B2", lbB2, "em dash"},
      {0x200B, "ZW", lbZW, "zero-width space"},
      {0x0301, "CM", lbCM, "combining acute accent"},
      {0x2067, "CM", lbCM, "right-to-left isolate"},
      {0x200D, "ZWJ", lbZWJ, "zero-width joiner"},
      {0x0E01, "SA", lbAL, "Thai letter"},
      {0x0E31, "SA", lbCM, "Thai vowel mark"},
      {0x17D2, "SA", lbCM, "Khmer coeng"},
      {0x000A, "LF", lbLF, "line feed"},
      {0x000D, "CR", lbCR, "carriage return"},
      {0x000C, "BK", lbBK, "form feed"},
      {0x0085, "NL", lbNL, "next line"},
      {0x0020, "SP", lbSP, "space"},
      {0x2460, "AI", lbAL, "circled digit"},
      {0xD800, "SG", lbAL, "surrogate"},
      {0x0378, "XX", lbAL, "unassigned"},
      {0x1100, "JL", lbJL, "leading jamo"},
      {0x1160, "JV", lbJV, "vowel jamo"},
      {0x11A8, "JT", lbJT, "trailing jamo"},
      {0xAC00, "H2", lbH2, "Hangul syllable LV"},
      {0xAC01, "H3", lbH3, "Hangul syllable LVT"},
      {0x261D, "EB", lbEB, "emoji base"},
      {0x1F3FB, "EM", lbEM, "emoji modifier"},
      {0x1F1E6, "RI", lbRI, "regional indicator"},
      {0xFFFC, "CB", lbCB, "object replacement character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(database[c.CodePoint], c.InDatabase);
    EXPECT_EQ(GetLineBreakClass(c.CodePoint), c.Expected);
  }
}

// Every code point takes the class LineBreak.txt gives it, resolved as rule LB1 resolves
// the classes it leaves open: AI, SG and XX are AL; SA is CM for a mark (General_Category
// Mn or Mc in UnicodeData.txt) and AL otherwise; CJ is NS.
TEST(RPLineBreakClassTest, EveryCodePointAsRuleLB1ResolvesLineBreakTxt) {
  const std::vector<std::string>& database = DatabaseLineBreaks();
  const std::vector<std::string> categories = PropertyOfEveryCodePoint("UnicodeData.txt", 2, "Cn");
  ASSERT_EQ(categories[0x0301], "Mn") << UnicodeDataFile("UnicodeData.txt") << " is missing";
  const std::map<std::string, std::string> resolved = {{"AI", "AL"}, {"SG", "AL"}, {"XX", "AL"}, {"CJ", "NS"}};
  int32_t wrong = 0;
  for (uint32_t cp = 0; cp < database.size(); ++cp) {
    std::string expected = database[cp];
    if (expected == "SA") expected = categories[cp] == "Mn" || categories[cp] == "Mc" ? "CM" : "AL";
    if (const auto found = resolved.find(expected); found != resolved.end()) expected = found->second;
    if (LineBreakNames[GetLineBreakClass(cp)] != expected && ++wrong <= 10)
      ADD_FAILURE() << std::hex << cp << " is " << LineBreakNames[GetLineBreakClass(cp)] << ", not " << expected;
  }
  EXPECT_EQ(wrong, 0);
}

// The pair table at rules of two classes, side by side and across spaces.
TEST(RPLineBreakClassTest, PairTableStatesTheRulesOfTwoClasses) {
  const struct {
    TRPLineBreakClass Before, After;
    TRPLineBreakPair Expected;
    const char* Rule;
  } pairs[] = {
      {lbBK, lbCL, lbpSideBySide, "LB4: after a mandatory break, before spaces"},
      {lbCR, lbLF, lbpProhibited, "LB5"},
      {lbZW, lbCL, lbpAllowed, "LB8"},
      {lbAL, lbWJ, lbpProhibited, "LB11: before a word joiner, after spaces too"},
      {lbWJ, lbAL, lbpAcrossSpaces, "LB11"},
      {lbAL, lbGL, lbpAcrossSpaces, "LB12a"},
      {lbHY, lbGL, lbpAllowed, "LB12a: after a hyphen"},
      {lbAL, lbCP, lbpProhibited, "LB13"},
      {lbOP, lbAL, lbpProhibited, "LB14"},
      {lbQU, lbOP, lbpProhibited, "LB15"},
      {lbCP, lbNS, lbpProhibited, "LB16"},
      {lbB2, lbB2, lbpProhibited, "LB17"},
      {lbAL, lbQU, lbpAcrossSpaces, "LB19"},
      {lbQU, lbAL, lbpAcrossSpaces, "LB19"},
      {lbQU, lbCB, lbpAcrossSpaces, "LB19 before LB20"},
      {lbAL, lbCB, lbpAllowed, "LB20"},
      {lbAL, lbBA, lbpAcrossSpaces, "LB21"},
      {lbSY, lbHL, lbpAcrossSpaces, "LB21b"},
      {lbAL, lbIN, lbpAcrossSpaces, "LB22"},
      {lbAL, lbNU, lbpAcrossSpaces, "LB23"},
      {lbPR, lbID, lbpAcrossSpaces, "LB23a"},
      {lbAL, lbPO, lbpAcrossSpaces, "LB24"},
      {lbHY, lbNU, lbpAcrossSpaces, "LB25: a minus sign"},
      {lbIS, lbNU, lbpAllowed, "LB25 outside a number"},
      {lbJL, lbH3, lbpAcrossSpaces, "LB26"},
      {lbPR, lbJL, lbpAcrossSpaces, "LB27"},
      {lbHL, lbAL, lbpAcrossSpaces, "LB28"},
      {lbIS, lbAL, lbpAcrossSpaces, "LB29"},
      {lbAL, lbOP, lbpAcrossSpaces, "LB30"},
      {lbCP, lbAL, lbpAcrossSpaces, "LB30"},
      {lbEB, lbEM, lbpAcrossSpaces, "LB30b"},
      {lbID, lbID, lbpAllowed, "LB31"},
      {lbCM, lbOP, lbpAcrossSpaces, "LB10: a mark no character carries is AL"},
  };
  for (const auto& p : pairs)
    EXPECT_EQ(GetLineBreakPair(p.Before, p.After), p.Expected)
        << LineBreakNames[p.Before] << " " << LineBreakNames[p.After] << ", " << p.Rule;
}

// A line of the test file's form: code points in hex, each after "×" (no break before it)
// or "÷" (a break), read into text and where breaks fall.
struct TBreakLine {
  std::u16string Text;
  std::vector<bool> BreakBefore;  // per UTF-16 unit; false inside a surrogate pair
  bool Read = false;
};

TBreakLine ReadBreakLine(const std::string& line) {
  TBreakLine out;
  std::istringstream tokens(line.substr(0, line.find('#')));
  bool breaks = false;
  for (std::string token; tokens >> token;) {
    if (token == "\xC3\x97" || token == "\xC3\xB7") {
      breaks = token == "\xC3\xB7";
      continue;
    }
    const auto cp = static_cast<char32_t>(std::stoul(token, nullptr, 16));
    out.BreakBefore.push_back(breaks);
    if (cp >= 0x10000) {
      out.Text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out.Text += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      out.BreakBefore.push_back(false);
    } else {
      out.Text += static_cast<char16_t>(cp);
    }
    out.Read = true;
  }
  return out;
}

// Every line of LineBreakTest.txt, read once.
const std::vector<TBreakLine>& UnicodeTestLines() {
  static const std::vector<TBreakLine> lines = [] {
    std::vector<TBreakLine> read;
    std::ifstream in(UnicodeDataFile("auxiliary/LineBreakTest.txt"));
    for (std::string line; std::getline(in, line);)
      if (TBreakLine l = ReadBreakLine(line); l.Read) read.push_back(std::move(l));
    return read;
  }();
  return lines;
}

// Whether the rules break where a line says at every place inside its text (a break
// always ends a text, and never starts one).
std::string Disagreements(const TBreakLine& l) {
  std::string wrong;
  const auto length = static_cast<int32_t>(l.Text.size());
  for (int32_t i = 1; i < length; ++i)
    if (IsLineBreakAt(l.Text.data(), length, i) != l.BreakBefore[static_cast<size_t>(i)])
      wrong += " " + std::to_string(i);
  return wrong;
}

TEST(RPLineBreakUnicodeTest, EveryLineOfLineBreakTestTxt) {
  const std::vector<TBreakLine>& lines = UnicodeTestLines();
  ASSERT_EQ(lines.size(), 7654u) << UnicodeDataFile("auxiliary/LineBreakTest.txt") << " is missing or changed";
  int32_t failed = 0;
  for (const TBreakLine& l : lines) {
    const std::string wrong = Disagreements(l);
    if (!wrong.empty() && ++failed <= 20) {
      std::ostringstream units;
      for (const char16_t unit : l.Text) units << " " << std::hex << static_cast<int>(unit);
      ADD_FAILURE() << "units" << units.str() << ": wrong before unit" << wrong;
    }
  }
  EXPECT_EQ(failed, 0);
}

// The program's tailoring, in the test file's form, with the reason a reader wants it.
// No line of LineBreakTest.txt meets it.
TEST(RPLineBreakUnicodeTest, TheTailoringInTheTestFilesForm) {
  const struct {
    const char* Line;
    const char* Why;
  } tailorings[] = {
      {"\xC3\x97 05E1 \xC3\x97 05E4 \xC3\x97 00AD \xC3\xB7 05E8 \xC3\x97 05D9 \xC3\xB7",
       "a soft hyphen in a Hebrew word is where its hyphenation breaks it (LB21a holds for the "
       "hyphen and the maqaf only)"},
      {"\xC3\x97 05D1 \xC3\x97 05D9 \xC3\x97 05EA \xC3\x97 05BE \xC3\x97 05E1 \xC3\x97 05E4 \xC3\x97 05E8 \xC3\xB7",
       "a maqaf keeps the Hebrew words it joins (LB21a, untailored)"},
      {"\xC3\x97 05D0 \xC3\x97 002D \xC3\x97 05D1 \xC3\xB7", "nor does a hyphen after a Hebrew letter"},
  };
  for (const auto& t : tailorings) EXPECT_EQ(Disagreements(ReadBreakLine(t.Line)), "") << t.Why;
  for (const TBreakLine& l : UnicodeTestLines())
    for (size_t i = 1; i < l.Text.size(); ++i)
      ASSERT_FALSE(l.Text[i] == u'\u00AD' && GetLineBreakClass(l.Text[i - 1]) == lbHL) << "a test line meets it";
}

// What the rules read before a text: a text read after a context breaks as the two read
// as one.
TEST(RPLineBreakUnicodeTest, AContextReadsAsTheTextBefore) {
  int32_t checked = 0;
  for (const TBreakLine& l : UnicodeTestLines()) {
    const auto length = static_cast<int32_t>(l.Text.size());
    for (int32_t cut = 1; cut < length; ++cut) {
      if (l.BreakBefore[static_cast<size_t>(cut)] == false && (l.Text[cut] & 0xFC00) == 0xDC00) continue;
      const TRPLineBreakContext before = LineBreakContextOf(l.Text.data(), cut);
      for (int32_t i = cut; i < length; ++i, ++checked)
        ASSERT_EQ(IsLineBreakAt(l.Text.data() + cut, length - cut, i - cut, before),
                  IsLineBreakAt(l.Text.data(), length, i))
            << "unit " << i << " after a context of " << cut << " units";
    }
  }
  EXPECT_GT(checked, 30000);
}

// Where the backward search finds the last character that stays on the line, as an
// index; -1 for none.
int32_t BreakIndex(std::u16string_view text, int32_t index, bool skipTrailingSpace) {
  const std::u16string copy(text);
  const WideChar* found = FindLineBreakBefore(copy.data(), static_cast<int32_t>(copy.size()), index, skipTrailingSpace);
  return found ? static_cast<int32_t>(found - copy.data()) : -1;
}

// The searches against every line of LineBreakTest.txt, from its breaks and their own
// contracts: the backward search at each place ends the line at the last break at or
// before it (spaces there vanish), one after a character that is no space; the one that
// keeps clusters whole at the last such break that starts a grapheme cluster; the
// forward search at the first break inside the text that starts one.
TEST(RPLineBreakSearchTest, SearchesFindTheBreaksOfLineBreakTestTxt) {
  int32_t checked = 0;
  for (const TBreakLine& l : UnicodeTestLines()) {
    const std::u16string& text = l.Text;
    const auto length = static_cast<int32_t>(text.size());
    SCOPED_TRACE(testing::PrintToString(text));
    // The last break at or before limit after a character that is no space (that starts
    // a cluster where whole asks), -1 for none.
    const auto lastBreak = [&](int32_t limit, bool whole) {
      int32_t found = -1;
      for (int32_t p = 1; p <= limit; ++p) {
        if (text.find_first_not_of(u' ') >= static_cast<size_t>(p)) continue;
        if (l.BreakBefore[static_cast<size_t>(p)] && (!whole || IsGraphemeBoundary(text.data(), length, p))) found = p;
      }
      return found;
    };
    for (int32_t index = 1; index < length; ++index) {
      int32_t limit = index;
      while (limit < length && text[static_cast<size_t>(limit)] == u' ') ++limit;
      if (limit == length) continue;  // spaces that end the text break as before a letter
      const int32_t plain = lastBreak(limit, false), whole = lastBreak(limit, true);
      EXPECT_EQ(BreakIndex(text, index, false), plain < 0 ? -1 : std::min(plain, index) - 1) << "before " << index;
      EXPECT_EQ(FindWholeClusterBreakBefore(text.data(), length, index), whole < 0 ? -1 : std::min(whole, index) - 1)
          << "before " << index;
      ++checked;
    }
    if (text[0] == u' ') continue;
    int32_t first = 1;
    while (first < length &&
           !(l.BreakBefore[static_cast<size_t>(first)] && IsGraphemeBoundary(text.data(), length, first)))
      ++first;
    while (text[static_cast<size_t>(first) - 1] == u' ') --first;
    EXPECT_EQ(FindFirstLineBreak(text.data(), length), first);
  }
  EXPECT_GT(checked, 10000);
}

struct SearchCase {
  std::u16string_view Text;
  int32_t Index;  // the first character that does not fit
  bool SkipTrailingSpace;
  int32_t Expected;  // the last character that stays, -1 for none
  const char* What;
};

TEST(RPLineBreakSearchTest, Cases) {
  const SearchCase cases[] = {
      {u"Привет мир", 8, false, 6, "two words: the first word and the space stay"},
      {u"quick  brown", 9, false, 6, "all the spaces stay on the line"},
      {u"Привет", 4, false, -1, "one word: no opportunity"},
      {u"(скобка", 1, false, -1, "an opening bracket never ends a line"},
      {u"a (b", 3, false, 1, "before an opening bracket across a space"},
      {u"alpha[1] zeta", 6, false, -1, "no break before a note mark glued to its word"},
      {u"f(x) dog\uFF08\u72AC\uFF09", 9, false, 7, "before an opening bracket of East Asian width"},
      {u"(s)he", 4, false, -1, "nor after a closing parenthesis glued to a letter"},
      {u"f(x)y", 4, false, -1, "nor in \"f(x)y\""},
      {u"\u05D1\u05D9\u05EA\u05BE\u05E1\u05E4\u05E8", 5, false, -1, "nor after a Hebrew maqaf"},
      {u"\u05D1\u05D9\u05EA-\u05E1\u05E4\u05E8", 5, false, -1, "nor after a hyphen after a Hebrew letter"},
      {u"\u05E1\u05E4\u00AD\u05E8\u05D9", 4, false, 2, "but after a soft hyphen in a Hebrew word"},
      {u"a \u2060b", 3, false, -1, "nor before a word joiner after a space"},
      {u"日本語", 2, false, 1, "between ideographs without a space"},
      {u"well-known", 6, false, 4, "after a hyphen before a letter"},
      {u"pre-", 3, false, -1, "no break before a hyphen without a space"},
      {u"ab -", 3, false, 2, "before a hyphen across a space"},
      {u"12-34", 3, false, -1, "nor after a hyphen before a digit: a minus sign"},
      {u"пере\u00ADнос", 6, false, 4, "after a soft hyphen"},
      {u"пере\u00ADнос", 4, false, -1, "not before a soft hyphen"},
      {u"10\u00A0км", 4, false, -1, "no break at a non-breaking space"},
      {u"и 10\u00A0км", 5, false, 1, "before a number glued to its unit"},
      {u"a\u0301b", 1, false, -1, "not before a combining mark"},
      {u"a \u0301", 2, false, 1, "before a combining mark across a space"},
      {u"a\u2014\u2014b", 2, false, 0, "never between two em dashes, before them"},
      {u"a\u2014\u2014b", 3, false, 2, "after the em dashes"},
      {u"ab\u200Bcd", 4, false, 2, "after a zero-width space"},
      {u"сказал «да»", 8, false, 6, "before an opening quote across a space"},
      {u"конец.) Далее", 9, false, 7, "after closing punctuation and a space"},
      {u"[60]\u2026 да", 4, false, -1, "no ellipsis starts a line after a bracket"},
      {u"Да!\u2026 Нет", 3, false, -1, "nor after an exclamation mark"},
      {u"Да! \u2026", 4, false, 3, "an ellipsis after a space may start a line"},
      {u"слово слово", 5, true, -1, "a space at the overflow point fits; one word before it"},
      {u"слово слово", 5, false, 4, "a space at the overflow point does not fit"},
      {u" слово", 0, true, -1, "a leading space that fits leaves nothing"},
      {u"   слово", 4, false, -1, "no line of the spaces that open the text"},
      {u"a b", 0, false, -1, "nothing before the first character"},
      {u"Hello, world!", 10, false, 6, "Latin with punctuation"},
      {u"one,two", 5, false, -1, "not after a comma glued to a letter"},
      {u"Да! Нет?", 7, false, 3, "after an exclamation mark and a space"},
      {u"$100", 2, false, -1, "prefix before a number"},
      {u"1,5%", 3, false, -1, "inside a number with its separator and postfix"},
      {u"$(12)", 2, false, -1, "a currency sign before a bracketed number"},
      {u"\U00020000\U00020001", 2, false, 1, "between ideographs beyond the BMP"},
      {u"\U00020000\U00020001", 3, false, 1, "never between the units of a pair"},
      {u"ab\U0001F600", 2, false, 1, "before an emoji"},
      {u"\U0001F1F7\U0001F1FA\U0001F1F8\U0001F1EA", 6, false, 3, "between two flags"},
      {u"\U0001F1F7\U0001F1FA\U0001F1F8\U0001F1EA", 3, false, -1, "not inside a flag"},
      {u"\u0628\u0627 \u061F", 3, false, -1, "no Arabic question mark starts a line"},
      {u"\u0628\u0627 \u060C", 3, false, -1, "nor an Arabic comma"},
      {u"\u0628\u0627[1] \u061B", 6, false, -1, "nor an Arabic semicolon after a note mark"},
      {u"\u0628\u0627) \u06D4 x", 4, false, -1, "nor an Urdu full stop after a bracket"},
      {u"\u03B1 \u037E", 2, false, -1, "nor a Greek question mark"},
      {u"100%", 3, false, -1, "number before a postfix"},
      {u"ab  ", 3, false, 2, "spaces that end the text: a line may end after them"},
      {u"(  ", 2, false, -1, "but not after an opening bracket"},
  };
  for (const SearchCase& c : cases) EXPECT_EQ(BreakIndex(c.Text, c.Index, c.SkipTrailingSpace), c.Expected) << c.What;
}

// The search that keeps grapheme clusters whole passes over an opportunity that would
// start the next line inside one, for the one before it.
TEST(RPLineBreakSearchTest, NoBreakSplitsAGraphemeCluster) {
  const struct {
    std::u16string_view Text;
    int32_t Index;
    int32_t Plain;     // FindLineBreakBefore's answer
    int32_t Expected;  // FindWholeClusterBreakBefore's
    const char* What;
  } cases[] = {
      {u"ab \u0301cd", 5, 2, -1, "a space and the combining mark it carries"},
      {u"ab cd \u0301ef", 8, 5, 2, "the break before it"},
      {u"ab cd", 4, 2, 2, "an opportunity between clusters stays"},
      {u"e\u0301 \u0435\u0301\u0444", 5, 2, 2, "after an accented letter and a space"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::u16string text(c.Text);
    EXPECT_EQ(BreakIndex(text, c.Index, false), c.Plain);
    EXPECT_EQ(FindWholeClusterBreakBefore(text.data(), static_cast<int32_t>(text.size()), c.Index), c.Expected);
  }
}

// The leading part that no opportunity divides.
TEST(RPLineBreakForwardTest, TheLeadingPartEndsAtTheFirstOpportunity) {
  const struct {
    std::u16string_view Text;
    int32_t Expected;
    const char* What;
  } cases[] = {
      {u", - \u0437\u0430\u043C\u0435\u0442\u0438\u043B\u0430", 1, "a comma, then a space"},
      {u"[60], \u0434\u0430\u043B\u0435\u0435", 5, "a note reference with its comma"},
      {u"[60]", 4, "a note reference alone: no opportunity inside"},
      {u"\u0441\u043B\u043E\u0432\u043E", 5, "one word"},
      {u"( \u0441\u043B\u043E\u0432\u043E) \u0434\u0430", 8, "an opening bracket holds across a space"},
      {u"word  ", 4, "trailing spaces allow a break after them"},
      {u" word", 0, "a leading space"},
      {u"\u65E5\u672C", 1, "between ideographs"},
      {u"\u043F\u0435\u0440\u0435\u00AD\u043D\u043E\u0441", 5, "after a soft hyphen"},
      {u"well-known", 5, "after a hyphen"},
      {u"a ,b c", 4, "no break before a comma across a space, nor after it before a letter"},
      {u"\u1100\u1100\u1161 x", 3, "not between two leading jamo of one syllable"},
      {u"word[1] more", 7, "a note mark glued to its word"},
      {u"\u1780\u17D2\u179A\u17BB\u1798\u17D4 \u1780", 6, "a Khmer phrase with its khan"},
      {u"", 0, "nothing"},
  };
  for (const auto& c : cases) {
    const std::u16string text(c.Text);
    EXPECT_EQ(FindFirstLineBreak(text.data(), static_cast<int32_t>(text.size())), c.Expected) << c.What;
  }
}

// The leading part of a text read after a context: the context decides the first places.
TEST(RPLineBreakForwardTest, AContextDecidesTheFirstPlaces) {
  const struct {
    std::u16string_view Before, Text;
    int32_t Expected;
    const char* What;
  } cases[] = {
      {u"1", u",000 more", 4, "a number goes on after its separator"},
      {u"x", u",000 more", 1, "a separator after a letter breaks before a digit"},
      {u"1", u"/2 more", 2, "a number goes on after its slash"},
      {u"x", u"/2 more", 1, "a slash after a letter breaks before a digit"},
      {u"\u05D0", u"\u05BE\u05D1 x", 2, "a maqaf after a Hebrew letter holds on"},
  };
  for (const auto& c : cases) {
    const std::u16string before(c.Before), text(c.Text);
    const TRPLineBreakContext context = LineBreakContextOf(before.data(), static_cast<int32_t>(before.size()));
    EXPECT_EQ(FindFirstLineBreak(text.data(), static_cast<int32_t>(text.size()), context), c.Expected) << c.What;
  }
}

// Where a word wider than its line is cut, the rules rank the places: a break they allow
// after all, before an opening bracket glued to a word, inside a word, then where they hold
// the characters together across spaces too or the next line would open with a character
// that never opens one after a letter, then inside a number, and last where it would open
// with closing punctuation or the line end with an opening bracket.
TEST(RPLineBreakCutTest, CutsAreRankedByWhatTheRulesKeepTogether) {
  const struct {
    std::u16string_view Text;
    int32_t At;
    int32_t Rank;
    const char* What;
  } cases[] = {
      {u"-ab", 1, 0, "after a hyphen the rules allow a break"},
      {u"a bc", 2, 0, "between two words"},
      {u"\u0E2A(Electronic", 1, 1, "before a bracket that opens a Latin word after a Thai letter"},
      {u"f(x)", 1, 1, "before a bracket that opens a letter"},
      {u"WWW", 1, 2, "inside a Latin word"},
      {u"\u0E2A\u0E27\u0E31", 1, 2, "between Thai letters"},
      {u"\u1780\u1784", 1, 2, "between Khmer letters"},
      {u"W[4]", 1, 3, "before a note mark glued to its word"},
      {u"7(1)", 1, 3, "before a bracket of digits glued to a digit"},
      {u"W(", 1, 3, "before a bracket that ends the text"},
      {u"\u1780\u17D4", 1, 3, "before a Khmer khan"},
      {u"ab-c", 2, 3, "before a hyphen"},
      {u"t\"[", 1, 3, "before a closing quote"},
      {u"\"B", 1, 3, "after an opening quote"},
      {u"\"[5]", 1, 3, "before a note mark after a closing quote"},
      {u"60]", 1, 4, "inside a number"},
      {u"[4]", 1, 5, "after an opening bracket"},
      {u"4],", 1, 5, "before a closing bracket"},
      {u"],", 1, 5, "before a comma after a note mark"},
      {u"d !", 2, 5, "before \"!\" after a space"},
      {u"\u0628 \u061F", 2, 5, "before an Arabic question mark after a space"},
      {u"\u0628\u060C", 1, 5, "before an Arabic comma after a word"},
      {u"\u05DD.", 1, 5, "before a full stop after a Hebrew word"},
      {u"a /b", 2, 5, "before a slash after a space"},
  };
  for (const auto& c : cases) {
    const std::u16string text(c.Text);
    EXPECT_EQ(LineCutRank(text.data(), static_cast<int32_t>(text.size()), c.At), c.Rank) << c.What;
  }
}

}  // namespace
