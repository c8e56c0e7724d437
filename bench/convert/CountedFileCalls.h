// The file calls this program makes of the C library, counted while a TCountedFileCalls
// lives: the calls that look a name up in a folder (stat, lstat, open, opendir) and the
// reads of a folder's entries (readdir), so that a benchmark states what a book costs in
// calls as well as in time. CountedFileCalls.cpp defines those C library functions in the
// program itself, each counting and handing over to the library's own.
#pragma once

#include <cstdint>

struct TFileCallCounts {
  // stat and lstat of a name.
  int64_t Stats = 0;
  // open of a name.
  int64_t Opens = 0;
  // opendir and readdir: a folder listed and each entry read from it.
  int64_t FolderListings = 0;
  int64_t FolderEntriesRead = 0;

  int64_t NameLookups() const { return Stats + Opens + FolderListings; }
};

// Counts from its creation to its end; one at a time.
class TCountedFileCalls {
public:
  TCountedFileCalls();
  ~TCountedFileCalls();
  TCountedFileCalls(const TCountedFileCalls&) = delete;
  TCountedFileCalls& operator=(const TCountedFileCalls&) = delete;

  const TFileCallCounts& Counts() const;
};
