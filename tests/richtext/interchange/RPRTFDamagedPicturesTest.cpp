// A document with one picture whose data does not decode keeps every paragraph: the
// picture stands as the style sheet's invalid picture at the size the document states
// for it, or, where only what follows its image data is damaged (the CRC of a PNG's
// IEND), shows its image. Each damage in a paragraph, a table cell, a cell of a nested
// table and a header, imported as a program imports a document; beside it what
// LibreOffice makes of the same files (one headless run, cached).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPPictureSamples.h"
#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/interchange/RPRTFPicturePeer.h"

namespace {

namespace fs = std::filesystem;

// The picture every case damages: a 143 x 107 gradient written by PIL.
std::vector<uint8_t> UndamagedPng(const fs::path& dir) {
  const fs::path file = dir / "good.png";
  if (!RunPicturePeer({"image", "PNG", "143", "107", file.string()})) return {};
  return ReadBytesOf(file.string());
}

// What a case shows in the picture's place: the picture's own image, the invalid picture,
// or the alternative of a shape picture; at width x height.
enum TDamagedShows { ShowsOwnImage, ShowsInvalidPicture, ShowsAlternative };

struct TDamageCase {
  const char* Name;
  std::string Picture;  // the picture group, or groups
  TDamagedShows Shows;
  int32_t Width, Height;
  // What LibreOffice 7.4 shows in the picture's place: a frame of this size (0 x 0: none);
  // -1 when it opens no document with such a picture at all.
  int32_t OfficeWidth, OfficeHeight;
};

// 200 x 120 pixels.
constexpr char kDamagedGoals[] = "\\picwgoal3000\\pichgoal1800";

std::vector<TDamageCase> DamageCases(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> badIendCrc = png;
  badIendCrc.back() ^= 0xFF;  // the last byte of the file is the last of IEND's CRC
  const std::vector<uint8_t> half(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2));
  std::vector<uint8_t> garbage(40);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  const auto group = [](const std::string& words, const std::vector<uint8_t>& data) {
    return "{\\pict" + words + "\r\n" + HexOf(data) + "}";
  };
  const std::string alternative = group("\\dibitmap0", [] {
    std::vector<uint8_t> dib;
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(30, 20);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
    dib.assign(bytes + 14, bytes + stream.Size());
    return dib;
  }());
  return {
      {"a PNG whose IEND has a wrong CRC", group("\\pngblip" + std::string(kDamagedGoals), badIendCrc), ShowsOwnImage,
       200, 120, 200, 120},
      {"the same without goals", group("\\pngblip", badIendCrc), ShowsOwnImage, 143, 107, 143, 107},
      {"PNG data marked as JPEG", group("\\jpegblip" + std::string(kDamagedGoals), png), ShowsInvalidPicture, 200, 120,
       200, 120},
      {"half a PNG", group("\\pngblip" + std::string(kDamagedGoals), half), ShowsInvalidPicture, 200, 120, 200, 120},
      // LibreOffice leaves no frame where a picture has no data.
      {"an empty PNG picture with goals", "{\\pict\\pngblip" + std::string(kDamagedGoals) + "}", ShowsInvalidPicture,
       200, 120, 0, 0},
      {"40 bytes of garbage as a Windows metafile",
       group("\\wmetafile8\\picw2540\\pich1270" + std::string(kDamagedGoals), garbage), ShowsInvalidPicture, 200, 120,
       -1, -1},
      // Without goals a metafile states its size in 0.01 mm: 25.4 x 12.7 mm.
      {"that garbage without goals", group("\\wmetafile8\\picw2540\\pich1270", garbage), ShowsInvalidPicture, 96, 48,
       -1, -1},
      // A damaged shape picture leaves its place to its alternative, a picture that
      // shows; LibreOffice shows a frame of the shape picture's size.
      {"half a PNG as a shape picture",
       "{\\*\\shppict" + group("\\pngblip" + std::string(kDamagedGoals), half) + "}{\\nonshppict" + alternative + "}",
       ShowsAlternative, 30, 20, 200, 120},
  };
}

// Where a case's picture stands, between "Before the picture" and "After the picture".
enum TDamagedPlace { DamagedInParagraph, DamagedInCell, DamagedInNestedCell, DamagedInHeader };

std::string DamagedDocument(const std::string& picture, TDamagedPlace place) {
  const std::string body = "Before the picture\\par " + picture + "\\par After the picture";
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\r\n";
  switch (place) {
    case DamagedInParagraph:
      return rtf + body + "\\par}";
    case DamagedInCell:
      return rtf + "\\trowd\\cellx6000\\pard\\intbl " + body + "\\cell\\row\\pard Body\\par}";
    case DamagedInNestedCell:
      return rtf + "\\trowd\\cellx8000\\pard\\intbl Outer\\par\\pard\\intbl\\itap2 " + body +
             "\\nestcell{\\*\\nesttableprops\\trowd\\cellx6000\\nestrow}{\\nonesttables\\par}"
             "\\pard\\intbl\\itap1\\cell\\row\\pard Body\\par}";
    case DamagedInHeader:
      return rtf + "{\\header\\pard " + body + "\\par}\\pard Body\\par}";
  }
  return rtf + "}";
}

// The picture items of a document and the documents of its cells, in order.
void CollectDamagedPictures(const TCustomRPData& data, std::vector<const TRPGraphicItemInfo*>& pictures) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(i))) pictures.push_back(picture);
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i)))
      for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
        for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
          if (const TRPTableCellData* cell = table->Rows().GetCell(r, c)) CollectDamagedPictures(*cell, pictures);
  }
}

// A document's text with its cells', paragraphs on lines of their own.
std::string TextWithCells(const TCustomRPData& data) {
  std::string text = TImportFixture::PlainText(data);
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i)))
      for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
        for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
          if (const TRPTableCellData* cell = table->Rows().GetCell(r, c)) text += "\n" + TextWithCells(*cell);
  return text;
}

TRgbImage GraphicPixels(const TGraphic& graphic) {
  TBitmap bitmap;
  bitmap.Assign(&graphic);
  return BitmapPixels(bitmap);
}

}  // namespace

TEST(RPRTFDamagedPictures, KeepTheDocumentWholeInAParagraphACellANestedCellAndAHeader) {
  const fs::path dir = BesideTestProgram("rtf-damaged-pictures");
  fs::create_directories(dir);
  const std::vector<uint8_t> png = UndamagedPng(dir);
  ASSERT_FALSE(png.empty());
  const TRgbImage pngPixels = PeerPixels((dir / "good.png").string(), (dir / "good").string());
  for (const TDamageCase& c : DamageCases(png)) {
    for (const TDamagedPlace place : {DamagedInParagraph, DamagedInCell, DamagedInNestedCell, DamagedInHeader}) {
      SCOPED_TRACE(std::string(c.Name) + ", place " + std::to_string(place));
      TImportFixture f;
      f.Props.SetHeaderFooters(&f.Header, &f.Footer);
      ASSERT_EQ(f.Import(DamagedDocument(c.Picture, place)), rtf_ec_OK);
      const TCustomRPData& holder = place == DamagedInHeader ? static_cast<const TCustomRPData&>(f.Header) : f.Data();
      const std::string text = TextWithCells(holder);
      EXPECT_NE(text.find("Before the picture\n\nAfter the picture"), std::string::npos) << text;
      if (place != DamagedInParagraph) {
        EXPECT_NE(TextWithCells(f.Data()).find("Body"), std::string::npos);
      }
      std::vector<const TRPGraphicItemInfo*> pictures;
      CollectDamagedPictures(holder, pictures);
      ASSERT_EQ(pictures.size(), 1u);
      const TRPGraphicItemInfo& picture = *pictures[0];
      EXPECT_EQ(picture.GetImageWidth(nullptr), c.Width);
      EXPECT_EQ(picture.GetImageHeight(nullptr), c.Height);
      ASSERT_NE(picture.Image, nullptr);
      const TRgbImage shown = GraphicPixels(*picture.Image);
      if (c.Shows == ShowsInvalidPicture) {
        EXPECT_EQ(MaxChannelDifference(shown, GraphicPixels(*f.Style.GetInvalidPicture())), 0);
      }
      if (c.Shows == ShowsOwnImage) {
        EXPECT_EQ(MaxChannelDifference(shown, pngPixels), 0) << "as PIL decodes it";
      }
    }
  }
}

// LibreOffice opens each of these documents (but those of a damaged metafile) with both
// paragraphs; where it shows a frame in the picture's place, it has the size ours shows,
// but for the shape picture, whose alternative ours shows instead.
TEST(RPRTFDamagedPictures, LibreOfficeKeepsTheSameParagraphsAndTheSameSizes) {
  const fs::path dir = BesideTestProgram("rtf-damaged-pictures");
  fs::create_directories(dir);
  const std::vector<uint8_t> png = UndamagedPng(dir);
  ASSERT_FALSE(png.empty());
  const std::vector<TDamageCase> cases = DamageCases(png);
  std::vector<fs::path> files;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].OfficeWidth < 0) continue;
    files.push_back(dir / ("damaged" + std::to_string(i) + ".rtf"));
    WritePeerFile(files.back(), DamagedDocument(cases[i].Picture, DamagedInParagraph));
  }
  const TOfficeFlatOdts office = OfficeFlatOdts(files, "rtf-damaged-pictures-peer-cache");
  ASSERT_EQ(office.Error, "");
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].OfficeWidth < 0) continue;
    SCOPED_TRACE(cases[i].Name);
    const std::string& fodt = office.Text.at("damaged" + std::to_string(i) + ".rtf");
    EXPECT_NE(fodt.find("Before the picture"), std::string::npos);
    EXPECT_NE(fodt.find("After the picture"), std::string::npos);
    const std::vector<TOfficeFrame> frames = OfficeFramesOf(fodt);
    ASSERT_EQ(frames.size(), cases[i].OfficeWidth > 0 ? 1u : 0u);
    if (frames.empty()) continue;
    EXPECT_LT(std::abs(frames[0].WidthPx - cases[i].OfficeWidth), 0.5) << frames[0].WidthPx;
    EXPECT_LT(std::abs(frames[0].HeightPx - cases[i].OfficeHeight), 0.5) << frames[0].HeightPx;
  }
}
