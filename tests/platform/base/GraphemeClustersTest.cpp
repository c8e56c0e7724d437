// Grapheme clusters against Unicode's own test of the boundaries (GraphemeBreakTest.txt of
// Debian's unicode-data), and the clusters a reader of a name sees.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"

namespace {

// The clusters of a text, one after the other.
std::vector<WideString> ClustersOf(WideStringView text) {
  std::vector<WideString> clusters;
  for (size_t start = 0; start < text.size();) {
    const size_t end = GraphemeClusterEnd(text, start);
    clusters.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return clusters;
}

void AppendCodePoint(WideString& text, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    text += static_cast<WideChar>(codePoint);
  } else {
    text += HighSurrogateOf(codePoint);
    text += LowSurrogateOf(codePoint);
  }
}

}  // namespace

// Every line of the test: "÷ 0020 × 0308 ÷" says where a boundary lies (÷) and where none
// does (×). The clusters found are the ones between the line's "÷".
TEST(GraphemeClusters, AgreeWithUnicodesBoundaryTest) {
  std::ifstream in("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(in) << "GraphemeBreakTest.txt of unicode-data is missing (scripts/setup.sh)";
  int checked = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream tokens(line.substr(0, line.find('#')));
    std::string token;
    WideString text;
    std::vector<WideString> expected;
    while (tokens >> token) {
      if (token == "\xC3\xB7") {  // ÷
        if (!text.empty()) expected.emplace_back();
      } else if (token != "\xC3\x97") {  // ×
        const auto codePoint = static_cast<uint32_t>(std::stoul(token, nullptr, 16));
        if (expected.empty()) expected.emplace_back();
        AppendCodePoint(text, codePoint);
        AppendCodePoint(expected.back(), codePoint);
      }
    }
    if (!expected.empty() && expected.back().empty()) expected.pop_back();
    ++checked;
    EXPECT_EQ(ClustersOf(text), expected) << line;
  }
  EXPECT_GE(checked, 600);
}

// The clusters that a name cut for length must keep whole; a lone surrogate (a byte of a
// name on disk that is no UTF-8) is a character of its own, which takes marks as a letter
// does.
TEST(GraphemeClusters, KeepWhatAReaderSeesAsOneCharacter) {
  const struct {
    const char* Name;
    WideString Text;
    std::vector<WideString> Clusters;
  } cases[] = {
      {"a letter and its accent", u"e\u0301a", {u"e\u0301", u"a"}},
      {"two accents", u"a\u0323\u0302b", {u"a\u0323\u0302", u"b"}},
      {"a syllable of jamo L V T", u"\u1112\u1161\u11ABx", {u"\u1112\u1161\u11AB", u"x"}},
      {"a syllable LV and a final T", u"\uD55C\u11ABx", {u"\uD55C\u11AB", u"x"}},
      {"a family joined by ZWJ",
       u"\U0001F468\u200D\U0001F469\u200D\U0001F467!",
       {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"!"}},
      {"an emoji with a skin tone", u"\U0001F44D\U0001F3FD.", {u"\U0001F44D\U0001F3FD", u"."}},
      {"two flags", u"\U0001F1FA\U0001F1E6\U0001F1E9\U0001F1EA", {u"\U0001F1FA\U0001F1E6", u"\U0001F1E9\U0001F1EA"}},
      {"three regional indicators", u"\U0001F1FA\U0001F1E6\U0001F1E9", {u"\U0001F1FA\U0001F1E6", u"\U0001F1E9"}},
      {"a Devanagari letter and its vowel sign", u"\u0915\u093F\u0924", {u"\u0915\u093F", u"\u0924"}},
      {"CR LF", u"a\r\nb", {u"a", u"\r\n", u"b"}},
      {"a lone surrogate", u"a\xDC81\u0301\xDC82", {u"a", u"\xDC81\u0301", u"\xDC82"}},
      {"empty", u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ClustersOf(c.Text), c.Clusters);
  }
}
