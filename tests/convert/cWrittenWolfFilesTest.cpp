// The record of the Wolf files written, each with its book, against a real folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/SchemeTestFolder.h"
#include "convert/cWrittenWolfFiles.h"

TEST(WrittenWolfFiles, AFileIsFoundWithTheBookLastWrittenToIt) {
  TSchemeTestFolder folder;
  const TBookSource one{folder.Wide("one.zip"), u"x\u0001.fb2"};
  const TBookSource two{folder.Wide("two.zip"), u"x\u0002.fb2"};
  TWrittenWolfFiles written;
  EXPECT_EQ(written.BookIn(folder.Wide("x_.wol")), nullptr);

  folder.Write("x_.wol", "one");
  written.Add(folder.Wide("x_.wol"), one);
  ASSERT_NE(written.BookIn(folder.Wide("x_.wol")), nullptr);
  EXPECT_EQ(*written.BookIn(folder.Wide("x_.wol")), one);
  // Another spelling of the same name, through the folder's parent.
  ASSERT_NE(written.BookIn(folder.Wide("../" + std::filesystem::path(folder.Path()).filename().string() + "/x_.wol")),
            nullptr);
  // Names that differ in case are two files on a disk that keeps case.
  folder.Write("X_.wol", "other");
  EXPECT_EQ(written.BookIn(folder.Wide("X_.wol")), nullptr);

  written.Add(folder.Wide("x_.wol"), two);
  EXPECT_EQ(*written.BookIn(folder.Wide("x_.wol")), two);
  EXPECT_EQ(written.BookIn(folder.Wide("X_.wol")), nullptr);

  // A file gone holds no book.
  std::filesystem::remove(folder / "x_.wol");
  EXPECT_EQ(written.BookIn(folder.Wide("x_.wol")), nullptr);

  folder.Write("x_.wol", "again");
  written.Clear();
  EXPECT_EQ(written.BookIn(folder.Wide("x_.wol")), nullptr);
}

TEST(WrittenWolfFiles, ABookIsNamedByItsFileOrItsEntryAndArchive) {
  EXPECT_EQ(ShownBook({u"/books/a\u202Eb.fb2", u""}), u"\"\u2068/books/a<U+202E>b.fb2\u2069\"");
  EXPECT_EQ(ShownBook({u"/books/one.zip", u"sub/x\u0001.fb2"}),
            u"\"\u2068sub/x<U+0001>.fb2\u2069\" in \"\u2068/books/one.zip\u2069\"");
}
