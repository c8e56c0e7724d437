// PNG files that once cost far more than their size to refuse, put together chunk by
// chunk with a comment on every field (zlib, the peer, makes the CRCs and the compressed
// data). The tests of the PNG reader, of the RTF import and the fuzz seeds share them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "imaging/png/PngTestFiles.h"

// A chunk whose stored CRC is wrong in its last bit.
inline TBytes ChunkWithWrongCrc(std::string_view type, const TBytes& data) { return ChunkBytes(type, data, true); }

// A tEXt chunk (keyword "k", a NUL, the text "v") whose CRC is wrong: ancillary, so the
// mend drops it, and the header that follows becomes the file's first chunk.
inline TBytes UntrustedTextChunk() { return ChunkWithWrongCrc("tEXt", {'k', 0, 'v'}); }

// A zlib stream of blocks x 1 MiB of zero bytes, made without deflating them all: after
// a sync flush deflate's next block depends only on its input and the 32 KiB window
// before it, which holds zeros after the first block, so every later block is the same
// bytes (about 1 KiB: 1,000 times less than it inflates to) and is copied. The end is an
// empty final block and the Adler-32 of the zeros: a = 1, b = the count mod 65521.
inline TBytes ZeroBytesZlibStream(int64_t blocks) {
  constexpr size_t kBlockBytes = size_t{1} << 20;
  const TBytes zeros(kBlockBytes, 0);
  TBytes out(kBlockBytes);
  z_stream z{};
  deflateInit(&z, 9);
  const auto deflated = [&](int flush, size_t inputBytes) {
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(inputBytes);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    return TBytes(out.begin(), out.end() - static_cast<ptrdiff_t>(z.avail_out));
  };
  TBytes stream = deflated(Z_SYNC_FLUSH, kBlockBytes);  // zlib header, the first block
  const TBytes repeated = deflated(Z_SYNC_FLUSH, kBlockBytes);
  for (int64_t block = 1; block < blocks; ++block) stream.insert(stream.end(), repeated.begin(), repeated.end());
  TBytes end = deflated(Z_FINISH, 0);  // the final empty block, then the Adler-32 deflate saw
  deflateEnd(&z);
  end.resize(end.size() - 4);
  stream.insert(stream.end(), end.begin(), end.end());
  const uint64_t zeroBytes = static_cast<uint64_t>(blocks) * kBlockBytes;
  AppendBE32(stream, static_cast<uint32_t>((zeroBytes % 65521) << 16 | 1));
  return stream;
}

// The zlib stream of rows zero rows of rowBytes each (filter byte None, then zeros),
// deflated row by row so that no buffer of the whole image is made.
inline TBytes ZeroRowsZlibStream(int64_t rowBytes, int64_t rows) {
  const TBytes row(static_cast<size_t>(rowBytes) + 1, 0);
  TBytes stream, out(1 << 16);
  z_stream z{};
  deflateInit(&z, 9);
  for (int64_t y = 0; y < rows; ++y) {
    z.next_in = const_cast<Bytef*>(row.data());
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      stream.insert(stream.end(), out.begin(), out.end() - static_cast<ptrdiff_t>(z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return stream;
}

// The sides past every limit: 2^31 - 1 pixels, the most the format allows.
inline constexpr uint32_t kLargestPngSidePx = 0x7FFFFFFF;

// A file whose header's sides multiply past 64 bits once a row's bytes are counted
// (2^31 - 1 rows of 3 x (2^31 - 1) + 1 bytes): an untrusted tEXt first, so the decoder
// refuses the file and the mend is asked; the header (8-bit RGB, interlaced or not) with
// a wrong CRC, so the mend must prove it; one IDAT of a few zeros; IEND.
inline TBytes OverflowingHeaderPng(uint8_t interlace) {
  return PngFile({UntrustedTextChunk(),
                  ChunkWithWrongCrc("IHDR", IhdrData(kLargestPngSidePx, kLargestPngSidePx, 8, 2, interlace)),
                  ChunkBytes("IDAT", Deflated(TBytes(64, 0))), ChunkBytes("IEND", {})});
}

// An 8-bit gray image of side x side pixels, all black and whole, behind an untrusted
// tEXt: the header is the second chunk, so a reader that takes the first chunk's data
// for the header sees the tEXt's 3 bytes instead of side x side.
inline TBytes LargeImageBehindTextPng(uint32_t sidePx) {
  return PngFile({UntrustedTextChunk(), ChunkBytes("IHDR", IhdrData(sidePx, sidePx, 8, 0)),
                  ChunkBytes("IDAT", ZeroRowsZlibStream(sidePx, sidePx)), ChunkBytes("IEND", {})});
}

// A header of widthPx x 1000 pixels of 8-bit gray with a wrong CRC (the mend must prove
// it), and idatBlocks MiB-blocks of zeros as image data: about 1 KiB of IDAT for each MiB
// they inflate to, far past the header's rows.
inline TBytes ZeroFloodBehindWrongHeaderPng(uint32_t widthPx, int64_t idatBlocks) {
  return PngFile({ChunkWithWrongCrc("IHDR", IhdrData(widthPx, 1000, 8, 0)),
                  ChunkBytes("IDAT", ZeroBytesZlibStream(idatBlocks)), ChunkBytes("IEND", {})});
}
