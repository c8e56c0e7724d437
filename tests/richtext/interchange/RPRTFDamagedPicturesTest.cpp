// A document with one picture whose data does not decode keeps every paragraph: the
// picture stands as the style sheet's invalid picture at the size the document states
// for it (its goals, else the size its data's header states), or, where its image is
// whole though the file around it is damaged (a PNG's IEND or IDAT with a wrong CRC),
// shows its image; a damaged picture frame repeated in its own text box shows once. Each
// damage in a paragraph, a table cell, a cell of a nested table and a header, imported as
// a program imports a document; beside it what LibreOffice makes of the same files (one
// headless run, cached).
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

// The picture most cases damage: a 143 x 107 gradient written by PIL; and the same as a
// JPEG and as a bitmap file.
std::vector<uint8_t> UndamagedPicture(const fs::path& dir, const char* format, const char* name) {
  const fs::path file = dir / name;
  if (!RunPicturePeer({"image", format, "143", "107", file.string()})) return {};
  return ReadBytesOf(file.string());
}
std::vector<uint8_t> UndamagedPng(const fs::path& dir) { return UndamagedPicture(dir, "PNG", "good.png"); }

// What a case shows in the picture's place: the picture's own image, the invalid picture,
// or the alternative of a shape picture; at width x height.
enum TDamagedShows { ShowsOwnImage, ShowsInvalidPicture, ShowsAlternative };

struct TDamageCase {
  const char* Name;
  std::string Picture;  // the picture group, or groups
  TDamagedShows Shows;
  int32_t Width, Height;
  // What LibreOffice 7.4 shows in the picture's place: a frame of this size (0 x 0: none);
  // -1 when it opens no document with such a picture at all, or gives its frame no size
  // to compare.
  int32_t OfficeWidth, OfficeHeight;
};

// 200 x 120 pixels.
constexpr char kDamagedGoals[] = "\\picwgoal3000\\pichgoal1800";

// The first half of bytes.
std::vector<uint8_t> HalfOf(const std::vector<uint8_t>& bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(bytes.size() / 2));
}

// An enhanced metafile whose header frames it 2884 x 2196 hundredths of a millimetre
// (109 x 83 pixels) and says it holds a second record, which is cut short.
std::vector<uint8_t> DamagedEmf() {
  std::vector<uint8_t> emf;
  const auto word = [&emf](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) emf.push_back(static_cast<uint8_t>(value >> shift));
  };
  for (const uint32_t value : {1u, 88u,                   // EMR_HEADER, its size
                               0u, 0u, 108u, 82u,         // bounds in device units
                               0u, 0u, 2884u, 2196u,      // frame in 0.01 mm
                               0x464D4520u, 0x10000u,     // " EMF", version
                               200u, 3u,                  // bytes, records
                               1u, 0u, 0u, 0u,            // handles (and a reserved word), no description,
                                                          // no palette
                               1024u, 768u, 320u, 240u})  // the device in pixels and in millimetres
    word(value);
  for (const uint32_t value : {0x52u, 100u}) word(value);  // a record of 100 bytes, cut short
  return emf;
}

// A picture frame (a shape of type 75) 60 x 45 pixels on the page whose picture property
// holds picture, repeated in its text box as writers do (or the text box holds textBox);
// its result holds result, if any.
std::string FrameWithTextBox(const std::string& picture, const std::string& result, std::string textBox = "") {
  if (textBox.empty()) textBox = picture;
  std::string shape =
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom675\\shpfhdr0\\shpbxcolumn\\shpbypara"
      "\\shpwr3\\shpz0\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv " +
      picture + "}}{\\shptxt \\pard\\plain " + textBox + "\\par}}";
  if (!result.empty()) shape += "{\\shprslt " + result + "}";
  return shape + "}";
}

// A drawing object, as Word writes a frame's result for readers of older RTF: nothing
// that shows here.
constexpr char kDrawingObject[] =
    "{\\*\\do\\dobxcolumn\\dobypara\\dodhgt8192\\dprect\\dpx0\\dpy0\\dpxsize900\\dpysize675\\dpfillpat0}";

// An embedded object whose result holds result, as Word writes a picture in a frame's
// text box.
std::string ObjectWithResult(const std::string& result) {
  return "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw900\\objh675{\\*\\objdata "
         "01050000020000000e0000005061696e742e506963747572650000000000000000000000000000}{\\result " +
         result + "}}";
}

std::vector<TDamageCase> DamageCases(const std::vector<uint8_t>& png, const std::vector<uint8_t>& jpeg,
                                     const std::vector<uint8_t>& bitmapFile) {
  std::vector<uint8_t> badIendCrc = png;
  badIendCrc.back() ^= 0xFF;  // the last byte of the file is the last of IEND's CRC
  // The first chunk after the signature and IHDR (8 + 25 bytes) of PIL's file is its
  // only IDAT: its CRC ends 4 bytes before IEND (12 bytes).
  std::vector<uint8_t> badIdatCrc = png;
  badIdatCrc[png.size() - 12 - 1] ^= 0xFF;
  const std::vector<uint8_t> half = HalfOf(png);
  // A bitmap file without its 14-byte file header, as RTF holds it, cut in half.
  const std::vector<uint8_t> halfDib = HalfOf(std::vector<uint8_t>(
      bitmapFile.begin() + static_cast<ptrdiff_t>(std::min<size_t>(14, bitmapFile.size())), bitmapFile.end()));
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
      // The image data whole, its CRC wrong: the data prove themselves (their zlib stream
      // ends where the rows do, its own checksum right).
      {"a PNG whose IDAT has a wrong CRC", group("\\pngblip", badIdatCrc), ShowsOwnImage, 143, 107, 143, 107},
      // Without goals a damaged picture takes the size its header states, as LibreOffice
      // does; scaled, that size scaled.
      {"half a PNG without goals", group("\\pngblip", half), ShowsInvalidPicture, 143, 107, 143, 107},
      {"half a PNG without goals at 40 %", group("\\pngblip\\picscalex40\\picscaley40", half), ShowsInvalidPicture, 57,
       43, 57, 43},
      {"half a JPEG without goals", group("\\jpegblip", HalfOf(jpeg)), ShowsInvalidPicture, 143, 107, 143, 107},
      {"half a bitmap without goals", group("\\dibitmap0", halfDib), ShowsInvalidPicture, 143, 107, 143, 107},
      // An enhanced metafile's header frames it though its records are damaged; LibreOffice
      // gives its frame no size (0.08 x 1.55 pixels), taking none from the header.
      {"a damaged enhanced metafile without goals", group("\\emfblip", DamagedEmf()), ShowsInvalidPicture, 109, 83, -1,
       -1},
      // A damaged picture frame repeated in its text box shows once, in each place: its
      // result when that shows a picture (LibreOffice: a frame of the shape's size), else
      // the invalid picture in the frame's rectangle, as LibreOffice shows it.
      {"half a PNG as a picture frame repeated in its text box",
       FrameWithTextBox(group("\\pngblip" + std::string(kDamagedGoals), half), alternative), ShowsAlternative, 30, 20,
       60, 45},
      {"the same without a result", FrameWithTextBox(group("\\pngblip" + std::string(kDamagedGoals), half), ""),
       ShowsInvalidPicture, 60, 45, 60, 45},
      {"the same with an empty result",
       FrameWithTextBox(group("\\pngblip" + std::string(kDamagedGoals), half), "\\pard"), ShowsInvalidPicture, 60, 45,
       60, 45},
      {"the same with a drawing object as its result",
       FrameWithTextBox(group("\\pngblip" + std::string(kDamagedGoals), half), kDrawingObject), ShowsInvalidPicture, 60,
       45, 60, 45},
      // Word's form: the text box shows the picture as an embedded object's result, and
      // the frame's result is a drawing object.
      {"the same in an object's result in the text box",
       FrameWithTextBox(group("\\pngblip" + std::string(kDamagedGoals), half), kDrawingObject,
                        ObjectWithResult(group("\\pngblip" + std::string(kDamagedGoals), half))),
       ShowsInvalidPicture, 60, 45, 60, 45},
      {"the same as a shape picture with an alternative in the object's result",
       FrameWithTextBox(group("\\pngblip" + std::string(kDamagedGoals), half), kDrawingObject,
                        ObjectWithResult("{\\*\\shppict" + group("\\pngblip" + std::string(kDamagedGoals), half) +
                                         "}{\\nonshppict" + alternative + "}")),
       ShowsAlternative, 30, 20, 60, 45},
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
  const std::vector<uint8_t> png = UndamagedPng(dir), jpeg = UndamagedPicture(dir, "JPEG", "good.jpg"),
                             bitmap = UndamagedPicture(dir, "BMP", "good.bmp");
  ASSERT_FALSE(png.empty() || jpeg.empty() || bitmap.empty());
  const TRgbImage pngPixels = PeerPixels((dir / "good.png").string(), (dir / "good").string());
  for (const TDamageCase& c : DamageCases(png, jpeg, bitmap)) {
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
  const std::vector<uint8_t> png = UndamagedPng(dir), jpeg = UndamagedPicture(dir, "JPEG", "good.jpg"),
                             bitmap = UndamagedPicture(dir, "BMP", "good.bmp");
  ASSERT_FALSE(png.empty() || jpeg.empty() || bitmap.empty());
  const std::vector<TDamageCase> cases = DamageCases(png, jpeg, bitmap);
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
