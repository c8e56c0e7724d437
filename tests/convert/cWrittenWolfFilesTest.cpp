// The record of the Wolf files written, each with its book, against real folders and
// cards: a file is known by what it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  folder.Write("X_.wol", "two");
  EXPECT_EQ(written.BookIn(folder.Wide("X_.wol")), nullptr);

  folder.Write("x_.wol", "two");
  written.Add(folder.Wide("x_.wol"), two);
  EXPECT_EQ(*written.BookIn(folder.Wide("x_.wol")), two);
  // A file of the content written is that file, whatever its name: the same bytes are
  // nothing a write over them could lose of the book.
  EXPECT_EQ(*written.BookIn(folder.Wide("X_.wol")), two);

  // A file gone holds no book; nor does one someone wrote over since.
  std::filesystem::remove(folder / "x_.wol");
  EXPECT_EQ(written.BookIn(folder.Wide("x_.wol")), nullptr);
  folder.Write("X_.wol", "owt");
  EXPECT_EQ(written.BookIn(folder.Wide("X_.wol")), nullptr);

  folder.Write("x_.wol", "two");
  written.Clear();
  EXPECT_EQ(written.BookIn(folder.Wide("x_.wol")), nullptr);
}

// The file written is found by every road to it that the file system takes (a link to its
// folder, a bind mount, "..", "./", "//"), and where it went when it or its folder was
// renamed; a link to it, or a hard link made to it since (which keeps it when either name
// is written over), take nothing of it away. A book is the same book by any road to a
// file of its file's content and the same entry (a copy of it too); another content or
// another entry is another book.
TEST(WrittenWolfFiles, AFileIsFoundByEveryRoadAndWhereItWent) {
  TSchemeTestFolder root;
  const TFolderRoads roads(root.Path());
  ASSERT_EQ(roads.Error(), "");
  root.Write("real/x.wol", "the Wolf file");
  root.Write("real/one.zip", "one archive");
  root.Write("real/two.zip", "two archive");
  const TBookSource one{root.Wide("real/one.zip"), u"x.fb2"};
  TWrittenWolfFiles written;
  written.Add(root.Wide("real/x.wol"), one);
  for (const char* road :
       {"real/x.wol", "alias/x.wol", "bound/x.wol", "real/sub/../x.wol", "real/./x.wol", "real//x.wol"}) {
    SCOPED_TRACE(road);
    ASSERT_NE(written.BookIn(root.Wide(road)), nullptr);
    EXPECT_EQ(*written.BookIn(root.Wide(road)), one);
    EXPECT_TRUE(written.HoldsBook(root.Wide(road), one));
  }
  for (const char* archive : {"alias/one.zip", "bound/one.zip", "real/./one.zip"}) {
    SCOPED_TRACE(archive);
    EXPECT_EQ(written.OtherBookIn(root.Wide("alias/x.wol"), {root.Wide(archive), u"x.fb2"}), nullptr);
    EXPECT_TRUE(written.HoldsBook(root.Wide("alias/x.wol"), {root.Wide(archive), u"x.fb2"}));
  }
  const TBookSource* other = written.OtherBookIn(root.Wide("bound/x.wol"), {root.Wide("alias/two.zip"), u"x.fb2"});
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(*other, one);
  EXPECT_FALSE(written.HoldsBook(root.Wide("bound/x.wol"), {root.Wide("alias/two.zip"), u"x.fb2"}));
  EXPECT_NE(written.OtherBookIn(root.Wide("real/x.wol"), {root.Wide("real/one.zip"), u"sub/x.fb2"}), nullptr);
  // A copy of the archive holds the same book: writing its Wolf file over the first loses
  // nothing of it.
  root.Write("real/copy.zip", "one archive");
  EXPECT_TRUE(written.HoldsBook(root.Wide("real/x.wol"), {root.Wide("real/copy.zip"), u"x.fb2"}));

  std::filesystem::create_symlink("x.wol", root / "real/link.wol");
  EXPECT_EQ(written.BookIn(root.Wide("real/link.wol")), nullptr);
  std::filesystem::create_directory(root / "d1");
  std::filesystem::rename(root / "real/x.wol", root / "d1/y.wol");
  std::filesystem::rename(root / "real/one.zip", root / "d1/one.zip");
  std::filesystem::rename(root / "d1", root / "d2");
  ASSERT_NE(written.BookIn(root.Wide("d2/y.wol")), nullptr);
  EXPECT_EQ(written.OtherBookIn(root.Wide("d2/y.wol"), {root.Wide("d2/one.zip"), u"x.fb2"}), nullptr);
  std::filesystem::create_hard_link(root / "d2/y.wol", root / "d2/z.wol");
  EXPECT_EQ(written.BookIn(root.Wide("d2/z.wol")), nullptr);
  EXPECT_EQ(written.BookIn(root.Wide("d2/y.wol")), nullptr);
  std::filesystem::remove(root / "d2/y.wol");
  EXPECT_NE(written.BookIn(root.Wide("d2/z.wol")), nullptr);
}

// On a disk that ignores case by a table of its own, and numbers each spelling of a name
// apart (FAT and exFAT through FUSE), the file written is found by every spelling of its
// folder and its name, also with letters the disk folds as no rule of the program's would
// (µ, ẞ, ſ, ı on exFAT), and in its folder renamed; another name in another case is
// another file.
TEST(WrittenWolfFiles, AFileIsFoundByEverySpellingOnADiskThatIgnoresCase) {
  for (const TCaseFoldingFormat format : {TCaseFoldingFormat::FatThroughFuse, TCaseFoldingFormat::ExFatThroughFuse}) {
    SCOPED_TRACE(FormatName(format));
    const bool fat = format == TCaseFoldingFormat::FatThroughFuse;
    const TCaseFoldingDisk disk(format, {"µDir"});
    ASSERT_EQ(disk.Error(), "");
    // fusefat makes no name beyond ASCII: on FAT the book's name is plain.
    const std::string name = fat ? "x.wol" : "ſıµẞx.wol";
    WriteBytes(disk / ("µDir/" + name), "a file");
    WriteBytes(disk / "µDir/y.wol", "another file");
    const TBookSource one{FileSystemNameToWide(disk / "µDir/x.fb2"), u""};
    TWrittenWolfFiles written;
    written.Add(FileSystemNameToWide(disk / ("µDir/" + name)), one);
    const std::vector<std::string> spellings =
        fat ? std::vector<std::string>{"µDir/x.wol", "µDIR/x.wol", "µdir/X.WOL", "µdIR/x.Wol"}
            : std::vector<std::string>{"µDir/ſıµẞx.wol", "µDIR/ſıµẞX.WOL", "µdir/ſıµẞx.Wol"};
    for (const std::string& spelling : spellings) {
      SCOPED_TRACE(spelling);
      ASSERT_NE(written.BookIn(FileSystemNameToWide(disk / spelling)), nullptr);
      EXPECT_EQ(*written.BookIn(FileSystemNameToWide(disk / spelling)), one);
    }
    EXPECT_EQ(written.BookIn(FileSystemNameToWide(disk / "µDIR/Y.WOL")), nullptr);
    // (fusefat renames to no name beyond ASCII, and loses what a folder of such a name
    // holds when it renames it.)
    if (fat) continue;
    std::filesystem::rename(disk / "µDir", disk / "ẞd2");
    ASSERT_NE(written.BookIn(FileSystemNameToWide(disk / ("ẞD2/" + name))), nullptr);
    EXPECT_EQ(*written.BookIn(FileSystemNameToWide(disk / ("ẞD2/" + name))), one);
  }
}

TEST(WrittenWolfFiles, ABookIsNamedByItsFileOrItsEntryAndArchive) {
  EXPECT_EQ(ShownBook({u"/books/a\u202Eb.fb2", u""}), u"\"\u2066/\u2068books\u2069/\u2068a<U+202E>b.fb2\u2069\u2069\"");
  EXPECT_EQ(ShownBook({u"/books/one.zip", u"sub/x\u0001.fb2"}),
            u"\"\u2066\u2068sub\u2069/\u2068x<U+0001>.fb2\u2069\u2069\" in "
            u"\"\u2066/\u2068books\u2069/\u2068one.zip\u2069\u2069\"");
}
