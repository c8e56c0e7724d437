// RTF pictures show as their makers meant, beside what LibreOffice 7.4 makes of the same
// documents and of our RTF of them (one headless run for the whole suite, cached): crops
// that add room (negative), cut nothing, leave a sliver or cut past the whole, on each
// side, scaled and not; PNG files with one chunk's CRC wrong, or all of them. Each row
// gives the size here and LibreOffice's, and where they differ, why. Our RTF of every
// document reads back at the same sizes here, and LibreOffice reads it at them too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/RPExportTestData.h"
#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/interchange/RPRTFPicturePeer.h"
#include "unicode/UniSystem.h"

namespace {

namespace fs = std::filesystem;

// A row of a table: a picture group, the size it shows at here (worked out by hand),
// the size LibreOffice gives its frame, and why that differs (nullptr: it does not, to
// within a pixel, LibreOffice keeping fractions of one).
struct TIntentCase {
  std::string Name;
  std::string Picture;
  int32_t Width, Height;
  double OfficeWidth, OfficeHeight;
  const char* Difference = nullptr;
};

// --- Crops ---------------------------------------------------------------------------

// The least frame LibreOffice gives a picture of no width or height.
constexpr double kOfficeLeastWidthPx = 0.08, kOfficeLeastHeightPx = 1.55;

// LibreOffice takes the crops of an axis only when the axis is scaled (other than 100 %).
constexpr char kUnscaledCrops[] = "LibreOffice takes an axis's crops only when the axis is scaled";
constexpr char kSliver[] =
    "a sliver shows a pixel here, as a goal under a pixel does; LibreOffice a frame 0.08 wide or 1.55 high";
constexpr char kPastTheWhole[] =
    "crops past the whole show nothing of the axis here; LibreOffice gives a frame of a negative size or a sliver";

// The kinds of crop tried on each side of a picture whose goals are 200 x 120 pixels (3000
// x 1800 twips): the twips cropped off a left or right side, off a top or bottom side.
struct TCropKind {
  const char* Name;
  int32_t WidthSideTwips, HeightSideTwips;
};
constexpr TCropKind kCropKinds[] = {
    {"room of 20 pixels", -300, -300},
    {"no crop", 0, 0},
    {"all but a twip", 2999, 1799},
    {"past the whole", 4000, 2000},
};

struct TCropSide {
  const char* Word;
  bool Width;  // a left or right side
};
constexpr TCropSide kCropSides[] = {{"piccropl", true}, {"piccropt", false}, {"piccropr", true}, {"piccropb", false}};

// What a side of kind leaves of an axis of basePx at scale: its pixels here, and what
// LibreOffice shows for a scaled axis.
struct TCroppedAxis {
  int32_t Px;
  double OfficePx;
  const char* Difference;
};
TCroppedAxis CroppedAxis(const TCropKind& kind, bool width, double basePx, double scale) {
  const int32_t twips = width ? kind.WidthSideTwips : kind.HeightSideTwips;
  const double leftPx = basePx - twips / 15.0;
  if (leftPx <= 0) {
    // LibreOffice: (goal - crops) x scale, taken as a length as it comes: a left or right
    // side shows -33.33 pixels, a top or bottom one 1.55.
    return {0, width ? -1000 * scale / 15.0 : kOfficeLeastHeightPx, kPastTheWhole};
  }
  if (leftPx < 1) return {1, width ? kOfficeLeastWidthPx : kOfficeLeastHeightPx, kSliver};
  return {static_cast<int32_t>(std::lround(leftPx * scale)), leftPx * scale, nullptr};
}

std::vector<TIntentCase> CropCases(const fs::path& dir) {
  std::vector<TIntentCase> cases;
  for (const bool scaled : {false, true}) {
    const double scaleX = scaled ? 0.5 : 1, scaleY = scaled ? 1.5 : 1;
    for (const TCropSide& side : kCropSides)
      for (const TCropKind& kind : kCropKinds) {
        TIntentCase c;
        c.Name = std::string(kind.Name) + " by \\" + side.Word + (scaled ? ", scaled" : "");
        const int32_t twips = side.Width ? kind.WidthSideTwips : kind.HeightSideTwips;
        c.Picture = PeerPictureGroup(dir.string(), "L.png",
                                     "\\picwgoal3000\\pichgoal1800\\" + std::string(side.Word) + std::to_string(twips) +
                                         (scaled ? "\\picscalex50\\picscaley150" : ""));
        const TCroppedAxis cropped =
            CroppedAxis(kind, side.Width, side.Width ? 200 : 120, side.Width ? scaleX : scaleY);
        const int32_t otherPx = side.Width ? static_cast<int32_t>(120 * scaleY) : static_cast<int32_t>(200 * scaleX);
        c.Width = side.Width ? cropped.Px : otherPx;
        c.Height = side.Width ? otherPx : cropped.Px;
        if (!scaled) {
          c.OfficeWidth = 200;
          c.OfficeHeight = 120;
          c.Difference = kind.WidthSideTwips == 0 ? nullptr : kUnscaledCrops;
        } else {
          c.OfficeWidth = side.Width ? cropped.OfficePx : otherPx;
          c.OfficeHeight = side.Width ? otherPx : cropped.OfficePx;
          c.Difference = cropped.Difference;
        }
        cases.push_back(c);
      }
  }
  // Without goals a crop is twips of the picture's own size (143 x 107): room of 20
  // pixels on the left and 10 below, at 50 %: 81.5 and 58.5 pixels, rounded to even.
  cases.push_back({"room without goals, scaled",
                   PeerPictureGroup(dir.string(), "L.png", "\\piccropl-300\\piccropb-150\\picscalex50\\picscaley50"),
                   82, 58, 81.5, 58.5});
  // Room on one side, a cut on the other: (200 + 20 - 40) x 50 %.
  cases.push_back(
      {"room on the left, a cut on the right, scaled",
       PeerPictureGroup(dir.string(), "L.png", "\\picwgoal3000\\pichgoal1800\\piccropl-300\\piccropr600\\picscalex50"),
       90, 120, 90, 120});
  return cases;
}

// --- PNG checksums -----------------------------------------------------------------------

// What a PNG with a wrong CRC shows here: its own image, or the invalid picture.
enum TChecksumShows { ShowsItsImage, ShowsTheInvalidPicture };

struct TChecksumCase {
  const char* Name;
  const char* File;    // chunked.png or palette.png
  const char* Chunk;   // the type of the chunk whose CRC is wrong ("" for every chunk)
  int32_t Occurrence;  // of that type, from 0
  bool DamageData;     // a byte of its data changed, its CRC left as it was
  TChecksumShows Shows;
};

// LibreOffice (libpng) sizes each of these by its header as we do, and shows the image
// of a wrong ancillary CRC; it shows nothing for a wrong IHDR or PLTE CRC and the rows
// before the chunk for a wrong IDAT CRC, where PIL, which checks no IDAT CRC, shows them
// all. A wrong IHDR CRC shows the image here because the image data prove the header
// whole (they inflate to exactly its rows); nothing proves a palette.
constexpr TChecksumCase kChecksumCases[] = {
    {"sound", "chunked.png", nullptr, 0, false, ShowsItsImage},
    {"IHDR", "chunked.png", "IHDR", 0, false, ShowsItsImage},
    {"tEXt before the image data", "chunked.png", "tEXt", 0, false, ShowsItsImage},
    {"the first of two IDAT", "chunked.png", "IDAT", 0, false, ShowsItsImage},
    {"the second of two IDAT", "chunked.png", "IDAT", 1, false, ShowsItsImage},
    {"tIME after the image data", "chunked.png", "tIME", 0, false, ShowsItsImage},
    {"IEND", "chunked.png", "IEND", 0, false, ShowsItsImage},
    {"every chunk", "chunked.png", "", 0, false, ShowsItsImage},
    {"the first IDAT with a byte of its data changed", "chunked.png", "IDAT", 0, true, ShowsTheInvalidPicture},
    {"PLTE", "palette.png", "PLTE", 0, false, ShowsTheInvalidPicture},
    {"IDAT of a palette image", "palette.png", "IDAT", 0, false, ShowsItsImage},
};

// The file's bytes with the CRC of the chunk (every chunk for "") made wrong, or a byte of
// its data changed.
std::vector<uint8_t> WithWrongChecksum(std::vector<uint8_t> png, const TChecksumCase& c) {
  if (!c.Chunk) return png;
  size_t at = 8;  // past the signature
  int32_t seen = 0;
  while (at + 12 <= png.size()) {
    const uint32_t length =
        uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3];
    const std::string type(png.begin() + static_cast<ptrdiff_t>(at + 4), png.begin() + static_cast<ptrdiff_t>(at + 8));
    const size_t crcAt = at + 8 + length;
    if (std::string(c.Chunk).empty() || (type == c.Chunk && seen++ == c.Occurrence)) {
      if (c.DamageData)
        png[at + 8 + length / 2] ^= 0x10;
      else
        png[crcAt] ^= 0x5A;
    }
    at = crcAt + 4;
  }
  return png;
}

constexpr char kChecksumGoals[] = "\\picwgoal3000\\pichgoal1800";

// --- The documents -----------------------------------------------------------------------

std::string PictureDocument(const std::vector<TIntentCase>& cases) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\r\n";
  for (const TIntentCase& c : cases) rtf += c.Name + ": " + c.Picture + "\\par\r\n";
  return rtf + "}";
}

void ExpectSizesHere(const std::vector<TIntentCase>& cases, const std::vector<const TRPGraphicItemInfo*>& pictures) {
  ASSERT_EQ(pictures.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(pictures[i]->GetImageWidth(nullptr), cases[i].Width);
    EXPECT_EQ(pictures[i]->GetImageHeight(nullptr), cases[i].Height);
  }
}

// LibreOffice's frames of the document (asOurs: of our RTF, which it reads at our sizes
// to within half a pixel, an axis that shows nothing at its least; else of the document,
// at each row's own sizes within a pixel).
void ExpectOfficeSizes(const std::vector<TIntentCase>& cases, const std::string& fodt, bool asOurs) {
  const std::vector<TOfficeFrame> frames = OfficeFramesOf(fodt);
  ASSERT_EQ(frames.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name + (cases[i].Difference ? std::string(" (") + cases[i].Difference + ")" : ""));
    const double width = asOurs ? std::max<double>(cases[i].Width, kOfficeLeastWidthPx) : cases[i].OfficeWidth;
    const double height = asOurs ? std::max<double>(cases[i].Height, kOfficeLeastHeightPx) : cases[i].OfficeHeight;
    const double within = asOurs ? 0.5 : 1.0;
    EXPECT_LE(std::abs(frames[i].WidthPx - width), within) << frames[i].WidthPx;
    EXPECT_LE(std::abs(frames[i].HeightPx - height), within) << frames[i].HeightPx;
  }
}

std::vector<TIntentCase> ChecksumCases(const fs::path& dir) {
  std::vector<TIntentCase> cases;
  for (const bool goals : {false, true})
    for (const TChecksumCase& c : kChecksumCases) {
      const std::vector<uint8_t> png = WithWrongChecksum(ReadBytesOf((dir / c.File).string()), c);
      const std::string words = std::string("\\pngblip") + (goals ? kChecksumGoals : "");
      const int32_t width = goals ? 200 : 109, height = goals ? 120 : 83;
      cases.push_back({std::string(c.Name) + (goals ? ", with goals" : ""),
                       "{\\pict" + words + "\r\n" + HexOf(png) + "}", width, height, double(width), double(height)});
    }
  return cases;
}

// The suite's documents, our RTF of each, and what LibreOffice reads from all of them,
// converted in one run; made once for the suite.
struct TIntentSuite {
  fs::path Dir;
  std::string Error;  // a peer that failed
  std::vector<TIntentCase> Crops, Checksums;
  std::string CropRtf, ChecksumRtf, CropExport, ChecksumExport;
  TOfficeFlatOdts Office;
  TRgbImage ChunkedPixels, PalettePixels;
};

const TIntentSuite& IntentSuite() {
  static const TIntentSuite suite = [] {
    TIntentSuite s;
    s.Dir = BesideTestProgram("rtf-picture-intent");
    fs::create_directories(s.Dir);
    const std::string dir = s.Dir.string();
    if (!MakePeerPictureFiles(dir, {{"L.png", "PNG", 143, 107}}) ||
        !RunPicturePeer({"chunked", "109", "83", dir + "/chunked.png"}) ||
        !RunPicturePeer({"palette", "109", "83", dir + "/palette.png"})) {
      s.Error = "the picture peer failed";
      return s;
    }
    s.ChunkedPixels = PeerPixels(dir + "/chunked.png", dir + "/chunked");
    s.PalettePixels = PeerPixels(dir + "/palette.png", dir + "/palette");
    s.Crops = CropCases(s.Dir);
    s.Checksums = ChecksumCases(s.Dir);
    s.CropRtf = PictureDocument(s.Crops);
    s.ChecksumRtf = PictureDocument(s.Checksums);
    s.CropExport = TImportedView(s.CropRtf).Rtf();
    s.ChecksumExport = TImportedView(s.ChecksumRtf).Rtf();
    const std::map<std::string, const std::string*> files = {{"crops.rtf", &s.CropRtf},
                                                             {"crops-ours.rtf", &s.CropExport},
                                                             {"checksums.rtf", &s.ChecksumRtf},
                                                             {"checksums-ours.rtf", &s.ChecksumExport}};
    std::vector<fs::path> paths;
    for (const auto& [name, text] : files) {
      paths.push_back(s.Dir / name);
      WritePeerFile(paths.back(), *text);
    }
    s.Office = OfficeFlatOdts(paths, "rtf-picture-intent-peer-cache");
    return s;
  }();
  return suite;
}

}  // namespace

TEST(RPRTFPictureIntent, CropsAddRoomLeaveSliversOrNothingOnEachSideScaledOrNotHereAndInLibreOffice) {
  const TIntentSuite& suite = IntentSuite();
  ASSERT_EQ(suite.Error, "");
  TImportedView view(suite.CropRtf);
  ASSERT_EQ(view.Result, rtf_ec_OK);
  {
    SCOPED_TRACE("read");
    ExpectSizesHere(suite.Crops, view.Pictures());
  }
  TImportedView back(suite.CropExport);
  ASSERT_EQ(back.Result, rtf_ec_OK);
  {
    SCOPED_TRACE("our RTF read back");
    ExpectSizesHere(suite.Crops, back.Pictures());
    // The same part shows, room and all: no side moves by a tenth of a shown pixel.
    const std::vector<const TRPGraphicItemInfo*> read = view.Pictures(), readBack = back.Pictures();
    for (size_t i = 0; i < std::min(read.size(), readBack.size()); ++i) {
      SCOPED_TRACE(suite.Crops[i].Name);
      const TRPPictureCrop a = read[i]->Crop, b = readBack[i]->Crop;
      const auto sidePx = [](int32_t shownPx, int32_t shownParts, int32_t parts) {
        return shownParts > 0 ? static_cast<double>(shownPx) * parts / shownParts : 0.0;
      };
      const int32_t w = suite.Crops[i].Width, h = suite.Crops[i].Height;
      EXPECT_LT(std::abs(sidePx(w, a.ShownWidthParts(), a.Left) - sidePx(w, b.ShownWidthParts(), b.Left)), 0.1);
      EXPECT_LT(std::abs(sidePx(w, a.ShownWidthParts(), a.Right) - sidePx(w, b.ShownWidthParts(), b.Right)), 0.1);
      EXPECT_LT(std::abs(sidePx(h, a.ShownHeightParts(), a.Top) - sidePx(h, b.ShownHeightParts(), b.Top)), 0.1);
      EXPECT_LT(std::abs(sidePx(h, a.ShownHeightParts(), a.Bottom) - sidePx(h, b.ShownHeightParts(), b.Bottom)), 0.1);
      // An axis that shows nothing keeps its crop's proportion.
      if (a.ShownWidthParts() == 0) {
        EXPECT_NEAR(a.Left * 1.0 / (a.Left + a.Right), b.Left * 1.0 / (b.Left + b.Right), 1e-3);
      }
      if (a.ShownHeightParts() == 0) {
        EXPECT_NEAR(a.Top * 1.0 / (a.Top + a.Bottom), b.Top * 1.0 / (b.Top + b.Bottom), 1e-3);
      }
    }
  }
  {
    // The HTML export takes each picture, room and crops that leave nothing included.
    TRPHTMLExportParams params;
    params.Path = Utf8ToWide((suite.Dir / "crops.html").string());
    const std::string html = view.Html(0, false, params);
    EXPECT_EQ(OccurrencesOf(html, "<img "), static_cast<int64_t>(suite.Crops.size()));
  }
  ASSERT_EQ(suite.Office.Error, "");
  {
    SCOPED_TRACE("LibreOffice, the document");
    ExpectOfficeSizes(suite.Crops, suite.Office.Text.at("crops.rtf"), false);
  }
  {
    SCOPED_TRACE("LibreOffice, our RTF");
    ExpectOfficeSizes(suite.Crops, suite.Office.Text.at("crops-ours.rtf"), true);
  }
}

TEST(RPRTFPictureIntent, APngWithAWrongChecksumShowsItsImageWhereItsDataProveWholeHereAndInLibreOffice) {
  const TIntentSuite& suite = IntentSuite();
  ASSERT_EQ(suite.Error, "");
  TImportedView view(suite.ChecksumRtf);
  ASSERT_EQ(view.Result, rtf_ec_OK);
  const std::vector<const TRPGraphicItemInfo*> pictures = view.Pictures();
  {
    SCOPED_TRACE("read");
    ExpectSizesHere(suite.Checksums, pictures);
  }
  ASSERT_EQ(pictures.size(), 2 * std::size(kChecksumCases));
  const auto pixelsOf = [](const TGraphic& graphic) {
    TBitmap bitmap;
    bitmap.Assign(&graphic);
    return BitmapPixels(bitmap);
  };
  const TRgbImage invalid = pixelsOf(*view.Style.GetInvalidPicture());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const TChecksumCase& c = kChecksumCases[i % std::size(kChecksumCases)];
    SCOPED_TRACE(suite.Checksums[i].Name);
    ASSERT_NE(pictures[i]->Image, nullptr);
    const TRgbImage shown = pixelsOf(*pictures[i]->Image);
    if (c.Shows == ShowsTheInvalidPicture) {
      EXPECT_EQ(MaxChannelDifference(shown, invalid), 0);
    } else {
      const TRgbImage& own = std::string(c.File) == "palette.png" ? suite.PalettePixels : suite.ChunkedPixels;
      EXPECT_EQ(MaxChannelDifference(shown, own), 0) << "as PIL decodes the sound file";
    }
  }
  TImportedView back(suite.ChecksumExport);
  ASSERT_EQ(back.Result, rtf_ec_OK);
  {
    SCOPED_TRACE("our RTF read back");
    ExpectSizesHere(suite.Checksums, back.Pictures());
  }
  ASSERT_EQ(suite.Office.Error, "");
  {
    SCOPED_TRACE("LibreOffice, the document");
    ExpectOfficeSizes(suite.Checksums, suite.Office.Text.at("checksums.rtf"), false);
  }
  {
    SCOPED_TRACE("LibreOffice, our RTF");
    ExpectOfficeSizes(suite.Checksums, suite.Office.Text.at("checksums-ours.rtf"), true);
  }
}
