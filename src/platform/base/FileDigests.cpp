/*
 * Opens the name read-only and refuses anything but a regular file. It then streams the file in 64
 * KiB reads into one BLAKE2b digest while counting its bytes. The descriptor is closed on every
 * return.
 */
#include "platform/base/FileDigests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/base/Blake2b.h"
#include "platform/base/ScopeExit.h"

std::optional<TFileContent> FileContentOf(const std::string& fileSystemName) {
  // O_NONBLOCK: a FIFO named as a file is refused below instead of waiting for a writer.
  const int file = open(fileSystemName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return std::nullopt;
  const TScopeExit closed([file] { close(file); });
  struct stat info {};
  if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  TBlake2b digest;
  TFileContent content;
  std::array<uint8_t, 64 * 1024> chunk;
  for (;;) {
    const ssize_t got = read(file, chunk.data(), chunk.size());
    // A read interrupted by a signal is retried; any other failure gives nothing rather than a
    // digest of part of the file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    digest.Update(chunk.data(), static_cast<size_t>(got));
    content.Bytes += static_cast<uint64_t>(got);
  }
  content.Digest = digest.Final();
  return content;
}
