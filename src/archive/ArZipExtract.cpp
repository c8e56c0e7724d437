/*
 * Decodes one zip entry into a target stream, with DecodeItem at the centre. It checks the version
 * and the archive's limits, seeks to the local header and reads past it so the stream stands at
 * the entry's data. It then sends that data, decrypted when the entry is encrypted, to the stored
 * copy, the legacy decoders or the inflater, and compares the resulting CRC-32. The public
 * functions wrap DecodeItem: one for a caller's stream, one for a file that is replaced only on
 * commit, and one that tests into a bit bucket after matching the local header against the central
 * one. A password accepted by the header check is kept in archive.Password, so the next entry
 * tries it first.
 */
#include "archive/ArZipExtract.h"

#include <array>
#include <cmath>

#include "archive/ArBitBkt.h"
#include "archive/ArDfCryS.h"
#include "archive/ArDfDec.h"
#include "archive/ArLimitFault.h"
#include "archive/ArUnzHlp.h"
#include "archive/ArUtils.h"
#include "archive/ArZipDefs.h"
#include "platform/base/FileReplace.h"
#include "platform/base/FileSystem.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/FileTimes.h"
#include "platform/base/FuzzChecksums.h"

namespace {

// Buffer size for copying a stored entry, and so the largest single read; a 3000-byte entry takes
// three reads of 1024, 1024 and 952.
constexpr uint32_t StoredCopyChunk = 1024;

// Raises a limit fault before any data is read. The ratio test applies only above RatioFreeBytes,
// so small entries pass whatever their ratio; for example, 1000 compressed bytes with MaxRatio 100
// may expand to at most 100000 bytes.
void RefuseBeyondLimits(const TArZipArchive& archive, const TArZipItem& item) {
  const TArLimits& limits = archive.Limits;
  if (item.UncompressedSize() > limits.MaxExpandedBytes)
    LimitFault(TArLimitFault::ExpandedSize, limits.MaxExpandedBytes, EArZipInvalid().ErrorCode());
  if (item.UncompressedSize() > limits.RatioFreeBytes &&
      item.UncompressedSize() > item.CompressedSize() * limits.MaxRatio)
    LimitFault(TArLimitFault::Ratio, limits.MaxRatio, EArZipInvalid().ErrorCode());
}

// Asks for a password through the archive's hook; an empty text when there is none.
AnsiString RequestPassword(TArZipArchive& archive) {
  // Stays empty when no hook is set, which callers treat as a refusal.
  AnsiString password;
  if (archive.OnNeedPassword) archive.OnNeedPassword(&archive, password);
  // Stored back so that a password the hook supplies is tried first on later entries.
  archive.Password = password;
  return password;
}

// Runs attempt(password) until its header check passes, asking for new passwords as
// the retries allow.
template <typename TAttempt>
void WithPassword(TArZipArchive& archive, TAttempt attempt) {
  // Counts every call to the hook. With no stored password the first request already counts, so
  // PasswordRetries 2 gives two requests in all; with a stored password it gives two requests
  // after the stored one fails.
  int32_t requests = 0;
  AnsiString password = archive.Password;
  if (password.empty()) {
    password = RequestPassword(archive);
    ++requests;
    if (password.empty()) throw EArZipInvalidPassword();
  }
  while (!attempt(password)) {
    // An empty answer on the first request means an invalid password, but a later empty answer
    // counts as the user giving up.
    if (requests >= archive.PasswordRetries) throw EArZipInvalidPassword();
    password = RequestPassword(archive);
    ++requests;
    if (password.empty()) throw EArUserAbort();
  }
}

// Runs decode(input) over the entry's data: straight from the archive, or through the
// decryption once the password routine finds a password whose header check passes.
template <typename TDecode>
uint32_t DecodeFromArchive(TArZipArchive& archive, bool encrypted, uint32_t checkValue, TDecode decode) {
  TStream& stream = archive.Stream();
  if (!encrypted) return decode(stream);
  uint32_t crc = 0;
  // Each attempt must restart at the first data byte, which may lie on another volume once a
  // failed try has read further.
  uint16_t dataVolume = archive.CurrentDisk();
  int64_t dataStart = stream.Position();
  WithPassword(archive, [&](const AnsiString& password) {
    archive.SeekVolume(dataVolume, dataStart);
    // A fresh decryption stream per attempt, so no state carries over from a wrong password.
    TArDfDecryptStream decrypting(stream, password, checkValue);
    if (!decrypting.CheckHeader()) return false;
    crc = decode(decrypting);
    return true;
  });
  return crc;
}

class TProgress {
public:
  // A total of zero or less reports 100 at once.
  TProgress(TArZipArchive& archive, int64_t total) : FArchive(archive), FTotal(total) {}
  void Report(int64_t done) {
    // Rounded percent; done 512 of total 1024 gives 50.
    int32_t percent =
        FTotal > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(done) * 100.0 / static_cast<double>(FTotal)))
                   : 100;
    // FLast starts at -1, so the first report is always sent, and later reports only when the
    // rounded value changes.
    if (percent != FLast) Send(percent);
  }
  void Finish() {
    // Makes sure the handler sees 100 exactly once, even when the last Report rounded below it or
    // was never made.
    if (FLast < 100) Send(100);
  }

private:
  void Send(int32_t percent) {
    FLast = percent;
    bool abort = false;
    FArchive.ReportProgress(percent, abort);
    if (abort) throw EArUserAbort();
  }
  TArZipArchive& FArchive;
  int64_t FTotal;
  int32_t FLast = -1;
};

// Copies size bytes of a stored entry from input; returns the CRC-32 of what was copied.
uint32_t CopyStored(TArZipArchive& archive, TStream& input, TStream& target, int64_t size) {
  TProgress progress(archive, size);
  std::array<uint8_t, StoredCopyChunk> chunk;
  // The running value starts at 0xFFFFFFFF and is complemented on return.
  uint32_t crc = 0xFFFFFFFF;
  int64_t done = 0;
  while (done < size) {
    int32_t want = static_cast<int32_t>(std::min<int64_t>(size - done, StoredCopyChunk));
    int32_t got = input.Read(chunk.data(), want);
    // A read of zero bytes before size is reached means the data ends early.
    if (got <= 0) throw EArReadError();
    crc = UpdateCrc32(crc, std::span<const uint8_t>(chunk.data(), static_cast<size_t>(got)));
    target.WriteBuffer(chunk.data(), got);
    done += got;
    progress.Report(done);
  }
  progress.Finish();
  return ~crc;
}

uint32_t InflateItem(TArZipArchive& archive, const TArZipItem& item, TStream& target, const AnsiString& password,
                     uint32_t checkValue, bool& aborted) {
  TArDeflateHelper helper;
  uint32_t options = helper.Options();
  // Writing into a bit bucket keeps nothing, so the inflater is told it is only testing.
  if (dynamic_cast<TArBitBucketStream*>(&target)) options |= dfc_TestOnly;
  if (item.CompressionMethod() == ZipMethodDeflate64) options |= dfc_UseDeflate64;
  helper.SetOptions(options);
  // Bounds the inflater to the entry's compressed input and its announced output.
  helper.StreamSize = item.CompressedSize();
  helper.MaxNormalSize = item.UncompressedSize();
  helper.ProgressStep = [&](int32_t percent) {
    try {
      archive.ExtractProgressStep(percent);
    } catch (const EArAbortProgress&) {
      // Records the abort before the exception travels on, so that callers can tell it apart from
      // damaged data.
      aborted = true;
      throw;
    }
  };
  helper.Passphrase = password;
  helper.CheckValue = checkValue;
  uint32_t crc = InflateStream(archive.Stream(), &target, &helper);
  // An aborted run is not held to the announced size; DecodeItem turns the flag into EArUserAbort.
  if (!aborted && helper.NormalSize != item.UncompressedSize()) throw EArReadError();
  return crc;
}

// The legacy decoders have their own password engine: its tries ask the archive's
// password hook, and without one a wrong password fails at once.
uint32_t UnzipEncryptedLegacyItem(TArZipArchive& archive, const TArZipItem& item, uint32_t checkValue,
                                  TStream& target) {
  TArZDecoder decoder(archive.Password, archive.Stream(), checkValue);
  decoder.Tries = archive.PasswordRetries;
  if (archive.OnNeedPassword)
    decoder.OnNeedPassword = [&archive](AnsiString& password) { archive.OnNeedPassword(&archive, password); };
  // Consumes the encryption header, which is why the data handed on is ArZipCryptHeaderBytes
  // shorter than the compressed size.
  decoder.CheckHeader();
  return UnzipLegacyItem(archive, item, archive.Stream(), item.CompressedSize() - ArZipCryptHeaderBytes, target,
                         &decoder);
}

// Decodes the entry into target and checks size and CRC.
void DecodeItem(TArZipArchive& archive, TArZipItem& item, TStream& target) {
  // Only the low byte of the field holds the version; anything above 21, that is 2.1, is refused.
  if ((item.VersionNeededToExtract() & 0xFF) > 21) throw EArZipVersion();
  RefuseBeyondLimits(archive, item);
  TStream& stream = archive.Stream();
  archive.SeekVolume(item.DiskNumberStart(), item.RelativeOffset());
  TArZipDirectoryFileHeader local;
  ReadLocalHeader(stream, local);
  // With a data descriptor the local header may not know the CRC, so the encryption header check
  // uses the modification time shifted into the upper 16 bits instead.
  uint32_t checkValue = (local.GeneralPurposeBitFlag & ZipFlagDataDescriptor)
                            ? static_cast<uint32_t>(local.LastModFileTime) << 16
                            : item.Crc32();
  bool encrypted = item.IsEncrypted();
  uint32_t crc = 0;
  // The method comes from the local header, not from the central directory.
  switch (local.CompressionMethod) {
    case ZipMethodStored:
      crc = DecodeFromArchive(archive, encrypted, checkValue, [&](TStream& input) {
        return CopyStored(archive, input, target, item.UncompressedSize());
      });
      break;
    case ZipMethodShrunk:
    case ZipMethodReduced1:
    case ZipMethodReduced2:
    case ZipMethodReduced3:
    case ZipMethodReduced4:
    case ZipMethodImploded:
      crc = encrypted ? UnzipEncryptedLegacyItem(archive, item, checkValue, target)
                      : UnzipLegacyItem(archive, item, stream, item.CompressedSize(), target);
      break;
    case ZipMethodDeflated:
    case ZipMethodDeflate64: {
      bool aborted = false;
      if (!encrypted) {
        crc = InflateItem(archive, item, target, AnsiString(), checkValue, aborted);
      } else {
        WithPassword(archive, [&](const AnsiString& password) {
          try {
            crc = InflateItem(archive, item, target, password, checkValue, aborted);
            return true;
          } catch (const EArInflatePasswordError&) {
            return false;
          }
        });
      }
      if (aborted) throw EArUserAbort();
      break;
    }
    default:
      throw EArZipInvalidMethod();
  }
  // A CRC that matches either the check value or the directory's CRC is accepted. When the failure
  // event is set, the entry counts as decoded and no exception is raised.
  if (crc != checkValue && crc != item.Crc32() && !ChecksumsSkipped()) {
    if (archive.OnProcessItemFailure)
      archive.FireItemFailure(&item, ptExtract, ecArchiver, EArZipBadCRC().ErrorCode());
    else
      throw EArZipBadCRC();
  }
}

void SetDateAndAttributes(const std::string& fileSystemName, const AnsiString& path, const TArZipItem& item) {
  SetFileDate(fileSystemName, item.LastModFileDate(), item.LastModFileTime());
  // Only the read-only bit of the DOS attributes means something here.
  if (item.ExternalFileAttributes() & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

}  // namespace

void ExtractZipItemToStream(TArZipArchive& archive, TArZipItem& item, TStream* stream) {
  if (!stream) throw EArBadStream();
  DecodeItem(archive, item, *stream);
}

void ExtractZipItemToFile(TArZipArchive& archive, TArZipItem& item, const AnsiString& fileName) {
  AnsiString path = fileName;
  // Judged from the name as given, before PrepareExtractPath may rewrite it.
  bool isDirectory = !path.empty() && path.back() == '/';
  // A false result skips the entry without an error.
  if (!archive.PrepareExtractPath(archive.BaseDirectory(), path)) return;
  if (isDirectory) {
    if (!CreateDirectoryPath(path)) throw EArNoSuchDirectory();
    return;
  }
  std::string fileSystemName;
  if (!AnsiToFileSystemName(path, fileSystemName)) throw EArFileNotFound();
  try {
    TFileReplaceStream target(fileSystemName, TLinkWrite::ReplaceLink);
    DecodeItem(archive, item, target);
    if (!target.Commit()) RaiseLastOSError();
  } catch (const EArUserAbort&) {
    archive.SetStatus(asInvalid);
    throw;
  }
  // Runs only after a successful commit, on the final file name.
  SetDateAndAttributes(fileSystemName, path, item);
}

void TestZipItem(TArZipArchive& archive, TArZipItem& item) {
  if ((item.VersionNeededToExtract() & 0xFF) > 21) throw EArZipVersion();
  TStream& stream = archive.Stream();
  archive.SeekVolume(item.DiskNumberStart(), item.RelativeOffset());
  TArZipDirectoryFileHeader local;
  ReadLocalHeader(stream, local);
  const TArZipDirectoryFileHeader& central = item.ItemInfo();
  // Every field both headers carry must agree; the central directory's disk number, offset,
  // attributes and comment have no local counterpart.
  if (local.VersionNeededToExtract != central.VersionNeededToExtract ||
      local.GeneralPurposeBitFlag != central.GeneralPurposeBitFlag ||
      local.LastModFileTime != central.LastModFileTime || local.LastModFileDate != central.LastModFileDate ||
      local.Crc32 != central.Crc32 || local.CompressedSize != central.CompressedSize ||
      local.UncompressedSize != central.UncompressedSize || local.FileName != central.FileName ||
      local.ExtraField != central.ExtraField)
    throw EArZipInvalidLFH();
  TArBitBucketStream bucket(32768);
  // DecodeItem seeks to and reads the local header again, so the comparison above does not disturb
  // it.
  DecodeItem(archive, item, bucket);
}
