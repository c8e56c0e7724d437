// Full paths, the current folder and temporary file names.
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/FileSystem.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/LastError.h"
#include "platform/base/PathBuffers.h"

namespace {

// The current folder; false with the last error set when it cannot be read (removed).
bool CurrentFolder(WideString& folder) {
  std::vector<char> bytes(256);
  while (getcwd(bytes.data(), bytes.size()) == nullptr) {
    if (errno != ERANGE) {
      SetLastErrorFromErrno();
      return false;
    }
    bytes.resize(bytes.size() * 2);
  }
  folder = FileSystemNameToWide(bytes.data());
  return true;
}

// The parts of a full name.
std::vector<WideString> PathParts(WideStringView path) {
  std::vector<WideString> parts;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(u'/', start);
    if (end == WideStringView::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The folder that a ".." after `parts` leaves: the parts without their last, as the system
// goes up from a folder of its own; where the last part is a symbolic link to a folder, the
// system goes up from the folder the link points to, which is then what the parts spell.
// Where the parts reach no folder (nothing, a file, a link to nothing, or a ".." kept
// before), the system finds nothing by the name: the ".." stays, so that the name still
// reaches nothing and is refused as the system refuses it.
void LeaveFolder(std::vector<WideString>& parts) {
  if (parts.empty()) return;
  WideString folder;
  for (const WideString& part : parts) (folder += u'/') += part;
  std::string name;
  struct stat info {};
  if (parts.back() == u".." || !WideToFileSystemName(folder, name) || stat(name.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    parts.emplace_back(u"..");
    return;
  }
  char resolved[PATH_MAX];
  if (lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(name.c_str(), resolved))
    parts = PathParts(FileSystemNameToWide(resolved));
  if (!parts.empty()) parts.pop_back();
}

// `name` made absolute, with "." parts and repeated "/" removed and each ".." taken as the
// system takes it (LeaveFolder): "link/../x.zip" is the "x.zip" beside the folder the link
// points to. A ".." after a part that is a folder takes that part away; after one that
// reaches no folder it stays, as the name then reaches nothing; a trailing "/" stays. ".."
// at the root stays at the root.
bool FullPath(WideStringView name, WideString& full) {
  if (name.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  WideString joined;
  if (name[0] != u'/') {
    if (!CurrentFolder(joined)) return false;
    joined += u'/';
  }
  joined += name;
  std::vector<WideString> parts;
  for (WideString& part : PathParts(joined)) {
    if (part == u"..")
      LeaveFolder(parts);
    else if (part != u".")
      parts.push_back(std::move(part));
  }
  full.clear();
  for (const WideString& part : parts) (full += u'/') += part;
  if (full.empty() || name.back() == u'/') full += u'/';
  return true;
}

WideString TempFolder() {
  const char* variable = std::getenv("TMPDIR");
  WideString folder = FileSystemNameToWide(variable != nullptr && *variable != 0 ? variable : "/tmp");
  if (folder.back() != u'/') folder += u'/';
  return folder;
}

// "<path>/<prefix's first three characters><four hex digits>.TMP".
WideString TempName(WideStringView path, WideStringView prefix, uint32_t unique) {
  static constexpr char16_t Hex[] = u"0123456789ABCDEF";
  WideString name(path);
  if (!name.empty() && name.back() != u'/') name += u'/';
  name += prefix.substr(0, 3);
  for (int shift = 12; shift >= 0; shift -= 4) name += Hex[(unique >> shift) & 0xF];
  return name + u".TMP";
}

// Hands the name to `deliver` (false when the caller's buffer cannot take it) and, with
// `unique` 0, then creates its file, so a name the caller cannot take leaves no file.
template <typename Deliver>
uint32_t TempFileName(const WideString& path, const WideString& prefix, uint32_t unique, Deliver deliver) {
  if (unique != 0) return deliver(TempName(path, prefix, unique & 0xFFFF)) ? unique : 0;
  // Numbers are tried from a start that differs between processes and moments.
  const auto start = static_cast<uint32_t>(getpid() ^ time(nullptr));
  for (uint32_t step = 0; step < 0xFFFF; ++step) {
    const uint32_t candidate = (start + step) % 0xFFFF + 1;
    const WideString name = TempName(path, prefix, candidate);
    if (!deliver(name)) return 0;
    const THandle handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (handle != INVALID_HANDLE_VALUE) {
      FileClose(handle);
      SetLastError(ERROR_SUCCESS);
      return candidate;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  return 0;
}

}  // namespace

uint32_t GetFullPathNameW(const WideChar* name, uint32_t bufferChars, WideChar* buffer, WideChar** filePart) {
  WideString full;
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!FullPath(name, full)) return 0;
  return DeliverPath(full, bufferChars, buffer, filePart);
}

uint32_t GetFullPathNameA(const char* name, uint32_t bufferBytes, char* buffer, char** filePart) {
  WideString wide, full;
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!AnsiToWideName(name, wide) || !FullPath(wide, full)) return 0;
  return DeliverPath(WideToAnsi(full), bufferBytes, buffer, filePart);
}

uint32_t GetCurrentDirectoryW(uint32_t bufferChars, WideChar* buffer) {
  WideString folder;
  return CurrentFolder(folder) ? DeliverPath(folder, bufferChars, buffer) : 0;
}

uint32_t GetCurrentDirectoryA(uint32_t bufferBytes, char* buffer) {
  WideString folder;
  return CurrentFolder(folder) ? DeliverPath(WideToAnsi(folder), bufferBytes, buffer) : 0;
}

uint32_t GetTempPathW(uint32_t bufferChars, WideChar* buffer) { return DeliverPath(TempFolder(), bufferChars, buffer); }

uint32_t GetTempPathA(uint32_t bufferBytes, char* buffer) {
  return DeliverPath(WideToAnsi(TempFolder()), bufferBytes, buffer);
}

uint32_t GetTempFileNameW(const WideChar* pathName, const WideChar* prefix, uint32_t unique, WideChar* tempFileName) {
  if (pathName == nullptr || prefix == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return TempFileName(pathName, prefix, unique,
                      [&](const WideString& name) { return DeliverName(name, tempFileName); });
}

uint32_t GetTempFileNameA(const char* pathName, const char* prefix, uint32_t unique, char* tempFileName) {
  if (pathName == nullptr || prefix == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WideString path, prefixWide;
  if (!AnsiToWideName(pathName, path) || !AnsiToWideName(prefix, prefixWide)) return 0;
  return TempFileName(path, prefixWide, unique,
                      [&](const WideString& name) { return DeliverName(WideToAnsi(name), tempFileName); });
}
