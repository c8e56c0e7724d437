// The pictures LibreOffice reads from RTF files (converted to flat ODT, RPOfficeFlatOdt.h)
// counted; and the picture files it writes beside an HTML page made of one. A missing
// LibreOffice is an error that the test reports.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/PeerCacheFiles.h"
#include "richtext/interchange/RPOfficeFlatOdt.h"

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

// The pictures LibreOffice reads from each file (by file name), or an error.
struct TOfficePictureCounts {
  std::map<std::string, int64_t> Count;
  std::string Error;
};

// Converts the files (into the cache cacheName beside the test program) unless the cache
// holds them already.
inline TOfficePictureCounts OfficePictureCounts(std::vector<std::filesystem::path> files,
                                                const std::string& cacheName) {
  const TOfficeFlatOdts converted = OfficeFlatOdts(std::move(files), cacheName);
  TOfficePictureCounts result;
  result.Error = converted.Error;
  for (const auto& [name, fodt] : converted.Text) result.Count[name] = OfficeImagesOf(fodt);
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
