// The budget of one RTF parse: an allowance plus a share of the input, under a ceiling,
// and the imports that would build far more than their size says refused within it: the
// tables become paragraphs of their text, the pictures are left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "imaging/png/PngHostileFiles.h"
#include "imaging/png/PngWork.h"
#include "platform/base/BesideTestProgram.h"
#include "platform/base/LittleEndian.h"
#include "platform/graphics/Metafile.h"
#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPPictureSamples.h"
#include "richtext/interchange/RPRTFBudget.h"
#include "richtext/interchange/RPRTFImportFixture.h"
#include "xml/XmlAllocationMeter.h"

namespace {

constexpr int64_t kMiB = int64_t{1} << 20;

TEST(RPRTFBudget, AllowancePlusAShareOfTheInputUnderTheCeiling) {
  const TRPRTFLimits limits{.TableCellAllowance = 100,
                            .InputBytesPerTableCell = 4,
                            .MaxImportTableCells = 1000,
                            .PicturePixelAllowance = 50,
                            .PicturePixelsPerInputByte = 3,
                            .MaxImportPicturePixels = 500,
                            .ShapeImagePixelAllowance = 40,
                            .ShapeImagePixelsPerInputByte = 2,
                            .MaxShapeImagePixels = 300,
                            .AddedTextStyleAllowance = 2,
                            .InputBytesPerAddedTextStyle = 50,
                            .MaxAddedTextStyles = 9};
  struct TCase {
    int64_t InputBytes, Cells, Pixels, ShapePixels, TextStyles;
  } cases[] = {
      {-1, 100, 50, 40, 2},                   // a stream that cannot tell its size: the allowances
      {0, 100, 50, 40, 2},                    //
      {400, 200, 500, 300, 9},                // 100 + 400/4 cells; the rest at the ceilings
      {100, 125, 350, 240, 4},                //
      {int64_t{1} << 62, 1000, 500, 300, 9},  // the ceilings, without overflow
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.InputBytes);
    TRPRTFBudget budget;
    budget.Start(limits, c.InputBytes);
    EXPECT_EQ(budget.TableCellsLeft(), c.Cells);
    EXPECT_EQ(budget.PicturePixelsLeft(), c.Pixels);
    EXPECT_EQ(budget.ShapeImagePixelsLeft(), c.ShapePixels);
    EXPECT_EQ(budget.AddedTextStylesLeft(), c.TextStyles);
    EXPECT_FALSE(budget.SpendShapeImagePixels(c.ShapePixels + 1));
    EXPECT_TRUE(budget.SpendShapeImagePixels(c.ShapePixels));
    EXPECT_FALSE(budget.SpendShapeImagePixels(1));
    for (int64_t i = 0; i < c.TextStyles; ++i) EXPECT_TRUE(budget.SpendAddedTextStyle());
    EXPECT_FALSE(budget.SpendAddedTextStyle());
    EXPECT_EQ(budget.AddedTextStylesLeft(), 0);
    EXPECT_TRUE(budget.SpendTableCells(c.Cells));
    // Cells that do not fit take nothing: what is left may still be spent.
    EXPECT_FALSE(budget.SpendTableCells(1));
    EXPECT_EQ(budget.TableCellsLeft(), 0);
    EXPECT_TRUE(budget.SpendTableCells(0));
    // A picture that does not fit takes nothing; one left out gives back what it took.
    EXPECT_FALSE(budget.SpendPicturePixels(c.Pixels + 1));
    EXPECT_TRUE(budget.SpendPicturePixels(c.Pixels));
    EXPECT_FALSE(budget.SpendPicturePixels(1));
    budget.ReturnPicturePixels(c.Pixels);
    EXPECT_EQ(budget.PicturePixelsLeft(), c.Pixels);
  }
}

void PutBE32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// A PNG that declares 20000 x 20000 RGB pixels and carries 64 bytes of image data: no
// zlib stream of 64 bytes inflates to the 1.2 GB its rows take. CRCs are left 0; the
// import refuses the picture before any chunk is checked.
std::string HugePngWithLittleData() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutBE32(png, 13);
  png += "IHDR";
  PutBE32(png, 20000);          // width
  PutBE32(png, 20000);          // height
  png += '\x08';                // bit depth
  png += '\x02';                // colour type: RGB
  png += std::string(3, '\0');  // compression, filter, interlace
  PutBE32(png, 0);              // CRC
  PutBE32(png, 64);
  png += "IDAT";
  png += std::string("\x78\x01", 2) + std::string(62, '\0');
  PutBE32(png, 0);
  PutBE32(png, 0);
  png += "IEND";
  PutBE32(png, 0);
  return png;
}

// An 8-bit run-length bitmap of 20000 x 20000 pixels whose data codes one run of 4.
std::string HugeRle8Dib() {
  std::string dib(40, '\0');
  auto put32 = [&](size_t at, uint32_t v) { StoreLE32(reinterpret_cast<uint8_t*>(dib.data()) + at, v); };
  put32(0, 40);     // header bytes
  put32(4, 20000);  // width
  put32(8, 20000);  // height, bottom-up
  dib[12] = 1;      // planes
  dib[14] = 8;      // bits per pixel
  put32(16, 1);     // BI_RLE8
  put32(32, 2);     // two colours
  dib += std::string("\0\0\0\0\xff\xff\xff\0", 8);
  dib += std::string("\x04\x01\0\x01", 4);  // a run of 4 of colour 1, end of bitmap
  return dib;
}

// An enhanced metafile of a 1000-pixel reference device on 264 mm (about 96 per inch)
// whose frame is frame x frame in 0.01 mm, holding a stretched-bitmap record of the
// run-length bitmap above when given one.
std::string EnhancedMetafile(int32_t frame, bool withBitmap) {
  std::string records;
  auto put = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  if (withBitmap) {
    const std::string dib = HugeRle8Dib();  // 40 header bytes, 8 of colours, 4 of runs
    put(records, 81);                       // STRETCHDIBITS
    put(records, 80 + static_cast<uint32_t>(dib.size()));
    // bounds, destination, source, header offset and bytes, rows offset and bytes,
    // usage, operation, destination size
    for (uint32_t v :
         {0u, 0u, 99u, 99u, 0u, 0u, 0u, 0u, 20000u, 20000u, 80u, 48u, 128u, 4u, 0u, 0x00CC0020u, 100u, 100u})
      put(records, v);
    records += dib;
  }
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) put(records, v);  // EOF
  std::string emf;
  put(emf, 1);
  put(emf, 88);
  for (uint32_t v : {0u,
                     0u,
                     99u,
                     99u,
                     0u,
                     0u,
                     uint32_t(frame),
                     uint32_t(frame),
                     0x464D4520u,
                     0x10000u,
                     88u + uint32_t(records.size()),
                     withBitmap ? 3u : 2u,
                     1u,
                     0u,
                     0u,
                     0u,
                     1000u,
                     1000u,
                     264u,
                     264u})
    put(emf, v);
  return emf + records;
}

// Imports rtf into an empty document under an allocation meter: the result, what the
// document holds then, and the peak of the bytes alive.
struct TMeteredImport {
  TRPRTFErrorCode Code;
  std::string Content;
  int64_t PeakBytes;
  int64_t TablesAsParagraphs;
};

TMeteredImport ImportMetered(const std::string& rtf) {
  TImportFixture fixture;
  TAllocationMeter meter;
  const TRPRTFErrorCode code = fixture.Import(rtf);
  return {code, fixture.Dump(fixture.Data()), meter.PeakLiveBytes(), fixture.Props.Folds().TablesAsParagraphs};
}

// The dump line of the invalid picture that stands for a picture left out, starting a
// paragraph or continuing it.
std::string LeftOutPicture(bool startsParagraph) {
  TImportFixture fixture;
  const TGraphic& invalid = *fixture.Style.GetInvalidPicture();
  return "pict " + std::to_string(invalid.Width()) + "x" + std::to_string(invalid.Height()) + " p=0 " +
         (startsParagraph ? "N" : "C") + "\n";
}

TEST(RPRTFBudget, BlowUpsFromSmallInputsAreRefusedWithinTheBudget) {
  // One row definition of 1000 cells, then rows that reuse it: 1000 cells per 10 bytes.
  std::string sameRows = "{\\rtf1\\trowd";
  for (int k = 1; k <= 1000; ++k) sameRows += "\\cellx" + std::to_string(k * 10);
  while (sameRows.size() < 20000) sameRows += "\\intbl\\row";
  sameRows += "}";
  // Rows of three cells whose boundaries move by a twip each, almost a megabyte of them:
  // the grid grows by columns every other row, and its positions are what the budget
  // refuses, long before their cells would fill memory.
  std::string shiftedRows = "{\\rtf1";
  int64_t shiftedCells = 0;
  for (int r = 0; shiftedRows.size() < 985000; ++r) {
    shiftedRows += "\\trowd";
    for (int k = 1; k <= 3; ++k) shiftedRows += "\\cellx" + std::to_string(k * 1000 + r);
    shiftedRows += "\\intbl x\\cell x\\cell x\\cell\\row";
    shiftedCells += 3;
  }
  shiftedRows += "}";
  std::string pngs = "{\\rtf1";
  for (int i = 0; i < 4; ++i) pngs += "{\\pict\\pngblip " + PictureHexDigits(HugePngWithLittleData()) + "}";
  pngs += "}";
  // The same as rectangles' fill pictures, which are admitted alike; and as ellipses' fill
  // pictures, which show no fill picture and are not read.
  const auto filledShapes = [](const char* shapeType) {
    std::string rtf = "{\\rtf1";
    for (int i = 0; i < 4; ++i)
      rtf += "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv " + std::string(shapeType) +
             "}}{\\sp{\\sn fillType}{\\sv 3}}{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip " +
             PictureHexDigits(HugePngWithLittleData()) + "}}}}}";
    return rtf + "}";
  };
  const std::string filledRectangles = filledShapes("1"), filledEllipses = filledShapes("3");
  const std::string rle = "{\\rtf1{\\pict\\dibitmap0 " + PictureHexDigits(HugeRle8Dib()) + "}}";
  // A metafile kept as a metafile: a bitmap record of the run-length bitmap.
  const std::string metafileRle = "{\\rtf1{\\pict\\emfblip " + PictureHexDigits(EnhancedMetafile(2540, true)) + "}}";

  // A table over the budget becomes paragraphs of the text its cells hold (the empty rows
  // hold none; the shifted rows fill tables of the most cells there may be, until the
  // table that does not fit: every cell's text stays); a picture over it is left out, and
  // the invalid picture stands in its place.
  const std::string leftOut = LeftOutPicture(true);
  const std::string leftOutAfter = LeftOutPicture(false);
  const struct {
    const char* Name;
    const std::string& Rtf;
    TRPRTFErrorCode Code;
    std::string Content;
    // Cells of text "x" whose text stays (the content is then not compared), and the
    // tables read as paragraphs.
    int64_t KeptCells;
    int64_t TablesAsParagraphs;
  } cases[] = {
      {"same rows", sameRows, rtf_ec_OK, "", 0, 1},
      {"shifted rows", shiftedRows, rtf_ec_OK, "", shiftedCells, 1},
      {"PNGs", pngs, rtf_ec_OK, leftOut + leftOutAfter + leftOutAfter + leftOutAfter, 0, 0},
      {"PNGs filling rectangles", filledRectangles, rtf_ec_OK, leftOut + leftOutAfter + leftOutAfter + leftOutAfter, 0,
       0},
      {"PNGs filling ellipses", filledEllipses, rtf_ec_OK, "", 0, 0},
      {"RLE", rle, rtf_ec_OK, leftOut, 0, 0},
      {"RLE in a metafile", metafileRle, rtf_ec_OK, leftOut, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TMeteredImport result = ImportMetered(c.Rtf);
    EXPECT_EQ(result.Code, c.Code);
    if (c.KeptCells > 0) {
      EXPECT_EQ(OccurrencesOf(result.Content, " 'x'\n"), c.KeptCells);
    } else {
      EXPECT_EQ(result.Content, c.Content);
    }
    EXPECT_EQ(result.TablesAsParagraphs, c.TablesAsParagraphs);
    EXPECT_LT(result.PeakBytes, 64 * kMiB);
  }
}

// Two flat pictures of 4000 x 4000 pixels between lines of text, and a small one after
// them: the first fits in what the document's size allows, the second does not and is
// left out, the small one fits still. The text is all there.
TEST(RPRTFBudget, APictureOverTheBudgetIsLeftOutAndTheRestStays) {
  const TBytes flatRows(static_cast<size_t>(4000) * (1 + 4000), 0);  // each row: filter None, then black
  const TBytes flat = PngFile(
      {ChunkBytes("IHDR", IhdrData(4000, 4000, 8, 0)), ChunkBytes("IDAT", Deflated(flatRows)), ChunkBytes("IEND", {})});
  const std::string flatHex = PictureHexDigits(std::string(flat.begin(), flat.end()));
  const std::string rtf = "{\\rtf1 first\\par{\\pict\\pngblip " + flatHex + "}\\par second\\par{\\pict\\pngblip " +
                          flatHex + "}\\par third\\par{\\pict\\dibitmap0 " + DibHex(2, 3) + "}\\par}";
  TImportFixture fixture;
  ASSERT_EQ(fixture.Import(rtf), rtf_ec_OK);
  EXPECT_EQ(fixture.Dump(fixture.Data()),
            "text s=0 p=0 N 'first'\n"
            "pict 4000x4000 p=0 N\n"
            "text s=0 p=0 N 'second'\n" +
                LeftOutPicture(true) +
                "text s=0 p=0 N 'third'\n"
                "pict 2x3 p=0 N\n");
}

// PNGs whose header the import once read in the wrong place, or whose mend once
// overflowed or inflated gigabytes, embedded in a picture and read through an
// INCLUDEPICTURE field from a file: the header the decoder reads (behind an untrusted
// chunk the mend drops) is admitted with the decoder's limits and charged to the budget
// before anything is decoded, so each is left out having inflated and prepared nothing,
// within 50 MiB: the invalid picture stands for it at its own size, as for a picture
// refused for its size.
TEST(RPRTFBudget, PngsAreAdmittedByTheHeaderTheDecoderReadsOnEveryPath) {
  const std::filesystem::path base = BesideTestProgram("budget-field-pictures");
  std::filesystem::create_directories(base);
  const std::string leftOut = LeftOutPicture(true);
  const struct {
    const char* Name;
    TBytes Png;
  } cases[] = {
      {"a header of 2^31 - 1 square behind an untrusted tEXt", OverflowingHeaderPng(0)},
      {"the same, interlaced", OverflowingHeaderPng(1)},
      {"8000 x 8000 whole behind an untrusted tEXt", LargeImageBehindTextPng(8000)},
      {"2^31 - 1 x 1000 over 1 MiB of image data", ZeroFloodBehindWrongHeaderPng(kLargestPngSidePx, 1000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream((base / "picture.png").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.Png.data()), static_cast<std::streamsize>(c.Png.size()));
    const std::string embedded =
        "{\\rtf1{\\pict\\pngblip " + PictureHexDigits(std::string(c.Png.begin(), c.Png.end())) + "}\\par}";
    const std::string field = "{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"picture.png\"}{\\fldrslt}}\\par}";
    for (const bool fromField : {false, true}) {
      SCOPED_TRACE(fromField ? "from a field's file" : "embedded");
      TImportFixture fixture;
      fixture.Props.BasePath = base.string() + "/";
      fixture.Props.AllowFieldPictureFiles = true;
      const TPngWorkTally before = PngWorkOnThisThread();
      TAllocationMeter meter;
      ASSERT_EQ(fixture.Import(fromField ? field : embedded), rtf_ec_OK);
      const TPngWorkTally after = PngWorkOnThisThread();
      EXPECT_EQ(after.InflatedBytes, before.InflatedBytes);
      EXPECT_EQ(after.PreparedBytes, before.PreparedBytes);
      EXPECT_LT(meter.PeakLiveBytes(), 50 * kMiB);
      if (!fromField) {
        EXPECT_EQ(fixture.Dump(fixture.Data()), leftOut);
      }
    }
  }
  std::filesystem::remove_all(base);
}

// The metafiles among data's pictures, and the pictures that are no metafile.
std::pair<int64_t, int64_t> MetafilePictures(const TCustomRPData& data) {
  std::pair<int64_t, int64_t> counts;
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(i)))
      ++(dynamic_cast<const TMetafile*>(picture->Image.get()) ? counts.first : counts.second);
  return counts;
}

// A metafile holds no pixels: it is drawn where it is shown, and an export draws it
// within what its own bytes admit (TMetafile::RasterSizeAt) and its own total. So
// documents of simple drawings keep every picture whatever size the drawings state, a
// hundred bytes stated 5 metres square too (LibreOffice shows them all), in either
// format of metafile and in a shape picture; the hostile documents above stay refused.
TEST(RPRTFBudget, DrawingsOfAFewBytesKeepEveryPictureWhateverSizeTheyState) {
  namespace fs = std::filesystem;
  const fs::path folder = BesideTestProgram("drawings-peer");
  fs::create_directories(folder);
  const struct {
    const char* File;
    std::string Rtf;
    int64_t Drawings;
  } cases[] = {
      {"a4-drawings.rtf", DrawingsRtf(30, 21000, 29700, 11906, 16838), 30},
      {"metre-drawings.rtf", DrawingsRtf(200, 100000, 100000, 11906, 11906), 200},
      {"2m-drawings.rtf", DrawingsRtf(3, 200000, 200000, 2000, 2000), 3},
      {"3m-drawings.rtf", DrawingsRtf(3, 300000, 300000, 2000, 2000), 3},
      {"5m-drawings.rtf", DrawingsRtf(3, 500000, 500000, 2000, 2000), 3},
      {"5m-shape-drawings.rtf", DrawingsRtf(3, 500000, 500000, 2000, 2000, true), 3},
  };
  std::vector<fs::path> files;
  for (const auto& c : cases) {
    files.push_back(folder / c.File);
    WritePeerFile(files.back(), c.Rtf);
  }
  const TOfficePictureCounts office = OfficePictureCounts(files, "drawings-peer-cache");
  ASSERT_EQ(office.Error, "");
  EXPECT_LT(cases[0].Rtf.size(), 9000u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TImportFixture fixture;
    ASSERT_EQ(fixture.Import(c.Rtf), rtf_ec_OK);
    EXPECT_EQ(MetafilePictures(fixture.Data()), std::make_pair(c.Drawings, int64_t{0}));
    EXPECT_EQ(office.Count.at(c.File), c.Drawings);
  }
  // An enhanced metafile of a hundred bytes whose frame is 20 metres square.
  TImportFixture frame;
  ASSERT_EQ(frame.Import("{\\rtf1{\\pict\\emfblip " + PictureHexDigits(EnhancedMetafile(2'000'000, false)) + "}}"),
            rtf_ec_OK);
  EXPECT_EQ(MetafilePictures(frame.Data()), std::make_pair(int64_t{1}, int64_t{0}));
}

// Shapes of a metafile of 108 bytes stated 2 metres square (1000 of them in 270 KB):
// each is kept, and the metafiles the parse draws to tell a shape's images apart stay
// within its budget (four megapixels each, in 20 MP and 64 pixels a byte; drawing one for
// every shape allocates 13 GB). A repeat in a shape's text box is still one picture.
TEST(RPRTFBudget, MetafilesInShapesAreDrawnWithinTheBudget) {
  const std::string tiny = PictureHexDigits(TEmfBuilder().Bytes(200000, 200000));
  const auto shape = [&tiny](bool repeated) {
    const std::string picture = "{\\pict\\emfblip " + tiny + "}";
    return "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " + picture + "}}" +
           (repeated ? "{\\shptxt " + picture + "}" : "") + "}}\\par\n";
  };
  const auto imported = [&](int n) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < n; ++i) rtf += shape(false);
    TImportFixture fixture;
    const TAllocationMeter meter;
    EXPECT_EQ(fixture.Import(rtf + "}"), rtf_ec_OK);
    EXPECT_EQ(MetafilePictures(fixture.Data()), std::make_pair(int64_t{n}, int64_t{0}));
    return meter.AllocatedBytes();
  };
  EXPECT_LT(imported(1000), 512 * kMiB);
  TImportFixture repeat;
  ASSERT_EQ(repeat.Import("{\\rtf1 " + shape(true) + "}"), rtf_ec_OK);
  EXPECT_EQ(MetafilePictures(repeat.Data()), std::make_pair(int64_t{1}, int64_t{0}));
}

TEST(RPRTFBudget, TablesWithinTheBudgetImport) {
  // 300 rows of 10 cells, each cell with its own text: far inside.
  std::string rtf = "{\\rtf1";
  for (int r = 0; r < 300; ++r) {
    rtf += "\\trowd";
    for (int k = 1; k <= 10; ++k) rtf += "\\cellx" + std::to_string(k * 500);
    for (int k = 1; k <= 10; ++k) rtf += "\\intbl c\\cell";
    rtf += "\\row";
  }
  rtf += "}";
  TImportFixture fixture;
  ASSERT_EQ(fixture.Import(rtf), rtf_ec_OK);
  EXPECT_NE(fixture.Dump(fixture.Data()).find("table 300x10"), std::string::npos);
}

}  // namespace
