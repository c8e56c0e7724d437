/*
 * Draws the line and shape calls onto a device context. Each call converts logical points to
 * device pixels with ToDevice. Most calls first hand the figure to the context's recorder when one
 * is attached. When the context has a bitmap, they then write pixels through a TRasterTarget,
 * which clips, meters and applies the raster operation. Outlines go through TOutlinePainter, which
 * must be driven Begin, then Add for each segment, then End: thin dotted segments are painted as
 * they are added, while other segments are gathered into one stroke and painted at End. Fills are
 * worked out per clipped row or cell.
 */
#include "platform/graphics/CanvasShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "platform/graphics/CanvasRaster.h"
#include "platform/graphics/LineSteps.h"
#include "platform/graphics/MetafileRecorder.h"
#include "platform/graphics/PenStroke.h"

namespace {

// A segment of device pixels, from its first point to its last (left out).
using TSegmentEnds = std::pair<TPoint, TPoint>;

// A dotted line of a thin pen, from a, b left out: 3 pixels painted, 3 skipped (in the
// background colour when it is opaque). Only the steps whose points can lie in the clip
// are taken, and they are paid for before any is written.
void PaintDotted(TDeviceContext& dc, TRasterTarget& target, TPoint a, TPoint b) {
  if (a == b || !CutToLineReach(a, b)) return;
  const TLineSteps line(a, b);
  const TRect& clip = target.Clip();
  // The steps k whose major coordinate, from + step k, lies in [low, high).
  const bool xMajor = line.XMajor();
  // Only the sign of step enters the bounds below; the formulas take point k's major coordinate as
  // from + k or from - k.
  const int64_t from = xMajor ? a.X : a.Y, step = xMajor ? line.StepX() : line.StepY();
  const int64_t low = xMajor ? clip.Left : clip.Top, high = xMajor ? clip.Right : clip.Bottom;
  // Example, step +1, from 5, clip 10..20, count 30: first 5 and end min(30, 15) = 15, the points
  // 10..19. With step -1 and from 25: first 25 - 20 + 1 = 6 (point 19), end 16 (point 10).
  const int64_t first = std::max<int64_t>(0, step > 0 ? low - from : from - high + 1);
  const int64_t end = std::min(line.Count(), step > 0 ? high - from : from - low + 1);
  // One payment covers every step in the clip, so a meter that cannot pay leaves the segment
  // wholly unpainted; each Rop or Fill below then pays its own call as well.
  if (first >= end || !target.Pay((end - first) * work::PenStep)) return;
  const TPenObject& pen = dc.SelectedPen();
  for (int64_t k = first; k < end; ++k) {
    const TPoint p = line.At(k);
    const TRect dot{p.X, p.Y, p.X + 1, p.Y + 1};
    // The dot pattern counts from a, not from first, so clipping a segment does not shift its
    // dots.
    if ((k / 3) % 2 == 0)
      target.Rop(dot, pen.Color, dc.State.Rop2);
    else if (dc.State.BkMode == OPAQUE)
      target.Fill(dot, dc.State.BkColor);
  }
}

// Paints segments with the selected pen, as one outline.
void PaintSegments(TDeviceContext& dc, std::span<const TSegmentEnds> segments) {
  TOutlinePainter outline;
  // Begin, Add and End must come in this order; a painter left without a target makes Add and End
  // do nothing.
  outline.Begin(dc);
  outline.Reserve(segments.size());
  for (const auto& [a, b] : segments) outline.Add(a, b);
  outline.End();
}

// The segments of a polyline of logical points in device pixels, and the one back to
// the first point when closed, into an outline.
void AddPolyline(TDeviceContext& dc, const TPoint* points, int32_t count, bool closed, TOutlinePainter& outline) {
  if (count < 2) return;
  // Each point is converted once and kept as the start of the next segment; closing adds the
  // segment from the last point back to the first.
  const TPoint first = dc.ToDevice(points[0].X, points[0].Y);
  TPoint before = first;
  for (int32_t i = 1; i < count; ++i) {
    const TPoint p = dc.ToDevice(points[i].X, points[i].Y);
    outline.Add(before, p);
    before = p;
  }
  if (closed) outline.Add(before, first);
}

// The device rectangle of two logical corners, whichever way round they are given.
TRect Normalized(TDeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const TRect r = dc.ToDevice(TRect{left, top, right, bottom});
  return TRect{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
               std::max(r.Top, r.Bottom)};
}

// Writes a line, outline or filled figure (device pixels) into the context's recorder.
void RecordFigure(TDeviceContext& dc, std::initializer_list<TPoint> points, const TPoint* more, int32_t count,
                  bool closed, bool fill, bool stroke, const TMfState* state = nullptr) {
  TFigure figure{{}, closed};
  for (const TPoint& p : points) figure.Points.push_back(TPointD{double(p.X), double(p.Y)});
  for (int32_t i = 0; i < count; ++i) {
    const TPoint d = dc.ToDevice(more[i].X, more[i].Y);
    figure.Points.push_back(TPointD{double(d.X), double(d.Y)});
  }
  // A given state overrides the context's, which is how FillRect and FrameRect record their own
  // brush and raster operation.
  const TMfState own = state ? *state : TMetafileRecorder::StateOf(dc);
  // Fill and stroke go to the recorder as two separate figure calls, the stroke left out for a
  // null pen.
  if (fill) dc.Recorder->Figures(own, std::span(&figure, 1), true, false);
  if (stroke && own.Pen.Style != PS_NULL) dc.Recorder->Figures(own, std::span(&figure, 1), false, true);
}

}  // namespace

void TOutlinePainter::Begin(TDeviceContext& dc) {
  FDc = &dc;
  // A painter begun again drops any earlier target, so nothing from a previous outline is painted.
  FTarget.reset();
  const TPenObject& pen = dc.SelectedPen();
  // A null pen or no bitmap leaves no target, and the outline is then skipped entirely.
  if (pen.Style == PS_NULL || !dc.Bitmap()) return;
  FTarget.emplace(dc);
  if (FTarget->Empty()) return FTarget.reset();
  FDotted = pen.Style == PS_DOT && pen.Width == 1;
  FColor = pen.Color;
  FStroke.Restart(pen.Width);
}

void TOutlinePainter::Add(TPoint a, TPoint b) {
  if (!FTarget) return;
  if (FDotted)
    PaintDotted(*FDc, *FTarget, a, b);
  else
    FStroke.Add(a, b);
}

void TOutlinePainter::End() {
  // The raster operation is read at End, so the whole stroke uses the one in effect then.
  if (FTarget && !FDotted) FStroke.Paint(*FTarget, FColor, FDc->State.Rop2);
  FTarget.reset();
}

bool MoveToEx(HDC dc, int32_t x, int32_t y, TPoint* previous) {
  if (!dc) return false;
  if (previous) *previous = dc->State.PenPos;
  // The pen position is kept in logical coordinates and converted at each use.
  dc->State.PenPos = TPoint{x, y};
  return true;
}

bool LineTo(HDC dc, int32_t x, int32_t y) {
  if (!dc) return false;
  if (dc->Recorder)
    RecordFigure(*dc, {dc->ToDevice(dc->State.PenPos.X, dc->State.PenPos.Y), dc->ToDevice(x, y)}, nullptr, 0, false,
                 false, true);
  const TSegmentEnds line{dc->ToDevice(dc->State.PenPos.X, dc->State.PenPos.Y), dc->ToDevice(x, y)};
  PaintSegments(*dc, std::span(&line, 1));
  // The pen moves even when nothing was painted, for instance with a null pen or an empty clip.
  dc->State.PenPos = TPoint{x, y};
  return true;
}

bool Polyline(HDC dc, const TPoint* points, int32_t count) {
  if (!dc || count < 2 || !points) return false;
  // The single count is passed as a one-element counts array.
  return PolyPolyline(dc, points, &count, 1);
}

bool PolyPolyline(HDC dc, const TPoint* points, const int32_t* counts, int32_t polylines) {
  if (!dc || !points || !counts || polylines < 0) return false;
  size_t total = 0;
  for (int32_t i = 0; i < polylines; ++i) {
    // A negative count rejects the whole call before anything is recorded or painted.
    if (counts[i] < 0) return false;
    total += static_cast<size_t>(counts[i]);
  }
  TOutlinePainter outline;
  outline.Begin(*dc);
  outline.Reserve(total);
  for (int32_t i = 0; i < polylines; ++i) {
    // Polylines of fewer than two points are neither recorded nor painted, but their points are
    // still skipped over at the end of the loop.
    if (dc->Recorder && counts[i] >= 2) RecordFigure(*dc, {}, points, counts[i], false, false, true);
    AddPolyline(*dc, points, counts[i], false, outline);
    points += counts[i];
  }
  outline.End();
  return true;
}

bool Polygon(HDC dc, const TPoint* points, int32_t count) {
  if (!dc || count < 2 || !points) return false;
  // The fill is recorded only when the brush is not null; the outline always is.
  if (dc->Recorder) RecordFigure(*dc, {}, points, count, true, dc->SelectedBrush().Style != BS_NULL, true);
  if (!dc->Bitmap()) return true;
  std::vector<TPoint> device(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) device[static_cast<size_t>(i)] = dc->ToDevice(points[i].X, points[i].Y);
  const TBrushObject& brush = dc->SelectedBrush();
  if (brush.Style != BS_NULL) {
    // The rows and columns inside the clip only, worked out in doubles: the corners may
    // lie anywhere a 32-bit coordinate reaches.
    TRasterTarget target(*dc);
    const TRect& clip = target.Clip();
    int32_t top = device[0].Y, bottom = device[0].Y;
    for (const TPoint& p : device) {
      top = std::min(top, p.Y);
      bottom = std::max(bottom, p.Y);
    }
    // A run covers the cells whose centre x + 0.5 is at or right of its left crossing and left of
    // its right crossing: a crossing at 3.2 gives ceil(2.7) = 3 and one at 3.5 gives 3. Clamping
    // to the clip keeps the conversion to int32 in range.
    const auto column = [&](double at) {
      return static_cast<int32_t>(std::clamp(std::ceil(at - 0.5), double(clip.Left), double(clip.Right)));
    };
    std::vector<double> crossings;
    // Rows top..bottom-1 are those whose centre y + 0.5 lies between the highest and lowest
    // vertex.
    for (int32_t y = std::max(top, clip.Top); y < std::min(bottom, clip.Bottom); ++y) {
      // Each row pays for testing every edge; when the meter runs out the remaining rows stay
      // unfilled, though the outline below is still attempted.
      if (!target.Pay(count * work::CrossedEdge)) break;
      // Where the outline crosses the row's centre line, left to right.
      const double cy = y + 0.5;
      crossings.clear();
      for (size_t i = 0; i < device.size(); ++i) {
        const TPoint a = device[i], b = device[(i + 1) % device.size()];
        // Vertices have whole coordinates and cy is halfway between, so no end lies on the centre
        // line and horizontal edges never cross it.
        if ((a.Y <= cy) == (b.Y <= cy)) continue;
        crossings.push_back(a.X + (cy - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y));
      }
      std::sort(crossings.begin(), crossings.end());
      // Crossings are paired left to right, an even-odd fill; an unpaired last crossing is
      // ignored.
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const int32_t from = column(crossings[i]), to = column(crossings[i + 1]);
        if (from < to) target.Fill(TRect{from, y, to, y + 1}, brush.Color);
      }
    }
  }
  TOutlinePainter outline;
  outline.Begin(*dc);
  AddPolyline(*dc, points, count, true, outline);
  outline.End();
  return true;
}

bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!dc) return false;
  if (dc->Recorder) {
    // Without a pen the brush covers a pixel less to the right and bottom.
    TRect r = Normalized(*dc, left, top, right, bottom);
    if (dc->SelectedPen().Style == PS_NULL) r = TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
    dc->Recorder->Shape(TMetafileRecorder::StateOf(*dc), false, r);
  }
  if (!dc->Bitmap()) return true;
  TRect r = Normalized(*dc, left, top, right, bottom);
  const TPenObject& pen = dc->SelectedPen();
  const TBrushObject& brush = dc->SelectedBrush();
  TRasterTarget target(*dc);
  if (pen.Style == PS_NULL) {
    if (brush.Style != BS_NULL) target.Fill(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, brush.Color);
    return true;
  }
  const int32_t w = pen.Width;
  // The band's outer edge: inside-frame pens keep it on the bounds, others centre it on
  // the outermost cells.
  TRect outer = r;
  if (pen.Style != PS_INSIDEFRAME)
    outer = TRect{r.Left - w / 2, r.Top - w / 2, r.Right - 1 - w / 2 + w, r.Bottom - 1 - w / 2 + w};
  // Inner is empty when the bands meet or overlap, and the brush then paints nothing.
  TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
  if (brush.Style != BS_NULL && !IsRectEmpty(inner)) target.Fill(inner, brush.Color);
  if (pen.Style == PS_DOT && w == 1) {
    // Each side leaves out its end corner, which the next side starts from, so each corner is
    // painted once.
    TPoint corners[5] = {{outer.Left, outer.Top},
                         {outer.Right - 1, outer.Top},
                         {outer.Right - 1, outer.Bottom - 1},
                         {outer.Left, outer.Bottom - 1},
                         {outer.Left, outer.Top}};
    TSegmentEnds sides[4];
    for (int i = 1; i < 5; ++i) sides[i - 1] = TSegmentEnds{corners[i - 1], corners[i]};
    PaintSegments(*dc, sides);
    return true;
  }
  const int32_t rop = dc->State.Rop2;
  // The sides' lengths may pass 32 bits.
  const int64_t width = int64_t{outer.Right} - outer.Left, height = int64_t{outer.Bottom} - outer.Top;
  // Bands are clamped to the rectangle's size and the bottom and side bands start past the top and
  // left ones, so no pixel gets the operation twice. Example, height 4 and w 3: top rows 0..2,
  // bottom from max(1, 3) = 3, one row, and empty side bands.
  const auto bandX = static_cast<int32_t>(std::min<int64_t>(w, width));
  const auto bandY = static_cast<int32_t>(std::min<int64_t>(w, height));
  target.Rop(TRect{outer.Left, outer.Top, outer.Right, outer.Top + bandY}, pen.Color, rop);
  if (height > bandY)
    target.Rop(TRect{outer.Left, std::max(outer.Bottom - bandY, outer.Top + bandY), outer.Right, outer.Bottom},
               pen.Color, rop);
  int32_t midTop = outer.Top + bandY, midBottom = std::max(outer.Bottom - bandY, midTop);
  target.Rop(TRect{outer.Left, midTop, outer.Left + bandX, midBottom}, pen.Color, rop);
  if (width > bandX)
    target.Rop(TRect{std::max(outer.Right - bandX, outer.Left + bandX), midTop, outer.Right, midBottom}, pen.Color,
               rop);
  return true;
}

bool Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!dc) return false;
  if (dc->Recorder)
    dc->Recorder->Shape(TMetafileRecorder::StateOf(*dc), true, Normalized(*dc, left, top, right, bottom));
  if (!dc->Bitmap()) return true;
  TRect r = Normalized(*dc, left, top, right, bottom);
  if (IsRectEmpty(r)) return true;
  const TPenObject& pen = dc->SelectedPen();
  const TBrushObject& brush = dc->SelectedBrush();
  TRasterTarget target(*dc);
  const double cx = (double(r.Left) + r.Right) / 2, cy = (double(r.Top) + r.Bottom) / 2;
  const double rx = (double(r.Right) - r.Left) / 2, ry = (double(r.Bottom) - r.Top) / 2;
  const int32_t w = pen.Style == PS_NULL ? 0 : pen.Width;
  // Tests a cell's centre against the ellipse shrunk by shrink on both radii; a shrink at or
  // beyond either radius gives an empty ellipse.
  auto inside = [&](int32_t x, int32_t y, double shrink) {
    const double ax = rx - shrink, ay = ry - shrink;
    if (ax <= 0 || ay <= 0) return false;
    const double px = (x + 0.5 - cx) / ax, py = (y + 0.5 - cy) / ay;
    return px * px + py * py <= 1.0;
  };
  // Only the cells inside the clip are looked at.
  TRect cells;
  if (!IntersectRect(&cells, r, target.Clip())) return true;
  for (int32_t y = cells.Top; y < cells.Bottom; ++y)
    for (int32_t x = cells.Left; x < cells.Right; ++x) {
      if (!inside(x, y, 0)) continue;
      // Cells in the ellipse but outside the one shrunk by the pen width get the pen, the rest the
      // brush; a pen as wide as the smaller radius takes every cell.
      if (w > 0 && !inside(x, y, w))
        target.Rop(TRect{x, y, x + 1, y + 1}, pen.Color, dc->State.Rop2);
      else if (brush.Style != BS_NULL)
        target.Fill(TRect{x, y, x + 1, y + 1}, brush.Color);
    }
  return true;
}

int32_t FillRect(HDC dc, const TRect* rect, HBRUSH brush) {
  // Returns 0 for bad arguments and 1 otherwise, including when nothing is painted.
  if (!dc || !rect || !IsGdiObject(brush)) return 0;
  if (dc->Recorder && brush->Style != BS_NULL) {
    const TRect r = Normalized(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    TMfState state = TMetafileRecorder::StateOf(*dc);
    // The rectangle is recorded as a solid fill of the brush's colour with R2_COPYPEN, whatever
    // brush and operation the context holds.
    state.Brush = TMfBrush{BS_SOLID, brush->Color, 0, nullptr};
    state.Rop2 = R2_COPYPEN;
    RecordFigure(*dc, {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}, nullptr, 0, true,
                 true, false, &state);
  }
  if (brush->Style == BS_NULL || !dc->Bitmap()) return 1;
  TRasterTarget(*dc).Fill(Normalized(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom), brush->Color);
  return 1;
}

int32_t FrameRect(HDC dc, const TRect* rect, HBRUSH brush) {
  if (!dc || !rect || !IsGdiObject(brush)) return 0;
  TRect r = Normalized(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
  if (dc->Recorder && brush->Style != BS_NULL && !IsRectEmpty(r)) {
    // The border's four sides as one figure set; the corners they share stay filled
    // under the winding rule.
    TMfState state = TMetafileRecorder::StateOf(*dc);
    state.Brush = TMfBrush{BS_SOLID, brush->Color, 0, nullptr};
    state.Rop2 = R2_COPYPEN;
    state.PolyFillMode = WINDING;
    std::vector<TFigure> sides;
    for (const TRect& s : {TRect{r.Left, r.Top, r.Right, r.Top + 1}, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom},
                           TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, TRect{r.Right - 1, r.Top, r.Right, r.Bottom}})
      sides.push_back(TFigure{{{double(s.Left), double(s.Top)},
                               {double(s.Right), double(s.Top)},
                               {double(s.Right), double(s.Bottom)},
                               {double(s.Left), double(s.Bottom)}},
                              true});
    dc->Recorder->Figures(state, sides, true, false);
  }
  if (brush->Style == BS_NULL || !dc->Bitmap()) return 1;
  if (IsRectEmpty(r)) return 1;
  TRasterTarget target(*dc);
  // The corners are filled by two sides, which is harmless since Fill stores the colour.
  target.Fill(TRect{r.Left, r.Top, r.Right, r.Top + 1}, brush->Color);
  target.Fill(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, brush->Color);
  target.Fill(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, brush->Color);
  target.Fill(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, brush->Color);
  return 1;
}

bool DrawFocusRect(HDC dc, const TRect* rect) {
  // A focus rectangle is never recorded.
  if (!dc || !rect) return false;
  if (!dc->Bitmap()) return true;
  TRect r = Normalized(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
  if (IsRectEmpty(r)) return true;
  TRasterTarget target(*dc);
  // Walk the border once, clockwise, so no pixel is inverted twice.
  int32_t step = 0;
  // Step counts every border pixel walked and only even steps are inverted, so the dots keep
  // alternating across corners. R2_NOT ignores the pen, so colour 0 makes no difference.
  auto invert = [&](int32_t x, int32_t y) {
    if (step++ % 2 == 0) target.Rop(TRect{x, y, x + 1, y + 1}, 0, R2_NOT);
  };
  for (int32_t x = r.Left; x < r.Right; ++x) invert(x, r.Top);
  for (int32_t y = r.Top + 1; y < r.Bottom; ++y) invert(r.Right - 1, y);
  // A rectangle one row high or one column wide has its bottom row or left column already walked,
  // and walking it again would invert it back.
  if (r.Height() > 1)
    for (int32_t x = r.Right - 2; x >= r.Left; --x) invert(x, r.Bottom - 1);
  if (r.Width() > 1)
    for (int32_t y = r.Bottom - 2; y > r.Top; --y) invert(r.Left, y);
  return true;
}
