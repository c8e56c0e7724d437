// The zip road of the driver with archives that real tools make: entry names that climb out
// of the archive's folder or name other folders (Python's zipfile writes them as given;
// Debian's zip stores folders and 8-bit names), and sound archives beyond a reading limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "archive/ArLimitCases.h"
#include "convert/ConvertTestBooks.h"
#include "convert/NameCharacters.h"
#include "convert/cFB2WolConvertor.h"
#include "platform/base/CaseFoldingDisk.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/IsolatedNames.h"
#include "platform/base/RoadsToOneFolder.h"

namespace {

const std::string EntryBook = TestFB2("Zip Book", "<section><title><p>One</p></title><p>Text</p></section>");
// Another book, for a second archive whose entry comes out as the first one's Wolf file: a
// copy of the first archive would be the same book.
const std::string OtherEntryBook =
    TestFB2("Other Zip Book", "<section><title><p>Two</p></title><p>Other text</p></section>");

bool IsBookName(const std::string& name) { return name.size() >= 4 && name.substr(name.size() - 4) == ".fb2"; }

// Every file below the folder, by its path relative to it.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.insert(std::filesystem::relative(entry.path(), folder).string());
  return files;
}

// A zip of the named entries at path: the book under the names ending in ".fb2", a letter
// under the others (nothing under a folder's name). Python's zipfile stores the names as
// given; Debian's zip stores files made under those names in a scratch folder.
bool WriteZipOfNames(const std::string& path, const std::vector<std::string>& names, bool debianZip) {
  if (!debianZip) {
    std::vector<TZipEntry> entries;
    for (const std::string& name : names)
      entries.push_back({name, IsBookName(name) ? EntryBook : name.ends_with("/") ? "" : "a letter", true});
    return WriteTestZip(path, entries);
  }
  TempFolder scratch;
  std::string command = "cd '" + scratch.Path() + "' && zip -X -q '" + path + "'";
  for (const std::string& name : names) {
    std::filesystem::create_directories(std::filesystem::path(scratch / name).parent_path());
    WriteBytes(scratch / name, IsBookName(name) ? EntryBook : "a letter");
    command += " '" + name + "'";
  }
  std::string output;
  return RunPeer(command, "", output);
}

// Loads the archive while the archive reader's defaults are limits: the book loads when
// refusal is empty; else the load raises the limit's exception with that message (no other
// refusal) and leaves the driver empty.
void ExpectLoadUnderLimits(const WideString& archive, const TArLimits& limits, const AnsiString& refusal) {
  const TArLimitsOverride narrowed(limits);
  TFB2WolConvertor driver;
  if (refusal.empty()) {
    driver.LoadBook(archive);
    EXPECT_TRUE(driver.HasBook());
    return;
  }
  try {
    driver.LoadBook(archive);
    ADD_FAILURE() << "loaded";
  } catch (const EArLimitExceeded& e) {
    EXPECT_EQ(e.Message(), refusal);
  } catch (const Exception& e) {
    ADD_FAILURE() << "refused as " << e.Message();
  }
  EXPECT_FALSE(driver.HasBook());
  EXPECT_TRUE(driver.FileName.empty());
}

}  // namespace

// Whatever folders an entry's name names (parent folders, a root, a drive, the other
// slash), the Wolf file written under the default name lies beside the archive, named
// after the entry's own name; nothing is written anywhere else.
TEST(FB2WolConvertorZip, TheDefaultWolfFileLiesBesideTheArchive) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Entries;
    bool DebianZip;
    std::string Wolf;  // the file expected beside the archive
  };
  const std::vector<TCase> cases = {
      {"parent folders", {"../../slipped.fb2"}, false, "slipped.wol"},
      {"a root", {"/tmp/rooted.fb2"}, false, "rooted.wol"},
      {"parent folders and a root", {"/abs/first.fb2", "../second.fb2"}, false, "first.wol"},
      {"backslashes", {"..\\..\\back.fb2"}, false, "back.wol"},
      {"a drive", {"C:\\drive.fb2"}, false, "drive.wol"},
      {"entries of parent folders alone first",
       {"../", "..", "sub/../../", "sub/../../../deep.fb2"},
       false,
       "deep.wol"},
      {"no name before the extension", {"../.fb2"}, false, "book.wol"},
      {"only the extension, in a folder", {"sub/.fb2"}, true, "book.wol"},
      {"folders of the archive", {"notes.txt", "sub/dir/inner.fb2"}, true, "inner.wol"},
      // "Книга" in Windows-1251, the 8-bit names the driver reads, written in UTF-8 on disk.
      {"an 8-bit name", {"\xCA\xED\xE8\xE3\xE0.fb2"}, true, "\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0.wol"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSchemeTestFolder root;
    std::filesystem::create_directories(root / "a/b");
    ASSERT_TRUE(WriteZipOfNames(root / "a/b/book.zip", c.Entries, c.DebianZip));
    TFB2WolConvertor driver;
    driver.LoadBook(root.Wide("a/b/book.zip"));
    driver.ConvertBook();
    driver.SaveWolf(u"");
    EXPECT_EQ(FilesBelow(root.Path()), (std::set<std::string>{"a/b/book.zip", "a/b/" + c.Wolf}));
    if (root.Exists("a/b/" + c.Wolf)) {
      EXPECT_FALSE(ReadWolfFile(root, "a/b/" + c.Wolf).Images.empty());
    }
  }
}

// A sound archive at a reading limit loads; one past it is refused with the archive
// reader's exception, whose message names the limit and its value, and the driver is left
// empty.
TEST(FB2WolConvertorZip, AnArchiveBeyondAReadingLimitSaysWhichLimit) {
  TSchemeTestFolder folder;
  ASSERT_TRUE(WriteZipOfNames(folder / "book.zip", LimitCaseEntries, true));
  for (const TArLimitCase& c : LimitCases) {
    SCOPED_TRACE(c.Name);
    ExpectLoadUnderLimits(folder.Wide("book.zip"), c.Limits(), c.Refusal);
  }
}

// An entry refused by an extraction limit (its size, its expansion ratio) is no damaged
// entry either: the load raises the limit's exception, which names the limit and its value,
// and leaves the driver empty.
TEST(FB2WolConvertorZip, ABookBeyondAnExtractionLimitSaysWhichLimit) {
  TSchemeTestFolder folder;
  ASSERT_TRUE(WriteZipOfNames(folder / "book.zip", {"book.fb2"}, true));
  const struct {
    const char* Name;
    TArLimits Limits;
    AnsiString Refusal;  // empty: read
  } cases[] = {
      {"the size limit at the book's size", {.MaxExpandedBytes = int64_t(EntryBook.size())}, ""},
      {"the size limit a byte below",
       {.MaxExpandedBytes = int64_t(EntryBook.size()) - 1},
       "The archive reader's size limit refuses the entry: it expands to more than " +
           std::to_string(EntryBook.size() - 1) + " bytes"},
      {"an expansion ratio of one",
       {.MaxRatio = 1, .RatioFreeBytes = 0},
       "The archive reader's expansion ratio limit refuses the entry: it expands to more than 1 times its compressed "
       "size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectLoadUnderLimits(folder.Wide("book.zip"), c.Limits, c.Refusal);
  }
}

namespace {

// How a peer wrote an entry's name.
enum class TNameWriting {
  PythonZip,     // Python's zipfile: a name outside ASCII stored as UTF-8 and flagged so
  PythonZipDos,  // the same, the entry said to come from an MS-DOS host
  DebianZip,     // Debian's zip: the name's bytes as they are on disk, not flagged
  FlaggedBytes,  // Python's zipfile with the flag set over bytes that are no UTF-8
};

// A zip at path with the book under the name's bytes, written as `writing` says.
bool WriteZipNamed(const std::string& path, const std::string& name, TNameWriting writing) {
  switch (writing) {
    case TNameWriting::PythonZip:
      return WritePythonZipNamed(path, name, TPythonZipName::Utf8, EntryBook);
    case TNameWriting::PythonZipDos:
      return WritePythonZipNamed(path, name, TPythonZipName::Utf8FromDos, EntryBook);
    case TNameWriting::DebianZip:
      return WriteZipOfNames(path, {name}, true);
    case TNameWriting::FlaggedBytes:
      return WritePythonZipNamed(path, name, TPythonZipName::FlaggedBytes, EntryBook);
  }
  return false;
}

// Whether the first central directory header of the zip flags its name UTF-8 (general
// purpose bit 11, the flags at offset 8), read by Python from the bytes: its zipfile
// refuses a flagged name that is no UTF-8.
bool FirstEntryFlaggedUtf8(const std::string& path) {
  std::string output;
  return RunPeer(
             "/usr/bin/python3 -c \"import struct, sys; data = open(sys.argv[1], 'rb').read(); "
             "at = data.index(b'PK\\x01\\x02'); print(struct.unpack_from('<H', data, at + 8)[0] & 0x800)\" " +
                 path,
             "", output) &&
         output != "0\n";
}

}  // namespace

// A name flagged UTF-8 is read as UTF-8, whatever host wrote it, and names the Wolf file
// beside the archive; a name not flagged keeps its reading in Windows-1251 (the bytes of
// a UTF-8 name then read as the letters Windows-1251 gives them), and so does a flagged
// name whose bytes are no UTF-8.
TEST(FB2WolConvertorZip, EntryNamesFlaggedUtf8AreReadAsUtf8) {
  struct TCase {
    const char* Name;
    std::string Entry;  // the name's bytes
    TNameWriting Writing;
    bool Flagged;
    std::string Wolf;  // the file expected beside the archive, in UTF-8 on disk
  };
  const std::vector<TCase> cases = {
      {"Cyrillic and CJK", "книга-日本.fb2", TNameWriting::PythonZip, true, "книга-日本.wol"},
      {"Cyrillic", "Война и мир.fb2", TNameWriting::PythonZip, true, "Война и мир.wol"},
      {"CJK", "日本語の本.fb2", TNameWriting::PythonZip, true, "日本語の本.wol"},
      {"from an MS-DOS host", "книга.fb2", TNameWriting::PythonZipDos, true, "книга.wol"},
      {"in a folder", "книги/日本.fb2", TNameWriting::PythonZip, true, "日本.wol"},
      {"UTF-8 not flagged", "книга-日本.fb2", TNameWriting::DebianZip, false, "РєРЅРёРіР°-ж—Ґжњ¬.wol"},
      // "Книга" in Windows-1251.
      {"Windows-1251 not flagged", "\xCA\xED\xE8\xE3\xE0.fb2", TNameWriting::DebianZip, false, "Книга.wol"},
      {"Windows-1251 flagged", "\xCA\xED\xE8\xE3\xE0.fb2", TNameWriting::FlaggedBytes, true, "Книга.wol"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSchemeTestFolder root;
    ASSERT_TRUE(WriteZipNamed(root / "book.zip", c.Entry, c.Writing));
    EXPECT_EQ(FirstEntryFlaggedUtf8(root / "book.zip"), c.Flagged);
    TFB2WolConvertor driver;
    driver.LoadBook(root.Wide("book.zip"));
    driver.ConvertBook();
    driver.SaveWolf(u"");
    EXPECT_EQ(FilesBelow(root.Path()), (std::set<std::string>{"book.zip", c.Wolf}));
  }
}

namespace {

std::string Repeated(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

}  // namespace

// The default Wolf file's name is made from the entry's name as the disk takes it: cut
// (between grapheme clusters, keeping ".wol") to the 255 bytes a name may have, with
// control characters (a NUL too, which would end the name) and controls of text direction
// as "_".
// It lies beside the archive and no other file is touched; a message about the entry
// names it as the archive spells it, its controls shown as their codes.
TEST(FB2WolConvertorZip, TheDefaultNameIsOneTheDiskTakes) {
  struct TCase {
    const char* Name;
    std::string Entry;     // the name's bytes, flagged UTF-8
    std::string Wolf;      // the file expected beside the archive; empty: refused
    WideString Refusal{};  // the message that refuses a damaged entry
  };
  const std::string nul("victim.txt\0.fb2", 15);
  const std::vector<TCase> cases = {
      {"200 letters of two bytes", Repeated("é", 200) + ".fb2", Repeated("é", 125) + ".wol"},
      {"a letter of one byte, then two bytes each", "a" + Repeated("я", 200) + ".fb2",
       "a" + Repeated("я", 125) + ".wol"},  // 255 bytes exactly
      {"70 emoji", Repeated("😀", 70) + ".fb2", Repeated("😀", 62) + ".wol"},
      {"two letters and 70 emoji", "ab" + Repeated("😀", 70) + ".fb2", "ab" + Repeated("😀", 62) + ".wol"},
      // What a reader sees as one character stays whole or goes whole: an accent written
      // after its letter, a Hangul syllable of three jamo, a family joined by ZWJ (cut
      // between characters, it would end in a joiner), a flag of two regional indicators.
      {"an accent across the cut", Repeated("a", 250) + "e\u0301z.fb2", Repeated("a", 250) + ".wol"},
      {"an accent within the cut", Repeated("a", 248) + "e\u0301.fb2", Repeated("a", 248) + "e\u0301.wol"},
      {"jamo across the cut", Repeated("a", 245) + "\u1112\u1161\u11ABz.fb2", Repeated("a", 245) + ".wol"},
      {"a family across the cut", Repeated("a", 244) + "👨\u200D👩\u200D👧z.fb2", Repeated("a", 244) + ".wol"},
      {"a flag across the cut", Repeated("a", 247) + "🇺🇦z.fb2", Repeated("a", 247) + ".wol"},
      {"a NUL", nul, "victim.txt_.wol"},
      {"a newline", "line\nbreak.fb2", "line_break.wol"},
      {"a tab, an escape and DEL",
       "tab\tesc\x1b"
       "del\x7f.fb2",
       "tab_esc_del_.wol"},
      {"a right-to-left override", "evil\u202Etxt.exe.fb2", "evil_txt.exe.wol"},
      {"an isolate and a mark", "a\u2067b\u200Fc.fb2", "a_b_c.wol"},
      {"a NUL, damaged", nul, "",
       u"The ZIP archive is damaged: \"\u2068victim.txt<U+0000>.fb2\u2069\" fails its checksum (CRC)."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSchemeTestFolder root;
    WriteBytes(root / "victim.txt", "kept");
    ASSERT_TRUE(WriteZipNamed(root / "book.zip", c.Entry, TNameWriting::FlaggedBytes));
    if (!c.Refusal.empty()) DamageFirstEntryChecksum(root / "book.zip");
    TFB2WolConvertor driver;
    try {
      driver.LoadBook(root.Wide("book.zip"));
      driver.ConvertBook();
      driver.SaveWolf(u"");
      EXPECT_FALSE(c.Wolf.empty()) << "written";
    } catch (const WideException& e) {
      EXPECT_EQ(e.WideMessage(), c.Refusal);
    }
    std::set<std::string> files{"book.zip", "victim.txt"};
    if (!c.Wolf.empty()) {
      EXPECT_LE(c.Wolf.size(), 255u);
      files.insert(c.Wolf);
      if (root.Exists(c.Wolf)) {
        EXPECT_FALSE(ReadWolfFile(root, c.Wolf).Images.empty());
      }
    }
    EXPECT_EQ(FilesBelow(root.Path()), files);
    EXPECT_EQ(ReadBytes(root / "victim.txt"), "kept");
  }
}

// On a FAT card (an image formatted by Debian's mkfs.vfat, mounted through fusefat) an
// entry named by 300 letters gives its book a name the card takes: cut to 255 units,
// ".wol" kept, beside the archive.
TEST(FB2WolConvertorZip, ALongEntryNameConvertsOntoAFatCard) {
  const TCaseFoldingDisk disk;
  ASSERT_EQ(disk.Error(), "");
  // Python's zipfile seeks back over what it wrote, which fusefat refuses: the archive is
  // made elsewhere and copied onto the card.
  const TempFolder scratch;
  ASSERT_TRUE(WriteZipNamed(scratch / "book.zip", Repeated("a", 300) + ".fb2", TNameWriting::PythonZip));
  WriteBytes(disk / "book.zip", ReadBytes(scratch / "book.zip"));
  TFB2WolConvertor driver;
  driver.LoadBook(FileSystemNameToWide(disk / "book.zip"));
  driver.ConvertBook();
  driver.SaveWolf(u"");
  const std::string wolf = Repeated("a", 251) + ".wol";
  EXPECT_EQ(FilesBelow(disk.Path()), (std::set<std::string>{"book.zip", wolf}));
  if (std::filesystem::exists(disk / wolf)) {
    const std::string bytes = ReadBytes(disk / wolf);
    EXPECT_FALSE(ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())).Images.empty());
  }
}

// Two archives whose entries' names come out as one default name (differing only in
// control characters, or beyond the cut), converted one after the other by one driver: the
// second is refused, naming both entries, and the first book stays whole. Each archive
// converted again replaces its own book.
TEST(FB2WolConvertorZip, EntriesWhoseNamesComeOutAsOneNeverReplaceEachOther) {
  struct TCase {
    const char* Name;
    std::string First, Second;  // the entries' names, flagged UTF-8
    std::string Wolf;
    WideString ShownFirst, ShownSecond;
  };
  const std::string long130 = Repeated("é", 130);
  const std::vector<TCase> cases = {
      {"controls", "x\x01.fb2", "x\x02.fb2", "x_.wol", u"x<U+0001>.fb2", u"x<U+0002>.fb2"},
      {"directions", "x\u202E.fb2", "x\u2067.fb2", "x_.wol", u"x<U+202E>.fb2", u"x<U+2067>.fb2"},
      {"beyond the cut", long130 + "A.fb2", long130 + "B.fb2", Repeated("é", 125) + ".wol",
       FileSystemNameToWide(long130) + u"A.fb2", FileSystemNameToWide(long130) + u"B.fb2"},
      {"one name in two archives", "same.fb2", "same.fb2", "same.wol", u"same.fb2", u"same.fb2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSchemeTestFolder root;
    ASSERT_TRUE(WriteZipNamed(root / "one.zip", c.First, TNameWriting::FlaggedBytes));
    ASSERT_TRUE(WritePythonZipNamed(root / "two.zip", c.Second, TPythonZipName::FlaggedBytes, OtherEntryBook));
    TFB2WolConvertor driver;
    const auto convert = [&](const char* archive) {
      driver.LoadBook(root.Wide(archive));
      driver.ConvertBook();
      driver.SaveWolf(u"");
    };
    convert("one.zip");
    const std::string first = ReadBytes(root / c.Wolf);
    try {
      convert("two.zip");
      ADD_FAILURE() << "written over the first book";
    } catch (const WideException& e) {
      EXPECT_EQ(e.WideMessage(), u"Can't write \"" + Isolated(root.Wide(c.Wolf)) + u"\" for \"" +
                                     Isolated(c.ShownSecond) + u"\" in \"" + Isolated(root.Wide("two.zip")) +
                                     u"\": it holds the book of \"" + Isolated(c.ShownFirst) + u"\" in \"" +
                                     Isolated(root.Wide("one.zip")) + u"\".");
    }
    EXPECT_EQ(FilesBelow(root.Path()), (std::set<std::string>{"one.zip", "two.zip", c.Wolf}));
    EXPECT_EQ(ReadBytes(root / c.Wolf), first);
    WriteBytes(root / c.Wolf, "older");
    convert("one.zip");
    EXPECT_EQ(ReadBytes(root / c.Wolf), first);
  }
}

// Two archives whose entries give one Wolf file, the second reached by another road to the
// first one's folder: a link to the folder, a bind mount of it, a spelling through "..",
// "./" or "//", ".." after a link into a folder below, the folder renamed between the two
// books, or, on a FAT or an exFAT card (which ignore case by tables of their own, and number
// each spelling apart), an entry whose name differs in case or the folder spelled in
// another case, also with letters such a card folds as it alone knows (µ, ẞ, ſ, ı), or the
// folder renamed to such a name (a FAT card is taken out for it, as fusefat renames to no
// name beyond ASCII). What the card holds, not the spelling, says the two are
// one file: the second book is refused, naming
// both, before anything is written, and the first book's file stays whole. The first book
// converted again, by its own road or by the other, replaces its own file. Where the two
// names are two files (a hard link made to the first book's file, names in NFC and in NFD),
// the second book gets a file of its own and the first keeps its own.
TEST(FB2WolConvertorZip, BooksReachingOneWolfFileByAnyRoadNeverReplaceEachOther) {
  TSchemeTestFolder root;
  TRoadsToOneFolder ground(root.Path());
  ASSERT_EQ(ground.Error(), "");
  TCaseFoldingDisk& fat = ground.Fat();
  const TCaseFoldingDisk& exfat = ground.ExFat();
  const std::string real = root / "real";
  const std::string nfc = "\xC3\xA9.fb2", nfd = "e\xCC\x81.fb2";
  struct TCase {
    const char* Name;
    // Where the archives lie, and the road by which the second is read; the entries' names.
    std::string Folder, Road;
    std::string FirstEntry, SecondEntry;
    // Done between the two books.
    std::function<void()> Between;
    // The folder as the refusal names it (its full name); empty where the second book gets
    // a file of its own.
    std::string ShownRoad;
  };
  const TCase cases[] = {
      {"a linked folder", real, root / "alias", "link.fb2", "link.fb2", nullptr, root / "alias"},
      {"a bind-mounted folder", real, root / "bound", "bind.fb2", "bind.fb2", nullptr, root / "bound"},
      {"a folder spelt through its child", real, real + "/sub/..", "parent.fb2", "parent.fb2", nullptr, real},
      {"a folder spelt with \"./\"", real, real + "/.", "dot.fb2", "dot.fb2", nullptr, real},
      {"a folder spelt with \"//\"", real, real + "/", "slashes.fb2", "slashes.fb2", nullptr, real},
      {"\"..\" after a link to a folder below", root / "x", root / "link/..", "up.fb2", "up.fb2", nullptr, root / "x"},
      {"a folder renamed between the books", root / "d1", root / "d2", "moved.fb2", "moved.fb2",
       [&] { std::filesystem::rename(root / "d1", root / "d2"); }, root / "d2"},
      {"names that differ in case on a FAT card", fat.Path(), fat.Path(), "Card.fb2", "CARD.fb2", nullptr, fat.Path()},
      {"a folder spelt in another case on a FAT card", fat / "dir", fat / "DIR", "x.fb2", "x.fb2", nullptr,
       fat / "DIR"},
      {"a folder spelt in another case on an exFAT card", exfat / "dir", exfat / "Dir", "x.fb2", "x.fb2", nullptr,
       exfat / "Dir"},
      {"a folder of µ spelt in another case on a FAT card", fat / "µBooks", fat / "µBOOKS", "x.fb2", "x.fb2", nullptr,
       fat / "µBOOKS"},
      {"a folder of ẞ spelt in another case on a FAT card", fat / "ẞdir", fat / "ẞDIR", "x.fb2", "x.fb2", nullptr,
       fat / "ẞDIR"},
      {"a folder of ſ spelt in another case on a FAT card", fat / "ſBooks", fat / "ſBOOKS", "x.fb2", "x.fb2", nullptr,
       fat / "ſBOOKS"},
      {"a folder of ı spelt in another case on a FAT card", fat / "ıBooks", fat / "ıBOOKS", "x.fb2", "x.fb2", nullptr,
       fat / "ıBOOKS"},
      {"a folder renamed to a name of µ, ẞ, ſ and ı on a FAT card taken out between the books", fat / "plain",
       fat / "µẞſıPlain", "renamed.fb2", "renamed.fb2",
       [&] { EXPECT_EQ(fat.RenameWhileOut("plain", "µẞſıPlain"), ""); }, fat / "µẞſıPlain"},
      {"a folder of µ spelt in another case on an exFAT card", exfat / "µBooks", exfat / "µbooks", "x.fb2", "x.fb2",
       nullptr, exfat / "µbooks"},
      {"a folder of ẞ spelt in another case on an exFAT card", exfat / "ẞdir", exfat / "ẞDIR", "x.fb2", "x.fb2",
       nullptr, exfat / "ẞDIR"},
      {"a folder of ſ spelt in another case on an exFAT card", exfat / "ſx", exfat / "ſX", "x.fb2", "x.fb2", nullptr,
       exfat / "ſX"},
      {"a folder of ı spelt in another case on an exFAT card", exfat / "ıy", exfat / "ıY", "x.fb2", "x.fb2", nullptr,
       exfat / "ıY"},
      {"book names of µ, ẞ, ſ and ı in two cases on an exFAT card", exfat / "dir", exfat / "dir", "µẞſıAlpha.fb2",
       "µẞſıALPHA.fb2", nullptr, exfat / "dir"},
      {"book names of µ in another case in a folder spelt so on an exFAT card", exfat / "µBooks", exfat / "µBOOKS",
       "µAlpha.fb2", "µalpha.fb2", nullptr, exfat / "µBOOKS"},
      {"a folder renamed to a name of µ, ẞ, ſ and ı between the books on an exFAT card", exfat / "plain",
       exfat / "µẞſıPlain", "renamed.fb2", "renamed.fb2",
       [&] { std::filesystem::rename(exfat / "plain", exfat / "µẞſıPlain"); }, exfat / "µẞſıPlain"},
      {"a hard link to the first book's file", real, root / "other", "hard.fb2", "hard.fb2",
       [&] { std::filesystem::create_hard_link(real + "/hard.wol", root / "other/hard.wol"); }, ""},
      {"names in NFC and in NFD", real, real, nfc, nfd, nullptr, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string stem = c.FirstEntry.substr(0, c.FirstEntry.size() - 4);
    const std::string secondStem = c.SecondEntry.substr(0, c.SecondEntry.size() - 4);
    // Python's zipfile seeks back over what it wrote, which fusefat refuses: the archives
    // are made elsewhere and copied.
    const TempFolder scratch;
    ASSERT_TRUE(WriteZipNamed(scratch / "first.zip", c.FirstEntry, TNameWriting::PythonZip));
    ASSERT_TRUE(WritePythonZipNamed(scratch / "second.zip", c.SecondEntry, TPythonZipName::Utf8, OtherEntryBook));
    const std::string first = c.Folder + "/" + stem + "-a.zip";
    WriteBytes(first, ReadBytes(scratch / "first.zip"));
    // A hard link's book lies in the folder of the link.
    const std::string secondFolder = c.ShownRoad.empty() ? c.Road : c.Folder;
    WriteBytes(secondFolder + "/" + stem + "-b.zip", ReadBytes(scratch / "second.zip"));
    TFB2WolConvertor driver;
    const auto convert = [&](const std::string& archive) {
      driver.LoadBook(FileSystemNameToWide(archive));
      driver.ConvertBook();
      driver.SaveWolf(u"");
    };
    convert(first);
    if (c.Between) c.Between();
    const std::string wolf = c.Road + "/" + stem + ".wol";
    const std::string written = ReadBytes(wolf);
    const std::set<std::string> files = FilesBelow(c.Road);
    if (c.ShownRoad.empty()) {
      convert(c.Road + "/" + stem + "-b.zip");
      const std::string secondWolf = c.Road + "/" + secondStem + ".wol";
      EXPECT_EQ(ReadBytes(c.Folder + "/" + stem + ".wol"), written);
      EXPECT_FALSE(std::filesystem::equivalent(secondWolf, c.Folder + "/" + stem + ".wol"));
      const std::string bytes = ReadBytes(secondWolf);
      EXPECT_FALSE(
          ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())).Images.empty());
      continue;
    }
    try {
      convert(c.Road + "/" + stem + "-b.zip");
      ADD_FAILURE() << "written over the first book";
    } catch (const WideException& e) {
      const WideString road = FileSystemNameToWide(c.ShownRoad + "/");
      EXPECT_EQ(e.WideMessage(), u"Can't write \"" + Isolated(road + FileSystemNameToWide(secondStem) + u".wol") +
                                     u"\" for \"" + Isolated(FileSystemNameToWide(c.SecondEntry)) + u"\" in \"" +
                                     Isolated(road + FileSystemNameToWide(stem) + u"-b.zip") +
                                     u"\": it holds the book of \"" + Isolated(FileSystemNameToWide(c.FirstEntry)) +
                                     u"\" in \"" + Isolated(FileSystemNameToWide(first)) + u"\".");
    }
    EXPECT_EQ(FilesBelow(c.Road), files);
    EXPECT_EQ(ReadBytes(wolf), written);
    // By the first road while it is there, and by the other. (fusefat, the FAT card's
    // driver here, hangs on a rename over a name in a folder it was asked for by another
    // spelling: the book of that row is not converted again.)
    const bool fusefatFolderSpelling = c.Folder.starts_with(fat.Path()) && c.Road != c.Folder;
    std::vector<std::string> again;
    if (std::filesystem::exists(first) && !fusefatFolderSpelling) again.push_back(first);
    if (c.Road != c.Folder && !fusefatFolderSpelling) again.push_back(c.Road + "/" + stem + "-a.zip");
    for (const std::string& archive : again) {
      WriteBytes(wolf, "older");
      convert(archive);
      EXPECT_EQ(ReadBytes(wolf), written) << archive;
    }
  }
}

// A book named through ".." after a symbolic link to a folder below ("link/../book.zip",
// "link" pointing to "x/deep") is the file the system opens, "x/book.zip", not the one the
// text would name were "link" a folder of its own ("book.zip" beside "link"): that other
// file is neither read nor given a Wolf file, which lies beside the book read.
TEST(FB2WolConvertorZip, ABookNamedThroughDotDotAfterALinkIsTheFileTheSystemOpens) {
  for (const std::string extension : {".zip", ".fb2"}) {
    SCOPED_TRACE(extension);
    TSchemeTestFolder root;
    std::filesystem::create_directories(root / "x/deep");
    std::filesystem::create_directory_symlink("x/deep", root / "link");
    const bool zip = extension == ".zip";
    if (zip) {
      ASSERT_TRUE(WriteZipNamed(root / "x/book.zip", "meant.fb2", TNameWriting::PythonZip));
      ASSERT_TRUE(WriteZipNamed(root / "book.zip", "decoy.fb2", TNameWriting::PythonZip));
    } else {
      WriteBytes(root / "x/book.fb2", TestFB2("Meant", "<section><p>Meant</p></section>"));
      WriteBytes(root / "book.fb2", TestFB2("Decoy", "<section><p>Decoy</p></section>"));
    }
    TFB2WolConvertor driver;
    driver.LoadBook(root.Wide("link/../book" + extension));
    driver.ConvertBook();
    driver.SaveWolf(u"");
    const std::string wolf = zip ? "x/meant.wol" : "x/book.wol";
    EXPECT_EQ(FilesBelow(root.Path()), (std::set<std::string>{"book" + extension, "x/book" + extension, wolf}));
    if (!zip) {
      EXPECT_EQ(driver.Description.Title, u"Meant");
    }
  }
}

// One rule for an entry's name in the Wolf file's name and in messages: each character that
// the refusal of the damaged entry writes as its code is "_" in the name of the Wolf file
// made from the same entry, and every other character stays, in both.
TEST(FB2WolConvertorZip, AnEntrysWolfFileAndItsMessageAgreeOnEveryCharacter) {
  for (const TNameCharacter& c : NameCharacters) {
    SCOPED_TRACE(testing::Message() << "code " << WideToUtf8(c.Code) << ", bytes " << testing::PrintToString(c.Utf8));
    TSchemeTestFolder root;
    ASSERT_TRUE(WriteZipNamed(root / "book.zip", "x" + c.Utf8 + "y.fb2", TNameWriting::FlaggedBytes));
    WriteBytes(root / "damaged.zip", ReadBytes(root / "book.zip"));
    DamageFirstEntryChecksum(root / "damaged.zip");
    TFB2WolConvertor driver;
    driver.LoadBook(root.Wide("book.zip"));
    driver.ConvertBook();
    driver.SaveWolf(u"");
    const std::string wolf = "x" + (c.Code.empty() ? c.Utf8 : "_") + "y.wol";
    EXPECT_EQ(FilesBelow(root.Path()), (std::set<std::string>{"book.zip", "damaged.zip", wolf}));
    try {
      driver.LoadBook(root.Wide("damaged.zip"));
      ADD_FAILURE() << "loaded";
    } catch (const WideException& e) {
      const WideString shown = c.Code.empty() ? FileSystemNameToWide(c.Utf8) : c.Code;
      EXPECT_EQ(e.WideMessage(), u"The ZIP archive is damaged: \"" + Isolated(u"x" + shown + u"y.fb2") +
                                     u"\" fails its checksum (CRC).");
    }
  }
}
