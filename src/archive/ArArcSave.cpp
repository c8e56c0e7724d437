// The writing road of the archive framework: entries marked for adding, moving,
// freshening, replacing and deleting, the save that writes them, and the log.
#include "archive/ArArcTyp.h"
#include "archive/ArUtils.h"
#include "archive/ArVMStrm.h"
#include "platform/base/DateTimeText.h"
#include "platform/base/FileReplace.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/LastError.h"

// Marks the archive busy while the scope lives and sets it idle again on leaving, also when an
// exception passes. A status changed from busy in the meantime, such as invalid, is kept.
class TArArchive::TBusyScope {
public:
  explicit TBusyScope(TArArchive& archive) : FArchive(archive) { FArchive.FStatus = asBusy; }
  ~TBusyScope() {
    if (FArchive.FStatus == asBusy) FArchive.FStatus = asIdle;
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

private:
  TArArchive& FArchive;
};

namespace {

constexpr int32_t DuplicateNameCode = 7;
constexpr int32_t LogFileErrorCode = 38;
constexpr int32_t FirstProcessTextCode = 310;  // " added " and on, by process type
constexpr int32_t LoggingTextCode = 316;       // " logging "
constexpr int32_t UnhandledEntityCode = 513;

// The process type that a failure of a pending action reports. Stream adds, deletes and every
// other action report as an add.
TArProcessType ProcessOf(TArArchiveAction action) {
  switch (action) {
    case aaFreshen:
      return ptFreshen;
    case aaReplace:
      return ptReplace;
    case aaMove:
      return ptMove;
    default:
      return ptAdd;
  }
}

}  // namespace

// In DOS mode, a path not of kind 2 gets the base directory in front and is shortened. A single
// leading "/" is dropped, so "/a/b" gives "a/b" while a lone "/" stays. soStripPath keeps only the
// file part.
AnsiString TArArchive::NormalizeName(const AnsiString& filePath) {
  AnsiString name = filePath;
  if (DOSMode) {
    if (PathKind(name) != 2) name = AddBackslash(FBaseDirectory) + name;
    name = ShortPath(name);
  }
  if (name.size() > 1 && name.front() == '/') name.erase(0, 1);
  if (StoreOptions & soStripPath) {
    AnsiString directory;
    SplitPath(AnsiString(name), directory, name);
  }
  if (StoreOptions & soRemoveDots) RemoveLeadingDotDots(name);
  return name;
}

// With AutoSave, each marking is written at once.
void TArArchive::Changed() {
  FIsDirty = true;
  if (AutoSave) SaveChanges();
}

// Writes the archive if any entry has a pending action, so work already marked is saved before an
// entry is marked again.
void TArArchive::SaveIfChanged() {
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i)->Action != aaNone) {
      SaveChanges();
      return;
    }
}

int32_t TArArchive::IndexOfItem(const TArArchiveItem* item) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i) == item) return i;
  return -1;
}

void TArArchive::AddItem(std::unique_ptr<TArArchiveItem> item) {
  CheckValid();
  // A name already present is freshened if soFreshenExisting is set, else replaced, else failed
  // with code 7. In each of these cases the new item is destroyed on return.
  if (FItemList.IsActiveName(item->FileName())) {
    if (StoreOptions & soFreshenExisting)
      FreshenItem(*item);
    else if (StoreOptions & soReplaceExisting)
      ReplaceItem(*item);
    else
      FireItemFailure(item.get(), ptAdd, ecArchiver, DuplicateNameCode);
    return;
  }
  bool confirm = true;
  ConfirmProcessItem(item.get(), ptAdd, confirm);
  if (!confirm) return;
  TBusyScope busy(*this);
  item->Action = aaAdd;
  FItemList.Add(std::move(item));
  Changed();
}

void TArArchive::MoveItem(TArArchiveItem& item, const AnsiString& newPath) {
  CheckValid();
  AnsiString name = NormalizeName(newPath);
  if (FItemList.IsActiveName(name)) {
    FireItemFailure(&item, ptMove, ecArchiver, DuplicateNameCode);
    return;
  }
  TArArchiveItem* entry = &item;
  // The pointer taken before the save is used only if it is still found in the list afterwards.
  SaveIfChanged();
  // Saving drops entries marked deleted.
  if (IndexOfItem(entry) < 0) return;
  TBusyScope busy(*this);
  bool confirm = true;
  ConfirmProcessItem(entry, ptMove, confirm);
  if (!confirm) return;
  FItemList.Rename(*entry, name);
  entry->Action = aaMove;
  Changed();
}

// The file the caller names (a full path) is the one to take, whatever the base
// directory would give.
void TArArchive::FreshenItem(const TArArchiveItem& item) {
  int32_t index = FindName(item.FileName());
  if (index < 0) return;
  MarkForUpdate(index, aaFreshen, ptFreshen, true, PathKind(item.DiskFileName) == 2 ? item.DiskFileName : "");
}

// Like FreshenItem, but with no test of whether the disk file changed.
void TArArchive::ReplaceItem(const TArArchiveItem& item) {
  int32_t index = FindName(item.FileName());
  if (index < 0) return;
  MarkForUpdate(index, aaReplace, ptReplace, false, PathKind(item.DiskFileName) == 2 ? item.DiskFileName : "");
}

void TArArchive::FreshenAt(int32_t index) { MarkForUpdate(index, aaFreshen, ptFreshen, true, ""); }

void TArArchive::ReplaceAt(int32_t index) { MarkForUpdate(index, aaReplace, ptReplace, false, ""); }

void TArArchive::MarkForUpdate(int32_t index, TArArchiveAction action, TArProcessType processType, bool test,
                               const AnsiString& diskFileName) {
  CheckValid();
  TArArchiveItem* entry = Items(index);
  SaveIfChanged();
  if (IndexOfItem(entry) < 0) return;
  TBusyScope busy(*this);
  // An empty name means the disk file is resolved from the entry's stored name.
  entry->DiskFileName = diskFileName.empty() ? ResolveDiskFileName(*entry) : diskFileName;
  // For a freshen, a disk file that cannot be opened is reported as a failure of the entry. Both
  // that case and an unchanged file leave the entry unmarked.
  if (test) {
    bool needed;
    try {
      needed = NeedsFreshening(*entry);
    } catch (const std::exception& e) {
      TArErrorClass errorClass;
      int32_t errorCode;
      ClassifyError(e, errorClass, errorCode);
      FireItemFailure(entry, processType, errorClass, errorCode);
      return;
    }
    if (!needed) return;
  }
  bool confirm = true;
  ConfirmProcessItem(entry, processType, confirm);
  if (!confirm) return;
  entry->Action = action;
  Changed();
}

void TArArchive::DeleteAt(int32_t index) {
  CheckValid();
  TArArchiveItem* entry = Items(index);
  TBusyScope busy(*this);
  bool confirm = true;
  ConfirmProcessItem(entry, ptDelete, confirm);
  if (!confirm) return;
  entry->Action = aaDelete;
  Changed();
}

// With soRecurse and a bare name of kind 0, the first match found below the base directory is
// used, or an empty name if none is found. Otherwise the name goes under the base directory. With
// no base directory, the entry's own disk name is used if it is of kind 2, else the stored name.
AnsiString TArArchive::ResolveDiskFileName(const TArArchiveItem& item) const {
  AnsiString name = item.FileName();
  if ((StoreOptions & soRecurse) && PathKind(name) == 0) {
    std::vector<AnsiString> found;
    FindFiles(AddBackslash(FBaseDirectory) + name, found, true);
    return found.empty() ? AnsiString() : found.front();
  }
  if (!FBaseDirectory.empty()) return AddBackslash(FBaseDirectory) + name;
  return PathKind(item.DiskFileName) == 2 ? item.DiskFileName : name;
}

bool TArArchive::NeedsFreshening(const TArArchiveItem& item) const {
  TFileStream file(item.DiskFileName, static_cast<uint16_t>(fmOpenRead | fmShareDenyNone));
  uint32_t dateTime = FileLocalDosDateTime(file.Handle());
  // The packed value holds the date in its high 16 bits and the time in its low 16. A difference
  // in either, or in size, means the entry is out of date.
  if (dateTime >> 16 != item.LastModFileDate() || (dateTime & 0xFFFF) != item.LastModFileTime()) return true;
  return file.Size() != item.UncompressedSize();
}

void TArArchive::SaveChanges() {
  if (FStatus == asInvalid) return;
  // An archive with no entries is written even when nothing is marked as changed.
  if (!FIsDirty && Count() > 0) return;
  TBusyScope busy(*this);
  bool confirm = true;
  if (OnConfirmSaving) OnConfirmSaving(this, confirm);
  if (!confirm) return;
  // If writing raises, FIsDirty stays set and OnSaved is not fired.
  WriteArchive();
  FIsDirty = false;
  FireSaved();
}

std::unique_ptr<TStream> TArArchive::NewWorkStream() const {
  auto work = std::make_unique<TArVirtualMemoryStream>();
  work->SwapFileDirectory = TempDirectory;
  work->SetMemoryLimit(TArVirtualMemoryStream::MaxPages * TArVirtualMemoryStream::PageBytes);
  return work;
}

void TArArchive::ReplaceContent(TStream& work) {
  try {
    work.SetPosition(0);
    // A stream the archive does not own is overwritten in place: truncated, then copied from the
    // start. An owned file is replaced as a whole, committed, and then opened again.
    if (!FOwnedStream) {
      FStream->SetSize(0);
      FStream->SetPosition(0);
      FStream->CopyFrom(work, 0);
      return;
    }
    std::string fileSystemName;
    if (!AnsiToFileSystemName(FArchiveName, fileSystemName)) throw EArFileNotFound();
    {
      TFileReplaceStream target(fileSystemName, TLinkWrite::ThroughLink);
      target.CopyFrom(work, 0);
      if (!target.Commit()) RaiseLastOSError();
    }
    OpenArchiveFile();
  } catch (const EArUserAbort&) {
    throw;
  } catch (...) {
    throw EArBadStream(std::current_exception());
  }
}

void TArArchive::SettleItems(TArArchiveAction leaving, TArArchiveAction alsoLeaving) {
  // Walks backwards so that deleting an entry does not shift the entries still to be visited.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TArArchiveItem* item = Items(i);
    if (item->Action == leaving || item->Action == alsoLeaving)
      FItemList.Delete(i);
    else
      item->Action = aaNone;
  }
}

void TArArchive::DiscardChanges() {
  // Entries added but never written are dropped, and every other pending action is cleared.
  SettleItems(aaAdd, aaStreamAdd);
  FIsDirty = false;
}

void TArArchive::SaveStepProgress(int32_t index, int32_t count) {
  bool abort = false;
  // Passes the ratio (index + 1) * 9 / (count * 10). For index 4 of 10 that is 45 / 100, so the
  // save's steps stay within nine tenths and FinishSave reports 100.
  FireArchiveProgress(Percentage(int64_t{index + 1} * 9, int64_t{count} * 10), abort);
  if (abort) throw EArUserAbort();
}

bool TArArchive::DropFailedItem(TArArchiveItem& item, const std::exception& error) {
  TArErrorClass errorClass;
  int32_t errorCode;
  ClassifyError(error, errorClass, errorCode);
  FireItemFailure(&item, ProcessOf(item.Action), errorClass, errorCode);
  // A failed add is marked deleted, so FinishSave removes it. Any other failed action goes back to
  // none and keeps its entry.
  bool dropped = item.Action == aaAdd || item.Action == aaStreamAdd;
  item.Action = dropped ? aaDelete : aaNone;
  return dropped;
}

void TArArchive::FinishSave() {
  // Entries that were deleted or that failed leave the list. The final 100 is reported on both
  // progress events, and any abort asked for there is ignored.
  SettleItems(aaDelete, aaFailed);
  FCurrentItem = nullptr;
  bool abort = false;
  FireSaveProgress(100, abort);
  FireArchiveProgress(100, abort);
}

void TArArchive::FireSaveProgress(int32_t progress, bool& abort) {
  abort = false;
  if (OnSaveProgress) OnSaveProgress(this, progress, abort);
}

void TArArchive::FireSaved() {
  if (OnSaved) OnSaved(this);
}

void TArArchive::SetLogging(bool on) {
  // Any earlier log is closed first. Logging switched on with no file name writes nothing, and a
  // file that cannot be created raises code 38.
  FLogStream.reset();
  FLogging = on;
  if (!on || FLogFile.empty()) return;
  try {
    FLogStream = std::make_unique<TFileStream>(FLogFile, fmCreate);
  } catch (const std::exception&) {
    throw EArException(LogFileErrorCode);
  }
  WriteLogLine(FArchiveName, LoggingTextCode);
}

void TArArchive::LogProcess(const AnsiString& name, TArProcessType processType) {
  // An entry the format cannot handle is no " logging " (the text that shares its number).
  WriteLogLine(name, processType == ptFoundUnhandled ? UnhandledEntityCode : FirstProcessTextCode + processType);
}

void TArArchive::WriteLogLine(const AnsiString& name, int32_t code) {
  // Each line is the name, the message text for the code, the local date and time, and CRLF.
  AnsiString line = name + ArchiveErrorMessage(code) + DateTimeToStr(UnixTimeToDateTime(LocalUnixTimeNow())) + "\r\n";
  FLogStream->WriteBuffer(line.data(), static_cast<int32_t>(line.size()));
}
