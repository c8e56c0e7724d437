// Reading zip directories: archives made by Debian's zip, 7-Zip and Python's zipfile,
// and damaged ones patched by hand.
#include <gtest/gtest.h>

#include <memory>

#include "archive/ArLimitCases.h"
#include "archive/ArZipDefs.h"
#include "archive/ArZipTyp.h"
#include "archive/ArchiveTestSupport.h"
#include "platform/base/CodePages.h"

namespace {

// Opens a zip archive over bytes in memory.
struct TOpened {
  // Stream is declared before Archive, so it is built first and exists when Archive is given it;
  // the bytes are loaded only in the body, and nothing is read until LoadContents is called.
  explicit TOpened(const Bytes& bytes) : Archive(Stream, "test.zip") { LoadBytes(Stream, bytes); }
  TMemoryStream Stream;
  TArZipArchive Archive;
};

// Scans byte by byte from `from` for the central header signature; the bound i + 4 <= size keeps
// the 32-bit read inside the buffer, and throwing when none is found makes a test fail rather than
// patch a wrong offset.
size_t FindCentralHeader(const Bytes& zip, size_t from = 0) {
  for (size_t i = from; i + 4 <= zip.size(); ++i)
    if (LoadLE32(&zip[i]) == ZipCentralSignature) return i;
  throw std::runtime_error("no central header");
}

// Checks both the exact message and that a refused load leaves Count at 0.
void ExpectInvalid(const Bytes& bytes) {
  TOpened z(bytes);
  try {
    z.Archive.LoadContents();
    ADD_FAILURE() << "accepted";
  } catch (const EArZipInvalid& e) {
    EXPECT_EQ(e.Message(), "Invalid file - not a PKZip file");
  }
  EXPECT_EQ(z.Archive.Count(), 0);
}

class ZipDirectory : public testing::Test {
protected:
  // The command must write out.zip in the folder; its bytes are then read back.
  Bytes MakeZip(const std::string& command) {
    RunIn(Folder, command);
    return ReadFileBytes(Folder / "out.zip");
  }
  void MakeFile(const std::string& name, const Bytes& bytes) { WriteFileBytes(Folder / name, bytes); }
  TTempFolder Folder;
};

TEST_F(ZipDirectory, ListsWhatDebiansZipStored) {
  MakeFile("a.txt", BookLikeText(3000, 1));
  MakeFile("b.bin", RandomBytes(500, 2));
  RunIn(Folder, "mkdir -p sub/deep && printf 'x' > sub/deep/c.fb2");
  // -r stores the folders as their own entries, "sub/" and "sub/deep/", so five entries come from
  // three files.
  TOpened z(MakeZip("zip -r -X out.zip a.txt b.bin sub"));
  z.Archive.LoadContents();
  ASSERT_EQ(z.Archive.Count(), 5);
  const char* names[] = {"a.txt", "b.bin", "sub/", "sub/deep/", "sub/deep/c.fb2"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(z.Archive.Items(i)->FileName(), names[i]);
  EXPECT_EQ(z.Archive.Items(0)->UncompressedSize(), 3000);
  EXPECT_EQ(z.Archive.Items(0)->Crc32(), ZlibCrc(BookLikeText(3000, 1)));
  EXPECT_LT(z.Archive.Items(0)->CompressedSize(), 3000);
  // FindName ignores case: the upper-cased name still finds index 4.
  EXPECT_EQ(z.Archive.FindName("SUB/DEEP/C.FB2"), 4);
  // Debian's unzip lists the same names in the same order.
  RunIn(Folder, "unzip -Z1 out.zip > names.txt");
  Bytes listed = ReadFileBytes(Folder / "names.txt");
  std::string ours;
  for (int i = 0; i < 5; ++i) ours += z.Archive.Items(i)->FileName() + "\n";
  EXPECT_EQ(std::string(listed.begin(), listed.end()), ours);
  // The end record's own entry count agrees with the five entries read from the directory.
  EXPECT_EQ(z.Archive.EndRecord().TotalEntries, 5);
}

TEST_F(ZipDirectory, AZipWithoutCommentIsFoundInTheLast22Bytes) {
  MakeFile("a.txt", Bytes{'a'});
  TOpened z(MakeZip("zip -X out.zip a.txt"));
  // An end record with an empty comment is 22 bytes, so it starts 22 bytes before the end;
  // FindEndRecord returns that offset and also leaves the stream positioned there.
  EXPECT_EQ(FindEndRecord(z.Stream), z.Stream.Size() - 22);
  EXPECT_EQ(z.Stream.Position(), z.Stream.Size() - 22);
}

TEST_F(ZipDirectory, ACommentHidingAFalseEndSignatureIsPassedOver) {
  MakeFile("a.txt", Bytes{'a'});
  Bytes zip = MakeZip("zip -X out.zip a.txt");
  // Offset of the real end record before any comment is appended.
  size_t endAt = zip.size() - 22;
  // A 1000-byte comment; 100 bytes before its end it holds "PK\5\6" whose comment length
  // (65535) is longer than the bytes after it.
  Bytes comment(1000, 'c');
  Bytes fake(22, 0);
  StoreLE32(fake.data(), ZipEndSignature);
  // The false record starts 100 bytes before the end, so only 78 bytes follow its 22-byte header,
  // far fewer than the 65535 it claims; the backward scan must reject it and reach the real record
  // at endAt.
  StoreLE16(fake.data() + ZipEndCommentBytes, 0xFFFF);
  std::copy(fake.begin(), fake.end(), comment.end() - 100);
  // The real record's comment length now matches the 1000 bytes appended after it.
  StoreLE16(&zip[endAt + ZipEndCommentBytes], 1000);
  zip.insert(zip.end(), comment.begin(), comment.end());
  TOpened z(zip);
  EXPECT_EQ(FindEndRecord(z.Stream), static_cast<int64_t>(endAt));
  EXPECT_EQ(CheckZip(z.Stream), atZip);
  z.Archive.LoadContents();
  EXPECT_EQ(z.Archive.Count(), 1);
  EXPECT_EQ(z.Archive.EndRecord().ZipfileComment.size(), 1000u);
}

TEST_F(ZipDirectory, AnEmptyFileIsAnEmptyArchiveAndAShortOneIsNoZip) {
  // Zero bytes load as an archive with no entries, while six bytes beginning with the end
  // signature are too short for a 22-byte record and are refused.
  TOpened empty(Bytes{});
  empty.Archive.LoadContents();
  EXPECT_EQ(empty.Archive.Count(), 0);
  ExpectInvalid(Bytes{'P', 'K', 5, 6, 0, 0});
}

TEST_F(ZipDirectory, ReadsPythonsEmptyArchiveAndUtf8Names) {
  RunIn(Folder, "python3 -c \"import zipfile; zipfile.ZipFile('out.zip','w').close()\"");
  TOpened empty(ReadFileBytes(Folder / "out.zip"));
  empty.Archive.LoadContents();
  EXPECT_EQ(empty.Archive.Count(), 0);

  RunIn(Folder,
        "python3 -c \"import zipfile; z=zipfile.ZipFile('out.zip','w',zipfile.ZIP_DEFLATED); "
        "z.writestr('\\u043a\\u043d\\u0438\\u0433\\u0430.fb2', 'text'*100); z.close()\"");
  TOpened named(ReadFileBytes(Folder / "out.zip"));
  named.Archive.LoadContents();
  ASSERT_EQ(named.Archive.Count(), 1);
  // Not an MS-DOS host: the UTF-8 bytes stay as they are.
  EXPECT_EQ(named.Archive.Items(0)->FileName(), "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0.fb2");
}

TEST_F(ZipDirectory, DosNamesComeInTheAnsiCodePage) {
  // The expected names depend on these two code pages; the test stops if the system uses others.
  ASSERT_EQ(GetOEMCP(), 866u);
  ASSERT_EQ(GetACP(), 1251u);
  MakeFile("\x8E.fb2", Bytes{'x'});
  // The octal escape \216 is the byte 0x8E, the same name MakeFile wrote.
  Bytes zip = MakeZip("zip -X out.zip \"$(printf '\\216.fb2')\"");
  size_t central = FindCentralHeader(zip);
  {
    TOpened z(zip);
    z.Archive.LoadContents();
    EXPECT_EQ(z.Archive.Items(0)->FileName(), "\x8E.fb2");  // Unix host: unchanged
  }
  // The high byte of "version made by" is the host system; 0 marks MS-DOS, which makes the reader
  // convert the name from the OEM code page.
  zip[central + ZipCenVersionMadeBy + 1] = 0;  // host MS-DOS
  TOpened z(zip);
  z.Archive.LoadContents();
  EXPECT_EQ(z.Archive.Items(0)->FileName(), "\xCE.fb2");  // CP866 0x8E is CP1251 0xCE
}

// A name flagged UTF-8 (general purpose bit 11, as Python's zipfile sets it for a name
// outside ASCII) has its UTF-16 form, whatever host wrote it; a name not flagged (Debian's
// zip stores the bytes as they are) and flagged bytes that are no UTF-8 have none, and
// their 8-bit name is as before.
TEST_F(ZipDirectory, NamesFlaggedUtf8HaveTheirUnicodeForm) {
  RunIn(Folder,
        "python3 -c \"import zipfile; z=zipfile.ZipFile('out.zip','w'); "
        "z.writestr('\\u043a\\u043d\\u0438\\u0433\\u0430-\\u65e5\\u672c.fb2', 'text'); "
        "z.writestr('plain.fb2', 'text'); z.close()\"");
  Bytes zip = ReadFileBytes(Folder / "out.zip");
  WideString name;
  {
    TOpened z(zip);
    z.Archive.LoadContents();
    ASSERT_EQ(z.Archive.Count(), 2);
    // UnicodeFileName reports through its result whether a UTF-16 form exists, and fills name when
    // it does.
    ASSERT_TRUE(z.Archive.Items(0)->UnicodeFileName(name));
    EXPECT_EQ(name, u"\u043a\u043d\u0438\u0433\u0430-\u65e5\u672c.fb2");
    EXPECT_FALSE(z.Archive.Items(1)->UnicodeFileName(name));  // ASCII: not flagged
  }
  // Only the first central header is patched; its flagged name keeps the same Unicode form under
  // an MS-DOS host.
  zip[FindCentralHeader(zip) + ZipCenVersionMadeBy + 1] = 0;  // host MS-DOS
  {
    TOpened z(zip);
    z.Archive.LoadContents();
    ASSERT_TRUE(z.Archive.Items(0)->UnicodeFileName(name));
    EXPECT_EQ(name, u"\u043a\u043d\u0438\u0433\u0430-\u65e5\u672c.fb2");
  }

  MakeFile("\x8E.fb2", Bytes{'x'});
  // The old out.zip is removed first, since zip would otherwise add to the existing archive and
  // keep Python's entries.
  zip = MakeZip("rm -f out.zip && zip -X out.zip \"$(printf '\\216.fb2')\"");
  const size_t central = FindCentralHeader(zip);
  {
    TOpened z(zip);
    z.Archive.LoadContents();
    EXPECT_FALSE(z.Archive.Items(0)->UnicodeFileName(name));
  }
  // The flags field is little-endian, so bit 11 lies in its high byte, which is why the flag is
  // shifted right by 8.
  zip[central + ZipCenFlags + 1] |= ZipFlagUtf8Name >> 8;  // flagged, but 0x8E is no UTF-8
  TOpened z(zip);
  z.Archive.LoadContents();
  EXPECT_FALSE(z.Archive.Items(0)->UnicodeFileName(name));
  EXPECT_EQ(z.Archive.Items(0)->FileName(), "\x8E.fb2");
}

TEST_F(ZipDirectory, NamesDifferingInCaseAreBothKeptAndTheLastIsFound) {
  RunIn(Folder,
        "python3 -c \"import zipfile; z=zipfile.ZipFile('out.zip','w'); "
        "z.writestr('a.txt','1'); z.writestr('A.TXT','2'); z.close()\" 2>/dev/null");
  TOpened z(ReadFileBytes(Folder / "out.zip"));
  z.Archive.LoadContents();
  ASSERT_EQ(z.Archive.Count(), 2);
  // Python warns of the duplicate name on stderr, which the command discards; FindName returns 1,
  // the later entry, not the first match.
  EXPECT_EQ(z.Archive.FindName("a.txt"), 1);
}

TEST_F(ZipDirectory, ASelfExtractorKnowsItsExecutablePrefix) {
  MakeFile("a.txt", BookLikeText(100, 3));
  Bytes zip = MakeZip("zip -X out.zip a.txt");
  Bytes exe{'M', 'Z'};
  // The prefix is 700 bytes: "MZ" followed by 0x90 filler up to that size.
  exe.resize(700, 0x90);
  exe.insert(exe.end(), zip.begin(), zip.end());
  WriteFileBytes(Folder / "out.zip", exe);
  RunIn(Folder, "zip -A out.zip");  // the offsets now count from the start of the executable prefix
  TOpened z(ReadFileBytes(Folder / "out.zip"));
  EXPECT_EQ(CheckSelfExtractor(z.Stream), atSelfExtZip);
  z.Archive.LoadContents();
  EXPECT_TRUE(z.Archive.IsExecutable());
  EXPECT_EQ(z.Archive.ExecutablePrefixSize(), 700u);
  EXPECT_EQ(z.Archive.Count(), 1);
}

TEST_F(ZipDirectory, RefusesDamagedDirectories) {
  MakeFile("a.txt", BookLikeText(2000, 4));
  MakeFile("b.txt", BookLikeText(2000, 5));
  Bytes zip = MakeZip("zip -X out.zip a.txt b.txt");
  size_t endAt = zip.size() - 22;
  {
    SCOPED_TRACE("directory past the end");
    Bytes bad = zip;
    // The directory offset now points 100 bytes past the end of the file.
    StoreLE32(&bad[endAt + ZipEndDirectoryOffset], static_cast<uint32_t>(zip.size() + 100));
    ExpectInvalid(bad);
  }
  {
    SCOPED_TRACE("central header signature");
    Bytes bad = zip;
    // Changing the signature's fourth byte leaves "PK" but no valid central header.
    bad[FindCentralHeader(bad) + 3] = 9;
    ExpectInvalid(bad);
  }
  {
    SCOPED_TRACE("name running past the directory");
    Bytes bad = zip;
    // A name length of 0xFFFF runs past the bytes of the central directory.
    StoreLE16(&bad[FindCentralHeader(bad) + ZipCenNameBytes], 0xFFFF);
    ExpectInvalid(bad);
  }
  {
    SCOPED_TRACE("no end record");
    // Cut just before the end record, so no end signature remains.
    ExpectInvalid(Bytes(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(endAt)));
  }
  {
    SCOPED_TRACE("a volume of a set, read from a stream that cannot reach the others");
    Bytes bad = zip;
    // A disk number of 1 is refused with EArZipBadSpanStream, not as damage, and still leaves no
    // entries.
    StoreLE16(&bad[endAt + ZipEndDisk], 1);
    TOpened z(bad);
    EXPECT_THROW(z.Archive.LoadContents(), EArZipBadSpanStream);
    EXPECT_EQ(z.Archive.Count(), 0);
  }
}

// A sound archive at a limit is read; one past it is refused by a message that names the
// limit and its value, not as damaged.
TEST_F(ZipDirectory, LimitsRefuseTooManyEntriesAndLongNamesByName) {
  std::string command = "zip -X out.zip";
  for (const std::string& name : LimitCaseEntries) {
    MakeFile(name, Bytes{'x'});
    command += " " + name;
  }
  const Bytes zip = MakeZip(command);
  for (const TArLimitCase& c : LimitCases) {
    SCOPED_TRACE(c.Name);
    TOpened z(zip);
    // Each case replaces the limits before loading, using the same archive of three entries.
    z.Archive.Limits = c.Limits();
    // An empty Refusal marks a case at or within its limit, which must load all three entries.
    if (c.Refusal.empty()) {
      z.Archive.LoadContents();
      EXPECT_EQ(z.Archive.Count(), 3);
      continue;
    }
    try {
      z.Archive.LoadContents();
      ADD_FAILURE() << "accepted";
    } catch (const EArLimitExceeded& e) {
      EXPECT_EQ(e.Message(), c.Refusal);
      EXPECT_EQ(e.Fault(), c.Fault);
      EXPECT_EQ(e.Limit(), c.Limit);
    }
    // A refused load keeps no entries read before the limit was passed.
    EXPECT_EQ(z.Archive.Count(), 0);
  }
}

TEST_F(ZipDirectory, LoadingAnotherArchiveWithTheSameObjectStartsAfresh) {
  MakeFile("a.txt", Bytes{'1'});
  Bytes good = MakeZip("zip -X out.zip a.txt");
  // Four bytes of a local header signature alone are refused; reloading the same object twice then
  // gives one entry each time, so nothing from an earlier load, failed or sound, is kept.
  TOpened z(Bytes{'P', 'K', 3, 4});
  EXPECT_THROW(z.Archive.LoadContents(), EArZipInvalid);
  LoadBytes(z.Stream, good);
  z.Archive.LoadContents();
  EXPECT_EQ(z.Archive.Count(), 1);
  LoadBytes(z.Stream, good);
  z.Archive.LoadContents();
  EXPECT_EQ(z.Archive.Count(), 1);
}

TEST_F(ZipDirectory, AnAbortFromTheProgressHandlerLeavesTheArchiveInvalid) {
  MakeFile("a.txt", Bytes{'1'});
  TOpened z(MakeZip("zip -X out.zip a.txt"));
  // The handler asks to abort on its first call.
  z.Archive.OnArchiveProgress = [](TObject*, int32_t, bool& abort) { abort = true; };
  try {
    z.Archive.LoadContents();
    FAIL();
  } catch (const EArUserAbort& e) {
    EXPECT_EQ(e.Message(), "Process aborted by user");
  }
  EXPECT_EQ(z.Archive.Status(), asInvalid);
  // After the abort the status stays asInvalid, and a further load throws EArNoArchive rather than
  // reading the stream again.
  EXPECT_THROW(z.Archive.LoadContents(), EArNoArchive);
}

}  // namespace
