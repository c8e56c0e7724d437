// Drive kinds and free space of the kernel layer, over Linux mounts.
//
// There are no drive letters: the "drive" of a path is the mounted file system that
// holds it (the path itself, or its nearest existing parent folder for a name not yet
// created). Its kind comes from statfs's file-system type and, for a block device, the
// removable flag the kernel reports in /sys/dev/block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Types.h"

constexpr uint32_t DRIVE_UNKNOWN = 0;
constexpr uint32_t DRIVE_NO_ROOT_DIR = 1;  // no part of the path exists
constexpr uint32_t DRIVE_REMOVABLE = 2;    // a block device the kernel marks removable
constexpr uint32_t DRIVE_FIXED = 3;
constexpr uint32_t DRIVE_REMOTE = 4;   // network file systems (NFS, SMB, 9p, FUSE)
constexpr uint32_t DRIVE_CDROM = 5;    // ISO 9660 and UDF
constexpr uint32_t DRIVE_RAMDISK = 6;  // tmpfs and ramfs

// The kind of the file system holding the path (8-bit names in the ANSI code page).
uint32_t GetDriveTypeA(const char* path);
// The bytes free for this user, in all, and free for anyone on the file system holding
// the path; false with the last error set when it cannot be queried. Pointers may be
// nullptr.
bool GetDiskFreeSpaceExA(const char* path, uint64_t* freeBytesAvailable, uint64_t* totalBytes,
                         uint64_t* totalFreeBytes);
// The most bytes one name may have in the folder (its file-system name), as its file
// system counts them; NAME_MAX (255) when the file system cannot be asked.
size_t LongestNameBytes(const std::string& folder);
// The most UTF-16 units one name may have on a disk that keeps its names in UTF-16 (FAT's
// long names, exFAT, NTFS: the cards and drives of e-readers). The kernel's FAT and exFAT
// drivers report 1,530 bytes for them (255 units of up to 6 bytes each), so a name within
// those bytes may still be refused; on any other disk a name within its bytes is within
// these units too (no character takes fewer UTF-8 bytes than UTF-16 units).
constexpr size_t LongestNameChars = 255;
