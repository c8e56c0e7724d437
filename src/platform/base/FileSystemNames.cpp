/*
 * Converts names between UTF-16 and the UTF-8 bytes on disk, writing each byte that is not part of
 * well-formed UTF-8 as U+DC00 plus the byte, so the round trip keeps it. NameBytes is the entry
 * point for both W and A calls; ANSI names pass through UTF-16 first, so the same escape and
 * validity rules apply to both. FileSystemNameCharsWithin counts an escape as one byte, as
 * WideToFileSystemName writes it. SetLastErrorForPath turns a POSIX failure into a Windows code by
 * checking the parent folder.
 */
#include "platform/base/FileSystemNames.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/base/CodePages.h"
#include "platform/base/GraphemeClusters.h"
#include "platform/base/LastError.h"
#include "platform/base/Surrogates.h"
#include "platform/base/Utf8.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 80..FF

}  // namespace

bool WideToFileSystemName(WideStringView name, std::string& bytes) {
  bytes.clear();
  bytes.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    uint32_t value = name[i];
    // Pairs are tested first, so a unit in the escape range stands for a byte only when
    // SurrogatePairAt finds no pair at i.
    if (const uint32_t pair = SurrogatePairAt(name, i); pair != 0) {
      value = pair;
      ++i;
    } else if (value >= EscapeBase + 0x80 && value <= EscapeBase + 0xFF) {
      // U+DCE9, for example, becomes the byte E9.
      bytes.push_back(static_cast<char>(value - EscapeBase));
      continue;
    } else if (value == 0 || IsSurrogate(value)) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    AppendUtf8(bytes, value);
  }
  return true;
}

WideString FileSystemNameToWide(std::string_view bytes) {
  WideString name;
  name.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint32_t value = 0;
    size_t consumed = 0;
    if (DecodeUtf8Sequence(bytes, i, value, consumed)) {
      AppendUtf16(name, value);
      i += consumed;
    } else {
      // Only the first byte is escaped: the next may start a well-formed sequence.
      name.push_back(static_cast<char16_t>(EscapeBase + static_cast<uint8_t>(bytes[i])));
      ++i;
    }
  }
  return name;
}

namespace {

// The bytes of a name's file-system form that its code point at name[i] takes; `units`
// is set to its UTF-16 units.
size_t FileSystemBytesAt(WideStringView name, size_t i, size_t& units) {
  const uint32_t pair = SurrogatePairAt(name, i);
  units = pair != 0 ? 2 : 1;
  if (pair != 0) return Utf8Length(pair);
  const uint32_t value = name[i];
  return value >= EscapeBase + 0x80 && value <= EscapeBase + 0xFF ? 1 : Utf8Length(value);
}

}  // namespace

size_t FileSystemNameCharsWithin(WideStringView name, size_t maxBytes, size_t maxChars) {
  size_t bytes = 0;
  size_t kept = 0;  // the end of the last whole cluster that fits
  // Cluster search takes an int32_t length; past INT32_MAX units each unit is its own cluster.
  const auto units = static_cast<int32_t>(std::min<size_t>(name.size(), INT32_MAX));
  for (size_t i = 0; i < name.size();) {
    const size_t clusterEnd =
        i < static_cast<size_t>(units) ? NextGraphemeBoundary(name.data(), units, static_cast<int32_t>(i)) : i + 1;
    while (i < clusterEnd) {
      size_t charUnits = 0;
      const size_t length = FileSystemBytesAt(name, i, charUnits);
      // With "e" plus U+0301 (three bytes) and maxBytes 2, the accent does not fit and kept is 0,
      // so the result is 1: the lone "e" survives.
      if (bytes + length > maxBytes || i + charUnits > maxChars) return kept == 0 ? i : kept;
      bytes += length;
      i += charUnits;
    }
    kept = i;
  }
  return name.size();
}

bool AnsiToWideName(AnsiStringView name, WideString& wide) {
  wide.clear();
  // An empty name would make the sizing call below return 0, which reads as failure.
  if (name.empty()) return true;
  if (name.size() > static_cast<size_t>(INT32_MAX)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  const auto bytes = static_cast<int32_t>(name.size());
  // The first call with no buffer only measures; the second fills exactly that many units.
  const int32_t length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.data(), bytes, nullptr, 0);
  if (length == 0) return false;
  wide.resize(static_cast<size_t>(length));
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.data(), bytes, wide.data(), length) == length;
}

bool AnsiToFileSystemName(AnsiStringView name, std::string& bytes) {
  WideString wide;
  return AnsiToWideName(name, wide) && WideToFileSystemName(wide, bytes);
}

uint32_t SetLastErrorForPath(int errnoValue, const std::string& path) {
  uint32_t code = ErrorFromErrno(errnoValue);
  // ENOTDIR means some folder part is not a folder.
  if (errnoValue == ENOTDIR || path.empty()) {
    code = ERROR_PATH_NOT_FOUND;
  } else if (errnoValue == ENOENT) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos) {
      folder.resize(slash == 0 ? 1 : slash);
      struct stat info {};
      if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) code = ERROR_PATH_NOT_FOUND;
    }
  }
  SetLastError(code);
  return code;
}

bool NameBytes(const WideChar* name, std::string& bytes) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return WideToFileSystemName(name, bytes);
}

bool NameBytes(const char* name, std::string& bytes) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return AnsiToFileSystemName(name, bytes);
}
