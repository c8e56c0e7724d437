// The name that a book read from an archive entry gets beside its archive, which is the
// default name of its Wolf file: one the archive's folder takes, made from the entry's own
// name.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

// What an entry's name ends in (any case) when the entry holds a book.
inline constexpr WideStringView BookExtension = u".fb2";

// The book's name beside `archive` (a full name): the entry's own name without the
// folders it names (what follows its last "/" or "\"), or, for an entry named by the
// extension alone (which would give a hidden ".wol"), the archive's name with the entry's
// extension. The entry's name ends in ".fb2" (any case). Control characters (a NUL, a
// newline) and controls of text direction (U+202E) become "_", and a name longer than the
// folder takes is cut between two characters before its extension: to `longestNameBytes`
// bytes of its file-system form (the folder's file system's own count, DiskQueries.h) and
// to LongestNameChars UTF-16 units, whichever is shorter.
WideString BookNameBesideArchive(WideStringView entryName, const WideString& archive, size_t longestNameBytes);
