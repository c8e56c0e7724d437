// Names from outside as messages show them, and a message holding one as FriBidi (the
// reference implementation of the bidirectional algorithm) orders it on a line.
#include <gtest/gtest.h>

#include <fribidi.h>

#include <vector>

#include "platform/base/ShownNames.h"
#include "platform/base/Surrogates.h"

namespace {

// The text's characters in the order a left-to-right line shows them.
WideString VisualOrder(const WideString& text) {
  std::vector<FriBidiChar> logical;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t pair = SurrogatePairAt(text, i);
    logical.push_back(pair != 0 ? pair : text[i]);
    if (pair != 0) ++i;
  }
  std::vector<FriBidiChar> visual(logical.size());
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  EXPECT_TRUE(fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction, visual.data(),
                              nullptr, nullptr, nullptr));
  WideString shown;
  for (const FriBidiChar c : visual) {
    if (c >= 0x10000) {
      shown += HighSurrogateOf(c);
      shown += LowSurrogateOf(c);
    } else {
      shown += static_cast<WideChar>(c);
    }
  }
  return shown;
}

constexpr WideStringView Before = u"The ZIP archive is damaged: \"";
constexpr WideStringView After = u"\" fails its checksum (CRC).";

}  // namespace

TEST(ShownNames, EveryCharacterOfANameShowsInItsPlace) {
  const struct {
    const char* Name;
    WideString Raw;
    WideString Shown;
  } cases[] = {
      {"plain", u"/home/reader/books/War and Peace (1869).fb2", u"/home/reader/books/War and Peace (1869).fb2"},
      {"Cyrillic", u"Война и мир.fb2", u"Война и мир.fb2"},
      {"CJK and an emoji", u"日本語の本 📖.fb2", u"日本語の本 📖.fb2"},
      {"joiners that scripts need", u"می\u200Cخواهم", u"\u2068می\u200Cخواهم\u2069"},
      {"a right-to-left override", u"book\u202Etxt.exe\u202C.fb2", u"book<U+202E>txt.exe<U+202C>.fb2"},
      {"isolates left open", u"a\u2067b\u2066c\u2068d", u"a<U+2067>b<U+2066>c<U+2068>d"},
      {"a closing isolate", u"x\u2069y", u"x<U+2069>y"},
      {"marks and embeddings", u"\u200E\u200F\u061C\u202A\u202B\u202D",
       u"<U+200E><U+200F><U+061C><U+202A><U+202B><U+202D>"},
      {"a NUL", WideString(u"victim.txt\0.fb2", 15), u"victim.txt<U+0000>.fb2"},
      {"a tab, an escape and DEL",
       u"tab\tesc\x1B"
       u"del\x7F.fb2",
       u"tab<U+0009>esc<U+001B>del<U+007F>.fb2"},
      {"line breaks", u"one\r\ntwo\u2028three\u2029four\u0085",
       u"one<U+000D><U+000A>two<U+2028>three<U+2029>four<U+0085>"},
      {"invisible characters", u"a\u00ADb\u200Bc\u2060d\uFEFFe", u"a<U+00AD>b<U+200B>c<U+2060>d<U+FEFF>e"},
      {"a byte that is no UTF-8",
       u"a\xDC81"
       u"b",
       u"a<U+DC81>b"},
      {"a lone high surrogate", u"a\xD83D", u"a<U+D83D>"},
      {"Hebrew", u"ספר.fb2", u"\u2068ספר.fb2\u2069"},
      {"Arabic with Arabic digits", u"كتاب ١٢.fb2", u"\u2068كتاب ١٢.fb2\u2069"},
      {"Hebrew and an override", u"ספר\u202E.fb2", u"\u2068ספר<U+202E>.fb2\u2069"},
      {"a right-to-left letter past the first plane", u"\xD802\xDD00.fb2", u"\u2068\xD802\xDD00.fb2\u2069"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ShownName(c.Raw), c.Shown);
  }
}

// In a left-to-right sentence a name shown keeps the sentence's words in their places: one of
// left-to-right characters stands exactly as it is written (raw, its controls would turn
// its characters or the sentence's around), a right-to-left one between the sentence's
// words.
TEST(ShownNames, ANameShownInASentenceMovesNoWordOfIt) {
  const struct {
    const char* Name;
    WideString Raw;
    bool LeftToRight;  // the shown name stands as written
  } cases[] = {
      {"a right-to-left override", u"book\u202Etxt.exe\u202C.fb2", true},
      {"an override left open", u"book\u202Etxt.exe.fb2", true},
      {"an isolate left open", u"a\u2067b.fb2", true},
      {"an embedding and a NUL", WideString(u"\u202B!x\0y\u202C.fb2", 10), true},
      {"Hebrew", u"ספר 2.fb2", false},
      {"Hebrew and an override", u"ספר\u202Eabc.fb2", false},
      {"Arabic digits first", u"١٢ abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const WideString sentence = WideString(Before) + ShownName(c.Raw) + WideString(After);
    const WideString shown = VisualOrder(sentence);
    EXPECT_TRUE(shown.starts_with(Before));
    EXPECT_TRUE(shown.ends_with(After));
    if (c.LeftToRight) {
      EXPECT_EQ(shown, sentence);
      const WideString raw = WideString(Before) + c.Raw + WideString(After);
      EXPECT_NE(VisualOrder(raw), raw) << "written raw, the name would stand as written too";
    }
  }
}
