#include "convert/cWrittenWolfFiles.h"

#include <functional>

#include "convert/ConvertResStrings.h"
#include "platform/base/ShownNames.h"
#include "platform/base/UnicodeCase.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

namespace {

size_t NodeHash(const TFileNode& node) {
  return std::hash<uint64_t>{}(node.Device) * 31 + std::hash<uint64_t>{}(node.Node);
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
  return NodeHash(place.Folder) * 31 + std::hash<WideString>{}(place.FoldedName);
}

std::optional<TWrittenWolfFiles::TPlace> TWrittenWolfFiles::PlaceOf(const WideString& wolFile) {
  const WideString folder = WideExtractFilePath(wolFile);
  const std::optional<TFileNode> node = WideFileNodeOf(folder.empty() ? u"." : folder, TLinkWrite::ThroughLink);
  if (!node) return std::nullopt;
  TPlace place{*node, WideExtractFileName(wolFile)};
  for (WideChar& c : place.FoldedName) c = SimpleCaseFold(c);
  return place;
}

bool TWrittenWolfFiles::Reaches(size_t record, const WideString& wolFile) const {
  return WideReplacesFile(wolFile, FRecords[record].Name, TLinkWrite::ReplaceLink);
}

TWrittenWolfFiles::TKeys TWrittenWolfFiles::KeysOf(const WideString& wolFile) {
  return {WideFileNodeOf(wolFile, TLinkWrite::ReplaceLink), PlaceOf(wolFile)};
}

std::optional<size_t> TWrittenWolfFiles::Find(const WideString& wolFile, const TKeys& keys) const {
  if (keys.Node) {
    const auto written = FByNode.find(*keys.Node);
    if (written != FByNode.end() && Reaches(written->second, wolFile)) return written->second;
  }
  if (keys.Place) {
    const auto [first, last] = FByPlace.equal_range(*keys.Place);
    for (auto written = first; written != last; ++written)
      if (Reaches(written->second, wolFile)) return written->second;
  }
  return std::nullopt;
}

const TBookSource* TWrittenWolfFiles::BookIn(const WideString& wolFile) const {
  const std::optional<size_t> record = Find(wolFile, KeysOf(wolFile));
  return record ? &FRecords[*record].Book : nullptr;
}

const TBookSource* TWrittenWolfFiles::OtherBookIn(const WideString& wolFile, const TBookSource& book) const {
  const TBookSource* written = BookIn(wolFile);
  return written && !SameBook(*written, book) ? written : nullptr;
}

void TWrittenWolfFiles::Add(const WideString& wolFile, const TBookSource& book) {
  // The file is there: its keys, found once, both find its record and file it.
  const TKeys keys = KeysOf(wolFile);
  size_t record = FRecords.size();
  if (const std::optional<size_t> found = Find(wolFile, keys)) {
    record = *found;
    FRecords[record] = {wolFile, book};
  } else {
    FRecords.push_back({wolFile, book});
  }
  if (keys.Node) FByNode[*keys.Node] = record;
  if (keys.Place) {
    const auto [first, last] = FByPlace.equal_range(*keys.Place);
    bool known = false;
    for (auto written = first; written != last && !known; ++written) known = written->second == record;
    if (!known) FByPlace.emplace(*keys.Place, record);
  }
}

void TWrittenWolfFiles::Clear() {
  FRecords.clear();
  FByNode.clear();
  FByPlace.clear();
}
