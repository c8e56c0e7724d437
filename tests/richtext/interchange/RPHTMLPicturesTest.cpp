// Pictures in HTML exports (RPHTMLPictures.h). Metafiles drawn at the size the page shows
// them, twice as sharp, within what their bytes admit, cropped ones as the part their crops
// leave; cropped pictures of pixels as their parts, PNGs as PNGs; every content saved once;
// one total for the export, past which a picture goes out as the placeholder with the text
// whole. Exports of documents imported from RTF, as programs make them:
// picture files, data: URIs, the clipboard's HTML; and the RTF and native saves of the same documents, which write each
// metafile's own bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "fb2/uBase64.h"
#include "imaging/png/PngCodec.h"
#include "imaging/png/PngTestFiles.h"
#include "platform/base/BesideTestProgram.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileHostile.h"
#include "richtext/interchange/RPExportClipboard.h"
#include "richtext/interchange/RPExportTestData.h"
#include "richtext/interchange/RPGrowthCases.h"
#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPPictureSamples.h"
#include "richtext/model/RPClipboardFormats.h"
#include "unicode/UniSystem.h"
#include "xml/XmlAllocationMeter.h"

namespace {

namespace fs = std::filesystem;

// What a page of 100 copies of a stated drawing may take, with its files.
constexpr int64_t kCopiesPageBytes = int64_t{30} << 20;

// count paragraphs "copy i" each followed by the picture of drawing(i), shown at its
// stated size or at shownPx.
std::string CopiesRtf(int count, const std::function<std::vector<uint8_t>(int)>& drawing, TSize shownPx = {}) {
  const std::string goal =
      shownPx.cx > 0 ? "\\picwgoal" + std::to_string(shownPx.cx * 15) + "\\pichgoal" + std::to_string(shownPx.cy * 15)
                     : "";
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < count; ++i) {
    const std::vector<uint8_t> bytes = drawing(i);
    rtf += "copy " + std::to_string(i) + " {\\pict\\emfblip" + goal + " " + PictureHexDigits(bytes) + "}\\par\n";
  }
  return rtf + "}";
}

int64_t Occurrences(const std::string& text, const std::string& part) {
  int64_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// How an export leaves a page: beside it with its picture files, or as a page of its
// own whose pictures are data: URIs (a page written to a stream, or to the clipboard by
// a copy).
enum class TPageKind { Files, DataUris, Clipboard };

// What one export of a document made: its page and picture files, and the work.
struct TExported {
  std::string Page;
  std::vector<fs::path> Files;  // the pictures written beside it
  int64_t OutputBytes = 0;      // the page and its files
  int64_t AllocatedBytes = 0;   // everything the export allocated
  int64_t DrawnPixels = 0;      // of metafiles (none counted through the clipboard)
  int64_t Placeholders = 0;     // pictures that went out as the placeholder (likewise)
  int64_t PlayedWork = 0;       // of the metafiles drawn (MetafileWorkOnThisThread)
};

TExported Export(TExportView& view, TPageKind kind, const std::string& folderName, uint32_t options = 0,
                 bool css = false, TColor pageColour = clNone) {
  TExported out;
  const fs::path folder = BesideTestProgram(folderName);
  fs::remove_all(folder);
  fs::create_directories(folder);
  TRPHTMLPictures pictures;
  const int64_t workBefore = MetafileWorkOnThisThread().PlayedWork;
  {
    const TAllocationMeter meter;
    if (kind == TPageKind::Clipboard) {
      view.Pane.Format();
      view.Pane.SelectAll();
      TRecordingClipboard clipboard;
      EXPECT_TRUE(CopyHTML(view.Data(), clNone, nullptr, clipboard));
      out.Page = clipboard.Data[RPClipboardFormats().HTML];
    } else {
      TRPHTMLExportParams params;
      params.Pictures = &pictures;
      params.Color = pageColour;
      if (kind == TPageKind::Files) {
        params.Path = Utf8ToWide((folder / "page.html").string());
        params.ImagesPrefix = u"img";
      }
      out.Page = view.Html(options, css, params);
    }
    out.AllocatedBytes = meter.AllocatedBytes();
  }
  out.PlayedWork = MetafileWorkOnThisThread().PlayedWork - workBefore;
  out.DrawnPixels = pictures.DrawnPixels();
  out.Placeholders = pictures.Placeholders();
  out.OutputBytes = static_cast<int64_t>(out.Page.size());
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    out.Files.push_back(entry.path());
    out.OutputBytes += static_cast<int64_t>(entry.file_size());
  }
  return out;
}

// The width and height a PNG file's header gives.
TSize PngSize(const fs::path& file) {
  TPNGObject png;
  TFileStream stream(Utf8ToWide(file.string()), fmOpenRead);
  png.LoadFromStream(stream);
  return TSize{png.Width(), png.Height()};
}

// The PNG pictures a page holds: its data: URIs in the order of the page, or its PNG files.
std::vector<std::unique_ptr<TPNGObject>> PagePngs(const TExported& page) {
  std::vector<std::unique_ptr<TPNGObject>> pngs;
  const std::string uri = "src=\"data:image/png;base64,";
  for (size_t at = page.Page.find(uri); at != std::string::npos; at = page.Page.find(uri, at + 1)) {
    const size_t from = at + uri.size();
    TMemoryStream bytes;
    EXPECT_TRUE(Base64Decode(Utf8ToWide(page.Page.substr(from, page.Page.find('"', from) - from)), bytes));
    bytes.SetPosition(0);
    pngs.push_back(std::make_unique<TPNGObject>());
    pngs.back()->LoadFromStream(bytes);
  }
  for (const fs::path& file : page.Files) {
    if (file.extension() != ".png") continue;
    TFileStream stream(Utf8ToWide(file.string()), fmOpenRead);
    pngs.push_back(std::make_unique<TPNGObject>());
    pngs.back()->LoadFromStream(stream);
  }
  return pngs;
}

}  // namespace

// The document: copies of one metafile of 400 bytes that states a metre and a
// half square. The HTML export draws it once, in the pixels a picture may take (its
// bytes admit more), into one file that every copy names; a page of data: URIs writes it again for
// each copy, within the export's total (and past a total narrowed to less, the
// placeholder). From 10 to 100 copies no export grows more than the document, nor does
// the RTF or native save (each writes the metafile's own bytes, RTF also converted into a
// Windows metafile), and the page of 100 copies stays below 30 MB with files and with
// data: URIs.
TEST(RPHTMLPictures, CopiesOfAStatedDrawingGrowTheExportsAsTheDocument) {
  const std::vector<uint8_t> drawing = StatedLargeDrawing();
  ASSERT_EQ(drawing.size(), 400u);
  std::map<std::pair<int, int>, TExported> made;
  const auto exported = [&](int n, TPageKind kind) -> const TExported& {
    auto found = made.find({n, static_cast<int>(kind)});
    if (found != made.end()) return found->second;
    TImportedView view(CopiesRtf(n, [&](int) { return drawing; }));
    EXPECT_EQ(view.Result, rtf_ec_OK);
    const TExported result =
        Export(view, kind, "html-copies-" + std::to_string(n) + "-" + std::to_string(static_cast<int>(kind)));
    return made.emplace(std::make_pair(n, static_cast<int>(kind)), result).first->second;
  };
  const auto saved = [&](int n, uint32_t rtfOptions, bool native) {
    TImportedView view(CopiesRtf(n, [&](int) { return drawing; }));
    EXPECT_EQ(view.Result, rtf_ec_OK);
    const TAllocationMeter meter;
    int64_t bytes = 0;
    if (native) {
      TStringStream written;
      EXPECT_TRUE(view.Data().SaveRPFToStream(written, rpfsmDocument, nullptr, nullptr, clNone));
      bytes = static_cast<int64_t>(written.DataString().size());
    } else {
      view.Pane.RTFOptions = rtfOptions;
      bytes = static_cast<int64_t>(view.Rtf().size());
    }
    return std::make_pair(bytes, meter.AllocatedBytes());
  };
  ExpectWorkAtMostLinear({
      {"files: bytes", 10, [&](int n) { return exported(n, TPageKind::Files).OutputBytes; }},
      {"files: allocated", 10, [&](int n) { return exported(n, TPageKind::Files).AllocatedBytes; }},
      {"files: drawn", 10, [&](int n) { return exported(n, TPageKind::Files).DrawnPixels; }},
      {"data: URIs: bytes", 10, [&](int n) { return exported(n, TPageKind::DataUris).OutputBytes; }},
      {"data: URIs: allocated", 10, [&](int n) { return exported(n, TPageKind::DataUris).AllocatedBytes; }},
      {"clipboard: bytes", 10, [&](int n) { return exported(n, TPageKind::Clipboard).OutputBytes; }},
      {"clipboard: allocated", 10, [&](int n) { return exported(n, TPageKind::Clipboard).AllocatedBytes; }},
      {"RTF: bytes", 10, [&](int n) { return saved(n, 0, false).first; }},
      {"RTF: allocated", 10, [&](int n) { return saved(n, 0, false).second; }},
      {"RTF as Windows metafiles: allocated", 10, [&](int n) { return saved(n, rprtfSaveEMFAsWMF, false).second; }},
      {"native: bytes", 10, [&](int n) { return saved(n, 0, true).first; }},
  });

  const TExported& files = exported(100, TPageKind::Files);
  ASSERT_EQ(files.Files.size(), 1u);
  const fs::path picture = files.Files[0];
  EXPECT_EQ(picture.filename(), "img0.png");
  TMetafile metafile;
  metafile.LoadFromBytes(drawing);
  ASSERT_GT(metafile.RasterSize().cx, 1600);
  EXPECT_EQ(PngSize(picture), (TSize{1600, 1600}));  // MaxHtmlDrawnPicturePixels, square
  EXPECT_EQ(files.DrawnPixels, TRPSaveLimits().MaxHtmlDrawnPicturePixels);
  EXPECT_EQ(Occurrences(files.Page, "src=\"img0.png\""), 100);
  for (const TPageKind kind : {TPageKind::Files, TPageKind::DataUris, TPageKind::Clipboard}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const TExported& page = exported(100, kind);
    EXPECT_LT(page.OutputBytes, kCopiesPageBytes);
    EXPECT_EQ(Occurrences(page.Page, "<img"), 100);
    EXPECT_EQ(Occurrences(page.Page, "copy 99"), 1);
  }
  // The page of data: URIs holds the picture for every copy; with no allowance and 256
  // bytes for each byte of the copies (half their picture), until that total, then the
  // placeholder.
  EXPECT_EQ(Occurrences(exported(100, TPageKind::DataUris).Page, "src=\"data:image/png;base64,"), 100);
  TRPSaveLimits limits;
  limits.HtmlPictureLocationAllowance = 0;
  limits.HtmlPictureLocationBytesPerMetafileByte = 256;
  const TRPSaveLimitsOverride narrowed(limits);
  TImportedView view(CopiesRtf(100, [&](int) { return drawing; }));
  const TExported uris = Export(view, TPageKind::DataUris, "html-copies-narrowed");
  const int64_t drawn = Occurrences(uris.Page, "src=\"data:image/png;base64,");
  EXPECT_GT(drawn, 1);
  EXPECT_LT(drawn, 100);
  EXPECT_EQ(Occurrences(uris.Page, "src=\"data:image/jpeg;base64,"), 100 - drawn);
  EXPECT_EQ(uris.Placeholders, 100 - drawn);
}

// Copies that differ by a byte are drawings of their own: each is drawn, while the total
// lasts (narrowed here to a megapixel and 256 pixels a byte, where each drawing of 500 x
// 500 pixels takes a megapixel, drawn twice as sharp); past it they go out as the
// placeholder, and all the text stays.
TEST(RPHTMLPictures, DrawingsPastTheTotalGoOutAsThePlaceholderWithTheTextWhole) {
  TRPSaveLimits limits;
  limits.HtmlDrawnPixelAllowance = int64_t{1} << 20;
  limits.HtmlDrawnPixelsPerMetafileByte = 256;
  const TRPSaveLimitsOverride narrowed(limits);
  const auto exported = [](int n) {
    TImportedView view(CopiesRtf(n, [](int i) { return StatedLargeDrawing(500, i); }));
    EXPECT_EQ(view.Result, rtf_ec_OK);
    return Export(view, TPageKind::Files, "html-variants");
  };
  ExpectWorkAtMostLinear({{"drawn", 10, [&](int n) { return exported(n).DrawnPixels; }},
                          {"allocated", 10, [&](int n) { return exported(n).AllocatedBytes; }}});
  const TExported page = exported(30);
  // 1 MP and 30 x 400 x 256 pixels: four drawings of 1000 x 1000 pixels.
  EXPECT_EQ(page.DrawnPixels, 4 * 1000 * 1000);
  int64_t pngs = 0, placeholders = 0;
  for (const fs::path& file : page.Files) {
    pngs += file.extension() == ".png";
    placeholders += file.extension() == ".jpg";
  }
  EXPECT_EQ(pngs, 4);
  EXPECT_EQ(placeholders, 1);
  EXPECT_EQ(Occurrences(page.Page, "<img"), 30);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Occurrences(page.Page, "copy " + std::to_string(i) + " "), 1) << i;
}

// A Windows metafile of 102 bytes stated 2 metres square and shown 2000 twips wide (133
// pixels) is kept as a metafile (RPRTFBudgetTest asks LibreOffice too) and drawn at the
// size it shows, twice as sharp: a PNG of 266 x 266 pixels that the page shows at 133. So
// are its neighbours: an enhanced metafile of its kind, the same drawing in a table's
// cell, in a shape picture, and on the clipboard as a data: URI.
TEST(RPHTMLPictures, ATinyDrawingStatedTwoMetresIsDrawnAtItsShownSize) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, 0xFF0000, 0});  // CREATEBRUSHINDIRECT slot 1, solid blue
  emf.Rec(37, {1});                  // SELECTOBJECT
  emf.Rec(43, {0, 0, 3780, 3780});   // RECTANGLE over the frame
  const std::vector<uint8_t> enhanced = emf.Bytes(200000, 200000);
  const std::string wmfHex = PictureHexDigits(SmallDrawing(0));
  const std::string picture = "{\\pict\\wmetafile8\\picw200000\\pich200000\\picwgoal2000\\pichgoal2000 " + wmfHex + "}";
  const struct {
    const char* Name;
    std::string Rtf;
    TPageKind Kind;
  } cases[] = {
      {"Windows metafile", DrawingsRtf(1, 200000, 200000, 2000, 2000), TPageKind::Files},
      {"enhanced metafile",
       "{\\rtf1{\\pict\\emfblip\\picwgoal2000\\pichgoal2000 " + PictureHexDigits(enhanced) + "}\\par}",
       TPageKind::Files},
      {"in a cell", "{\\rtf1\\trowd\\cellx4000\\intbl " + picture + "\\cell\\row}", TPageKind::Files},
      {"in a shape picture", DrawingsRtf(1, 200000, 200000, 2000, 2000, true), TPageKind::Files},
      {"on the clipboard", DrawingsRtf(1, 200000, 200000, 2000, 2000), TPageKind::Clipboard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportedView view(c.Rtf);
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const TExported page = Export(view, c.Kind, "html-tiny-drawing");
    EXPECT_NE(page.Page.find(" width=133 height=133 "), std::string::npos) << page.Page;
    if (c.Kind != TPageKind::Clipboard) {
      ASSERT_EQ(page.Files.size(), 1u);
    }
    const std::vector<std::unique_ptr<TPNGObject>> pngs = PagePngs(page);
    ASSERT_EQ(pngs.size(), 1u);
    EXPECT_EQ(pngs[0]->Width(), 266);
    EXPECT_EQ(pngs[0]->Height(), 266);
  }
}

// The project's test document of drawings of a hundred bytes stated a metre square and
// shown a page wide, its first 20 pages: the HTML export writes them in PNG files within
// a few times the bytes LibreOffice's GIF files take (the benchmark writes all 200).
TEST(RPHTMLPictures, DrawingsOfAFewBytesGoOutNearLibreOfficesBytes) {
  const std::string rtf = DrawingsRtf(20, 100000, 100000, 11906, 11906);
  const fs::path folder = BesideTestProgram("drawings-html-peer");
  fs::create_directories(folder);
  WritePeerFile(folder / "drawings.rtf", rtf);
  const TOfficeHtmlPictures office = OfficeHtmlPictures(folder / "drawings.rtf", "drawings-html-peer-cache");
  ASSERT_EQ(office.Error, "");
  EXPECT_EQ(office.Files, 20);
  TImportedView view(rtf);
  ASSERT_EQ(view.Result, rtf_ec_OK);
  const TExported page = Export(view, TPageKind::Files, "html-drawings");
  int64_t bytes = 0, pngs = 0;
  for (const fs::path& file : page.Files) {
    if (file.extension() != ".png") continue;
    ++pngs;
    bytes += static_cast<int64_t>(fs::file_size(file));
    EXPECT_EQ(PngSize(file), (TSize{1588, 1588}));  // 794 pixels shown, twice as sharp
  }
  EXPECT_EQ(pngs, 20);
  EXPECT_LE(bytes, 3 * office.Bytes) << bytes << " bytes beside LibreOffice's " << office.Bytes;
}

namespace {

// Where the drawings of a document stand: pictures in its text (read from RTF, shown
// 2,900 pixels square), or, at their stated size, the backgrounds of a table's cells,
// of tables, or the pictures of list bullets (written as pictures of their own before
// their paragraphs' text); and how its HTML leaves.
struct TDrawingsCase {
  const char* Name;
  enum { Pictures, CellBackgrounds, TableBackgrounds, Bullets } Place;
  TPageKind Kind = TPageKind::Files;
  uint32_t Options = 0;
};

// The view of a document of n drawings of their own (StatedLargeDrawing's variants), each
// beside the text "copy i".
std::unique_ptr<TExportView> DrawingsDocument(const TDrawingsCase& c, int n) {
  if (c.Place == TDrawingsCase::Pictures) {
    auto view = std::make_unique<TImportedView>(CopiesRtf(
        n, [](int i) { return StatedLargeDrawing(5800, i); }, TSize{2900, 2900}));
    EXPECT_EQ(view->Result, rtf_ec_OK);
    return view;
  }
  auto view = std::make_unique<TExportView>();
  const auto drawing = [](int i) {
    auto metafile = std::make_unique<TMetafile>();
    metafile->LoadFromBytes(StatedLargeDrawing(5800, i));
    return metafile;
  };
  if (c.Place == TDrawingsCase::CellBackgrounds) {
    TRPTableItemInfo& table = view->AddTable(n, 1);
    for (int i = 0; i < n; ++i) {
      TExportView::SetCell(table, i, 0, "copy " + std::to_string(i) + " ");
      table.GetCell(i, 0)->SetBackgroundImage(drawing(i).get());
    }
  }
  for (int i = 0; c.Place == TDrawingsCase::TableBackgrounds && i < n; ++i) {
    TRPTableItemInfo& table = view->AddTable(1, 1);
    TExportView::SetCell(table, 0, 0, "copy " + std::to_string(i) + " ");
    table.SetBackgroundImage(drawing(i).get());
  }
  for (int i = 0; c.Place == TDrawingsCase::Bullets && i < n; ++i) {
    view->AddList({rplstPicture}).Levels()[0]->SetPicture(drawing(i).get());
    view->AddMarker(i, 0, u"copy " + Utf8ToWide(std::to_string(i)) + u" ");
  }
  return view;
}

// The defaults (RPSaveLimits.h) scaled down to stay quick: every side divided by
// kDrawingScale and every figure of pixels by its square. An export of drawings shown
// kDrawingScale times smaller, or past the bounds of a picture, draws under them the
// pictures it draws under the defaults, each in 1/256 of the pixels: no side longer than
// 120 pixels, none in more than 100 x 100, a ceiling of 209 such drawings.
constexpr int32_t kDrawingScale = 16;
TRPSaveLimits ScaledDrawingLimits() {
  TRPSaveLimits limits;
  limits.HtmlDrawnLongestSidePx /= kDrawingScale;
  limits.MaxHtmlDrawnPicturePixels /= kDrawingScale * kDrawingScale;
  limits.HtmlDrawnPixelAllowance /= kDrawingScale * kDrawingScale;
  limits.HtmlDrawnPixelsPerMetafileByte /= kDrawingScale * kDrawingScale;
  limits.MaxHtmlDrawnPixels /= kDrawingScale * kDrawingScale;
  return limits;
}

// The pictures a page holds drawn at width x height: data: URIs of PNG pictures, or PNG
// files of that size.
int64_t DrawnPictures(const TExported& page, TSize size) {
  return Occurrences(page.Page, "data:image/png;base64,") +
         static_cast<int64_t>(std::count_if(page.Files.begin(), page.Files.end(), [&](const fs::path& file) {
           return file.extension() == ".png" && PngSize(file) == size;
         }));
}

}  // namespace

// Drawings of their own, each brings the total more than it takes: wherever they stand,
// an export of 10 or 100 of them draws every one in the pixels a picture may take, and of
// 1,000 until the ceiling, the rest as the placeholder, with all the text; from 10 to 100 to
// 1,000 the metafile work and the bytes allocated grow at most as the document.
TEST(RPHTMLPictures, DifferentDrawingsShownLargeKeepToTheCeiling) {
  const TRPSaveLimits limits = ScaledDrawingLimits();
  const TRPSaveLimitsOverride scaled(limits);
  const int32_t side = 1600 / kDrawingScale;  // a square within MaxHtmlDrawnPicturePixels
  const int64_t drawingPixels = int64_t{side} * side;
  ASSERT_EQ(drawingPixels, limits.MaxHtmlDrawnPicturePixels);
  const int64_t drawnAtCeiling = limits.MaxHtmlDrawnPixels / drawingPixels;
  ASSERT_GT(drawnAtCeiling, 100);
  ASSERT_LT(drawnAtCeiling, 1000);
  const TDrawingsCase cases[] = {
      {"files", TDrawingsCase::Pictures},
      {"data: URIs", TDrawingsCase::Pictures, TPageKind::DataUris},
      {"the copy's HTML", TDrawingsCase::Pictures, TPageKind::Clipboard},
      {"cell backgrounds", TDrawingsCase::CellBackgrounds},
      {"table backgrounds", TDrawingsCase::TableBackgrounds},
      {"bullets", TDrawingsCase::Bullets, TPageKind::Files, rphtmlListMarkersInline},
  };
  for (const TDrawingsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::map<int, TExported> made;
    const auto exported = [&](int n) -> const TExported& {
      auto found = made.find(n);
      if (found == made.end()) {
        const std::unique_ptr<TExportView> view = DrawingsDocument(c, n);
        found = made.emplace(n, Export(*view, c.Kind, "html-drawings-" + std::to_string(n), c.Options)).first;
      }
      return found->second;
    };
    for (const int n : {10, 100})
      ExpectWorkAtMostLinear({{"played work", n, [&](int k) { return exported(k).PlayedWork; }},
                              {"allocated", n, [&](int k) { return exported(k).AllocatedBytes; }}});
    for (const int n : {10, 100, 1000}) {
      SCOPED_TRACE(n);
      const TExported& page = exported(n);
      const int64_t drawn = std::min<int64_t>(n, drawnAtCeiling);
      EXPECT_EQ(DrawnPictures(page, TSize{side, side}), drawn);
      if (c.Kind != TPageKind::Clipboard) {
        EXPECT_EQ(page.DrawnPixels, drawn * drawingPixels);
        EXPECT_EQ(page.Placeholders, n - drawn);
      }
      for (int i = 0; i < n; ++i) ASSERT_EQ(Occurrences(page.Page, "copy " + std::to_string(i) + " "), 1) << i;
    }
  }
}

namespace {

// The size words of copy i of a drawing shown 100 pixels square, each copy a part of its
// own: goals of 600 x 100 pixels, and crops that leave a window of 100 pixels, i * 10
// twips from the left.
std::string MovingCropWords(int i) {
  return "\\picwgoal9000\\pichgoal1500\\piccropl" + std::to_string(10 * i) + "\\piccropr" +
         std::to_string(7500 - 10 * i);
}

}  // namespace

// Drawings of their own that are dear to play, shown 100 pixels square (drawn at 200):
// Windows metafiles of 100 blits that XOR the brush over the whole picture, enhanced
// metafiles of 100 blits that invert it, and copies of one such enhanced metafile cropped
// each its own way. Each play keeps to its own budget and all of them together to the
// export's total of work (narrowed here to what a few take): the play the total cuts
// short and every drawing after it go out as the placeholder, with the text whole, and
// from 10 to 100 drawings the work played does not grow, as files and as data: URIs.
TEST(RPHTMLPictures, DrawingsDearToPlayKeepToTheExportsTotalOfWork) {
  TRPSaveLimits limits;
  limits.MaxHtmlPlayWork = 20 << 20;
  const TRPSaveLimitsOverride narrowed(limits);
  enum class TDear { Windows, Enhanced, CroppedCopies };
  const auto blitsRtf = [](int n, TDear dear) {
    const bool windows = dear == TDear::Windows, cropped = dear == TDear::CroppedCopies;
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < n; ++i) {
      const int32_t side = cropped ? 100 : 100 + i;
      const std::vector<uint8_t> drawing =
          windows ? hostile::WindowsInvertingBlits(100, side, 0x005A0049) : hostile::InvertingBlits(100, side);
      rtf += "copy " + std::to_string(i) + " {\\pict" + (windows ? "\\wmetafile8" : "\\emfblip") +
             (cropped ? MovingCropWords(i) : "\\picwgoal1500\\pichgoal1500") + " " + PictureHexDigits(drawing) +
             "}\\par\n";
    }
    return rtf + "}";
  };
  for (const TDear dear : {TDear::Windows, TDear::Enhanced, TDear::CroppedCopies}) {
    for (const TPageKind kind : {TPageKind::Files, TPageKind::DataUris}) {
      SCOPED_TRACE(std::string(dear == TDear::Windows    ? "Windows metafiles"
                               : dear == TDear::Enhanced ? "enhanced metafiles"
                                                         : "cropped copies") +
                   ", page kind " + std::to_string(static_cast<int>(kind)));
      std::map<int, TExported> made;
      for (const int n : {10, 100}) {
        TImportedView view(blitsRtf(n, dear));
        ASSERT_EQ(view.Result, rtf_ec_OK);
        made.emplace(n, Export(view, kind, "html-dear-drawings"));
      }
      const int64_t drawn = DrawnPictures(made[10], TSize{200, 200});
      EXPECT_GE(drawn, 1);
      EXPECT_LT(drawn, 10);
      for (const int n : {10, 100}) {
        SCOPED_TRACE(n);
        const TExported& page = made[n];
        EXPECT_LE(page.PlayedWork, limits.MaxHtmlPlayWork);
        EXPECT_EQ(page.PlayedWork, made[10].PlayedWork);
        EXPECT_EQ(DrawnPictures(page, TSize{200, 200}), drawn);
        EXPECT_EQ(page.Placeholders, n - drawn);
        for (int i = 0; i < n; ++i) ASSERT_EQ(Occurrences(page.Page, "copy " + std::to_string(i) + " "), 1) << i;
      }
    }
  }
}

// The project's document of 200 drawings of a hundred bytes stated a metre square and
// shown a page wide, shown kDrawingScale times smaller: under the scaled defaults an
// export draws every one twice as sharp as it shows, as files and as data: URIs.
TEST(RPHTMLPictures, TwoHundredDrawingsShownAPageWideAreAllDrawn) {
  const TRPSaveLimitsOverride scaled(ScaledDrawingLimits());
  const int32_t goal = 735;  // twips: 49 pixels, as a page's 794 are scaled down
  const int32_t sharpPx = 2 * 49;
  for (const TPageKind kind : {TPageKind::Files, TPageKind::DataUris}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TImportedView view(DrawingsRtf(200, 100000, 100000, goal, goal));
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const TExported page = Export(view, kind, "html-page-wide-drawings");
    EXPECT_EQ(DrawnPictures(page, TSize{sharpPx, sharpPx}), 200);
    EXPECT_EQ(page.Placeholders, 0);
    EXPECT_EQ(page.DrawnPixels, 200 * int64_t{sharpPx} * sharpPx);
  }
}

// Within the bounds of its side and its pixels a drawing is drawn at twice the size it
// shows, past them as large as they admit with the proportions it shows: pixel for pixel
// the metafile played at that size, so that it stays as legible as the reader's screen
// shows it.
TEST(RPHTMLPictures, ADrawingIsDrawnAtItsShownSizeWithinTheBoundsOfAPicture) {
  const int32_t bound = TRPSaveLimits().HtmlDrawnLongestSidePx;
  const struct {
    TSize Shown;
    TSize Drawn;
  } cases[] = {
      {{300, 150}, {600, 300}},           {{bound / 2, 100}, {bound, 200}},
      {{2900, 290}, {bound, bound / 10}}, {{100, 2900}, {bound * 100 / 2900, bound}},
      {{2900, 2900}, {1600, 1600}},  // within the pixels of a picture
      {{2900, 1450}, {bound, bound / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Shown.cx) + " x " + std::to_string(c.Shown.cy));
    TImportedView view(CopiesRtf(
        1, [](int) { return StatedLargeDrawing(); }, c.Shown));
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const TExported page = Export(view, TPageKind::Files, "html-shown-drawing");
    ASSERT_EQ(page.Files.size(), 1u);
    EXPECT_NE(page.Page.find(" width=" + std::to_string(c.Shown.cx) + " height=" + std::to_string(c.Shown.cy) + " "),
              std::string::npos);
    TPNGObject png;
    TFileStream stream(Utf8ToWide(page.Files[0].string()), fmOpenRead);
    png.LoadFromStream(stream);
    ASSERT_EQ(TSize(png.Width(), png.Height()), c.Drawn);
    TBitmap drawn;
    drawn.Assign(&png);
    TMetafile metafile;
    metafile.LoadFromBytes(StatedLargeDrawing());
    const std::unique_ptr<TBitmap> expected = OnWhite(metafile, c.Drawn.cx, c.Drawn.cy);
    int64_t different = 0;
    for (int32_t y = 0; y < c.Drawn.cy; ++y)
      for (int32_t x = 0; x < c.Drawn.cx; ++x) different += drawn.PixelColor(x, y) != expected->PixelColor(x, y);
    EXPECT_EQ(different, 0);
  }
}

namespace {

// A drawing of 40 x 20 pixels in cells of 10: red, but for the second and third cells of
// its lower row, green and blue.
constexpr int32_t kGridWidth = 40, kGridHeight = 20, kGridCell = 10;
TColor GridColour(int32_t x, int32_t y) {
  if (y < kGridCell) return clRed;
  const int32_t cell = x / kGridCell;
  return cell == 1 ? clLime : cell == 2 ? clBlue : clRed;
}

std::unique_ptr<TMetafile> GridDrawing() {
  auto metafile = std::make_unique<TMetafile>();
  TMetafileCanvas canvas(*metafile, kGridWidth, kGridHeight);
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(0, 0, kGridWidth, kGridHeight));
  canvas.Brush().SetColor(clLime);
  canvas.FillRect(Rect(kGridCell, kGridCell, 2 * kGridCell, kGridHeight));
  canvas.Brush().SetColor(clBlue);
  canvas.FillRect(Rect(2 * kGridCell, kGridCell, 3 * kGridCell, kGridHeight));
  canvas.Close();
  return metafile;
}

// The grid as an RTF picture: an enhanced or a Windows metafile, shown at goals of twice
// its size (1200 x 600 twips) with the given crop words.
std::string GridPicture(bool windows, const std::string& crops) {
  std::unique_ptr<TMetafile> metafile = GridDrawing();
  if (windows) metafile->SetEnhanced(false);
  const std::span<const uint8_t> records = metafile->Records();
  return std::string("{\\pict") + (windows ? "\\wmetafile8" : "\\emfblip") + "\\picwgoal1200\\pichgoal600" + crops +
         " " + PictureHexDigits(std::vector<uint8_t>(records.begin(), records.end())) + "}";
}

// The pixels of png unlike the part of the grid from (left, top) of width x height
// stretched over it.
int64_t PixelsUnlikeTheGrid(const TPNGObject& png, int32_t left, int32_t top, int32_t width, int32_t height) {
  TBitmap drawn;
  drawn.Assign(&png);
  int64_t unlike = 0;
  for (int32_t y = 0; y < drawn.Height(); ++y)
    for (int32_t x = 0; x < drawn.Width(); ++x)
      unlike +=
          drawn.PixelColor(x, y) != GridColour(left + x * width / drawn.Width(), top + y * height / drawn.Height());
  return unlike;
}

}  // namespace

// A cropped drawing goes out drawn as the part its crops leave, at the size it shows
// twice as sharp, nothing of what they cut off in it: its lower row's middle half (crops
// of a quarter left and right and of half the top) shown 40 x 20 pixels is a PNG of 80 x
// 40, half green, half blue. So are its neighbours: a Windows metafile, in a table's cell,
// as a data: URI; a crop of the top alone shows the whole lower row; and the same drawing
// whole beside a cropped one goes out drawn whole, a drawing of its own.
TEST(RPHTMLPictures, ACroppedDrawingGoesOutAsThePartItShows) {
  const std::string middle = "\\piccropl300\\piccropr300\\piccropt300";
  const struct {
    const char* Name;
    bool Windows;
    std::string Crops;
    bool InCell, Whole;
    TPageKind Kind;
    int32_t Left, Top, Width, Height;  // of the grid, shown
  } cases[] = {
      {"enhanced metafile", false, middle, false, false, TPageKind::Files, 10, 10, 20, 10},
      {"Windows metafile", true, middle, false, false, TPageKind::Files, 10, 10, 20, 10},
      {"in a cell", false, middle, true, false, TPageKind::Files, 10, 10, 20, 10},
      {"as a data: URI", true, middle, false, false, TPageKind::DataUris, 10, 10, 20, 10},
      {"the top cut off", false, "\\piccropt300", false, false, TPageKind::Files, 0, 10, 40, 10},
      {"beside the drawing whole", false, middle, false, true, TPageKind::Files, 10, 10, 20, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string picture = GridPicture(c.Windows, c.Crops);
    if (c.InCell) picture = "\\trowd\\cellx4000\\intbl " + picture + "\\cell\\row\\pard ";
    if (c.Whole) picture += " and whole " + GridPicture(c.Windows, "");
    TImportedView view("{\\rtf1\\ansi Before " + picture + "\\par After\\par}");
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const TExported page = Export(view, c.Kind, "html-cropped-drawing");
    const TSize shown{c.Width * 2, c.Height * 2};
    EXPECT_NE(page.Page.find(" width=" + std::to_string(shown.cx) + " height=" + std::to_string(shown.cy) + " "),
              std::string::npos)
        << page.Page;
    const std::vector<std::unique_ptr<TPNGObject>> pngs = PagePngs(page);
    ASSERT_EQ(pngs.size(), c.Whole ? 2u : 1u);
    bool partSeen = false, wholeSeen = false;
    for (const auto& png : pngs) {
      if (TSize{png->Width(), png->Height()} == TSize{2 * shown.cx, 2 * shown.cy}) {
        partSeen = true;
        EXPECT_EQ(PixelsUnlikeTheGrid(*png, c.Left, c.Top, c.Width, c.Height), 0);
      } else {
        wholeSeen = true;
        EXPECT_EQ(TSize(png->Width(), png->Height()), (TSize{4 * kGridWidth, 4 * kGridHeight}));
        EXPECT_EQ(PixelsUnlikeTheGrid(*png, 0, 0, kGridWidth, kGridHeight), 0);
      }
    }
    EXPECT_TRUE(partSeen);
    EXPECT_EQ(wholeSeen, c.Whole);
    EXPECT_EQ(page.Placeholders, 0);
    EXPECT_NE(page.Page.find("Before"), std::string::npos);
    EXPECT_NE(page.Page.find("After"), std::string::npos);
  }
}

// A drawing cropped past its whole goes out as a picture of pixels does: the background
// one pixel across the axis the crop leaves nothing of, along the other as the page shows
// it twice as sharp, a PNG the page stretches over the item's box; no picture of no
// pixels (once a bitmap file of width 0), and nothing played. The grid shown 80 x 40 with
// crops of 700 twips left and right (of its 1,200) shows 0 x 40, one of 400 top and bottom
// (of its 600) 80 x 0.
TEST(RPHTMLPictures, ADrawingCroppedPastItsWholeGoesOutAsTheBackgroundStrip) {
  const struct {
    const char* Name;
    bool Windows;
    const char* Crops;
    TSize Strip;
    const char* Says;
  } cases[] = {
      {"enhanced, nothing of the width", false, "\\piccropl700\\piccropr700", {1, 80}, "width=0 height=40"},
      {"Windows, nothing of the width", true, "\\piccropl700\\piccropr700", {1, 80}, "width=0 height=40"},
      {"enhanced, nothing of the height", false, "\\piccropt400\\piccropb400", {160, 1}, "width=80 height=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportedView view("{\\rtf1\\ansi Before " + GridPicture(c.Windows, c.Crops) + " After\\par}");
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const TExported page = Export(view, TPageKind::Files, "html-drawing-cropped-away");
    ASSERT_EQ(page.Files.size(), 1u);
    EXPECT_EQ(page.Files[0].extension(), ".png");
    const std::vector<std::unique_ptr<TPNGObject>> pngs = PagePngs(page);
    ASSERT_EQ(pngs.size(), 1u);
    ASSERT_EQ(TSize(pngs[0]->Width(), pngs[0]->Height()), c.Strip);
    for (int32_t y = 0; y < c.Strip.cy; ++y)
      for (int32_t x = 0; x < c.Strip.cx; ++x) ASSERT_EQ(pngs[0]->GetPixel(x, y), clWhite) << x << "," << y;
    EXPECT_NE(page.Page.find(c.Says), std::string::npos) << page.Page;
    EXPECT_EQ(page.PlayedWork, 0);
    EXPECT_EQ(page.Placeholders, 0);
  }
}

// Copies of one drawing cropped each its own way are drawings of their own, each drawn
// within the export's total of pixels (narrowed here to three pictures of 200 x 200):
// past it they go out as the placeholder, and all the text stays.
TEST(RPHTMLPictures, CroppedCopiesOfOneDrawingKeepToTheExportsTotalOfPixels) {
  TRPSaveLimits limits;
  limits.HtmlDrawnPixelAllowance = 3 * 200 * 200;
  limits.HtmlDrawnPixelsPerMetafileByte = 0;
  const TRPSaveLimitsOverride narrowed(limits);
  const std::unique_ptr<TMetafile> grid = GridDrawing();
  const std::span<const uint8_t> records = grid->Records();
  const std::string hex = PictureHexDigits(std::vector<uint8_t>(records.begin(), records.end()));
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < 10; ++i)
    rtf += "copy " + std::to_string(i) + " {\\pict\\emfblip" + MovingCropWords(i) + " " + hex + "}\\par\n";
  TImportedView view(rtf + "}");
  ASSERT_EQ(view.Result, rtf_ec_OK);
  const TExported page = Export(view, TPageKind::Files, "html-cropped-drawings");
  EXPECT_EQ(DrawnPictures(page, TSize{200, 200}), 3);
  EXPECT_EQ(page.DrawnPixels, 3 * 200 * 200);
  EXPECT_EQ(page.Placeholders, 7);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Occurrences(page.Page, "copy " + std::to_string(i) + " "), 1) << i;
}

namespace {

// An RGBA PNG of width x height whose pixel (x, y) is red 6 x, green 12 y, blue 200 and
// alpha 5 (x + y): no two pixels alike in a row or a column, and every alpha its own.
std::unique_ptr<TPNGObject> RampPng(uint32_t width, uint32_t height) {
  TBytes rows;
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back(0);  // filter None
    for (uint32_t x = 0; x < width; ++x)
      rows.insert(rows.end(), {uint8_t(6 * x), uint8_t(12 * y), 200, uint8_t(5 * (x + y))});
  }
  auto png = std::make_unique<TPNGObject>();
  LoadPng(*png, PngFile({ChunkBytes("IHDR", IhdrData(width, height, 8, 6)), ChunkBytes("IDAT", Deflated(rows)),
                         ChunkBytes("IEND", {})}));
  return png;
}

// The picture item added last to the view.
TRPGraphicItemInfo& LastPicture(TExportView& view) {
  return static_cast<TRPGraphicItemInfo&>(*view.Data().GetItem(view.Data().GetItemCount() - 1));
}

// A paragraph "picture i " followed by the picture, cropped and shown at shownPx (its
// own size when empty).
TRPGraphicItemInfo& AddShownPicture(TExportView& view, std::unique_ptr<TGraphic> picture, const TRPPictureCrop& crop,
                                    TSize shownPx = {}) {
  view.Data().AddRawText("picture " + std::to_string(view.Data().GetItemCount()) + " ", 0, 0);
  view.Data().AddPicture("picture", std::move(picture), -1, rpvaBaseline);
  TRPGraphicItemInfo& item = LastPicture(view);
  item.Crop = crop;
  item.ImageWidth = shownPx.cx;
  item.ImageHeight = shownPx.cy;
  return item;
}

// The files of an export with an extension.
std::vector<fs::path> FilesWithExtension(const TExported& page, const std::string& extension) {
  std::vector<fs::path> files;
  for (const fs::path& file : page.Files)
    if (file.extension() == extension) files.push_back(file);
  return files;
}

// The one file an export wrote, which has the extension, loaded into picture.
void LoadTheOneFile(const TExported& page, const std::string& extension, TGraphic& picture) {
  ASSERT_EQ(page.Files.size(), 1u);
  ASSERT_EQ(page.Files[0].extension(), extension);
  TFileStream stream(Utf8ToWide(page.Files[0].string()), fmOpenRead);
  picture.LoadFromStream(stream);
}

}  // namespace

// A cropped PNG goes out as a PNG of the part its crops leave, with its alpha: at the
// part's own pixels where the page shows it that large or larger (twice as sharp as it
// shows), sampled as a page draws it where the page shows it smaller; the page says the
// size it shows. A PNG without a crop goes out as it is.
TEST(RPHTMLPictures, ACroppedPngGoesOutAsAPngOfThePartItShowsWithItsTransparency) {
  const struct {
    const char* Name;
    TRPPictureCrop Crop;
    TSize ShownPx;  // none: the part's own size
    TRect Source;   // of the 40 x 20 picture
    TSize PartPx;   // the PNG written
    TSize SaysPx;   // the size the page says
  } cases[] = {
      {"at its own size", {25'000, 0, 25'000, 50'000}, {}, {10, 0, 30, 10}, {20, 10}, {20, 10}},
      {"shown larger", {25'000, 0, 25'000, 50'000}, {60, 30}, {10, 0, 30, 10}, {20, 10}, {60, 30}},
      {"shown smaller", {0, 25'000, 50'000, 0}, {5, 4}, {0, 5, 20, 20}, {10, 8}, {5, 4}},
      {"uncropped", {}, {}, {0, 0, 40, 20}, {40, 20}, {0, 0}},
  };
  const std::unique_ptr<TPNGObject> source = RampPng(40, 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TExportView view;
    AddShownPicture(view, RampPng(40, 20), c.Crop, c.ShownPx);
    const TExported page = Export(view, TPageKind::Files, "html-cropped-png");
    TPNGObject written;
    LoadTheOneFile(page, ".png", written);
    ASSERT_EQ(TSize(written.Width(), written.Height()), c.PartPx);
    EXPECT_EQ(written.HeaderChunk().ColorType, PngColorRGBAlpha);
    int mismatches = 0;
    for (int32_t y = 0; y < c.PartPx.cy; ++y)
      for (int32_t x = 0; x < c.PartPx.cx; ++x) {
        const int32_t sx = c.Source.Left + x * c.Source.Width() / c.PartPx.cx;
        const int32_t sy = c.Source.Top + y * c.Source.Height() / c.PartPx.cy;
        if ((written.GetPixel(x, y) != source->GetPixel(sx, sy) ||
             written.PixelAlpha(x, y) != source->PixelAlpha(sx, sy)) &&
            ++mismatches <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is not source pixel " << sx << "," << sy;
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(page.DrawnPixels, c.Crop.Empty() ? 0 : int64_t{c.PartPx.cx} * c.PartPx.cy);
    if (c.SaysPx.cx > 0) {
      EXPECT_NE(page.Page.find("width=" + std::to_string(c.SaysPx.cx) + " height=" + std::to_string(c.SaysPx.cy)),
                std::string::npos)
          << page.Page;
    }
  }
}

// A PNG of 2 bits a sample leaves the page at 2 bits, cropped or whole (the codec writes
// its raster's 4 bits otherwise): a palette image, and a gray one with a colour key, of 8
// x 4 pixels whose samples count up 0, 1, 2, 3 along a row; cropped of its left half, the
// part's pixels are the right half's.
TEST(RPHTMLPictures, APngOfTwoBitsLeavesAtTwoBitsCroppedOrWhole) {
  // Rows of 2 bytes (8 samples of 2 bits), each after its filter byte None.
  const TBytes rows = {0, 0x1B, 0x1B, 0, 0x1B, 0x1B, 0, 0x1B, 0x1B, 0, 0x1B, 0x1B};
  const TBytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 40, 40, 40};  // red, green, blue, dark gray
  const TBytes grayKey = {0, 2};                                         // the gray sample 2 transparent
  const struct {
    const char* Name;
    TBytes File;
  } kinds[] = {
      {"palette", PngFile({ChunkBytes("IHDR", IhdrData(8, 4, 2, 3)), ChunkBytes("PLTE", palette),
                           ChunkBytes("IDAT", Deflated(rows)), ChunkBytes("IEND", {})})},
      {"gray with a key", PngFile({ChunkBytes("IHDR", IhdrData(8, 4, 2, 0)), ChunkBytes("tRNS", grayKey),
                                   ChunkBytes("IDAT", Deflated(rows)), ChunkBytes("IEND", {})})},
  };
  for (const auto& kind : kinds) {
    for (const bool cropped : {false, true}) {
      SCOPED_TRACE(std::string(kind.Name) + (cropped ? ", cropped" : ", whole"));
      auto source = std::make_unique<TPNGObject>();
      LoadPng(*source, kind.File);
      TPNGObject original;
      original.Assign(*source);
      TExportView view;
      AddShownPicture(view, std::move(source), cropped ? TRPPictureCrop{50'000, 0, 0, 0} : TRPPictureCrop{});
      const TExported page = Export(view, TPageKind::Files, "html-two-bit-png");
      ASSERT_EQ(page.Files.size(), 1u);
      std::ifstream file(page.Files[0], std::ios::binary);
      const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      // The signature (8 bytes), IHDR's length and type (8), its width and height (8):
      // then the bit depth.
      ASSERT_GT(written.size(), 24u);
      EXPECT_EQ(written[24], 2);
      TPNGObject part;
      LoadTheOneFile(page, ".png", part);
      const int32_t from = cropped ? 4 : 0;
      ASSERT_EQ(TSize(part.Width(), part.Height()), (TSize{8 - from, 4}));
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < part.Width(); ++x) {
          EXPECT_EQ(part.GetPixel(x, y), original.GetPixel(from + x, y)) << x << "," << y;
          EXPECT_EQ(part.PixelAlpha(x, y), original.PixelAlpha(from + x, y)) << x << "," << y;
        }
    }
  }
}

// Room a negative crop adds beside a picture is the page's background in its part (a PNG
// drawn over it, kept a PNG): a quarter of the width added left of a 40 x 20 PNG is a PNG of
// 50 x 20 whose first 10 columns are white, the picture's pixels drawn past them (its
// pixel 10, 10 half transparent over white). A crop that leaves nothing of the width shows
// the background in the item's box, which keeps its height in the line: as small as what
// it shows (none wide) or given a size of 30 x 20, a white column of one pixel and all 20
// rows, one file for both, that the page stretches over the box.
TEST(RPHTMLPictures, RoomACropAddsAndACropOfNothingShowTheBackground) {
  {
    TExportView view;
    AddShownPicture(view, RampPng(40, 20), {-25'000, 0, 0, 0});
    const TExported page = Export(view, TPageKind::Files, "html-cropped-room");
    TPNGObject written;
    LoadTheOneFile(page, ".png", written);
    ASSERT_EQ(TSize(written.Width(), written.Height()), (TSize{50, 20}));
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(written.GetPixel(x, y), clWhite) << x << "," << y;
    const auto drawn = static_cast<COLORREF>(written.GetPixel(20, 10));
    EXPECT_NEAR(GetRValue(drawn), 255 - (255 - 60) * 100 / 255, 2);
    EXPECT_NEAR(GetGValue(drawn), 255 - (255 - 120) * 100 / 255, 2);
    EXPECT_EQ(page.DrawnPixels, 50 * 20);
  }
  TExportView view;
  AddShownPicture(view, RampPng(40, 20), {60'000, 0, 50'000, 0});
  AddShownPicture(view, RampPng(40, 20), {60'000, 0, 50'000, 0}, {30, 20});
  const TExported page = Export(view, TPageKind::Files, "html-cropped-nothing");
  TPNGObject written;
  LoadTheOneFile(page, ".png", written);
  ASSERT_EQ(TSize(written.Width(), written.Height()), (TSize{1, 20}));
  for (int32_t y = 0; y < 20; ++y) EXPECT_EQ(written.GetPixel(0, y), clWhite) << y;
  EXPECT_EQ(Occurrences(page.Page, "<img"), 2);
  EXPECT_EQ(Occurrences(page.Page, "width=0 height=20"), 1) << page.Page;
  EXPECT_EQ(Occurrences(page.Page, "width=30 height=20"), 1) << page.Page;
  EXPECT_EQ(Occurrences(page.Page, "picture 0 "), 1);
}

namespace {

// A 40 x 20 picture of 8-bit samples: a palette of 256 colours (the bitmap's), one of
// them clear, or 256 grays; each pixel's value (x × 3 + y × 7) mod 256.
std::unique_ptr<TPNGObject> PixelValuesPng(bool palette) {
  if (!palette) {
    TBytes rows;
    for (uint32_t y = 0; y < 20; ++y) {
      rows.push_back(0);  // filter None
      for (uint32_t x = 0; x < 40; ++x) rows.push_back(uint8_t(x * 3 + y * 7));
    }
    auto gray = std::make_unique<TPNGObject>();
    LoadPng(*gray, PngFile({ChunkBytes("IHDR", IhdrData(40, 20, 8, 0)), ChunkBytes("IDAT", Deflated(rows)),
                            ChunkBytes("IEND", {})}));
    return gray;
  }
  std::vector<TPaletteEntry> colors(256);
  for (int32_t c = 0; c < 256; ++c)
    colors[static_cast<size_t>(c)] = TPaletteEntry{uint8_t(c), uint8_t(255 - c), uint8_t(c * 7), 0};
  TBitmap pattern;
  pattern.SetPixelFormat(pf8bit);
  pattern.SetColorTable(colors);
  pattern.SetSize(40, 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) pattern.ScanLine(y)[x] = static_cast<uint8_t>(x * 3 + y * 7);
  auto png = std::make_unique<TPNGObject>();
  png->BuildFromBitmap(pattern, true, static_cast<TColor>(RGB(10, 245, 70)));  // entry 10
  return png;
}

}  // namespace

// Room a negative crop adds around a PNG of a palette, or of grays over a gray, keeps it a
// palette image of one byte a pixel (the background an entry of it: the clear colour's,
// the gray's), and any other an RGB one, both the pixels drawing it over the background
// shows: a quarter of the width added left of 40 x 20 pixels, over white and over straw.
TEST(RPHTMLPictures, RoomAroundAPaletteOrGrayPngKeepsItAPaletteImageOfThePixelsItShows) {
  const TColor straw = static_cast<TColor>(RGB(250, 220, 40));
  const struct {
    const char* Name;
    std::function<std::unique_ptr<TPNGObject>()> Make;
    TColor Background;
    uint8_t ColorType;  // of the PNG written
  } cases[] = {
      {"palette with a clear colour, over white", [] { return PixelValuesPng(true); }, clNone, PngColorPalette},
      {"palette with a clear colour, over straw", [] { return PixelValuesPng(true); }, straw, PngColorPalette},
      {"grays over white", [] { return PixelValuesPng(false); }, clNone, PngColorPalette},
      {"grays over straw", [] { return PixelValuesPng(false); }, straw, PngColorRGB},
      {"colours with alpha, over straw", [] { return RampPng(40, 20); }, straw, PngColorRGB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::unique_ptr<TPNGObject> source = c.Make();
    TExportView view;
    AddShownPicture(view, c.Make(), {-25'000, 0, 0, 0});
    const TExported page = Export(view, TPageKind::Files, "html-room-palette", 0, false, c.Background);
    TPNGObject written;
    LoadTheOneFile(page, ".png", written);
    ASSERT_EQ(TSize(written.Width(), written.Height()), (TSize{50, 20}));
    EXPECT_EQ(written.HeaderChunk().ColorType, c.ColorType);
    EXPECT_EQ(written.TransparencyKind(), ptmNone);
    const auto background = static_cast<COLORREF>(c.Background == clNone ? clWhite : c.Background);
    int mismatches = 0;
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 50; ++x) {
        // The picture's pixel blended over the background: (S × A + D × (255 − A) + 255) >> 8.
        COLORREF want = background;
        if (x >= 10) {
          const auto s = static_cast<COLORREF>(source->GetPixel(x - 10, y));
          const uint32_t a = source->PixelAlpha(x - 10, y);
          const auto mix = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (255 - a) + 255) >> 8; };
          if (a > 0)
            want = RGB(mix(GetRValue(s), GetRValue(background)), mix(GetGValue(s), GetGValue(background)),
                       mix(GetBValue(s), GetBValue(background)));
        }
        if (static_cast<COLORREF>(written.GetPixel(x, y)) != want && ++mismatches <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << written.GetPixel(x, y) << ", not " << want;
      }
    EXPECT_EQ(mismatches, 0);
  }
}

// Room a crop adds beside a picture in a coloured cell is the cell's colour, in classic
// HTML and in HTML and XHTML with CSS alike, in a cell of a table and in a cell of a
// table in a cell of another colour.
TEST(RPHTMLPictures, RoomACropAddsInAColouredCellIsTheCellsColour) {
  const TColor cellColour = static_cast<TColor>(RGB(250, 220, 40));
  for (const bool nested : {false, true}) {
    TExportView view;
    TRPTableItemInfo& table = view.AddTable(1, 1);
    TRPTableCellData* cell = table.GetCell(0, 0);
    if (nested) {
      table.GetCell(0, 0)->SetCellColor(clAqua);
      cell = TExportView::AddNestedTable(*cell, 1, 1).GetCell(0, 0);
    }
    cell->SetCellColor(cellColour);
    cell->Clear();
    cell->AddPicture("picture", RampPng(40, 20), -1, rpvaBaseline);
    static_cast<TRPGraphicItemInfo&>(*cell->GetItem(0)).Crop = {-25'000, 0, 0, 0};
    for (const auto& [name, css, options] : {std::tuple{"classic", false, 0u}, std::tuple{"CSS", true, 0u},
                                             std::tuple{"XHTML with CSS", true, uint32_t{rphtmlQuotedAttributes}},
                                             std::tuple{"inline CSS", true, uint32_t{rphtmlInlineCss}}}) {
      SCOPED_TRACE(std::string(name) + (nested ? ", nested" : ""));
      const TExported page = Export(view, TPageKind::Files, "html-cropped-room-cell", options, css);
      TPNGObject written;
      LoadTheOneFile(page, ".png", written);
      ASSERT_EQ(TSize(written.Width(), written.Height()), (TSize{50, 20}));
      for (int32_t y = 0; y < 20; y += 19)
        for (int32_t x = 0; x < 10; x += 9) EXPECT_EQ(written.GetPixel(x, y), cellColour) << x << "," << y;
    }
  }
}

// A cropped JPEG goes out as a JPEG of its part at the size the page shows it, twice as
// sharp: the middle of an 800 x 600 picture of four coloured quarters (a quarter cut off
// each side) shown 100 x 75 is a JPEG of 200 x 150 of the same four colours, never the
// 400 x 300 pixels of the part.
TEST(RPHTMLPictures, ACroppedJpegGoesOutAsAJpegOfItsPartAtTheSizeThePageShows) {
  TBitmap quarters;
  quarters.SetPixelFormat(pf24bit);
  quarters.SetSize(800, 600);
  const TColor colours[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) quarters.SetPixelColor(x, y, colours[y / 300][x / 400]);
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->Compress(quarters, 90);
  TExportView view;
  AddShownPicture(view, std::move(jpeg), {25'000, 25'000, 25'000, 25'000}, {100, 75});
  const TExported page = Export(view, TPageKind::Files, "html-cropped-jpeg");
  TJPEGImage written;
  LoadTheOneFile(page, ".jpg", written);
  ASSERT_EQ(TSize(written.Width(), written.Height()), (TSize{200, 150}));
  EXPECT_EQ(page.DrawnPixels, 200 * 150);
  const auto near = [](TColor got, TColor want) {
    const auto g = static_cast<COLORREF>(got), w = static_cast<COLORREF>(want);
    return std::abs(GetRValue(g) - GetRValue(w)) < 24 && std::abs(GetGValue(g) - GetGValue(w)) < 24 &&
           std::abs(GetBValue(g) - GetBValue(w)) < 24;
  };
  for (const auto& [x, y, colour] : {std::tuple{50, 37, clRed}, std::tuple{150, 37, clLime},
                                     std::tuple{50, 112, clBlue}, std::tuple{150, 112, clYellow}})
    EXPECT_TRUE(near(written.Bitmap().PixelColor(x, y), colour)) << x << "," << y;
  EXPECT_NE(page.Page.find("width=100 height=75"), std::string::npos) << page.Page;
}

// The parts of cropped pictures are sampled within the export's total of pixels, which
// grows by the pixels of every picture cropped: with no allowance beyond that, three
// cropped pictures all go out; a ceiling that admits one part and a half sends the second
// and the third out as the placeholder, with the text whole.
TEST(RPHTMLPictures, CroppedPicturesKeepToTheExportsTotalOfPixels) {
  for (const bool narrow : {false, true}) {
    SCOPED_TRACE(narrow ? "a ceiling of a part and a half" : "no allowance");
    TRPSaveLimits limits;
    limits.HtmlDrawnPixelAllowance = 0;
    if (narrow) limits.MaxHtmlDrawnPixels = 300;  // a part is 20 x 10
    const TRPSaveLimitsOverride narrowed(limits);
    TExportView view;
    for (int i = 0; i < 3; ++i) AddShownPicture(view, RampPng(40, 20), {25'000, 0, 25'000, 50'000});
    const TExported page = Export(view, TPageKind::Files, "html-cropped-total");
    EXPECT_EQ(page.DrawnPixels, narrow ? 200 : 600);
    EXPECT_EQ(page.Placeholders, narrow ? 2 : 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Occurrences(page.Page, "picture " + std::to_string(2 * i) + " "), 1) << i;
  }
}

// Room a crop adds counts in the share a cropped picture brings to the total, up to four
// times the pixels it holds: with no allowance beyond the shares, three pictures of 40 x
// 20 with room of a tenth of a side on every side (parts of 48 x 24) all go out, and one
// with room of its whole side on every side (120 x 60, more than four times its pixels)
// as the placeholder.
TEST(RPHTMLPictures, RoomACropAddsCountsInThePicturesShareOfTheTotal) {
  TRPSaveLimits limits;
  limits.HtmlDrawnPixelAllowance = 0;
  const TRPSaveLimitsOverride narrowed(limits);
  TExportView view;
  for (int i = 0; i < 3; ++i) AddShownPicture(view, RampPng(40, 20), {-10'000, -10'000, -10'000, -10'000});
  AddShownPicture(view, RampPng(40, 20), {-100'000, -100'000, -100'000, -100'000});
  const TExported page = Export(view, TPageKind::Files, "html-room-share");
  EXPECT_EQ(page.DrawnPixels, 3 * 48 * 24);
  EXPECT_EQ(page.Placeholders, 1);
}

// Pictures of one content are saved once, as files or as data: URIs, whatever item holds
// them: 1,000 pictures that no reader takes (each the style sheet's invalid picture), three
// copies of one PNG and two of a JPEG are three files, and a PNG of the same pixels with a
// transparent colour, and another JPEG, files of their own.
TEST(RPHTMLPictures, PicturesOfOneContentAreSavedOnce) {
  TBitmap pixels;
  pixels.SetPixelFormat(pf24bit);
  pixels.SetSize(8, 4);
  for (int32_t x = 0; x < 8; ++x) pixels.SetPixelColor(x, 1, static_cast<TColor>(RGB(30 * x, 0, 0)));
  const auto saved = [](const TGraphic& picture) {
    TMemoryStream stream;
    picture.SaveToStream(stream);
    const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
    return std::vector<uint8_t>(bytes, bytes + stream.Size());
  };
  TPNGObject png, keyed;
  png.Assign(pixels);
  keyed.BuildFromBitmap(pixels, true, clBlack);
  TJPEGImage jpeg, other;
  jpeg.Compress(pixels, 80);
  other.Compress(pixels, 40);
  const auto pict = [](const char* kind, const std::vector<uint8_t>& bytes) {
    return std::string("{\\pict\\") + kind + " " + PictureHexDigits(bytes) + "}\\par\n";
  };
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < 1000; ++i) rtf += "unread " + std::to_string(i) + " {\\pict\\pngblip 89504e470d0a1a0a}\\par\n";
  for (int i = 0; i < 3; ++i) rtf += pict("pngblip", saved(png));
  for (int i = 0; i < 2; ++i) rtf += pict("jpegblip", saved(jpeg));
  rtf += pict("pngblip", saved(keyed)) + pict("jpegblip", saved(other)) + "}";
  TImportedView view(rtf);
  ASSERT_EQ(view.Result, rtf_ec_OK);
  const TExported files = Export(view, TPageKind::Files, "html-one-content");
  EXPECT_EQ(files.Files.size(), 5u);
  EXPECT_EQ(FilesWithExtension(files, ".png").size(), 2u);
  EXPECT_EQ(FilesWithExtension(files, ".jpg").size(), 3u);  // the invalid picture is a bitmap, made a JPEG
  EXPECT_EQ(Occurrences(files.Page, "<img"), 1007);
  const TExported uris = Export(view, TPageKind::DataUris, "html-one-content-uris");
  std::set<std::string> distinct;
  const std::string uri = "src=\"data:";
  for (size_t at = uris.Page.find(uri); at != std::string::npos; at = uris.Page.find(uri, at + 1))
    distinct.insert(uris.Page.substr(at, uris.Page.find('"', at + uri.size()) - at));
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(Occurrences(uris.Page, uri), 1007);
}
