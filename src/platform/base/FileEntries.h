// What a write over a name replaces, and whether that is a given file, as the disk holds
// them, whatever the names' spellings.
//
// A file is told by what it holds, not by a spelling or a node number: a disk that ignores
// case folds names by a table of its own (FAT by its code page, exFAT by the up-case table
// it carries), and FAT and exFAT through FUSE (fusefat, exfat-fuse) number each spelling of
// a name apart, so neither a folding of the program's nor a node number can say that two
// names reach one file there. What replacing a name would take away is the regular file
// that is its only entry; two names reach one such file when the names lead to one entry
// by the system's own resolving (links, ".", "..", "//"), or when the file the write would
// take away holds the other file's bytes. A file that other entries hold too (a hard link)
// stays whole under them when one of its names is replaced.
//
// Names are file-system bytes (FileSystemNames.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a name that is a symbolic link stands for, where the program writes or compares.
enum class TLinkWrite {
  // The file the link points to takes the new contents, in its own folder, and the link
  // stays: a user's own file kept elsewhere and linked to (settings, schemes).
  ThroughLink,
  // The link itself gives way to the new file, and what it pointed to (another book, a
  // file in another folder, nothing) is left as it was: a file that the program names
  // from its input (a book's Wolf file, an export's picture, an extracted entry).
  ReplaceLink,
};

// The size in bytes of the file whose contents a TFileReplaceStream on the name with
// `links` would take away: a regular file that the name reaches and that is that file's
// only entry. Nothing when the name reaches no file, a folder or another kind of file,
// when with ReplaceLink the name is a symbolic link (it gives way, and what it points to
// stays), or when the file has other entries, which keep its contents.
std::optional<uint64_t> ReplacedFileBytes(const std::string& fileSystemName, TLinkWrite links);

// Whether replacing the file `target` (as a TFileReplaceStream with `links` does) would
// take away the file `other` or the link that names it: the system resolves both names to
// one entry (`other` itself, or with its links followed the file they name), or the file
// the write would take away (ReplacedFileBytes) holds byte for byte what `other` reaches.
// On a disk that ignores case, a name and its other spelling are so found to be one file
// by any table of folding, and another file is never taken for it, unless it holds the
// same bytes, which a replace would lose nothing of. False when either name reaches no
// file.
bool ReplacesFile(const std::string& target, const std::string& other, TLinkWrite links);

// Whether the name is a symbolic link itself (to a file, a folder or nothing).
bool IsSymbolicLink(const std::string& fileSystemName);
