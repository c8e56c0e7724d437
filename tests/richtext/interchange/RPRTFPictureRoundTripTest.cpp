// Every picture an RTF document shows reads back at the same size, and shows the same
// part of itself, from the RTF we write of it: here, and in LibreOffice (one headless
// run, cached). PNG, JPEG, bitmap, Windows and enhanced metafile pictures at their own
// size, at goal sizes on both axes and on one, scaled, cropped, and metafiles stated
// metres wide and shown a hundred pixels wide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "richtext/interchange/RPExportTestData.h"
#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPPictureSamples.h"
#include "richtext/interchange/RPRTFPicturePeer.h"

namespace {

namespace fs = std::filesystem;

// PIL's gradients, and a 72-dpi icon (which a reader that sizes a picture by its file's
// resolution shows at 43 x 43).
constexpr std::initializer_list<TPeerPictureFile> kRoundTripPictures = {
    {"L.png", "PNG", 143, 107},
    {"icon.png", "PNG", 32, 32, 72},
    {"L.jpg", "JPEG", 143, 107},
    {"L.bmp", "BMP", 143, 107},
};

struct TRoundTripCase {
  const char* Name;
  std::string Picture;    // the picture group
  int32_t Width, Height;  // the size it shows at, worked out by hand
};

std::string MetafilePicture(const std::string& kind, const std::vector<uint8_t>& bytes, const std::string& words) {
  return "{\\pict" + kind + words + "\r\n" + HexOf(bytes) + "}";
}

// An enhanced metafile framed sideMm0 x sideMm0 hundredths of a millimetre, a blue square.
std::vector<uint8_t> FramedEmf(int32_t side) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, 0xFF0000, 0});  // CREATEBRUSHINDIRECT slot 1, solid blue
  emf.Rec(37, {1});                  // SELECTOBJECT
  emf.Rec(43, {0, 0, 48, 48});       // RECTANGLE
  return emf.Bytes(side, side);
}

std::vector<TRoundTripCase> RoundTripCases(const fs::path& dir) {
  const std::vector<uint8_t> wmf = SampleWmf(), emf = SampleEmf();
  const auto png = [&](const std::string& words) { return PeerPictureGroup(dir.string(), "L.png", words); };
  const auto jpeg = [&](const std::string& words) { return PeerPictureGroup(dir.string(), "L.jpg", words); };
  const auto dib = [&](const std::string& words) { return PeerPictureGroup(dir.string(), "L.bmp", words); };
  const auto wmf8 = [&](const std::string& words) { return MetafilePicture("\\wmetafile8", wmf, words); };
  const auto emfBlip = [&](const std::string& words) { return MetafilePicture("\\emfblip", emf, words); };
  return {
      {"PNG at its own size", png(""), 143, 107},
      {"PNG at goals", png("\\picwgoal2835\\pichgoal2115"), 189, 141},
      {"PNG with a width goal", png("\\picwgoal2835"), 189, 107},
      {"PNG scaled", png("\\picscalex150\\picscaley50"), 214, 54},  // 214.5 to even
      // Goals of 200 x 120 pixels, 20 pixels cut off the left and right, 10 off the top
      // and bottom, at 50 %.
      {"PNG cropped and scaled",
       png("\\picwgoal3000\\pichgoal1800\\piccropl300\\piccropt150\\piccropr300"
           "\\piccropb150\\picscalex50\\picscaley50"),
       80, 50},
      {"a 72-dpi PNG icon at its own size", PeerPictureGroup(dir.string(), "icon.png", ""), 32, 32},
      {"JPEG at its own size", jpeg(""), 143, 107},
      {"JPEG at portrait goals", jpeg("\\picwgoal1695\\pichgoal2835"), 113, 189},
      {"JPEG cropped on one axis", jpeg("\\picwgoal2145\\pichgoal1605\\piccropl300\\piccropr150"), 113, 107},
      {"bitmap at its own size", dib(""), 143, 107},
      {"bitmap with a height goal", dib("\\pichgoal2040"), 143, 136},
      // Without goals a crop cuts the picture's own size: 107 - 20 pixels, doubled.
      {"bitmap cropped without goals and scaled", dib("\\piccropt150\\piccropb150\\picscaley200"), 143, 174},
      // 50 x 25 mm are 188.98 x 94.49 pixels, scaled before they are rounded.
      {"Windows metafile at its own size", wmf8("\\picw5000\\pich2500"), 189, 94},
      {"Windows metafile scaled", wmf8("\\picw5000\\pich2500\\picscalex50\\picscaley200"), 94, 189},
      {"Windows metafile stated 20 m and shown 100 pixels",
       wmf8("\\picw2000000\\pich2000000\\picwgoal1500\\pichgoal1500"), 100, 100},
      {"Windows metafile of 1034 x 568 pixels shown 151 x 151",
       wmf8("\\picw27358\\pich15028\\picwgoal2265\\pichgoal2265"), 151, 151},
      {"Windows metafile cropped", wmf8("\\picw5000\\pich2500\\picwgoal2835\\pichgoal1410\\piccropl300\\piccropr300"),
       149, 94},
      {"enhanced metafile at its own size", emfBlip(""), 96, 48},
      {"enhanced metafile at goals", emfBlip("\\picwgoal2160\\pichgoal720"), 144, 48},
      {"enhanced metafile with a height goal", emfBlip("\\pichgoal1440"), 96, 96},
      {"enhanced metafile scaled", emfBlip("\\picscalex50\\picscaley150"), 48, 72},
      {"enhanced metafile cropped", emfBlip("\\picwgoal1440\\pichgoal720\\piccropl240"), 80, 48},
      {"enhanced metafile framed 20 m and shown 100 pixels",
       MetafilePicture("\\emfblip", FramedEmf(2'000'000), "\\picwgoal1500\\pichgoal1500"), 100, 100},
  };
}

std::string RoundTripDocument(const std::vector<TRoundTripCase>& cases) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\r\n";
  for (const TRoundTripCase& c : cases) rtf += std::string(c.Name) + ": " + c.Picture + "\\par\r\n";
  return rtf + "}";
}

void ExpectRoundTripSizes(const std::vector<TRoundTripCase>& cases,
                          const std::vector<const TRPGraphicItemInfo*>& pictures) {
  ASSERT_EQ(pictures.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(pictures[i]->GetImageWidth(nullptr), cases[i].Width);
    EXPECT_EQ(pictures[i]->GetImageHeight(nullptr), cases[i].Height);
  }
}

}  // namespace

TEST(RPRTFPictureRoundTrip, OurRtfReadsBackAtTheSameSizesAndCropsHereAndInLibreOffice) {
  const fs::path dir = BesideTestProgram("rtf-picture-round-trip");
  fs::create_directories(dir);
  ASSERT_TRUE(MakePeerPictureFiles(dir.string(), kRoundTripPictures));
  const std::vector<TRoundTripCase> cases = RoundTripCases(dir);
  TImportedView view(RoundTripDocument(cases));
  ASSERT_EQ(view.Result, rtf_ec_OK);
  const std::vector<const TRPGraphicItemInfo*> read = view.Pictures();
  {
    SCOPED_TRACE("read");
    ExpectRoundTripSizes(cases, read);
  }

  const std::string exported = view.Rtf();
  // Every size is a goal; a cropped axis states its goal at twice the size, at 50 %.
  for (size_t at = exported.find("\\picscale"); at != std::string::npos; at = exported.find("\\picscale", at + 1))
    EXPECT_TRUE(exported.substr(at + 10, 3) == "50\\" || exported.substr(at + 10, 3) == "50 ")
        << exported.substr(at, 14);
  TImportedView back(exported);
  ASSERT_EQ(back.Result, rtf_ec_OK);
  const std::vector<const TRPGraphicItemInfo*> readBack = back.Pictures();
  {
    SCOPED_TRACE("written and read back");
    ExpectRoundTripSizes(cases, readBack);
    // The same part shows: no edge of it moves by a tenth of a shown pixel (the crops go
    // out in whole twips).
    for (size_t i = 0; i < std::min(read.size(), readBack.size()); ++i) {
      SCOPED_TRACE(cases[i].Name);
      const TRPPictureCrop a = read[i]->Crop, b = readBack[i]->Crop;
      const double wholeWidthPx = static_cast<double>(cases[i].Width) * TRPPictureCrop::WholeSide / a.ShownWidthParts();
      const double wholeHeightPx =
          static_cast<double>(cases[i].Height) * TRPPictureCrop::WholeSide / a.ShownHeightParts();
      for (const auto& [one, other, wholePx] :
           {std::tuple{a.Left, b.Left, wholeWidthPx}, std::tuple{a.Right, b.Right, wholeWidthPx},
            std::tuple{a.Top, b.Top, wholeHeightPx}, std::tuple{a.Bottom, b.Bottom, wholeHeightPx}})
        EXPECT_LT(std::abs(one - other) * wholePx / TRPPictureCrop::WholeSide, 0.1);
    }
  }

  WritePeerFile(dir / "exported.rtf", exported);
  const TOfficeFlatOdts office = OfficeFlatOdts({dir / "exported.rtf"}, "rtf-picture-round-trip-peer-cache");
  ASSERT_EQ(office.Error, "");
  const std::vector<TOfficeFrame> frames = OfficeFramesOf(office.Text.at("exported.rtf"));
  SCOPED_TRACE("LibreOffice, our RTF");
  ASSERT_EQ(frames.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_LT(std::abs(frames[i].WidthPx - cases[i].Width), 0.5) << frames[i].WidthPx;
    EXPECT_LT(std::abs(frames[i].HeightPx - cases[i].Height), 0.5) << frames[i].HeightPx;
  }
}
