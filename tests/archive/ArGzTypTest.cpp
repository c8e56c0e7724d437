// Gzip files: read from Debian's gzip, written here and checked by gzip -t and zcat,
// gzipped tars in both views, and damaged members.
#include <gtest/gtest.h>

#include "archive/ArBrowse.h"
#include "archive/ArGzTyp.h"
#include "archive/ArchiveTestSupport.h"

namespace {

struct TOpened {
  // Stream is declared before Archive, so it is already constructed when Archive is handed it
  // here; the bytes are loaded after that, and the tests call LoadContents only afterwards.
  explicit TOpened(const Bytes& bytes, bool tarView = false) : Archive(Stream, "test.gz") {
    LoadBytes(Stream, bytes);
    // Both flags always take the same value: true shows the items of a tar held in the member,
    // false shows the member as one gzip item.
    Archive.HoldsTar = Archive.TarAutoHandle = tarView;
  }
  TMemoryStream Stream;
  TArGzipArchive Archive;
};

// Extracts item index into a fresh memory stream and returns what was written; the index must name
// an existing item, since Items(index) is dereferenced.
Bytes Extract(TArArchive& archive, int32_t index) {
  TMemoryStream out;
  archive.ExtractItem(*archive.Items(index), out);
  return StreamBytes(out);
}

// Compresses data as a single gzip member whose header comes from item; the writer also fills in
// item's CRC and uncompressed size, which callers read back afterwards.
Bytes OurGzip(const Bytes& data, TArGzipItem& item) {
  TMemoryStream source, target;
  LoadBytes(source, data);
  WriteGzipMember(source, target, item);
  return StreamBytes(target);
}

// gzip stores a name only when it compresses a named file without -n, so the two cases without one
// read back as "unknown".
TEST(GzipArchive, ReadsWhatGzipWrites) {
  TTempFolder folder;
  Bytes book = BookLikeText(200000, 1);
  WriteFileBytes(folder / "book.fb2", book);
  struct TCase {
    const char* Command;
    const char* Name;
  } cases[] = {{"gzip -c book.fb2 > out.gz", "book.fb2"},      // FNAME and MTIME
               {"gzip -n -c book.fb2 > out.gz", "unknown"},    // neither
               {"gzip -9 -c < book.fb2 > out.gz", "unknown"},  // from a pipe
               {"gzip -1 -c book.fb2 > out.gz", "book.fb2"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    // Each case overwrites out.gz; RunIn throws when the command fails, which ends the test.
    RunIn(folder, c.Command);
    Bytes file = ReadFileBytes(folder / "out.gz");
    TOpened g(file);
    // The content check runs on the raw stream before loading and must see a plain gzip, not a
    // tar.
    EXPECT_EQ(CheckGzipContent(g.Stream), atGzip);
    g.Archive.LoadContents();
    ASSERT_EQ(g.Archive.Count(), 1);
    TArArchiveItem& item = *g.Archive.Items(0);
    EXPECT_EQ(item.FileName(), c.Name);
    EXPECT_EQ(item.UncompressedSize(), 200000);
    // The trailer's CRC must equal zlib's CRC of the original text.
    EXPECT_EQ(item.Crc32(), ZlibCrc(book));
    EXPECT_EQ(Extract(g.Archive, 0), book);
    EXPECT_NO_THROW(g.Archive.TestEntry(0));
  }
}

// Every header field is written, checked by the system's gzip and zcat, and then read back by this
// reader.
TEST(GzipArchive, MembersWeWriteAreAcceptedByGzipAndZcat) {
  TTempFolder folder;
  struct TCase {
    const char* Name;
    Bytes Data;
    AnsiString FileName;
    AnsiString Comment;
    Bytes Extra;
    bool HeaderCrc;
  } cases[] = {{"text with a name", BookLikeText(150000, 2), "book.fb2", "", {}, false},
               {"random, every field", RandomBytes(70000, 3), "r.bin", "a comment", {'A', 'B', 2, 0, 'x', 'y'}, true},
               {"empty", {}, "", "", {}, false},
               {"header CRC alone", Bytes(1000, 'z'), "", "", {}, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TArGzipItem item;
    item.SetFileName(c.FileName);
    item.Comment = c.Comment;
    item.ExtraField = c.Extra;
    item.HeaderCrc = c.HeaderCrc;
    // A fixed modification time, so the value read back can be compared exactly.
    item.SetMTime(1600000000);
    Bytes gz = OurGzip(c.Data, item);
    // Writing the member has set the item's CRC and size from the data it compressed.
    EXPECT_EQ(item.Crc32(), ZlibCrc(c.Data));
    EXPECT_EQ(item.UncompressedSize(), static_cast<int64_t>(c.Data.size()));
    WriteFileBytes(folder / "ours.gz", gz);
    // The && runs zcat only when gzip -t accepts the member.
    RunIn(folder, "gzip -t ours.gz && zcat ours.gz > back.bin");
    EXPECT_EQ(ReadFileBytes(folder / "back.bin"), c.Data);
    // And read back here, header fields included.
    TOpened g(gz);
    g.Archive.LoadContents();
    ASSERT_EQ(g.Archive.Count(), 1);
    auto& read = static_cast<TArGzipItem&>(*g.Archive.Items(0));
    // A member written without a name reads back as "unknown", as gzip's own unnamed members do.
    EXPECT_EQ(read.FileName(), c.FileName.empty() ? "unknown" : c.FileName);
    EXPECT_EQ(read.Comment, c.Comment);
    EXPECT_EQ(Bytes(read.ExtraField.begin(), read.ExtraField.end()), c.Extra);
    EXPECT_EQ(read.HeaderCrc, c.HeaderCrc);
    EXPECT_EQ(read.MTime(), 1600000000u);
    EXPECT_EQ(Extract(g.Archive, 0), c.Data);
  }
}

TEST(GzipArchive, AHeaderCrcThatDoesNotMatchIsRefusedAsGzipRefusesIt) {
  TTempFolder folder;
  TArGzipItem item;
  item.SetFileName("a.txt");
  item.HeaderCrc = true;
  Bytes gz = OurGzip(Bytes{'a', 'b', 'c'}, item);
  // The header is 10 fixed bytes, then "a.txt" (5 bytes) and its terminating zero: 10 + 6 = 16 is
  // the first CRC16 byte, and XOR with 0xFF changes every bit of it.
  gz[10 + 6] ^= 0xFF;  // the first byte of the CRC16, after "a.txt" and its zero
  WriteFileBytes(folder / "bad.gz", gz);
  EXPECT_THROW(RunIn(folder, "gzip -t bad.gz"), std::runtime_error);
  TOpened g(gz);
  try {
    g.Archive.LoadContents();
    FAIL() << "no exception";
  } catch (const EArGzipInvalid& e) {
    EXPECT_EQ(e.ErrorCode(), 400);
    EXPECT_STREQ(e.what(), "Invalid Gzip");
  }
}

// The trailer is the member's last 8 bytes: the CRC32 first, then the uncompressed size.
TEST(GzipArchive, DamagedMembersAreReportedWithTheGzipErrors) {
  Bytes data = BookLikeText(5000, 4);
  TArGzipItem item;
  Bytes good = OurGzip(data, item);
  struct TCase {
    const char* Name;
    size_t Offset;  // from the end
    int32_t Code;
  } cases[] = {{"CRC", 8, 401}, {"ISIZE", 4, 402}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes bad = good;
    bad[bad.size() - c.Offset] ^= 1;
    TOpened g(bad);
    // Loading succeeds; the damaged trailer is judged only once the data has been inflated.
    g.Archive.LoadContents();
    std::vector<int32_t> codes;
    // The handler is set after loading, so it sees only failures from the extraction below.
    g.Archive.OnProcessItemFailure = [&](TObject*, TArArchiveItem*, TArProcessType, TArErrorClass, int32_t code) {
      codes.push_back(code);
    };
    // Extraction writes all the data, then reports the mismatch through the event instead of
    // throwing.
    EXPECT_EQ(Extract(g.Archive, 0), data);  // the data is written, then judged
    EXPECT_EQ(codes, std::vector<int32_t>{c.Code});
    try {
      g.Archive.TestEntry(0);
      FAIL() << "no exception";
    } catch (const EArGzipException& e) {
      EXPECT_EQ(e.ErrorCode(), c.Code);
    }
  }
  // A member cut inside its data: the inflate error, and a trailer too short to read.
  Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  TOpened g(cut);
  g.Archive.LoadContents();
  // Half a member inflates until its input runs out, so the test throws the inflate error.
  EXPECT_THROW(g.Archive.TestEntry(0), EArInflateError);
  // 12 bytes are the 10-byte header and 2 more, short of the 8-byte trailer, so the refusal comes
  // while loading.
  TOpened tiny(Bytes(good.begin(), good.begin() + 12));
  EXPECT_THROW(tiny.Archive.LoadContents(), EArGzipInvalid);
}

TEST(GzipArchive, AGzippedTarShowsTheTarsItemsWhenAskedTo) {
  TTempFolder folder;
  Bytes book = BookLikeText(30000, 5);
  RunIn(folder, "mkdir in");
  WriteFileBytes(folder / "in/book.fb2", book);
  WriteFileBytes(folder / "in/note.txt", Bytes{'n', 'o', 't', 'e'});
  // --sort=name fixes the order, putting book.fb2 first; plain.tgz is a gzipped text file given a
  // tar-like extension.
  RunIn(folder, "tar --format=gnu --sort=name -czf out.tgz -C in . && gzip -c in/note.txt > plain.tgz");
  Bytes tgz = ReadFileBytes(folder / "out.tgz");
  TOpened g(tgz, true);
  EXPECT_EQ(CheckGzipContent(g.Stream), atGzippedTar);
  g.Archive.LoadContents();
  ASSERT_EQ(g.Archive.Count(), 2);
  // The tar was made from ".", so its names carry a "./" prefix.
  EXPECT_EQ(g.Archive.Items(0)->FileName(), "./book.fb2");
  EXPECT_EQ(Extract(g.Archive, 0), book);
  EXPECT_EQ(Extract(g.Archive, 1), (Bytes{'n', 'o', 't', 'e'}));
  EXPECT_NO_THROW(g.Archive.TestEntry(1));

  TOpened whole(tgz, false);  // without tar handling: one gzip item, the tar itself
  whole.Archive.LoadContents();
  ASSERT_EQ(whole.Archive.Count(), 1);
  // A tar is built of 512-byte blocks, so the unpacked size of the single item is a multiple of
  // 512.
  EXPECT_EQ(whole.Archive.Items(0)->UncompressedSize() % 512, 0);

  // Its first 512 unpacked bytes are no tar header: a plain gzip.
  TMemoryStream plain;
  LoadBytes(plain, ReadFileBytes(folder / "plain.tgz"));
  EXPECT_EQ(CheckGzipContent(plain), atGzip);
}

// Sound members that Debian's gzip and tar made, read at the reader's limits and one past
// each: the refusal names the limit that was met and its value.
TEST(GzipArchive, ALimitThatRefusesASoundMemberIsNamedInTheRefusal) {
  TTempFolder folder;
  Bytes book = BookLikeText(30000, 6);
  RunIn(folder, "mkdir in");
  // gzip stores only the base name, "a_rather_long_name.fb2", which is 22 bytes: a limit of 22
  // accepts it and 21 refuses it.
  WriteFileBytes(folder / "in/a_rather_long_name.fb2", book);
  RunIn(folder,
        "gzip -c in/a_rather_long_name.fb2 > named.gz && "
        "tar --format=gnu --sort=name -czf book.tgz -C in .");
  TArGzipItem commented;
  commented.SetFileName("a.fb2");
  // The comment is 22 bytes and is measured against the same MaxNameBytes limit as names; the name
  // "a.fb2" stays within both limits.
  commented.Comment = "a comment of 22 bytes.";
  WriteFileBytes(folder / "commented.gz", OurGzip(book, commented));
  struct TCase {
    const char* Name;
    const char* File;
    bool TarView;
    int32_t MaxNameBytes;
    int64_t MaxExpandedBytes;
    AnsiString Refusal;  // empty: read
  } cases[] = {
      {"gzip at both limits", "named.gz", false, 22, 30000, ""},
      {"gzip name one byte too long", "named.gz", false, 21, 30000,
       "The archive reader's name length limit refuses the archive: an entry's name is longer than 21 bytes"},
      {"gzip comment at the limit", "commented.gz", false, 22, 30000, ""},
      {"gzip comment one byte too long", "commented.gz", false, 21, 30000,
       "The archive reader's comment length limit refuses the archive: an entry's comment is longer than 21 bytes"},
      {"gzip expanding one byte too far", "named.gz", false, 22, 29999,
       "The archive reader's size limit refuses the entry: it expands to more than 29999 bytes"},
      // The tar that the member holds is larger than the book it carries.
      {"gzipped tar expanding too far", "book.tgz", true, 4096, 20000,
       "The archive reader's size limit refuses the entry: it expands to more than 20000 bytes"},
      {"gzipped tar within its size", "book.tgz", true, 4096, int64_t{1} << 20, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOpened g(ReadFileBytes(folder / c.File), c.TarView);
    g.Archive.Limits.MaxNameBytes = c.MaxNameBytes;
    g.Archive.Limits.MaxExpandedBytes = c.MaxExpandedBytes;
    // Both loading and testing each entry are run, so a limit is met whichever of the two steps
    // checks it.
    auto readWhole = [&] {
      g.Archive.LoadContents();
      for (int32_t i = 0; i < g.Archive.Count(); ++i) g.Archive.TestEntry(i);
    };
    if (c.Refusal.empty()) {
      EXPECT_NO_THROW(readWhole());
      continue;
    }
    try {
      readWhole();
      ADD_FAILURE() << "read past a limit";
    } catch (const EArLimitExceeded& e) {
      EXPECT_EQ(AnsiString(e.what()), c.Refusal);
      // A limit refusal carries the same error code as an invalid gzip.
      EXPECT_EQ(e.ErrorCode(), EArGzipInvalid().ErrorCode());
    }
  }
}

TEST(GzipArchive, TheBrowserOpensTarGzipAndGzippedTarByKind) {
  TTempFolder folder;
  // fake.zip is a gzip under a zip extension and fake.gz a plain tar under a gzip extension; t.tgz
  // is a tar of the single file a.txt, gzipped.
  RunIn(folder,
        "mkdir in && echo hello > in/a.txt && tar -cf t.tar -C in a.txt && gzip -c t.tar > t.tgz && "
        "gzip -c in/a.txt > a.gz && cp a.gz fake.zip && cp t.tar fake.gz");
  struct TCase {
    const char* File;
    TArArchiveType Kind;
    int32_t Items;
    bool TarAutoHandle;
  } cases[] = {{"t.tar", atTar, 1, false},
               {"a.gz", atGzip, 1, false},
               {"t.tgz", atGzippedTar, 1, true},
               {"t.tgz", atGzippedTar, 1, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(DetectArchiveType(folder / c.File), c.Kind);
    TArBaseBrowser browser(nullptr);
    // Set before SetFileName, which opens the archive and so decides between the tar view and the
    // single gzip item.
    browser.TarAutoHandle = c.TarAutoHandle;
    browser.SetFileName(folder / c.File);
    EXPECT_EQ(browser.ArchiveType(), c.Kind);
    ASSERT_EQ(browser.GetItemCount(), c.Items);
    TMemoryStream out;
    browser.Archive()->ExtractItem(*browser.Archive()->Items(0), out);
    Bytes hello{'h', 'e', 'l', 'l', 'o', '\n'};
    // Without tar handling the one item is the whole tar; in every other case it is a.txt.
    if (c.Kind == atGzippedTar && !c.TarAutoHandle)
      EXPECT_EQ(StreamBytes(out), ReadFileBytes(folder / "t.tar"));
    else
      EXPECT_EQ(StreamBytes(out), hello);
  }
  // The extension picks the check: a gzip named .zip, a tar named .gz.
  for (const char* fake : {"fake.zip", "fake.gz"}) {
    SCOPED_TRACE(fake);
    // The extension chooses which content check is run, and each fake fails the check its
    // extension chooses.
    EXPECT_EQ(DetectArchiveType(folder / fake), atUnknown);
    TArBaseBrowser browser(nullptr);
    EXPECT_THROW(browser.SetFileName(folder / fake), EArUnhandledType);
  }
  // An asserted kind is checked by its own content check.
  EXPECT_EQ(DetectArchiveType(folder / "fake.gz", atTar), atTar);
  EXPECT_EQ(DetectArchiveType(folder / "a.gz", atTar), atUnknown);
  EXPECT_EQ(DetectArchiveType(folder / "fake.zip", atGzip), atGzip);
}

}  // namespace
