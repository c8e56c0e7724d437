// Playing metafile records onto a device context.
//
// State: the drawing state of the metafile's own device (objects, colours, modes,
// mapping, world transform, current position, path, clip), saved and restored as a
// whole. A logical point goes through the world transform, then the page mapping
// (window origin and extent onto viewport origin and extent, or the fixed scale of a
// metric mapping mode), then the output mapping that puts the picture's frame onto the
// destination rectangle; the result is a point of the target context's logical space,
// kept as a double until a primitive is drawn.
//
// Figures are filled by our own scan conversion (cells whose centres lie inside, the
// alternate or winding rule), so poly-polygons keep their holes and every brush kind
// (solid, hatched, pattern) fills alike; outlines are drawn by the context with a pen of
// the transformed width. A clip of more than one rectangle is kept as its disjoint
// pieces, and each drawing runs once per piece with the context clipped to it.
//
// A play has a budget of work in proportion to the metafile's bytes (MetafileBudget.h),
// kept as the target context's meter while it plays: every pixel drawn on the context
// (fills, outlines, glyphs, blits, shading) pays from it before it is written, as do the
// player's own steps before it takes them (the points of figures worked out and recorded,
// rows and edges of a fill, clip pieces made, bitmaps decoded, the drawings a clip of
// pieces repeats, objects made), and once it is spent the remaining records are skipped
// and counted.
//
// The player's files, one concern each: MetafilePlayer.cpp (its life, saved states and
// budget), MetafileTransform.cpp (mapping), MetafileObjects.cpp (object table),
// MetafileClipping.cpp, MetafileFigures.cpp (shapes and paths), MetafileFill.cpp,
// MetafileStroke.cpp, MetafileText.cpp, MetafileBitmaps.cpp, MetafileShading.cpp, and
// MetafilePixels.cpp (the per-pixel loops of fills, blits and shading); the records of
// each format are read in MetafileWmfPlay.cpp and MetafileEmfPlay.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/LittleEndian.h"
#include "platform/graphics/CanvasShapes.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FreeSlots.h"
#include "platform/graphics/GdiDefs.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileBudget.h"
#include "platform/graphics/WorkMeter.h"

struct TPointD {
  double X = 0;
  double Y = 0;
};

// The points a figure is drawn through, read where they lie: pairs of signed
// little-endian coordinates of 2 or 4 bytes (x, then y) in a record's bytes, or points
// worked out (a curve flattened). Nothing is copied: a record of millions of points is
// read in place, point by point as a figure is drawn through them.
class TPointList {
public:
  TPointList() = default;
  TPointList(std::span<const TPointD> points) noexcept : FPoints(points.data()), FCount(points.size()) {}
  TPointList(const std::vector<TPointD>& points) noexcept : TPointList(std::span(points)) {}
  // The whole pairs of coordinateBytes (2 or 4) each that bytes holds.
  TPointList(std::span<const uint8_t> bytes, size_t coordinateBytes) noexcept
      : FBytes(bytes.data()),
        FCount(bytes.size() / (2 * coordinateBytes)),
        FCoordinateBytes(static_cast<uint8_t>(coordinateBytes)) {}

  size_t size() const noexcept { return FCount; }
  bool empty() const noexcept { return FCount == 0; }
  TPointD operator[](size_t i) const noexcept {
    if (FCoordinateBytes == 0) return FPoints[i];
    const uint8_t* pair = FBytes + i * 2 * FCoordinateBytes;
    if (FCoordinateBytes == 2)
      return TPointD{double(static_cast<int16_t>(LoadLE16(pair))), double(static_cast<int16_t>(LoadLE16(pair + 2)))};
    return TPointD{double(static_cast<int32_t>(LoadLE32(pair))), double(static_cast<int32_t>(LoadLE32(pair + 4)))};
  }
  TPointD back() const noexcept { return (*this)[FCount - 1]; }
  // The points from `first` on (first no more than size()).
  TPointList From(size_t first) const noexcept {
    TPointList rest = *this;
    if (FCoordinateBytes == 0)
      rest.FPoints += first;
    else
      rest.FBytes += first * 2 * FCoordinateBytes;
    rest.FCount -= first;
    return rest;
  }

private:
  const TPointD* FPoints = nullptr;
  const uint8_t* FBytes = nullptr;
  size_t FCount = 0;
  uint8_t FCoordinateBytes = 0;  // 0: FPoints
};

// An affine transform: x' = x * M11 + y * M21 + Dx, y' = x * M12 + y * M22 + Dy.
struct TXForm {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  TPointD Apply(TPointD p) const noexcept { return {p.X * M11 + p.Y * M21 + Dx, p.X * M12 + p.Y * M22 + Dy}; }
  // this, then next.
  TXForm Then(const TXForm& next) const noexcept;
  double Determinant() const noexcept { return M11 * M22 - M12 * M21; }
};

// Objects of the metafile's object table.
struct TMfPen {
  int32_t Style = 0;  // PS_ style (low byte)
  double Width = 0;   // logical; 0 is one device pixel
  COLORREF Color = 0;
};
struct TMfBrush {
  int32_t Style = 0;  // BS_SOLID, BS_NULL, BS_HATCHED, pattern
  COLORREF Color = 0;
  int32_t Hatch = 0;
  std::shared_ptr<const TBitmap> Pattern;
};
struct TMfFont {
  LOGFONTW LogFont;
};
struct TMfRegion {
  std::vector<TRect> Rects;  // logical (Windows metafile regions)
};
struct TMfPalette {};
using TMfObject = std::variant<std::monostate, TMfPen, TMfBrush, TMfFont, TMfRegion, TMfPalette>;

// The disjoint pieces of a clip of more than one rectangle (device pixels), shared by the
// states that hold them: a state saved, restored or handed to a recorder copies none.
class TClipPieceSet {
public:
  TClipPieceSet() = default;
  explicit TClipPieceSet(std::vector<TRect> pieces)
      : FPieces(std::make_shared<const std::vector<TRect>>(std::move(pieces))) {}
  const std::vector<TRect>& All() const noexcept {
    static const std::vector<TRect> none;
    return FPieces ? *FPieces : none;
  }
  bool Empty() const noexcept { return All().empty(); }
  size_t Size() const noexcept { return All().size(); }

private:
  std::shared_ptr<const std::vector<TRect>> FPieces;
};

struct TMfState {
  TMfPen Pen{PS_SOLID, 0, 0};
  TMfBrush Brush{BS_SOLID, 0xFFFFFF, 0, nullptr};
  TMfFont Font;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  int32_t BkMode = OPAQUE;
  uint32_t TextAlign = 0;
  int32_t CharExtra = 0;
  int32_t Rop2 = R2_COPYPEN;
  int32_t PolyFillMode = ALTERNATE;
  int32_t MapMode = MM_TEXT;
  TPointD WindowOrg, WindowExt{1, 1}, ViewportOrg, ViewportExt{1, 1};
  TXForm World;
  TPointD Position;           // logical
  std::optional<TRect> Clip;  // target device pixels; none: the play's own clip
  // A clip of more than one rectangle: its pieces, Clip their bounds.
  TClipPieceSet ClipPieces;
  bool ArcClockwise = false;
};

// One figure of a path or shape: points in target logical space.
struct TFigure {
  std::vector<TPointD> Points;
  bool Closed = false;
};

// The figures of a path being built, with the points they hold counted as they come in,
// so that a path growing by many figures is checked against its limit without being
// counted again.
class TFigurePath {
public:
  size_t Points() const noexcept { return FPoints; }
  bool Empty() const noexcept { return FFigures.empty(); }
  // Whether the last figure is still open (points drawn on join it).
  bool LastOpen() const noexcept { return !FFigures.empty() && !FFigures.back().Closed; }
  void Add(TFigure figure) {
    FPoints += figure.Points.size();
    FFigures.push_back(std::move(figure));
  }
  // Points joining the last figure (there is one).
  void Extend(std::span<const TPointD> points) {
    FPoints += points.size();
    FFigures.back().Points.insert(FFigures.back().Points.end(), points.begin(), points.end());
  }
  void CloseLast() noexcept {
    if (!FFigures.empty()) FFigures.back().Closed = true;
  }
  // The figures, leaving the path empty.
  std::vector<TFigure> Take() noexcept {
    FPoints = 0;
    return std::exchange(FFigures, {});
  }
  void Clear() noexcept { Take(); }

private:
  std::vector<TFigure> FFigures;
  size_t FPoints = 0;
};

// What a blend, a masked or a transparent blit adds to a plain one.
struct TBlitOptions {
  int32_t SourceAlpha = -1;             // a blend's constant alpha (0..255), or none
  std::optional<COLORREF> Transparent;  // source pixels of this colour are left out
  // A monochrome mask over the source: its pixel MaskOrigin lies on the source
  // rectangle's top-left; where a bit is 1 the blit's operation applies, where it is 0
  // BackRop does (a raster operation code, index in bits 16..23).
  const TBitmap* Mask = nullptr;
  TPoint MaskOrigin;
  uint32_t BackRop = 0;
};

// Whether the mask's pixel is set: its colour is nearer white than black (as a mask's
// colour table turns into bits, whatever its order); a pixel outside the mask is not.
bool MaskBitSet(const TBitmap& mask, int64_t x, int64_t y);

// A vertex of a gradient fill: a logical point and its colour.
struct TGradientVertex {
  TPointD At;
  double R = 0, G = 0, B = 0;  // 0..255
};

// How a shaded figure colours its pixels from where they lie in it, at (a, b) along its
// edges (MetafilePixels.cpp): a ramp from one vertex's colour to the other's along a or
// b; the three vertices' colours mixed by the barycentric weights 1 - a - b, a and b; the
// source pixel at (a, b) of a bitmap's rectangle, where the mask (if any) has its bit set.
struct TRampShade {
  TGradientVertex From, To;
  bool AlongA = true;
};
struct TTriangleShade {
  TGradientVertex A, B, C;
};
struct TBitmapShade {
  const TBitmap* Bitmap = nullptr;
  TRect Source;
  const TBitmap* Mask = nullptr;
  TPoint MaskOrigin;
};
using TShade = std::variant<TRampShade, TTriangleShade, TBitmapShade>;

// An edge of a figure being filled, in device pixels, from its upper end (Y0 < Y1); Dir
// is +1 for an edge drawn downwards, -1 for one drawn upwards (the winding rule's count).
struct TFillEdge {
  double X0, Y0, X1, Y1;
  int Dir;
};

// The lists a record's figures are worked out in before they are drawn: the figures
// themselves, a curve's flattened points, a fill's edges and an outline's segments cut to
// the clip (in the outline's stroke). A player keeps them from record to record and
// reuses their room: a record of a few bytes makes up to thousands of points (an ellipse
// 2,048), and lists of hundreds of kilobytes made anew for every record go back to the
// system when freed and are faulted in again for the next, work that no price of a point
// foresees.
class TFigureLists {
public:
  // The figures of a record, `count` of them, open and without points. The first keeps
  // the room of the points it held last (most records make one figure); the others are
  // made anew, so that the room kept is never more than one record took, however records
  // spread their points over their figures. The list is the record's until the next
  // call: filling, outlining and the path take the figures without asking for new ones.
  std::vector<TFigure>& NewFigures(size_t count) {
    FFigures.resize(std::min<size_t>(count, 1));
    for (TFigure& f : FFigures) {
      f.Points.clear();
      f.Closed = false;
    }
    FFigures.resize(count);
    return FFigures;
  }
  std::vector<TPointD> CurvePoints;
  std::vector<TFillEdge> Edges;
  TOutlinePainter Outline;

private:
  std::vector<TFigure> FFigures;
};

// The tally of this thread's metafile work (MetafileWorkOnThisThread): every player adds
// its work when it ends, every conversion itself.
TMetafileWorkTally& ThisThreadMetafileWork() noexcept;

class TMetafilePlayer {
public:
  // output: metafile page-device units onto the target's logical space. unitsPerMm:
  // page-device units per millimetre (for the metric mapping modes). metafileBytes: the
  // size of what is played, which the work budget is in proportion to. A meter the
  // context carries already (a caller's budget for many plays) bounds that budget too,
  // and pays for the play's work when it ends.
  TMetafilePlayer(TDeviceContext& dc, const TXForm& output, double unitsPerMm, const TMetafileLimits& limits,
                  int64_t metafileBytes);
  ~TMetafilePlayer();

  TMfState State;
  int64_t Skipped = 0;

  // Whether the work budget is spent: the remaining records are then skipped (and
  // counted). The units of work done so far.
  bool OutOfWork() const noexcept { return FWork.Exhausted(); }
  int64_t WorkDone() const noexcept { return FWork.Done(); }
  // Pays for a record read and dispatched; false when the budget cannot.
  bool PayForRecord() { return Afford(work::PlayedRecord); }

  // Object table. A creation pays its price (work::MadeObject, more for an object dearer
  // to read) before anything else, whether or not a slot takes the object; one past a
  // full table, or at a slot beyond it, is skipped and counted.
  void CreateObject(TMfObject object, int64_t price = work::MadeObject);  // the lowest free slot (Windows metafile)
  void CreateObjectAt(uint32_t index, TMfObject object);                  // enhanced metafile
  void SelectObject(uint32_t index);
  void SelectStockObject(uint32_t stockIndex);
  void DeleteObject(uint32_t index);
  void SetObjectTableSize(int64_t slots);

  // Mapping.
  TPointD ToTarget(TPointD logical) const noexcept;
  TPointD ToTarget(double x, double y) const noexcept { return ToTarget(TPointD{x, y}); }
  // Device units (an enhanced metafile's regions and bounds) onto the target.
  TPointD DeviceToTarget(TPointD device) const noexcept { return FOutput.Apply(device); }
  void SetMapMode(int32_t mode);
  void FixIsotropic();
  // A font's escapement (tenths of a degree, counter-clockwise as seen; clockwise under
  // a window whose extents differ in sign) on the target, turned further by a world
  // transform that turns the logical axes.
  int32_t TargetEscapement(int32_t escapement) const noexcept;
  // Logical length along x / y in target pixels.
  double ScaleX() const noexcept;
  double ScaleY() const noexcept;

  void SaveState();
  void RestoreState(int32_t relative);

  // Drawing (points are logical).
  void MoveTo(TPointD p) { State.Position = p; }
  void LineTo(TPointD p);
  void Polyline(const TPointList& points, bool fromCurrent, bool updateCurrent);
  void PolyBezier(const TPointList& points, bool fromCurrent);
  void PolyPolygon(const TPointList& points, std::span<const uint32_t> counts, bool closed);
  void Rectangle(TPointD a, TPointD b);
  void RoundRect(TPointD a, TPointD b, double cornerW, double cornerH);
  void Ellipse(TPointD a, TPointD b);
  enum TArcKind { akArc, akChord, akPie, akArcTo };
  void Arc(TPointD a, TPointD b, TPointD start, TPointD end, TArcKind kind);
  void SetPixel(TPointD p, COLORREF color);
  // Text: reference point, options, clip/opaque rectangle (logical), dx per character.
  void TextOut(TPointD p, uint32_t options, const TPointD* rect, const WideString& text, std::span<const int32_t> dx,
               bool dxHasY);
  // A bitmap (a DIB's bytes, info header first) drawn from its source rectangle into a
  // logical destination rectangle with a ternary raster operation. Empty dib: pattern
  // and destination only.
  void Blit(std::span<const uint8_t> dib, std::span<const uint8_t> bits, TPointD destA, TPointD destSize, TRect source,
            uint32_t rop, const TBlitOptions& options = {});
  // The bitmap's source rectangle onto the parallelogram of three logical points (where
  // the source's top-left, top-right and bottom-left corners land), through a mask when
  // there is one (source pixels of bit 0 are left out); each target pixel takes the
  // source pixel its centre maps back to.
  void PlgBlt(std::span<const uint8_t> dib, std::span<const uint8_t> bits, const std::array<TPointD, 3>& corners,
              TRect source, const TBitmap* mask, TPoint maskOrigin);
  // Rectangles (two vertex indexes each: a ramp across x for GRADIENT_FILL_RECT_H, across
  // y for _V) or triangles (three indexes: colours mixed by the barycentric weights) of
  // the vertices. The indexes are within the vertices.
  void GradientFill(std::span<const TGradientVertex> vertices, std::span<const uint32_t> indexes, uint32_t mode);

  // Paths.
  void BeginPath();
  void EndPath() { FPathOpen = false; }
  void AbortPath();
  void CloseFigure();
  void FillPath(bool fill, bool stroke);
  void ClipToPath();

  // Clipping (logical rectangles; device rectangles of regions).
  void IntersectClip(TPointD a, TPointD b);
  void ExcludeClip(TPointD a, TPointD b);
  // A rectangle of the target's logical space as the clip, or with intersect narrowing
  // it; null: no clip beyond the play's own.
  void SelectClipDevice(const TRect* targetRect, bool intersect = false);
  // A region (rectangles of the target's logical space) combined with the clip by a
  // region mode (RGN_AND ... RGN_COPY).
  void SelectClipRegion(const std::vector<TRect>& targetRects, uint32_t mode);
  // The same of an enhanced metafile's region, its rectangles in the metafile's device
  // units.
  void SelectDeviceRegion(std::span<const TRect> deviceRects, uint32_t mode);

  // A DIB as a bitmap, paid for (work::BitmapRead) before its header is read, and its
  // pixels checked against the limits and paid before they are decoded; null for data
  // that is no bitmap, that codes fewer than one in BitmapFillDivisor of the pixels it
  // declares, or that the budget cannot pay for.
  std::unique_ptr<TBitmap> LoadBitmap(std::span<const uint8_t> dib, std::span<const uint8_t> bits);
  // Counts the record being played as skipped (for a bitmap LoadBitmap refused, damage
  // found on the way), unless the budget's running out counted it already.
  void SkipRecord() noexcept {
    if (!OutOfWork()) ++Skipped;
  }

  const TMetafileLimits& Limits() const noexcept { return FLimits; }

private:
  // The state as a recorder takes it (pen width and clip in device pixels), and figures
  // in device pixels.
  TMfState RecordedState() const;
  std::vector<TFigure> DeviceFigures(const std::vector<TFigure>& figures) const;
  bool RecordShape(bool ellipse, TPointD a, TPointD b);
  void BlitBitmap(const TBitmap* bitmap, TPointD destA, TPointD destSize, const TRect& source, uint32_t rop,
                  const TBlitOptions& options);
  void RecordBlit(const TBitmap* bitmap, const TRect& source, const TRect& dest, uint32_t rop,
                  const TBlitOptions& options);
  // Paints the target pixels whose centres lie in the parallelogram (or, with triangle,
  // the triangle) spanned from origin by the edges u and v (target logical space): each
  // takes the shade's colour for its centre at origin + a u + b v (MetafilePixels.cpp).
  // No recorder takes this: one present is refused.
  void PaintShaded(TPointD origin, TPointD u, TPointD v, bool triangle, const TShade& shade);
  // The per-pixel loops (MetafilePixels.cpp), each paying for its work as it goes and
  // stopping when the budget cannot: the rows of a figure's edges filled with the brush
  // within the clip's pieces; a bitmap's source rectangle (or the pattern alone) onto the
  // device box x0..x1, y0..y1, mirrored as asked; a shaded figure within the clip.
  // FillEdges reorders and shortens the list of edges it is given.
  void FillEdges(std::vector<TFillEdge>& edges, double top, double bottom);
  void BlitPixels(const TBitmap* bitmap, double x0, double x1, double y0, double y1, bool mirrorX, bool mirrorY,
                  const TRect& source, uint32_t rop, const TBlitOptions& options);
  void ShadePixels(TPointD origin, TPointD u, TPointD v, bool triangle, const TShade& shade);
  // Takes units of work; false when the budget cannot pay (the record being played is
  // then counted as skipped by its caller, TMetafile::PlayRecord).
  bool Afford(int64_t units) { return FWork.Spend(units); }
  void DrawFigures(const std::vector<TFigure>& figures, bool fill, bool stroke);
  // Whether the brush fills and the pen draws anything (neither is null).
  bool Fills() const noexcept { return State.Brush.Style != BS_NULL; }
  bool Strokes() const noexcept { return (State.Pen.Style & PS_STYLE_MASK) != PS_NULL; }
  void Fill(const std::vector<TFigure>& figures);
  void Stroke(const std::vector<TFigure>& figures);
  // The outline of a line through the points (from `from` first, when given), each point
  // mapped as the pen reaches it, for a line drawn at once (no path open, no recorder, a
  // clip of one rectangle): a line of millions of points is stroked without a list of
  // them.
  void StrokeLine(const TPointList& points, const TPointD* from);
  // Paints the segments that each hands a segment function (target logical points, up
  // to `segments` of them) with the pen, cut to the clip, as one outline.
  template <typename TEachSegment>
  void StrokeSegments(size_t segments, const TEachSegment& each);
  // The figures (of FLists) go into the path when one is open, else they are drawn.
  void AddToPathOrDraw(std::vector<TFigure>& figures, bool fill, bool stroke);
  // Pays for figures about to be made of points worked out at pointPrice units each
  // (WorkMeter.h), or for points alone; false when the budget cannot.
  bool PayForFigures(size_t figures, size_t points, int64_t pointPrice = work::MappedPoint) {
    return Afford(static_cast<int64_t>(figures) * work::Figure + static_cast<int64_t>(points) * pointPrice);
  }
  bool PayForPoints(size_t points) { return PayForFigures(0, points); }
  // The points of an elliptic arc into `points` (what it held replaced), paid for before
  // they are worked out; false, with `points` as it was, when the budget cannot pay.
  bool ArcPoints(TPointD a, TPointD b, double startAngle, double endAngle, bool full, std::vector<TPointD>& points);
  double AngleOf(TPointD a, TPointD b, TPointD p) const;
  void ApplyClip();
  // The clip as pieces (a clip everywhere when there is none), and a new clip of pieces.
  std::vector<TRect> ClipNow() const;
  void SetClipPieces(std::vector<TRect> pieces, bool combined);
  // Runs a drawing once for each piece of a clip of pieces, the context clipped to it,
  // paying for each the repeat (work::RepeatedDrawing) and workPerPiece beside what the
  // drawing pays itself; false (nothing done) for a clip of one rectangle.
  template <typename TDraw>
  bool EachPiece(TDraw&& draw, int64_t workPerPiece);
  // The clip's pieces (or its one rectangle) within a device rectangle, in device pixels.
  std::vector<TRect> PiecesWithin(const TRect& box) const;
  TXForm PageTransform() const noexcept;
  size_t ClipLimit() const noexcept { return static_cast<size_t>(std::max(FLimits.MaxClipRects, 0)); }
  // Pays for meeting the clip's pieces with a rectangle (its corners mapped); false when
  // the budget cannot.
  bool PayForClipChange() {
    return Afford(2 * work::MappedPoint + (1 + static_cast<int64_t>(State.ClipPieces.Size())) * work::ClipPiece);
  }
  bool CheckPoints(size_t count);
  // Puts an object (or, as monostate, a free slot) into a slot of the table.
  void PutObject(size_t slot, TMfObject object);

  TDeviceContext& FDc;
  TXForm FOutput;
  double FUnitsPerMm;
  const TMetafileLimits& FLimits;
  TWorkMeter FWork;                // inside the context's meter, when it has one
  TWorkMeter* FOuterMeter;         // the context's meter before the play, put back after it
  std::optional<TRect> FBaseClip;  // the target's clip when play started
  std::vector<TMfObject> FObjects;
  TFreeSlots FFreeSlots;  // the slots of FObjects that hold no object
  std::vector<TMfState> FSaved;
  TFigurePath FPath;
  bool FPathOpen = false;
  TFigureLists FLists;
  bool FInPiece = false;
  int32_t FSavedDc = 0;
};

template <typename TDraw>
bool TMetafilePlayer::EachPiece(TDraw&& draw, int64_t workPerPiece) {
  if (State.ClipPieces.Empty() || FInPiece) return false;
  FInPiece = true;
  for (const TRect& piece : State.ClipPieces.All()) {
    TRect r = piece;
    if (FBaseClip) IntersectRect(&r, r, *FBaseClip);
    if (IsRectEmpty(r)) continue;
    if (!Afford(work::RepeatedDrawing + workPerPiece)) break;
    FDc.State.Clip = r;
    draw();
  }
  FInPiece = false;
  ApplyClip();
  return true;
}

// One record of each format played by a player (MetafileWmfPlay.cpp, MetafileEmfPlay.cpp).
void PlayWindowsRecord(TMetafilePlayer& player, std::span<const uint8_t> record, uint16_t function);
void PlayEnhancedRecord(TMetafilePlayer& player, std::span<const uint8_t> record, uint32_t type);

// Checks the frame of each format: header, every record's size, the end record; raises
// EInvalidGraphic "Invalid metafile". Returns the object-table size the header gives.
int64_t CheckWindowsMetafile(std::span<const uint8_t> records, const TMetafileLimits& limits);
int64_t CheckEnhancedMetafile(std::span<const uint8_t> records, const TMetafileLimits& limits);
