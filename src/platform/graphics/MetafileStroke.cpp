// Outlining figures with the pen, each segment cut to the clip first.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/CanvasShapes.h"
#include "platform/graphics/MetafilePlayer.h"
#include "platform/graphics/MetafileRecorder.h"
#include "platform/graphics/MetafileTarget.h"
#include "platform/graphics/SegmentCut.h"

namespace {

// Cuts the segment a-b to the rectangle; false when none of it is inside.
bool ClipSegment(TPointD& a, TPointD& b, const TRect& r) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  double t0 = 0, t1 = 1;
  if (!SegmentPartInBox(a.X, a.Y, dx, dy, r.Left, r.Top, r.Right, r.Bottom, t0, t1)) return false;
  const TPointD start{a.X + t0 * dx, a.Y + t0 * dy}, end{a.X + t1 * dx, a.Y + t1 * dy};
  a = start;
  b = end;
  return true;
}

}  // namespace

void TMetafilePlayer::Stroke(const std::vector<TFigure>& figures) {
  if (!Strokes()) return;
  // Under a clip of pieces each piece draws the segments again (cut to it).
  if (EachPiece([&] { Stroke(figures); }, 0)) return;
  // A figure of n points has n segments at most; each is cut to the clip.
  size_t segments = 0;
  for (const TFigure& f : figures) segments += f.Points.size();
  if (!Afford(work::StrokeCall + static_cast<int64_t>(segments) * work::CutSegment)) return;
  if (FDc.Recorder) {
    if (!Afford(static_cast<int64_t>(segments) * work::RecordedPoint)) return;
    FDc.Recorder->Figures(RecordedState(), DeviceFigures(figures), false, true);
  }
  StrokeSegments(segments, [&figures](const auto& segment) {
    for (const TFigure& f : figures) {
      const size_t n = f.Points.size();
      if (n == 1) segment(f.Points[0], TPointD{f.Points[0].X + 1, f.Points[0].Y});
      for (size_t i = 1; i < n; ++i) segment(f.Points[i - 1], f.Points[i]);
      if (f.Closed && n > 1) segment(f.Points[n - 1], f.Points[0]);
    }
  });
}

void TMetafilePlayer::StrokeLine(const TPointList& points, const TPointD* from) {
  const size_t count = points.size() + (from ? 1 : 0);
  if (!Strokes() || count == 0 || !Afford(work::StrokeCall + static_cast<int64_t>(count) * work::CutSegment)) return;
  StrokeSegments(count, [&](const auto& segment) {
    TPointD before = ToTarget(from ? *from : points[0]);
    if (count == 1) return segment(before, TPointD{before.X + 1, before.Y});
    for (size_t i = from ? 0 : 1; i < points.size(); ++i) {
      const TPointD p = ToTarget(points[i]);
      segment(before, p);
      before = p;
    }
  });
}

template <typename TEachSegment>
void TMetafilePlayer::StrokeSegments(size_t segments, const TEachSegment& each) {
  TRecorderPause recorded(FDc);
  const int32_t style = State.Pen.Style & PS_STYLE_MASK;
  const double widthPx = State.Pen.Width <= 0 ? 1 : State.Pen.Width * ScaleX();
  const int32_t dcStyle = (style >= PS_DASH && style <= PS_DASHDOTDOT && widthPx < 1.5) ? PS_DOT : PS_SOLID;
  FDc.State.Pen = std::make_shared<TPenObject>(dcStyle, std::max(1, ToPixel(widthPx)), State.Pen.Color);
  FDc.State.Rop2 = State.Rop2;
  FDc.State.BkColor = State.BkColor;
  FDc.State.BkMode = State.BkMode;
  // Each segment is cut to the part that can touch the clip (and the pen's width
  // around it) first, so a line far longer than the bitmap costs no more than one across it.
  // The stroke's rows and the pixels its pen paints are paid as the context draws them,
  // from the play's budget (the context's meter).
  const TPoint origin = FDc.ToDevice(0, 0);
  TRect box = FDc.DeviceClip();
  if (IsRectEmpty(box)) return;
  OffsetRect(&box, -origin.X, -origin.Y);
  const int32_t penPx = FDc.SelectedPen().Width;
  InflateRect(&box, penPx + 2, penPx + 2);
  // The segments are painted together, so that where they meet or cross the pen's raster
  // operation reaches a pixel once; in device pixels, straight into the outline the play
  // keeps from record to record.
  TOutlinePainter& outline = FLists.Outline;
  outline.Begin(FDc);
  outline.Reserve(segments);
  each([&](TPointD a, TPointD b) {
    if (!ClipSegment(a, b, box)) return;
    outline.Add(TPoint{ToPixel(a.X) + origin.X, ToPixel(a.Y) + origin.Y},
                TPoint{ToPixel(b.X) + origin.X, ToPixel(b.Y) + origin.Y});
  });
  outline.End();
}
