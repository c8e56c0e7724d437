// Writing a file so that no failure leaves it cut short.
//
// A TFileReplaceStream writes into a new temporary file beside the target (its name is
// short, whatever the target's length) and moves it over the target in Commit(), after
// flushing it to the disk. Which file a name that is a symbolic link stands for is the
// writer's choice (TLinkWrite). The new file takes an existing target's permissions and,
// where the system lets us, its owner and group; a new target, and one that takes a
// link's place, gets the usual 0666 less the umask. Other hard links to the old file keep
// the old contents: the name gets a new file, the old one is never written to. Until
// Commit() succeeds the target is untouched; a stream destroyed uncommitted removes its
// temporary file. Names are file-system bytes (see FileSystemNames.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/FileEntries.h"
#include "platform/base/Streams.h"

class TFileReplaceStream : public THandleStream {
public:
  // Raises EFCreateError when the temporary file cannot be made (the last error says why)
  // or the target is no file to replace: a folder, or a link to one, is refused with
  // ERROR_DIRECTORY_NOT_SUPPORTED, another kind of file or a read-only one with
  // ERROR_ACCESS_DENIED.
  TFileReplaceStream(std::string fileSystemName, TLinkWrite links);
  ~TFileReplaceStream() override;
  TFileReplaceStream(const TFileReplaceStream&) = delete;
  TFileReplaceStream& operator=(const TFileReplaceStream&) = delete;

  // Flushes the finished file to the disk and moves it over the target; false with the
  // last error set on failure (the temporary file is then removed and the target kept as
  // it was).
  bool Commit();

private:
  void Discard() noexcept;

  std::string FTarget;
  std::string FTemporary;
};

// The flushes to the disk (of a file's data, and of the folder that holds its new name)
// that the replacing writes of this process have made: what tests count to see that a
// write of many files does not flush each.
int64_t DiskFlushCount() noexcept;

// The whole of `bytes` as the new content of the file, through a link that names it (a
// user's settings file kept elsewhere): false with the last error set when the file
// cannot be replaced, which leaves it as it was. An existing target that is not a regular
// file, or is read-only, gives ERROR_ACCESS_DENIED (a folder ERROR_DIRECTORY_NOT_SUPPORTED).
bool ReplaceFileContents(const std::string& fileSystemName, std::string_view bytes);
