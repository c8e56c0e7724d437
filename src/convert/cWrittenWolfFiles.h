// The Wolf files written so far, each with the book it holds: a book whose Wolf file comes
// out as another book's (two archive entries whose names differ only in what a name on
// disk does not keep, two books of one name converted into one folder, two folders that are
// one through a link or a bind mount) is told apart from the same book converted again, so
// that it never replaces the other book without a word.
//
// Files are told apart by what the file system says they are, never by how their names
// are spelled: by the node of the file written, and by the node of its folder with its own
// name, case folded, among whose records the disk says which entry is the one. So "./",
// "//" and "../" in a name, a folder reached through a symbolic link or a bind mount, and
// "B.WOL" for "b.wol" on a disk that folds case (a reader's FAT card) all find the file
// that was written.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/base/FileReplace.h"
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

// Whether two sources are one book: the same entry (as the archive spells it) of one file,
// however the two names spell it (the file system's node; the names' text when either
// file is gone).
bool SameBook(const TBookSource& a, const TBookSource& b);

class TWrittenWolfFiles {
public:
  // The book last recorded for the file that `wolFile` names, while that file is there;
  // nullptr otherwise. Any spelling of the name that reaches the entry written finds it
  // (a folder through a link, a bind mount, "B.WOL" for "b.wol" on a disk that folds case),
  // and a file written over by someone else since it was recorded (a new file now under
  // the name) is still taken for it. Another hard link to the file is another entry.
  const TBookSource* BookIn(const WideString& wolFile) const;
  // BookIn, when it is another book than `book` (SameBook); nullptr otherwise.
  const TBookSource* OtherBookIn(const WideString& wolFile, const TBookSource& book) const;
  // The file `wolFile` names now holds `book`, in place of what it was recorded with.
  void Add(const WideString& wolFile, const TBookSource& book);
  void Clear();

private:
  struct TWritten {
    WideString Name;
    TBookSource Book;
  };
  // A name's folder (its node) and its own name with case folded: the names that a folder
  // folding case takes for one share a place, and the disk tells which of them are one.
  struct TPlace {
    TFileNode Folder;
    WideString FoldedName;
    bool operator==(const TPlace&) const = default;
  };
  struct TNodeHash {
    size_t operator()(const TFileNode& node) const;
  };
  struct TPlaceHash {
    size_t operator()(const TPlace& place) const;
  };
  // What the records are looked up by: the node that a name reaches (not through a link)
  // and its place; either is missing where the disk has nothing under it.
  struct TKeys {
    std::optional<TFileNode> Node;
    std::optional<TPlace> Place;
  };
  static std::optional<TPlace> PlaceOf(const WideString& wolFile);
  static TKeys KeysOf(const WideString& wolFile);
  // The record of the file that `wolFile` names, by its keys; none when no record reaches
  // its entry.
  std::optional<size_t> Find(const WideString& wolFile, const TKeys& keys) const;
  // Whether the record's file is the entry that `wolFile` names.
  bool Reaches(size_t record, const WideString& wolFile) const;

  std::vector<TWritten> FRecords;
  // Each record by the node of the file last written, and by every place it was written
  // under: a record is found by one look-up, however many books a batch holds, and an
  // entry that the disk finds by a name that folds another way than ours (or a file put
  // in its place since) is found by the other key.
  std::unordered_map<TFileNode, size_t, TNodeHash> FByNode;
  std::unordered_multimap<TPlace, size_t, TPlaceHash> FByPlace;
};
