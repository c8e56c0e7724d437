// The record of the Wolf files written, each with its book, against a real folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/SchemeTestFolder.h"
#include "convert/cWrittenWolfFiles.h"
#include "platform/base/BindMount.h"
#include "platform/base/CaseFoldingDisk.h"
#include "platform/base/FileSystemNames.h"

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

// The file written is found by every road to its folder that the file system takes for
// that folder (a link, a bind mount, "..", "./", "//"), and still after someone put another
// file under its name; another hard link to it is another entry. A book is the same book by
// any road to its file, another book by another file or another entry.
TEST(WrittenWolfFiles, AFileIsFoundByEveryRoadToItsFolder) {
  TSchemeTestFolder root;
  const TFolderRoads roads(root.Path());
  ASSERT_EQ(roads.Error(), "");
  for (const char* file : {"real/x.wol", "real/one.zip", "real/two.zip"}) root.Write(file, "a file");
  const TBookSource one{root.Wide("real/one.zip"), u"x.fb2"};
  TWrittenWolfFiles written;
  written.Add(root.Wide("real/x.wol"), one);
  for (const char* road :
       {"real/x.wol", "alias/x.wol", "bound/x.wol", "real/sub/../x.wol", "real/./x.wol", "real//x.wol"}) {
    SCOPED_TRACE(road);
    ASSERT_NE(written.BookIn(root.Wide(road)), nullptr);
    EXPECT_EQ(*written.BookIn(root.Wide(road)), one);
  }
  // The same book by another road to its archive; another archive, another entry.
  for (const char* archive : {"alias/one.zip", "bound/one.zip", "real/./one.zip"})
    EXPECT_EQ(written.OtherBookIn(root.Wide("alias/x.wol"), {root.Wide(archive), u"x.fb2"}), nullptr) << archive;
  const TBookSource* other = written.OtherBookIn(root.Wide("bound/x.wol"), {root.Wide("alias/two.zip"), u"x.fb2"});
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(*other, one);
  EXPECT_NE(written.OtherBookIn(root.Wide("real/x.wol"), {root.Wide("real/one.zip"), u"sub/x.fb2"}), nullptr);

  std::filesystem::create_hard_link(root / "real/x.wol", root / "real/hard.wol");
  EXPECT_EQ(written.BookIn(root.Wide("real/hard.wol")), nullptr);
  std::filesystem::remove(root / "real/x.wol");
  root.Write("real/x.wol", "another file put in its place");
  ASSERT_NE(written.BookIn(root.Wide("bound/x.wol")), nullptr);
  EXPECT_EQ(*written.BookIn(root.Wide("bound/x.wol")), one);
}

// A file written is known by what it is, not by the name it had: renamed, or in a folder
// renamed, it is still the book's file while it is its only entry, and a hard link made to
// it since is another entry. Its book is known so too: the archive read again from the
// renamed folder is the same book. A file that takes the node number of a file removed is
// another file.
TEST(WrittenWolfFiles, AFileIsFoundWhereItWentWhenRenamed) {
  TSchemeTestFolder root;
  std::filesystem::create_directory(root / "d1");
  for (const char* file : {"d1/x.wol", "d1/one.zip", "d1/two.zip"}) root.Write(file, "a file");
  const TBookSource one{root.Wide("d1/one.zip"), u"x.fb2"};
  TWrittenWolfFiles written;
  written.Add(root.Wide("d1/x.wol"), one);
  std::filesystem::rename(root / "d1", root / "d2");
  ASSERT_NE(written.BookIn(root.Wide("d2/x.wol")), nullptr);
  EXPECT_EQ(*written.BookIn(root.Wide("d2/x.wol")), one);
  EXPECT_EQ(written.OtherBookIn(root.Wide("d2/x.wol"), {root.Wide("d2/one.zip"), u"x.fb2"}), nullptr);
  EXPECT_NE(written.OtherBookIn(root.Wide("d2/x.wol"), {root.Wide("d2/two.zip"), u"x.fb2"}), nullptr);
  std::filesystem::rename(root / "d2/x.wol", root / "d2/y.wol");
  ASSERT_NE(written.BookIn(root.Wide("d2/y.wol")), nullptr);
  EXPECT_EQ(*written.BookIn(root.Wide("d2/y.wol")), one);
  std::filesystem::create_hard_link(root / "d2/y.wol", root / "d2/z.wol");
  EXPECT_EQ(written.BookIn(root.Wide("d2/z.wol")), nullptr);
  EXPECT_EQ(written.BookIn(root.Wide("d2/y.wol")), nullptr);

  std::filesystem::remove(root / "d2/y.wol");
  std::filesystem::remove(root / "d2/z.wol");
  root.Write("d2/other.wol", "a file of its own");
  EXPECT_EQ(written.BookIn(root.Wide("d2/other.wol")), nullptr);
}

// On a disk that ignores case, and numbers each spelling of a name apart (FAT and exFAT
// through FUSE), the file written is found by every spelling of its folder and its name,
// and in its folder renamed; another name in another case is another file.
TEST(WrittenWolfFiles, AFileIsFoundByEverySpellingOnADiskThatIgnoresCase) {
  for (const TCaseFoldingFormat format : {TCaseFoldingFormat::FatThroughFuse, TCaseFoldingFormat::ExFatThroughFuse}) {
    SCOPED_TRACE(FormatName(format));
    const TCaseFoldingDisk disk(format);
    ASSERT_EQ(disk.Error(), "");
    std::filesystem::create_directory(disk / "dir");
    WriteBytes(disk / "dir/x.wol", "a file");
    WriteBytes(disk / "dir/y.wol", "another file");
    const TBookSource one{FileSystemNameToWide(disk / "dir/x.fb2"), u""};
    TWrittenWolfFiles written;
    written.Add(FileSystemNameToWide(disk / "dir/x.wol"), one);
    for (const char* spelling : {"dir/x.wol", "DIR/x.wol", "Dir/X.WOL", "dIR/x.Wol"}) {
      SCOPED_TRACE(spelling);
      ASSERT_NE(written.BookIn(FileSystemNameToWide(disk / spelling)), nullptr);
      EXPECT_EQ(*written.BookIn(FileSystemNameToWide(disk / spelling)), one);
    }
    EXPECT_EQ(written.BookIn(FileSystemNameToWide(disk / "DIR/Y.WOL")), nullptr);
    // (fusefat finds no file below a renamed folder spelt in another case.)
    std::filesystem::rename(disk / "dir", disk / "d2");
    ASSERT_NE(written.BookIn(FileSystemNameToWide(disk / "d2/x.wol")), nullptr);
    EXPECT_EQ(*written.BookIn(FileSystemNameToWide(disk / "d2/x.wol")), one);
  }
}

TEST(WrittenWolfFiles, ABookIsNamedByItsFileOrItsEntryAndArchive) {
  EXPECT_EQ(ShownBook({u"/books/a\u202Eb.fb2", u""}), u"\"\u2066/\u2068books\u2069/\u2068a<U+202E>b.fb2\u2069\u2069\"");
  EXPECT_EQ(ShownBook({u"/books/one.zip", u"sub/x\u0001.fb2"}),
            u"\"\u2066\u2068sub\u2069/\u2068x<U+0001>.fb2\u2069\u2069\" in "
            u"\"\u2066/\u2068books\u2069/\u2068one.zip\u2069\u2069\"");
}
