#include "platform/base/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/base/ShownNames.h"

namespace {

// The file a link points to, so that replacing it keeps the link; the name itself when
// nothing exists there yet.
std::string ResolvedTarget(const std::string& name) {
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

// The status of the file that the new one takes the place of, and so its mode and owner:
// none for a new name, or for a link that gives way (what it points to is another file).
// A link to a folder stands for the folder.
bool ReplacedFileStatus(const std::string& target, struct stat& info) {
  if (lstat(target.c_str(), &info) != 0) return false;
  if (!S_ISLNK(info.st_mode)) return true;
  struct stat pointed {};
  if (stat(target.c_str(), &pointed) != 0 || !S_ISDIR(pointed.st_mode)) return false;
  info = pointed;
  return true;
}

// The create error, with the name shown in UTF-16 as every message shows a name.
[[noreturn]] void RaiseCreateError(const std::string& name) {
  const WideString reason = SystemErrorMessage(GetLastError());
  throw EFCreateError(Format(SFCreateErrorEx, {name, reason}),
                      Format(AnsiToWide(SFCreateErrorEx), {ShownName(FileSystemNameToWide(name)), reason}));
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The folder that holds the target: "." for a name without one, "/" for the root.
std::string FolderOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  return slash == std::string::npos ? std::string(".") : target.substr(0, std::max<size_t>(slash, 1));
}

// The temporary file's name template in the target's folder: short, so that a target
// whose name is as long as a name may be still has room beside it.
std::string TemporaryTemplate(const std::string& target) {
  const std::string folder = FolderOf(target);
  return (folder == "/" ? std::string() : folder) + "/.~qf" + "XXXXXX";
}

std::atomic<int64_t> DiskFlushes{0};

// fsync, counted.
int FlushToDisk(int handle) {
  DiskFlushes.fetch_add(1, std::memory_order_relaxed);
  return fsync(handle);
}

// Makes the rename itself durable; a folder that cannot be synced is no failure of the
// file, whose data is already on the disk.
void SyncFolderOf(const std::string& target) {
  const int handle = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  FlushToDisk(handle);
  close(handle);
}

}  // namespace

TFileReplaceStream::TFileReplaceStream(std::string fileSystemName, TLinkWrite links)
    : THandleStream(INVALID_HANDLE_VALUE),
      FTarget(links == TLinkWrite::ThroughLink ? ResolvedTarget(fileSystemName) : fileSystemName) {
  struct stat info {};
  mode_t mode = NewFileMode();
  const bool exists = ReplacedFileStatus(FTarget, info);
  if (exists) {
    // A folder at the name, or where a link in its place leads, is named as the cause.
    if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0) {
      SetLastError(S_ISDIR(info.st_mode) ? ERROR_DIRECTORY_NOT_SUPPORTED : ERROR_ACCESS_DENIED);
      RaiseCreateError(fileSystemName);
    }
    mode = info.st_mode & 07777;
  }
  FTemporary = TemporaryTemplate(FTarget);
  FHandle = mkostemp(FTemporary.data(), O_CLOEXEC);
  if (FHandle >= 0 && exists && fchown(FHandle, info.st_uid, info.st_gid) != 0) {
    // Keeping the owner takes privileges that a user mostly lacks; the group often works.
    [[maybe_unused]] const int groupKept = fchown(FHandle, static_cast<uid_t>(-1), info.st_gid);
  }
  // A file system that keeps no modes (FAT through FUSE) refuses to be asked: the file is
  // written without one.
  if (FHandle < 0 || (fchmod(FHandle, mode) != 0 && errno != ENOSYS)) {
    SetLastErrorForPath(errno, FTemporary);
    // Without a handle the name mkostemp tried last is not ours: it may be another file's.
    if (FHandle < 0) FTemporary.clear();
    Discard();
    RaiseCreateError(fileSystemName);
  }
}

TFileReplaceStream::~TFileReplaceStream() { Discard(); }

bool TFileReplaceStream::Commit() {
  // The data reaches the disk before the name does, so a crash leaves the old file or
  // the whole new one.
  const bool synced = FlushToDisk(FHandle) == 0;
  const bool closed = close(FHandle) == 0;
  FHandle = INVALID_HANDLE_VALUE;
  if (!synced || !closed || rename(FTemporary.c_str(), FTarget.c_str()) != 0) {
    SetLastErrorFromErrno();
    Discard();
    return false;
  }
  FTemporary.clear();
  SyncFolderOf(FTarget);
  return true;
}

void TFileReplaceStream::Discard() noexcept {
  if (FHandle >= 0) close(FHandle);
  FHandle = INVALID_HANDLE_VALUE;
  if (!FTemporary.empty()) unlink(FTemporary.c_str());
  FTemporary.clear();
}

int64_t DiskFlushCount() noexcept { return DiskFlushes.load(std::memory_order_relaxed); }

bool ReplaceFileContents(const std::string& fileSystemName, std::string_view bytes) {
  try {
    TFileReplaceStream stream(fileSystemName, TLinkWrite::ThroughLink);
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return stream.Commit();
  } catch (const EFCreateError&) {
    return false;  // the last error says why
  } catch (const EWriteError&) {
    return false;  // the failed write set the last error
  }
}
