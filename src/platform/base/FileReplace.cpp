#include "platform/base/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/base/UnicodeCase.h"

namespace {

// The file a link points to, so that replacing it keeps the link; the name itself when
// nothing exists there yet.
std::string ResolvedTarget(const std::string& name) {
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

// The folder part of a name ("." for none, "/" for the root) and its last part.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

// An entry of a folder: the folder (its resolved path, device and node), the entry's
// name in it, and the file (or link) the entry holds.
struct TFileEntry {
  std::string Folder;
  dev_t FolderDevice = 0;
  ino_t FolderNode = 0;
  std::string Name;
  dev_t Device = 0;
  ino_t Node = 0;
};

// The entry an existing name reaches: with links followed, the file's own entry;
// otherwise the name's last part in its folder, whatever it is.
std::optional<TFileEntry> EntryOf(const std::string& name, TLinkWrite links) {
  char resolved[PATH_MAX];
  std::string path;
  if (links == TLinkWrite::ThroughLink) {
    if (!realpath(name.c_str(), resolved)) return std::nullopt;
    path = resolved;
  } else {
    const auto [folder, last] = SplitName(name);
    if (!realpath(folder.c_str(), resolved)) return std::nullopt;
    path = (std::string(resolved) == "/" ? "" : std::string(resolved)) + "/" + last;
  }
  struct stat file {};
  struct stat folder {};
  TFileEntry entry;
  std::tie(entry.Folder, entry.Name) = SplitName(path);
  if (lstat(path.c_str(), &file) != 0 || stat(entry.Folder.c_str(), &folder) != 0) return std::nullopt;
  entry.FolderDevice = folder.st_dev;
  entry.FolderNode = folder.st_ino;
  entry.Device = file.st_dev;
  entry.Node = file.st_ino;
  return entry;
}

// Whether two names are the same text when case is set aside (simple case folding of
// their UTF-16 units).
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  const WideString wideA = FileSystemNameToWide(a);
  const WideString wideB = FileSystemNameToWide(b);
  return std::equal(wideA.begin(), wideA.end(), wideB.begin(), wideB.end(),
                    [](WideChar x, WideChar y) { return SimpleCaseFold(x) == SimpleCaseFold(y); });
}

// Whether the folder holds entries under both names exactly as written. A folder that
// cannot be read tells nothing: the names are then taken for one entry, since a refused
// write loses nothing.
bool FolderHoldsBoth(const std::string& folder, const std::string& a, const std::string& b) {
  DIR* listing = opendir(folder.c_str());
  if (!listing) return false;
  bool foundA = false, foundB = false;
  while (const dirent* item = readdir(listing)) {
    foundA = foundA || a == item->d_name;
    foundB = foundB || b == item->d_name;
    if (foundA && foundB) break;
  }
  closedir(listing);
  return foundA && foundB;
}

// Whether two existing entries are one: the same folder, and the same name, or two names
// that the folder finds one file by. A folder holds what it lists under the very names it
// lists; a name it finds without listing it was matched loosely (folded case), and reached
// the entry of the other name when the two are the same file or the same name but for
// case. Two names that are both listed are two entries (hard links among them).
bool SameEntry(const TFileEntry& a, const TFileEntry& b) {
  if (a.FolderDevice != b.FolderDevice || a.FolderNode != b.FolderNode) return false;
  if (a.Name == b.Name) return true;
  const bool sameFile = a.Device == b.Device && a.Node == b.Node;
  if (!sameFile && !SameNameIgnoringCase(a.Name, b.Name)) return false;
  return !FolderHoldsBoth(a.Folder, a.Name, b.Name);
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

[[noreturn]] void RaiseCreateError(const std::string& name) {
  const AnsiString reason = WideToAnsi(SystemErrorMessage(GetLastError()));
  throw EFCreateError(Format(SFCreateErrorEx, {name, reason}));
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The temporary file's name template in the target's folder: short, so that a target
// whose name is as long as a name may be still has room beside it.
std::string TemporaryTemplate(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return folder + ".~qf" + "XXXXXX";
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
  const int handle = open(SplitName(target).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

bool ReplacesFile(const std::string& target, const std::string& other, TLinkWrite links) {
  const std::optional<TFileEntry> replaced = EntryOf(target, links);
  if (!replaced) return false;
  for (const TLinkWrite reach : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink}) {
    const std::optional<TFileEntry> entry = EntryOf(other, reach);
    if (entry && SameEntry(*replaced, *entry)) return true;
  }
  return false;
}

std::optional<TFileNode> FileNodeOf(const std::string& fileSystemName, TLinkWrite links) {
  struct stat info {};
  const int found =
      links == TLinkWrite::ThroughLink ? stat(fileSystemName.c_str(), &info) : lstat(fileSystemName.c_str(), &info);
  if (found != 0) return std::nullopt;
  return TFileNode{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool IsSymbolicLink(const std::string& fileSystemName) {
  struct stat info {};
  return lstat(fileSystemName.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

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
