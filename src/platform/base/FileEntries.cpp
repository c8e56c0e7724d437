#include "platform/base/FileEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/FileSystemNames.h"
#include "platform/base/UnicodeCase.h"

namespace {

// The folder part of a name ("." for none, "/" for the root) and its last part.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

std::string Joined(const std::string& folder, std::string_view part) {
  return (folder == "/" ? std::string() : folder) + "/" + std::string(part);
}

// The name with every link followed (ThroughLink), or with all but its last part's
// (ReplaceLink); a last part that names no entry of its own ("", "." or "..") is a folder
// and is followed too.
std::optional<std::string> ResolvedName(const std::string& name, TLinkWrite links) {
  char resolved[PATH_MAX];
  const auto [folder, last] = SplitName(name);
  if (links == TLinkWrite::ThroughLink || last.empty() || last == "." || last == "..") {
    if (!realpath(name.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
  }
  if (!realpath(folder.c_str(), resolved)) return std::nullopt;
  return Joined(resolved, last);
}

// The part with each letter in its other case; the part itself when none has one.
std::string OtherCase(std::string_view part) {
  WideString wide = FileSystemNameToWide(part);
  for (WideChar& c : wide) {
    const WideChar upper = SimpleUpperCase(c);
    c = upper != c ? upper : SimpleLowerCase(c);
  }
  std::string bytes;
  return WideToFileSystemName(wide, bytes) ? bytes : std::string(part);
}

WideString CaseFolded(std::string_view name) {
  WideString wide = FileSystemNameToWide(name);
  for (WideChar& c : wide) c = SimpleCaseFold(c);
  return wide;
}

// The spelling under which the folder lists the entry that `part` reaches, the folder
// having found it also by its other case (see FileEntries.h); `part` itself when the folder
// lists it as written, or lists nothing the part can be matched to.
std::string ListedSpelling(const std::string& folder, const std::string& part) {
  struct stat reached {};
  DIR* listing = opendir(folder.c_str());
  if (!listing || lstat(Joined(folder, part).c_str(), &reached) != 0) {
    if (listing) closedir(listing);
    return part;
  }
  const WideString folded = CaseFolded(part);
  std::optional<std::string> sameNode, sameFolded, sameBoth;
  int sameNodes = 0;
  bool listed = false;
  while (const dirent* item = readdir(listing)) {
    const std::string_view name = item->d_name;
    if (name == part) {
      listed = true;
      break;
    }
    const bool node = item->d_ino == reached.st_ino;
    const bool fold = CaseFolded(name) == folded;
    if (node) ++sameNodes;
    if (node && !sameNode) sameNode = std::string(name);
    if (fold && !sameFolded) sameFolded = std::string(name);
    if (node && fold && !sameBoth) sameBoth = std::string(name);
  }
  closedir(listing);
  if (listed) return part;
  // A disk whose nodes are its own names' (FUSE) lists none of them: the folded name is
  // the one. Among hard links the entry of the same name but for case is the one.
  if (sameBoth) return *sameBoth;
  if (sameFolded) return *sameFolded;
  if (sameNodes == 1) return *sameNode;
  return part;
}

// The part as its folder lists it: looked up again in the other case, and the folder
// listed only when that finds an entry.
std::string HeldPart(const std::string& folder, const std::string& part) {
  if (part == "." || part == "..") return part;
  const std::string other = OtherCase(part);
  struct stat found {};
  if (other == part || lstat(Joined(folder, other).c_str(), &found) != 0) return part;
  return ListedSpelling(folder, part);
}

// A resolved full name with each part spelled as its folder lists it.
std::string HeldSpelling(const std::string& resolved) {
  std::string held = "/";
  size_t start = 1;
  while (start <= resolved.size()) {
    size_t end = resolved.find('/', start);
    if (end == std::string::npos) end = resolved.size();
    if (end > start) held = Joined(held, HeldPart(held, resolved.substr(start, end - start)));
    start = end + 1;
  }
  return held;
}

// The file system's handle of the name itself (a link is not followed): its type and its
// bytes; empty where the file system gives none.
std::string HandleOf(const std::string& name) {
  alignas(file_handle) unsigned char storage[sizeof(file_handle) + MAX_HANDLE_SZ];
  auto* handle = reinterpret_cast<file_handle*>(storage);
  handle->handle_bytes = MAX_HANDLE_SZ;
  int mount = 0;
  if (name_to_handle_at(AT_FDCWD, name.c_str(), handle, &mount, 0) != 0) return {};
  std::string bytes(reinterpret_cast<const char*>(&handle->handle_type), sizeof handle->handle_type);
  return bytes.append(reinterpret_cast<const char*>(handle->f_handle), handle->handle_bytes);
}

// The node of the name itself (a link is not followed), with its count of entries.
std::optional<TFileNode> NodeOf(const std::string& name, uint64_t* links = nullptr) {
  struct statx info {};
  if (statx(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_NLINK | STATX_BTIME, &info) != 0)
    return std::nullopt;
  if (links) *links = info.stx_nlink;
  TFileNode node{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino, HandleOf(name), 0};
  if (info.stx_mask & STATX_BTIME)
    node.Birth = static_cast<int64_t>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
  return node;
}

}  // namespace

std::optional<std::string> HeldName(const std::string& name, TLinkWrite links) {
  const std::optional<std::string> resolved = ResolvedName(name, links);
  if (!resolved) return std::nullopt;
  return HeldSpelling(*resolved);
}

std::optional<TFileEntry> FileEntryOf(const std::string& name, TLinkWrite links) {
  const std::optional<std::string> held = HeldName(name, links);
  if (!held) return std::nullopt;
  TFileEntry entry;
  const auto [folder, last] = SplitName(*held);
  entry.Name = last;
  const std::optional<TFileNode> file = NodeOf(*held, &entry.Links);
  const std::optional<TFileNode> holder = NodeOf(folder);
  if (!file || !holder) return std::nullopt;
  entry.File = *file;
  entry.Folder = *holder;
  return entry;
}

std::optional<TFileNode> FileNodeOf(const std::string& fileSystemName, TLinkWrite links) {
  const std::optional<TFileEntry> entry = FileEntryOf(fileSystemName, links);
  if (!entry) return std::nullopt;
  return entry->File;
}

bool ReplacesFile(const std::string& target, const std::string& other, TLinkWrite links) {
  const std::optional<TFileEntry> replaced = FileEntryOf(target, links);
  if (!replaced) return false;
  for (const TLinkWrite reach : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink}) {
    const std::optional<TFileEntry> entry = FileEntryOf(other, reach);
    if (entry && entry->SameEntry(*replaced)) return true;
  }
  return false;
}

bool IsSymbolicLink(const std::string& fileSystemName) {
  struct stat info {};
  return lstat(fileSystemName.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
