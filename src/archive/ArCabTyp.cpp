/*
 * Reads and writes cabinet archives through the platform's cabinet library, with the library
 * reaching every file through the callbacks built here on FFiles. A reader's load checks the
 * cabinet, then lists it in one walk of the library that skips each entry. Each extraction or test
 * is a further walk in which only the wanted entry gets a handle. A writer's save creates a
 * library writer on a borrowed work stream, adds each kept entry from its disk file, flushes, and
 * replaces the archive's content. On failure the save puts back every entry's action.
 * FEntryInProgress points at the entry being copied or added for the length of one library call.
 */
#include "archive/ArCabTyp.h"

#include <algorithm>

#include "archive/ArLimitFault.h"
#include "archive/ArUtils.h"
#include "platform/base/CodePages.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/FileTimes.h"

namespace {

// The cabinet separates folders of a stored name with "\", this library with "/".
AnsiString WithSlashes(AnsiString name) {
  // The name is taken by value, so the caller's text is left as it was.
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

AnsiString FilePart(const AnsiString& name) {
  // With no slash the whole name is the file part: "a/b/c.txt" gives "c.txt", "c.txt" stays
  // "c.txt".
  size_t slash = name.rfind('/');
  return slash == AnsiString::npos ? name : name.substr(slash + 1);
}

// The local DOS date and time of an open file's last write.
void FileDosDateTime(THandle handle, uint16_t& date, uint16_t& time) {
  // date and time stay 0 when either conversion fails, so the library is given a zero stamp rather
  // than stale values.
  FILETIME written{}, local{};
  date = time = 0;
  if (GetFileTime(handle, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local))
    FileTimeToDosDateTime(&local, &date, &time);
}

// The sharing part of a mode, for the framework's own opening of the file (fmCreate,
// all bits set, has none).
uint16_t SharingOf(uint16_t mode) { return mode == fmCreate ? fmShareDenyNone : static_cast<uint16_t>(mode & 0xF0); }

// The attribute bits passed to the library for an added file; every other bit of
// GetFileAttributesA's result is masked off.
constexpr uint32_t KeptAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

uint16_t CabCompressionCode(TArCabCompressionType kind) {
  // Any kind other than MSZip or LZX, ctNone included, maps to no compression.
  switch (kind) {
    case ctMSZip:
      return CabCompressMSZip;
    case ctLzx:
      return CabCompressLzx18;
    default:
      return CabCompressNone;
  }
}

TArCabArchive::TArCabArchive(const AnsiString& fileName, uint16_t mode)
    : TArArchive(fileName, SharingOf(mode)), FWriting(mode & fmOpenWrite) {
  // The path keeps its trailing slash: "dir/x.cab" gives FCabPath "dir/" and FCabName "x.cab", and
  // "x.cab" gives an empty path.
  size_t slash = fileName.rfind('/');
  FCabPath = slash == AnsiString::npos ? AnsiString() : fileName.substr(0, slash + 1);
  FCabName = slash == AnsiString::npos ? fileName : fileName.substr(slash + 1);
}

TArCabArchive::~TArCabArchive() = default;

TArCabItem& TArCabArchive::Item(int32_t index) const {
  // Throws before the cast, so the cast to TArCabItem is only reached for an index the list holds.
  if (index < 0 || index >= Count()) throw Exception("Index out of range");
  return static_cast<TArCabItem&>(*Items(index));
}

void TArCabArchive::CloseContexts() {
  // Both contexts are handed over and destroyed, whichever of them exists, and then progress is
  // reset to 0.
  FDIDestroy(std::move(FReader));
  FCIDestroy(std::move(FWriter));
  bool abort = false;
  FireArchiveProgress(0, abort);
}

TFdiFileCallbacks TArCabArchive::ReaderCallbacks() {
  TFdiFileCallbacks files;
  // Every reader callback forwards to FFiles, so the library reaches files only through that
  // table's handles.
  files.Open = [this](const AnsiString& name) { return FFiles.OpenRead(name); };
  files.Read = [this](TCabHandle h, void* buffer, int32_t count) { return FFiles.Read(h, buffer, count); };
  files.Write = [this](TCabHandle h, const void* buffer, int32_t count) { return FFiles.Write(h, buffer, count); };
  files.Close = [this](TCabHandle h) { return FFiles.Close(h); };
  files.Seek = [this](TCabHandle h, int64_t offset, int32_t origin) { return FFiles.Seek(h, offset, origin); };
  return files;
}

TFciFileCallbacks TArCabArchive::WriterCallbacks() {
  TFciFileCallbacks files;
  files.OpenInfo = [this](const AnsiString& name, uint16_t& date, uint16_t& time, uint16_t& attributes) {
    // The added file is opened to read its data, and its handle also yields the last-write time.
    TCabHandle handle = FFiles.OpenRead(name);
    if (handle <= 0) throw EArFCIFileOpenError();
    // The cast takes OpenRead's stream to be a THandleStream, whose OS handle GetFileTime needs.
    FileDosDateTime(static_cast<THandleStream*>(FFiles.Stream(handle))->Handle(), date, time);
    uint32_t found = GetFileAttributesA(name.c_str());
    // A file whose attributes cannot be read is given 0 rather than failing the add.
    attributes = static_cast<uint16_t>(found == INVALID_FILE_ATTRIBUTES ? 0 : found & KeptAttributes);
    return handle;
  };
  files.Read = [this](TCabHandle h, void* buffer, int32_t count) {
    int32_t got = FFiles.Read(h, buffer, count);
    // Only a negative count, meaning the handle is not open, is an error; a short read is passed
    // back as it is.
    if (got < 0) throw EArFCIFileReadError();
    return got;
  };
  // The cabinet goes to the save's work stream, which the framework puts in place.
  files.Create = [this](const AnsiString&) { return FFiles.Borrow(*FWork); };
  files.Write = [this](TCabHandle h, const void* buffer, int32_t count) {
    int32_t written = FFiles.Write(h, buffer, count);
    // A short write counts as a failure of the whole write.
    if (written != count) throw EArFCIFileWriteError();
    return written;
  };
  files.Close = [this](TCabHandle h) {
    if (!FFiles.Close(h)) throw EArFCIFileCloseError();
    return true;
  };
  // Close's result is ignored here, unlike in the Close callback above.
  files.Discard = [this](TCabHandle h) { FFiles.Close(h); };
  return files;
}

void TArCabArchive::ReadArchive() {
  // Loading the library comes first, so every later step can rely on it.
  if (!LoadCabinetLibrary()) throw EArNoCabinetDll();
  if (FWriting)
    FWriter = CreateWriter();
  else
    ReadCabinet();
}

TFciContextPtr TArCabArchive::CreateWriter() {
  TFciParameters parameters;
  // The framework's spanning threshold is the size limit of the one cabinet written (sets
  // are not written); 0 or less is none.
  parameters.SizeLimit = std::max<int64_t>(SpanningThreshold, 0);
  parameters.CabinetName = FCabName;
  parameters.CabinetPath = FCabPath;
  TFciContextPtr writer = FCICreate(parameters, WriterCallbacks(), FError);
  if (!writer) {
    CloseContexts();
    throw EArFCICreateError();
  }
  return writer;
}

void TArCabArchive::ReadCabinet() {
  // Loading again lists the cabinet anew.
  FItemList.Clear();
  FReader = FDICreate(ReaderCallbacks(), FError);
  if (!FReader) {
    CloseContexts();
    throw EArFDICreateError();
  }
  // The cabinet is opened only for the header check and is closed right after. The listing walk
  // below opens it again by name.
  TCabHandle handle = FFiles.OpenRead(ArchiveName());
  if (handle <= 0) {
    CloseContexts();
    throw EArReadError();
  }
  TFdiCabinetInfo info;
  bool isCabinet = FDIIsCabinet(*FReader, handle, info);
  FFiles.Close(handle);
  if (!isCabinet) {
    CloseContexts();
    throw EArInvalidCabFile();
  }
  // Checked against the header's count before any entry is listed, so no item is made for an
  // oversized cabinet.
  if (info.FileCount > Limits.MaxEntries) {
    CloseContexts();
    LimitFault(TArLimitFault::EntryCount, Limits.MaxEntries, EArInvalidCabFile().ErrorCode());
  }
  FCabInfo = info;
  // The listing walk: every entry is skipped once listed.
  bool listed = FDICopy(*FReader, FCabName, FCabPath, [this](TFdiNotification kind, const TFdiNotice& notice) {
    switch (kind) {
      case TFdiNotification::CabinetInfo:
        FCabInfo.SetId = notice.SetId;
        FCabInfo.CabinetNumber = notice.CabinetNumber;
        FNextCabinet = notice.NextCabinet;
        FNextDisk = notice.NextDisk;
        break;
      case TFdiNotification::PartialFile:
      case TFdiNotification::CopyFile: {
        auto item = std::make_unique<TArCabItem>();
        item->SetFileName(WithSlashes(notice.File.FileName));
        item->SetUncompressedSize(notice.File.Size);
        item->SetLastModFileDate(notice.File.Date);
        item->SetLastModFileTime(notice.File.Time);
        item->SetExternalFileAttributes(notice.File.Attributes);
        // Entries continued from a previous cabinet are listed in the same order as the others,
        // and CopyEntry's counting relies on that order.
        item->PartialFile = kind == TFdiNotification::PartialFile;
        FItemList.Add(std::move(item));
        break;
      }
      case TFdiNotification::CloseFileInfo:
        break;
    }
    return TCabHandle{0};
  });
  if (!listed) {
    CloseContexts();
    throw EArFDICopyError();
  }
  bool abort = false;
  FireArchiveProgress(100, abort);
}

TCabHandle TArCabArchive::OpenTarget(TTarget target, const AnsiString& outputName, TStream* stream, AnsiString& path) {
  switch (target) {
    case TTarget::Stream:
      // Both borrowed streams and sinks are written directly; only a file target has a path to
      // prepare.
      return FFiles.Borrow(*stream);
    case TTarget::Sink:
      return FFiles.OpenSink();
    case TTarget::File:
      break;
  }
  path = outputName;
  // PrepareExtractPath decides the final path and whether an existing file may be replaced; a
  // refusal yields handle 0, so the entry is skipped.
  return PrepareExtractPath(BaseDirectory(), path) ? FFiles.CreateReplacing(path) : 0;
}

bool TArCabArchive::CopyEntry(int32_t index, TTarget target, const AnsiString& outputName, TStream* stream) {
  TArCabItem& entry = Item(index);
  // A writer has no reader context, so it copies nothing and reports false.
  if (!FReader) return false;
  // Entries are met in the order they were listed: the index-th one is the entry.
  int32_t position = -1;
  bool reached = false;
  bool skipped = false;
  AnsiString path;
  TFdiNotify notify = [&](TFdiNotification kind, const TFdiNotice& notice) {
    switch (kind) {
      case TFdiNotification::CabinetInfo:
        break;
      case TFdiNotification::PartialFile:
        ++position;
        break;
      case TFdiNotification::CopyFile: {
        // Every other entry gets handle 0 and its data is skipped.
        if (++position != index) break;
        TCabHandle handle = OpenTarget(target, outputName, stream, path);
        // Handle 0 here means the existing file was kept, which CopyEntry's result counts as done.
        skipped = handle == 0;
        return handle;
      }
      case TFdiNotification::CloseFileInfo:
        reached = true;
        // A failed Complete leaves the file as it was and returns 0 to the library instead of 1,
        // so the walk fails.
        if (!FFiles.Complete(notice.Handle)) break;
        // Date and attributes are set only after the move, on the completed file.
        if (target == TTarget::File) SetOutputFileInfo(path, notice);
        return TCabHandle{1};
    }
    return TCabHandle{0};
  };
  FEntryInProgress = &entry;
  bool copied = false;
  try {
    copied = FDICopy(*FReader, FCabName, FCabPath, notify);
  } catch (...) {
    FEntryInProgress = nullptr;
    throw;
  }
  FEntryInProgress = nullptr;
  // True only when the walk succeeded and the entry was either written or skipped on purpose. A
  // walk that ends without reaching it, such as one for a partial entry, gives false.
  return copied && (reached || skipped);
}

void TArCabArchive::SetOutputFileInfo(const AnsiString& path, const TFdiNotice& notice) {
  std::string fileSystemName;
  // Without a file-system name the date and attributes are left unset, and the extraction still
  // counts.
  if (!AnsiToFileSystemName(path, fileSystemName)) return;
  SetFileDate(fileSystemName, notice.File.Date, notice.File.Time);
  // Of the attributes only read-only means something for a file here.
  if (notice.File.Attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

void TArCabArchive::ExtractEntryToStream(int32_t index, TStream& stream) {
  // The listed size is checked before any data is decompressed.
  if (Item(index).UncompressedSize() > Limits.MaxExpandedBytes)
    LimitFault(TArLimitFault::ExpandedSize, Limits.MaxExpandedBytes, EArFDICopyError().ErrorCode());
  if (!CopyEntry(index, TTarget::Stream, AnsiString(), &stream)) throw EArFDICopyError();
}

void TArCabArchive::TestEntry(int32_t index) {
  if (!CopyEntry(index, TTarget::Sink, AnsiString(), nullptr)) throw EArFDICopyError();
}

void TArCabArchive::ExtractEntry(int32_t index, const AnsiString& newName) {
  TArCabItem& entry = Item(index);
  // An empty newName falls back to the stored name.
  AnsiString outputName = newName.empty() ? entry.FileName() : newName;
  bool copied = false;
  try {
    // Item(index) runs before this try, so an out-of-range index still raises to the caller.
    copied = CopyEntry(index, TTarget::File, outputName, nullptr);
  } catch (const std::exception& e) {
    // The output's failures (a folder or file that cannot be made) are the entry's too.
    TArErrorClass errorClass;
    int32_t errorCode;
    ClassifyError(e, errorClass, errorCode);
    FireItemFailure(&entry, ptExtract, errorClass, errorCode);
    return;
  }
  // A false result is reported with a fixed class and code, as no exception gives them.
  if (!copied) FireItemFailure(&entry, ptExtract, ecCabError, 0);
}

std::unique_ptr<TArArchiveItem> TArCabArchive::NewItem(const AnsiString& filePath) {
  auto item = std::make_unique<TArCabItem>();
  item->DiskFileName = ExpandPath(filePath);
  // The stored name is converted through wide text into the OEM code page.
  item->SetFileName(WideToAnsi(AnsiToWide(NormalizeName(filePath)), CP_OEMCP));
  return item;
}

void TArCabArchive::AddItem(std::unique_ptr<TArArchiveItem> item) {
  if (!FWriting) {
    // A reader cannot take additions, so the entry is reported and then dropped with its pointer.
    FireItemFailure(item.get(), ptAdd, ecCabError, 0);
    return;
  }
  TArArchive::AddItem(std::move(item));
}

void TArCabArchive::AddToWriter(TArArchiveItem& item) {
  {
    // The disk file is opened only to record its size, which the progress percentages are measured
    // against, and is then closed.
    TCabHandle source = FFiles.OpenRead(item.DiskFileName);
    if (source <= 0) throw EArFileNotFound();
    item.SetUncompressedSize(FFiles.Stream(source)->Size());
    FFiles.Close(source);
  }
  FEntryInProgress = &item;
  FItemProgressTotal = 0;
  bool aborted = false;
  // Reports bytes taken in so far as a share of the entry's size. A return of -1 after the handler
  // asks to abort tells the library to stop.
  TFciStatus status = [&](int64_t bytes) {
    FItemProgressTotal += bytes;
    if (!OnArchiveItemProgress) return 0;
    FireItemProgress(&item, Percentage(FItemProgressTotal, item.UncompressedSize()), aborted);
    return aborted ? -1 : 0;
  };
  bool added = false;
  try {
    // Only the stored name's file part goes into the cabinet: "docs/a.txt" is stored as "a.txt".
    added = FCIAddFile(*FWriter, item.DiskFileName, FilePart(item.FileName()), false, status,
                       CabCompressionCode(CompressionType));
  } catch (...) {
    FEntryInProgress = nullptr;
    throw;
  }
  FEntryInProgress = nullptr;
  // The abort is checked before added, because an aborted add also fails and must surface as
  // EArUserAbort.
  if (aborted) throw EArUserAbort();
  if (!added) throw EArFCIAddFileError();
}

void TArCabArchive::WriteCabinet() {
  if (!LoadCabinetLibrary()) throw EArNoCabinetDll();
  std::unique_ptr<TStream> work = NewWorkStream();
  FWork = work.get();
  FWriter = CreateWriter();
  for (int32_t i = 0; i < Count(); ++i) {
    TArArchiveItem& item = *Items(i);
    // Deleted and already failed entries are left out of the rebuilt cabinet.
    if (item.Action == aaDelete || item.Action == aaFailed) continue;
    SetCurrentItem(&item);
    try {
      AddToWriter(item);
    } catch (const EArUserAbort&) {
      // A user abort ends the whole save, while any other failure drops only that entry.
      throw;
    } catch (const std::exception& e) {
      // The cabinet is made anew from the disk files: an entry whose file fails is left out.
      DropFailedItem(item, e);
      // Marked as deleted so that it is left out and later steps treat it that way. WriteArchive
      // restores the action if the save fails.
      item.Action = aaDelete;
    }
    SaveStepProgress(i, Count());
  }
  if (!FCIFlushCabinet(*FWriter)) throw EArCabException(59);
  // FWork is cleared once flushing is done and before the content is replaced, so no callback can
  // reach the work stream afterwards.
  FWork = nullptr;
  ReplaceContent(*work);
}

void TArCabArchive::WriteArchive() {
  if (!FWriting) {
    // A cabinet opened for reading is never written; additions were refused when made.
    for (int32_t i = 0; i < Count(); ++i)
      if (Items(i)->Action != aaNone) throw EArCabException(59);
    return;
  }
  std::vector<TArArchiveAction> actions;
  // A snapshot of every action, because WriteCabinet changes the actions of entries that fail.
  for (int32_t i = 0; i < Count(); ++i) actions.push_back(Items(i)->Action);
  try {
    WriteCabinet();
  } catch (...) {
    // The save is undone on any exception: the work pointer is cleared, every action is restored
    // and no item is current.
    FWork = nullptr;
    for (int32_t i = 0; i < Count(); ++i) Items(i)->Action = actions[static_cast<size_t>(i)];
    SetCurrentItem(nullptr);
    throw;
  }
  FinishSave();
}

TArArchiveType CheckCab(const AnsiString& fileName) {
  // Loading with sharing only and no write bit makes this archive a reader, so the load lists the
  // file.
  TArCabArchive archive(fileName, fmShareDenyNone);
  try {
    archive.LoadContents();
  } catch (const EArFDICreateError&) {
    return atUnknown;
  }
  return atCab;
}
