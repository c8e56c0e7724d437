/*
 * Exercises the stream classes: memory and string streams growing, truncating and clamping
 * positions, `ReadBuffer`, `WriteBuffer` and `CopyFrom` raising on short transfers, and file
 * streams reporting failures with the full path. Two helpers, `Fill` and `Contents`, write a
 * string at the current position and read a memory stream's whole buffer. The `SaveNewFile` tests
 * check which names are written in place and which are replaced by a whole flushed file, and that
 * a failing write leaves the folder as it found it.
 */
#include "platform/base/Streams.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "IsolatedNames.h"
#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/FileReplace.h"
#include "platform/base/FileSizeLimit.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/TempFolder.h"

namespace {

// Goes through `WriteBuffer`, so the position advances by the string's length and a short write
// raises.
void Fill(TMemoryStream& stream, const AnsiString& bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Copies `Size()` bytes from `Memory()` whatever the position is, so it sees bytes before and
// after the cursor alike.
AnsiString Contents(TCustomMemoryStream& stream) {
  return AnsiString(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}  // namespace

// From position 1 only 2 of the 3 asked bytes remain, so `ReadBuffer` raises rather than returning
// a short count.
TEST(Streams, ReadBufferRaisesWhenTheStreamEndsEarly) {
  TMemoryStream stream;
  Fill(stream, "abc");
  stream.SetPosition(1);
  char buffer[4];
  try {
    stream.ReadBuffer(buffer, 3);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  stream.SetPosition(0);
  stream.ReadBuffer(buffer, 0);  // nothing asked, nothing raised
  EXPECT_EQ(stream.Position(), 0);
}

TEST(Streams, WriteBufferRaisesWhenTheStreamRefuses) {
  TMemoryStream stream;
  // A negative position makes the underlying `Write` return 0, which `WriteBuffer` turns into
  // `EWriteError`.
  stream.SetPosition(-1);  // a memory stream writes nothing before its start
  try {
    stream.WriteBuffer("x", 1);
    FAIL() << "no exception";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
}

// A count of 0 rewinds the source before copying, so position 7 is ignored. All 10 bytes are
// copied and the source is left at its end.
TEST(Streams, CopyFromWithCountZeroCopiesTheWholeSourceFromItsStart) {
  TMemoryStream source;
  Fill(source, "0123456789");
  source.SetPosition(7);
  TMemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), 10);
  EXPECT_EQ(Contents(target), "0123456789");
  EXPECT_EQ(source.Position(), 10);
}

TEST(Streams, CopyFromCopiesCountBytesFromThePositionAndRaisesBeyondTheEnd) {
  TMemoryStream source;
  Fill(source, "0123456789");
  source.SetPosition(2);
  TMemoryStream target;
  // From position 2, three bytes copy "234" and leave the source at 5. Six more would need bytes
  // up to 11 of a 10-byte source, so the second call raises.
  EXPECT_EQ(target.CopyFrom(source, 3), 3);
  EXPECT_EQ(Contents(target), "234");
  EXPECT_THROW(target.CopyFrom(source, 6), EReadError);
}

TEST(Streams, CopyFromMovesLargeSourcesInChunks) {
  TMemoryStream source;
  AnsiString big(200000, '\0');
  // The byte pattern i*7 varies along the data, so a chunk copied twice, skipped or out of order
  // would change `Contents`.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Fill(source, big);
  TMemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), 200000);
  EXPECT_EQ(Contents(target), big);
}

TEST(Streams, MemoryStreamGrowsInBlocksAndZeroFillsGaps) {
  TMemoryStream stream;
  EXPECT_EQ(stream.Capacity(), 0);
  Fill(stream, "ab");
  // The first write of 2 bytes rounds capacity up to one 0x2000 block. Writing at 10 past size 2
  // zero-fills bytes 2 to 9.
  EXPECT_EQ(stream.Capacity(), 0x2000);
  stream.SetPosition(10);
  Fill(stream, "z");
  EXPECT_EQ(Contents(stream), AnsiString("ab\0\0\0\0\0\0\0\0z", 11));
  AnsiString more(0x2000, 'm');
  Fill(stream, more);
  // The size is now 11 + 8192 = 8203, more than one block, so capacity must grow to a whole number
  // of blocks, such as 0x4000.
  EXPECT_EQ(stream.Size(), 11 + 0x2000);
  EXPECT_GE(stream.Capacity(), stream.Size());
  EXPECT_EQ(stream.Capacity() % 0x2000, 0);
}

TEST(Streams, MemoryStreamSetSizeKeepsPositionWithinTheNewEnd) {
  TMemoryStream stream;
  Fill(stream, "abcdef");
  // Shrinking below the position (6) pulls the position to the new end (3). Growing with the
  // position at 1 leaves it at 1, and "de" is not brought back.
  stream.SetSize(3);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(Contents(stream), "abc");
  stream.SetPosition(1);
  stream.SetSize(5);  // bytes uncovered again read as zero
  EXPECT_EQ(stream.Position(), 1);
  EXPECT_EQ(Contents(stream), AnsiString("abc\0\0", 5));
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(Streams, MemoryStreamReadsNothingBeyondItsEnd) {
  TMemoryStream stream;
  Fill(stream, "abc");
  // Seeking past the end is allowed and returns 5, but a read there returns 0 bytes. Seeking -1
  // from the end lands on the last byte.
  EXPECT_EQ(stream.Seek(2, soEnd), 5);
  char c;
  EXPECT_EQ(stream.Read(&c, 1), 0);
  EXPECT_EQ(stream.Seek(-1, soEnd), 2);
  EXPECT_EQ(stream.Read(&c, 1), 1);
  EXPECT_EQ(c, 'c');
}

TEST(Streams, MemoryStreamLoadsAndSavesWholeStreams) {
  TStringStream source("hello");
  source.SetPosition(3);
  TMemoryStream memory;
  // `LoadFromStream` takes the whole source despite its position of 3.
  memory.LoadFromStream(source);
  EXPECT_EQ(Contents(memory), "hello");
  TStringStream target;
  memory.SaveToStream(target);
  EXPECT_EQ(target.DataString(), "hello");
}

TEST(Streams, StringStreamOverwritesExtendsAndClampsSeeks) {
  TStringStream stream("abcdef");
  stream.SetPosition(2);
  stream.WriteString("XY");
  EXPECT_EQ(stream.DataString(), "abXYef");
  // From position 5, writing "123" overwrites 'f' and extends the data to 8 bytes. Unlike the
  // memory stream, a string stream clamps seeks: 5 past the end gives 8, and -20 from the current
  // position gives 0.
  stream.Seek(-1, soEnd);
  stream.WriteString("123");
  EXPECT_EQ(stream.DataString(), "abXYe123");
  EXPECT_EQ(stream.Seek(5, soEnd), 8);
  EXPECT_EQ(stream.Seek(-20, soCurrent), 0);
  EXPECT_EQ(stream.ReadString(3), "abX");
  // Asking for 100 bytes from position 3 returns only the 5 that remain.
  EXPECT_EQ(stream.ReadString(100), "Ye123");
  stream.SetSize(2);
  EXPECT_EQ(stream.DataString(), "ab");
  EXPECT_EQ(stream.Position(), 2);
}

TEST(Streams, FileStreamRoundTripsAndReopens) {
  TempFolder folder;
  // The Cyrillic file name checks that wide names reach the file system intact.
  const WideString name = AnsiToWide(folder.Path() + "/") + u"\u0414\u0430\u043D\u043D\u044B\u0435.bin";
  {
    TFileStream stream(name, fmCreate);
    stream.WriteBuffer("hello world", 11);
    EXPECT_EQ(stream.Size(), 11);
    // Truncating from position 11 to size 5 leaves the position at 5. The inner scope closes the
    // file before it is reopened.
    stream.SetSize(5);
    EXPECT_EQ(stream.Position(), 5);
  }
  TFileStream stream(name, fmOpenReadWrite | fmShareDenyWrite);
  TMemoryStream memory;
  memory.CopyFrom(stream, 0);
  EXPECT_EQ(Contents(memory), "hello");
  memory.SaveToFile(folder / "copy.bin");
  TMemoryStream loaded;
  loaded.LoadFromFile(folder / "copy.bin");
  EXPECT_EQ(Contents(loaded), "hello");
}

// The 8-bit message holds the path as it is; the UTF-16 one shows it as every message
// shows a name: isolated part by part, a control in it as its code.
TEST(Streams, FileStreamRaisesWithTheFullPathAndTheSystemMessage) {
  TempFolder folder;
  try {
    TFileStream stream(folder / "missing.txt", fmOpenRead | fmShareDenyWrite);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    // The 8-bit message holds the raw path, while `WideText` isolates it. The system's own text
    // follows in both.
    EXPECT_EQ(e.Message(),
              "Cannot open file \"" + (folder / "missing.txt") + "\". The system cannot find the file specified.");
    EXPECT_EQ(e.WideText(), u"Cannot open file \"" + Isolated(FileSystemNameToWide(folder / "missing.txt")) +
                                u"\". The system cannot find the file specified.");
  }
  try {
    TFileStream stream(folder / "no/such/folder.txt", fmCreate);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + (folder / "no/such/folder.txt") +
                               "\". The system cannot find the path specified.");
  }
  try {
    // The file name holds U+202E and its parent "sub" does not exist, so creating fails and the
    // message shows that character as its code.
    TFileStream stream(FileSystemNameToWide(folder / "sub/a\xE2\x80\xAE.txt"), fmCreate);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.WideText(), u"Cannot create file \"" +
                                Isolated(FileSystemNameToWide(folder.Path()) + u"/sub/a<U+202E>.txt") +
                                u"\". The system cannot find the path specified.");
  }
}

namespace {

// Writes `bytes` as the named new file of an export, in as many writes as the text has
// lines.
void SaveNewFileOf(const std::string& name, const std::string& bytes) {
  // Each write ends just after a '\n', or at the last byte when no '\n' follows. For "picture\nof
  // an export\n" the writes cover bytes 0–8 and 8–21, two writes for two lines. Empty text makes
  // no write.
  SaveNewFile(AnsiToWide(name, CP_UTF8), [&bytes](TStream& file) {
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
      file.WriteBuffer(bytes.data() + at, static_cast<int32_t>(end - at));
      at = end;
    }
  });
}

}  // namespace

// A new name is written in place without a flush to the disk; a taken one (a file, a link
// to another file or to nothing) gets a whole new file, flushed, and a link gives way
// while what it points to stays as it was.
TEST(Streams, SaveNewFileWritesNewNamesInPlaceAndReplacesTakenOnesWhole) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteBytes(elsewhere / "kept.jpg", "a picture outside the folder");
  // One link points to a real file outside the folder and another points to nothing. Together with
  // old.jpg, these give the three kinds of taken name.
  ASSERT_EQ(symlink((elsewhere / "kept.jpg").c_str(), (folder / "linked.jpg").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere / "none.jpg").c_str(), (folder / "dangling.jpg").c_str()), 0);
  WriteBytes(folder / "old.jpg", "an older picture");
  struct TCase {
    const char* Name;
    bool Flushed;
  };
  for (const TCase& c :
       {TCase{"new.jpg", false}, TCase{"old.jpg", true}, TCase{"linked.jpg", true}, TCase{"dangling.jpg", true}}) {
    SCOPED_TRACE(c.Name);
    // `DiskFlushCount` is compared before and after, so only flushes made by this save count.
    const int64_t flushes = DiskFlushCount();
    SaveNewFileOf(folder / c.Name, "picture\nof an export\n");
    EXPECT_EQ(DiskFlushCount() > flushes, c.Flushed);
    // A link at the name is replaced by a regular file rather than written through.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / c.Name));
    EXPECT_EQ(ReadBytes(folder / c.Name), "picture\nof an export\n");
  }
  // The link's target keeps its bytes and the dangling target is never created. The folder holds
  // exactly its four names, so no temporary file is left behind.
  EXPECT_EQ(ReadBytes(elsewhere / "kept.jpg"), "a picture outside the folder");
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "none.jpg"));
  EXPECT_EQ(EntryCount(folder.Path()), 4u);
}

// A write that meets a full disk (here the file-size limit) removes a new file, and
// leaves a file that had the name as it was.
TEST(Streams, SaveNewFileThatFailsKeepsTheOlderFile) {
  TempFolder folder;
  const std::string older = "an older picture";
  WriteBytes(folder / "old.jpg", older);
  // The limit is 16 + 2 = 18 bytes and the new content is 64, so every save passes the limit part
  // way through.
  const std::string larger(4 * older.size(), 'x');
  for (const char* name : {"old.jpg", "new.jpg"}) {
    SCOPED_TRACE(name);
    const std::string shown = RunWithFileSizeLimit(older.size() + 2, [&] {
      try {
        SaveNewFileOf(folder / name, larger);
      } catch (const EFCreateError&) {
        return std::string("create error");
      } catch (const EWriteError&) {
        return std::string("write error");
      }
      return std::string("written");
    });
    // Replacing the taken name is expected to raise `EFCreateError`, while the new name gets as
    // far as `EWriteError`.
    EXPECT_EQ(shown, name == std::string("old.jpg") ? "create error" : "write error");
  }
  // The older file keeps its 16 bytes and the partly written new.jpg is gone, leaving a single
  // entry.
  EXPECT_EQ(ReadBytes(folder / "old.jpg"), older);
  EXPECT_EQ(EntryCount(folder.Path()), 1u);
}
