// The names of books and their Wolf files that the program makes from names from outside:
// the name that a book read from an archive entry gets beside its archive (the default name
// of its Wolf file: one the archive's folder takes, made from the entry's own name), and the
// name of a book file's Wolf file.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

// What an entry's name ends in (any case) when the entry holds a book.
inline constexpr WideStringView BookExtension = u".fb2";
// A Wolf file's extension.
inline constexpr WideStringView WolfExtension = u".wol";

// The book's name beside `archive` (a full name): the entry's own name without the
// folders it names (what follows its last "/" or "\"), or, for an entry named by the
// extension alone (which would give a hidden ".wol"), the archive's name with the entry's
// extension. The entry's name ends in ".fb2" (any case). The characters that a message
// writes as their codes (a NUL, a newline, U+202E, a tag character: IsHiddenInName) become
// "_" (NameForFile), and a name longer than the folder takes is cut between two grapheme
// clusters before its extension (FileSystemNameCharsWithin): to `longestNameBytes` bytes
// of its file-system form (the folder's file system's own count, DiskQueries.h) and to
// LongestNameChars UTF-16 units, whichever is shorter.
WideString BookNameBesideArchive(WideStringView entryName, const WideString& archive, size_t longestNameBytes);

// The own name (no folder) of the Wolf file of a book whose own name is `bookName`, in a
// folder whose file system takes names of `longestNameBytes` bytes at most: its extension
// replaced by ".wol" (added to a name without one), the characters that a message writes
// as their codes as "_" (NameForFile), so that the file and the messages about it agree,
// and a name longer than the folder takes cut before ".wol" as BookNameBesideArchive cuts
// (a book file named by 255 letters and no extension gets 251 of them).
WideString WolfNameOfBook(const WideString& bookName, size_t longestNameBytes);

// The most bytes one name may have in the folder, as its file system counts them
// (LongestNameBytes): a folder given in UTF-16, "" for the current folder.
size_t LongestNameBytesIn(const WideString& folder);
