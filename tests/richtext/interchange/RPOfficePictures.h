// The pictures LibreOffice reads from RTF files: every file converted to flat ODT in one
// call, cached in the build folder under a key of the files' names and bytes, and its
// pictures counted; and the picture files it writes beside an HTML page made of one. A
// missing LibreOffice is an error that the test reports.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/PeerCacheFiles.h"

// The pictures of a flat ODT document: its images, less the replacement image that
// LibreOffice writes right after a metafile in the same frame.
inline int64_t OfficeImagesOf(const std::string& fodt) {
  static const std::string image = "<draw:image ", imageEnd = "</draw:image>";
  int64_t images = 0;
  for (size_t at = fodt.find(image); at != std::string::npos; at = fodt.find(image, at + 1)) {
    size_t before = at;
    while (before > 0 && std::isspace(static_cast<unsigned char>(fodt[before - 1]))) --before;
    const bool replacement =
        before >= imageEnd.size() && fodt.compare(before - imageEnd.size(), imageEnd.size(), imageEnd) == 0;
    if (!replacement) ++images;
  }
  return images;
}

// The error of a machine without LibreOffice; empty when it is there.
inline std::string OfficeMissing() {
  if (std::system("command -v soffice >/dev/null 2>&1") == 0) return {};
  return "soffice is missing: install the Debian package libreoffice-writer-nogui (scripts/setup.sh)";
}

// The pictures LibreOffice reads from each file (by file name), or an error.
struct TOfficePictureCounts {
  std::map<std::string, int64_t> Count;
  std::string Error;
};

// Converts the files (into the cache cacheName beside the test program) unless the cache
// holds them already.
inline TOfficePictureCounts OfficePictureCounts(std::vector<std::filesystem::path> files,
                                                const std::string& cacheName) {
  namespace fs = std::filesystem;
  TOfficePictureCounts result;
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
  for (const fs::path& file : files)
    result.Count[file.filename().string()] = OfficeImagesOf(ReadPeerFile(converted(file)));
  return result;
}

// The picture files LibreOffice writes beside the HTML page it makes of an RTF file: how
// many, and their bytes; or an error.
struct TOfficeHtmlPictures {
  int64_t Files = 0;
  int64_t Bytes = 0;
  std::string Error;
};

// Converts the file into the cache cacheName beside the test program (a folder for each
// content of the file, made under the cache's lock) unless the cache holds it already.
inline TOfficeHtmlPictures OfficeHtmlPictures(const std::filesystem::path& file, const std::string& cacheName) {
  namespace fs = std::filesystem;
  TOfficeHtmlPictures result;
  result.Error = OfficeMissing();
  if (!result.Error.empty()) return result;
  const fs::path dir = BesideTestProgram(cacheName);
  fs::create_directories(dir);
  const TPeerCacheLock lock(dir);
  const fs::path converted = dir / std::to_string(std::hash<std::string>()(ReadPeerFile(file)));
  if (!fs::exists(converted)) {
    const fs::path made = PeerScratchName(converted);
    fs::remove_all(made);
    fs::create_directories(made);
    const std::string command = "soffice --headless -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --convert-to html --outdir '" + made.string() + "' '" + file.string() + "' >'" +
                                (dir / "soffice.log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(made / (file.stem().string() + ".html"))) {
      result.Error = "soffice failed: " + command;
      return result;
    }
    fs::rename(made, converted);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(converted)) {
    if (entry.path().extension() == ".html") continue;
    ++result.Files;
    result.Bytes += static_cast<int64_t>(entry.file_size());
  }
  return result;
}
