// The pictures LibreOffice reads from RTF files (converted to flat ODT, RPOfficeFlatOdt.h)
// counted or their frames measured; and the picture files it writes beside an HTML page
// made of one. A missing LibreOffice is an error that the test reports.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/PeerCacheFiles.h"
#include "richtext/interchange/RPOfficeFlatOdt.h"

// Where the next image element of a flat ODT document starts, from at: "<draw:image"
// with attributes, or bare (as LibreOffice writes the data of a picture it cannot read).
inline size_t NextOfficeImage(const std::string& fodt, size_t at) {
  static const std::string image = "<draw:image";
  for (at = fodt.find(image, at); at != std::string::npos; at = fodt.find(image, at + 1)) {
    const char after = at + image.size() < fodt.size() ? fodt[at + image.size()] : '\0';
    if (after == ' ' || after == '>') return at;
  }
  return std::string::npos;
}

// The pictures of a flat ODT document: its images, less the replacement image that
// LibreOffice writes right after a metafile in the same frame.
inline int64_t OfficeImagesOf(const std::string& fodt) {
  static const std::string imageEnd = "</draw:image>";
  int64_t images = 0;
  for (size_t at = NextOfficeImage(fodt, 0); at != std::string::npos; at = NextOfficeImage(fodt, at + 1)) {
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

// A length of an ODF attribute ("1.9689in", "5.001cm", "12pt", "-0.3472in") in pixels at
// 96 per inch; -1 for a unit it does not know.
inline double OfficeLengthPx(const std::string& length) {
  if (length.empty() || !(std::isdigit(static_cast<unsigned char>(length[0])) || length[0] == '.' || length[0] == '-'))
    return -1;
  size_t unit = 0;
  const double value = std::stod(length, &unit);
  const std::string name = length.substr(unit);
  const struct {
    const char* Unit;
    double Px;
  } units[] = {{"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96 / 72.0}, {"pc", 16}, {"px", 1}};
  for (const auto& u : units)
    if (name == u.Unit) return value * u.Px;
  return -1;
}

// The frames of a flat ODT document's body that hold a picture, in document order (in
// table cells too): their sizes in pixels at 96 per inch.
struct TOfficeFrame {
  double WidthPx = 0, HeightPx = 0;
  // The pixels of the picture the frame holds, when LibreOffice wrote it as a PNG; 0 x 0
  // for a frame it shows empty (an image element without data) or holding another kind.
  int32_t ImageWidth = 0, ImageHeight = 0;
};

// The sides a PNG's header states, from the first 24 bytes of its base64 text (the
// signature, the IHDR chunk's length and type, then width and height, big-endian); 0 x 0
// for text that does not start so.
inline TOfficeFrame OfficePngSidesOf(const std::string& base64, size_t at) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int held = 0;
  for (; at < base64.size() && bytes.size() < 24; ++at) {
    if (std::isspace(static_cast<unsigned char>(base64[at]))) continue;
    const size_t digit = digits.find(base64[at]);
    if (digit == std::string::npos) break;
    bits = (bits << 6) | static_cast<uint32_t>(digit);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> held));
    }
  }
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), bytes.begin())) return {};
  const auto side = [&bytes](size_t from) {
    return static_cast<int32_t>(uint32_t{bytes[from]} << 24 | uint32_t{bytes[from + 1]} << 16 |
                                uint32_t{bytes[from + 2]} << 8 | bytes[from + 3]);
  };
  TOfficeFrame sides;
  sides.ImageWidth = side(16);
  sides.ImageHeight = side(20);
  return sides;
}

// The size of the drawing element whose start tag begins at `at`.
inline TOfficeFrame OfficeDrawingSizeAt(const std::string& fodt, size_t at) {
  const std::string tag = fodt.substr(at, fodt.find('>', at) - at);
  const auto attribute = [&tag](const std::string& name) {
    const size_t found = tag.find(" " + name + "=\"");
    if (found == std::string::npos) return std::string();
    const size_t from = found + name.size() + 3;
    return tag.substr(from, tag.find('"', from) - from);
  };
  return {OfficeLengthPx(attribute("svg:width")), OfficeLengthPx(attribute("svg:height"))};
}

// The frames holding a picture that start in [from, to) of a flat ODT document.
inline std::vector<TOfficeFrame> OfficeFramesIn(const std::string& fodt, size_t from, size_t to) {
  std::vector<TOfficeFrame> frames;
  static const std::string frame = "<draw:frame ", frameEnd = "</draw:frame>";
  for (size_t at = fodt.find(frame, from); at < to && at != std::string::npos; at = fodt.find(frame, at + 1)) {
    const size_t end = fodt.find(frameEnd, at);
    if (end == std::string::npos || NextOfficeImage(fodt.substr(at, end - at), 0) == std::string::npos) continue;
    TOfficeFrame found = OfficeDrawingSizeAt(fodt, at);
    static const std::string data = "<office:binary-data>";
    if (const size_t bytes = fodt.find(data, at); bytes < end) {
      const TOfficeFrame image = OfficePngSidesOf(fodt, bytes + data.size());
      found.ImageWidth = image.ImageWidth;
      found.ImageHeight = image.ImageHeight;
    }
    frames.push_back(found);
  }
  return frames;
}

inline std::vector<TOfficeFrame> OfficeFramesOf(const std::string& fodt) {
  const size_t body = fodt.find("<office:body");
  return body == std::string::npos ? std::vector<TOfficeFrame>() : OfficeFramesIn(fodt, body, std::string::npos);
}

// The frames holding a picture inside the body's drawing groups (draw:g, groups in them
// included), in document order.
inline std::vector<TOfficeFrame> OfficeGroupFramesOf(const std::string& fodt) {
  std::vector<TOfficeFrame> frames;
  static const std::string group = "<draw:g ", groupEnd = "</draw:g>";
  const size_t body = fodt.find("<office:body");
  for (size_t at = body == std::string::npos ? body : fodt.find(group, body); at != std::string::npos;) {
    // The end of this group, past the groups it holds.
    size_t end = at + group.size();
    for (int depth = 1; depth > 0 && end != std::string::npos;) {
      const size_t inner = fodt.find(group, end), close = fodt.find(groupEnd, end);
      if (close == std::string::npos) return frames;
      depth += inner < close ? 1 : -1;
      end = (inner < close ? inner + group.size() : close + groupEnd.size());
    }
    const std::vector<TOfficeFrame> held = OfficeFramesIn(fodt, at, end);
    frames.insert(frames.end(), held.begin(), held.end());
    at = fodt.find(group, end);
  }
  return frames;
}

// The sizes of the body's custom shapes (LibreOffice reads a rectangle shape as one), in
// document order.
inline std::vector<TOfficeFrame> OfficeCustomShapesOf(const std::string& fodt) {
  std::vector<TOfficeFrame> shapes;
  static const std::string shape = "<draw:custom-shape ";
  const size_t body = fodt.find("<office:body");
  for (size_t at = body == std::string::npos ? body : fodt.find(shape, body); at != std::string::npos;
       at = fodt.find(shape, at + 1))
    shapes.push_back(OfficeDrawingSizeAt(fodt, at));
  return shapes;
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
