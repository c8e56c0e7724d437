/*
 * Byte streams behind one Read/Write/Seek interface. The base TStream turns short transfers into
 * exceptions and builds copying and sizing on Seek; handle streams go to the operating system,
 * while memory and string streams keep the bytes in the process. Opening, loading and saving files
 * share one error path, RaiseFileError, which reports the full path in an 8-bit message and in a
 * UTF-16 one showing the name through ShownName. Saving either replaces a file through
 * TFileReplaceStream or creates a new one in place, and in both ways a failure raises the create
 * error.
 */
#include "platform/base/Streams.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/FileContents.h"
#include "platform/base/FileReplace.h"
#include "platform/base/FileSystem.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/base/ShownNames.h"

TStream::~TStream() = default;

// A zero count skips Read. Any other count that Read does not fully deliver throws, and the shown
// streams return 0 for a negative count, so that throws too.
void TStream::ReadBuffer(void* buffer, int32_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of zero or less copies the whole source from its start, not from its current position,
  // and returns that size.
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  constexpr int64_t kMaxBufferBytes = 0xF000;
  // The buffer is the copy size clamped to 1..0xF000 bytes. 100000 bytes go as chunks of 61440 and
  // 38560, and an empty source allocates one byte and copies nothing.
  auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(std::clamp<int64_t>(count, 1, kMaxBufferBytes)));
  for (int64_t left = count; left > 0;) {
    const auto chunk = static_cast<int32_t>(std::min(left, kMaxBufferBytes));
    source.ReadBuffer(buffer.get(), chunk);
    WriteBuffer(buffer.get(), chunk);
    left -= chunk;
  }
  return count;
}

int64_t TStream::Position() { return Seek(0, soCurrent); }

void TStream::SetPosition(int64_t position) { Seek(position, soBeginning); }

// Found by seeking to the end and back, so the position is unchanged afterwards and a stream needs
// only Seek to have a size.
int64_t TStream::Size() {
  const int64_t position = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

// The base stream ignores a size change.
void TStream::SetSize(int64_t) {}

// --- THandleStream ---

int32_t THandleStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int32_t n = FileRead(FHandle, buffer, static_cast<uint32_t>(count));
  // A failed call (negative) becomes 0, so ReadBuffer and WriteBuffer see a short transfer and
  // throw.
  return n < 0 ? 0 : n;
}

int32_t THandleStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int32_t n = FileWrite(FHandle, buffer, static_cast<uint32_t>(count));
  return n < 0 ? 0 : n;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) { return FileSeek(FHandle, offset, origin); }

// As the class library does it, the position ends at the new size.
void THandleStream::SetSize(int64_t newSize) {
  if (Seek(newSize, soBeginning) < 0 || !SetEndOfFile(FHandle)) RaiseLastOSError();
}

// --- TFileStream ---

namespace {

WideString FullPath(const WideString& fileName) {
  // The first call, with no buffer, returns the size needed including the terminator. The second
  // returns the length without it, so only a length below needed counts as success; any failure
  // shows the name as given.
  const uint32_t needed = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return fileName;
  WideString path(needed, u'\0');
  const uint32_t length = GetFullPathNameW(fileName.c_str(), needed, path.data(), nullptr);
  path.resize(length < needed ? length : 0);
  return path.empty() ? fileName : path;
}

// Raises the error of creating (fmCreate) or opening the file, with the full path and
// the last error's text: in UTF-16 the path shown as every message shows a name.
[[noreturn]] void RaiseFileError(uint16_t mode, const WideString& fileName) {
  // Read before any other call, since later calls could overwrite the last error.
  const uint32_t code = GetLastError();
  const char* format = mode == fmCreate ? SFCreateErrorEx : SFOpenErrorEx;
  const WideString path = FullPath(fileName);
  const WideString reason = SystemErrorMessage(code);
  // The 8-bit message carries the raw full path. The UTF-16 message uses the widened pattern with
  // the path as ShownName renders it.
  AnsiString text = Format(format, {path, reason});
  WideString wideText = Format(AnsiToWide(format), {ShownName(path), reason});
  if (mode == fmCreate) throw EFCreateError(std::move(text), std::move(wideText));
  throw EFOpenError(std::move(text), std::move(wideText));
}

THandle OpenOrCreate(const WideString& fileName, uint16_t mode) {
  const THandle handle = mode == fmCreate ? FileCreate(fileName) : FileOpen(fileName, mode);
  if (handle == INVALID_HANDLE_VALUE) RaiseFileError(mode, fileName);
  return handle;
}

// The UTF-16 form of an 8-bit name; a byte the code page lacks fails as opening it would.
WideString WideNameOf(const AnsiString& fileName, uint16_t mode) {
  WideString wide;
  // The error shows the name widened by plain AnsiToWide, because AnsiToWideName could not convert
  // it.
  if (!AnsiToWideName(fileName, wide)) RaiseFileError(mode, AnsiToWide(fileName));
  return wide;
}

}  // namespace

AnsiString LoadFileBytes(const WideString& fileName) {
  std::string name;
  AnsiString bytes;
  // A name the file system cannot take and a failed read both raise the open error for the same
  // name.
  if (!WideToFileSystemName(fileName, name) || !ReadRegularFile(name, bytes)) RaiseFileError(fmOpenRead, fileName);
  return bytes;
}

AnsiString LoadFileBytes(const AnsiString& fileName) { return LoadFileBytes(WideNameOf(fileName, fmOpenRead)); }

namespace {

void SaveFileReplacing(const WideString& fileName, TLinkWrite links, const std::function<void(TStream&)>& write) {
  std::string name;
  if (WideToFileSystemName(fileName, name)) {
    // A temporary file is written and then committed over the target. If Commit fails, or the
    // stream's create or write error is thrown, control falls through to the create error below,
    // with the last error those steps set. Any other exception from write propagates unchanged.
    try {
      TFileReplaceStream stream(name, links);
      write(stream);
      if (stream.Commit()) return;
    } catch (const EFCreateError&) {
      // the temporary file could not be made; the last error says why
    } catch (const EWriteError&) {
      // the failed write (a full disk, the file-size limit) set the last error
    }
  }
  RaiseFileError(fmCreate, fileName);
}

}  // namespace

void SaveFileReplacing(const WideString& fileName, const std::function<void(TStream&)>& write) {
  // Public saves write through a link at the name; only SaveNewFile's fallback replaces the link
  // itself.
  SaveFileReplacing(fileName, TLinkWrite::ThroughLink, write);
}

void SaveFileReplacing(const AnsiString& fileName, const std::function<void(TStream&)>& write) {
  SaveFileReplacing(WideNameOf(fileName, fmCreate), write);
}

void SaveNewFile(const WideString& fileName, const std::function<void(TStream&)>& write) {
  // CREATE_NEW fails on any existing name, so a file is made here only where nothing stood.
  const THandle handle = CreateFileW(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    // A name that is taken (by a file, or by a link to anything or to nothing) is never
    // emptied and written in place: a failure would lose the file that was there.
    if (GetLastError() == ERROR_FILE_EXISTS) return SaveFileReplacing(fileName, TLinkWrite::ReplaceLink, write);
    RaiseFileError(fmCreate, fileName);
  }
  THandleStream file(handle);
  // A throwing writer leaves no partial file: the handle is closed, the new file deleted and the
  // exception rethrown.
  try {
    write(file);
  } catch (...) {
    FileClose(handle);
    DeleteFileW(fileName.c_str());
    throw;
  }
  FileClose(handle);
}

TFileStream::TFileStream(const WideString& fileName, uint16_t mode)
    : THandleStream(OpenOrCreate(fileName, mode)), FFileName(fileName) {}

TFileStream::TFileStream(const AnsiString& fileName, uint16_t mode) : TFileStream(AnsiToWide(fileName), mode) {}

TFileStream::~TFileStream() {
  if (FHandle != INVALID_HANDLE_VALUE) FileClose(FHandle);
}

// --- TCustomMemoryStream ---

void TCustomMemoryStream::SetPointer(void* memory, int64_t size) {
  FMemory = memory;
  FSize = size;
}

int32_t TCustomMemoryStream::Read(void* buffer, int32_t count) {
  // Seek does not clamp, so the position may be negative or past the end; reads there return 0.
  if (FPosition < 0 || count <= 0 || FPosition >= FSize) return 0;
  const auto n = static_cast<int32_t>(std::min<int64_t>(FSize - FPosition, count));
  std::memcpy(buffer, static_cast<const uint8_t*>(FMemory) + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

// Any position is accepted here; Read and Write check it when they use it.
int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      FPosition = offset;
      break;
    case soCurrent:
      FPosition += offset;
      break;
    case soEnd:
      FPosition = FSize + offset;
      break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) {
  const auto* bytes = static_cast<const uint8_t*>(FMemory);
  constexpr int64_t kMaxChunk = std::numeric_limits<int32_t>::max();
  // Written in chunks no larger than the int32_t count that WriteBuffer takes.
  for (int64_t done = 0; done < FSize;) {
    const auto chunk = static_cast<int32_t>(std::min(FSize - done, kMaxChunk));
    stream.WriteBuffer(bytes + done, chunk);
    done += chunk;
  }
}

void TCustomMemoryStream::SaveToFile(const WideString& fileName) {
  SaveFileReplacing(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TCustomMemoryStream::SaveToFile(const AnsiString& fileName) {
  SaveFileReplacing(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

// --- TMemoryStream ---

TMemoryStream::~TMemoryStream() = default;

void TMemoryStream::Reallocate(int64_t newCapacity) {
  std::unique_ptr<uint8_t[]> buffer;
  if (newCapacity > 0) {
    // An allocation failure throws EOutOfMemory instead of std::bad_alloc. Old bytes up to the new
    // capacity are copied and the rest zeroed, so grown space reads as zero.
    buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(newCapacity)]);
    if (!buffer) throw EOutOfMemory(SMemoryStreamError);
    const int64_t kept = std::min(Size(), newCapacity);
    if (kept > 0) std::memcpy(buffer.get(), FBuffer.get(), static_cast<size_t>(kept));
    std::memset(buffer.get() + kept, 0, static_cast<size_t>(newCapacity - kept));
  }
  FBuffer = std::move(buffer);
  FCapacity = newCapacity;
  // A capacity below the size truncates the size to it, and a capacity of 0 leaves no buffer.
  SetPointer(FBuffer.get(), std::min(Size(), newCapacity));
}

void TMemoryStream::SetCapacity(int64_t newCapacity) {
  constexpr int64_t kMemoryDelta = 0x2000;
  // Capacity never drops below the size. The overflow check runs before rounding, so rounding up
  // cannot wrap.
  if (newCapacity < Size()) newCapacity = Size();
  if (newCapacity < 0 || newCapacity > std::numeric_limits<int64_t>::max() - kMemoryDelta)
    throw EOutOfMemory(SMemoryStreamError);
  // Whole blocks of 8 KiB, so small writes do not reallocate each time.
  if (newCapacity > 0) newCapacity = (newCapacity + kMemoryDelta - 1) & ~(kMemoryDelta - 1);
  // Rounding is to multiples of 0x2000, so 10000 becomes 16384. A request that rounds to the
  // current capacity reallocates nothing.
  if (newCapacity != FCapacity) Reallocate(newCapacity);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  // A negative position fails the write with 0 instead of writing before the buffer.
  if (FPosition < 0 || count <= 0) return 0;
  const int64_t end = FPosition + count;
  if (end > Size()) {
    // Growing by a quarter at least keeps a long run of appends linear.
    if (end > FCapacity) SetCapacity(std::max(end, FCapacity + FCapacity / 4));
    // The size rises to the write's end only once capacity covers it. With capacity 16384, a write
    // ending at 16385 asks for 20480, which rounds to 24576.
    SetPointer(FBuffer.get(), end);
  }
  std::memcpy(FBuffer.get() + FPosition, buffer, static_cast<size_t>(count));
  FPosition = end;
  return count;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  const int64_t oldSize = Size();
  // Growth through SetCapacity zeroes new space; the memset below covers bytes that were within
  // capacity but past the old size.
  if (newSize > FCapacity) SetCapacity(newSize);
  // Bytes uncovered again after a shrink read as zero too.
  if (newSize > oldSize) std::memset(FBuffer.get() + oldSize, 0, static_cast<size_t>(newSize - oldSize));
  SetPointer(FBuffer.get(), newSize);
  // The position is pulled back to the new end so it never stays past the data.
  if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
  SetPointer(nullptr, 0);
  FBuffer.reset();
  FCapacity = 0;
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  // Loads the whole source from its start, whatever its current position.
  stream.SetPosition(0);
  LoadBytes(ReadStreamRest(stream));
}

void TMemoryStream::LoadFromFile(const WideString& fileName) { LoadBytes(LoadFileBytes(fileName)); }

void TMemoryStream::LoadFromFile(const AnsiString& fileName) { LoadBytes(LoadFileBytes(fileName)); }

void TMemoryStream::LoadBytes(const AnsiString& bytes) {
  // Built aside and swapped in: a failure leaves the stream as it was.
  TMemoryStream loaded;
  // loaded's capacity is rounded as usual. After the swap this stream owns the new buffer, and the
  // old one is freed along with loaded.
  loaded.SetSize(static_cast<int64_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(loaded.FBuffer.get(), bytes.data(), bytes.size());
  FBuffer.swap(loaded.FBuffer);
  std::swap(FCapacity, loaded.FCapacity);
  SetPointer(FBuffer.get(), static_cast<int64_t>(bytes.size()));
  // The position survives a load when it fits the new size.
  FPosition = std::min(FPosition, Size());
}

// --- TStringStream ---

int32_t TStringStream::Read(void* buffer, int32_t count) {
  const auto length = static_cast<int64_t>(FDataString.size());
  // Seek and SetSize keep the position within 0..length, so only the end needs checking.
  if (count <= 0 || FPosition >= length) return 0;
  const auto n = static_cast<int32_t>(std::min<int64_t>(length - FPosition, count));
  std::memcpy(buffer, FDataString.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int32_t TStringStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const auto end = static_cast<size_t>(FPosition + count);
  // Grows the string to the write's end. Because the position never passes the length, no gap is
  // left before the copied bytes.
  if (end > FDataString.size()) FDataString.resize(end);
  std::memcpy(FDataString.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

int64_t TStringStream::Seek(int64_t offset, TSeekOrigin origin) {
  const auto length = static_cast<int64_t>(FDataString.size());
  int64_t position = FPosition;
  switch (origin) {
    case soBeginning:
      position = offset;
      break;
    case soCurrent:
      position += offset;
      break;
    case soEnd:
      position = length + offset;
      break;
  }
  // Unlike the memory streams, a seek is clamped to 0..length: Seek(-5, soBeginning) gives 0, and
  // Seek(10, soEnd) gives the length.
  FPosition = std::clamp<int64_t>(position, 0, length);
  return FPosition;
}

void TStringStream::SetSize(int64_t newSize) {
  // A negative size empties the string, and the position follows a shrink.
  FDataString.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
  FPosition = std::min<int64_t>(FPosition, static_cast<int64_t>(FDataString.size()));
}

AnsiString TStringStream::ReadString(int32_t count) {
  const auto length = static_cast<int64_t>(FDataString.size());
  // A negative count reads nothing; otherwise at most the bytes left after the position are read.
  const int64_t n = std::clamp<int64_t>(length - FPosition, 0, std::max(count, 0));
  AnsiString result = FDataString.substr(static_cast<size_t>(FPosition), static_cast<size_t>(n));
  FPosition += n;
  return result;
}

// The size is cast to int32_t for WriteBuffer.
void TStringStream::WriteString(const AnsiString& s) { WriteBuffer(s.data(), static_cast<int32_t>(s.size())); }
