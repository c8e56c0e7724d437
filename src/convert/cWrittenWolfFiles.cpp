#include "convert/cWrittenWolfFiles.h"

#include <functional>

#include "convert/ConvertResStrings.h"
#include "platform/base/ShownNames.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

namespace {

size_t NodeHash(const TFileNode& node) {
  return (std::hash<uint64_t>{}(node.Device) * 31 + std::hash<uint64_t>{}(node.Node)) * 31 +
         std::hash<int64_t>{}(node.Birth);
}

}  // namespace

WideString ShownBook(const TBookSource& book) {
  if (book.Entry.empty()) return u"\"" + ShownName(book.File) + u"\"";
  return WideFormat(LoadWideResString(&SMsgEntryInArchive), {ShownName(book.Entry), ShownName(book.File)});
}

bool SameBook(const TBookSource& a, const TBookSource& b) {
  if (a.Entry != b.Entry) return false;
  const std::optional<TFileNode> fileA = WideFileNodeOf(a.File, TLinkWrite::ThroughLink);
  const std::optional<TFileNode> fileB = WideFileNodeOf(b.File, TLinkWrite::ThroughLink);
  if (fileA && fileB) return *fileA == *fileB;
  return a.File == b.File;
}

size_t TWrittenWolfFiles::TNodeHash::operator()(const TFileNode& node) const { return NodeHash(node); }

size_t TWrittenWolfFiles::TPlaceHash::operator()(const TPlace& place) const {
  return NodeHash(place.Folder) * 31 + std::hash<std::string>{}(place.Name);
}

std::optional<size_t> TWrittenWolfFiles::Find(const TFileEntry& entry) const {
  if (const auto written = FByPlace.find({entry.Folder, entry.Name}); written != FByPlace.end()) return written->second;
  // Where the file holds more entries than this one, the others keep it: this is
  // another entry.
  if (const auto written = FByNode.find(entry.File);
      written != FByNode.end() && FRecords[written->second].File == entry.File && entry.Links == 1)
    return written->second;
  return std::nullopt;
}

const TBookSource* TWrittenWolfFiles::BookIn(const WideString& wolFile) const {
  const std::optional<TFileEntry> entry = WideFileEntryOf(wolFile, TLinkWrite::ReplaceLink);
  if (!entry) return nullptr;
  const std::optional<size_t> record = Find(*entry);
  return record ? &FRecords[*record].Book : nullptr;
}

const TBookSource* TWrittenWolfFiles::OtherBookIn(const WideString& wolFile, const TBookSource& book) const {
  const TBookSource* written = BookIn(wolFile);
  return written && !SameBook(*written, book) ? written : nullptr;
}

void TWrittenWolfFiles::Add(const WideString& wolFile, const TBookSource& book) {
  // The file is there: its entry, found once, both finds its record and files it.
  const std::optional<TFileEntry> entry = WideFileEntryOf(wolFile, TLinkWrite::ReplaceLink);
  if (!entry) return;
  size_t record = FRecords.size();
  if (const std::optional<size_t> found = Find(*entry)) {
    record = *found;
    FRecords[record] = {book, entry->File};
  } else {
    FRecords.push_back({book, entry->File});
  }
  FByNode[entry->File] = record;
  FByPlace[{entry->Folder, entry->Name}] = record;
}

void TWrittenWolfFiles::Clear() {
  FRecords.clear();
  FByNode.clear();
  FByPlace.clear();
}
