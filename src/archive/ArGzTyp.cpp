/*
 * Reads and writes gzip files of one member, or a gzip that holds a tar file. THeaderReader reads
 * the header and keeps a CRC-32 of every byte for the optional header check. WriteGzipHeader and
 * WriteGzipMember produce the header, the deflated data and the CRC/ISIZE trailer. In tar view the
 * whole member is inflated into FTarStream, and listing, extraction and testing go to the tar
 * code. Otherwise the archive holds one item, whose sizes and CRC come from the trailer at the end
 * of the stream.
 */
#include "archive/ArGzTyp.h"

#include <algorithm>

#include "archive/ArDfDec.h"
#include "archive/ArDfEnc.h"
#include "archive/ArLimitFault.h"
#include "archive/ArUtils.h"
#include "platform/base/LittleEndian.h"

using namespace ArGz;

namespace {

// Header bytes as they are read, for FHCRC.
class THeaderReader {
public:
  THeaderReader(TStream& stream, int32_t maxTextBytes) : FStream(stream), FMaxTextBytes(maxTextBytes) {}
  // Throws on any short read, and adds every byte it reads to the header CRC.
  void Read(uint8_t* into, size_t count) {
    if (FStream.Read(into, static_cast<int32_t>(count)) != static_cast<int32_t>(count)) throw EArGzipInvalid();
    FCrc = UpdateCrc32(FCrc, std::span<const uint8_t>(into, count));
  }
  // A zero-terminated text, without its zero; one longer than the limit is refused as the
  // fault given (the name's or the comment's).
  AnsiString Text(TArLimitFault tooLong) {
    AnsiString text;
    for (uint8_t c;;) {
      Read(&c, 1);
      if (c == 0) return text;
      // Checked before appending, so a text of exactly FMaxTextBytes bytes is accepted. With a
      // limit of 3, "abc" passes and the fourth byte of "abcd" is refused.
      if (static_cast<int32_t>(text.size()) >= FMaxTextBytes)
        LimitFault(tooLong, FMaxTextBytes, EArGzipInvalid().ErrorCode());
      text.push_back(static_cast<char>(c));
    }
  }
  // The header check is the low 16 bits of the complemented CRC-32 of all bytes read so far.
  uint16_t Crc16() const { return static_cast<uint16_t>(~FCrc); }

private:
  TStream& FStream;
  int32_t FMaxTextBytes;
  uint32_t FCrc = 0xFFFFFFFF;
};

void WriteText(TStream& stream, const AnsiString& text, uint32_t& crc) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  // Writes the terminating zero too, and takes it into the CRC.
  stream.WriteBuffer(bytes, static_cast<int32_t>(text.size() + 1));
  crc = UpdateCrc32(crc, std::span<const uint8_t>(bytes, text.size() + 1));
}

// Inflates a member whose output the size limit bounds: output past the limit is refused
// as the limit, not as damaged data (a sound stream that expands too far is not corrupt).
uint32_t InflateWithinSizeLimit(TStream& source, TStream* target, TArDeflateHelper& helper, int64_t maxBytes) {
  // Setting the cap on the helper lets the inflate engine stop at the limit with an OutputTooLong
  // fault.
  helper.MaxNormalSize = maxBytes;
  try {
    return InflateStream(source, target, &helper);
  } catch (const EArInflateError& error) {
    // Every other inflate fault passes on unchanged, as damaged data.
    if (error.Fault() != TArInflateFault::OutputTooLong) throw;
    LimitFault(TArLimitFault::ExpandedSize, maxBytes, EArGzipInvalid().ErrorCode());
  }
}

}  // namespace

TArGzipItem::TArGzipItem() { Fixed = {Id1, Id2, MethodDeflate, 0, 0, 0, 0, 0, 2, 0}; }

uint32_t TArGzipItem::MTime() const { return LoadLE32(Fixed.data() + OffsetMTime); }

void TArGzipItem::SetMTime(uint32_t seconds) {
  // Stored little-endian, lowest byte first.
  for (uint32_t i = 0; i < 4; ++i) Fixed[OffsetMTime + i] = static_cast<uint8_t>(seconds >> (8 * i));
}

void TArGzipItem::SetFileName(const AnsiString& value) {
  // Keeps the FName flag of the fixed header in step with whether a name is set.
  TArArchiveItem::SetFileName(value);
  if (value.empty())
    Fixed[OffsetFlags] &= static_cast<uint8_t>(~FName);
  else
    Fixed[OffsetFlags] |= FName;
}

uint16_t TArGzipItem::LastModFileDate() const {
  // The date is the high 16 bits of the combined DOS value and the time the low 16.
  return static_cast<uint16_t>(UnixTimeToLocalDosDateTime(MTime()) >> 16);
}

uint16_t TArGzipItem::LastModFileTime() const { return static_cast<uint16_t>(UnixTimeToLocalDosDateTime(MTime())); }

void ReadGzipHeader(TStream& stream, TArGzipItem& item, int32_t maxTextBytes) {
  THeaderReader reader(stream, maxTextBytes);
  // Parsed into a local item and moved into place only at the end, so item is unchanged when the
  // header is refused.
  TArGzipItem read;
  reader.Read(read.Fixed.data(), FixedBytes);
  if (read.Fixed[0] != Id1 || read.Fixed[1] != Id2 || read.Fixed[2] != MethodDeflate) throw EArGzipInvalid();
  uint8_t flags = read.Fixed[OffsetFlags];
  if (flags & FExtra) {
    uint8_t length[2];
    reader.Read(length, 2);
    uint32_t bytes = uint32_t{length[0]} | uint32_t{length[1]} << 8;
    // A declared extra length beyond the bytes left in the stream is refused before the buffer is
    // sized.
    if (stream.Size() - stream.Position() < bytes) throw EArGzipInvalid();
    read.ExtraField.resize(bytes);
    if (bytes > 0) reader.Read(read.ExtraField.data(), bytes);
  }
  // The base setter is used so that the "unknown" default does not set the FName flag.
  read.TArArchiveItem::SetFileName((flags & FName) ? reader.Text(TArLimitFault::NameLength) : AnsiString("unknown"));
  if (flags & FComment) read.Comment = reader.Text(TArLimitFault::CommentLength);
  read.IsText = (flags & FText) != 0;
  if (flags & FHCrc) {
    read.HeaderCrc = true;
    // Taken before the stored two bytes are read, so the check covers every header byte before it.
    uint16_t expected = reader.Crc16();
    uint8_t stored[2];
    reader.Read(stored, 2);
    if ((uint32_t{stored[0]} | uint32_t{stored[1]} << 8) != expected) throw EArGzipInvalid();
  }
  read.DiskFileName = read.FileName();
  item = std::move(read);
}

void WriteGzipHeader(TStream& stream, const TArGzipItem& item) {
  std::array<uint8_t, FixedBytes> fixed = item.Fixed;
  fixed[0] = Id1;
  fixed[1] = Id2;
  fixed[2] = MethodDeflate;
  // The flags are rebuilt from the item's fields, so whatever flags Fixed held are replaced.
  uint8_t flags = 0;
  if (item.HeaderCrc) flags |= FHCrc;
  if (item.IsText) flags |= FText;
  if (!item.ExtraField.empty()) flags |= FExtra;
  if (!item.FileName().empty()) flags |= FName;
  if (!item.Comment.empty()) flags |= FComment;
  fixed[OffsetFlags] = flags;
  uint32_t crc = UpdateCrc32(0xFFFFFFFF, fixed);
  stream.WriteBuffer(fixed.data(), FixedBytes);
  if (flags & FExtra) {
    // The field's length is 16 bits: a longer extra field is cut to fit.
    uint16_t bytes = static_cast<uint16_t>(std::min<size_t>(item.ExtraField.size(), 0xFFFF));
    uint8_t length[2] = {static_cast<uint8_t>(bytes), static_cast<uint8_t>(bytes >> 8)};
    stream.WriteBuffer(length, 2);
    stream.WriteBuffer(item.ExtraField.data(), bytes);
    crc = UpdateCrc32(crc, length);
    crc = UpdateCrc32(crc, std::span<const uint8_t>(item.ExtraField.data(), bytes));
  }
  if (flags & FName) WriteText(stream, item.FileName(), crc);
  if (flags & FComment) WriteText(stream, item.Comment, crc);
  if (flags & FHCrc) {
    // The low two bytes of the complemented CRC, lowest first, matching THeaderReader::Crc16.
    uint8_t crc16[2] = {static_cast<uint8_t>(~crc), static_cast<uint8_t>(~crc >> 8)};
    stream.WriteBuffer(crc16, 2);
  }
}

void WriteGzipMember(TStream& source, TStream& destination, TArGzipItem& item) {
  WriteGzipHeader(destination, item);
  TArDeflateHelper helper;
  int64_t dataStart = destination.Position();
  uint32_t crc = DeflateStream(source, destination, &helper);
  item.SetCrc32(crc);
  item.SetUncompressedSize(helper.NormalSize);
  // The compressed size counts only the deflated data, between the end of the header and the start
  // of the trailer.
  item.SetCompressedSize(destination.Position() - dataStart);
  uint8_t trailer[TrailerBytes];
  StoreLE32(trailer, crc);
  // ISIZE keeps only the low 32 bits of the uncompressed size.
  StoreLE32(trailer + 4, static_cast<uint32_t>(helper.NormalSize));
  destination.WriteBuffer(trailer, TrailerBytes);
}

TArArchiveType CheckGzipContent(TStream& stream) {
  int64_t position = stream.Position();
  TArArchiveType result = atUnknown;
  try {
    stream.SetPosition(0);
    TArGzipItem item;
    // A header that parses already makes the result gzip; a later failure of the tar check leaves
    // that answer.
    ReadGzipHeader(stream, item, 65535);
    result = atGzip;
    TArDeflateHelper helper;
    // A part size of one tar block makes the engine inflate only about enough to test for a tar
    // header.
    helper.PartSize = ArTar::BlockBytes;
    TMemoryStream start;
    start.SetCapacity(1024);
    InflateStream(stream, &start, &helper);
    start.SetPosition(0);
    if (CheckTarContent(start) == atTar) result = atGzippedTar;
  } catch (const std::exception&) {
    // Not gzip, or data that does not inflate far enough to hold a tar header.
  }
  // The caller's position is restored however the check ends.
  stream.SetPosition(position);
  return result;
}

void TArGzipArchive::ReadArchive() {
  TStream& stream = Stream();
  // An empty stream gives an archive with no items.
  if (stream.Size() == 0) return;
  if (TarView()) {
    FTarStream.SetSize(0);
    stream.SetPosition(0);
    TArGzipItem header;
    ReadGzipHeader(stream, header, Limits.MaxNameBytes);
    TArDeflateHelper helper;
    InflateWithinSizeLimit(stream, &FTarStream, helper, Limits.MaxExpandedBytes);
    ReadTarDirectory(FTarStream);
    return;
  }
  stream.SetPosition(0);
  uint8_t magic[3] = {};
  // A stream that does not start with the gzip magic and the deflate method is left without items,
  // not refused.
  if (stream.Read(magic, 3) != 3 || magic[0] != Id1 || magic[1] != Id2 || magic[2] != MethodDeflate) return;
  stream.SetPosition(0);
  auto item = std::make_unique<TArGzipItem>();
  ReadGzipHeader(stream, *item, Limits.MaxNameBytes);
  int64_t dataStart = stream.Position();
  if (stream.Size() - dataStart < TrailerBytes) throw EArGzipInvalid();
  // The trailer is read from the end of the stream, so the sizes come from it without inflating.
  // With a size of 100 and data starting at 20, the compressed size is 100 - 20 - 8 = 72.
  stream.SetPosition(stream.Size() - TrailerBytes);
  uint8_t trailer[TrailerBytes];
  stream.ReadBuffer(trailer, TrailerBytes);
  item->SetCrc32(LoadLE32(trailer));
  item->SetUncompressedSize(LoadLE32(trailer + 4));
  item->SetCompressedSize(stream.Size() - dataStart - TrailerBytes);
  FItemList.Add(std::move(item));
  bool abort = false;
  FireArchiveProgress(100, abort);
  if (abort) {
    // The archive is marked invalid before the abort is raised.
    SetStatus(asInvalid);
    throw EArUserAbort();
  }
}

void TArGzipArchive::InflateMember(TStream* target) {
  TStream& stream = Stream();
  stream.SetPosition(0);
  TArGzipItem header;
  ReadGzipHeader(stream, header, Limits.MaxNameBytes);
  TArDeflateHelper helper;
  uint32_t crc = InflateWithinSizeLimit(stream, target, helper, Limits.MaxExpandedBytes);
  uint8_t trailer[TrailerBytes];
  // Read directly after the point where inflation stopped, which must be where the member's data
  // ends.
  if (stream.Read(trailer, TrailerBytes) != static_cast<int32_t>(TrailerBytes)) throw EArGzipInvalid();
  if (crc != LoadLE32(trailer)) throw EArGzipBadCRC();
  // ISIZE is the size modulo 2^32.
  if (static_cast<uint32_t>(helper.NormalSize) != LoadLE32(trailer + 4)) throw EArGzipBadFileSize();
}

void TArGzipArchive::ExtractEntryToStream(int32_t index, TStream& stream) {
  if (TarView()) {
    CopyTarEntry(FTarStream, index, stream);
    return;
  }
  // The one item: any index means it.
  InflateMember(&stream);
}

void TArGzipArchive::TestEntry(int32_t index) {
  if (TarView()) {
    TestTarEntry(FTarStream, index);
    return;
  }
  int64_t position = Stream().Position();
  // Checks the header first, so a stream that is not gzip fails as EArGzipInvalid before anything
  // is inflated.
  if (CheckGzipContent(Stream()) == atUnknown) throw EArGzipInvalid();
  // A null target inflates and verifies the data while keeping none of it.
  InflateMember(nullptr);
  Stream().SetPosition(position);
}
