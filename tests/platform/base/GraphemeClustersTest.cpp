// Grapheme clusters: the cases a line or a name must never split, and every line of the
// Unicode Character Database's GraphemeBreakTest.txt (of the version the tables are made
// from, kept in third_party/unicode), asked position by position and walked forward
// cluster by cluster.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"

namespace {

// The cluster boundaries of text from 0 to its length, found by walking forward.
std::vector<int32_t> ForwardBoundaries(const WideString& text) {
  const auto length = static_cast<int32_t>(text.size());
  std::vector<int32_t> boundaries{0};
  for (int32_t at = 0; at < length;) {
    at = NextGraphemeBoundary(text.data(), length, at);
    boundaries.push_back(at);
  }
  return boundaries;
}

// The same boundaries, asked at every position.
std::vector<int32_t> AskedBoundaries(const WideString& text) {
  const auto length = static_cast<int32_t>(text.size());
  std::vector<int32_t> boundaries;
  for (int32_t at = 0; at <= length; ++at)
    if (IsGraphemeBoundary(text.data(), length, at)) boundaries.push_back(at);
  return boundaries;
}

TEST(GraphemeClusters, WhatAReaderTakesForOneCharacterIsOneCluster) {
  const struct {
    const char* What;
    WideString Text;
    std::vector<int32_t> Boundaries;
  } cases[] = {
      {"a letter and its combining accent", u"e\u0301e", {0, 2, 3}},
      {"a letter and two marks", u"a\u0308\u0301b", {0, 3, 4}},
      {"a Hangul syllable of leading, vowel and trailing jamo", u"\u1100\u1161\u11A8\u1100", {0, 3, 4}},
      {"two leading jamo before a vowel", u"\u1100\u1100\u1161", {0, 3}},
      {"a precomposed syllable and a trailing jamo", u"\uAC00\u11A8\uAC01\u11A8", {0, 2, 4}},
      {"a family of three joined by zero-width joiners", u"\U0001F468\u200D\U0001F469\u200D\U0001F467x", {0, 8, 9}},
      {"an emoji with a skin tone and a variation selector", u"\U0001F44D\U0001F3FD\u2764\uFE0F", {0, 4, 6}},
      {"two flags of regional indicators", u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {0, 4, 8}},
      {"three regional indicators: a flag and one alone", u"\U0001F1E9\U0001F1EA\U0001F1EB", {0, 4, 6}},
      {"a joiner after a letter joins no pictograph", u"a\u200D\U0001F469", {0, 2, 4}},
      {"CR LF, then a control", u"\r\n\u0001a", {0, 2, 3, 4}},
      {"a space takes a combining mark", u" \u0301a", {0, 2, 3}},
      {"a soft hyphen stands alone", u"a\u00ADb", {0, 1, 2, 3}},
      {"an Arabic number sign takes the digit after it", u"\u06001a", {0, 2, 3}},
      {"a Devanagari consonant and its vowel sign", u"\u0915\u093F\u0916", {0, 2, 3}},
      {"lone surrogates each stand alone",
       u"\xD83D"
       u"a"
       u"\xDE00",
       {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(AskedBoundaries(c.Text), c.Boundaries);
    EXPECT_EQ(ForwardBoundaries(c.Text), c.Boundaries);
  }
}

TEST(GraphemeClusters, TheBoundaryAtOrBeforeAPositionStartsItsCluster) {
  const WideString text = u"ab\u0301\U0001F468\u200D\U0001F469c";
  const auto length = static_cast<int32_t>(text.size());
  const int32_t expected[] = {0, 1, 1, 3, 3, 3, 3, 3, 8, 9};
  for (int32_t at = 0; at <= length; ++at)
    EXPECT_EQ(GraphemeBoundaryAtOrBefore(text.data(), length, at), expected[at]) << "at " << at;
}

// A lone surrogate (a byte of a name on disk that is no UTF-8) is a character of its own,
// which takes marks as a letter does.
TEST(GraphemeClusters, ALoneSurrogateTakesMarksAsALetterDoes) {
  const WideString text = u"a\xDC81\u0301\xDC82";
  EXPECT_EQ(AskedBoundaries(text), (std::vector<int32_t>{0, 1, 3, 4}));
  EXPECT_EQ(ForwardBoundaries(text), (std::vector<int32_t>{0, 1, 3, 4}));
}

// After a space, a cluster starts with anything but what a space carries (a combining
// mark, a joiner, a spacing vowel sign), as IsGraphemeBoundary says with the space before.
TEST(GraphemeClusters, ACharacterStartsAClusterAfterASpaceUnlessTheSpaceCarriesIt) {
  const struct {
    const char* What;
    WideString Text;
    bool Starts;
  } cases[] = {
      {"a letter", u"a", true},
      {"a Cyrillic letter", u"ж", true},
      {"an exclamation mark", u"!", true},
      {"a soft hyphen", u"\u00AD", true},
      {"a regional indicator", u"\U0001F1E9\U0001F1EA", true},
      {"a pictograph", u"\U0001F468", true},
      {"a combining acute", u"\u0301", false},
      {"a Cyrillic combining titlo", u"\u0483", false},
      {"a zero-width joiner", u"\u200D", false},
      {"a Devanagari vowel sign", u"\u093F", false},
      {"a skin tone", u"\U0001F3FD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const auto length = static_cast<int32_t>(c.Text.size());
    EXPECT_EQ(StartsClusterAfterSpace(c.Text.data(), length), c.Starts);
    const WideString spaced = u" " + c.Text;
    EXPECT_EQ(IsGraphemeBoundary(spaced.data(), length + 1, 1), c.Starts);
  }
}

TEST(GraphemeClusters, AgreesWithGraphemeBreakTest) {
  std::ifstream in(QF_TEST_SOURCE_DIR "/../third_party/unicode/auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(in) << "third_party/unicode/auxiliary/GraphemeBreakTest.txt is missing";
  int checked = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream tokens(line.substr(0, line.find('#')));
    std::string token;
    WideString text;
    std::vector<int32_t> expected;
    while (tokens >> token) {
      if (token == "\xC3\xB7") {  // a boundary before the next code point
        expected.push_back(static_cast<int32_t>(text.size()));
      } else if (token != "\xC3\x97") {
        const auto cp = static_cast<uint32_t>(std::stoul(token, nullptr, 16));
        if (cp > 0xFFFF) {
          text += HighSurrogateOf(cp);
          text += LowSurrogateOf(cp);
        } else {
          text += static_cast<WideChar>(cp);
        }
      }
    }
    SCOPED_TRACE(line);
    EXPECT_EQ(AskedBoundaries(text), expected);
    EXPECT_EQ(ForwardBoundaries(text), expected);
    ++checked;
  }
  EXPECT_GT(checked, 600);
}

}  // namespace
