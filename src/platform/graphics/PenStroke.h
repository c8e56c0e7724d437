// The pixels a solid pen covers along a set of segments, each painted once.
//
// A segment from A to B (B left out) covers, with a pen w pixels wide:
// - when it runs straight across or down: the band of w pixels along it, from w / 2
//   before it, its ends cut square at A and B;
// - when slanted: the union of the w x w squares (from w / 2 before each point) stamped
//   on the points of its thin line (LineSteps.h).
// A slanted segment's pixels on a row are one run: the points whose squares reach the
// row follow each other, and each is at most a column from the one before, so the run
// goes from the first square's side to the last one's, both worked out from the row
// alone. A stroke's segments overlap at their joints (and wherever a figure crosses
// itself); the stroke merges the runs of its segments row by row and applies its raster
// operation once to each pixel, so an operation that is not the same done twice (an
// inversion, an exclusive or) gives the one result it gives a single pixel.
//
// Painting sorts the segments by their first rows, then sweeps the rows inside the
// target's clip with the segments crossing each row, so a segment is looked at only on
// its rows. A row's runs are merged by sorting them, or, when sorting them would cost
// more than the clip's columns, by counting at each column the runs that open and close
// there and writing the columns where some run is open. Each step is paid before it is
// taken (the sort of the segments, a row's runs worked out and merged, the pixels
// written), and painting stops where the target's meter cannot pay. Its work is the rows
// times the segments on them, whatever the pen's width; its memory the segments' ends
// and rows (24 bytes a segment), and a row's runs or a count for each of the clip's
// columns.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/CanvasRaster.h"
#include "platform/graphics/LineSteps.h"

class TPenStroke {
public:
  explicit TPenStroke(int32_t widthPx) noexcept;

  // Starts again with no segments and a pen widthPx wide, keeping the room the segments
  // took: a stroke kept from one outline to the next takes none anew.
  void Restart(int32_t widthPx) noexcept;
  // Room for this many segments, so that adding them moves none.
  void Reserve(size_t segments) { FSegments.reserve(segments); }
  // Adds the segment from a to b (device pixels), b left out.
  void Add(TPoint a, TPoint b);
  // Applies a raster operation (R2_...) with the colour once to each pixel the segments
  // cover within the target's clip.
  void Paint(TRasterTarget& target, COLORREF color, int32_t rop2);

private:
  struct TSegment {
    TPoint A, B;  // within kLineReachPx of the origin
    // The rows it covers, Top <= y < Bottom (within twice kLineReachPx of row 0).
    int32_t Top = 0, Bottom = 0;
  };
  struct TRun {
    int64_t Left, Right;
  };
  // The columns segment s covers on row y (Top <= y < Bottom), Left <= x < Right.
  TRun RunOf(const TSegment& s, int64_t y) const noexcept;

  int64_t FWidth;
  std::vector<TSegment> FSegments;
};
