// Figures of the drawing records: lines, polylines, curves, polygons, rectangles,
// ellipses and arcs, and the paths that collect them. Each record pays for the points it
// works out before it works them out (WorkMeter.h), and an outline that no pen draws, no
// brush fills and no path takes is not worked out at all.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/CanvasRaster.h"
#include "platform/graphics/MetafilePlayer.h"
#include "platform/graphics/MetafileRecorder.h"
#include "platform/graphics/MetafileTarget.h"

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

bool TMetafilePlayer::CheckPoints(size_t count) {
  if (static_cast<int64_t>(count) <= FLimits.MaxPathPoints) return true;
  ++Skipped;
  return false;
}

std::vector<TFigure> TMetafilePlayer::DeviceFigures(const std::vector<TFigure>& figures) const {
  const TPoint origin = FDc.ToDevice(0, 0);
  std::vector<TFigure> device = figures;
  for (TFigure& f : device)
    for (TPointD& p : f.Points) p = TPointD{p.X + origin.X, p.Y + origin.Y};
  return device;
}

void TMetafilePlayer::DrawFigures(const std::vector<TFigure>& figures, bool fill, bool stroke) {
  if (fill) Fill(figures);
  if (stroke) Stroke(figures);
}

void TMetafilePlayer::AddToPathOrDraw(std::vector<TFigure>& figures, bool fill, bool stroke) {
  if (FPathOpen) {
    size_t added = 0;
    for (const TFigure& f : figures) added += f.Points.size();
    if (!CheckPoints(FPath.Points() + added)) return;
    for (TFigure& f : figures) FPath.Add(std::move(f));
    return;
  }
  DrawFigures(figures, fill, stroke);
}

void TMetafilePlayer::LineTo(TPointD p) {
  if (!PayForFigures(1, 2)) return;
  if (FPathOpen) {
    // The line joins the open figure, or starts one at the current position.
    const bool joins = FPath.LastOpen();
    if (CheckPoints(FPath.Points() + (joins ? 1 : 2))) {
      if (!joins) FPath.Add(TFigure{{ToTarget(State.Position)}, false});
      const TPointD to = ToTarget(p);
      FPath.Extend(std::span(&to, 1));
    }
  } else {
    DrawFigures({TFigure{{ToTarget(State.Position), ToTarget(p)}, false}}, false, true);
  }
  State.Position = p;
}

void TMetafilePlayer::Polyline(const TPointList& points, bool fromCurrent, bool updateCurrent) {
  if (points.empty() || !CheckPoints(points.size() + 1) || !PayForFigures(1, points.size() + 1)) return;
  const TPointD start = State.Position;
  if (updateCurrent) State.Position = points.back();
  if (!FPathOpen && !FDc.Recorder && State.ClipPieces.Empty())
    return StrokeLine(points, fromCurrent ? &start : nullptr);
  std::vector<TFigure>& figures = FLists.NewFigures(1);
  std::vector<TPointD>& line = figures.front().Points;
  line.reserve(points.size() + 1);
  if (fromCurrent) line.push_back(ToTarget(start));
  for (size_t i = 0; i < points.size(); ++i) line.push_back(ToTarget(points[i]));
  if (FPathOpen && fromCurrent && FPath.LastOpen()) {
    if (CheckPoints(FPath.Points() + points.size())) FPath.Extend(std::span(line).subspan(1));
    return;
  }
  AddToPathOrDraw(figures, false, true);
}

// Cubic Bezier segments (start, two controls, end; each next segment starts at the last
// end), flattened into 16 steps each.
void TMetafilePlayer::PolyBezier(const TPointList& points, bool fromCurrent) {
  // The curve's points: the current position first when it starts there.
  const size_t count = points.size() + (fromCurrent ? 1 : 0);
  const auto point = [&](size_t i) { return !fromCurrent ? points[i] : i == 0 ? State.Position : points[i - 1]; };
  if (count < 4 || !CheckPoints(count / 3 * 16 + 1) || !PayForFigures(1, count / 3 * 16 + 1)) return;
  constexpr int kSteps = 16;
  std::vector<TPointD>& flat = FLists.CurvePoints;
  flat.clear();
  flat.reserve(count / 3 * kSteps + 1);
  flat.push_back(point(0));
  for (size_t i = 0; i + 3 < count; i += 3) {
    const TPointD p0 = point(i), p1 = point(i + 1), p2 = point(i + 2), p3 = point(i + 3);
    for (int s = 1; s <= kSteps; ++s) {
      const double t = double(s) / kSteps, u = 1 - t;
      flat.push_back(TPointD{u * u * u * p0.X + 3 * u * u * t * p1.X + 3 * u * t * t * p2.X + t * t * t * p3.X,
                             u * u * u * p0.Y + 3 * u * u * t * p1.Y + 3 * u * t * t * p2.Y + t * t * t * p3.Y});
    }
  }
  if (fromCurrent) {
    Polyline(TPointList(flat).From(1), true, true);
  } else {
    Polyline(flat, false, false);
  }
}

void TMetafilePlayer::PolyPolygon(const TPointList& points, std::span<const uint32_t> counts, bool closed) {
  if (!CheckPoints(points.size()) || !PayForFigures(counts.size(), points.size())) return;
  // The polygons whose points the record holds, up to the first that runs past them.
  size_t polygons = 0;
  for (size_t at = 0; polygons < counts.size() && counts[polygons] <= points.size() - at; ++polygons)
    at += counts[polygons];
  std::vector<TFigure>& figures = FLists.NewFigures(polygons);
  size_t at = 0;
  for (size_t k = 0; k < polygons; ++k) {
    TFigure& f = figures[k];
    f.Closed = closed;
    f.Points.reserve(counts[k]);
    for (uint32_t i = 0; i < counts[k]; ++i) f.Points.push_back(ToTarget(points[at + i]));
    at += counts[k];
  }
  AddToPathOrDraw(figures, closed, true);
}

// Rectangles, ellipses and their kin cover the cells from their top-left corner up to,
// and not with, their bottom-right one: the outline runs one pixel inside the far edges.
// A rectangle or ellipse that stays one on the target goes into a recorder as itself, so
// its outline keeps to the far edges at whatever size the record is drawn.
bool TMetafilePlayer::RecordShape(bool ellipse, TPointD a, TPointD b) {
  const TXForm t = State.World.Then(PageTransform()).Then(FOutput);
  if (!FDc.Recorder || FPathOpen || !State.ClipPieces.Empty() || std::abs(t.M12) > 1e-9 || std::abs(t.M21) > 1e-9)
    return false;
  const TPointD p = ToTarget(a), q = ToTarget(b);
  const TPoint origin = FDc.ToDevice(0, 0);
  TMfState state = RecordedState();
  FDc.Recorder->Shape(state, ellipse,
                      TRect{ToPixel(std::min(p.X, q.X)) + origin.X, ToPixel(std::min(p.Y, q.Y)) + origin.Y,
                            ToPixel(std::max(p.X, q.X)) + origin.X, ToPixel(std::max(p.Y, q.Y)) + origin.Y});
  return true;
}

void TMetafilePlayer::Rectangle(TPointD a, TPointD b) {
  // The fill, and (drawn) the outline.
  if (!PayForFigures(FPathOpen ? 1 : 2, FPathOpen ? 4 : 8)) return;
  TFigure fill{{ToTarget(a.X, a.Y), ToTarget(b.X, a.Y), ToTarget(b.X, b.Y), ToTarget(a.X, b.Y)}, true};
  if (FPathOpen) {
    std::vector<TFigure>& figures = FLists.NewFigures(1);
    figures.front() = std::move(fill);
    return AddToPathOrDraw(figures, true, true);
  }
  std::optional<TRecorderPause> recorded;
  if (RecordShape(false, a, b)) recorded.emplace(FDc);
  Fill({fill});
  TPointD p = ToTarget(a), q = ToTarget(b);
  if (p.X > q.X) std::swap(p.X, q.X);
  if (p.Y > q.Y) std::swap(p.Y, q.Y);
  const bool axisAligned = std::abs(fill.Points[0].Y - fill.Points[1].Y) < 1e-9;
  if (axisAligned)
    Stroke({TFigure{{{p.X, p.Y}, {q.X - 1, p.Y}, {q.X - 1, q.Y - 1}, {p.X, q.Y - 1}}, true}});
  else
    Stroke({fill});
}

double TMetafilePlayer::AngleOf(TPointD a, TPointD b, TPointD p) const {
  const double cx = (a.X + b.X) / 2, cy = (a.Y + b.Y) / 2;
  const double rx = std::abs(b.X - a.X) / 2, ry = std::abs(b.Y - a.Y) / 2;
  return std::atan2(ry > 0 ? (p.Y - cy) / ry : 0, rx > 0 ? (p.X - cx) / rx : 0);
}

// Points of an elliptic arc of the box (a, b), logical, from one parameter angle to the
// other in the drawing direction as it looks on the target (counter-clockwise unless
// the arc direction says otherwise), or the whole ellipse; as many as the arc's length
// in target pixels asks for, within 8 and 2048.
bool TMetafilePlayer::ArcPoints(TPointD a, TPointD b, double t0, double t1, bool full, std::vector<TPointD>& points) {
  const double cx = (a.X + b.X) / 2, cy = (a.Y + b.Y) / 2;
  const double rx = std::abs(b.X - a.X) / 2, ry = std::abs(b.Y - a.Y) / 2;
  const TXForm t = State.World.Then(PageTransform()).Then(FOutput);
  // With a transform that keeps y pointing down, counter-clockwise on the target is a
  // falling parameter angle.
  bool falling = t.Determinant() > 0;
  if (State.ArcClockwise) falling = !falling;
  double sweep;
  if (full) {
    sweep = falling ? -2 * kPi : 2 * kPi;
  } else if (falling) {
    sweep = t1 - t0;
    while (sweep >= 0) sweep -= 2 * kPi;
  } else {
    sweep = t1 - t0;
    while (sweep <= 0) sweep += 2 * kPi;
  }
  const double radiusPx = std::max(rx * ScaleX(), ry * ScaleY());
  const int steps =
      static_cast<int>(std::clamp(Bounded(std::abs(sweep) * std::min(radiusPx, 4096.0) / 2), 8.0, 2048.0));
  if (!PayForFigures(1, static_cast<size_t>(steps) + 1, work::ArcPoint)) return false;
  // Worked out in a list of its own that takes over the room of `points`: a list the
  // player holds could be changed by the calls in the loop as far as the compiler knows,
  // so each point would load its end again (a play of huge ellipses took 60% longer).
  std::vector<TPointD> arc = std::move(points);
  arc.clear();
  arc.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double angle = t0 + sweep * i / steps;
    arc.push_back(ToTarget(cx + rx * std::cos(angle), cy + ry * std::sin(angle)));
  }
  if (full) arc.pop_back();
  points = std::move(arc);
  return true;
}

void TMetafilePlayer::Ellipse(TPointD a, TPointD b) {
  // The box's corners.
  if (!PayForPoints(2)) return;
  std::vector<TFigure>& outline = FLists.NewFigures(1);
  outline.front().Closed = true;
  if (FPathOpen) {
    if (ArcPoints(a, b, 0, 0, true, outline.front().Points)) AddToPathOrDraw(outline, true, true);
    return;
  }
  std::optional<TRecorderPause> recorded;
  if (RecordShape(true, a, b)) recorded.emplace(FDc);
  if (Fills()) {
    if (!ArcPoints(a, b, 0, 0, true, outline.front().Points)) return;
    Fill(outline);
  }
  if (!Strokes()) return;
  // The outline inside the far edges, as for rectangles: the corner that lands right
  // (below) on the target comes a target pixel nearer the other.
  const TXForm t = State.World.Then(PageTransform()).Then(FOutput);
  auto inset = [](double& from, double& to, bool growing, double pixel) {
    double& far = (to >= from) == growing ? to : from;
    const double& near = &far == &to ? from : to;
    far -= (far >= near ? 1 : -1) * pixel;
  };
  inset(a.X, b.X, t.M11 >= 0, 1 / std::max(ScaleX(), 1e-9));
  inset(a.Y, b.Y, t.M22 >= 0, 1 / std::max(ScaleY(), 1e-9));
  if (ArcPoints(a, b, 0, 0, true, outline.front().Points)) Stroke(outline);
}

void TMetafilePlayer::Arc(TPointD a, TPointD b, TPointD start, TPointD end, TArcKind kind) {
  // The box's corners and the two ends.
  if (!PayForPoints(4)) return;
  const double t0 = AngleOf(a, b, start), t1 = AngleOf(a, b, end);
  const bool full = std::abs(t0 - t1) < 1e-12;
  const bool closed = kind == akChord || kind == akPie;
  const double cx = (a.X + b.X) / 2, cy = (a.Y + b.Y) / 2;
  const double rx = std::abs(b.X - a.X) / 2, ry = std::abs(b.Y - a.Y) / 2;
  // An arc to a point starts with a line from the current position to the arc's start,
  // and leaves the current position at the arc's end.
  if (kind == akArcTo) {
    LineTo(TPointD{cx + rx * std::cos(t0), cy + ry * std::sin(t0)});
    const double t = full ? t0 : t1;
    State.Position = TPointD{cx + rx * std::cos(t), cy + ry * std::sin(t)};
  }
  if (!FPathOpen && !Strokes() && !(closed && Fills())) return;
  std::vector<TFigure>& figures = FLists.NewFigures(1);
  TFigure& f = figures.front();
  if (!ArcPoints(a, b, t0, t1, full, f.Points)) return;
  f.Closed = closed;
  if (kind == akPie) f.Points.push_back(ToTarget(cx, cy));
  if (kind != akArcTo) return AddToPathOrDraw(figures, closed, true);
  if (!FPathOpen)
    Stroke(figures);
  else if (!FPath.Empty() && CheckPoints(FPath.Points() + f.Points.size()))
    FPath.Extend(f.Points);
}

void TMetafilePlayer::RoundRect(TPointD a, TPointD b, double cornerW, double cornerH) {
  const double l = std::min(a.X, b.X), r = std::max(a.X, b.X), t = std::min(a.Y, b.Y), btm = std::max(a.Y, b.Y);
  const double rx = std::min(std::abs(cornerW), r - l) / 2, ry = std::min(std::abs(cornerH), btm - t) / 2;
  std::vector<TFigure>& figures = FLists.NewFigures(1);
  TFigure& f = figures.front();
  f.Closed = true;
  struct TCorner {
    double Cx, Cy, From;
  };
  const TCorner corners[] = {
      {r - rx, t + ry, -kPi / 2}, {r - rx, btm - ry, 0}, {l + rx, btm - ry, kPi / 2}, {l + rx, t + ry, kPi}};
  constexpr int kSteps = 12;
  if (!PayForFigures(1, 4 * (kSteps + 1), work::ArcPoint)) return;
  for (const TCorner& c : corners)
    for (int i = 0; i <= kSteps; ++i) {
      const double angle = c.From + (kPi / 2) * i / kSteps;
      f.Points.push_back(ToTarget(c.Cx + rx * std::cos(angle), c.Cy + ry * std::sin(angle)));
    }
  AddToPathOrDraw(figures, true, true);
}

void TMetafilePlayer::SetPixel(TPointD p, COLORREF color) {
  if (EachPiece([&] { SetPixel(p, color); }, 0)) return;
  if (!PayForPoints(1)) return;
  const TPointD t = ToTarget(p);
  const TPoint d = FDc.ToDevice(ToPixel(std::floor(t.X)), ToPixel(std::floor(t.Y)));
  if (FDc.Recorder) FDc.Recorder->Pixel(RecordedState(), d, color);
  TRasterTarget(FDc).Put(d.X, d.Y, RgbOf(color));
}

// ---- paths ----

void TMetafilePlayer::BeginPath() {
  FPath.Clear();
  FPathOpen = true;
}
void TMetafilePlayer::AbortPath() {
  FPath.Clear();
  FPathOpen = false;
}
void TMetafilePlayer::CloseFigure() { FPath.CloseLast(); }
void TMetafilePlayer::FillPath(bool fill, bool stroke) {
  FPathOpen = false;
  std::vector<TFigure> figures = FPath.Take();
  if (fill)
    for (TFigure& f : figures) f.Closed = true;
  DrawFigures(figures, fill, stroke);
}
