#include "convert/uEntryBookNames.h"

#include "platform/base/DiskQueries.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/ShownNames.h"
#include "unicode/UniSysUtils.h"

namespace {

// The Wolf file's extension takes the place of the book's: a name that fits the folder
// with one fits with the other.
static_assert(BookExtension.size() == WideStringView(u".wol").size());

// The entry's name without the folders it names: what follows its last "/" or "\" (zip
// writers use both). Beside its archive, an entry named "../../book.fb2", "/tmp/book.fb2"
// or "C:\book.fb2" is "book.fb2": the default name of the Wolf file never leaves the
// archive's folder. A name ending in ".fb2" keeps at least that, so it is never empty,
// "." or "..".
WideString EntryOwnName(WideStringView entryName) {
  const size_t folderEnd = entryName.find_last_of(u"/\\");
  return WideString(folderEnd == WideStringView::npos ? entryName : entryName.substr(folderEnd + 1));
}

}  // namespace

WideString BookNameBesideArchive(WideStringView entryName, const WideString& archive, size_t longestNameBytes) {
  WideString own = EntryOwnName(entryName);
  if (own.size() == BookExtension.size()) own = WideChangeFileExt(WideExtractFileName(archive), own);
  own = NameForFile(own);
  const size_t stemChars = own.size() - BookExtension.size();
  const size_t stemBytes = longestNameBytes > BookExtension.size() ? longestNameBytes - BookExtension.size() : 0;
  const size_t keptChars = FileSystemNameCharsWithin(WideStringView(own).substr(0, stemChars), stemBytes,
                                                     LongestNameChars - BookExtension.size());
  return own.erase(keptChars, stemChars - keptChars);
}

WideString WolfNameOfBook(const WideString& bookName) { return NameForFile(WideChangeFileExt(bookName, u".wol")); }
