// BLAKE2b (RFC 7693), unkeyed: a digest of bytes fed in pieces of any size. Its digests
// tell contents apart as a cryptographic hash does: two different contents that give one
// digest cannot be found, by chance or on purpose, so a digest may stand for the content
// it was made of (pictures saved once for all their copies).
//
// State: the chain value H, the bytes fed so far (the counter T, which the format holds
// in 128 bits and a digest of this program never needs past 64), and the block being
// filled. A full block is compressed only once more bytes follow it, because the last
// block is compressed with the final flag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class TBlake2b {
public:
  static constexpr size_t BlockBytes = 128;
  static constexpr size_t MaxDigestBytes = 64;

  // A digest of digestBytes (1 .. 64; others are taken as the nearest of them).
  explicit TBlake2b(size_t digestBytes = 32) noexcept;

  void Update(std::span<const uint8_t> bytes) noexcept;
  void Update(const void* bytes, size_t count) noexcept {
    Update(std::span(static_cast<const uint8_t*>(bytes), count));
  }
  // Any number as its 8 bytes, least significant first.
  void UpdateNumber(uint64_t value) noexcept;

  // The digest of every byte fed, as digestBytes raw bytes; the object then starts again.
  std::string Final();

private:
  void Start() noexcept;
  void Compress(bool last) noexcept;

  size_t FDigestBytes;
  std::array<uint64_t, 8> FHash{};
  uint64_t FFedBytes = 0;
  std::array<uint8_t, BlockBytes> FBlock{};
  size_t FBlockFill = 0;
};
