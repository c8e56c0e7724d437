#include "convert/uEntryBookNames.h"

#include "platform/base/DiskQueries.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/ShownNames.h"
#include "unicode/UniSysUtils.h"

namespace {

// The Wolf file's extension takes the place of the book's: a name that fits the folder
// with one fits with the other.
static_assert(BookExtension.size() == WolfExtension.size());

// The entry's name without the folders it names: what follows its last "/" or "\" (zip
// writers use both). Beside its archive, an entry named "../../book.fb2", "/tmp/book.fb2"
// or "C:\book.fb2" is "book.fb2": the default name of the Wolf file never leaves the
// archive's folder. A name ending in ".fb2" keeps at least that, so it is never empty,
// "." or "..".
WideString EntryOwnName(WideStringView entryName) {
  const size_t folderEnd = entryName.find_last_of(u"/\\");
  return WideString(folderEnd == WideStringView::npos ? entryName : entryName.substr(folderEnd + 1));
}

// The name cut, where it is longer than a folder takes, before its last `extensionChars`
// units (its extension, which stays), between two grapheme clusters
// (FileSystemNameCharsWithin): to `longestNameBytes` bytes of its file-system form and to
// LongestNameChars UTF-16 units.
WideString NameWithin(WideString name, size_t extensionChars, size_t longestNameBytes) {
  const size_t stemChars = name.size() - extensionChars;
  const size_t stemBytes = longestNameBytes > extensionChars ? longestNameBytes - extensionChars : 0;
  const size_t keptChars = FileSystemNameCharsWithin(WideStringView(name).substr(0, stemChars), stemBytes,
                                                     LongestNameChars - extensionChars);
  return name.erase(keptChars, stemChars - keptChars);
}

}  // namespace

WideString BookNameBesideArchive(WideStringView entryName, const WideString& archive, size_t longestNameBytes) {
  WideString own = EntryOwnName(entryName);
  if (own.size() == BookExtension.size()) own = WideChangeFileExt(WideExtractFileName(archive), own);
  return NameWithin(NameForFile(own), BookExtension.size(), longestNameBytes);
}

WideString WolfNameOfBook(const WideString& bookName, size_t longestNameBytes) {
  return NameWithin(NameForFile(WideChangeFileExt(bookName, WolfExtension)), WolfExtension.size(), longestNameBytes);
}

size_t LongestNameBytesIn(const WideString& folder) {
  std::string name;
  return LongestNameBytes(WideToFileSystemName(folder.empty() ? u"." : folder, name) ? name : std::string());
}
