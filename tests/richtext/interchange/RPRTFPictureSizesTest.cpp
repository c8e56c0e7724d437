// The size an RTF document gives a picture: its goal size (\picwgoal, \pichgoal) on each
// axis that has one, its own size on the others, times its scale (\picscalex,
// \picscaley); \picw and \pich say nothing of it. PNG, JPEG and bitmap pictures,
// landscape and portrait, stretched and shrunk, in shape pictures and table cells, against
// the sizes LibreOffice gives the same file (one headless run, cached); then what the RTF
// export writes of them reads back at the same sizes, here and in LibreOffice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/RPExportTestData.h"
#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPRTFPicturePeer.h"
#include "richtext/table/RPTableItem.h"

namespace {

namespace fs = std::filesystem;

// The pictures of the cases, made by PIL: a landscape and a portrait gradient in each
// format, and a wider one.
constexpr std::initializer_list<TPeerPictureFile> kPictureFiles = {
    {"L.png", "PNG", 143, 107}, {"W.png", "PNG", 240, 160}, {"L.jpg", "JPEG", 143, 107},
    {"P.jpg", "JPEG", 84, 136}, {"L.bmp", "BMP", 143, 107}, {"P.bmp", "BMP", 84, 136},
};

// Where a case's picture stands: in a paragraph, as a shape picture with another picture
// as its alternative, or in a table's cell.
enum TPlace { InParagraph, InShape, InCell };

struct TSizeCase {
  const char* Name;
  const char* File;
  std::string Words;  // the picture's control words
  TPlace Place;
  int32_t Width, Height;  // the size it shows at, worked out by hand
};

const TSizeCase kSizeCases[] = {
    // 143 x 107 shown at 189 x 141, 177 x 132 and, turned to portrait, 113 x 189.
    {"JPEG goals larger", "L.jpg", "\\picwgoal2835\\pichgoal2115", InParagraph, 189, 141},
    {"JPEG goals a little larger", "L.jpg", "\\picwgoal2655\\pichgoal1980", InParagraph, 177, 132},
    {"JPEG goals portrait", "L.jpg", "\\picwgoal1695\\pichgoal2835", InParagraph, 113, 189},
    {"JPEG portrait, goals smaller", "P.jpg", "\\picwgoal810\\pichgoal1305", InParagraph, 54, 87},
    {"PNG goals larger", "W.png", "\\picwgoal4800\\pichgoal3195", InParagraph, 320, 213},
    {"PNG without goals", "L.png", "", InParagraph, 143, 107},
    // 214.5 and 53.5 rounded to even.
    {"PNG scaled without goals", "L.png", "\\picscalex150\\picscaley50", InParagraph, 214, 54},
    {"JPEG goals scaled", "L.jpg", "\\picwgoal2835\\pichgoal2115\\picscalex50\\picscaley200", InParagraph, 94, 282},
    {"JPEG portrait scaled", "P.jpg", "\\picscalex50\\picscaley50", InParagraph, 42, 68},
    {"JPEG width goal alone", "L.jpg", "\\picwgoal2835", InParagraph, 189, 107},
    {"PNG height goal alone", "L.png", "\\pichgoal2040", InParagraph, 143, 136},
    // \picw and \pich as a word processor writes them for PNG: hundredths of a millimetre.
    {"PNG stated in millimetres", "L.png", "\\picw3784\\pich2831", InParagraph, 143, 107},
    {"bitmap goals larger", "L.bmp", "\\picwgoal2835\\pichgoal2115", InParagraph, 189, 141},
    {"bitmap without goals", "L.bmp", "", InParagraph, 143, 107},
    {"bitmap portrait, goals scaled", "P.bmp", "\\picwgoal1260\\pichgoal2040\\picscalex75\\picscaley75", InParagraph,
     63, 102},
    {"JPEG shape picture", "L.jpg", "\\picwgoal2835\\pichgoal2115", InShape, 189, 141},
    {"PNG in a cell", "L.png", "\\picwgoal1260\\pichgoal2040", InCell, 84, 136},
    // Room of 10 pixels added on the left, at 50 %: (84 + 10) x 50 %; 20 added above a
    // shape picture: (141 + 20) x 50 %, 80.5 to even.
    {"PNG in a cell with room", "L.png", "\\picwgoal1260\\pichgoal2040\\piccropl-150\\picscalex50", InCell, 47, 136},
    {"JPEG shape picture with room", "L.jpg", "\\picwgoal2835\\pichgoal2115\\piccropt-300\\picscaley50", InShape, 189,
     80},
};

// A document of every case, a paragraph each (a cell's in a table of its own).
std::string SizesDocument(const fs::path& dir) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\r\n";
  for (const TSizeCase& c : kSizeCases) {
    const std::string picture = PeerPictureGroup(dir.string(), c.File, c.Words);
    switch (c.Place) {
      case InParagraph:
        rtf += std::string(c.Name) + ": " + picture + "\\par\r\n";
        break;
      case InShape:
        rtf += std::string(c.Name) + ": {\\*\\shppict" + picture + "}{\\nonshppict" +
               PeerPictureGroup(dir.string(), "P.bmp", "") + "}\\par\r\n";
        break;
      case InCell:
        rtf += "\\trowd\\cellx6000\\pard\\intbl " + std::string(c.Name) + ": " + picture + "\\cell\\row\\pard\r\n";
        break;
    }
  }
  return rtf + "}";
}

// The sizes the document's pictures show at, in document order, table cells too.
void CollectPictureSizes(const TCustomRPData& data, std::vector<TSize>& sizes) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = data.GetItem(i);
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(item))
      sizes.push_back({picture->GetImageWidth(nullptr), picture->GetImageHeight(nullptr)});
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(item)) {
      const TRPTableRows& rows = table->Rows();
      for (int32_t r = 0; r < rows.GetRowCount(); ++r)
        for (int32_t c = 0; c < rows.GetColCount(); ++c)
          if (const TRPTableCellData* cell = rows.GetCell(r, c)) CollectPictureSizes(*cell, sizes);
    }
  }
}

std::vector<TSize> PictureSizesOf(TImportedView& view) {
  std::vector<TSize> sizes;
  CollectPictureSizes(view.Data(), sizes);
  return sizes;
}

// Each case's size against sizes (ours: exactly; LibreOffice's, which keeps fractions of
// a pixel: within one).
void ExpectCaseSizes(const std::vector<TSize>& sizes) {
  ASSERT_EQ(sizes.size(), std::size(kSizeCases));
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(kSizeCases[i].Name);
    EXPECT_EQ(sizes[i].cx, kSizeCases[i].Width);
    EXPECT_EQ(sizes[i].cy, kSizeCases[i].Height);
  }
}
void ExpectCaseSizes(const std::vector<TOfficeFrame>& frames) {
  ASSERT_EQ(frames.size(), std::size(kSizeCases));
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(kSizeCases[i].Name);
    EXPECT_LE(std::abs(frames[i].WidthPx - kSizeCases[i].Width), 1.0) << frames[i].WidthPx;
    EXPECT_LE(std::abs(frames[i].HeightPx - kSizeCases[i].Height), 1.0) << frames[i].HeightPx;
  }
}

}  // namespace

TEST(RPRTFPictureSizes, PicturesShowAtTheSizesTheDocumentGivesAsLibreOfficeShowsThemAndReadBackAtThem) {
  const fs::path dir = BesideTestProgram("rtf-picture-sizes");
  fs::create_directories(dir);
  ASSERT_TRUE(MakePeerPictureFiles(dir.string(), kPictureFiles));
  const std::string document = SizesDocument(dir);
  TImportedView view(document);
  ASSERT_EQ(view.Result, rtf_ec_OK);
  {
    SCOPED_TRACE("read");
    ExpectCaseSizes(PictureSizesOf(view));
  }

  const std::string exported = view.Rtf();
  TImportedView back(exported);
  ASSERT_EQ(back.Result, rtf_ec_OK);
  {
    SCOPED_TRACE("written and read back");
    ExpectCaseSizes(PictureSizesOf(back));
  }

  WritePeerFile(dir / "sizes.rtf", document);
  WritePeerFile(dir / "exported.rtf", exported);
  const TOfficeFlatOdts office =
      OfficeFlatOdts({dir / "sizes.rtf", dir / "exported.rtf"}, "rtf-picture-sizes-peer-cache");
  ASSERT_EQ(office.Error, "");
  {
    SCOPED_TRACE("LibreOffice, the document");
    ExpectCaseSizes(OfficeFramesOf(office.Text.at("sizes.rtf")));
  }
  {
    SCOPED_TRACE("LibreOffice, the export");
    ExpectCaseSizes(OfficeFramesOf(office.Text.at("exported.rtf")));
  }
}

// A device-dependent bitmap (\wbitmap, whose \picw and \pich are its pixels) follows the
// same rule; LibreOffice shows no such picture, so the sizes are the test's own.
TEST(RPRTFPictureSizes, DeviceDependentBitmapsShowAtTheirGoalSizesTimesTheirScales) {
  // 16 x 8 pixels at 1 bit, 2 bytes a row: stripes.
  std::string bits;
  for (int row = 0; row < 8; ++row) bits += "aa55";
  const struct {
    const char* Words;
    int32_t Width, Height;
  } cases[] = {{"", 16, 8},
               {"\\picwgoal480\\pichgoal240", 32, 16},
               {"\\picwgoal480\\pichgoal240\\picscalex50\\picscaley300", 16, 48},
               {"\\picscalex200", 32, 8},
               {"\\pichgoal360", 16, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Words);
    TImportedView view("{\\rtf1 {\\pict\\wbitmap0\\picw16\\pich8\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2" +
                       std::string(c.Words) + " " + bits + "}\\par}");
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const std::vector<TSize> sizes = PictureSizesOf(view);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].cx, c.Width);
    EXPECT_EQ(sizes[0].cy, c.Height);
  }
}

// Values that are none a picture can take are passed over, as readers pass an invalid
// value over rather than take it as 0: a scale of 0 or below, a goal of no length or past
// the 32-bit range. A negative crop adds room on its side (the others count as well); crops
// that leave nothing of an axis show none of it, and a sliver shows a pixel, as a goal
// under a pixel does. No side is longer than the import's cap.
TEST(RPRTFPictureSizes, InvalidValuesArePassedOverAndTheShownSizeIsCapped) {
  std::string bits;
  for (int row = 0; row < 8; ++row) bits += "aa55";
  const struct {
    const char* Words;
    int32_t Width, Height;
    bool Cropped;
  } cases[] = {
      {"\\picscalex0\\picscaley0", 16, 8, false},
      {"\\picscalex-50\\picscaley-200", 16, 8, false},
      {"\\picwgoal480\\pichgoal240\\picscalex0", 32, 16, false},
      {"\\picwgoal-480\\pichgoal240", 16, 16, false},
      {"\\picwgoal5\\pichgoal7", 1, 1, false},
      {"\\picwgoal2147483648\\pichgoal2147483648", 16, 8, false},
      {"\\picwgoal2147483647\\pichgoal240", RPRTFMaxPixels, 16, false},
      {"\\picscalex2000000000", RPRTFMaxPixels, 8, false},
      {"\\picwgoal480\\pichgoal240\\piccropl-30\\piccropt60", 34, 12, true},
      {"\\picwgoal480\\pichgoal240\\piccropl300\\piccropr300\\piccropt60", 0, 12, true},
      {"\\picwgoal480\\pichgoal240\\piccropl239\\piccropr240", 1, 16, true},
      {"\\picwgoal480\\pichgoal240\\piccropt-2000000000", 32, 1616, true},  // room of 100 sides
      {"\\picwgoal480\\pichgoal240\\piccropl120\\piccropb60", 24, 12, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Words);
    TImportedView view("{\\rtf1 {\\pict\\wbitmap0\\picw16\\pich8\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2" +
                       std::string(c.Words) + " " + bits + "}\\par}");
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const TRPGraphicItemInfo* picture = view.Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImageWidth(nullptr), c.Width);
    EXPECT_EQ(picture->GetImageHeight(nullptr), c.Height);
    EXPECT_EQ(!picture->Crop.Empty(), c.Cropped);
  }
}
