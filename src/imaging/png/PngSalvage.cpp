#include "imaging/png/PngSalvage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/png/PngChunks.h"
#include "imaging/png/PngDefs.h"
#include "imaging/png/PngRowFilters.h"

namespace {

constexpr TChunkType kIhdr = ChunkTypeOf("IHDR");
constexpr TChunkType kIdat = ChunkTypeOf("IDAT");

// IEND: no data, its type, the CRC of its type.
constexpr std::array<uint8_t, PngChunkFramingBytes> kSoundIend = {0,   0,   0,    0,    'I',  'E',
                                                                  'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// The inflated bytes of the image a header describes: each row of each pass (the whole
// image, or the seven Adam7 passes) with its filter byte; nothing for a header that
// describes no image the decoder takes.
std::optional<int64_t> ImageDataBytes(std::span<const uint8_t> ihdr) {
  if (ihdr.size() != IhdrBytes) return std::nullopt;
  const int64_t width = LoadBE32(ihdr.data() + IhdrWidth), height = LoadBE32(ihdr.data() + IhdrHeight);
  const uint8_t depth = ihdr[IhdrBitDepth], colorType = ihdr[IhdrColorType], interlace = ihdr[IhdrInterlace];
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX || !IsValidColorAndDepth(colorType, depth) ||
      ihdr[IhdrCompression] != 0 || ihdr[IhdrFilter] != 0 || interlace > 1)
    return std::nullopt;
  if (interlace == 0) return height * (PngRowBytes(colorType, depth, width) + 1);
  int64_t bytes = 0;
  for (const TAdam7Pass& pass : Adam7Passes) {
    const int64_t passWidth = (width + pass.ColumnStep - pass.StartColumn - 1) / pass.ColumnStep;
    const int64_t passHeight = (height + pass.RowStep - pass.StartRow - 1) / pass.RowStep;
    if (passWidth > 0 && passHeight > 0) bytes += passHeight * (PngRowBytes(colorType, depth, passWidth) + 1);
  }
  return bytes;
}

// Whether the image data (the data of each IDAT chunk, in order) inflate to the end of
// their zlib stream, its checksum right, and to exactly wantBytes. Each call of inflate
// has input (until the chunks run out) and a whole scratch buffer for output, so each one
// takes input or makes output: the loop ends.
bool InflatesToExactly(const std::vector<std::span<const uint8_t>>& imageData, int64_t wantBytes) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::vector<uint8_t> scratch(64 * 1024);
  int64_t produced = 0;
  size_t nextChunk = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    while (z.avail_in == 0 && nextChunk < imageData.size()) {
      // One chunk's data is below 2^31 bytes: it fits zlib's counter. Empty chunks give nothing.
      const std::span<const uint8_t> data = imageData[nextChunk++];
      z.next_in = const_cast<Bytef*>(data.data());
      z.avail_in = static_cast<uInt>(data.size());
    }
    z.next_out = scratch.data();
    z.avail_out = static_cast<uInt>(scratch.size());
    result = inflate(&z, Z_NO_FLUSH);
    produced += static_cast<int64_t>(scratch.size() - z.avail_out);
    if (produced > wantBytes) result = Z_DATA_ERROR;
    // Nothing left to give and nothing more made: the stream does not end.
    if (result == Z_OK && z.avail_in == 0 && nextChunk == imageData.size() && z.avail_out == scratch.size())
      result = Z_BUF_ERROR;
  }
  inflateEnd(&z);
  return result == Z_STREAM_END && produced == wantBytes;
}

void AppendChunk(std::vector<uint8_t>& out, const TChunkType& type, std::span<const uint8_t> data) {
  uint8_t word[4];
  StoreBE32(word, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), word, word + 4);
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  StoreBE32(word, ChunkCrc(type, data.data(), data.size()));
  out.insert(out.end(), word, word + 4);
}

}  // namespace

std::optional<std::vector<uint8_t>> SalvagedPngBytes(std::span<const uint8_t> png) {
  if (png.size() < PngSignature.size() || !std::equal(PngSignature.begin(), PngSignature.end(), png.begin()))
    return std::nullopt;
  std::vector<uint8_t> copy(PngSignature.begin(), PngSignature.end());
  std::span<const uint8_t> header;
  std::vector<std::span<const uint8_t>> imageData;
  bool mendedCritical = false;
  size_t at = PngSignature.size();
  while (png.size() - at >= PngChunkFramingBytes) {
    const uint32_t length = LoadBE32(png.data() + at);
    TChunkType type;
    std::copy_n(png.data() + at + PngChunkLengthBytes, PngChunkTypeBytes, type.begin());
    if (!imageData.empty() && type != kIdat) break;  // past the image data
    const uint64_t chunkEnd = at + PngChunkFramingBytes + uint64_t{length};
    if (chunkEnd > png.size()) return std::nullopt;
    const std::span<const uint8_t> data = png.subspan(at + PngChunkLengthBytes + PngChunkTypeBytes, length);
    const bool crcRight =
        LoadBE32(png.data() + chunkEnd - PngChunkCrcBytes) == ChunkCrc(type, data.data(), data.size());
    at = static_cast<size_t>(chunkEnd);
    if (!crcRight) {
      if (!IsCriticalChunk(type)) continue;  // an ancillary chunk that cannot be trusted
      if (type != kIhdr && type != kIdat) return std::nullopt;
      mendedCritical = true;
    }
    if (type == kIhdr && header.empty()) header = data;
    if (type == kIdat) imageData.push_back(data);
    AppendChunk(copy, type, data);
  }
  if (imageData.empty()) return std::nullopt;
  if (mendedCritical) {
    const std::optional<int64_t> wantBytes = ImageDataBytes(header);
    if (!wantBytes || !InflatesToExactly(imageData, *wantBytes)) return std::nullopt;
  }
  copy.insert(copy.end(), kSoundIend.begin(), kSoundIend.end());
  if (std::equal(copy.begin(), copy.end(), png.begin(), png.end())) return std::nullopt;
  return copy;
}
