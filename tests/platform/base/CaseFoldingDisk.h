// A small FAT disk that finds names without regard to case, as the cards and USB drives
// of e-readers do: an image made by Debian's mkfs.vfat and mounted through FUSE (fusefat),
// for as long as the object lives. Mounting takes root and /dev/fuse, as the suite has in
// CI; a disk that cannot be had says why in Error(), and the calling test fails with it.
// fusefat takes ASCII names only.
#pragma once

#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "TempFolder.h"

class TCaseFoldingDisk {
public:
  TCaseFoldingDisk() : FImage(FScratch / "card.img"), FMount(FScratch / "card") {
    std::filesystem::create_directory(FMount);
    for (const auto& [tool, package] :
         {std::pair{"/usr/sbin/mkfs.vfat", "dosfstools"}, std::pair{"/usr/bin/fusefat", "fusefat"}})
      if (!std::filesystem::exists(tool))
        FError += std::string(tool) + " is missing: install the Debian package " + package + " (scripts/setup.sh). ";
    if (!FError.empty()) return;
    if (std::system(("truncate -s 8M '" + FImage + "' && /usr/sbin/mkfs.vfat '" + FImage + "' >/dev/null").c_str()) !=
        0) {
      FError = "mkfs.vfat could not make a FAT image";
      return;
    }
    const std::string mount = "/usr/bin/fusefat -o rw+ '" + FImage + "' '" + FMount + "' >/dev/null 2>&1";
    struct statfs disk {};
    constexpr long FuseMagic = 0x65735546;
    if (std::system(mount.c_str()) != 0 || statfs(FMount.c_str(), &disk) != 0 || disk.f_type != FuseMagic) {
      FError = "fusefat could not mount a FAT image (it needs root and /dev/fuse)";
      return;
    }
    FMounted = true;
  }
  TCaseFoldingDisk(const TCaseFoldingDisk&) = delete;
  TCaseFoldingDisk& operator=(const TCaseFoldingDisk&) = delete;
  ~TCaseFoldingDisk() {
    if (FMounted && std::system(("umount '" + FMount + "'").c_str()) != 0)
      ADD_FAILURE() << "the FAT image stays mounted at " << FMount;
  }

  // Empty once the disk is mounted.
  const std::string& Error() const { return FError; }
  // The disk's root folder, and a path on the disk.
  const std::string& Path() const { return FMount; }
  std::string operator/(const std::string& name) const { return FMount + "/" + name; }

private:
  TempFolder FScratch;
  std::string FImage;
  std::string FMount;
  std::string FError;
  bool FMounted = false;
};
