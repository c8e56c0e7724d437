/*
 * Parses the fixed little-endian layouts of zip records, each followed by its variable-length
 * texts, and locates the end record by scanning backwards from the end of the stream. CheckZip and
 * CheckSelfExtractor use that search only to classify a stream and restore its position
 * afterwards. TArZipArchive::ReadArchive resets the archive's state, finds the end record (through
 * FindLastVolume for a spanned set without one), reads it and checks where the directory lies.
 * ReadDirectory then walks the central directory, across volumes when spanned, building one
 * TArZipItem per record under the archive's limits. Extraction and testing are delegated to helper
 * hooks, which must be set before those methods are called.
 */
#include "archive/ArZipTyp.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "archive/ArLimitFault.h"
#include "archive/ArUtils.h"
#include "archive/ArZipDefs.h"
#include "platform/base/CodePages.h"

namespace {

[[noreturn]] void Invalid() { throw EArZipInvalid(); }

// Reads exactly count bytes or raises EArZipInvalid: a record cut short is damage.
void ReadExactly(TStream& stream, void* buffer, size_t count) {
  // A count of zero reads nothing and always succeeds.
  if (count && stream.Read(buffer, static_cast<int32_t>(count)) != static_cast<int32_t>(count)) Invalid();
}

AnsiString ReadText(TStream& stream, uint16_t bytes) {
  // Text fields are kept as raw bytes; code page conversion happens later, in
  // TArZipItem::ReadFrom.
  AnsiString text(bytes, '\0');
  ReadExactly(stream, text.data(), bytes);
  return text;
}

// The fields local and central headers share lie in the same order from "version
// needed" on; fields points there.
void ReadSharedFields(const uint8_t* fields, TArZipDirectoryFileHeader& header) {
  // Offsets are given in local header terms and rebased onto fields; the static_assert below is
  // what lets the central header reuse them.
  auto at = [fields](size_t localOffset) { return fields + (localOffset - ZipLocVersionNeeded); };
  header.VersionNeededToExtract = LoadLE16(at(ZipLocVersionNeeded));
  header.GeneralPurposeBitFlag = LoadLE16(at(ZipLocFlags));
  header.CompressionMethod = LoadLE16(at(ZipLocMethod));
  header.LastModFileTime = LoadLE16(at(ZipLocTime));
  header.LastModFileDate = LoadLE16(at(ZipLocDate));
  header.Crc32 = LoadLE32(at(ZipLocCrc));
  header.CompressedSize = LoadLE32(at(ZipLocCompressed));
  header.UncompressedSize = LoadLE32(at(ZipLocUncompressed));
}
static_assert(ZipCenExtraBytes - ZipCenVersionNeeded == ZipLocExtraBytes - ZipLocVersionNeeded &&
                  ZipCenCrc - ZipCenVersionNeeded == ZipLocCrc - ZipLocVersionNeeded,
              "local and central headers share their field order from version needed to extra length");

}  // namespace

void ReadCentralHeader(TStream& stream, TArZipDirectoryFileHeader& header) {
  std::array<uint8_t, ZipCentralBytes> b;
  // A short read or a wrong signature raises EArZipInvalid before any field of header is changed.
  ReadExactly(stream, b.data(), b.size());
  if (LoadLE32(&b[ZipCenSignature]) != ZipCentralSignature) Invalid();
  header.VersionMadeBy = LoadLE16(&b[ZipCenVersionMadeBy]);
  ReadSharedFields(&b[ZipCenVersionNeeded], header);
  header.DiskNumberStart = LoadLE16(&b[ZipCenDiskStart]);
  header.InternalFileAttributes = LoadLE16(&b[ZipCenInternalAttrs]);
  header.ExternalFileAttributes = LoadLE32(&b[ZipCenExternalAttrs]);
  header.RelativeOffset = LoadLE32(&b[ZipCenLocalOffset]);
  uint16_t nameBytes = LoadLE16(&b[ZipCenNameBytes]);
  uint16_t extraBytes = LoadLE16(&b[ZipCenExtraBytes]);
  uint16_t commentBytes = LoadLE16(&b[ZipCenCommentBytes]);
  // Name, extra field and comment follow the fixed part in this order, and the stream is left just
  // after the comment, at the next record.
  header.FileName = ReadText(stream, nameBytes);
  header.ExtraField = ReadText(stream, extraBytes);
  header.FileComment = ReadText(stream, commentBytes);
}

void ReadLocalHeader(TStream& stream, TArZipDirectoryFileHeader& header) {
  std::array<uint8_t, ZipLocalBytes> b;
  ReadExactly(stream, b.data(), b.size());
  if (LoadLE32(&b[ZipLocSignature]) != ZipLocalSignature) Invalid();
  ReadSharedFields(&b[ZipLocVersionNeeded], header);
  uint16_t nameBytes = LoadLE16(&b[ZipLocNameBytes]);
  uint16_t extraBytes = LoadLE16(&b[ZipLocExtraBytes]);
  header.FileName = ReadText(stream, nameBytes);
  // Leaves the stream at the entry's first data byte, where DecodeItem starts decoding.
  header.ExtraField = ReadText(stream, extraBytes);
}

void ReadEndRecord(TStream& stream, TArZipDirectoryFileFooter& footer) {
  std::array<uint8_t, ZipEndBytes> b;
  ReadExactly(stream, b.data(), b.size());
  if (LoadLE32(&b[ZipEndSignatureAt]) != ZipEndSignature) Invalid();
  footer.DiskNumber = LoadLE16(&b[ZipEndDisk]);
  footer.StartDiskNumber = LoadLE16(&b[ZipEndDirectoryDisk]);
  footer.EntriesOnDisk = LoadLE16(&b[ZipEndEntriesHere]);
  footer.TotalEntries = LoadLE16(&b[ZipEndEntriesTotal]);
  footer.DirectorySize = LoadLE32(&b[ZipEndDirectoryBytes]);
  footer.DirectoryOffset = LoadLE32(&b[ZipEndDirectoryOffset]);
  // A comment cut short by the end of the stream raises EArZipInvalid, which CheckZip relies on.
  footer.ZipfileComment = ReadText(stream, LoadLE16(&b[ZipEndCommentBytes]));
}

namespace {

int64_t SearchEndRecord(TStream& stream) {
  constexpr int64_t LargestBlock = 65536;
  constexpr int64_t EndBytes = ZipEndBytes;
  int64_t remembered = stream.Position();
  int64_t size = stream.Size();
  std::array<uint8_t, ZipEndBytes> tail;
  // The usual case: no archive comment, the record is the last 22 bytes.
  if (size >= EndBytes && stream.Seek(size - EndBytes, soBeginning) >= 0 &&
      stream.Read(tail.data(), ZipEndBytes) == ZipEndBytes && LoadLE32(&tail[ZipEndSignatureAt]) == ZipEndSignature &&
      LoadLE16(&tail[ZipEndCommentBytes]) == 0) {
    // The read moved the stream past the record; it is put back on the record for ReadEndRecord.
    stream.Seek(size - EndBytes, soBeginning);
    return size - EndBytes;
  }
  // Blocks backwards from the end, doubling up to 64 KB; each block reaches 21 bytes into
  // the one after it so that every start position is examined once with its 22 bytes.
  std::vector<uint8_t> block;
  // The first block is 512 bytes and each later one is twice as large, up to 64 KB; the search
  // goes back to the start of the stream if it has to.
  int64_t blockBytes = 512;
  int64_t blockEnd = size;
  for (;;) {
    int64_t start = blockEnd - blockBytes;
    bool lastBlock = start <= 0;
    if (lastBlock) start = 0;
    block.resize(static_cast<size_t>(blockEnd - start));
    stream.Seek(start, soBeginning);
    int32_t got = stream.Read(block.data(), static_cast<int32_t>(block.size()));
    // Fewer than 22 bytes cannot hold a record, so the search ends there.
    if (got < EndBytes) break;
    // Starts are examined from the end backwards, so the record nearest the end of the stream
    // wins.
    for (int64_t i = got - EndBytes; i >= 0; --i) {
      const uint8_t* p = block.data() + i;
      if (LoadLE32(p) != ZipEndSignature) continue;
      int64_t at = start + i;
      // A signature counts only when the comment length it announces fits in the bytes after the
      // record; this rejects signature bytes that merely happen to appear inside data or inside a
      // comment.
      if (LoadLE16(p + ZipEndCommentBytes) <= size - (at + EndBytes)) {
        stream.Seek(at, soBeginning);
        return at;
      }
    }
    if (lastBlock) break;
    // With size 1000 the first block spans 488 to 1000, and the next one ends at 509, so starts
    // 488 to 508 see their full 22 bytes.
    blockEnd = start + EndBytes - 1;
    blockBytes = std::min(blockBytes * 2, LargestBlock);
  }
  // On failure the caller's position is restored; on success the stream stands on the record.
  stream.Seek(remembered, soBeginning);
  return -1;
}

}  // namespace

int64_t FindEndRecord(TStream& stream) {
  auto* span = dynamic_cast<TArSpanStream*>(&stream);
  if (!span) return SearchEndRecord(stream);
  // The search stays within the open volume.
  bool ignoring = span->IgnoreSpanning;
  // IgnoreSpanning is restored afterwards, whatever it was before.
  span->IgnoreSpanning = true;
  int64_t found = SearchEndRecord(stream);
  span->IgnoreSpanning = ignoring;
  return found;
}

TArArchiveType CheckZip(TStream& stream) {
  int64_t remembered = stream.Position();
  TArArchiveType result = atUnknown;
  std::array<uint8_t, 4> head{};
  stream.Seek(0, soBeginning);
  if (stream.Read(head.data(), 4) == 4 &&
      (LoadLE32(head.data()) == ZipSpannedMarker || LoadLE32(head.data()) == ZipOneVolumeSpanMarker)) {
    result = atSpannedZip;
  } else if (FindEndRecord(stream) >= 0) {
    TArZipDirectoryFileFooter footer;
    try {
      ReadEndRecord(stream, footer);
      result = atZip;
    } catch (const EArZipInvalid&) {
      // A record whose comment is cut short: not a zip we can read.
    }
  }
  stream.Seek(remembered, soBeginning);
  return result;
}

TArArchiveType CheckSelfExtractor(TStream& stream) {
  int64_t remembered = stream.Position();
  std::array<uint8_t, 4> head{};
  stream.Seek(0, soBeginning);
  bool executable = stream.Read(head.data(), 4) == 4 && LoadLE16(head.data()) == ExecutableMagic;
  stream.Seek(remembered, soBeginning);
  // CheckZip restores the position itself; a spanned set never counts as a self-extractor.
  return executable && CheckZip(stream) == atZip ? atSelfExtZip : atUnknown;
}

// --- TArZipItem --------------------------------------------------------------------

void TArZipItem::ReadFrom(TStream& stream) {
  ReadCentralHeader(stream, FItemInfo);
  constexpr uint16_t HostMsDos = 0;
  // The high byte of VersionMadeBy is the host system; names from MS-DOS hosts are converted from
  // the OEM code page to the ANSI one, and all others are kept byte for byte.
  if (FItemInfo.VersionMadeBy >> 8 == HostMsDos && !FItemInfo.FileName.empty())
    FConvertedName = WideToAnsi(AnsiToWide(FItemInfo.FileName, CP_OEMCP), CP_ACP);
  else
    FConvertedName = FItemInfo.FileName;
  TArArchiveItem::SetFileName(FConvertedName);
  DiskFileName = FConvertedName;
  Action = aaNone;
  Tagged = false;
}

AnsiString TArZipItem::FileName() const { return FConvertedName; }

bool TArZipItem::UnicodeFileName(WideString& name) const {
  if ((FItemInfo.GeneralPurposeBitFlag & ZipFlagUtf8Name) == 0) return false;
  const AnsiString& bytes = FItemInfo.FileName;
  // A name field holds at most 65535 bytes.
  const auto size = static_cast<int32_t>(bytes.size());
  if (size == 0) {
    name.clear();
    return true;
  }
  // A first call measures the decoded length; MB_ERR_INVALID_CHARS makes invalid UTF-8 fail, which
  // returns false rather than giving a partial name.
  const int32_t length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return false;
  WideString decoded(static_cast<size_t>(length), u'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, decoded.data(), length) != length)
    return false;
  // name changes only on success.
  name = std::move(decoded);
  return true;
}

int32_t TArZipItem::ImplodeDictionary() const {
  if (CompressionMethod() != ZipMethodImploded) return 0;
  // Zero for any other method; the flag chooses 8 over 4.
  return (FItemInfo.GeneralPurposeBitFlag & ZipFlagImplode8K) ? 8 : 4;
}

int32_t TArZipItem::ImplodeShannonFanoTrees() const {
  if (CompressionMethod() != ZipMethodImploded) return 0;
  // Zero for any other method; the flag chooses 3 trees over 2.
  return (FItemInfo.GeneralPurposeBitFlag & ZipFlagImplode3Trees) ? 3 : 2;
}

// --- TArZipArchive -----------------------------------------------------------------

TArZipItem& TArZipArchive::ZipItem(int32_t index) const { return static_cast<TArZipItem&>(*Items(index)); }

void TArZipArchive::ExtractEntry(int32_t index, const AnsiString& newName) {
  // Without a hook there is no way to extract, and EArZipNoExtraction is raised.
  if (!ExtractHelper) throw EArZipNoExtraction();
  ExtractHelper(*this, ZipItem(index), newName);
}

void TArZipArchive::ExtractEntryToStream(int32_t index, TStream& stream) {
  if (!ExtractToStreamHelper) throw EArZipNoExtraction();
  ExtractToStreamHelper(*this, ZipItem(index), stream);
}

void TArZipArchive::TestEntry(int32_t index) {
  if (!TestHelper) throw EArZipNoExtraction();
  TestHelper(*this, ZipItem(index));
}

void TArZipArchive::ReadArchive() {
  FItemList.Clear();
  FEndRecord = TArZipDirectoryFileFooter();
  FIsExecutable = false;
  FExecutablePrefixSize = 0;
  FSpanned = false;
  FOwnVolume = -1;
  TStream& stream = Stream();
  TArSpanStream* span = SpanStream();
  if (span) {
    span->IgnoreSpanning = true;
    // Loading again starts from the archive's own file, whichever volume was open.
    if (span->ImageName() != span->FileName()) span->SwitchVolume(span->FileName(), 0);
  }
  // An empty stream loads as an archive with no entries, not as damage.
  if (stream.Size() == 0) return;

  std::array<uint8_t, 4> head{};
  stream.Seek(0, soBeginning);
  int32_t headBytes = stream.Read(head.data(), 4);
  // The executable test needs only two bytes, but the spanning marker below needs all four.
  FIsExecutable = headBytes >= 2 && LoadLE16(head.data()) == ExecutableMagic;
  // Only a span stream can be on a removable drive; a plain stream is always treated as local.
  FDriveIsRemovable = span && QueryRemovableDrive();
  if (span) span->SetMediaType(FDriveIsRemovable ? mtRemoveable : mtLocal);
  bool spanMarker =
      headBytes == 4 && (LoadLE32(head.data()) == ZipSpannedMarker || LoadLE32(head.data()) == ZipOneVolumeSpanMarker);
  // The first disk of a set on a removable drive never holds the end record.
  int64_t endPosition = spanMarker && FDriveIsRemovable ? -1 : FindEndRecord(stream);
  if (endPosition < 0) {
    // Only a first volume may lack the end record: the set's last volume holds it.
    if (!spanMarker) Invalid();
    if (!span) throw EArZipBadSpanStream();
    // The set's last volume holds the end record, and the archive is spanned from here on.
    endPosition = FindLastVolume(*span);
    FSpanned = true;
  }
  ReadEndRecord(stream, FEndRecord);
  // A disk number above zero marks a spanned set even without a marker at offset 0.
  if (FEndRecord.DiskNumber > 0) FSpanned = true;
  if (FSpanned && !span) throw EArZipBadSpanStream();
  if (span) span->SetSpanNumber(FEndRecord.DiskNumber);
  // Keeps any value set since the reset at the top, else takes the end record's disk.
  if (FOwnVolume < 0) FOwnVolume = FEndRecord.DiskNumber;
  // A directory that starts on a later volume than the end record, or past the end
  // record on its volume, is damage.
  if (FEndRecord.StartDiskNumber > FEndRecord.DiskNumber ||
      (FEndRecord.StartDiskNumber == FEndRecord.DiskNumber && FEndRecord.DirectoryOffset > endPosition))
    Invalid();
  ReadDirectory(endPosition);
}

void TArZipArchive::ReadDirectory(int64_t endPosition) {
  TStream& stream = Stream();
  TArSpanStream* span = SpanStream();
  int32_t lastDisk = FEndRecord.DiskNumber;
  if (FSpanned) {
    span->IgnoreSpanning = false;
    if (span->SpanNumber() != FEndRecord.StartDiskNumber) RequestVolume(FEndRecord.StartDiskNumber);
  }
  // The check runs on the volume where the directory starts, once spanning is active.
  if (FEndRecord.DirectoryOffset > stream.Size()) Invalid();
  stream.Seek(FEndRecord.DirectoryOffset, soBeginning);
  auto beforeLastDisk = [&] { return FSpanned && span->SpanNumber() < lastDisk; };
  uint32_t smallestOffset = std::numeric_limits<uint32_t>::max();
  int32_t counter = 0;
  // Reading continues while earlier volumes remain, and on the last volume until the end record is
  // reached.
  while (beforeLastDisk() || stream.Position() < endPosition) {
    // A volume whose part of the directory is read: on to the next one.
    if (beforeLastDisk() && stream.Position() >= stream.Size()) {
      RequestVolume(span->SpanNumber() + 1);
      continue;
    }
    // Checked before each record is read, so at most MaxEntries items are ever built; the name
    // length check follows once the record is parsed.
    if (counter >= Limits.MaxEntries)
      LimitFault(TArLimitFault::EntryCount, Limits.MaxEntries, EArZipInvalid().ErrorCode());
    auto item = std::make_unique<TArZipItem>();
    item->ReadFrom(stream);
    if (static_cast<int32_t>(item->ItemInfo().FileName.size()) > Limits.MaxNameBytes)
      LimitFault(TArLimitFault::NameLength, Limits.MaxNameBytes, EArZipInvalid().ErrorCode());
    // The smallest local header offset is where the first entry begins; for an executable it
    // becomes the size of the prefix.
    smallestOffset = std::min(smallestOffset, item->RelativeOffset());
    FItemList.Add(std::move(item));
    ++counter;
    bool abort = false;
    FireArchiveProgress(Percentage(counter, FEndRecord.TotalEntries), abort);
    if (abort) {
      // An abort leaves the items read so far in the list but marks the archive invalid.
      SetStatus(asInvalid);
      throw EArUserAbort();
    }
  }
  bool abort = false;
  // The final 100 is always sent, and an abort asked for here is not acted on.
  FireArchiveProgress(100, abort);
  // Skipped with no entries, since smallestOffset then still holds its starting maximum.
  if (FIsExecutable && counter > 0) FExecutablePrefixSize = smallestOffset;
}
