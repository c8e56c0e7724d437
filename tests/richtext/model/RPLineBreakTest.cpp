// Line-breaking classes, the pair table, the backward and the forward search, breaks
// between two texts, and a cross-check against the Unicode Character Database's
// LineBreakTest.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "richtext/model/RPLineBreak.h"

namespace {

constexpr const char* ClassNames[] = {"OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO",
                                      "NU", "AL", "ID", "IN", "HY", "BA", "BB", "B2", "ZW", "CM"};

// Where the search finds the last character that stays on the line, as an index; -1
// for none.
int32_t BreakIndex(WideStringView text, int32_t index, bool skipTrailingSpace) {
  const WideString copy(text);
  const WideChar* found = FindLineBreakBefore(copy.data(), static_cast<int32_t>(copy.size()), index, skipTrailingSpace);
  return found ? static_cast<int32_t>(found - copy.data()) : -1;
}

// A break opportunity right after text[j].
bool BreaksAfter(const WideString& text, size_t j) {
  return FindLineBreakBefore(text.data(), static_cast<int32_t>(text.size()), static_cast<int32_t>(j + 1), false) ==
         text.data() + j;
}

// A file of the Unicode Character Database that the class table is generated from.
std::string UnicodeDataFile(const char* name) {
  return std::string(QF_TEST_SOURCE_DIR "/../third_party/unicode/") + name;
}

// Line_Break of every code point as LineBreak.txt gives it ("XX" where it gives none),
// read once.
const std::vector<std::string>& DatabaseClasses() {
  static const std::vector<std::string> read = [] {
    std::vector<std::string> classes(0x110000, "XX");
    std::ifstream in(UnicodeDataFile("LineBreak.txt"));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const size_t semi = line.find(';');
      const std::string range = line.substr(0, semi);
      const std::string cls = line.substr(semi + 1, line.find_first_of(" #", semi) - semi - 1);
      const size_t dots = range.find("..");
      const unsigned long first = std::stoul(range.substr(0, dots), nullptr, 16);
      const unsigned long last = dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
      for (unsigned long cp = first; cp <= last; ++cp) classes[cp] = cls;
    }
    return classes;
  }();
  return read;
}

// The database's classes the pair table knows stand for themselves; the others are
// resolved to those (SA, which depends on the general category, is not listed).
const std::map<std::string, TRPLineBreakClass>& ResolvedClasses() {
  static const std::map<std::string, TRPLineBreakClass> resolved = [] {
    std::map<std::string, TRPLineBreakClass> classes;
    for (int32_t c = 0; c < RPLineBreakClassCount; ++c) classes[ClassNames[c]] = static_cast<TRPLineBreakClass>(c);
    const std::pair<const char*, TRPLineBreakClass> others[] = {
        {"AI", lbAL}, {"SG", lbAL}, {"XX", lbAL}, {"CJ", lbNS}, {"CP", lbCL}, {"WJ", lbGL}, {"ZWJ", lbCM}, {"HL", lbAL},
        {"BK", lbAL}, {"CR", lbAL}, {"LF", lbAL}, {"NL", lbAL}, {"SP", lbAL}, {"H2", lbID}, {"H3", lbID},  {"JL", lbID},
        {"JV", lbCM}, {"JT", lbCM}, {"EB", lbID}, {"EM", lbID}, {"RI", lbID}, {"CB", lbID}};
    for (const auto& [name, cls] : others) classes[name] = cls;
    return classes;
  }();
  return resolved;
}

// Characters against LineBreak.txt: the punctuation that lines must not open with in
// Arabic, Greek and vertical text, and a character of each of the database's classes.
TEST(RPLineBreakClassTest, CharactersTakeTheirClassFromLineBreakTxt) {
  const std::vector<std::string>& database = DatabaseClasses();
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
      {0xFE13, "IS", lbIS, "vertical colon"},
      {0xFE14, "IS", lbIS, "vertical semicolon"},
      {0xFE15, "EX", lbEX, "vertical exclamation mark"},
      {0xFE16, "EX", lbEX, "vertical question mark"},
      {0xFE17, "OP", lbOP, "vertical left white lenticular bracket"},
      {0xFE18, "CL", lbCL, "vertical right white lenticular bracket"},
      {0xFE19, "IN", lbIN, "vertical ellipsis"},
      {0x2E2E, "EX", lbEX, "reversed question mark"},
      {0x0028, "OP", lbOP, "opening bracket"},
      {0x007D, "CL", lbCL, "closing brace"},
      {0x0029, "CP", lbCL, "closing parenthesis"},
      {0x0022, "QU", lbQU, "quotation mark"},
      {0x00A0, "GL", lbGL, "no-break space"},
      {0x2060, "WJ", lbGL, "word joiner"},
      {0x3005, "NS", lbNS, "ideographic iteration mark"},
      {0x3041, "CJ", lbNS, "small hiragana"},
      {0x0021, "EX", lbEX, "exclamation mark"},
      {0x002F, "SY", lbSY, "slash"},
      {0x002C, "IS", lbIS, "comma"},
      {0x0024, "PR", lbPR, "dollar sign"},
      {0x0025, "PO", lbPO, "per cent sign"},
      {0x0669, "NU", lbNU, "Arabic-Indic digit"},
      {0x0628, "AL", lbAL, "Arabic letter"},
      {0x05D0, "HL", lbAL, "Hebrew letter"},
      {0x4E00, "ID", lbID, "ideograph"},
      {0x20000, "ID", lbID, "ideograph beyond the BMP"},
      {0x2026, "IN", lbIN, "ellipsis"},
      {0x002D, "HY", lbHY, "hyphen-minus"},
      {0x00AD, "BA", lbBA, "soft hyphen"},
      {0x05BE, "BA", lbBA, "Hebrew maqaf"},
      {0x00B4, "BB", lbBB, "acute accent"},
      {0x2014, "B2", lbB2, "em dash"},
      {0x200B, "ZW", lbZW, "zero-width space"},
      {0x0301, "CM", lbCM, "combining acute accent"},
      {0x2067, "CM", lbCM, "right-to-left isolate"},
      {0x200D, "ZWJ", lbCM, "zero-width joiner"},
      {0x0E01, "SA", lbAL, "Thai letter"},
      {0x0E31, "SA", lbCM, "Thai vowel mark"},
      {0x000A, "LF", lbAL, "line feed"},
      {0x000D, "CR", lbAL, "carriage return"},
      {0x000C, "BK", lbAL, "form feed"},
      {0x0085, "NL", lbAL, "next line"},
      {0x0020, "SP", lbAL, "space"},
      {0x2460, "AI", lbAL, "circled digit"},
      {0xD800, "SG", lbAL, "surrogate"},
      {0x0378, "XX", lbAL, "unassigned"},
      {0x1100, "JL", lbID, "leading jamo"},
      {0x1160, "JV", lbCM, "vowel jamo"},
      {0x11A8, "JT", lbCM, "trailing jamo"},
      {0xAC00, "H2", lbID, "Hangul syllable LV"},
      {0xAC01, "H3", lbID, "Hangul syllable LVT"},
      {0x261D, "EB", lbID, "emoji base"},
      {0x1F3FB, "EM", lbID, "emoji modifier"},
      {0x1F1E6, "RI", lbID, "regional indicator"},
      {0xFFFC, "CB", lbID, "object replacement character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(database[c.CodePoint], c.InDatabase);
    EXPECT_EQ(GetLineBreakClass(c.CodePoint), c.Expected);
  }
}

// Every code point but those of SA takes the class LineBreak.txt gives it, resolved.
TEST(RPLineBreakClassTest, EveryCodePointAsLineBreakTxtResolvesIt) {
  const std::vector<std::string>& database = DatabaseClasses();
  const std::map<std::string, TRPLineBreakClass>& resolved = ResolvedClasses();
  int32_t wrong = 0;
  for (uint32_t cp = 0; cp < database.size(); ++cp) {
    if (database[cp] == "SA") continue;
    const auto found = resolved.find(database[cp]);
    ASSERT_NE(found, resolved.end()) << database[cp];
    if (GetLineBreakClass(cp) != found->second && ++wrong <= 10)
      ADD_FAILURE() << std::hex << cp << " is " << ClassNames[GetLineBreakClass(cp)] << ", not " << database[cp];
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RPLineBreakClassTest, PairTableAtTheRulesThatMatter) {
  for (int32_t after = 0; after < RPLineBreakClassCount; ++after) {
    const auto cls = static_cast<TRPLineBreakClass>(after);
    // An opening bracket never ends a line (except before a mark, across spaces).
    EXPECT_EQ(GetLineBreakPair(lbOP, cls), cls == lbCM ? lbpAcrossSpaces : lbpProhibited) << after;
    // After a zero-width space anything may start a line, but another one or a mark.
    EXPECT_EQ(GetLineBreakPair(lbZW, cls), cls == lbZW ? lbpProhibited : cls == lbCM ? lbpAcrossSpaces : lbpAllowed);
  }
  struct Pair {
    TRPLineBreakClass Before, After;
    TRPLineBreakPair Expected;
  };
  const Pair pairs[] = {{lbID, lbID, lbpAllowed},      {lbAL, lbHY, lbpAcrossSpaces}, {lbNU, lbHY, lbpAcrossSpaces},
                        {lbHY, lbAL, lbpAllowed},      {lbHY, lbNU, lbpAllowed},      {lbAL, lbCM, lbpAcrossSpaces},
                        {lbB2, lbB2, lbpProhibited},   {lbAL, lbB2, lbpAllowed},      {lbBA, lbAL, lbpAllowed},
                        {lbAL, lbGL, lbpAcrossSpaces}, {lbGL, lbAL, lbpAcrossSpaces}, {lbAL, lbCL, lbpProhibited},
                        {lbAL, lbEX, lbpProhibited},   {lbCL, lbIN, lbpAcrossSpaces}, {lbEX, lbIN, lbpAcrossSpaces},
                        {lbHY, lbIN, lbpAcrossSpaces}, {lbZW, lbIN, lbpAllowed},      {lbAL, lbOP, lbpAcrossSpaces},
                        {lbNU, lbOP, lbpAcrossSpaces}, {lbCM, lbOP, lbpAcrossSpaces}, {lbCL, lbOP, lbpAllowed}};
  for (const Pair& p : pairs) EXPECT_EQ(GetLineBreakPair(p.Before, p.After), p.Expected) << p.Before << " " << p.After;
}

struct SearchCase {
  WideStringView Text;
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
      {u"日本語", 2, false, 1, "between ideographs without a space"},
      {u"well-known", 6, false, 4, "after a hyphen before a letter"},
      {u"pre-", 3, false, -1, "no break before a hyphen without a space"},
      {u"ab -", 3, false, 2, "before a hyphen across a space"},
      {u"12-34", 3, false, 2, "after a hyphen before a digit"},
      {u"12-34", 2, false, -1, "digit before hyphen"},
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
      {u"a b", 0, false, -1, "nothing before the first character"},
      {u"Hello, world!", 10, false, 6, "Latin with punctuation"},
      {u"Да! Нет?", 7, false, 3, "after an exclamation mark and a space"},
      {u"$100", 2, false, -1, "prefix before a number"},
      {u"\U00020000\U00020001", 2, false, 1, "between ideographs beyond the BMP"},
      {u"\U00020000\U00020001", 3, false, 1, "never between the units of a pair"},
      {u"ab\U0001F600", 2, false, 1, "before an emoji"},
      {u"\u0628\u0627 \u061F", 3, false, -1, "no Arabic question mark starts a line"},
      {u"\u0628\u0627 \u060C", 3, false, -1, "nor an Arabic comma"},
      {u"\u0628\u0627[1] \u061B", 6, false, -1, "nor an Arabic semicolon after a note mark"},
      {u"\u0628\u0627) \u06D4 x", 4, false, -1, "nor an Urdu full stop after a bracket"},
      {u"\u03B1 \u037E", 2, false, -1, "nor a Greek question mark"},
      {u"100%", 3, false, -1, "number before a postfix"},
  };
  for (const SearchCase& c : cases) EXPECT_EQ(BreakIndex(c.Text, c.Index, c.SkipTrailingSpace), c.Expected) << c.What;
}

// The search that keeps grapheme clusters whole passes over an opportunity that would
// start the next line inside one, for the one before it.
TEST(RPLineBreakSearchTest, NoBreakSplitsAGraphemeCluster) {
  const struct {
    WideStringView Text;
    int32_t Index;
    int32_t Plain;     // FindLineBreakBefore's answer
    int32_t Expected;  // FindWholeClusterBreakBefore's
    const char* What;
  } cases[] = {
      {u"ab \u0301cd", 5, 2, -1, "a space and the combining mark it carries"},
      {u"x \u1100\u1100\u1161", 4, 2, 1, "two leading jamo of one syllable"},
      {u"ab cd", 4, 2, 2, "an opportunity between clusters stays"},
      {u"e\u0301 \u0435\u0301\u0444", 5, 2, 2, "after an accented letter and a space"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const WideString text(c.Text);
    EXPECT_EQ(BreakIndex(text, c.Index, false), c.Plain);
    EXPECT_EQ(FindWholeClusterBreakBefore(text.data(), static_cast<int32_t>(text.size()), c.Index), c.Expected);
  }
}

// Where one text ends and another begins: the pair table between the last character of
// the one and the first of the other that are no spaces, side by side or across the
// spaces between them.
TEST(RPLineBreakBoundaryTest, BreaksWhereThePairTableAllows) {
  const struct {
    WideChar Before, After;
    bool AcrossSpaces;
    bool Allowed;
    const char* What;
  } cases[] = {
      {u']', u',', false, false, "a comma after a note reference"},
      {u'0', u'.', false, false, "a full stop after a number"},
      {u'\u0438', u'?', false, false, "a question mark after a word"},
      {u'6', u')', false, false, "a closing bracket after a number"},
      {u'a', u'\u00BB', false, false, "a closing quote after a word"},
      {u'a', u'\u2026', false, false, "an ellipsis after a word"},
      {u'(', u'W', false, false, "a word after an opening bracket"},
      {u'\u00AB', u'\u0421', false, false, "a word after an opening quote"},
      {u'a', u'b', false, false, "a word divided by a change of style"},
      {u'a', u'(', false, false, "an opening bracket glued to a letter"},
      {u'\u0431', u'[', false, false, "a note mark glued to a Cyrillic word"},
      {u'\u0628', u'[', false, false, "a note mark glued to an Arabic word"},
      {u'7', u'(', false, false, "an opening bracket glued to a digit"},
      {u'a', u'\uFF08', false, true, "an opening bracket of East Asian width after a letter"},
      {u'.', u'(', false, true, "an opening bracket after a full stop"},
      {u',', u'a', false, true, "after a comma"},
      {u'-', u'a', false, true, "after a hyphen"},
      {u'\u4E2D', u'\u6587', false, true, "between ideographs"},
      {u'a', u'\u00A0', false, false, "before a non-breaking space"},
      {u'a', u'b', true, true, "between two words"},
      {u'a', u'(', true, true, "an opening bracket after a space"},
      {u'a', u'[', true, true, "a note mark after a space"},
      {u'!', u'a', true, true, "a word after an exclamation mark and a space"},
      {u')', u'a', true, true, "a word after a closing bracket and a space"},
      {u'a', u'\u2026', true, true, "an ellipsis after a space"},
      {u'a', u'!', true, false, "an exclamation mark after a space"},
      {u'\u043E', u'?', true, false, "a question mark after a space"},
      {u'a', u')', true, false, "a closing bracket after a space"},
      {u'a', u']', true, false, "a closing square bracket after a space"},
      {u'a', u';', true, false, "a semicolon after a space"},
      {u'a', u':', true, false, "a colon after a space"},
      {u'a', u',', true, false, "a comma after a space"},
      {u'a', u'/', true, false, "a slash after a space"},
      {u'(', u'a', true, false, "an opening bracket holds across a space"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsLineBreakAllowedBetween(c.Before, c.After, c.AcrossSpaces), c.Allowed) << c.What;
}

// Where a word wider than its line is cut, the pair rules rank the places: a break they
// allow after all, before an opening bracket glued to a word, inside a word, then where
// they hold the characters together across spaces too.
TEST(RPLineBreakCutTest, CutsAreRankedByWhatThePairRulesKeepTogether) {
  const struct {
    uint32_t Before, After, AfterNext;
    bool AcrossSpaces;
    int32_t Rank;
    const char* What;
  } cases[] = {
      {u'-', u'a', u'b', false, 0, "after a hyphen the rules allow a break"},
      {u'a', u'b', u'c', true, 0, "between two words"},
      {0x0E2A, u'(', u'E', false, 1, "before a bracket that opens a Latin word after a Thai letter"},
      {u'f', u'(', u'x', false, 1, "before a bracket that opens a letter"},
      {u'W', u'W', u'W', false, 2, "inside a Latin word"},
      {0x0E2A, 0x0E27, 0x0E31, false, 2, "between Thai letters"},
      {u'6', u'0', u']', false, 2, "inside a number"},
      {u'W', u'[', u'4', false, 3, "before a note mark glued to its word"},
      {u'7', u'(', u'1', false, 3, "before a bracket of digits glued to a digit"},
      {u'W', u'(', 0, false, 3, "before a bracket that ends the text"},
      {u'[', u'4', u']', false, 3, "after an opening bracket"},
      {u'4', u']', u',', false, 3, "before a closing bracket"},
      {u']', u',', 0, false, 3, "before a comma after a note mark"},
      {u'd', u'!', 0, true, 3, "before \"!\" after a space"},
      {0x0628, 0x061F, 0, true, 3, "before an Arabic question mark after a space"},
      {0x0628, 0x060C, 0, false, 3, "before an Arabic comma after a word"},
  };
  for (const auto& c : cases) EXPECT_EQ(LineCutRank(c.Before, c.After, c.AfterNext, c.AcrossSpaces), c.Rank) << c.What;
}

// The leading part that no opportunity divides, and the backward search that keeps
// clusters whole agreeing with it: no opportunity before its last character, one right
// after it (with the spaces there).
TEST(RPLineBreakForwardTest, TheLeadingPartEndsAtTheFirstOpportunity) {
  const struct {
    WideStringView Text;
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
      {u"a ,b c", 3, "no break before a comma across a space"},
      {u"\u1100\u1100\u1161 x", 3, "not between two leading jamo of one syllable"},
      {u"word[1] more", 7, "a note mark glued to its word"},
      {u"", 0, "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const WideString text(c.Text);
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t found = FindFirstLineBreak(text.data(), length);
    EXPECT_EQ(found, c.Expected);
    if (found <= 0 || found >= length) continue;
    int32_t next = found;
    while (next < length && text[static_cast<size_t>(next)] == u' ') ++next;
    if (next == length) continue;
    EXPECT_EQ(FindWholeClusterBreakBefore(text.data(), length, found - 1), -1)
        << "an opportunity inside the leading part";
    EXPECT_EQ(FindWholeClusterBreakBefore(text.data(), length, next), next - 1) << "the opportunity after it";
  }
}

// --- The Unicode Character Database's test cases ------------------------------------

// Where today's rules and the 20-class pair table disagree: the class of the last
// character before the position that is no space, the class after it, whether spaces
// lie between ("*" for any class).
struct KnownDifference {
  const char* Before;
  const char* After;
  bool AcrossSpaces;
  const char* Why;
};
const KnownDifference KnownDifferences[] = {
    {"CM", "*", false, "a mark takes its base's class today; here it has a row of its own"},
    {"CM", "*", true, "a mark takes its base's class today; here it has a row of its own"},
    {"OP", "CM", true, "a mark after a space is AL today, and OP SP* never breaks"},
    {"ZW", "CM", false, "today a zero-width space allows a break before anything"},
    {"AL", "PR", false, "today letters stay with prefixes and postfixes"},
    {"AL", "PO", false, "today letters stay with prefixes and postfixes"},
    {"PO", "AL", false, "today letters stay with prefixes and postfixes"},
    {"NU", "PR", false, "today numbers stay with a following prefix"},
    {"PO", "NU", false, "today a postfix stays with a following number"},
    {"PR", "OP", false, "today a prefix breaks before a bracket unless a number follows"},
    {"HY", "NU", false, "today a hyphen before a number is a minus sign"},
    {"IS", "AL", false, "today a separator stays with a following letter"},
    {"IS", "NU", false, "today a separator breaks before a digit unless a number precedes it"},
    {"SY", "NU", false, "today a slash breaks before a digit unless a number precedes it"},
    {"CL", "PO", false, "today closing punctuation breaks before a postfix unless a number precedes it"},
    {"BA", "GL", false, "today glue allows a break after BA and HY"},
    {"HY", "GL", false, "today glue allows a break after BA and HY"},
};

int KnownDifferenceAt(const std::string& before, const std::string& after, bool acrossSpaces) {
  for (size_t i = 0; i < std::size(KnownDifferences); ++i) {
    const KnownDifference& d = KnownDifferences[i];
    if (d.Before == before && (std::string(d.After) == "*" || d.After == after) && d.AcrossSpaces == acrossSpaces)
      return static_cast<int>(i);
  }
  return -1;
}

// Every test line made only of characters that both class the same way (and spaces) is
// checked at every position inside it, except where this search's own contract differs
// from the test's: a break before a space (the spaces stay on the line here) and after
// leading spaces (a line is never spaces alone).
TEST(RPLineBreakUnicodeTest, AgreesWithLineBreakTestWhereTheRulesAgree) {
  const std::vector<std::string>& modern = DatabaseClasses();
  ASSERT_EQ(modern[0x41], "AL") << UnicodeDataFile("LineBreak.txt") << " is missing";
  std::ifstream in(UnicodeDataFile("auxiliary/LineBreakTest.txt"));
  ASSERT_TRUE(in) << UnicodeDataFile("auxiliary/LineBreakTest.txt") << " is missing";
  std::vector<int> used(std::size(KnownDifferences), 0);
  int checked = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream tokens(line.substr(0, line.find('#')));
    std::string token;
    WideString text;
    std::vector<bool> breaks;  // breaks[k]: a break before character k
    bool usable = true;
    while (usable && tokens >> token) {
      if (token == "\xC3\x97" || token == "\xC3\xB7") {
        breaks.push_back(token == "\xC3\xB7");
        continue;
      }
      const unsigned long cp = std::stoul(token, nullptr, 16);
      usable = cp <= 0xFFFF && (modern[cp] == ClassNames[GetLineBreakClass(static_cast<uint32_t>(cp))] ||
                                (cp == 0x20 && modern[cp] == "SP"));
      text += static_cast<WideChar>(cp);
    }
    if (!usable) continue;
    for (size_t j = 0; j + 1 < text.size(); ++j) {
      if (text[j + 1] == u' ' || text.find_first_not_of(u' ') > j) continue;
      size_t before = j;
      while (text[before] == u' ') --before;
      const int known = KnownDifferenceAt(ClassNames[GetLineBreakClass(text[before])],
                                          ClassNames[GetLineBreakClass(text[j + 1])], before != j);
      if (known >= 0 && BreaksAfter(text, j) != breaks[j + 1]) {
        ++used[static_cast<size_t>(known)];
        continue;
      }
      ++checked;
      EXPECT_EQ(BreaksAfter(text, j), breaks[j + 1]) << "after character " << j << " of " << line;
    }
  }
  EXPECT_GT(checked, 2800);
  for (size_t i = 0; i < used.size(); ++i)
    EXPECT_GT(used[i], 0) << "no longer a difference: " << KnownDifferences[i].Before << " "
                          << KnownDifferences[i].After;
}

}  // namespace
