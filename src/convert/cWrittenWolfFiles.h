// The Wolf files written so far, each with the book it holds: a book whose Wolf file comes
// out as another book's (two archive entries whose names differ only in what a name on
// disk does not keep, two books of one name converted into one folder, two folders that are
// one through a link or a bind mount, or that a disk ignoring case takes for one) is told
// apart from the same book converted again, so that it never replaces the other book
// without a word.
//
// A file written is known by what the file system says it is, never by the name it had:
// by its node (device, node and birth time, FileEntries.h), so that it is found where it
// went when it or a folder above it was renamed; and by its entry, its folder's node and
// its name there as the folder lists it, so that a file someone put in its place is still
// taken for it. Every name is spelled as the disk holds it before it is looked up: "./",
// "//" and "../" in a name, a folder reached through a symbolic link or a bind mount, and
// "DIR/B.WOL" for "dir/b.wol" on a disk that ignores case (a reader's FAT card, also
// where the disk numbers each spelling apart) all find the file that was written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/FileEntries.h"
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
  // The book last recorded for the file that `wolFile` names, while a file is there;
  // nullptr otherwise. Any spelling of the name that reaches the entry written finds it
  // (a folder through a link, a bind mount, "DIR/B.WOL" for "dir/b.wol" on a disk that
  // ignores case), and so does a name that the file written took since (it, or a folder
  // above it, renamed) while it is that file's only entry. A file written over by someone
  // else since it was recorded (a new file now under the name) is still taken for it.
  // Another hard link to the file is another entry.
  const TBookSource* BookIn(const WideString& wolFile) const;
  // BookIn, when it is another book than `book`; nullptr otherwise. The same book is the
  // same entry (as the archive spells it) of the file that the record's book was read
  // from, however the names spell it and wherever that file went since (its node, taken
  // when the book was recorded; the names' text when either file is gone).
  const TBookSource* OtherBookIn(const WideString& wolFile, const TBookSource& book) const;
  // The file `wolFile` names (it is there) now holds `book`, in place of what it was
  // recorded with.
  void Add(const WideString& wolFile, const TBookSource& book);
  void Clear();

private:
  struct TWritten {
    TBookSource Book;
    // The node of the book's file when it was recorded.
    std::optional<TFileNode> BookFile;
    // The file last written for the book.
    TFileNode File;
  };
  // An entry: its folder's node and its name as the folder lists it.
  struct TPlace {
    TFileNode Folder;
    std::string Name;
    bool operator==(const TPlace&) const = default;
  };
  struct TNodeHash {
    size_t operator()(const TFileNode& node) const;
  };
  struct TPlaceHash {
    size_t operator()(const TPlace& place) const;
  };
  // The record of the file in `entry`: the record of the entry itself, or the record whose
  // file the entry holds as that file's only entry. None when no record reaches it.
  std::optional<size_t> Find(const TFileEntry& entry) const;
  // The record of the file that `wolFile` names; none when nothing is there.
  std::optional<size_t> Find(const WideString& wolFile) const;

  std::vector<TWritten> FRecords;
  // Each record by the node of the file last written (a node whose record has a newer file
  // since finds nothing), and by every entry it was written under: a record is found by
  // one look-up, however many books a batch holds.
  std::unordered_map<TFileNode, size_t, TNodeHash> FByNode;
  std::unordered_map<TPlace, size_t, TPlaceHash> FByPlace;
};
