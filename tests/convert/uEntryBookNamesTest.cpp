// The name a book from an archive entry gets beside its archive, for the counts of bytes a
// file system reports for its names: the kernel's FAT and exFAT drivers report 1,530 (255
// UTF-16 units of up to 6 bytes each), ext4 and most others 255.
#include <gtest/gtest.h>

#include <string>

#include "convert/uEntryBookNames.h"
#include "platform/base/DiskQueries.h"
#include "platform/base/FileSystemNames.h"

namespace {

WideString RepeatedText(WideStringView text, size_t count) {
  WideString repeated;
  for (size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

}  // namespace

TEST(EntryBookNames, ALongNameIsCutToTheBytesAndTheUnitsOfItsDisk) {
  const WideString archive = u"/cards/reader/books.zip";
  const WideString emoji = u"\xD83D\xDE00";  // two units, four bytes
  const struct {
    const char* Name;
    WideString Entry;
    size_t LongestBytes;
    WideString Book;
  } cases[] = {
      {"300 letters, FAT", RepeatedText(u"a", 300) + u".fb2", 1530, RepeatedText(u"a", 251) + u".fb2"},
      {"300 letters of two bytes, FAT", RepeatedText(u"é", 300) + u".fb2", 1530, RepeatedText(u"é", 251) + u".fb2"},
      {"300 letters of three bytes, FAT", RepeatedText(u"語", 300) + u".fb2", 1530, RepeatedText(u"語", 251) + u".fb2"},
      // 251 units would end inside a pair.
      {"300 emoji, FAT", RepeatedText(emoji, 300) + u".fb2", 1530, RepeatedText(emoji, 125) + u".fb2"},
      {"a letter and 300 emoji, FAT", u"a" + RepeatedText(emoji, 300) + u".fb2", 1530,
       u"a" + RepeatedText(emoji, 125) + u".fb2"},
      {"251 letters, FAT", RepeatedText(u"a", 251) + u".fb2", 1530, RepeatedText(u"a", 251) + u".fb2"},
      {"252 letters, FAT", RepeatedText(u"a", 252) + u".fb2", 1530, RepeatedText(u"a", 251) + u".fb2"},
      {"300 letters, 255 bytes", RepeatedText(u"a", 300) + u".fb2", 255, RepeatedText(u"a", 251) + u".fb2"},
      {"300 letters of two bytes, 255 bytes", RepeatedText(u"é", 300) + u".fb2", 255,
       RepeatedText(u"é", 125) + u".fb2"},
      {"a short name, FAT", u"sub/Book.FB2", 1530, u"Book.FB2"},
      {"controls, FAT", u"x\u0001y\u202E.fb2", 1530, u"x_y_.fb2"},
      {"tags, fillers and invisible characters, FAT", u"x\U000E0041\u3164\u180E\u00AD\u2028y.fb2", 1530,
       u"x_____y.fb2"},
      // The cut falls between what a reader sees as characters.
      {"an accent across the cut, FAT", RepeatedText(u"a", 250) + u"e\u0301.fb2", 1530,
       RepeatedText(u"a", 250) + u".fb2"},
      {"jamo across the cut, 255 bytes", RepeatedText(u"a", 245) + u"\u1112\u1161\u11AB.fb2", 255,
       RepeatedText(u"a", 245) + u".fb2"},
      {"a family across the cut, 255 bytes", RepeatedText(u"a", 244) + u"\U0001F468\u200D\U0001F469.fb2", 255,
       RepeatedText(u"a", 244) + u".fb2"},
      {"flags across the cut, FAT", RepeatedText(u"a", 246) + u"\U0001F1FA\U0001F1E6\U0001F1E9\U0001F1EA.fb2", 1530,
       RepeatedText(u"a", 246) + u"\U0001F1FA\U0001F1E6.fb2"},
      {"the extension alone", u"sub/.fb2", 1530, u"books.fb2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const WideString book = BookNameBesideArchive(c.Entry, archive, c.LongestBytes);
    EXPECT_EQ(book, c.Book);
    EXPECT_LE(book.size(), LongestNameChars);
    std::string bytes;
    ASSERT_TRUE(WideToFileSystemName(book, bytes));
    EXPECT_LE(bytes.size(), c.LongestBytes);
  }
}

// A book file's Wolf file takes ".wol" for the book's extension, or after a name without
// one, and is cut before it by the rule that cuts an entry's name: a book named by 255
// letters and no extension, which ".wol" would take beyond the disk's limit, gets 251 of
// them.
TEST(EntryBookNames, ABookFilesWolfNameIsCutAsAnEntrysIs) {
  const struct {
    const char* Name;
    WideString Book;
    size_t LongestBytes;
    WideString Wolf;
  } cases[] = {
      {"an extension", u"Book.FB2", 255, u"Book.wol"},
      {"no extension", u"Book", 255, u"Book.wol"},
      {"255 letters, no extension", RepeatedText(u"a", 255), 255, RepeatedText(u"a", 251) + u".wol"},
      {"253 letters and a short extension", RepeatedText(u"a", 253) + u".z", 255, RepeatedText(u"a", 251) + u".wol"},
      {"255 letters, no extension, FAT", RepeatedText(u"a", 255), 1530, RepeatedText(u"a", 251) + u".wol"},
      {"125 letters of two bytes and an accented e across the cut", RepeatedText(u"é", 125) + u"e\u0301", 255,
       RepeatedText(u"é", 125) + u".wol"},
      {"a control", u"x\u202Ey.fb2", 255, u"x_y.wol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const WideString wolf = WolfNameOfBook(c.Book, c.LongestBytes);
    EXPECT_EQ(wolf, c.Wolf);
    std::string bytes;
    ASSERT_TRUE(WideToFileSystemName(wolf, bytes));
    EXPECT_LE(bytes.size(), c.LongestBytes);
    EXPECT_LE(wolf.size(), LongestNameChars);
  }
}
