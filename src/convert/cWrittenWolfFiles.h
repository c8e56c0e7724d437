// The Wolf files written so far, each with the book it holds: a book whose Wolf file comes
// out as another book's (two archive entries whose names differ only in what a name on
// disk does not keep, two books of one name converted into one folder, two folders that are
// one through a link or a bind mount, a folder renamed during the batch, or two spellings
// that a disk ignoring case takes for one) is told apart from the same book converted
// again, so that it never replaces the other book without a word.
//
// A file written is known by what the disk holds, never by a name or a node number: by
// its size and a digest of its bytes, read back once it was written (FileDigests.h). So
// any road and spelling that leads to it finds it, on any disk, whatever table of case
// folding the disk keeps and whatever node numbers its driver gives each spelling (FAT
// and exFAT through FUSE): a name is looked up by what it holds, and only a file of the
// size of a file written is read to tell. A file someone wrote over since is another file,
// and a file that other entries hold too (a hard link made to it) is not lost by writing
// over one of its names. A book is known so too: the same entry (as the archive spells
// it) of a file of the same content is the same book, wherever that file went since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/FileDigests.h"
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
  // The book last recorded for a file of what the file `wolFile` names holds, when writing
  // over that name would take the file away (it is the only entry of a regular file, not a
  // link: FileEntries.h); nullptr otherwise.
  const TBookSource* BookIn(const WideString& wolFile) const;
  // BookIn, when it is another book than `book`; nullptr otherwise.
  const TBookSource* OtherBookIn(const WideString& wolFile, const TBookSource& book) const;
  // Whether BookIn is `book` itself: this batch wrote that file for this book.
  bool HoldsBook(const WideString& wolFile, const TBookSource& book) const;
  // The file `wolFile` names (it is there, just written) holds `book`: its content is read
  // back and recorded with the content of the book's file.
  void Add(const WideString& wolFile, const TBookSource& book);
  void Clear();

private:
  struct TWritten {
    TBookSource Book;
    // What the book's file held when it was recorded.
    std::optional<TFileContent> BookFile;
    // What the Wolf file written for the book holds.
    TFileContent Wolf;
  };
  // The record of the file `wolFile` names; none when nothing of a file written is there.
  std::optional<size_t> Find(const WideString& wolFile) const;
  bool SameBook(const TWritten& written, const TBookSource& book) const;

  std::vector<TWritten> FRecords;
  // The sizes of the files written: a name whose file has the size of none is told apart
  // by one look-up, without a byte read.
  std::unordered_set<uint64_t> FSizes;
  // The last record of each content (its digest), found by one look-up however many
  // files of one size a batch wrote.
  std::unordered_map<std::string, size_t> FByDigest;
};
