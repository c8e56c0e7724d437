// Which file and which entry a name reaches, on disks that keep case and on disks that
// ignore it.
#include "platform/base/FileEntries.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "BindMount.h"
#include "CaseFoldingDisk.h"
#include "TempFolder.h"

// Which entry a replace of `target` reaches, through links or in their place: the file
// itself however the name spells its folder; never another hard link, another file, a
// name that reaches no file, or a name that differs in case on a disk that keeps case.
TEST(FileEntries, AReplaceReachesTheEntryItsNameLeadsTo) {
  TempFolder folder;
  WriteBytes(folder / "book.fb2", "book");
  WriteBytes(folder / "other.fb2", "other");
  WriteBytes(folder / "B.WOL", "a book named as a Wolf file");
  WriteBytes(folder / "B.wol", "another file");
  std::filesystem::create_directory(folder / "sub");
  std::filesystem::create_symlink(folder / "book.fb2", folder / "link.fb2");
  std::filesystem::create_symlink(folder / "missing.fb2", folder / "dangling.fb2");
  std::filesystem::create_hard_link(folder / "book.fb2", folder / "hard.fb2");
  std::filesystem::create_directory_symlink(folder.Path(), folder / "folder-link");
  struct TCase {
    const char* Target;
    const char* Other;
    bool ThroughLink;  // what a write through links replaces
    bool ReplaceLink;  // what a write in place of links replaces
  };
  for (const TCase& row : {
           TCase{"book.fb2", "book.fb2", true, true},
           TCase{"sub/../book.fb2", "book.fb2", true, true},
           TCase{"folder-link/book.fb2", "book.fb2", true, true},
           TCase{"link.fb2", "book.fb2", true, false},  // the link gives way, the book stays
           TCase{"book.fb2", "link.fb2", true, true},   // the book the link names
           TCase{"link.fb2", "link.fb2", true, true},   // the link that names the book
           TCase{"dangling.fb2", "book.fb2", false, false},
           TCase{"hard.fb2", "book.fb2", false, false},
           TCase{"other.fb2", "book.fb2", false, false},
           TCase{"missing.fb2", "book.fb2", false, false},
           TCase{"book.fb2", "missing.fb2", false, false},
           TCase{"sub", "book.fb2", false, false},
           TCase{"B.wol", "B.WOL", false, false},
           TCase{"b.wol", "B.WOL", false, false},
       }) {
    SCOPED_TRACE(std::string(row.Target) + " over " + row.Other);
    EXPECT_EQ(ReplacesFile(folder / row.Target, folder / row.Other, TLinkWrite::ThroughLink), row.ThroughLink);
    EXPECT_EQ(ReplacesFile(folder / row.Target, folder / row.Other, TLinkWrite::ReplaceLink), row.ReplaceLink);
  }
}

// On a disk that finds names without regard to case, "b.wol" is the file "B.WOL": a write
// to either replaces it, by any spelling of the name or of its folder, although the disk
// gives each spelling a node number of its own. Another name, and a file that is not
// there, stay other entries.
TEST(FileEntries, NamesThatDifferInCaseAreOneEntryOnADiskThatFoldsCase) {
  for (const TCaseFoldingFormat format : {TCaseFoldingFormat::FatThroughFuse, TCaseFoldingFormat::ExFatThroughFuse}) {
    SCOPED_TRACE(FormatName(format));
    const TCaseFoldingDisk disk(format);
    ASSERT_EQ(disk.Error(), "");
    std::filesystem::create_directory(disk / "Sub");
    WriteBytes(disk / "B.WOL", "a book named as a Wolf file");
    WriteBytes(disk / "C.WOL", "another file");
    WriteBytes(disk / "Sub/D.WOL", "a book in a folder");
    for (const TLinkWrite links : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink}) {
      for (const auto& [target, other, replaces] :
           {std::tuple{"b.wol", "B.WOL", true}, std::tuple{"B.wol", "B.WOL", true}, std::tuple{"B.WOL", "b.Wol", true},
            std::tuple{"b.wol", "c.wol", false}, std::tuple{"sub/../b.wol", "B.WOL", true},
            std::tuple{"SUB/d.wol", "sub/D.wol", true}, std::tuple{"sUB/D.WOL", "Sub/D.WOL", true},
            std::tuple{"sub/d.wol", "b.wol", false}, std::tuple{"d.wol", "B.WOL", false}}) {
        SCOPED_TRACE(std::string(target) + " over " + other);
        EXPECT_EQ(ReplacesFile(disk / target, disk / other, links), replaces);
      }
    }
  }
}

// A file's node is what the file system says it is, whatever road reaches it: a link to its
// folder, a bind mount of the folder, "..", "./" and "//" in the name. Through a link the
// node is the file it points to; without following it, the link's own. Another file, and a
// name that reaches nothing, are not that node.
TEST(FileEntries, AFileIsOneNodeByEveryRoad) {
  TempFolder root;
  const TFolderRoads roads(root.Path());
  ASSERT_EQ(roads.Error(), "");
  WriteBytes(root / "real/book.wol", "a book");
  WriteBytes(root / "real/other.wol", "another book");
  std::filesystem::create_symlink("book.wol", root / "real/link.wol");
  const std::optional<TFileNode> book = FileNodeOf(root / "real/book.wol", TLinkWrite::ReplaceLink);
  ASSERT_TRUE(book);
  for (const char* road : {"alias/book.wol", "bound/book.wol", "real/sub/../book.wol", "real/./book.wol",
                           "real//book.wol", "alias/sub/../book.wol"}) {
    SCOPED_TRACE(road);
    EXPECT_EQ(FileNodeOf(root / road, TLinkWrite::ReplaceLink), book);
    EXPECT_EQ(FileNodeOf(root / road, TLinkWrite::ThroughLink), book);
  }
  EXPECT_EQ(FileNodeOf(root / "real/link.wol", TLinkWrite::ThroughLink), book);
  EXPECT_NE(FileNodeOf(root / "real/link.wol", TLinkWrite::ReplaceLink), book);
  EXPECT_NE(FileNodeOf(root / "real/other.wol", TLinkWrite::ReplaceLink), book);
  EXPECT_EQ(FileNodeOf(root / "real/missing.wol", TLinkWrite::ReplaceLink), std::nullopt);
  EXPECT_EQ(FileNodeOf(root / "alias", TLinkWrite::ThroughLink), FileNodeOf(root / "bound", TLinkWrite::ThroughLink));
}

namespace {

std::optional<ino_t> RawNodeOf(const std::string& name) {
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0) return std::nullopt;
  return info.st_ino;
}

}  // namespace

// A name is spelled as its folders list it. On a disk that ignores case every spelling of a
// folder and of a file is the one the disk holds, and reaches one node, although the disk
// numbers each spelling apart (it is found to ignore case by a second look-up in the other
// case, which finds what the folder does not list). On a disk that keeps case, names that
// differ in case are other names, each kept as written: a folder spelled so reaches
// nothing, and a file so spelled is another file or none.
TEST(FileEntries, ANameIsSpelledAsItsFoldersListIt) {
  struct TCase {
    const char* Name;
    std::optional<TCaseFoldingFormat> Format;  // none: a temporary folder, which keeps case
    std::string Folder, File;                  // as written on the disk
    std::vector<std::string> Spellings;        // other spellings of Folder/File
  };
  const TCase cases[] = {
      {"FAT",
       TCaseFoldingFormat::FatThroughFuse,
       "Books",
       "Card.wol",
       {"books/card.wol", "BOOKS/CARD.WOL", "bOOKS/cARD.WOL"}},
      {"exFAT", TCaseFoldingFormat::ExFatThroughFuse, "Books", "Card.wol", {"books/card.wol", "BOOKS/CARD.WOL"}},
      {"exFAT, letters beyond ASCII",
       TCaseFoldingFormat::ExFatThroughFuse,
       "Été",
       "Ça.wol",
       {"été/ça.wol", "ÉTÉ/ÇA.WOL"}},
      {"a disk that keeps case", std::nullopt, "Books", "Card.wol", {"books/card.wol", "BOOKS/CARD.WOL"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::optional<TCaseFoldingDisk> disk;
    std::optional<TempFolder> folder;
    std::string root;
    if (c.Format) {
      disk.emplace(*c.Format);
      ASSERT_EQ(disk->Error(), "");
      root = disk->Path();
    } else {
      folder.emplace();
      root = folder->Path();
    }
    std::filesystem::create_directory(root + "/" + c.Folder);
    const std::string written = root + "/" + c.Folder + "/" + c.File;
    WriteBytes(written, "a book");
    const std::optional<TFileNode> node = FileNodeOf(written, TLinkWrite::ReplaceLink);
    ASSERT_TRUE(node);
    EXPECT_EQ(HeldName(written, TLinkWrite::ReplaceLink), written);
    for (const std::string& spelling : c.Spellings) {
      SCOPED_TRACE(spelling);
      const std::string name = root + "/" + spelling;
      const std::string folderName = name.substr(0, name.rfind('/'));
      if (c.Format) {
        EXPECT_NE(RawNodeOf(folderName), RawNodeOf(root + "/" + c.Folder)) << "the disk numbers spellings alike";
        for (const TLinkWrite links : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink}) {
          EXPECT_EQ(HeldName(name, links), written);
          EXPECT_EQ(FileNodeOf(name, links), node);
        }
        EXPECT_EQ(FileNodeOf(folderName, TLinkWrite::ThroughLink),
                  FileNodeOf(root + "/" + c.Folder, TLinkWrite::ThroughLink));
      } else {
        EXPECT_EQ(HeldName(name, TLinkWrite::ReplaceLink), std::nullopt);
        EXPECT_EQ(FileNodeOf(name, TLinkWrite::ReplaceLink), std::nullopt);
        const std::string otherFile = root + "/" + c.Folder + "/" + spelling.substr(spelling.rfind('/') + 1);
        EXPECT_EQ(HeldName(otherFile, TLinkWrite::ReplaceLink), otherFile);
        EXPECT_EQ(FileNodeOf(otherFile, TLinkWrite::ReplaceLink), std::nullopt);
        WriteBytes(otherFile, "another book");
        EXPECT_EQ(HeldName(otherFile, TLinkWrite::ReplaceLink), otherFile);
        EXPECT_NE(FileNodeOf(otherFile, TLinkWrite::ReplaceLink), node);
        std::filesystem::remove(otherFile);
      }
    }
  }
}

// A file removed and a new file that takes its node number are two files: the file
// system's handle (the node's generation) tells them apart, also within one tick of the
// clock that stamps birth times.
TEST(FileEntries, ANodeTakenAgainByANewFileIsAnotherFile) {
  TempFolder folder;
  WriteBytes(folder / "first.wol", "a book");
  const std::optional<TFileNode> first = FileNodeOf(folder / "first.wol", TLinkWrite::ReplaceLink);
  ASSERT_TRUE(first);
  std::filesystem::remove(folder / "first.wol");
  WriteBytes(folder / "second.wol", "another book");
  const std::optional<TFileNode> second = FileNodeOf(folder / "second.wol", TLinkWrite::ReplaceLink);
  ASSERT_TRUE(second);
  ASSERT_EQ(second->Node, first->Node) << "the disk gave the new file another number: nothing to tell apart";
  EXPECT_NE(second->Handle, "") << "the disk gives no handles";
  EXPECT_NE(second, first);
}
