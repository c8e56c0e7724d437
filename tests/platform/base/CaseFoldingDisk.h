// A small disk that finds names without regard to case, as the cards and USB drives of
// e-readers do, for as long as the object lives: an image formatted by Debian's mkfs.vfat
// and mounted through FUSE (fusefat, which takes ASCII names only), or one formatted by
// mkfs.exfat and mounted through FUSE (exfat-fuse, on a loop device, which folds every
// letter its upper-case table knows). Both give each spelling of a name a node number of
// its own. fusefat makes no name beyond ASCII, but finds and lists one the image holds:
// folders so named are made on the image by mtools before it is mounted. Mounting takes
// root, /dev/fuse and for exFAT a loop device, as the suite has in CI; a disk that cannot
// be had says why in Error(), and the calling test fails with it.
#pragma once

#include <gtest/gtest.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"

// The disk's format and its driver.
enum class TCaseFoldingFormat { FatThroughFuse, ExFatThroughFuse };
inline const char* FormatName(TCaseFoldingFormat format) {
  return format == TCaseFoldingFormat::FatThroughFuse ? "FAT" : "exFAT";
}

class TCaseFoldingDisk {
public:
  // `folders`: made in the root folder before anything else, names of any letters.
  explicit TCaseFoldingDisk(TCaseFoldingFormat format = TCaseFoldingFormat::FatThroughFuse,
                            const std::vector<std::string>& folders = {})
      : FFormat(format), FImage(FScratch / "card.img"), FMount(FScratch / "card") {
    std::filesystem::create_directory(FMount);
    const bool fat = format == TCaseFoldingFormat::FatThroughFuse;
    std::vector<std::pair<const char*, const char*>> tools =
        fat ? std::vector{std::pair{"/usr/sbin/mkfs.vfat", "dosfstools"}, std::pair{"/usr/bin/fusefat", "fusefat"}}
            : std::vector{std::pair{"/usr/sbin/mkfs.exfat", "exfatprogs"},
                          std::pair{"/usr/sbin/mount.exfat-fuse", "exfat-fuse"}};
    if (fat && !folders.empty()) tools.emplace_back("/usr/bin/mmd", "mtools");
    for (const auto& [tool, package] : tools)
      if (!std::filesystem::exists(tool))
        FError += std::string(tool) + " is missing: install the Debian package " + package + " (scripts/setup.sh). ";
    if (!FError.empty()) return;
    const std::string make = fat ? "/usr/sbin/mkfs.vfat" : "/usr/sbin/mkfs.exfat";
    if (std::system(("truncate -s 8M '" + FImage + "' && " + make + " '" + FImage + "' >/dev/null").c_str()) != 0) {
      FError = make + " could not make a disk image";
      return;
    }
    // mtools, in a UTF-8 locale, takes names as UTF-8 and writes them as the image's long names (UTF-16).
    for (const std::string& folder : fat ? folders : std::vector<std::string>{})
      if (std::system(
              ("LC_ALL=C.UTF-8 MTOOLS_SKIP_CHECK=1 /usr/bin/mmd -i '" + FImage + "' '::" + folder + "'").c_str()) !=
          0) {
        FError = "mmd could not make the folder " + folder + " on a FAT image";
        return;
      }
    if (!Mount()) return;
    if (!fat)
      for (const std::string& folder : folders) std::filesystem::create_directory(FMount + "/" + folder);
  }
  TCaseFoldingDisk(const TCaseFoldingDisk&) = delete;
  TCaseFoldingDisk& operator=(const TCaseFoldingDisk&) = delete;
  ~TCaseFoldingDisk() {
    if (FMounted && std::system(("umount '" + FMount + "'").c_str()) != 0)
      ADD_FAILURE() << "the disk image stays mounted at " << FMount;
  }

  // A FAT card taken out, a folder of its root renamed on another machine (by mtools, on
  // the image: fusefat renames to no name beyond ASCII) and the card put back at the same
  // place. Empty on success, else what failed.
  std::string RenameWhileOut(const std::string& from, const std::string& to) {
    if (FFormat != TCaseFoldingFormat::FatThroughFuse) return "only a FAT card is renamed on its image";
    if (std::system(("umount '" + FMount + "'").c_str()) != 0) return "the card could not be unmounted";
    FMounted = false;
    if (std::system(
            ("LC_ALL=C.UTF-8 MTOOLS_SKIP_CHECK=1 /usr/bin/mren -i '" + FImage + "' '::" + from + "' '::" + to + "'")
                .c_str()) != 0)
      return "mren could not rename " + from + " to " + to + " on a FAT image";
    return Mount() ? "" : FError;
  }

  // Empty once the disk is mounted.
  const std::string& Error() const { return FError; }
  // The disk's root folder, and a path on the disk.
  const std::string& Path() const { return FMount; }
  std::string operator/(const std::string& name) const { return FMount + "/" + name; }

private:
  // Mounts the image at FMount; false with FError set when it cannot.
  bool Mount() {
    const bool fat = FFormat == TCaseFoldingFormat::FatThroughFuse;
    // The loop device that mount sets up for exfat-fuse goes with the unmount.
    const std::string mount = fat ? "/usr/bin/fusefat -o rw+ '" + FImage + "' '" + FMount + "'"
                                  : "mount -o loop -t exfat-fuse '" + FImage + "' '" + FMount + "'";
    struct statfs disk {};
    constexpr long FuseMagic = 0x65735546;
    if (std::system((mount + " >/dev/null 2>&1").c_str()) != 0 || statfs(FMount.c_str(), &disk) != 0 ||
        disk.f_type != FuseMagic) {
      FError = std::string(fat ? "fusefat could not mount a FAT image (it needs root and /dev/fuse)"
                               : "exfat-fuse could not mount an exFAT image (it needs root, /dev/fuse and a loop "
                                 "device)");
      return false;
    }
    FMounted = true;
    return true;
  }

  TCaseFoldingFormat FFormat;
  TempFolder FScratch;
  std::string FImage;
  std::string FMount;
  std::string FError;
  bool FMounted = false;
};
