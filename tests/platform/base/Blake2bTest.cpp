#include "platform/base/Blake2b.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string HexOf(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    hex += Digits[b >> 4];
    hex += Digits[b & 15];
  }
  return hex;
}

// The message of a length that the peer makes too: byte i is (7 i + 3) mod 251.
std::vector<uint8_t> Blake2bMessage(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((7 * i + 3) % 251);
  return bytes;
}

// RFC 7693, appendix A: the 64-byte digest of "abc".
TEST(Blake2b, GivesTheRfcsDigestOfAbc) {
  TBlake2b digest(64);
  digest.Update("abc", 3);
  EXPECT_EQ(HexOf(digest.Final()),
            "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
            "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
}

// Python's hashlib digests messages around the block's size and far beyond it; ours are
// the same whether the bytes come at once or in pieces of 1, 100 and 128 bytes, which
// leave the block full, partly filled or empty between them. After a digest the object
// starts again.
TEST(Blake2b, DigestsAsPythonsHashlibInAnyPieces) {
  const std::vector<size_t> lengths{0, 1, 127, 128, 129, 255, 256, 257, 1000, 100000};
  const std::vector<size_t> sizes{16, 32, 64};
  std::string script = "import hashlib\nfor n in (";
  for (size_t n : lengths) script += std::to_string(n) + ",";
  script +=
      "):\n  m = bytes((7 * i + 3) % 251 for i in range(n))\n  for s in (16, 32, 64):\n"
      "    print(hashlib.blake2b(m, digest_size=s).hexdigest())\n";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("/usr/bin/python3 -c '" + script + "'").c_str(), "r"), pclose);
  ASSERT_TRUE(pipe) << "/usr/bin/python3 is missing";
  std::vector<std::string> expected;
  char line[160];
  while (std::fscanf(pipe.get(), "%159s", line) == 1) expected.emplace_back(line);
  ASSERT_EQ(expected.size(), lengths.size() * sizes.size()) << "python3 gave no BLAKE2b digests";
  size_t at = 0;
  for (const size_t n : lengths) {
    const std::vector<uint8_t> message = Blake2bMessage(n);
    for (const size_t size : sizes) {
      SCOPED_TRACE(std::to_string(n) + " bytes, digest of " + std::to_string(size));
      TBlake2b digest(size);
      for (const size_t piece : {size_t{0}, size_t{1}, size_t{100}, size_t{128}}) {
        SCOPED_TRACE(piece);
        if (piece == 0) {
          digest.Update(message);
        } else {
          for (size_t from = 0; from < n; from += piece)
            digest.Update(std::span(message).subspan(from, std::min(piece, n - from)));
        }
        EXPECT_EQ(HexOf(digest.Final()), expected[at]);
      }
      ++at;
    }
  }
}

// A number goes in as its eight bytes, least significant first.
TEST(Blake2b, TakesANumberAsItsEightBytes) {
  TBlake2b byNumber, byBytes;
  byNumber.UpdateNumber(0x0102030405060708);
  const uint8_t bytes[] = {8, 7, 6, 5, 4, 3, 2, 1};
  byBytes.Update(bytes);
  EXPECT_EQ(byNumber.Final(), byBytes.Final());
}

}  // namespace
