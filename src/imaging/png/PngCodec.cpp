/*
 * Implements the PNG image object: the ordered chunk list, with the IHDR chunk first and owning
 * the raster; reading and writing that list; copies; and resized or sampled versions of the image.
 * Loading and chunk-by-chunk copying build a temporary TPNGObject and then move its chunks in with
 * TakeOver, which re-points each chunk's owner. Resize and SampledPart prepare a fresh header of
 * the target size and fill it with CopySampledPixels from lists of source column and row indices.
 */
#include "imaging/png/PngCodec.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <typeinfo>
#include <vector>

#include "imaging/png/PngSampling.h"
#include "platform/graphics/PixelAccess.h"
#include "unicode/UniSystem.h"

namespace {

std::unique_ptr<TGraphic> CreatePngObject() { return std::make_unique<TPNGObject>(); }

// Pixel (x, y) of `to`, for x below columns.size() and y below rows.size(), becomes pixel
// (columns[x], rows[y]) of `from`, whose raster has the same format: its raster value, the
// low byte of its 16-bit samples and its alpha.
void CopySampledPixels(const TChunkIHDR& from, TChunkIHDR& to, std::span<const int32_t> columns,
                       std::span<const int32_t> rows) {
  // An empty column list copies nothing, and the adjacent path below reads columns[0].
  if (columns.empty()) return;
  const int32_t bits = from.RasterBits();
  // Used only for rasters of 8 or more bits, e.g. 24-bit gives 3 bytes, 8-bit gives 1.
  const auto pixelBytes = static_cast<size_t>(bits / 8);
  const auto count = static_cast<int32_t>(columns.size());
  // A part at the image's own pixels takes each row's bytes at once.
  bool adjacent = true;
  // Example: columns {4,5,6} are adjacent, so each row takes one memcpy of 3 pixels starting at
  // pixel 4. Columns {0,0,1} fall back to one memcpy per pixel.
  for (size_t x = 1; x < columns.size() && adjacent; ++x) adjacent = columns[x] == columns[x - 1] + 1;
  // Shared by the raster, the low-byte plane (same bytes per pixel as the raster) and the alpha
  // plane (1 byte per pixel).
  const auto copyRow = [&](const uint8_t* source, uint8_t* target, size_t bytes) {
    if (adjacent)
      return std::memcpy(target, source + static_cast<size_t>(columns[0]) * bytes, columns.size() * bytes), void();
    for (int32_t x = 0; x < count; ++x)
      std::memcpy(target + static_cast<size_t>(x) * bytes,
                  source + static_cast<size_t>(columns[static_cast<size_t>(x)]) * bytes, bytes);
  };
  for (size_t y = 0; y < rows.size(); ++y) {
    const int64_t sy = rows[y], ty = static_cast<int64_t>(y);
    const uint8_t* source = from.Raster.ScanLine(static_cast<int32_t>(sy));
    uint8_t* target = to.Raster.ScanLine(static_cast<int32_t>(ty));
    // Packed 1- and 4-bit pixels do not start on byte boundaries, so indices are moved one at a
    // time.
    if (bits < 8) {
      for (int32_t x = 0; x < count; ++x)
        SetPixelIndex(target, x, bits, GetPixelIndex(source, columns[static_cast<size_t>(x)], bits));
    } else {
      copyRow(source, target, pixelBytes);
    }
    // The low-byte plane follows the raster's layout, so rows are RowStride bytes apart.
    if (!from.LowBytePlane.empty())
      copyRow(from.LowBytePlane.data() + sy * from.RowStride, to.LowBytePlane.data() + ty * to.RowStride, pixelBytes);
    // Alpha rows are Width bytes apart, one byte per pixel.
    if (!from.AlphaPlane.empty())
      copyRow(from.AlphaPlane.data() + sy * from.Width, to.AlphaPlane.data() + ty * to.Width, 1);
  }
}

// Whether an ancillary chunk stays true of a part of the image: the classes of their own
// (palette, transparency, gamma, resolution, time, text); of the others, those that say
// what the samples mean (colour space, significant bits, background) and those marked safe
// to copy into an image whose pixels changed.
bool StaysTrueOfAPart(const TChunk& chunk) {
  // The exact-type test lets every subclass of TChunk through, since those are the codec's own
  // classes. Only plain TChunks, the unknown types, face the tests below.
  if (typeid(chunk) != typeid(TChunk)) return true;
  const TChunkType& type = chunk.ChunkType;
  for (const TChunkType& meaning :
       {ChunkTypeOf("sRGB"), ChunkTypeOf("iCCP"), ChunkTypeOf("cHRM"), ChunkTypeOf("sBIT"), ChunkTypeOf("bKGD")})
    if (type == meaning) return true;
  // Bit 5 of the fourth type letter (lowercase) is the format's safe-to-copy flag.
  return (type[3] & 0x20) != 0;
}

}  // namespace

const TGraphicClassInfo TPNGObject::ClassInfo{"TPNGObject", &CreatePngObject, "png"};

EPNGZLIBError::EPNGZLIBError(const char* zlibMessage)
    : EPngError(LoadWideResString(&EPNGZLIBErrorText) + Utf8ToWide(zlibMessage)) {}

TPNGObject::TPNGObject() { ResetGamma(); }
TPNGObject::~TPNGObject() = default;

void TPNGObject::ResetGamma() {
  // Identity curves: each value maps to itself.
  for (size_t i = 0; i < 256; ++i) GammaCurve[i] = InverseGammaCurve[i] = static_cast<uint8_t>(i);
}

void TPNGObject::ClearChunks() {
  // The curves return to identity together with the list.
  ResetGamma();
  FChunkList.clear();
}

TChunk& TPNGObject::AddChunk(std::unique_ptr<TChunk> chunk) {
  FChunkList.push_back(std::move(chunk));
  return *FChunkList.back();
}

TChunkIHDR& TPNGObject::HeaderChunk() const {
  // The header is looked for only at the front of the list, where ReadChunks requires it.
  auto* header = FChunkList.empty() ? nullptr : dynamic_cast<TChunkIHDR*>(FChunkList.front().get());
  if (header == nullptr) throw EPNGHeaderNotPresent();
  return *header;
}

int32_t TPNGObject::Width() const {
  auto* header = FChunkList.empty() ? nullptr : dynamic_cast<TChunkIHDR*>(FChunkList.front().get());
  // Zero rather than EPNGHeaderNotPresent when there is no header.
  return header ? static_cast<int32_t>(header->Width) : 0;
}

int32_t TPNGObject::Height() const {
  auto* header = FChunkList.empty() ? nullptr : dynamic_cast<TChunkIHDR*>(FChunkList.front().get());
  return header ? static_cast<int32_t>(header->Height) : 0;
}

uint8_t* TPNGObject::RowPointer(int32_t y) const { return HeaderChunk().Raster.ScanLine(y); }

uint8_t* TPNGObject::AlphaRow(int32_t y) const {
  TChunkIHDR& header = HeaderChunk();
  // Null for colour types without an alpha plane. The int64_t keeps y * Width from overflowing 32
  // bits.
  return header.AlphaPlane.empty() ? nullptr : header.AlphaPlane.data() + int64_t{y} * header.Width;
}

uint8_t* TPNGObject::LowByteRow(int32_t y) const {
  TChunkIHDR& header = HeaderChunk();
  return header.LowBytePlane.empty() ? nullptr : header.LowBytePlane.data() + int64_t{y} * header.RowStride;
}

// Copies settings only, never chunks.
void TPNGObject::CopySettings(const TPNGObject& other) noexcept {
  GammaCurve = other.GammaCurve;
  InverseGammaCurve = other.InverseGammaCurve;
  InterlaceMode = other.InterlaceMode;
  RowFilterSet = other.RowFilterSet;
  DeflateLevel = other.DeflateLevel;
  FIdatLimit = other.FIdatLimit;
  Limits = other.Limits;
  KeepTwoBitDepth = other.KeepTwoBitDepth;
}

void TPNGObject::TakeOver(TPNGObject& other) noexcept {
  // Clearing the source leaves it owning no chunks. Each chunk is re-pointed because chunks reach
  // their header and settings through FOwner.
  FChunkList = std::move(other.FChunkList);
  other.FChunkList.clear();
  for (auto& chunk : FChunkList) chunk->FOwner = this;
  GammaCurve = other.GammaCurve;
  InverseGammaCurve = other.InverseGammaCurve;
  InterlaceMode = other.InterlaceMode;
}

// --- Loading and saving -----------------------------------------------------------------------

void TPNGObject::LoadFromStream(TStream& stream) {
  // Reading into a separate image means a throw leaves this one untouched. Limits is copied so the
  // same bounds apply.
  TPNGObject image;
  image.Limits = Limits;
  image.ReadChunks(stream);
  TakeOver(image);
}

void TPNGObject::ReadChunks(TStream& stream) {
  uint8_t signature[PngSignature.size()];
  if (stream.Read(signature, sizeof signature) != sizeof signature ||
      !std::equal(PngSignature.begin(), PngSignature.end(), signature))
    throw EPNGInvalidFileHeader();
  constexpr TChunkType ihdr = ChunkTypeOf("IHDR"), idat = ChunkTypeOf("IDAT"), iend = ChunkTypeOf("IEND"),
                       chrm = ChunkTypeOf("cHRM");
  bool imageDataRead = false;
  // Counts every chunk, skipped ones too, against MaxChunkCount.
  uint32_t chunksSeen = 0;
  for (;;) {
    uint8_t head[PngChunkLengthBytes + PngChunkTypeBytes];
    ReadPngBytes(stream, head, sizeof head);
    const uint32_t length = LoadBE32(head);
    TChunkType type;
    std::copy_n(head + PngChunkLengthBytes, PngChunkTypeBytes, type.begin());
    // The first chunk must be IHDR, and a second IHDR is rejected.
    if (FChunkList.empty() && type != ihdr) throw EPNGIHDRNotFirst();
    if (!FChunkList.empty() && type == ihdr) throw EPngInvalidIHDR();  // one header only
    if (++chunksSeen > Limits.MaxChunkCount) throw EPNGOutMemory();
    CheckChunkLength(stream, length);
    // cHRM is dropped. An IDAT after image data was read is skipped too, since
    // TChunkIDAT::ReadChunk already consumed the IDAT run that follows it. Skipping passes over
    // the data and its CRC.
    if (type == chrm || (type == idat && imageDataRead)) {
      stream.SetPosition(stream.Position() + int64_t{length} + int64_t{PngChunkCrcBytes});
      continue;
    }
    bool known = false;
    auto chunk = CreateChunkForType(*this, type, known);
    // Unknown ancillary chunks are kept as plain TChunks. Unknown critical ones stop loading.
    if (!known && IsCriticalChunk(type)) throw EPNGUnknownCriticalChunk();
    // IDAT is exempt from MaxChunkBytes because it is inflated into the raster.
    if (type != idat && length > Limits.MaxChunkBytes) throw EPNGOutMemory();
    // The chunk is added before it reads, so it can find the header through its owner.
    const bool keepReading = AddChunk(std::move(chunk)).ReadChunk(stream, type, length);
    if (type == idat) imageDataRead = true;
    if (!keepReading || type == iend) break;
  }
  // A file ending at IEND without any IDAT is still rejected.
  if (!imageDataRead) throw EPNGNoImageData();
}

void TPNGObject::SaveToStream(TStream& stream) const {
  stream.WriteBuffer(PngSignature.data(), static_cast<int32_t>(PngSignature.size()));
  // Chunks are written in list order, and WriteChunk's result is not checked.
  for (const auto& chunk : FChunkList) chunk->WriteChunk(stream);
}

// --- Copies -----------------------------------------------------------------------------------

void TPNGObject::Assign(const TPersistent& source) {
  if (&source == this) return;
  if (const auto* png = dynamic_cast<const TPNGObject*>(&source)) {
    TPNGObject image;
    // Each chunk is recreated for the new owner with NewLike, then filled with Assign.
    // CopySettings must follow TakeOver, because TakeOver takes the temporary image's identity
    // curves and default interlace mode.
    for (const auto& chunk : png->FChunkList) image.AddChunk(chunk->NewLike(image)).Assign(*chunk);
    TakeOver(image);
    CopySettings(*png);
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    // A bitmap source brings its own transparency setting and colour.
    BuildFromBitmap(*bitmap, bitmap->Transparent(), bitmap->TransparentColor());
  } else {
    TGraphic::Assign(source);
  }
}

void TPNGObject::AssignTo(TPersistent& dest) const {
  auto* header = FChunkList.empty() ? nullptr : dynamic_cast<TChunkIHDR*>(FChunkList.front().get());
  if (auto* png = dynamic_cast<TPNGObject*>(&dest)) {
    png->Assign(*this);
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(&dest); bitmap && header) {
    AssignToBitmap(*bitmap);
  } else {
    TGraphic::AssignTo(dest);
  }
}

void TPNGObject::SaveToClipboardFormat(uint16_t& format, std::unique_ptr<TBitmap>& data, HPALETTE& palette) const {
  auto bitmap = std::make_unique<TBitmap>();
  AssignTo(*bitmap);
  // The clipboard gets a bitmap with no separate palette.
  format = CF_BITMAP;
  data = std::move(bitmap);
  palette = {};
}

void TPNGObject::LoadFromClipboardFormat(uint16_t format, const TBitmap& data, HPALETTE) {
  if (format != CF_BITMAP) throw EInvalidGraphic(SUnknownClipboardFormat);
  BuildFromBitmap(data, data.Transparent(), data.TransparentColor());
}

// --- Palette and size -------------------------------------------------------------------------

HPALETTE TPNGObject::Palette() const {
  auto* header = FChunkList.empty() ? nullptr : dynamic_cast<TChunkIHDR*>(FChunkList.front().get());
  // Only palette rasters report a palette handle.
  return header && header->UsesPalette ? header->Raster.Palette() : HPALETTE{};
}

void TPNGObject::SetPalette(HPALETTE palette) {
  TChunkIHDR& header = HeaderChunk();
  if (!header.UsesPalette || !palette) return;
  // At most MaxPaletteEntries entries are taken from the handle.
  std::vector<TPaletteEntry> entries(std::min<size_t>(palette->palPalEntry.size(), MaxPaletteEntries));
  std::copy_n(palette->palPalEntry.begin(), entries.size(), entries.begin());
  header.Raster.SetColorTable(entries);
}

void TPNGObject::Resize(int32_t width, int32_t height) {
  if (width < 1 || height < 1) throw EPNGInvalidNewSize();
  TChunkIHDR& header = HeaderChunk();
  // A scratch header under this owner. PrepareImageData checks the owner's limits before the real
  // header changes.
  TChunkIHDR resized(*this);
  resized.Width = static_cast<uint32_t>(width);
  resized.Height = static_cast<uint32_t>(height);
  resized.BitDepth = header.BitDepth;
  resized.ColorType = header.ColorType;
  resized.PrepareImageData();
  // The colour table is copied so palette indices keep their colours.
  resized.Raster.SetColorTable(header.Raster.ColorTable());
  // Only the overlap is copied. Example: 100x50 resized to 80x60 copies columns 0..79 and rows
  // 0..49. Rows 50..59 stay zeroed.
  std::vector<int32_t> columns(static_cast<size_t>(std::min<int32_t>(width, static_cast<int32_t>(header.Width))));
  std::vector<int32_t> rows(static_cast<size_t>(std::min<int32_t>(height, static_cast<int32_t>(header.Height))));
  std::iota(columns.begin(), columns.end(), 0);
  std::iota(rows.begin(), rows.end(), 0);
  CopySampledPixels(header, resized, columns, rows);
  // Bit depth, colour type and the other header fields stay as they were. Only size, raster and
  // planes change.
  header.Width = resized.Width;
  header.Height = resized.Height;
  header.Raster.Assign(resized.Raster);
  header.RowStride = resized.RowStride;
  header.AlphaPlane = std::move(resized.AlphaPlane);
  header.LowBytePlane = std::move(resized.LowBytePlane);
}

std::unique_ptr<TPNGObject> TPNGObject::SampledPart(const TRect& source, TSize size) const {
  if (size.cx < 1 || size.cy < 1) throw EPNGInvalidNewSize();
  const TChunkIHDR& header = HeaderChunk();
  auto part = std::make_unique<TPNGObject>();
  part->CopySettings(*this);  // before the header: a gray palette goes through the gamma curve
  // These are the source column and row indices handed to CopySampledPixels.
  const std::vector<int32_t> columns = NearestSourcePixels(source.Left, source.Width(), size.cx, header.Width);
  const std::vector<int32_t> rows = NearestSourcePixels(source.Top, source.Height(), size.cy, header.Height);
  for (const auto& chunk : FChunkList) {
    // The header is matched by identity, so it keeps its place in the part's chunk order.
    if (chunk.get() == &header) {
      auto& sampled = static_cast<TChunkIHDR&>(part->AddChunk(header.NewLike(*part)));
      sampled.Width = static_cast<uint32_t>(size.cx);
      sampled.Height = static_cast<uint32_t>(size.cy);
      sampled.BitDepth = header.BitDepth;
      sampled.ColorType = header.ColorType;
      sampled.CompressionMethod = header.CompressionMethod;
      sampled.FilterMethod = header.FilterMethod;
      sampled.InterlaceMethod = header.InterlaceMethod;
      sampled.PrepareImageData();
      sampled.Raster.SetColorTable(header.Raster.ColorTable());
      CopySampledPixels(header, sampled, columns, rows);
    } else if (dynamic_cast<const TChunkIDAT*>(chunk.get())) {
      // The IDAT keeps its position with no data.
      part->AddChunk(chunk->NewLike(*part));  // encoded from the part's pixels when written
    } else if (StaysTrueOfAPart(*chunk)) {
      // Other chunks are copied only when StaysTrueOfAPart says they still describe the part.
      part->AddChunk(chunk->NewLike(*part)).Assign(*chunk);
    }
  }
  return part;
}
