// What a file holds, as few bytes that stand for all of it: its size and a BLAKE2b digest
// of its bytes (Blake2b.h), read back from the disk through the file's name. Two files of
// one content are one content whatever their names, folders, disks and node numbers.
//
// Names are file-system bytes (FileSystemNames.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TFileContent {
  uint64_t Bytes = 0;
  // BLAKE2b of the bytes, 32 bytes long.
  std::string Digest;
  bool operator==(const TFileContent&) const = default;
};

// The content of the regular file the name reaches, links followed: read whole, a block at
// a time (any size is taken, none is held in memory). Nothing when the name reaches no
// regular file, or it cannot be read to its end.
std::optional<TFileContent> FileContentOf(const std::string& fileSystemName);
