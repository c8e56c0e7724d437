#include "convert/cWrittenWolfFiles.h"

#include "convert/ConvertResStrings.h"
#include "platform/base/FileReplace.h"
#include "platform/base/ShownNames.h"
#include "platform/base/UnicodeCase.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

namespace {

WideString KeyOf(const WideString& wolFile) {
  WideString key = WideExpandFileName(wolFile);
  for (WideChar& c : key) c = SimpleCaseFold(c);
  return key;
}

}  // namespace

WideString ShownBook(const TBookSource& book) {
  if (book.Entry.empty()) return u"\"" + ShownName(book.File) + u"\"";
  return WideFormat(LoadWideResString(&SMsgEntryInArchive), {ShownName(book.Entry), ShownName(book.File)});
}

TWrittenWolfFiles::TFiles::const_iterator TWrittenWolfFiles::Find(const WideString& wolFile,
                                                                  const WideString& key) const {
  const auto [first, last] = FFiles.equal_range(key);
  for (auto written = first; written != last; ++written)
    if (WideReplacesFile(wolFile, written->second.Name, TLinkWrite::ReplaceLink)) return written;
  return FFiles.end();
}

const TBookSource* TWrittenWolfFiles::BookIn(const WideString& wolFile) const {
  const auto written = Find(wolFile, KeyOf(wolFile));
  return written == FFiles.end() ? nullptr : &written->second.Book;
}

void TWrittenWolfFiles::Add(const WideString& wolFile, const TBookSource& book) {
  const WideString key = KeyOf(wolFile);
  if (const auto written = Find(wolFile, key); written != FFiles.end()) FFiles.erase(written);
  FFiles.emplace(key, TWritten{wolFile, book});
}
