// Lines and figures on a device context, drawn with its pen, brush and raster operation.
//
// Rules (as the class library's users expect of the platform):
// - A line from A to B paints A and not B. A pen of width w > 1 paints a band of w
//   pixels across the line (from w / 2 before it), ends cut square at A and B.
// - Rectangle(l, t, r, b) covers columns l..r-1 and rows t..b-1: the outline is the
//   pen's band on those edges (an inside-frame pen's whole band lies inside), the brush
//   fills what is inside the outline. With a clear pen the brush fills l..r-2, t..b-2,
//   one pixel less to the right and bottom.
// - Polygon fills the cells whose centres lie inside the closed outline (alternate
//   rule) with the brush, then draws the outline with the pen through every vertex and
//   back to the first, so every vertex is painted.
// - FillRect fills l..r-1, t..b-1 with a brush; FrameRect paints its 1-pixel border.
// - Ellipse fills and outlines the ellipse inscribed in the same cells (the outline
//   always inside them).
// - A solid pen paints each pixel a call's lines cover once, where its lines meet or
//   cross too: its raster operation gives what it gives a single pixel.
// - The dotted pen (width 1) paints 3 pixels, skips 3, along each line; with an opaque
//   background mode the skipped pixels take the background colour.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics/CanvasRaster.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PenStroke.h"

// The segments of one outline (device pixels, each from its first point to its last,
// left out) painted with a context's pen and raster operation: a solid pen's as one
// stroke, each pixel they cover once, where they meet or cross too; a dotted pen's one by
// one as they come. A painter kept from one outline to the next takes no room anew for
// the next one's segments.
class TOutlinePainter {
public:
  // Starts an outline on dc with its pen as it is now (a null pen, or a context without
  // pixels in its clip, paints nothing).
  void Begin(TDeviceContext& dc);
  void Reserve(size_t segments) { FStroke.Reserve(segments); }
  void Add(TPoint a, TPoint b);
  // Paints what a solid pen's segments cover; the outline is then done.
  void End();

private:
  TDeviceContext* FDc = nullptr;
  std::optional<TRasterTarget> FTarget;  // none while nothing is painted
  bool FDotted = false;
  COLORREF FColor = 0;
  TPenStroke FStroke{1};
};

bool MoveToEx(HDC dc, int32_t x, int32_t y, TPoint* previous);
bool LineTo(HDC dc, int32_t x, int32_t y);
bool Polyline(HDC dc, const TPoint* points, int32_t count);
// Draws `polylines` polylines, the i-th of counts[i] points (those of fewer than two
// draw nothing), the points one after another: a solid pen paints them as one stroke,
// each pixel they cover once.
bool PolyPolyline(HDC dc, const TPoint* points, const int32_t* counts, int32_t polylines);
bool Polygon(HDC dc, const TPoint* points, int32_t count);
bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FillRect(HDC dc, const TRect* rect, HBRUSH brush);
int32_t FrameRect(HDC dc, const TRect* rect, HBRUSH brush);
// Inverts every other pixel of the rectangle's 1-pixel border, starting at its top-left
// corner, so that a second call erases the frame.
bool DrawFocusRect(HDC dc, const TRect* rect);
