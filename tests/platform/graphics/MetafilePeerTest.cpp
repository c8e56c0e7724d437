// Metafiles played by TMetafile against LibreOffice Draw's rendering of the same files:
// drawings LibreOffice wrote as Windows and enhanced metafiles (lines, fills, level and
// turned text, a bitmap), and hand-made files for what it cannot be made to write (mapping modes, clip
// rectangles, world transforms, objects made into freed slots, turned text under windows
// and viewports whose axes run up or left).
//
// The measure: LibreOffice antialiases and our player does not, and glyphs differ in
// their edges, so pixels whose 3 x 3 neighbourhood in the peer's rendering is not of
// one colour (edges, within 40 per channel) are left out, and so is the white space
// around what either drew. Of the rest, at most 2 % may differ by more than 64 in a
// channel. LibreOffice centres the picture on an A4 page;
// the comparison takes the best placement within 3 pixels of the centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "MetafileBuilder.h"
#include "MetafileInspect.h"
#include "PilPeer.h"
#include "platform/base/BesideTestProgram.h"
#include "platform/graphics/Metafile.h"

namespace fs = std::filesystem;

namespace {

bool HasSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

std::vector<uint8_t> AnisotropicWmf() {
  TWmfBuilder wmf;
  wmf.Objects = 2;
  wmf.Rec(0x0103, {8});                     // SETMAPMODE anisotropic
  wmf.Rec(0x020B, {0, 0});                  // SETWINDOWORG
  wmf.Rec(0x020C, {800, 1000});             // SETWINDOWEXT y, x
  wmf.Rec(0x02FC, {0, 0xCC00, 0x0000, 0});  // CREATEBRUSHINDIRECT solid 0x00CC00 (green)
  wmf.Rec(0x012D, {0});
  wmf.Rec(0x02FA, {0, 30, 0, 0x0080, 0x00});  // CREATEPENINDIRECT solid, width 30, dark red
  wmf.Rec(0x012D, {1});
  wmf.Rec(0x041B, {600, 500, 100, 100});  // RECTANGLE bottom, right, top, left
  wmf.Rec(0x0418, {700, 950, 100, 550});  // ELLIPSE
  return wmf.Bytes(true, 1000, 800, 1000);
}

// Brushes made into the lowest free slot of the table: red, green and blue in slots 0 to
// 2; slots 1 and 0 freed; yellow and magenta made into 0 and 1, a null pen into 3 (past
// the header's count of 3); then a column filled with the brush of each of slots 0 to 2.
std::vector<uint8_t> SlotsWmf() {
  TWmfBuilder wmf;
  wmf.Objects = 3;
  for (const uint32_t color : {0x0000FFu, 0x00FF00u, 0xFF0000u})
    wmf.Rec(0x02FC, {0, int32_t(color & 0xFFFF), int32_t(color >> 16), 0});  // CREATEBRUSHINDIRECT: solid
  wmf.Rec(0x01F0, {1});                                                      // DELETEOBJECT
  wmf.Rec(0x01F0, {0});
  for (const uint32_t color : {0x00FFFFu, 0xFF00FFu})
    wmf.Rec(0x02FC, {0, int32_t(color & 0xFFFF), int32_t(color >> 16), 0});
  wmf.Rec(0x02FA, {5, 0, 0, 0, 0});  // CREATEPENINDIRECT: null
  wmf.Rec(0x012D, {3});              // SELECTOBJECT
  for (int32_t slot = 0; slot < 3; ++slot) {
    wmf.Rec(0x012D, {slot});
    wmf.Rec(0x041B, {800, 300 * slot + 300, 0, 300 * slot});  // RECTANGLE: bottom, right, top, left
  }
  return wmf.Bytes(true, 900, 800, 1000);
}

TEmfBuilder BrushEmf(uint32_t color) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, color, 0});  // CREATEBRUSHINDIRECT
  emf.Rec(37, {1});
  return emf;
}

std::vector<uint8_t> LoMetricEmf() {
  return BrushEmf(0xFF0000)
      .Rec(17, {2})                   // SETMAPMODE low metric
      .Rec(12, {0, 95})               // SETVIEWPORTORGEX: y upwards from the bottom
      .Rec(43, {50, 50, 200, 150})    // RECTANGLE in 0.1 mm
      .Rec(42, {120, 100, 240, 220})  // ELLIPSE
      .Bytes();
}

std::vector<uint8_t> ClipEmf() { return BrushEmf(0x0000FF).Rec(30, {10, 10, 60, 60}).Rec(42, {0, 0, 96, 96}).Bytes(); }

std::vector<uint8_t> WorldEmf() {
  const float c = static_cast<float>(std::cos(std::numbers::pi / 6)),
              s = static_cast<float>(std::sin(std::numbers::pi / 6));
  return BrushEmf(0x008000)
      .Rec(35, {TEmfBuilder::Float(c), TEmfBuilder::Float(s), TEmfBuilder::Float(-s), TEmfBuilder::Float(c),
                TEmfBuilder::Float(40), TEmfBuilder::Float(10)})
      .Rec(43, {0, 0, 50, 30})
      .Bytes();
}

// A chart's axis title as chart programs write it: "Axis" in a font of an escapement,
// on its baseline at (x, y) of a 1000 x 800 window whose y axis runs up (origin at the
// top, extent negative) or down, in a placeable box of 480 units an inch (200 x 160
// pixels: a unit is a fifth of a pixel, so the font and the reference fall on pixels).
std::vector<uint8_t> AxisTitleWmf(bool yUp, int32_t escapement, int32_t x, int32_t y) {
  TWmfBuilder wmf;
  wmf.Objects = 1;
  wmf.Rec(0x0103, {8});                       // SETMAPMODE anisotropic
  wmf.Rec(0x020B, {yUp ? 800 : 0, 0});        // SETWINDOWORG y, x
  wmf.Rec(0x020C, {yUp ? -800 : 800, 1000});  // SETWINDOWEXT y, x
  std::vector<uint8_t> face{'A', 'r', 'i', 'a', 'l'};
  face.resize(32, 0);
  // CREATEFONTINDIRECT: height, width, escapement, orientation, weight, the rest; the face
  wmf.Rec(0x02FB, {-200, 0, escapement, escapement, 400, 0, 0, 0, 0}, face);
  wmf.Rec(0x012D, {0});   // SELECTOBJECT
  wmf.Rec(0x012E, {24});  // SETTEXTALIGN baseline
  wmf.Rec(0x0102, {1});   // SETBKMODE transparent
  wmf.ExtTextOut(x, y, "Axis");
  return wmf.Bytes(true, 1000, 800, 480);
}

// The same title in an enhanced metafile of 100 x 100 logical units onto 192 x 192
// pixels, whose mapping records come first.
std::vector<uint8_t> AxisTitleEmf(TEmfBuilder emf, int32_t escapement, int32_t x, int32_t y) {
  return AddTurnedText(emf, u"Axis", -20, escapement, x, y).Bytes(5080, 5080);
}

// A window whose x axis runs left (origin at the right, extent negative), and a viewport
// whose y axis runs up.
TEmfBuilder WindowRunningLeft() {
  return TEmfBuilder()
      .Rec(17, {8})          // SETMAPMODE anisotropic
      .Rec(9, {-100, 100})   // SETWINDOWEXTEX
      .Rec(10, {100, 0})     // SETWINDOWORGEX
      .Rec(11, {192, 192});  // SETVIEWPORTEXTEX
}
TEmfBuilder ViewportRunningUp() {
  return TEmfBuilder()
      .Rec(17, {8})          // SETMAPMODE anisotropic
      .Rec(9, {100, 100})    // SETWINDOWEXTEX
      .Rec(11, {192, -192})  // SETVIEWPORTEXTEX
      .Rec(12, {0, 192});    // SETVIEWPORTORGEX
}

struct TComparison {
  int64_t Compared = 0;
  int64_t Differing = 0;
  int64_t Inked = 0;  // pixels of ours that are not white
};

// Our rendering against the peer's page with the picture's top-left at (ox, oy), over
// the box of what either drew (and 3 pixels around it), so white space does not count.
TComparison Compare(const TBitmap& ours, const TRawImage& page, int32_t ox, int32_t oy) {
  TComparison result;
  auto peer = [&](int32_t x, int32_t y, int c) {
    return page.Bytes[(static_cast<size_t>(y) * page.Width + x) * 3 + c];
  };
  auto inside = [&](int32_t px, int32_t py) {
    return px >= 1 && py >= 1 && px + 1 < page.Width && py + 1 < page.Height;
  };
  TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = 0; y < ours.Height(); ++y)
    for (int32_t x = 0; x < ours.Width(); ++x) {
      const bool peerInk = inside(x + ox, y + oy) && (peer(x + ox, y + oy, 0) < 250 || peer(x + ox, y + oy, 1) < 250 ||
                                                      peer(x + ox, y + oy, 2) < 250);
      if (peerInk || static_cast<uint32_t>(ours.PixelColor(x, y)) != 0xFFFFFF)
        box =
            TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    }
  InflateRect(&box, 3, 3);
  for (int32_t y = std::max(1, box.Top); y + 1 < std::min(ours.Height(), box.Bottom); ++y)
    for (int32_t x = std::max(1, box.Left); x + 1 < std::min(ours.Width(), box.Right); ++x) {
      const int32_t px = x + ox, py = y + oy;
      if (!inside(px, py)) continue;
      const uint32_t mine = static_cast<uint32_t>(ours.PixelColor(x, y));
      if (mine != 0xFFFFFF) ++result.Inked;
      bool flat = true;
      for (int c = 0; c < 3 && flat; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            lo = std::min<int>(lo, peer(px + dx, py + dy, c));
            hi = std::max<int>(hi, peer(px + dx, py + dy, c));
          }
        flat = hi - lo <= 40;
      }
      if (!flat) continue;
      ++result.Compared;
      const int channels[3] = {int(mine & 0xFF), int((mine >> 8) & 0xFF), int((mine >> 16) & 0xFF)};
      for (int c = 0; c < 3; ++c)
        if (std::abs(channels[c] - peer(px, py, c)) > 64) {
          ++result.Differing;
          break;
        }
    }
  return result;
}

// The peer's files, made once for the tests below: LibreOffice's drawings as made/*.wmf
// and made/*.emf, the hand-made ones in hand/, and LibreOffice's rendering of each as
// raw/<name>.raw. Empty when the peer failed.
const fs::path& PeerFiles() {
  static const fs::path made = [] {
    const fs::path dir = BesideTestProgram("metafile_peer");
    fs::remove_all(dir);
    fs::create_directories(dir / "hand");
    const struct {
      const char* File;
      std::vector<uint8_t> Bytes;
    } hand[] = {{"anisotropic.wmf", AnisotropicWmf()},
                {"lometric.emf", LoMetricEmf()},
                {"clip.emf", ClipEmf()},
                {"world.emf", WorldEmf()},
                {"slots.wmf", SlotsWmf()},
                // Each title starts where it stays inside the picture: near the top when it
                // reads down, near the bottom when it reads up.
                {"axis-text-up-900.wmf", AxisTitleWmf(true, 900, 300, 750)},
                {"axis-text-up-2700.wmf", AxisTitleWmf(true, 2700, 300, 50)},
                {"axis-text-up-450.wmf", AxisTitleWmf(true, 450, 100, 700)},
                {"axis-text-down-900.wmf", AxisTitleWmf(false, 900, 300, 750)},
                {"axis-text-down-2700.wmf", AxisTitleWmf(false, 2700, 300, 50)},
                {"axis-text-down-450.wmf", AxisTitleWmf(false, 450, 100, 700)},
                {"axis-text-left-900.emf", AxisTitleEmf(WindowRunningLeft(), 900, 70, 10)},
                {"axis-text-left-2700.emf", AxisTitleEmf(WindowRunningLeft(), 2700, 70, 90)},
                {"axis-text-left-450.emf", AxisTitleEmf(WindowRunningLeft(), 450, 90, 15)},
                {"axis-text-viewport-up-900.emf", AxisTitleEmf(ViewportRunningUp(), 900, 30, 10)},
                {"axis-text-viewport-up-2700.emf", AxisTitleEmf(ViewportRunningUp(), 2700, 30, 90)}};
    for (const auto& h : hand) WriteFileBytes((dir / "hand" / h.File).string(), h.Bytes);
    return RunPeerScript("platform/graphics/metafile_peer.py", {dir.string()}) ? dir : fs::path{};
  }();
  return made;
}

const char* const PeerCases[] = {"made/shapes.wmf",
                                 "made/shapes.emf",
                                 "made/text.wmf",
                                 "made/text.emf",
                                 "made/turned-text.wmf",
                                 "made/turned-text.emf",
                                 "made/symbol-text.wmf",
                                 "made/symbol-text.emf",
                                 "made/bitmap.wmf",
                                 "made/bitmap.emf",
                                 "hand/anisotropic.wmf",
                                 "hand/lometric.emf",
                                 "hand/clip.emf",
                                 "hand/world.emf",
                                 "hand/slots.wmf",
                                 "hand/axis-text-up-900.wmf",
                                 "hand/axis-text-up-2700.wmf",
                                 "hand/axis-text-up-450.wmf",
                                 "hand/axis-text-down-900.wmf",
                                 "hand/axis-text-down-2700.wmf",
                                 "hand/axis-text-down-450.wmf",
                                 "hand/axis-text-left-900.emf",
                                 "hand/axis-text-left-2700.emf",
                                 "hand/axis-text-left-450.emf",
                                 "hand/axis-text-viewport-up-900.emf",
                                 "hand/axis-text-viewport-up-2700.emf"};

// A white 24-bit bitmap of the metafile's size with the metafile drawn over it.
std::unique_ptr<TBitmap> Rendered(const TMetafile& metafile, int32_t scale = 1) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(metafile.Width() * scale, metafile.Height() * scale);
  bitmap->Canvas()->StretchDraw(Rect(0, 0, bitmap->Width(), bitmap->Height()), &metafile);
  return bitmap;
}

// The peers are there and the files were made (a fatal failure otherwise).
class MetafilePeerTest : public ::testing::Test {
protected:
  void SetUp() override {
    QF_REQUIRE_PIL();
    if (!HasSoffice()) GTEST_FAIL() << "soffice is missing: install libreoffice-draw-nogui (scripts/setup.sh)";
    ASSERT_FALSE(PeerFiles().empty()) << "the peer script failed";
  }
};

}  // namespace

TEST_F(MetafilePeerTest, PlayingAgreesWithLibreOfficeRendering) {
  const fs::path& dir = PeerFiles();
  for (const char* name : PeerCases) {
    SCOPED_TRACE(name);
    const fs::path file = dir / name;
    TMetafile metafile;
    const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
    ASSERT_NO_THROW(metafile.LoadFromBytes(bytes));
    const auto rendered = Rendered(metafile);
    const TBitmap& ours = *rendered;
    const TRawImage page =
        ReadRawImage((dir / "raw" / (file.stem().string() + file.extension().string() + ".raw")).string());
    ASSERT_GT(page.Width, ours.Width());
    TComparison best;
    best.Differing = INT64_MAX;
    const int32_t cx = (page.Width - ours.Width()) / 2, cy = (page.Height - ours.Height()) / 2;
    for (int32_t dy = -3; dy <= 3; ++dy)
      for (int32_t dx = -3; dx <= 3; ++dx) {
        const TComparison c = Compare(ours, page, cx + dx, cy + dy);
        if (c.Differing < best.Differing) best = c;
      }
    EXPECT_GT(best.Inked, 0) << "nothing drawn";
    EXPECT_GT(best.Compared, 500);
    EXPECT_LE(best.Differing * 50, best.Compared) << best.Differing << " of " << best.Compared << " pixels differ";
    std::printf("%s: %lld of %lld pixels differ\n", name, static_cast<long long>(best.Differing),
                static_cast<long long>(best.Compared));
    EXPECT_EQ(metafile.SkippedRecords(), 0);
  }
}

// Each file converted to the other format and back draws as the file does, at its size
// and twice it, through drawing records: text stays text (its reference point may round
// to the next pixel), the bitmap records are the file's own, and nothing is skipped.
TEST_F(MetafilePeerTest, ConvertedCopiesDrawTheSameThroughDrawingRecords) {
  const fs::path& dir = PeerFiles();
  for (const char* name : PeerCases) {
    SCOPED_TRACE(name);
    TMetafile original;
    ASSERT_NO_THROW(original.LoadFromBytes(ReadFileBytes((dir / name).string())));
    const auto converted = ConvertedMetafile(original);
    TMetafile reloaded;
    ASSERT_NO_THROW(reloaded.LoadFromBytes(converted->SavedBytes()));
    const auto back = ConvertedMetafile(reloaded);
    EXPECT_NE(reloaded.Enhanced(), original.Enhanced());
    EXPECT_EQ(back->Enhanced(), original.Enhanced());
    const bool hasText = std::string(name).find("text") != std::string::npos;
    for (const TMetafile* copy : {&reloaded, back.get()}) {
      SCOPED_TRACE(copy->Enhanced() ? "enhanced" : "windows");
      // A Windows metafile's size is whole units of its box.
      EXPECT_NEAR(copy->MMWidth(), original.MMWidth(), 1);
      EXPECT_NEAR(copy->MMHeight(), original.MMHeight(), 1);
      EXPECT_LE(BitmapRecords(*copy), BitmapRecords(original));
      const auto kinds = RecordKinds(*copy);
      const uint32_t text = copy->Enhanced() ? 84 : 0x0A32;
      EXPECT_EQ(kinds.contains(text), hasText);
      EXPECT_EQ(FigureRecords(*copy) > 0, FigureRecords(original) > 0);
      for (int32_t scale : {1, 2}) {
        const auto a = Rendered(original, scale), b = Rendered(*copy, scale);
        const TPixelDifference d = DifferingPixels(*a, *b, hasText ? 1 : 0);
        EXPECT_GT(d.Inked, 0);
        EXPECT_LE(d.Differing * 50, d.Inked) << d.Differing << " of " << d.Inked << " pixels differ at x" << scale;
        std::printf("%s as %s, x%d: %lld of %lld pixels differ\n", name, copy->Enhanced() ? "emf" : "wmf", scale,
                    static_cast<long long>(d.Differing), static_cast<long long>(d.Inked));
        EXPECT_EQ(copy->SkippedRecords(), 0);
      }
    }
  }
}
