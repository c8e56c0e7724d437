#include "convert/cWrittenWolfFiles.h"

#include <functional>

#include "convert/ConvertResStrings.h"
#include "platform/base/ShownNames.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

namespace {

size_t NodeHash(const TFileNode& node) {
  size_t hash = std::hash<uint64_t>{}(node.Device);
  for (const size_t part :
       {std::hash<uint64_t>{}(node.Node), std::hash<std::string>{}(node.Handle), std::hash<int64_t>{}(node.Birth)})
    hash = hash * 31 + part;
  return hash;
}

}  // namespace

WideString ShownBook(const TBookSource& book) {
  if (book.Entry.empty()) return u"\"" + ShownName(book.File) + u"\"";
  return WideFormat(LoadWideResString(&SMsgEntryInArchive), {ShownName(book.Entry), ShownName(book.File)});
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

std::optional<size_t> TWrittenWolfFiles::Find(const WideString& wolFile) const {
  const std::optional<TFileEntry> entry = WideFileEntryOf(wolFile, TLinkWrite::ReplaceLink);
  return entry ? Find(*entry) : std::nullopt;
}

const TBookSource* TWrittenWolfFiles::BookIn(const WideString& wolFile) const {
  const std::optional<size_t> record = Find(wolFile);
  return record ? &FRecords[*record].Book : nullptr;
}

const TBookSource* TWrittenWolfFiles::OtherBookIn(const WideString& wolFile, const TBookSource& book) const {
  const std::optional<size_t> record = Find(wolFile);
  if (!record) return nullptr;
  const TWritten& written = FRecords[*record];
  if (written.Book.Entry != book.Entry) return &written.Book;
  const std::optional<TFileNode> file = WideFileNodeOf(book.File, TLinkWrite::ThroughLink);
  const bool same = file && written.BookFile ? *file == *written.BookFile : book.File == written.Book.File;
  return same ? nullptr : &written.Book;
}

void TWrittenWolfFiles::Add(const WideString& wolFile, const TBookSource& book) {
  // The file is there: its entry, found once, both finds its record and files it.
  const std::optional<TFileEntry> entry = WideFileEntryOf(wolFile, TLinkWrite::ReplaceLink);
  if (!entry) return;
  const std::optional<TFileNode> bookFile = WideFileNodeOf(book.File, TLinkWrite::ThroughLink);
  size_t record = FRecords.size();
  if (const std::optional<size_t> found = Find(*entry)) {
    record = *found;
    FRecords[record] = {book, bookFile, entry->File};
  } else {
    FRecords.push_back({book, bookFile, entry->File});
  }
  FByNode[entry->File] = record;
  FByPlace[{entry->Folder, entry->Name}] = record;
}

void TWrittenWolfFiles::Clear() {
  FRecords.clear();
  FByNode.clear();
  FByPlace.clear();
}
