#include "platform/base/FileEntries.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/base/FileDigests.h"

namespace {

// The folder part of a name ("." for none, "/" for the root) and its last part.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

// The entry the system reaches by the name, with every link followed (ThroughLink), or with
// all but its last part's (ReplaceLink); a last part that names no entry of its own ("",
// "." or "..") is a folder and is followed too. Nothing when the name reaches nothing.
std::optional<std::string> ResolvedName(const std::string& name, TLinkWrite links) {
  char resolved[PATH_MAX];
  const auto [folder, last] = SplitName(name);
  if (links == TLinkWrite::ThroughLink || last.empty() || last == "." || last == "..") {
    if (!realpath(name.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
  }
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0 || !realpath(folder.c_str(), resolved)) return std::nullopt;
  const std::string held = resolved;
  return (held == "/" ? std::string() : held) + "/" + last;
}

}  // namespace

std::optional<uint64_t> ReplacedFileBytes(const std::string& fileSystemName, TLinkWrite links) {
  struct stat info {};
  const int found =
      links == TLinkWrite::ThroughLink ? stat(fileSystemName.c_str(), &info) : lstat(fileSystemName.c_str(), &info);
  if (found != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

bool ReplacesFile(const std::string& target, const std::string& other, TLinkWrite links) {
  const std::optional<std::string> replaced = ResolvedName(target, links);
  if (!replaced) return false;
  for (const TLinkWrite reach : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink})
    if (ResolvedName(other, reach) == replaced) return true;
  // Another spelling the system does not resolve to the same text (a disk that ignores
  // case): the same file holds the same bytes. Only a file of the same size is read.
  const std::optional<uint64_t> bytes = ReplacedFileBytes(target, links);
  struct stat info {};
  if (!bytes || stat(other.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uint64_t>(info.st_size) != *bytes)
    return false;
  const std::optional<TFileContent> content = FileContentOf(other);
  return content && content == FileContentOf(target);
}

bool IsSymbolicLink(const std::string& fileSystemName) {
  struct stat info {};
  return lstat(fileSystemName.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
