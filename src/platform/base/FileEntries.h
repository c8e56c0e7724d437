// Which file, and which entry of which folder, a name reaches, as the file system holds
// them, whatever the name's spelling.
//
// A name is resolved as the system resolves it: symbolic links followed (all of them, or
// all but the last part, as TLinkWrite says), ".", ".." and repeated "/" taken as the
// system takes them, and each part then spelled as its folder lists it: the spelling the
// disk holds (HeldName). So on a disk that ignores case "DIR/X.WOL" and "dir/x.wol" are
// one name, also where the disk gives each spelling a node of its own: FAT and exFAT
// through FUSE (fusefat, exfat-fuse) number every spelling they are asked for apart, and
// carry the number along when the entry is renamed.
//
// How a folder is found to ignore case: the part is looked up again in the other case
// (each letter's upper case for its lower case, and the other way round). A folder that
// finds nothing by that spelling keeps case, or holds no such name: the part stays as
// written, at the cost of that one look-up. A folder that finds an entry by it is listed:
// when it lists the part as written, the part is its own spelling (a folder that keeps case
// and holds both); when it does not, the folder matched the part without regard to case,
// and the part takes the spelling of the entry listed with the same node, or else of the
// one whose name is the same with case folded. A part with no letter that has another case
// cannot differ in case and is never looked up twice. No list of file-system types is
// kept: a FAT or exFAT card however it is mounted, NTFS mounted to ignore case, an SMB
// share and a case-folding folder of ext4 or tmpfs all answer the same question, folder by
// folder.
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

// What the file system says a file is, whatever names reach it, for as long as it is
// there: the device that holds it and its node there, with what tells that node from a
// new file that takes its number once the first is removed: the file system's own handle
// of the file where it gives one (the node and its generation, which a new file gets
// anew; ext4, XFS, Btrfs, tmpfs), and the moment it was made where the disk keeps one (its
// birth time, in nanoseconds since 1970, 0 where it keeps none). A folder reached through
// a link to it or a bind mount of it is the same node as by its own name.
struct TFileNode {
  uint64_t Device = 0;
  uint64_t Node = 0;
  std::string Handle;
  int64_t Birth = 0;
  bool operator==(const TFileNode&) const = default;
};

// An entry of a folder: the folder, the entry's name there as the folder lists it, and the
// file (or link) the entry holds, with the count of entries that hold that file.
struct TFileEntry {
  TFileNode Folder;
  std::string Name;
  TFileNode File;
  uint64_t Links = 0;
  // One entry: the same folder and the same name in it. Another hard link to the file is
  // another entry.
  bool SameEntry(const TFileEntry& other) const { return Folder == other.Folder && Name == other.Name; }
};

// The full name that the name reaches, each part spelled as its folder lists it (above):
// with ThroughLink every link followed, with ReplaceLink all but a last part that is a link
// (its own name then). Nothing when the name, or with ReplaceLink its folder, reaches
// nothing; a last part that reaches nothing yet (a file about to be made) stays as written.
std::optional<std::string> HeldName(const std::string& name, TLinkWrite links);

// The entry that the name reaches with `links` (HeldName); nothing when it reaches none.
std::optional<TFileEntry> FileEntryOf(const std::string& name, TLinkWrite links);

// The node of the file that the name reaches as a TFileReplaceStream with `links` would
// write it: with ThroughLink the file (or folder) a link points to, with ReplaceLink the
// name itself, a link being a file of its own. Nothing when the name reaches nothing.
std::optional<TFileNode> FileNodeOf(const std::string& fileSystemName, TLinkWrite links);

// Whether replacing the file `target` (as a TFileReplaceStream with `links` does) would
// replace the file `other` or the link that names it: both exist, and the entry that the
// write replaces is one of the two entries `other` reaches (its own, and with links
// followed the file's), however the names spell the folder or their case on a disk that
// ignores case. Another hard link to the file is another entry, which keeps the old
// contents.
bool ReplacesFile(const std::string& target, const std::string& other, TLinkWrite links);

// Whether the name is a symbolic link itself (to a file, a folder or nothing).
bool IsSymbolicLink(const std::string& fileSystemName);
