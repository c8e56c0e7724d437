// What a write over a name takes away, and whether that is a given file, on disks that
// keep case and on disks that ignore it by tables of their own.
#include "platform/base/FileEntries.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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
// gives each spelling a node number of its own and folds letters by a table of its own
// (exFAT folds µ, ẞ, ſ and ı as its up-case table says; FAT's names here are made by
// mtools and found by fusefat in ASCII case alone). Another name, another file of the same
// size, and a file that is not there, stay other files.
TEST(FileEntries, NamesThatDifferInCaseAreOneFileOnADiskThatFoldsCase) {
  using TRow = std::tuple<const char*, const char*, bool>;
  const std::vector<TRow> common{
      {"b.wol", "B.WOL", true},
      {"B.wol", "B.WOL", true},
      {"B.WOL", "b.Wol", true},
      {"b.wol", "c.wol", false},
      {"sub/../b.wol", "B.WOL", true},
      {"SUB/d.wol", "sub/D.wol", true},
      {"sUB/D.WOL", "Sub/D.WOL", true},
      {"sub/d.wol", "b.wol", false},
      {"d.wol", "B.WOL", false},
      {"µbooks/e.wol", "µBooks/E.WOL", true},
      {"µBOOKS/E.wol", "µBooks/e.wol", true},
      {"µbooks/e.wol", "µBooks/f.wol", false},
      {"ẞDIR/G.wol", "ẞdir/g.WOL", true},
  };
  // exFAT alone holds names of those letters, and folds them as its table says.
  const std::vector<TRow> exFat{
      {"µbooks/µalpha.wol", "µBooks/µAlpha.wol", true},
      {"ſX/h.wol", "ſx/H.wol", true},
      {"ıY/I.WOL", "ıy/i.wol", true},
      {"ẞdir/ẞeta.wol", "ẞdir/ẞETA.wol", true},
      {"µbooks/µalpha.wol", "µBooks/µBeta.wol", false},
  };
  for (const TCaseFoldingFormat format : {TCaseFoldingFormat::FatThroughFuse, TCaseFoldingFormat::ExFatThroughFuse}) {
    SCOPED_TRACE(FormatName(format));
    const bool fat = format == TCaseFoldingFormat::FatThroughFuse;
    const TCaseFoldingDisk disk(format, fat ? std::vector<std::string>{"µBooks", "ẞdir"}
                                            : std::vector<std::string>{"µBooks", "ẞdir", "ſx", "ıy"});
    ASSERT_EQ(disk.Error(), "");
    std::filesystem::create_directory(disk / "Sub");
    WriteBytes(disk / "B.WOL", "a book named as a Wolf file");
    WriteBytes(disk / "C.WOL", "another file of its size...");
    WriteBytes(disk / "Sub/D.WOL", "a book in a folder");
    WriteBytes(disk / "µBooks/E.WOL", "a book in a folder of µ");
    WriteBytes(disk / "µBooks/F.WOL", "a book in a folder of m");
    WriteBytes(disk / "ẞdir/G.WOL", "a book in a folder of ẞ");
    std::vector<TRow> rows = common;
    if (!fat) {
      WriteBytes(disk / "µBooks/µAlpha.wol", "a book named with µ");
      WriteBytes(disk / "µBooks/µBeta.wol", "a book named with m");
      WriteBytes(disk / "ſx/H.WOL", "a book in a folder of ſ");
      WriteBytes(disk / "ıy/I.WOL", "a book in a folder of ı");
      WriteBytes(disk / "ẞdir/ẞeta.wol", "a book named with ẞ");
      rows.insert(rows.end(), exFat.begin(), exFat.end());
    }
    for (const TLinkWrite links : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink}) {
      for (const auto& [target, other, replaces] : rows) {
        SCOPED_TRACE(std::string(target) + " over " + other);
        EXPECT_EQ(ReplacesFile(disk / target, disk / other, links), replaces);
      }
    }
  }
}

// What a write over a name takes away: the only entry of a regular file, through a link or
// not as the write says. A link that gives way, a file other entries keep, a folder and
// nothing take nothing away.
TEST(FileEntries, AWriteTakesAwayOnlyTheSoleEntryOfARegularFile) {
  TempFolder folder;
  WriteBytes(folder / "book.wol", "seven b");
  WriteBytes(folder / "kept.wol", "kept by two");
  std::filesystem::create_hard_link(folder / "kept.wol", folder / "hard.wol");
  std::filesystem::create_symlink("book.wol", folder / "link.wol");
  std::filesystem::create_directory(folder / "sub");
  using TSize = std::optional<uint64_t>;
  for (const auto& [name, replaceLink, throughLink] :
       {std::tuple{"book.wol", TSize(7), TSize(7)}, std::tuple{"link.wol", TSize(), TSize(7)},
        std::tuple{"kept.wol", TSize(), TSize()}, std::tuple{"hard.wol", TSize(), TSize()},
        std::tuple{"sub", TSize(), TSize()}, std::tuple{"missing.wol", TSize(), TSize()}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReplacedFileBytes(folder / name, TLinkWrite::ReplaceLink), replaceLink);
    EXPECT_EQ(ReplacedFileBytes(folder / name, TLinkWrite::ThroughLink), throughLink);
  }
}
