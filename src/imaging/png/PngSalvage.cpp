#include "imaging/png/PngSalvage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include "imaging/png/PngAdmit.h"
#include "imaging/png/PngChunks.h"
#include "imaging/png/PngDefs.h"
#include "imaging/png/PngWork.h"

namespace {

constexpr TChunkType kIhdr = ChunkTypeOf("IHDR");
constexpr TChunkType kIdat = ChunkTypeOf("IDAT");

// IEND: no data, its type, the CRC of its type.
constexpr std::array<uint8_t, PngChunkFramingBytes> kSoundIend = {0,   0,   0,    0,    'I',  'E',
                                                                  'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// Whether the CRC stored with a header names another header that the same image data
// would prove: one that differs from it in one or two bytes and takes the same inflated
// bytes (16-bit gray said to be 8-bit gray with alpha takes the same bytes a row). Then
// the header was changed after its CRC was made, and the data cannot tell which image
// they hold.
//
// CRC-32 is affine: for data of one length, crc(a) ^ crc(b) == crc(a ^ b) ^ crc(0), so a
// change e of the header moves its CRC by the syndrome crc(e) ^ crc(0). The syndromes of
// the changes of one byte (13 x 255) are all different (the CRC finds every burst of up
// to 32 bits); a change of two bytes has the XOR of theirs. The header whose CRC is
// stored is found by looking the difference of the two CRCs up among them.
bool CrcNamesAnotherHeader(std::span<const uint8_t> ihdr, uint32_t storedCrc, int64_t imageDataBytes) {
  constexpr size_t kPositions = IhdrBytes;
  std::vector<uint8_t> change(ihdr.size(), 0);
  const uint32_t crcOfNothing = ChunkCrc(kIhdr, change.data(), change.size());
  // Byte changes by their syndrome: position * 256 + the XOR applied there.
  std::unordered_map<uint32_t, uint32_t> byteChanges;
  byteChanges.reserve(kPositions * 255);
  for (size_t position = 0; position < kPositions; ++position)
    for (uint32_t delta = 1; delta < 256; ++delta) {
      change[position] = static_cast<uint8_t>(delta);
      byteChanges.emplace(ChunkCrc(kIhdr, change.data(), change.size()) ^ crcOfNothing,
                          static_cast<uint32_t>(position) * 256 + delta);
      change[position] = 0;
    }
  const uint32_t wanted = ChunkCrc(kIhdr, ihdr.data(), ihdr.size()) ^ storedCrc;
  // Any header the format allows, whatever the reader's limits: only the bytes count.
  TPngLimits anySize;
  anySize.MaxWidthPx = anySize.MaxHeightPx = UINT32_MAX;
  anySize.MaxImageBytes = INT64_MAX;
  const auto provedAlike = [&](std::initializer_list<uint32_t> changes) {
    std::vector<uint8_t> other(ihdr.begin(), ihdr.end());
    for (const uint32_t byteChange : changes) other[byteChange / 256] ^= static_cast<uint8_t>(byteChange % 256);
    try {
      return AdmitPngHeader(other, anySize).ImageDataBytes == imageDataBytes;
    } catch (const EPngError&) {
      return false;  // no header the decoder takes
    }
  };
  if (const auto one = byteChanges.find(wanted); one != byteChanges.end() && provedAlike({one->second})) return true;
  for (const auto& [syndrome, first] : byteChanges) {
    const auto second = byteChanges.find(wanted ^ syndrome);
    if (second != byteChanges.end() && second->second / 256 > first / 256 && provedAlike({first, second->second}))
      return true;
  }
  return false;
}

// Whether the image data (the data of each IDAT chunk, in order) inflate to the end of
// their zlib stream, its checksum right, and to exactly wantBytes. Each call of inflate
// has input (until the chunks run out) and room for output up to one byte past wantBytes,
// so each one takes input or makes output and the loop ends; no more is inflated than the
// decoder would inflate for the same header, and it is counted as the decoder's is.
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
    const auto room = static_cast<uInt>(std::min<int64_t>(std::ssize(scratch), wantBytes - produced + 1));
    z.next_out = scratch.data();
    z.avail_out = room;
    result = inflate(&z, Z_NO_FLUSH);
    const int64_t made = room - z.avail_out;
    produced += made;
    ThisThreadPngWork().InflatedBytes += made;
    if (produced > wantBytes) result = Z_DATA_ERROR;
    // Nothing left to give and nothing more made: the stream does not end.
    if (result == Z_OK && z.avail_in == 0 && nextChunk == imageData.size() && made == 0) result = Z_BUF_ERROR;
  }
  inflateEnd(&z);
  return result == Z_STREAM_END && produced == wantBytes;
}

// Whether the mended header and image data prove each other (see PngSalvage.h): the
// header is one the decoder admits under limits, its CRC (when wrong) names no other
// header the data would prove as well, and the data inflate to exactly its rows.
bool ProvedWhole(std::span<const uint8_t> header, std::optional<uint32_t> wrongHeaderCrc,
                 const std::vector<std::span<const uint8_t>>& imageData, const TPngLimits& limits) {
  TPngAdmission admitted;
  try {
    admitted = AdmitPngHeader(header, limits);
  } catch (const EPngError&) {
    return false;  // the decoder refuses it: nothing is inflated for it
  }
  if (wrongHeaderCrc && CrcNamesAnotherHeader(header, *wrongHeaderCrc, admitted.ImageDataBytes)) return false;
  return InflatesToExactly(imageData, admitted.ImageDataBytes);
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

std::optional<std::vector<uint8_t>> SalvagedPngBytes(std::span<const uint8_t> png, const TPngLimits& limits) {
  if (png.size() < PngSignature.size() || !std::equal(PngSignature.begin(), PngSignature.end(), png.begin()))
    return std::nullopt;
  std::vector<uint8_t> copy(PngSignature.begin(), PngSignature.end());
  std::span<const uint8_t> header;
  std::optional<uint32_t> wrongHeaderCrc;
  std::vector<std::span<const uint8_t>> imageData;
  bool mendedCritical = false;
  size_t at = PngSignature.size();
  uint32_t chunks = 0;
  while (png.size() - at >= PngChunkFramingBytes) {
    const uint32_t length = LoadBE32(png.data() + at);
    TChunkType type;
    std::copy_n(png.data() + at + PngChunkLengthBytes, PngChunkTypeBytes, type.begin());
    if (!imageData.empty() && type != kIdat) break;  // past the image data
    // The decoder's limits on chunks: past them it stops, and so does the mend.
    if (++chunks > limits.MaxChunkCount || (type != kIdat && length > limits.MaxChunkBytes)) return std::nullopt;
    const uint64_t chunkEnd = at + PngChunkFramingBytes + uint64_t{length};
    if (chunkEnd > png.size()) return std::nullopt;
    const std::span<const uint8_t> data = png.subspan(at + PngChunkLengthBytes + PngChunkTypeBytes, length);
    const uint32_t storedCrc = LoadBE32(png.data() + chunkEnd - PngChunkCrcBytes);
    const bool crcRight = storedCrc == ChunkCrc(type, data.data(), data.size());
    at = static_cast<size_t>(chunkEnd);
    if (!crcRight) {
      if (!IsCriticalChunk(type)) continue;  // an ancillary chunk that cannot be trusted
      if (type != kIhdr && type != kIdat) return std::nullopt;
      mendedCritical = true;
    }
    if (type == kIhdr && header.empty()) {
      header = data;
      if (!crcRight) wrongHeaderCrc = storedCrc;
    }
    if (type == kIdat) imageData.push_back(data);
    AppendChunk(copy, type, data);
  }
  if (imageData.empty()) return std::nullopt;
  if (mendedCritical && !ProvedWhole(header, wrongHeaderCrc, imageData, limits)) return std::nullopt;
  copy.insert(copy.end(), kSoundIend.begin(), kSoundIend.end());
  if (std::equal(copy.begin(), copy.end(), png.begin(), png.end())) return std::nullopt;
  return copy;
}
