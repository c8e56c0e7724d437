// The player's per-pixel loops: filling figures row by row, blitting bitmaps, shading
// gradients and parallelograms. Each pays for its work from the play's budget as it
// goes, a row at a time, and stops where the budget cannot pay: its own steps here, and
// the pixels of each row at their price (WorkMeter.h) as the target hands the row out.
//
// Fill: the scan conversion keeps the edges that cross the current row (sorted by their
// upper ends, so an edge is looked at only on its rows) and the clip's pieces that cover
// it (sorted by their left sides); each row's runs of inside cells are cut to those
// pieces. A fill costs its lists made (work::FillCall); a row one unit, its edges'
// crossings worked out and put in order (TRowCrossings), and one per piece it meets; its
// runs pay as the pixels of a solid fill, a hatch or a pattern (blitted ones).
//
// Shading: a pixel's centre is solved for its coordinates (a, b) along the figure's two
// edges (kept multiplied by the parallelogram's area, so the test of where it lies needs
// no division); each row is first narrowed to the cells whose coordinates can lie inside, so a
// thin or slanted figure costs the pixels it covers (and a unit a row), not its bounding
// box.
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <span>
#include <variant>

#include "platform/graphics/CanvasRaster.h"
#include "platform/graphics/MetafilePlayer.h"
#include "platform/graphics/MetafileTarget.h"
#include "platform/graphics/PixelAccess.h"

namespace {

bool HatchCovers(int32_t hatch, int32_t x, int32_t y) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return (y & 7) == 0;
    case HS_VERTICAL:
      return (x & 7) == 0;
    case HS_FDIAGONAL:
      return ((x - y) & 7) == 0;
    case HS_BDIAGONAL:
      return ((x + y) & 7) == 0;
    case HS_CROSS:
      return (x & 7) == 0 || (y & 7) == 0;
    default:  // HS_DIAGCROSS
      return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
  }
}

// A ternary raster operation (GdiDefs.h) on each bit of the colours, all channels at once:
// bit i of the operation's index is the result for pattern bit (i >> 2), source bit
// (i >> 1) and destination bit (i & 1).
COLORREF Rop3(uint32_t rop, COLORREF p, COLORREF s, COLORREF d) {
  const uint32_t index = RopIndex(rop);
  uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((index >> i) & 1)) continue;
    const uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    result |= term;
  }
  return result & 0xFFFFFF;
}

// A channel of 0..255 rounded half up (as lround does for these values, without its cost).
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

// The colours of three vertices mixed by weights that add up to 1.
[[gnu::always_inline]] inline TRgb Mixed(const TGradientVertex& a, double wa, const TGradientVertex& b, double wb,
                                         const TGradientVertex& c, double wc) {
  return TRgb{Channel(a.R * wa + b.R * wb + c.R * wc), Channel(a.G * wa + b.G * wb + c.G * wc),
              Channel(a.B * wa + b.B * wb + c.B * wc)};
}

// The colour at (a, b) of each kind of shade; false for a pixel it leaves alone.
[[gnu::always_inline]] inline bool ShadeAt(const TRampShade& s, double a, double b, TRgb& color) {
  const double t = s.AlongA ? a : b;
  color = Mixed(s.From, 1 - t, s.To, t, s.To, 0);
  return true;
}
[[gnu::always_inline]] inline bool ShadeAt(const TTriangleShade& s, double a, double b, TRgb& color) {
  color = Mixed(s.A, 1 - a - b, s.B, a, s.C, b);
  return true;
}
bool ShadeAt(const TBitmapShade& s, double a, double b, TRgb& color) {
  const int64_t dx = static_cast<int64_t>(std::floor(a * s.Source.Width()));
  const int64_t dy = static_cast<int64_t>(std::floor(b * s.Source.Height()));
  const int64_t sx = s.Source.Left + dx, sy = s.Source.Top + dy;
  if (sx < 0 || sy < 0 || sx >= s.Bitmap->Width() || sy >= s.Bitmap->Height()) return false;
  if (s.Mask && !MaskBitSet(*s.Mask, s.MaskOrigin.X + dx, s.MaskOrigin.Y + dy)) return false;
  color = RgbOf(static_cast<COLORREF>(s.Bitmap->PixelColor(static_cast<int32_t>(sx), static_cast<int32_t>(sy))));
  return true;
}

// Narrows [from, to] to the x where lo <= c0 + cx x <= hi (a margin of a cell on each
// side is left to the exact test).
void NarrowTo(double c0, double cx, double lo, double hi, double& from, double& to) {
  if (cx == 0) {
    if (c0 < lo || c0 > hi) from = 1, to = 0;
    return;
  }
  double a = (lo - c0) / cx, b = (hi - c0) / cx;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
}

// The crossings of a fill's edges with the row being filled, in order along the row.
// The edges of a figure that cross one row mostly cross the next in the same order (they
// change places only where they cross each other), so the order is carried from row to
// row: a row's crossings are worked out where they stand and the order is mended by
// insertion, which moves the edges that joined and those that crossed. An order changed
// too much for that (edges crossing everywhere, as a zigzag's do) is sorted anew.
class TRowCrossings {
public:
  struct TCrossing {
    double X;
    int Dir;
    const TFillEdge* Edge;
  };

  // Moves to the row whose centre is yc (below the last one): the edges that end above it
  // leave, those of edges[next...] (sorted by their upper ends) that begin above it join.
  void MoveTo(double yc, std::span<const TFillEdge> edges, size_t& next) {
    FY = yc;
    for (; next < edges.size() && edges[next].Y0 <= yc; ++next)
      FCrossings.push_back({0, edges[next].Dir, &edges[next]});
    std::erase_if(FCrossings, [yc](const TCrossing& c) { return c.Edge->Y1 <= yc; });
  }
  size_t Size() const noexcept { return FCrossings.size(); }
  // Room for every edge of a fill at once, taken once: grown a step at a time, the list
  // of a figure of millions of points would be copied again at every step.
  void Reserve(size_t edges) { FCrossings.reserve(edges); }
  // Works out where the edges cross the row and puts the crossings in order along it (by
  // x, then direction); returns the units the order took (WorkMeter.h): a SortedEdge for
  // each place an edge moved, and a sort's price when the order was sorted anew.
  int64_t Order() {
    for (TCrossing& c : FCrossings) {
      const TFillEdge& e = *c.Edge;
      c.X = e.X0 + (FY - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0);
    }
    const size_t n = FCrossings.size(), movesAllowed = 2 * n;
    size_t moves = 0;
    for (size_t i = 1; i < n && moves <= movesAllowed; ++i) {
      const TCrossing c = FCrossings[i];
      size_t j = i;
      for (; j > 0 && Before(c, FCrossings[j - 1]); --j) FCrossings[j] = FCrossings[j - 1];
      FCrossings[j] = c;
      moves += i - j;
    }
    int64_t units = static_cast<int64_t>(moves) * work::SortedEdge;
    if (moves > movesAllowed) {
      std::sort(FCrossings.begin(), FCrossings.end(), Before);
      units += static_cast<int64_t>(n) * work::SortedEdge * static_cast<int64_t>(std::bit_width(n));
    }
    return units;
  }
  const std::vector<TCrossing>& All() const noexcept { return FCrossings; }

private:
  static bool Before(const TCrossing& a, const TCrossing& b) noexcept {
    return a.X < b.X || (a.X == b.X && a.Dir < b.Dir);
  }
  double FY = 0;  // the centre of the row
  std::vector<TCrossing> FCrossings;
};

}  // namespace

void TMetafilePlayer::FillEdges(std::vector<TFillEdge>& edges, double top, double bottom) {
  std::erase_if(edges, [](const TFillEdge& e) {
    return !std::isfinite(e.X0) || !std::isfinite(e.X1) || !std::isfinite(e.Y0) || !std::isfinite(e.Y1);
  });
  if (edges.empty()) return;
  TRasterTarget target(FDc);
  if (target.Empty() || !Afford(work::FillCall)) return;
  const TRect clip = target.Clip();
  const int32_t y0 = std::max(clip.Top, static_cast<int32_t>(std::floor(Bounded(top))));
  const int32_t y1 = std::min(clip.Bottom, static_cast<int32_t>(std::ceil(Bounded(bottom))));
  // An edge takes part in the rows whose centres lie from its upper end up to its lower
  // one: those that reach none of the rows filled go before the edges are sorted (a
  // figure far larger than the picture has thousands of them).
  std::erase_if(edges, [y0, y1](const TFillEdge& e) { return e.Y1 <= y0 + 0.5 || e.Y0 > y1 - 0.5; });
  std::vector<TRect> pieces = PiecesWithin(clip);
  std::sort(pieces.begin(), pieces.end(), [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
  std::sort(edges.begin(), edges.end(), [](const TFillEdge& a, const TFillEdge& b) { return a.Y0 < b.Y0; });
  const TMfBrush& brush = State.Brush;
  const bool solid = brush.Style == BS_SOLID || (!brush.Pattern && brush.Style != BS_HATCHED);
  // A hatch's lines, and in the opaque mode the background between them, each combined
  // with what is there by one operation worked out once for the fill.
  std::optional<TRasterTarget::TPenOp> lineOp, backOp;
  if (!solid && !brush.Pattern) {
    lineOp = target.ColorOp(RgbOf(brush.Color), State.Rop2);
    if (State.BkMode == OPAQUE) backOp = target.ColorOp(RgbOf(State.BkColor), State.Rop2);
  }
  // A run of inside cells of row y in the hatch: its lines repeat every 8 columns, so the
  // row's cells are lines or not by their column modulo 8, and each stretch of one or the
  // other is one run.
  const auto paintHatch = [&](int32_t y, int32_t xa, int32_t xb) {
    uint8_t* row = target.RowOf(y, xa, xb, work::HatchedPixel);
    if (!row) return false;
    uint32_t lines = 0;  // bit k: the cells of columns k modulo 8 are lines
    for (int32_t k = 0; k < 8; ++k) lines |= uint32_t{HatchCovers(brush.Hatch, k, y)} << k;
    const auto isLine = [lines](int32_t x) { return ((lines >> (x & 7)) & 1) != 0; };
    int32_t first = xb, last = xa;
    for (int32_t x = xa; x < xb;) {
      const bool line = isLine(x);
      int32_t end = x + 1;
      while (end < xb && isLine(end) == line) ++end;
      if (const auto& op = line ? lineOp : backOp) {
        target.CombineRun(row, x, end, *op);
        first = std::min(first, x), last = end;
      }
      x = end;
    }
    if (first < last) target.Wrote(y, first, last);
    return true;
  };
  // A run of inside cells of row y within one piece, in the brush.
  auto paint = [&](int32_t y, int32_t xa, int32_t xb) {
    if (solid) {
      if (State.Rop2 == R2_COPYPEN)
        target.Fill(TRect{xa, y, xb, y + 1}, brush.Color);
      else
        target.Rop(TRect{xa, y, xb, y + 1}, brush.Color, State.Rop2);
      return true;
    }
    if (!brush.Pattern) return paintHatch(y, xa, xb);
    uint8_t* row = target.RowOf(y, xa, xb, work::BlittedPixel);
    if (!row) return false;
    const TBitmap& p = *brush.Pattern;
    const auto colourAt = [&](int32_t x) { return p.PixelColor(x % p.Width(), y % p.Height()); };
    // Cells of one colour side by side are combined as a run.
    for (int32_t x = xa; x < xb;) {
      const auto color = colourAt(x);
      int32_t end = x + 1;
      while (end < xb && colourAt(end) == color) ++end;
      target.CombineRun(row, x, end, RgbOf(static_cast<COLORREF>(color)), State.Rop2);
      x = end;
    }
    target.Wrote(y, xa, xb);
    return true;
  };
  TRowCrossings rowCrossings;
  rowCrossings.Reserve(edges.size());
  std::vector<TRect> rowPieces;
  size_t nextEdge = 0, nextPiece = 0;
  for (int32_t y = y0; y < y1; ++y) {
    rowCrossings.MoveTo(y + 0.5, edges, nextEdge);
    for (; nextPiece < pieces.size() && pieces[nextPiece].Top <= y; ++nextPiece) {
      const TRect& piece = pieces[nextPiece];
      rowPieces.insert(std::upper_bound(rowPieces.begin(), rowPieces.end(), piece,
                                        [](const TRect& a, const TRect& b) { return a.Left < b.Left; }),
                       piece);
    }
    std::erase_if(rowPieces, [y](const TRect& r) { return r.Bottom <= y; });
    if (!Afford(1 + static_cast<int64_t>(rowCrossings.Size()) * work::CrossedEdge +
                static_cast<int64_t>(rowPieces.size()) * work::PieceOnRow))
      return;
    if (rowCrossings.Size() == 0 || rowPieces.empty()) continue;
    // Paid once done: putting the crossings in order costs at most a sort of them.
    if (!Afford(rowCrossings.Order())) return;
    const auto& crossings = rowCrossings.All();
    int winding = 0;
    size_t piece = 0;  // the runs go rightwards, and so do the pieces they meet
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].Dir;
      const bool inside = State.PolyFillMode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      const int32_t xa = std::max(clip.Left, static_cast<int32_t>(std::ceil(Bounded(crossings[i].X - 0.5))));
      const int32_t xb = std::min(clip.Right, static_cast<int32_t>(std::ceil(Bounded(crossings[i + 1].X - 0.5))));
      if (xa >= xb) continue;
      while (piece < rowPieces.size() && rowPieces[piece].Right <= xa) ++piece;
      for (size_t k = piece; k < rowPieces.size() && rowPieces[k].Left < xb; ++k) {
        const int32_t from = std::max(xa, rowPieces[k].Left), to = std::min(xb, rowPieces[k].Right);
        if (from < to && !paint(y, from, to)) return;
      }
    }
  }
}

void TMetafilePlayer::BlitPixels(const TBitmap* bitmap, double x0, double x1, double y0, double y1, bool mirrorX,
                                 bool mirrorY, const TRect& source, uint32_t rop, const TBlitOptions& options) {
  TRasterTarget target(FDc);
  const TRect clip = target.Clip();
  const int32_t cx0 = std::max(clip.Left, ToPixel(std::ceil(x0 - 0.5))),
                cx1 = std::min(clip.Right, ToPixel(std::ceil(x1 - 0.5)));
  const int32_t cy0 = std::max(clip.Top, ToPixel(std::ceil(y0 - 0.5))),
                cy1 = std::min(clip.Bottom, ToPixel(std::ceil(y1 - 0.5)));
  if (cx0 >= cx1 || cy0 >= cy1 || x1 - x0 <= 0 || y1 - y0 <= 0) return;
  const COLORREF pattern = State.Brush.Style == BS_NULL ? 0 : State.Brush.Color;
  // Without a source (nor mask or blend) the operation combines the brush's colour with
  // each pixel as a line's raster operation does: a bitmap that stores colours takes it a
  // row at a time. (A palette bitmap's pixels are colours looked up again, one by one,
  // below.)
  if (!bitmap && !options.Mask && options.SourceAlpha < 0 && target.StoresColors()) {
    target.Rop(TRect{cx0, cy0, cx1, cy1}, pattern, Rop2OfSourcelessRop(rop));
    return;
  }
  // Pixels are read from the rows of both bitmaps, each row found once.
  const TBitmap& dest = *FDc.Bitmap();
  const int32_t destBits = dest.BitsPerPixel();
  const std::span<const TPaletteEntry> destColors = dest.ColorTable();
  const int32_t sourceAlpha = options.SourceAlpha;
  const bool copies = sourceAlpha < 0 && !options.Mask && SameRop(rop, SRCCOPY);
  for (int32_t y = cy0; y < cy1; ++y) {
    uint8_t* row = target.RowOf(y, cx0, cx1, copies ? work::BlittedPixel : work::MixedPixel);
    if (!row) return;
    int32_t first = cx1, last = cx0;
    double fy = (y + 0.5 - y0) / (y1 - y0);
    if (mirrorY) fy = 1 - fy;
    const int64_t sy = source.Top + static_cast<int64_t>(std::floor(fy * source.Height()));
    const bool sourceRowInside = bitmap && sy >= 0 && sy < bitmap->Height();
    const uint8_t* sourceRow = sourceRowInside ? bitmap->ScanLine(static_cast<int32_t>(sy)) : nullptr;
    for (int32_t x = cx0; x < cx1; ++x) {
      double fx = (x + 0.5 - x0) / (x1 - x0);
      if (mirrorX) fx = 1 - fx;
      const int64_t sx = source.Left + static_cast<int64_t>(std::floor(fx * source.Width()));
      TRgb s{};
      if (bitmap) {
        if (!sourceRow || sx < 0 || sx >= bitmap->Width()) continue;
        s = ReadPixelRgb(sourceRow, static_cast<int32_t>(sx), bitmap->BitsPerPixel(), bitmap->ColorTable());
        if (options.Transparent && RGB(s.R, s.G, s.B) == *options.Transparent) continue;
      }
      const uint32_t op = !options.Mask || MaskBitSet(*options.Mask, options.MaskOrigin.X + (sx - source.Left),
                                                      options.MaskOrigin.Y + (sy - source.Top))
                              ? rop
                              : options.BackRop;
      const TRgb below = ReadPixelRgb(row, x, destBits, destColors);
      const COLORREF d = RGB(below.R, below.G, below.B);
      TRgb out;
      if (sourceAlpha >= 0) {
        const auto mix = [&](uint8_t sc, uint8_t dc) {
          return static_cast<uint8_t>((sc * sourceAlpha + dc * (255 - sourceAlpha) + 127) / 255);
        };
        out = TRgb{mix(s.R, GetRValue(d)), mix(s.G, GetGValue(d)), mix(s.B, GetBValue(d))};
      } else if (SameRop(op, SRCCOPY)) {
        out = s;
      } else {
        out = RgbOf(Rop3(op, pattern, RGB(s.R, s.G, s.B), d));
      }
      target.StoreAt(row, x, out);
      first = std::min(first, x), last = x + 1;
    }
    if (first < last) target.Wrote(y, first, last);
  }
}

void TMetafilePlayer::ShadePixels(TPointD origin, TPointD u, TPointD v, bool triangle, const TShade& shade) {
  const double det = u.X * v.Y - u.Y * v.X;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return;  // no area
  const double sign = det < 0 ? -1 : 1, size = std::abs(det), perSize = 1 / size;
  TRasterTarget target(FDc);
  if (target.Empty()) return;
  const TPoint shift = FDc.ToDevice(0, 0);
  const TPointD o{origin.X + shift.X, origin.Y + shift.Y};
  const TPointD corners[] = {o, {o.X + u.X, o.Y + u.Y}, {o.X + v.X, o.Y + v.Y}, {o.X + u.X + v.X, o.Y + u.Y + v.Y}};
  double minX = o.X, maxX = o.X, minY = o.Y, maxY = o.Y;
  for (const TPointD& c : std::span(corners, triangle ? 3 : 4)) {
    minX = std::min(minX, c.X), maxX = std::max(maxX, c.X);
    minY = std::min(minY, c.Y), maxY = std::max(maxY, c.Y);
  }
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
  // The box of the figure within the clip (the clamps keep far-out figures in range).
  const TRect clip = target.Clip();
  const auto within = [](double at, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp(at, double(lo), double(hi)));
  };
  const int32_t x0 = within(std::floor(minX), clip.Left, clip.Right),
                x1 = within(std::ceil(maxX), clip.Left, clip.Right);
  const int32_t y0 = within(std::floor(minY), clip.Top, clip.Bottom),
                y1 = within(std::ceil(maxY), clip.Top, clip.Bottom);
  std::visit(
      [&](const auto& s) {
        for (int32_t y = y0; y < y1; ++y) {
          const double py = y + 0.5 - o.Y;
          // a and b along the row: a = aAt + x aStep, b = bAt + x bStep.
          const double aAt = ((0.5 - o.X) * v.Y - py * v.X) / det, aStep = v.Y / det;
          const double bAt = (u.X * py - u.Y * (0.5 - o.X)) / det, bStep = -u.Y / det;
          double from = x0 - 1, to = x1 + 1;
          NarrowTo(aAt, aStep, 0, triangle ? HUGE_VAL : 1, from, to);
          NarrowTo(bAt, bStep, 0, triangle ? HUGE_VAL : 1, from, to);
          if (triangle) NarrowTo(aAt + bAt, aStep + bStep, -HUGE_VAL, 1, from, to);
          // Both ends stay within the box's margin, or the row is empty.
          const int32_t xa = from <= to ? std::max(x0, static_cast<int32_t>(std::floor(from)) - 1) : x1;
          const int32_t xb = from <= to ? std::min(x1, static_cast<int32_t>(std::ceil(to)) + 2) : x1;
          if (!Afford(1)) return;
          if (xa >= xb) continue;
          uint8_t* row = target.RowOf(y, xa, xb, work::ShadedPixel);
          if (!row) return;
          int32_t first = xb, last = xa;
          for (int32_t x = xa; x < xb; ++x) {
            // a and b times det, on det's side of zero when inside: tested without dividing.
            const double px = x + 0.5 - o.X;
            const double aDet = (px * v.Y - py * v.X) * sign, bDet = (u.X * py - u.Y * px) * sign;
            const bool inside = triangle ? aDet >= 0 && bDet >= 0 && aDet + bDet <= size
                                         : aDet >= 0 && aDet < size && bDet >= 0 && bDet < size;
            if (!inside) continue;
            if (TRgb color; ShadeAt(s, aDet * perSize, bDet * perSize, color)) {
              target.StoreAt(row, x, color);
              first = std::min(first, x), last = x + 1;
            }
          }
          if (first < last) target.Wrote(y, first, last);
        }
      },
      shade);
}
