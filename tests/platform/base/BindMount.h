// A folder mounted a second time at another place (a bind mount), for as long as the
// object lives: one folder reached by two paths that no link joins, which only the file
// system can tell are one. Mounting takes root, as the suite has in CI; a mount that cannot
// be made says why in Error(), and the calling test fails with it. Declare the object after
// the temporary folder that holds both places, so that it is unmounted first.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

// A file system mounted at a folder for as long as the object lives; a mount that cannot be
// made says why in Error().
class TMountedAt {
public:
  // Mounts `source` at `at` as mount(2) takes them; `what` names the mount in the error.
  TMountedAt(const std::string& source, const std::string& at, const char* type, unsigned long flags,
             const char* options, const std::string& what)
      : FAt(at) {
    if (mount(source.c_str(), at.c_str(), type, flags, options) != 0) {
      FError = "could not " + what + " (it needs root): " + std::strerror(errno);
      return;
    }
    FMounted = true;
  }
  TMountedAt(const TMountedAt&) = delete;
  TMountedAt& operator=(const TMountedAt&) = delete;
  ~TMountedAt() {
    if (FMounted && umount(FAt.c_str()) != 0) ADD_FAILURE() << FAt << " stays mounted: " << std::strerror(errno);
  }

  // Empty once the file system is mounted.
  const std::string& Error() const { return FError; }

private:
  std::string FAt;
  std::string FError;
  bool FMounted = false;
};

class TBindMount : public TMountedAt {
public:
  // Mounts `folder` again at `at`, an existing empty folder.
  TBindMount(const std::string& folder, const std::string& at)
      : TMountedAt(folder, at, nullptr, MS_BIND, nullptr, "bind " + folder + " to " + at) {}
};

// Three roads to one folder under `root`: "real" (holding a folder "sub"), "alias" (a
// symbolic link to it) and "bound" (a bind mount of it), for as long as the object lives.
class TFolderRoads {
public:
  explicit TFolderRoads(const std::string& root) : FBound(MakeFolders(root), root + "/bound") {}
  // Empty once "bound" is mounted.
  const std::string& Error() const { return FBound.Error(); }

private:
  // The folders and the link; returns "real".
  static std::string MakeFolders(const std::string& root) {
    for (const char* folder : {"real", "real/sub", "bound"}) std::filesystem::create_directory(root + "/" + folder);
    std::filesystem::create_directory_symlink(root + "/real", root + "/alias");
    return root + "/real";
  }

  TBindMount FBound;
};
