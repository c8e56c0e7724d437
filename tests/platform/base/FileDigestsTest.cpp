// What a file holds, read back through its name: its size and its BLAKE2b digest, the same
// as Python's hashlib gives for the same bytes.
#include "platform/base/FileDigests.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace {

std::string ContentHex(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += Digits[static_cast<uint8_t>(c) >> 4];
    hex += Digits[static_cast<uint8_t>(c) & 15];
  }
  return hex;
}

}  // namespace

// The digests are hashlib.blake2b(bytes, digest_size=32) of the same bytes: "abc", and
// 200,000 bytes (i mod 251), which are read in several reads.
TEST(FileDigests, AFileIsItsSizeAndTheDigestOfItsBytes) {
  TempFolder folder;
  std::string long200k;
  for (int i = 0; i < 200000; ++i) long200k += static_cast<char>(i % 251);
  WriteBytes(folder / "abc", "abc");
  WriteBytes(folder / "long", long200k);
  WriteBytes(folder / "copy", long200k);
  std::filesystem::create_symlink("abc", folder / "link");
  for (const auto& [name, bytes, digest] :
       {std::tuple{"abc", 3u, "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319"},
        std::tuple{"link", 3u, "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319"},
        std::tuple{"long", 200000u, "04bb8ecaae05b9024a76314d4e774b4bda8ad4c662e5dc008764fc6c37284653"}}) {
    SCOPED_TRACE(name);
    const std::optional<TFileContent> content = FileContentOf(folder / name);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Bytes, bytes);
    EXPECT_EQ(ContentHex(content->Digest), digest);
  }
  EXPECT_EQ(FileContentOf(folder / "copy"), FileContentOf(folder / "long"));
  // No regular file: nothing, and a FIFO is not waited on.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "sub");
  for (const char* name : {"fifo", "sub", "missing"}) EXPECT_EQ(FileContentOf(folder / name), std::nullopt) << name;
}
