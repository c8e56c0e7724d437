// The Wolf files written so far, each with the book it holds: a book whose Wolf file comes
// out under the name of another book's (two archive entries whose names differ only in
// what a name on disk does not keep, two books of one name converted into one folder) is
// told apart from the same book converted again, so that it never replaces the other book
// without a word.
#pragma once

#include <unordered_map>

#include "platform/base/Types.h"

// Where a book was read from.
struct TBookSource {
  // The book's file, or its archive's, in full.
  WideString File;
  // For a book read from an archive, the entry's name as the archive spells it; empty for
  // a book file.
  WideString Entry;
  bool operator==(const TBookSource&) const = default;
};

// The book as a message names it: its file, or its entry in its archive, each name as
// ShownName shows it, in quotes.
WideString ShownBook(const TBookSource& book);

class TWrittenWolfFiles {
public:
  // The book last recorded for the file that `wolFile` names, while that file is there;
  // nullptr otherwise. Another spelling of the name finds the file where the disk takes it
  // for the same name ("B.WOL" for "b.wol" on a disk that folds case), and a file written
  // over by someone else since it was recorded (a new file now under the name) is still
  // taken for it.
  const TBookSource* BookIn(const WideString& wolFile) const;
  // The file `wolFile` names now holds `book`, in place of what it was recorded with.
  void Add(const WideString& wolFile, const TBookSource& book);
  void Clear() { FFiles.clear(); }

private:
  struct TWritten {
    WideString Name;
    TBookSource Book;
  };
  using TFiles = std::unordered_multimap<WideString, TWritten>;
  // The record of the file that `wolFile` names, among those under its key; end() if none.
  TFiles::const_iterator Find(const WideString& wolFile, const WideString& key) const;

  // By the full name with its case folded: the names that a disk folding case takes for
  // one share a key, and the disk tells which of them are one file. So a record is found
  // by one look-up, however many books a batch holds.
  TFiles FFiles;
};
