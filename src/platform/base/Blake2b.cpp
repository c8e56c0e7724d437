/*
 * Computes an unkeyed BLAKE2b digest incrementally: Update fills a 128-byte block and compresses a
 * full one only when more bytes follow, leaving the last block for Final's final flag. Compress
 * folds the block into FHash over 12 rounds, counting fed bytes. Final then restarts the object
 * through Start, so it can hash again.
 */
#include "platform/base/Blake2b.h"

#include <algorithm>
#include <bit>

namespace {

// The initialisation vector (that of SHA-512).
constexpr std::array<uint64_t, 8> kIv = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B,
                                         0xA54FF53A5F1D36F1, 0x510E527FADE682D1, 0x9B05688C2B3E6C1F,
                                         0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};

// The message word schedule of each of the 12 rounds (rounds 10 and 11 repeat 0 and 1).
constexpr uint8_t kSigma[12][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
};

// Reads eight bytes as one word, least significant byte first, as BLAKE2b's words are laid out.
uint64_t LoadWord(const uint8_t* p) noexcept {
  uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = word << 8 | p[i];
  return word;
}

}  // namespace

// Sizes outside 1..64 are clamped, so 0 gives a 1-byte digest.
TBlake2b::TBlake2b(size_t digestBytes) noexcept : FDigestBytes(std::clamp<size_t>(digestBytes, 1, MaxDigestBytes)) {
  Start();
}

void TBlake2b::Start() noexcept {
  FHash = kIv;
  // The parameter block: digest length, no key, fanout 1, depth 1.
  FHash[0] ^= 0x01010000 ^ FDigestBytes;
  FFedBytes = 0;
  FBlockFill = 0;
  FBlock.fill(0);
}

void TBlake2b::Compress(bool last) noexcept {
  uint64_t m[16];
  for (size_t i = 0; i < 16; ++i) m[i] = LoadWord(FBlock.data() + 8 * i);
  uint64_t v[16];
  for (size_t i = 0; i < 8; ++i) v[i] = FHash[i], v[i + 8] = kIv[i];
  v[12] ^= FFedBytes;  // the counter's low word; its high word stays 0
  // Inverting v[14] marks the last block, and only Final asks for it.
  if (last) v[14] = ~v[14];
  // The mixing step G: additions, xors and right rotations by 32, 24, 16 and 63 bits on four of
  // the sixteen working words.
  const auto g = [&v](int a, int b, int c, int d, uint64_t x, uint64_t y) {
    v[a] = v[a] + v[b] + x;
    v[d] = std::rotr(v[d] ^ v[a], 32);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 24);
    v[a] = v[a] + v[b] + y;
    v[d] = std::rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 63);
  };
  // Each round mixes the four columns, then the four diagonals, and takes the message words in
  // that round's kSigma order.
  for (const auto& s : kSigma) {
    g(0, 4, 8, 12, m[s[0]], m[s[1]]);
    g(1, 5, 9, 13, m[s[2]], m[s[3]]);
    g(2, 6, 10, 14, m[s[4]], m[s[5]]);
    g(3, 7, 11, 15, m[s[6]], m[s[7]]);
    g(0, 5, 10, 15, m[s[8]], m[s[9]]);
    g(1, 6, 11, 12, m[s[10]], m[s[11]]);
    g(2, 7, 8, 13, m[s[12]], m[s[13]]);
    g(3, 4, 9, 14, m[s[14]], m[s[15]]);
  }
  for (size_t i = 0; i < 8; ++i) FHash[i] ^= v[i] ^ v[i + 8];
}

void TBlake2b::Update(std::span<const uint8_t> bytes) noexcept {
  while (!bytes.empty()) {
    // A full block waits for more bytes: the last one is compressed by Final.
    if (FBlockFill == BlockBytes) {
      Compress(false);
      FBlockFill = 0;
    }
    // Example: 300 bytes fed at once fill 128 bytes, compress, fill 128, compress, then leave 44
    // bytes waiting with a count of 300.
    const size_t take = std::min(bytes.size(), BlockBytes - FBlockFill);
    std::copy_n(bytes.begin(), take, FBlock.begin() + static_cast<ptrdiff_t>(FBlockFill));
    FBlockFill += take;
    FFedBytes += take;
    bytes = bytes.subspan(take);
  }
}

void TBlake2b::UpdateNumber(uint64_t value) noexcept {
  uint8_t bytes[8];
  for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  Update(bytes);
}

std::string TBlake2b::Final() {
  // Zeroes the unused tail; with nothing fed, one all-zero block is compressed with counter 0.
  std::fill(FBlock.begin() + static_cast<ptrdiff_t>(FBlockFill), FBlock.end(), uint8_t{0});
  Compress(true);
  std::string digest(FDigestBytes, '\0');
  // Digest byte i is byte i % 8 of word i / 8, so byte 9 is the second lowest byte of FHash[1].
  for (size_t i = 0; i < FDigestBytes; ++i) digest[i] = static_cast<char>(FHash[i / 8] >> (8 * (i % 8)));
  Start();
  return digest;
}
