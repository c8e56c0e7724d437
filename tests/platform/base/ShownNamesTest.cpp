// Names from outside as messages show them and as files made from them are named, and a
// message holding one as FriBidi (the reference implementation of the bidirectional
// algorithm) orders it on a line.
#include <gtest/gtest.h>

#include <fribidi.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "IsolatedNames.h"
#include "platform/base/ShownNames.h"
#include "platform/base/Surrogates.h"

namespace {

// The text's characters in the order a line shows them from left to right, in a paragraph
// of the given direction.
WideString VisualOrder(const WideString& text, FriBidiParType direction) {
  std::vector<FriBidiChar> logical;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t pair = SurrogatePairAt(text, i);
    logical.push_back(pair != 0 ? pair : text[i]);
    if (pair != 0) ++i;
  }
  std::vector<FriBidiChar> visual(logical.size());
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

// The text without the isolates that set names and their parts apart, which draw nothing.
WideString WithoutIsolates(const WideString& text) {
  WideString kept;
  for (const WideChar c : text)
    if (c != 0x2066 && c != 0x2068 && c != 0x2069) kept += c;
  return kept;
}

constexpr WideStringView Before = u"The ZIP archive is damaged: \"";
constexpr WideStringView After = u"\" fails its checksum (CRC).";

}  // namespace

TEST(ShownNames, EveryCharacterOfANameShowsInItsPlace) {
  const struct {
    const char* Name;
    WideString Raw;
    WideString Shown;  // between the isolates (a path's parts each between their own)
  } cases[] = {
      {"plain", u"/home/reader/books/War and Peace (1869).fb2", u"/home/reader/books/War and Peace (1869).fb2"},
      {"a path with controls in its parts and two slashes", u"books\u202E//a\u0001/b.fb2/",
       u"books<U+202E>//a<U+0001>/b.fb2/"},
      {"Cyrillic", u"Война и мир.fb2", u"Война и мир.fb2"},
      {"CJK and an emoji", u"日本語の本 📖.fb2", u"日本語の本 📖.fb2"},
      {"joiners that scripts need", u"می\u200Cخواهم", u"می\u200Cخواهم"},
      {"an emoji sequence, a selector and a flag", u"\U0001F468\u200D\U0001F469 \u2764\uFE0F \U0001F1FA\U0001F1E6",
       u"\U0001F468\u200D\U0001F469 \u2764\uFE0F \U0001F1FA\U0001F1E6"},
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
      {"Hangul fillers", u"\u115F\u1160\u3164\uFFA0.fb2", u"<U+115F><U+1160><U+3164><U+FFA0>.fb2"},
      {"the Mongolian vowel separator", u"a\u180Eb", u"a<U+180E>b"},
      {"tag characters", u"a\U000E0001\U000E0041\U000E007F", u"a<U+E0001><U+E0041><U+E007F>"},
      {"a byte that is no UTF-8",
       u"a\xDC81"
       u"b",
       u"a<U+DC81>b"},
      {"a lone high surrogate", u"a\xD83D", u"a<U+D83D>"},
      {"Hebrew", u"ספר.fb2", u"ספר.fb2"},
      {"Arabic with Arabic digits", u"كتاب ١٢.fb2", u"كتاب ١٢.fb2"},
      {"Hebrew and an override", u"ספר\u202E.fb2", u"ספר<U+202E>.fb2"},
      {"a right-to-left letter past the first plane", u"\xD802\xDD00.fb2", u"\xD802\xDD00.fb2"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ShownName(c.Raw), Isolated(c.Shown));
  }
}

// One rule for messages and for files: each character that a message writes as its code
// is "_" in the name of a file made from the name, and every other stays in both.
TEST(ShownNames, AFileNamedAfterANameKeepsWhatAMessageShows) {
  const uint32_t hidden[] = {
      0x0000,  0x0009,  0x001F,  0x007F,  0x0085,  0x009F,  0x00AD,  0x061C,  0x115F,  0x1160,  0x17B4,  0x17B5,
      0x180E,  0x200B,  0x200E,  0x200F,  0x2028,  0x2029,  0x202A,  0x202E,  0x2060,  0x2064,  0x2065,  0x2066,
      0x2069,  0x206A,  0x206F,  0x3164,  0xD800,  0xDC80,  0xDFFF,  0xFEFF,  0xFFA0,  0xFFF0,  0xFFF9,  0xFFFB,
      0x1BCA0, 0x1BCA3, 0x1D173, 0x1D17A, 0xE0000, 0xE0001, 0xE0020, 0xE0041, 0xE007F, 0xE00FF, 0xE01F0, 0xE0FFF,
  };
  const uint32_t kept[] = {
      0x0020, 0x00A0, 0x00E9, 0x0301, 0x034F, 0x05D0, 0x0915, 0x1100, 0x180B,  0x180D,  0x180F,  0x200C,  0x200D,
      0x2030, 0x2070, 0x2603, 0x3000, 0xAC00, 0xFE0F, 0xFFFC, 0xFFFD, 0x1F1E6, 0x1F600, 0xE0100, 0xE01EF, 0xF0000,
  };
  const auto text = [](uint32_t c) {
    return c < 0x10000 ? WideString(1, static_cast<WideChar>(c)) : WideString{HighSurrogateOf(c), LowSurrogateOf(c)};
  };
  for (const uint32_t c : hidden) {
    SCOPED_TRACE(testing::Message() << std::hex << c);
    EXPECT_TRUE(IsHiddenInName(c));
    char code[16];
    std::snprintf(code, sizeof code, "<U+%04X>", c);
    const WideString codeText(code, code + std::strlen(code));
    EXPECT_EQ(ShownName(u"a" + text(c) + u"b"), u"\u2068a" + codeText + u"b\u2069");
    EXPECT_EQ(NameForFile(u"a" + text(c) + u"b"), u"a_b");
  }
  for (const uint32_t c : kept) {
    SCOPED_TRACE(testing::Message() << std::hex << c);
    EXPECT_FALSE(IsHiddenInName(c));
    EXPECT_EQ(ShownName(u"a" + text(c) + u"b"), u"\u2068a" + text(c) + u"b\u2069");
    EXPECT_EQ(NameForFile(u"a" + text(c) + u"b"), u"a" + text(c) + u"b");
  }
}

// In a left-to-right sentence a name shown keeps the sentence's words in their places:
// one of left-to-right characters stands exactly as it is written (raw, its controls would
// turn its characters or the sentence's around), a right-to-left one between the
// sentence's words.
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
    const WideString shown = VisualOrder(sentence, FRIBIDI_PAR_LTR);
    EXPECT_TRUE(shown.starts_with(Before));
    EXPECT_TRUE(shown.ends_with(After));
    if (c.LeftToRight) {
      EXPECT_EQ(shown, sentence);
      const WideString raw = WideString(Before) + c.Raw + WideString(After);
      EXPECT_NE(VisualOrder(raw, FRIBIDI_PAR_LTR), raw) << "written raw, the name would stand as written too";
    }
  }
}

// In a right-to-left sentence (a Hebrew or an Arabic translation) a name of left-to-right
// letters, digits and punctuation stands exactly as it is written, however it begins or
// ends: raw, "1. intro.fb2" would show its number at its end. The sentence's words keep
// their places on both sides of it.
TEST(ShownNames, ANameStandsAsWrittenInARightToLeftSentence) {
  const WideString names[] = {u"1. intro.fb2", u"/books/2 - intro (1).fb2", u"book 12", u"a.fb2"};
  const struct {
    const char* Language;
    WideString Before, After;
  } sentences[] = {
      {"Hebrew", u"הקובץ \"", u"\" הומר."},
      {"Arabic", u"تم تحويل \"", u"\" بنجاح."},
  };
  for (const auto& sentence : sentences) {
    for (const WideString& name : names) {
      SCOPED_TRACE(testing::Message() << sentence.Language << ", name " << (&name - names));
      const WideString shown = VisualOrder(sentence.Before + ShownName(name) + sentence.After, FRIBIDI_PAR_RTL);
      // Right to left: the sentence's end stands at the line's left, its start at the right.
      EXPECT_TRUE(shown.starts_with(VisualOrder(sentence.After, FRIBIDI_PAR_RTL) + u"\u2069"));
      EXPECT_TRUE(shown.ends_with(ShownName(name).substr(0, 1) + VisualOrder(sentence.Before, FRIBIDI_PAR_RTL)));
      EXPECT_NE(WithoutIsolates(shown).find(name), WideString::npos);
    }
    const WideString raw = VisualOrder(sentence.Before + names[0] + sentence.After, FRIBIDI_PAR_RTL);
    EXPECT_EQ(raw.find(names[0]), WideString::npos) << "written raw, the name would stand as written too";
  }
}

// A path stands in the order of its parts from left to right, each part ordered as a text
// of its own, in a sentence of either direction: a right-to-left folder and a file whose
// name starts with a digit never read as another path ("/ספרים/1.fb2" as "/1/ספרים.fb2"),
// as they would with the whole path ordered as one text.
TEST(ShownNames, APathReadsPartByPartInItsOrder) {
  const struct {
    const char* Name;
    std::vector<WideString> Parts;  // between "/", the first empty for a full path
  } paths[] = {
      {"a Hebrew folder and a number", {u"", u"ספרים", u"1.fb2"}},
      {"a Hebrew folder and a number with words", {u"", u"home", u"ספרים", u"2 - intro.fb2"}},
      {"an Arabic folder and Arabic digits", {u"كتب", u"١٢.fb2"}},
      {"a Hebrew file in a Latin folder", {u"", u"books", u"ספר 3.fb2"}},
  };
  const struct {
    const char* Language;
    WideString Before, After;
    FriBidiParType Direction;
  } sentences[] = {
      {"English", WideString(Before), WideString(After), FRIBIDI_PAR_LTR},
      {"Hebrew", u"הקובץ \"", u"\" הומר.", FRIBIDI_PAR_RTL},
  };
  for (const auto& path : paths) {
    WideString name;
    WideString expected;  // each part as it reads alone, in the path's order
    for (size_t i = 0; i < path.Parts.size(); ++i) {
      if (i > 0) {
        name += u'/';
        expected += u'/';
      }
      name += path.Parts[i];
      expected += WithoutIsolates(VisualOrder(u"\u2068" + path.Parts[i] + u"\u2069", FRIBIDI_PAR_LTR));
    }
    for (const auto& sentence : sentences) {
      SCOPED_TRACE(testing::Message() << path.Name << ", " << sentence.Language);
      const WideString shown =
          WithoutIsolates(VisualOrder(sentence.Before + ShownName(name) + sentence.After, sentence.Direction));
      EXPECT_NE(shown.find(expected), WideString::npos);
    }
    SCOPED_TRACE(path.Name);
    const WideString whole = WithoutIsolates(
        VisualOrder(WideString(Before) + u"\u2068" + name + u"\u2069" + WideString(After), FRIBIDI_PAR_LTR));
    EXPECT_EQ(whole.find(expected), WideString::npos) << "ordered as one text, the path would read so too";
  }
}
