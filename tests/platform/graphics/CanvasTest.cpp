// Pixel rules of the canvas: end points, pen bands, fills, clipping under moved origins.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasBlit.h"
#include "platform/graphics/CanvasShapes.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/PixelAccess.h"
#include "platform/graphics/WorkMeter.h"

namespace {

class CanvasTest : public ::testing::Test {
protected:
  void SetUp() override {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(12, 12);
    Canvas = Bitmap.Canvas();
    Canvas->Pen().SetColor(clBlack);
  }
  // The bitmap as rows of "#" (black), "." (white) and "?" (anything else).
  std::vector<std::string> Picture() {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < Bitmap.Height(); ++y) {
      std::string row;
      for (int32_t x = 0; x < Bitmap.Width(); ++x) {
        TColor c = Bitmap.PixelColor(x, y);
        row += c == clBlack ? '#' : c == clWhite ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Checks the listed rows of Picture(): pairs of row number and expected row.
  void ExpectRows(std::initializer_list<std::pair<int32_t, const char*>> rows) {
    const std::vector<std::string> picture = Picture();
    for (const auto& [y, row] : rows) {
      SCOPED_TRACE("row " + std::to_string(y));
      EXPECT_EQ(picture[static_cast<size_t>(y)], row);
    }
  }
  TBitmap Bitmap;
  TCanvas* Canvas = nullptr;
};

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
  Canvas->MoveTo(1, 1);
  Canvas->LineTo(5, 1);  // right
  Canvas->LineTo(5, 4);  // down
  Canvas->MoveTo(10, 10);
  Canvas->LineTo(7, 7);  // up and left, diagonal
  const TPoint zigzag[] = {{1, 8}, {3, 8}, {3, 10}};
  Canvas->Polyline(zigzag);
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           ".#####......",
                           ".....#......",
                           ".....#......",
                           "............",
                           "............",
                           "............",
                           "............",
                           ".###....#...",
                           "...#.....#..",
                           "..........#.",
                           "............",
                       }));
  EXPECT_EQ(Canvas->PenPos(), Point(7, 7));
}

TEST_F(CanvasTest, WidePensPaintABandAcrossTheLine) {
  Canvas->Pen().SetWidth(3);
  Canvas->MoveTo(2, 5);
  Canvas->LineTo(8, 5);
  Canvas->Pen().SetWidth(2);
  Canvas->MoveTo(10, 1);
  Canvas->LineTo(10, 3);
  ExpectRows({{0, "............"},
              {1, ".........##."},
              {2, ".........##."},
              {3, "............"},
              {4, "..######...."},
              {5, "..######...."},
              {6, "..######...."},
              {7, "............"}});
}

// A slanted line of a wide pen is the union of the squares its points stamp (a pen of 3
// from a point's left and top neighbours to its right and bottom ones, of 4 from two
// before to one after), whichever way it runs.
TEST_F(CanvasTest, SlantedWidePensPaintTheSquaresOfTheirPoints) {
  Canvas->Pen().SetWidth(3);
  Canvas->MoveTo(1, 1);
  Canvas->LineTo(8, 3);  // right and down, shallow
  Canvas->Pen().SetWidth(4);
  Canvas->MoveTo(9, 11);
  Canvas->LineTo(4, 6);  // left and up, diagonal
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "####........",
                           "########....",
                           "#########...",
                           "..#######...",
                           "......###...",
                           "...####.....",
                           "...#####....",
                           "...######...",
                           "...#######..",
                           "....#######.",
                           ".....######.",
                           "......#####.",
                       }));
}

// Each raster operation's result for pen and destination bits 00, 01, 10 and 11.
const struct {
  int32_t Rop;
  const char* Name;
  const char* Result;
} kLineOperations[] = {
    {R2_BLACK, "black", "0000"},
    {R2_NOTMERGEPEN, "not merge", "1000"},
    {R2_MASKNOTPEN, "mask not pen", "0100"},
    {R2_NOTCOPYPEN, "not copy", "1100"},
    {R2_MASKPENNOT, "mask pen not", "0010"},
    {R2_NOT, "not", "1010"},
    {R2_XORPEN, "xor", "0110"},
    {R2_NOTMASKPEN, "not mask", "1110"},
    {R2_MASKPEN, "mask", "0001"},
    {R2_NOTXORPEN, "not xor", "1001"},
    {R2_NOP, "nop", "0101"},
    {R2_MERGENOTPEN, "merge not pen", "1101"},
    {R2_COPYPEN, "copy", "0011"},
    {R2_MERGEPENNOT, "merge pen not", "1011"},
    {R2_MERGEPEN, "merge", "0111"},
    {R2_WHITE, "white", "1111"},
};

// Draws with the canvas's pen (of the given width, and a clear brush) under every raster
// operation, black and white, over a picture whose left half is black and right half
// white, and checks that each pixel the drawing covers (those it paints black on white
// with the copying operation) is the operation of the pen and what was there, once:
// also for the operations that give another result when applied twice.
void ExpectEachCoveredPixelOperatedOnce(TCanvas& canvas, const std::function<std::vector<std::string>()>& picture,
                                        int32_t width, const std::function<void(HDC)>& draw) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 12, 12));
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetWidth(width);
  canvas.Pen().SetColor(clBlack);
  draw(canvas.Handle());
  const std::vector<std::string> covered = picture();
  for (const auto& op : kLineOperations) {
    for (const bool whitePen : {false, true}) {
      SCOPED_TRACE(std::string(op.Name) + (whitePen ? ", white pen" : ", black pen"));
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(clWhite);
      canvas.FillRect(Rect(0, 0, 12, 12));
      canvas.Brush().SetColor(clBlack);
      canvas.FillRect(Rect(0, 0, 6, 12));
      canvas.Brush().SetStyle(bsClear);
      canvas.Pen().SetColor(whitePen ? clWhite : clBlack);
      HDC dc = canvas.Handle();
      SetROP2(dc, op.Rop);
      draw(dc);
      SetROP2(dc, R2_COPYPEN);
      std::vector<std::string> expected(12, std::string(12, '.'));
      for (size_t y = 0; y < 12; ++y)
        for (size_t x = 0; x < 12; ++x) {
          const bool whiteBefore = x >= 6;
          const bool white =
              covered[y][x] == '#' ? op.Result[(whitePen ? 2 : 0) + (whiteBefore ? 1 : 0)] == '1' : whiteBefore;
          expected[y][x] = white ? '.' : '#';
        }
      EXPECT_EQ(picture(), expected);
    }
  }
}

// A slanted line of a thin pen or a wide one applies its operation once to each pixel
// it covers, though a wide pen's squares overlap.
TEST_F(CanvasTest, SlantedLinesApplyTheirOperationOnceToEachPixel) {
  const struct {
    TPoint From, To;
  } lines[] = {{{1, 1}, {10, 10}}, {{1, 2}, {10, 7}}, {{10, 11}, {2, 4}}, {{9, 1}, {3, 10}}};
  for (const int32_t width : {1, 3, 4}) {
    for (const auto& line : lines) {
      SCOPED_TRACE("width " + std::to_string(width) + " from " + std::to_string(line.From.X) + "," +
                   std::to_string(line.From.Y));
      ExpectEachCoveredPixelOperatedOnce(
          *Canvas, [this] { return Picture(); }, width,
          [&](HDC dc) {
            MoveToEx(dc, line.From.X, line.From.Y, nullptr);
            LineTo(dc, line.To.X, line.To.Y);
          });
    }
  }
}

// Lines drawn by one call meet or cross without a pixel taking the operation twice: the
// joints of a polyline, a polygon's outline closing on its first point, lines crossing,
// and the outlines of rectangles and ellipses.
TEST_F(CanvasTest, FiguresApplyTheirOperationOnceWhereTheirLinesMeet) {
  const TPoint zigzag[] = {{1, 1}, {9, 4}, {2, 7}, {10, 10}};
  const TPoint star[] = {{2, 10}, {6, 1}, {10, 10}, {1, 4}, {11, 4}};
  const TPoint turnBack[] = {{1, 9}, {10, 2}, {1, 9}};
  const struct {
    const char* Name;
    std::function<void(HDC)> Draw;
  } figures[] = {
      {"zigzag polyline", [&](HDC dc) { Polyline(dc, zigzag, 4); }},
      {"polyline turning back on itself", [&](HDC dc) { Polyline(dc, turnBack, 3); }},
      {"star polygon", [&](HDC dc) { Polygon(dc, star, 5); }},
      {"two polylines crossing",
       [&](HDC dc) {
         const TPoint both[] = {{1, 1}, {10, 10}, {10, 1}, {1, 10}};
         const int32_t counts[] = {2, 2};
         PolyPolyline(dc, both, counts, 2);
       }},
      {"rectangle", [&](HDC dc) { Rectangle(dc, 2, 2, 10, 9); }},
      {"ellipse", [&](HDC dc) { Ellipse(dc, 1, 2, 11, 10); }},
  };
  for (const int32_t width : {1, 3}) {
    for (const auto& figure : figures) {
      SCOPED_TRACE(std::string(figure.Name) + ", width " + std::to_string(width));
      ExpectEachCoveredPixelOperatedOnce(
          *Canvas, [this] { return Picture(); }, width, figure.Draw);
    }
  }
}

// Each raster operation combines every bit of the pen's pixel value with the same bit of
// each pixel it covers, in every pixel format (colour-table indexes of 1, 4 and 8 bits,
// and 24- and 32-bit colours whose fourth byte it leaves alone), over pixels of many
// values, and leaves the pixels beside the run it covers as they were: a line from
// x = 3 up to 37, so that runs start and end inside the bytes of the packed formats.
TEST(RasterOperationTest, EveryOperationCombinesEachBitOfEachPixel) {
  constexpr int32_t kWidth = 41, kFrom = 3, kTo = 37;
  for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(kWidth, 3);
    const int32_t bits = bitmap.BitsPerPixel();
    const std::span<const TPaletteEntry> colors = bitmap.ColorTable();
    // The pen: a colour of the table, or one whose channels differ; its pixel value.
    const TColor pen = bits < 24 ? RGB(colors[colors.size() / 3].peRed, colors[colors.size() / 3].peGreen,
                                       colors[colors.size() / 3].peBlue)
                                 : TColor(0x3C5A96);
    const uint32_t penValue = bits < 24
                                  ? NearestPaletteIndex(colors, GetRValue(pen), GetGValue(pen), GetBValue(pen))
                                  : (uint32_t{GetRValue(pen)} << 16) | (uint32_t{GetGValue(pen)} << 8) | GetBValue(pen);
    const uint32_t mask = bits < 24 ? (1u << bits) - 1 : 0xFFFFFFu;
    // What is there before: values of every bit pattern along the row.
    const auto before = [&](int32_t x) { return (uint32_t(x) * 0x9E3779B1u >> 5) & mask; };
    for (const auto& op : kLineOperations) {
      SCOPED_TRACE("format " + std::to_string(bits) + ", " + op.Name);
      for (int32_t y = 0; y < 3; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int32_t x = 0; x < kWidth; ++x) {
          if (bits < 24) {
            SetPixelIndex(row, x, bits, before(x));
            continue;
          }
          uint8_t* p = row + x * (bits / 8);
          p[0] = static_cast<uint8_t>(before(x)), p[1] = static_cast<uint8_t>(before(x) >> 8),
          p[2] = static_cast<uint8_t>(before(x) >> 16);
          if (bits == 32) p[3] = 0xA5;
        }
      }
      TCanvas& canvas = *bitmap.Canvas();
      canvas.Pen().SetColor(pen);
      canvas.Pen().SetWidth(1);
      SetROP2(canvas.Handle(), op.Rop);
      canvas.MoveTo(kFrom, 1);
      canvas.LineTo(kTo, 1);
      SetROP2(canvas.Handle(), R2_COPYPEN);
      for (int32_t y = 0; y < 3; ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        for (int32_t x = 0; x < kWidth; ++x) {
          const uint32_t dest = before(x);
          uint32_t expected = dest;
          if (y == 1 && x >= kFrom && x < kTo) {
            expected = 0;
            for (int32_t bit = 0; bit < (bits < 24 ? bits : 24); ++bit) {
              const int result = op.Result[2 * ((penValue >> bit) & 1) + ((dest >> bit) & 1)] - '0';
              expected |= uint32_t(result) << bit;
            }
          }
          const uint8_t* p = row + x * (bits / 8);
          const uint32_t now =
              bits < 24 ? GetPixelIndex(row, x, bits) : (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
          EXPECT_EQ(now, expected) << "at " << x << "," << y;
          if (bits == 32) {
            EXPECT_EQ(p[3], 0xA5) << "at " << x << "," << y;
          }
        }
      }
    }
  }
}

// Lines from two thousand million pixels away draw their part in the picture as the
// same lines from nearby would, with solid, wide and dotted pens.
TEST_F(CanvasTest, LinesFromFarAwayDrawTheirPartInThePicture) {
  const struct {
    int32_t Width;
    TPenStyle Style;
    const char *Row5, *Row11;
  } pens[] = {{1, psSolid, ".....#......", "............"},
              {3, psSolid, "...#####....", ".........###"},
              {1, psDot, ".....#......", "............"}};
  for (const auto& pen : pens) {
    SCOPED_TRACE("width " + std::to_string(pen.Width) + (pen.Style == psDot ? ", dotted" : ""));
    Canvas->Brush().SetColor(clWhite);
    Canvas->FillRect(Rect(0, 0, 12, 12));
    Canvas->Pen().SetWidth(pen.Width);
    Canvas->Pen().SetStyle(pen.Style);
    Canvas->MoveTo(-2'000'000'000 + 5, -2'000'000'000 + 5);
    Canvas->LineTo(11, 11);
    Canvas->MoveTo(2'000'000'000, 1);
    Canvas->LineTo(-2'000'000'000, 1);
    ExpectRows({{1, pen.Style == psDot ? "###...###..." : "############"}, {5, pen.Row5}, {11, pen.Row11}});
  }
}

// Figures reaching two thousand million pixels out on every side fill the picture, their
// outlines far outside it, and the work stays that of the picture's pixels.
TEST_F(CanvasTest, FiguresReachingFarAwayFillThePicture) {
  constexpr int32_t kFar = 2'000'000'000;
  const TPoint square[] = {{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}};
  const struct {
    const char* Name;
    std::function<void(HDC)> Draw;
  } figures[] = {
      {"polygon", [&](HDC dc) { Polygon(dc, square, 4); }},
      {"rectangle", [&](HDC dc) { Rectangle(dc, -kFar, -kFar, kFar, kFar); }},
      {"ellipse", [&](HDC dc) { Ellipse(dc, -kFar, -kFar, kFar, kFar); }},
  };
  for (const auto& figure : figures) {
    SCOPED_TRACE(figure.Name);
    Canvas->Brush().SetColor(clWhite);
    Canvas->FillRect(Rect(0, 0, 12, 12));
    Canvas->Brush().SetColor(clBlack);
    HDC dc = Canvas->Handle();
    TWorkMeter meter(int64_t{1} << 40);
    dc->Meter = &meter;
    figure.Draw(dc);
    dc->Meter = nullptr;
    EXPECT_EQ(Picture(), std::vector<std::string>(12, std::string(12, '#')));
    EXPECT_LE(meter.Done(), 12 * 12 * 40);
  }
}

TEST_F(CanvasTest, InsideFramePensKeepTheOutlineInTheBounds) {
  Canvas->Brush().SetColor(clWhite);
  Canvas->Pen().SetWidth(2);
  Canvas->Pen().SetStyle(psInsideFrame);
  Canvas->Rectangle(1, 1, 7, 7);
  Canvas->Pen().SetStyle(psSolid);
  Canvas->Pen().SetWidth(1);
  Canvas->Rectangle(8, 8, 11, 11);
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           ".######.....",
                           ".######.....",
                           ".##..##.....",
                           ".##..##.....",
                           ".######.....",
                           ".######.....",
                           "............",
                           "........###.",
                           "........#.#.",
                           "........###.",
                           "............",
                       }));
}

TEST_F(CanvasTest, SolidWidePensCentreTheOutlineOnTheEdges) {
  Canvas->Brush().SetStyle(bsClear);
  Canvas->Pen().SetWidth(3);
  Canvas->Rectangle(3, 3, 9, 9);
  ExpectRows(
      {{1, "............"}, {2, "..########.."}, {5, "..###..###.."}, {9, "..########.."}, {10, "............"}});
}

TEST_F(CanvasTest, ClearPenRectangleFillsOnePixelLess) {
  Canvas->Pen().SetStyle(psClear);
  Canvas->Brush().SetColor(clBlack);
  Canvas->Rectangle(1, 1, 4, 4);
  Canvas->FillRect(Rect(6, 1, 9, 4));
  Canvas->FrameRect(Rect(1, 6, 5, 10));
  ExpectRows({{1, ".##...###..."},
              {3, "......###..."},
              {4, "............"},
              {6, ".####......."},
              {7, ".#..#......."},
              {9, ".####......."}});
}

TEST_F(CanvasTest, DottedAndInvertingPens) {
  Canvas->Pen().SetStyle(psDot);
  Canvas->Brush().SetStyle(bsClear);
  Canvas->MoveTo(0, 0);
  Canvas->LineTo(12, 0);
  Canvas->Pen().SetStyle(psSolid);
  Canvas->Pen().SetMode(pmNot);
  Canvas->MoveTo(0, 2);
  Canvas->LineTo(12, 2);
  Canvas->MoveTo(4, 2);
  Canvas->LineTo(8, 2);
  ExpectRows({{0, "###...###..."}, {2, "####....####"}});
}

TEST_F(CanvasTest, ClippingFollowsTheOriginInForceWhenItWasSet) {
  HDC dc = Canvas->Handle();
  Canvas->Brush().SetColor(clBlack);
  SetViewportOrgEx(dc, 5, 5, nullptr);
  const int32_t saved = SaveDC(dc);
  EXPECT_EQ(IntersectClipRect(dc, -1, -1, 2, 2), SIMPLEREGION);  // device 4..6
  EXPECT_EQ(Canvas->ClipRect(), Rect(-1, -1, 2, 2));
  SetViewportOrgEx(dc, 0, 0, nullptr);  // the clip stays where it was made
  Canvas->FillRect(Rect(0, 0, 12, 12));
  RestoreDC(dc, saved);
  EXPECT_EQ(Canvas->ClipRect(), Rect(-5, -5, 7, 7));
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 5, 5, nullptr);  // logical (5, 5) is device (0, 0)
  Canvas->Pen().SetColor(clBlack);
  Canvas->MoveTo(5, 15);
  Canvas->LineTo(8, 15);
  ExpectRows(
      {{3, "............"}, {4, "....###....."}, {6, "....###....."}, {7, "............"}, {10, "###........."}});
  EXPECT_EQ(IntersectClipRect(dc, 20, 20, 30, 30), SIMPLEREGION);
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), NULLREGION);
}

TEST_F(CanvasTest, DeviceClipAndCapabilities) {
  HDC dc = Canvas->Handle();
  const TRect device = Rect(2, 3, 4, 5);
  EXPECT_EQ(SelectClipRect(dc, &device), SIMPLEREGION);
  SetWindowOrgEx(dc, 1, 1, nullptr);
  EXPECT_EQ(Canvas->ClipRect(), Rect(3, 4, 5, 6));
  SelectClipRect(dc, nullptr);
  EXPECT_EQ(Canvas->ClipRect(), Rect(1, 1, 13, 13));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 12);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
}

TEST_F(CanvasTest, SavedStatesRestoreByLevel) {
  HDC dc = Canvas->Handle();
  EXPECT_EQ(SaveDC(dc), 1);
  SetTextColor(dc, RGB(1, 2, 3));
  IntersectClipRect(dc, 0, 0, 5, 5);
  EXPECT_EQ(SaveDC(dc), 2);
  SetViewportOrgEx(dc, 3, 3, nullptr);
  EXPECT_EQ(SaveDC(dc), 3);
  EXPECT_TRUE(RestoreDC(dc, 2));  // back to the state saved second, dropping the third
  TPoint origin;
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin, Point(0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(Canvas->ClipRect(), Rect(0, 0, 12, 12));
  EXPECT_FALSE(RestoreDC(dc, -1));
}

// A restored context holds the font it had when it was saved; the canvas selects its
// own again after Refresh.
TEST_F(CanvasTest, RefreshSelectsTheCanvasObjectsAgainAfterARestore) {
  Canvas->Font().SetName("Arial");
  Canvas->Font().SetSize(8);
  HDC dc = Canvas->Handle();
  const int32_t small = Canvas->TextHeight("W");
  const int32_t saved = SaveDC(dc);
  Canvas->Font().SetSize(30);
  const int32_t large = Canvas->TextHeight("W");
  ASSERT_GT(large, small);
  RestoreDC(dc, saved);
  EXPECT_EQ(Canvas->TextHeight("W"), small);  // the font of the saved state
  Canvas->Refresh();
  EXPECT_EQ(Canvas->TextHeight("W"), large);
}

TEST_F(CanvasTest, FocusRectanglesInvertAndEraseThemselves) {
  Canvas->DrawFocusRect(Rect(1, 1, 6, 4));
  ExpectRows({{1, ".#.#.#......"}, {2, "............"}, {3, ".#.#.#......"}});
  Canvas->DrawFocusRect(Rect(1, 1, 6, 4));
  EXPECT_EQ(Picture(), std::vector<std::string>(12, "............"));
}

TEST_F(CanvasTest, EllipseStaysInItsCells) {
  Canvas->Brush().SetColor(clBlack);
  Canvas->Ellipse(2, 2, 10, 10);
  const std::vector<std::string> picture = Picture();
  EXPECT_EQ(picture[1], "............");
  EXPECT_EQ(picture[6][1], '.');
  EXPECT_EQ(picture[6].substr(2, 8), "########");
  EXPECT_EQ(picture[6][10], '.');
  EXPECT_EQ(picture[2][2], '.');  // the corner cell is outside the ellipse
  EXPECT_EQ(picture[10], "............");
}

TEST_F(CanvasTest, PaletteBitmapsTakeTheNearestColour) {
  TBitmap mono;
  mono.SetPixelFormat(pf1bit);
  mono.SetSize(8, 2);
  mono.Canvas()->Brush().SetColor(0x202020);  // dark grey: black in two colours
  mono.Canvas()->FillRect(Rect(0, 0, 4, 2));
  EXPECT_EQ(mono.PixelColor(0, 0), clBlack);
  EXPECT_EQ(mono.PixelColor(4, 0), clWhite);
  mono.Canvas()->Pen().SetMode(pmNot);
  mono.Canvas()->MoveTo(0, 1);
  mono.Canvas()->LineTo(8, 1);
  EXPECT_EQ(mono.PixelColor(0, 1), clWhite);
  EXPECT_EQ(mono.PixelColor(7, 1), clBlack);
}

TEST_F(CanvasTest, DrawAndStretchDrawCopyBitmaps) {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(2, 2);
  source.SetPixelColor(0, 0, clBlack);
  source.SetPixelColor(1, 1, clBlack);
  Canvas->Draw(1, 1, &source);
  Canvas->StretchDraw(Rect(4, 4, 8, 8), &source);
  source.SetTransparent(true);
  source.SetTransparentColor(clWhite);
  Canvas->Brush().SetColor(clBlack);
  Canvas->FillRect(Rect(9, 0, 11, 2));
  Canvas->Draw(9, 0, &source);  // white pixels stay undrawn
  ExpectRows({{0, ".........##."},
              {1, ".#.......##."},
              {2, "..#........."},
              {4, "....##......"},
              {5, "....##......"},
              {6, "......##...."},
              {7, "......##...."}});
}

// A part of a bitmap, stretched or not, takes only the part's pixels: no pixel from beyond
// its edges, whatever the sizes round to.
TEST_F(CanvasTest, StretchDrawPartTakesThePartsPixelsAlone) {
  TBitmap source;  // columns: black, white, black, white, black
  source.SetPixelFormat(pf24bit);
  source.SetSize(5, 1);
  for (int32_t x = 0; x < 5; x += 2) source.SetPixelColor(x, 0, clBlack);
  Canvas->StretchDrawPart(Rect(0, 0, 2, 1), &source, Rect(1, 0, 3, 1));   // white, black
  Canvas->StretchDrawPart(Rect(3, 0, 10, 1), &source, Rect(1, 0, 4, 1));  // 3 pixels into 7
  source.SetTransparent(true);
  source.SetTransparentColor(clBlack);
  Canvas->Brush().SetColor(clBlack);
  Canvas->FillRect(Rect(0, 2, 4, 3));
  Canvas->StretchDrawPart(Rect(0, 2, 4, 3), &source, Rect(0, 0, 2, 1));  // black left undrawn
  ExpectRows({{0, ".#....##...."}, {1, "............"}, {2, "##.........."}});
}

namespace {

// A graphic that is no bitmap and cannot become one: it paints its rectangle black.
class TSelfDrawnGraphic : public TGraphic {
public:
  static const TGraphicClassInfo ClassInfo;
  TGraphicClass ClassType() const override { return &ClassInfo; }
  bool Empty() const override { return false; }
  int32_t Width() const override { return 2; }
  int32_t Height() const override { return 3; }
  void SetWidth(int32_t) override {}
  void SetHeight(int32_t) override {}
  void Clear() override {}
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) const override {}
  void Draw(TCanvas& canvas, const TRect& rect) const override {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBlack);
    canvas.FillRect(rect);
  }
};
const TGraphicClassInfo TSelfDrawnGraphic::ClassInfo{"TSelfDrawnGraphic", nullptr};

// A graphic that is no bitmap but becomes one (AssignTo): the bitmap it holds.
class TBitmapBackedGraphic : public TGraphic {
public:
  static const TGraphicClassInfo ClassInfo;
  explicit TBitmapBackedGraphic(const TBitmap& picture) : FPicture(picture) {}
  TGraphicClass ClassType() const override { return &ClassInfo; }
  bool Empty() const override { return FPicture.Empty(); }
  int32_t Width() const override { return FPicture.Width(); }
  int32_t Height() const override { return FPicture.Height(); }
  void SetWidth(int32_t) override {}
  void SetHeight(int32_t) override {}
  void Clear() override {}
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) const override {}
  void AssignTo(TPersistent& dest) const override {
    if (auto* bitmap = dynamic_cast<TBitmap*>(&dest))
      bitmap->Assign(&FPicture);
    else
      TGraphic::AssignTo(dest);
  }

private:
  const TBitmap& FPicture;
};
const TGraphicClassInfo TBitmapBackedGraphic::ClassInfo{"TBitmapBackedGraphic", nullptr};

}  // namespace

TEST_F(CanvasTest, OtherGraphicsDrawThemselves) {
  const TSelfDrawnGraphic graphic;
  Canvas->Draw(1, 1, &graphic);                     // at its own size, 2 x 3
  Canvas->StretchDraw(Rect(5, 2, 9, 3), &graphic);  // into 4 x 1
  ExpectRows({{0, "............"}, {1, ".##........."}, {2, ".##..####..."}, {3, ".##........."}, {4, "............"}});
}

// A graphic that draws itself only whole gives its part through a bitmap copy of itself.
TEST_F(CanvasTest, AGraphicDrawsItsPartFromABitmapCopyOfItself) {
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(4, 2);
  picture.SetPixelColor(3, 0, clBlack);
  picture.SetPixelColor(3, 1, clBlack);
  const TBitmapBackedGraphic graphic(picture);
  Canvas->StretchDrawPart(Rect(0, 0, 4, 2), &graphic, Rect(2, 0, 4, 2));  // white, black, each twice
  ExpectRows({{0, "..##........"}, {1, "..##........"}});
}

TEST_F(CanvasTest, BitBltAndCopyRectCopyBetweenCanvases) {
  TBitmap source;
  source.SetPixelFormat(pf4bit);
  source.SetSize(3, 3);
  source.SetPixelColor(1, 1, clBlack);
  EXPECT_TRUE(BitBlt(Canvas->Handle(), 0, 0, 3, 3, source.Canvas()->Handle(), 0, 0, SRCCOPY));
  Canvas->CopyRect(Rect(6, 0, 12, 6), source.Canvas(), Rect(1, 1, 3, 3));
  EXPECT_FALSE(BitBlt(Canvas->Handle(), 0, 0, 3, 3, source.Canvas()->Handle(), 0, 0, 0));
  ExpectRows({{0, "......###..."}, {1, ".#....###..."}, {2, "......###..."}, {3, "............"}});
}

TEST_F(CanvasTest, MeasuringCanvasHasNoPixelsButMeasures) {
  TCanvas measuring;
  measuring.Font().SetName("Arial");
  measuring.Font().SetSize(10);
  Canvas->Font().SetName("Arial");
  Canvas->Font().SetSize(10);
  EXPECT_EQ(measuring.TextExtent("Layout"), Canvas->TextExtent("Layout"));
  measuring.TextOut(3, 4, "Layout");
  measuring.Rectangle(0, 0, 5, 5);
  EXPECT_EQ(measuring.PenPos(), Point(3 + measuring.TextWidth("Layout"), 4));
}

}  // namespace

TEST(ColorToRGBTest, SystemColoursDrawInTheClassicScheme) {
  const struct {
    TColor Color;
    COLORREF Expected;
  } cases[] = {
      {0x123456, 0x123456},
      {clWindow, 0xFFFFFF},
      {clWindowText, 0x000000},
      {clHighlight, 0x800000},
      {clBtnFace, 0xC0C0C0},
      {clBtnShadow, 0x808080},
      {clNone, 0},
      {clDefault, 0},
      {clSystemColor | 0x7F, 0},  // no such system colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Color);
    EXPECT_EQ(ColorToRGB(c.Color), c.Expected);
  }
}

TEST(PolygonTest, FillsTheCellsInsideAndOutlinesEveryVertex) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(8, 7);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 8, 7});
  canvas.Brush().SetColor(clRed);
  canvas.Pen().SetColor(clBlack);
  const TPoint triangle[] = {{1, 1}, {6, 6}, {1, 6}};
  canvas.Polygon(triangle);
  const char* const expected[] = {
      "........", ".#......", ".##.....", ".#r#....", ".#rr#...", ".#rrr#..", ".######.",
  };
  for (int32_t y = 0; y < 7; ++y) {
    std::string row;
    for (int32_t x = 0; x < 8; ++x) {
      const TColor c = bitmap.PixelColor(x, y);
      row += c == clBlack ? '#' : c == clRed ? 'r' : c == clWhite ? '.' : '?';
    }
    EXPECT_EQ(row, expected[y]) << y;
  }
  // With a clear pen only the inside cells are filled.
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 8, 7});
  canvas.Brush().SetColor(clRed);
  canvas.Pen().SetStyle(psClear);
  const TPoint square[] = {{2, 2}, {5, 2}, {5, 5}, {2, 5}};
  canvas.Polygon(square);
  EXPECT_EQ(bitmap.PixelColor(2, 2), clRed);
  EXPECT_EQ(bitmap.PixelColor(4, 4), clRed);
  EXPECT_EQ(bitmap.PixelColor(5, 4), clWhite);
  EXPECT_EQ(bitmap.PixelColor(4, 5), clWhite);
}
