#include <gtest/gtest.h>

#include "platform/base/FileSystemNames.h"
#include "platform/base/LastError.h"

TEST(FileSystemNames, BytesRoundTripThroughUtf16) {
  const struct {
    std::string Bytes;
    WideString Wide;
  } cases[] = {
      {"plain.fb2", u"plain.fb2"},
      {"\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0", u"\x041A\x043D\x0438\x0433\x0430"},
      {"\xF0\x9F\x93\x96", u"\xD83D\xDCD6"},
      {"a\xFF"
       "b",
       u"a\xDCFF"
       u"b"},
      {"\xC3", u"\xDCC3"},                      // truncated sequence
      {"\xC3\xC3\xA9", u"\xDCC3\x00E9"},        // a bad byte before a good sequence
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},  // an encoded surrogate is three bytes
      {"\xC0\xAF", u"\xDCC0\xDCAF"},            // overlong
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(FileSystemNameToWide(c.Bytes), c.Wide);
    std::string back;
    ASSERT_TRUE(WideToFileSystemName(c.Wide, back));
    EXPECT_EQ(back, c.Bytes);
  }
}

// How much of a name fits a count of the disk's bytes and of UTF-16 units: whole characters
// as a reader sees them only (a letter with its accents, a syllable of jamo, an emoji
// sequence, a flag), a pair of surrogates and an escaped byte as the bytes they stand for,
// a pair as two units. A first character that does not fit whole is cut between code
// points rather than lost.
TEST(FileSystemNames, ANameIsCutBetweenCharactersToFitItsBytesAndUnits) {
  constexpr size_t AnyUnits = 255;
  const struct {
    WideString Name;
    size_t MaxBytes;
    size_t MaxChars;
    size_t Chars;
  } cases[] = {
      {u"plain", 5, AnyUnits, 5},
      {u"plain", 3, AnyUnits, 3},
      {u"\x00E9\x00E9", 3, AnyUnits, 1},  // "éé": two bytes each
      {u"\x00E9\x00E9", 4, AnyUnits, 2},
      {u"a\x20AC", 3, AnyUnits, 1},  // "€" takes three
      {u"a\xD83D\xDE00"
       u"b",
       4, AnyUnits, 1},  // the emoji's pair stays whole: four bytes
      {u"a\xD83D\xDE00"
       u"b",
       5, AnyUnits, 3},
      {u"a\xDCFF\xDCFE", 2, AnyUnits, 2},  // an escaped byte is one byte
      {u"", 0, AnyUnits, 0},
      {u"abc", 0, AnyUnits, 0},
      {u"plain", 100, 3, 3},                // the units limit before the bytes'
      {u"\x00E9\x00E9\x00E9", 1530, 2, 2},  // bytes to spare (a FAT driver reports 1,530): the units cut
      {u"a\xD83D\xDE00"
       u"b",
       100, 2, 1},  // the pair stays whole: two units
      {u"a\xD83D\xDE00"
       u"b",
       100, 3, 3},
      {u"abc", 100, 0, 0},
      {u"ae\u0301", 3, AnyUnits, 1},             // the accent (two bytes) goes with its letter
      {u"ae\u0301", 100, 2, 1},                  // or the units cut
      {u"ae\u0301b", 4, AnyUnits, 3},            // both fit
      {u"a\u1112\u1161\u11AB", 9, AnyUnits, 1},  // a syllable of three jamo, three bytes each
      {u"a\u1112\u1161\u11AB", 10, AnyUnits, 4},
      {u"a\U0001F468\u200D\U0001F469\u200D\U0001F467", 14, AnyUnits, 1},  // a family: no joiner at the end
      {u"a\U0001F468\u200D\U0001F469\u200D\U0001F467", 19, AnyUnits, 9},
      {u"a\U0001F1FA\U0001F1E6\U0001F1E9\U0001F1EA", 12, AnyUnits, 5},  // two flags: one whole
      {u"a\U0001F1FA\U0001F1E6\U0001F1E9\U0001F1EA", 8, AnyUnits, 1},
      {u"e\u0301\u0301\u0301", 4, AnyUnits, 2},  // the first cluster alone, too long: its code points
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.MaxBytes << " bytes, " << c.MaxChars << " units");
    EXPECT_EQ(FileSystemNameCharsWithin(c.Name, c.MaxBytes, c.MaxChars), c.Chars);
    std::string bytes;
    ASSERT_TRUE(WideToFileSystemName(WideStringView(c.Name).substr(0, c.Chars), bytes));
    EXPECT_LE(bytes.size(), c.MaxBytes);
    EXPECT_LE(c.Chars, c.MaxChars);
  }
}

TEST(FileSystemNames, NamesNoDiskCanHoldAreRefused) {
  for (const WideString& name : {WideString(u"a\xD800"), WideString(u"\xDC7F"), WideString(u"a\0b", 3)}) {
    std::string bytes;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(WideToFileSystemName(name, bytes));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  }
}

TEST(FileSystemNames, AnsiNamesAreConvertedFromTheAnsiCodePage) {
  std::string bytes;
  ASSERT_TRUE(AnsiToFileSystemName("\xDF.txt", bytes));  // "Я" in 1251
  EXPECT_EQ(bytes, "\xD0\xAF.txt");
  EXPECT_FALSE(NameBytes(static_cast<const char*>(nullptr), bytes));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FileSystemNames, EveryShortByteStringSurvivesTheRoundTrip) {
  const auto roundTrips = [](const std::string& bytes) {
    std::string back;
    return WideToFileSystemName(FileSystemNameToWide(bytes), back) && back == bytes;
  };
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string bytes{static_cast<char>(first)};
      if (second != 0) bytes += static_cast<char>(second);
      ASSERT_TRUE(roundTrips(bytes)) << first << " " << second;
    }
  }
  // Longer runs of bytes from a fixed pseudo-random sequence, zero bytes left out.
  uint32_t state = 12345;
  for (int run = 0; run < 20000; ++run) {
    std::string bytes;
    for (int i = 0; i < 1 + run % 9; ++i) {
      state = state * 1103515245u + 12345u;
      bytes += static_cast<char>(1 + (state >> 16) % 255);
    }
    ASSERT_TRUE(roundTrips(bytes)) << testing::PrintToString(bytes);
  }
}
