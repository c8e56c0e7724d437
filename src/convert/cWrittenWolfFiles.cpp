/*
 * Records each written Wolf file by its size and content digest, together with the book it was
 * written for, and answers which recorded book a name on disk now holds. Add reads the file back
 * and indexes it in FSizes and FByDigest. Find, which BookIn, OtherBookIn and HoldsBook share,
 * checks the size first and reads the content only when a size matches. SameBook compares books by
 * entry name and then by file name or file content.
 */
#include "convert/cWrittenWolfFiles.h"

#include "convert/ConvertResStrings.h"
#include "platform/base/ShownNames.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

WideString ShownBook(const TBookSource& book) {
  // A plain book file is its shown name in quotes; an archive entry uses the resource message that
  // names both the entry and the archive.
  if (book.Entry.empty()) return u"\"" + ShownName(book.File) + u"\"";
  return WideFormat(LoadWideResString(&SMsgEntryInArchive), {ShownName(book.Entry), ShownName(book.File)});
}

std::optional<size_t> TWrittenWolfFiles::Find(const WideString& wolFile) const {
  const std::optional<uint64_t> bytes = WideReplacedFileBytes(wolFile, TLinkWrite::ReplaceLink);
  // The size check comes first, so a name whose file has no recorded size is rejected without
  // reading its bytes.
  if (!bytes || !FSizes.contains(*bytes)) return std::nullopt;
  const std::optional<TFileContent> content = WideFileContentOf(wolFile);
  if (!content) return std::nullopt;
  const auto found = FByDigest.find(content->Digest);
  // The digest only picks a candidate record; the whole content must also equal the recorded
  // content before that record counts.
  if (found == FByDigest.end() || FRecords[found->second].Wolf != *content) return std::nullopt;
  return found->second;
}

bool TWrittenWolfFiles::SameBook(const TWritten& written, const TBookSource& book) const {
  if (written.Book.Entry != book.Entry) return false;
  // The same entry with the same file name is the same book without any read. Otherwise the book's
  // file must now hold what it held when recorded. A record whose book file could not be read
  // matches only by name.
  if (written.Book.File == book.File) return true;
  const std::optional<TFileContent> file = WideFileContentOf(book.File);
  return file && written.BookFile && *file == *written.BookFile;
}

const TBookSource* TWrittenWolfFiles::BookIn(const WideString& wolFile) const {
  const std::optional<size_t> record = Find(wolFile);
  return record ? &FRecords[*record].Book : nullptr;
}

const TBookSource* TWrittenWolfFiles::OtherBookIn(const WideString& wolFile, const TBookSource& book) const {
  const std::optional<size_t> record = Find(wolFile);
  if (!record || SameBook(FRecords[*record], book)) return nullptr;
  return &FRecords[*record].Book;
}

bool TWrittenWolfFiles::HoldsBook(const WideString& wolFile, const TBookSource& book) const {
  const std::optional<size_t> record = Find(wolFile);
  return record && SameBook(FRecords[*record], book);
}

void TWrittenWolfFiles::Add(const WideString& wolFile, const TBookSource& book) {
  const std::optional<TFileContent> wolf = WideFileContentOf(wolFile);
  if (!wolf) return;
  FSizes.insert(wolf->Bytes);
  // A later file with the same digest takes over the index, so Find reports the latest record; the
  // earlier record stays in FRecords.
  FByDigest[wolf->Digest] = FRecords.size();
  // The book's file is read when the record is made; if it cannot be read, BookFile stays empty.
  FRecords.push_back({book, WideFileContentOf(book.File), *wolf});
}

void TWrittenWolfFiles::Clear() {
  FRecords.clear();
  FSizes.clear();
  FByDigest.clear();
}
