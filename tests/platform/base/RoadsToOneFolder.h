// The ground of the tests of books whose Wolf files meet by different roads, for as long as
// the object lives: the folders of TFolderRoads under root ("real" bound at "bound", linked
// as "alias"), "x/deep" linked as "link", "d1" and "other" beside them, and a FAT and an
// exFAT card that ignore case, each with a folder "dir", folders whose names hold µ, ẞ, ſ
// and ı, and a folder "plain" to rename to such a name.
#pragma once

#include <filesystem>
#include <string>

#include "BindMount.h"
#include "CaseFoldingDisk.h"

class TRoadsToOneFolder {
public:
  explicit TRoadsToOneFolder(const std::string& root)
      : FRoads(root),
        FFat(TCaseFoldingFormat::FatThroughFuse, {"dir", "µBooks", "ẞdir", "ſBooks", "ıBooks", "plain"}),
        FExFat(TCaseFoldingFormat::ExFatThroughFuse, {"dir", "µBooks", "ẞdir", "ſx", "ıy", "plain"}) {
    if (!Error().empty()) return;
    for (const char* folder : {"x/deep", "d1", "other"}) std::filesystem::create_directories(root + "/" + folder);
    std::filesystem::create_directory_symlink("x/deep", root + "/link");
  }

  // Empty once the folder is bound and both cards are mounted.
  std::string Error() const { return FRoads.Error() + FFat.Error() + FExFat.Error(); }
  const TCaseFoldingDisk& Fat() const { return FFat; }
  TCaseFoldingDisk& Fat() { return FFat; }
  const TCaseFoldingDisk& ExFat() const { return FExFat; }

private:
  TFolderRoads FRoads;
  TCaseFoldingDisk FFat;
  TCaseFoldingDisk FExFat;
};
