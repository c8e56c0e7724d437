// What LibreOffice reads from RTF files: every file converted to flat ODT in one headless
// call with a private profile, cached in the build folder under a key of the files' names
// and bytes (PeerCacheFiles.h), so that parallel tests share one conversion. A missing
// LibreOffice is an error that the test reports.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/PeerCacheFiles.h"

// The error of a machine without LibreOffice; empty when it is there.
inline std::string OfficeMissing() {
  if (std::system("command -v soffice >/dev/null 2>&1") == 0) return {};
  return "soffice is missing: install the Debian package libreoffice-writer-nogui (scripts/setup.sh)";
}

// The flat ODT text of each file (by file name), or an error.
struct TOfficeFlatOdts {
  std::map<std::string, std::string> Text;
  std::string Error;
};

// Converts the files (into the cache cacheName beside the test program) unless the cache
// holds them already.
inline TOfficeFlatOdts OfficeFlatOdts(std::vector<std::filesystem::path> files, const std::string& cacheName) {
  namespace fs = std::filesystem;
  TOfficeFlatOdts result;
  result.Error = OfficeMissing();
  if (!result.Error.empty()) return result;
  const fs::path dir = BesideTestProgram(cacheName);
  fs::create_directories(dir / "out");
  const TPeerCacheLock lock(dir);
  std::sort(files.begin(), files.end());
  std::string key;
  for (const fs::path& file : files) key += file.filename().string() + "\n" + ReadPeerFile(file) + "\n";
  const std::string keyText = std::to_string(std::hash<std::string>()(key));
  const auto converted = [&](const fs::path& file) { return dir / "out" / (file.stem().string() + ".fodt"); };
  bool cached = ReadPeerFile(dir / "key") == keyText;
  for (const fs::path& file : files) cached = cached && fs::exists(converted(file));
  if (!cached) {
    const fs::path made = PeerScratchName(dir / "made");
    fs::remove_all(made);
    fs::create_directories(made);
    std::string command = "soffice --headless -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --convert-to fodt --outdir '" + made.string() + "'";
    for (const fs::path& file : files) command += " '" + file.string() + "'";
    command += " >'" + (dir / "soffice.log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) result.Error = "soffice failed: " + command;
    for (const fs::path& file : files) {
      const fs::path out = made / converted(file).filename();
      if (!fs::exists(out))
        result.Error += " " + file.filename().string() + " was not converted (see soffice.log)";
      else
        MovePeerFileIntoPlace(out, converted(file));
    }
    fs::remove_all(made);
    if (!result.Error.empty()) return result;
    WritePeerFile(dir / "key", keyText);
  }
  for (const fs::path& file : files) result.Text[file.filename().string()] = ReadPeerFile(converted(file));
  return result;
}
