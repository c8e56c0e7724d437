/*
 * Reads, writes and copies the chunks of a PNG object. TChunk keeps a chunk's type and raw data,
 * reads them with a CRC check, and writes them back framed with a fresh CRC. The subclasses, made
 * by CreateChunkForType from a fixed table, parse their data into fields after the base read and
 * rebuild Data from those fields before the base write. Chunks share state through the owning
 * TPNGObject: gAMA fills the owner's gamma and inverse curves, PLTE and tRNS apply them, PLTE sets
 * the owner's palette, and tRNS reads its bytes by the header's colour type. What a chunk does
 * therefore depends on what the owner already holds when it runs.
 */
#include "imaging/png/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/png/PngCodec.h"
#include "platform/base/FuzzChecksums.h"
#include "platform/base/Numbers.h"

// --- Common reading and writing -------------------------------------------------------------

void ReadPngBytes(TStream& stream, void* buffer, int64_t count) {
  // Reads go in parts of at most 2^30 bytes, to fit the int32 count of TStream::Read. A read that
  // yields nothing ends with EPngUnexpectedEnd instead of looping forever.
  auto* at = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const int32_t part = static_cast<int32_t>(std::min<int64_t>(count, 1 << 30));
    const int32_t got = stream.Read(at, part);
    if (got <= 0) throw EPngUnexpectedEnd();
    at += got;
    count -= got;
  }
}

void CheckChunkLength(TStream& stream, uint32_t length) {
  // The remaining-bytes check runs only when the stream reports a size. With size 100, position 90
  // and length 7, the 7 + 4 CRC bytes exceed the 10 left, so the chunk is refused.
  if (length > PngMaxChunkLength) throw EPngUnexpectedEnd();
  const int64_t size = stream.Size();
  // The data and its CRC must still be there.
  if (size >= 0 && int64_t{length} + int64_t{PngChunkCrcBytes} > size - stream.Position()) throw EPngUnexpectedEnd();
}

uint32_t ChunkCrc(const TChunkType& type, const uint8_t* data, size_t size) {
  // The CRC covers the type and then the data, fed in parts that fit zlib's uInt.
  uLong crc = crc32(0L, type.data(), static_cast<uInt>(type.size()));
  while (size > 0) {
    const uInt part = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = crc32(crc, data, part);
    data += part;
    size -= part;
  }
  return static_cast<uint32_t>(crc);
}

TChunk::TChunk(TPNGObject& owner) : FOwner(&owner) {}
TChunk::~TChunk() = default;

bool TChunk::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  ChunkType = type;
  Data.resize(length);
  ReadPngBytes(stream, Data.data(), length);
  uint8_t stored[PngChunkCrcBytes];
  ReadPngBytes(stream, stored, sizeof stored);
  // A mismatch raises EPngInvalidCRC unless ChecksumsSkipped() returns true.
  if (LoadBE32(stored) != ChunkCrc(type, Data.data(), Data.size()) && !ChecksumsSkipped()) throw EPngInvalidCRC();
  return true;
}

void TChunk::WriteFraming(TStream& stream, const std::vector<uint8_t>& data) const {
  uint8_t head[PngChunkLengthBytes + PngChunkTypeBytes];
  // The length, data and CRC all come from the data argument rather than Data, so a subclass can
  // write bytes different from the ones it keeps.
  StoreBE32(head, static_cast<uint32_t>(data.size()));
  std::memcpy(head + PngChunkLengthBytes, ChunkType.data(), PngChunkTypeBytes);
  stream.WriteBuffer(head, sizeof head);
  if (!data.empty()) stream.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
  uint8_t crc[PngChunkCrcBytes];
  StoreBE32(crc, ChunkCrc(ChunkType, data.data(), data.size()));
  stream.WriteBuffer(crc, sizeof crc);
}

bool TChunk::WriteChunk(TStream& stream) {
  WriteFraming(stream, Data);
  return true;
}

void TChunk::Assign(const TChunk& source) {
  ChunkType = source.ChunkType;
  Data = source.Data;
}

// Gives an empty chunk of this same class for another owner; the macro below gives each subclass
// its own version.
std::unique_ptr<TChunk> TChunk::NewLike(TPNGObject& owner) const { return std::make_unique<TChunk>(owner); }

TChunkIHDR& TChunk::GetHeader() const { return FOwner->HeaderChunk(); }

// Each class names its type and makes its own kind for copies.
#define QF_PNG_CHUNK_BASICS(Class, Base, Type)                                     \
  Class::Class(TPNGObject& owner) : Base(owner) { ChunkType = ChunkTypeOf(Type); } \
  std::unique_ptr<TChunk> Class::NewLike(TPNGObject& owner) const { return std::make_unique<Class>(owner); }
QF_PNG_CHUNK_BASICS(TChunkIEND, TChunk, "IEND")
QF_PNG_CHUNK_BASICS(TChunkIHDR, TChunk, "IHDR")
QF_PNG_CHUNK_BASICS(TChunkIDAT, TChunk, "IDAT")
QF_PNG_CHUNK_BASICS(TChunkPLTE, TChunk, "PLTE")
QF_PNG_CHUNK_BASICS(TChunktRNS, TChunk, "tRNS")
QF_PNG_CHUNK_BASICS(TChunkpHYs, TChunk, "pHYs")
QF_PNG_CHUNK_BASICS(TChunktIME, TChunk, "tIME")
QF_PNG_CHUNK_BASICS(TChunktEXt, TChunk, "tEXt")
#undef QF_PNG_CHUNK_BASICS

TChunkgAMA::TChunkgAMA(TPNGObject& owner) : TChunk(owner) {
  ChunkType = ChunkTypeOf("gAMA");
  // The data is sized for a gamma value before SetGamma stores the default of 1 into it.
  Data.assign(GamaBytes, 0);
  SetGamma(1);
}
std::unique_ptr<TChunk> TChunkgAMA::NewLike(TPNGObject& owner) const { return std::make_unique<TChunkgAMA>(owner); }

TChunkzTXt::TChunkzTXt(TPNGObject& owner) : TChunktEXt(owner) { ChunkType = ChunkTypeOf("zTXt"); }
std::unique_ptr<TChunk> TChunkzTXt::NewLike(TPNGObject& owner) const { return std::make_unique<TChunkzTXt>(owner); }

TColor ColourOf(const TPaletteEntry& entry) {
  return static_cast<TColor>(RGB(entry.peRed, entry.peGreen, entry.peBlue));
}

// --- Registry ---------------------------------------------------------------------------------

namespace {

template <typename TClass>
std::unique_ptr<TChunk> MakeChunk(TPNGObject& owner) {
  return std::make_unique<TClass>(owner);
}

struct TChunkClassEntry {
  TChunkType Type;
  std::unique_ptr<TChunk> (*Create)(TPNGObject& owner);
};

// In the order the classes are looked up.
constexpr std::array<TChunkClassEntry, 10> ChunkClasses{{
    {ChunkTypeOf("IEND"), &MakeChunk<TChunkIEND>},
    {ChunkTypeOf("IHDR"), &MakeChunk<TChunkIHDR>},
    {ChunkTypeOf("IDAT"), &MakeChunk<TChunkIDAT>},
    {ChunkTypeOf("PLTE"), &MakeChunk<TChunkPLTE>},
    {ChunkTypeOf("gAMA"), &MakeChunk<TChunkgAMA>},
    {ChunkTypeOf("tRNS"), &MakeChunk<TChunktRNS>},
    {ChunkTypeOf("pHYs"), &MakeChunk<TChunkpHYs>},
    {ChunkTypeOf("tIME"), &MakeChunk<TChunktIME>},
    {ChunkTypeOf("tEXt"), &MakeChunk<TChunktEXt>},
    {ChunkTypeOf("zTXt"), &MakeChunk<TChunkzTXt>},
}};

}  // namespace

std::unique_ptr<TChunk> CreateChunkForType(TPNGObject& owner, const TChunkType& type, bool& known) {
  // A linear search of the table. An unknown type gets a plain TChunk that keeps the type, so it
  // can be written back unchanged.
  for (const TChunkClassEntry& entry : ChunkClasses)
    if (entry.Type == type) {
      known = true;
      return entry.Create(owner);
    }
  known = false;
  auto chunk = std::make_unique<TChunk>(owner);
  chunk->ChunkType = type;
  return chunk;
}

// --- PLTE -------------------------------------------------------------------------------------

bool TChunkPLTE::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // Only after the base read and CRC is the length checked to be whole entries and no more than
  // MaxPaletteEntries.
  if (length % PaletteEntryBytes != 0 || length / PaletteEntryBytes > MaxPaletteEntries) throw EPNGInvalidPalette();
  EntryCount = static_cast<uint32_t>(length / PaletteEntryBytes);
  const auto& gamma = Owner().GammaCurve;
  TLogPalette palette;
  for (uint32_t i = 0; i < EntryCount; ++i) {
    const uint8_t* e = Data.data() + i * PaletteEntryBytes;
    // Each entry passes through the owner's gamma curve, so the palette depends on whether a gAMA
    // chunk came first.
    palette.palPalEntry.push_back(TPaletteEntry{gamma[e[0]], gamma[e[1]], gamma[e[2]], 0});
  }
  Owner().SetPalette(CreatePalette(palette));
  return true;
}

bool TChunkPLTE::WriteChunk(TStream& stream) {
  const auto colors = GetHeader().Raster.ColorTable();
  // The write uses EntryCount capped to the raster's colour table, or the whole table when
  // EntryCount is 0. The inverse curve undoes the gamma applied on read.
  const uint32_t count = EntryCount != 0 ? std::min<uint32_t>(EntryCount, static_cast<uint32_t>(colors.size()))
                                         : static_cast<uint32_t>(colors.size());
  const auto& inverse = Owner().InverseGammaCurve;
  Data.resize(count * PaletteEntryBytes);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* e = Data.data() + i * PaletteEntryBytes;
    e[0] = inverse[colors[i].peRed];
    e[1] = inverse[colors[i].peGreen];
    e[2] = inverse[colors[i].peBlue];
  }
  return TChunk::WriteChunk(stream);
}

void TChunkPLTE::Assign(const TChunk& source) { EntryCount = AssignSameClass<TChunkPLTE>(source).EntryCount; }

TPaletteEntry TChunkPLTE::GetPaletteEntry(uint32_t index) const {
  const auto colors = GetHeader().Raster.ColorTable();
  // An index beyond either the entry count or the table raises.
  if (index >= EntryCount || index >= colors.size()) throw EPngError(&EPNGNotExistsText);
  return colors[index];
}

// --- gAMA -------------------------------------------------------------------------------------

bool TChunkgAMA::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // Data of the wrong size is replaced by the default gamma, so Gamma() below reads a defined
  // value.
  if (Data.size() != GamaBytes) {
    Data.assign(GamaBytes, 0);
    SetGamma(1);
  }
  // The value is gamma × 100000 and must be positive; others are ignored.
  const uint32_t value = Gamma();
  // Values above 0x7FFFFFFF are ignored as well, and then the owner's curves stay as they are.
  if (value == 0 || value > 0x7FFFFFFF) return true;
  auto& curve = Owner().GammaCurve;
  auto& inverse = Owner().InverseGammaCurve;
  // For example, a value of 45455 gives 0.45455 × 2.2 ≈ 1.0, so the exponent is about 1 and the
  // curve stays near identity.
  const double exponent = 1.0 / (value / 100000.0 * 2.2);
  for (size_t i = 0; i < 256; ++i) {
    curve[i] = static_cast<uint8_t>(Round(255.0 * std::pow(static_cast<double>(i) / 255.0, exponent)));
    // Where several inputs map to one output, the last input wins. Outputs no input reaches keep
    // whatever the inverse curve held before.
    inverse[curve[i]] = static_cast<uint8_t>(i);
  }
  return true;
}

void TChunkgAMA::Assign(const TChunk& source) { AssignSameClass<TChunkgAMA>(source); }

// --- tRNS -------------------------------------------------------------------------------------

bool TChunktRNS::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // The length limit is checked after the base read, so an oversized tRNS is refused only once its
  // CRC has been read.
  if (length > MaxTransparencyBytes) throw EPNGInvalidPalette();
  TakeSingleColour();
  return true;
}

void TChunktRNS::TakeSingleColour() {
  // The table starts all opaque and the data is copied over its start. The length check on read
  // keeps the copy inside the table.
  TransparencyTable.fill(255);
  std::copy(Data.begin(), Data.end(), TransparencyTable.begin());
  switch (GetHeader().ColorType) {
    // A key too short to hold its samples makes nothing transparent.
    case PngColorGray:
      SingleColour = Data.size() >= 2;
      break;
    case PngColorRGB:
      SingleColour = Data.size() >= 6;
      break;
    case PngColorPalette: {
      // For a palette, there is one transparent colour only when exactly one entry is below 255
      // and that entry is 0: {255, 0, 255} has one, while {0, 128} does not.
      const auto below = std::count_if(Data.begin(), Data.end(), [](uint8_t v) { return v != 255; });
      const bool oneClear = std::find(Data.begin(), Data.end(), uint8_t{0}) != Data.end();
      SingleColour = below == 1 && oneClear;
      break;
    }
    default:
      // The alpha colour types never have a single transparent colour.
      SingleColour = false;
      break;
  }
}

TColor TChunktRNS::TransparentColour() const {
  const TChunkIHDR& header = GetHeader();
  const auto colors = header.Raster.ColorTable();
  // An index outside the colour table gives colour 0.
  auto entryColour = [&](uint32_t index) -> TColor { return index < colors.size() ? ColourOf(colors[index]) : 0; };
  switch (header.ColorType) {
    case PngColorGray: {
      if (!SingleColour) return 0;
      const uint16_t key = KeySample(0);
      // For 16-bit gray, the key's high byte picks the entry. For 2-bit gray, key × 5 matches the
      // raster's levels (3 becomes 15); other depths use the low byte.
      if (header.BitDepth == 16) return entryColour(key >> 8);
      return entryColour(header.BitDepth == 2 ? key * 5u : key & 0xFFu);
    }
    case PngColorRGB: {
      if (!SingleColour) return 0;
      const auto& gamma = Owner().GammaCurve;
      // Each RGB sample is its high byte at 16 bits and its low byte otherwise, passed through the
      // gamma curve.
      auto sample = [&](int i) { return gamma[header.BitDepth == 16 ? KeySample(i) >> 8 : KeySample(i) & 0xFF]; };
      return static_cast<TColor>(RGB(sample(0), sample(1), sample(2)));
    }
    case PngColorPalette:
      // The first palette entry whose table value is 0 gives the colour.
      for (uint32_t i = 0; i < Data.size(); ++i)
        if (TransparencyTable[i] == 0) return entryColour(i);
      return 0;
    default:
      return 0;
  }
}

void TChunktRNS::SetTransparentColour(TColor colour) {
  const TChunkIHDR& header = GetHeader();
  const auto value = static_cast<COLORREF>(colour);
  const uint8_t red = GetRValue(value), green = GetGValue(value), blue = GetBValue(value);
  switch (header.ColorType) {
    case PngColorGray:
      Data.assign(2, 0);
      // A gray key takes the colour's red value. An RGB key stores each channel as a 16-bit
      // sample.
      StoreBE16(Data.data(), red);
      break;
    case PngColorRGB:
      Data.assign(6, 0);
      StoreBE16(Data.data(), red);
      StoreBE16(Data.data() + 2, green);
      StoreBE16(Data.data() + 4, blue);
      break;
    case PngColorPalette: {
      const auto colors = header.Raster.ColorTable();
      size_t found = 0;
      while (found < colors.size() && ColourOf(colors[found]) != (colour & 0xFFFFFF)) ++found;
      if (found == colors.size()) found = 0;  // not in the palette: the first entry stands for it
      // The table is all opaque up to and including the found entry, which is made clear. A find
      // at index 2 gives {255, 255, 0}.
      Data.assign(found + 1, 255);
      Data[found] = 0;
      break;
    }
    default:
      Data.clear();
      break;
  }
  // Recomputes the table and SingleColour from the new data.
  TakeSingleColour();
}

bool TChunktRNS::WriteChunk(TStream& stream) {
  // The table's leading bytes are copied back into Data, so changes to TransparencyTable are what
  // gets written.
  if (Data.size() <= MaxTransparencyBytes) std::copy_n(TransparencyTable.begin(), Data.size(), Data.begin());
  const TChunkIHDR& header = GetHeader();
  if (header.ColorType != PngColorGray || header.StoredBitDepth() == header.BitDepth || Data.size() < 2)
    return TChunk::WriteChunk(stream);
  // 2-bit gray images written at 4 bits: the key follows its samples (v becomes v × 5).
  std::vector<uint8_t> written = Data;
  StoreBE16(written.data(), static_cast<uint16_t>(KeySample(0) * 5));
  // The copy is written, so Data keeps the unscaled key.
  WriteFraming(stream, written);
  return true;
}

void TChunktRNS::Assign(const TChunk& source) {
  const auto& same = AssignSameClass<TChunktRNS>(source);
  TransparencyTable = same.TransparencyTable;
  SingleColour = same.SingleColour;
}

// --- pHYs and tIME ------------------------------------------------------------------------------

bool TChunkpHYs::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // Fields change only when the data has exactly PhysBytes; otherwise they keep their earlier
  // values.
  if (length == PhysBytes) {
    PPUnitX = LoadBE32(Data.data() + PhysX);
    PPUnitY = LoadBE32(Data.data() + PhysY);
    UnitType = Data[PhysUnit];
  }
  return true;
}

bool TChunkpHYs::WriteChunk(TStream& stream) {
  // Data is rebuilt from the fields, so field edits are what gets written.
  Data.assign(PhysBytes, 0);
  StoreBE32(Data.data() + PhysX, PPUnitX);
  StoreBE32(Data.data() + PhysY, PPUnitY);
  Data[PhysUnit] = UnitType;
  return TChunk::WriteChunk(stream);
}

void TChunkpHYs::Assign(const TChunk& source) {
  const auto& same = AssignSameClass<TChunkpHYs>(source);
  PPUnitX = same.PPUnitX;
  PPUnitY = same.PPUnitY;
  UnitType = same.UnitType;
}

bool TChunktIME::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // Fields change only for exactly TimeBytes of data. Day, hour, minute and second follow the
  // month byte in turn.
  if (length == TimeBytes) {
    Year = LoadBE16(Data.data() + TimeYear);
    Month = Data[TimeMonth];
    Day = Data[TimeMonth + 1];
    Hour = Data[TimeMonth + 2];
    Minute = Data[TimeMonth + 3];
    Second = Data[TimeMonth + 4];
  }
  return true;
}

bool TChunktIME::WriteChunk(TStream& stream) {
  Data.assign(TimeBytes, 0);
  StoreBE16(Data.data() + TimeYear, Year);
  const uint8_t rest[] = {Month, Day, Hour, Minute, Second};
  std::copy(std::begin(rest), std::end(rest), Data.begin() + TimeMonth);
  return TChunk::WriteChunk(stream);
}

void TChunktIME::Assign(const TChunk& source) {
  const auto& same = AssignSameClass<TChunktIME>(source);
  Year = same.Year;
  Month = same.Month;
  Day = same.Day;
  Hour = same.Hour;
  Minute = same.Minute;
  Second = same.Second;
}

// --- tEXt and zTXt ------------------------------------------------------------------------------

bool TChunktEXt::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  TChunk::ReadChunk(stream, type, length);
  // The keyword runs up to the first 0 byte and the text follows it. Without a 0, all the data is
  // the keyword and the text is empty. Data of 2 bytes or less leaves both as they were.
  if (length > 2) {
    const auto zero = std::find(Data.begin(), Data.end(), uint8_t{0});
    Keyword.assign(Data.begin(), zero);
    Text.assign(zero == Data.end() ? zero : zero + 1, Data.end());
  }
  return true;
}

bool TChunktEXt::WriteChunk(TStream& stream) {
  // Rebuilt as keyword, one 0 byte, then the text.
  Data.assign(Keyword.begin(), Keyword.end());
  Data.push_back(0);
  Data.insert(Data.end(), Text.begin(), Text.end());
  return TChunk::WriteChunk(stream);
}

void TChunktEXt::Assign(const TChunk& source) {
  const auto& same = AssignSameClass<TChunktEXt>(source);
  Keyword = same.Keyword;
  Text = same.Text;
}

namespace {

// The inflated bytes, or nothing when the data is not a whole zlib stream or inflates
// to more than limit bytes.
bool InflateText(const uint8_t* data, size_t size, uint32_t limit, AnsiString& text) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  std::string out;
  char buffer[16384];
  int result = Z_OK;
  // Output is gathered 16 KiB at a time until inflate stops returning Z_OK. Going past the limit
  // forces Z_MEM_ERROR. Only Z_STREAM_END counts as success, so cut-short data fails too.
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (out.size() > limit) result = Z_MEM_ERROR;
  }
  inflateEnd(&z);
  if (result != Z_STREAM_END) return false;
  text = std::move(out);
  return true;
}

}  // namespace

bool TChunkzTXt::ReadChunk(TStream& stream, const TChunkType& type, uint32_t length) {
  // The tEXt read supplies the keyword; the text it found is then replaced by the inflated one.
  TChunktEXt::ReadChunk(stream, type, length);
  if (length > 3) {
    // After the keyword: its 0 byte, the compression method (not examined), the text.
    const size_t start = std::min(Keyword.size() + 2, Data.size());
    AnsiString inflated;
    Text = InflateText(Data.data() + start, Data.size() - start, Owner().Limits.MaxTextBytes, inflated)
               ? std::move(inflated)
               : AnsiString();
  }
  return true;
}

bool TChunkzTXt::WriteChunk(TStream& stream) {
  // An empty text is written as a single blank.
  if (Text.empty()) Text = " ";
  uLongf packedBytes = compressBound(static_cast<uLong>(Text.size()));
  std::vector<uint8_t> packed(packedBytes);
  // When compression fails, nothing is written and Data keeps its old bytes.
  if (compress2(packed.data(), &packedBytes, reinterpret_cast<const Bytef*>(Text.data()),
                static_cast<uLong>(Text.size()), Owner().DeflateLevel) != Z_OK)
    return false;
  Data.assign(Keyword.begin(), Keyword.end());
  Data.push_back(0);
  Data.push_back(0);  // compression method: deflate
  // Only the packedBytes that compress2 reports are kept, not the whole bound.
  Data.insert(Data.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packedBytes));
  return TChunk::WriteChunk(stream);
}
