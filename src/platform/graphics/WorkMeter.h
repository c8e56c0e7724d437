// A budget of drawing work, and what each way of writing pixels costs from it.
//
// A device context may carry a meter (TDeviceContext::Meter): every call that writes its
// pixels (TRasterTarget: fills, raster operations, blended glyph rows, rows written by
// the per-pixel loops) and every glyph rendered for it pays before it touches a pixel,
// and once the meter cannot pay nothing more is written. A metafile's play keeps its
// work budget there, so no record of any kind draws without paying for what it draws.
//
// A unit is at most about half a nanosecond of one core's drawing, whatever the picture
// draws with: each way of writing a pixel or working out a step is priced at what its loop
// was measured to take (bench/graphics MetafileCostBench, BM_CeilingAtHtmlSize: a play of
// each kind at its ceiling, onto the most pixels an HTML export draws a picture in, spends
// its units at 0.3 to 0.6 ns each), so that a budget of units is a budget of time. A pixel
// of a solid fill, the cheapest way of writing one, is the least a step can cost (a unit),
// and takes less than that.
#pragma once

#include <algorithm>
#include <cstdint>

// Units of each step of drawing, as measured (bench_graphics BM_CeilingAtHtmlSize).
namespace work {
// A record of a metafile read and dispatched, beside what it draws.
inline constexpr int64_t PlayedRecord = 30;
// A call that writes pixels (a rectangle, a row handed out, a glyph's row), beside the
// pixels it writes: what a stamp of a pen or a clip piece's part of a fill run costs; and
// a row of a pen's stroke swept, beside its segments.
inline constexpr int64_t RasterCall = 32;
// A pixel of a solid fill (a rectangle, a fill's run, a pen's stamp in its colour), and a
// row of a rectangle filled or combined by one call, beside its pixels: a strip a pixel
// wide costs its rows.
inline constexpr int64_t FilledPixel = 1;
inline constexpr int64_t FilledRow = 2;
// A pixel combined with what is there by a raster operation.
inline constexpr int64_t CombinedPixel = 2;
// A pixel of a hatch brush's fill (hatch lines, or the background between them).
inline constexpr int64_t HatchedPixel = 8;
// A pixel copied from a bitmap, or filled from a pattern brush; and one that a blit
// combines with what is below it (a raster operation other than a copy, a blend, a
// mask), which reads that pixel too and works the two out.
inline constexpr int64_t BlittedPixel = 20;
inline constexpr int64_t MixedPixel = 28;
// A pixel of a bitmap decoded from its record (paid for as its header declares it,
// before anything is allocated).
inline constexpr int64_t DecodedPixel = 6;
// A bitmap of a record looked at, beside its pixels: its header and layout read and
// checked, and for data that is no bitmap the refusal raised and caught, which costs the
// most (a couple of microseconds).
inline constexpr int64_t BitmapRead = 6000;
// A pixel shaded from where it lies in a figure (a gradient's colours, a parallelogram
// blit's source).
inline constexpr int64_t ShadedPixel = 20;
// An edge of a filled figure crossing a row: where it crosses worked out, its place in
// the row's order checked, and the run it opens or closes found. Putting the crossings
// in order costs a further SortedEdge for each place an edge moves, or for each doubling
// of them when they are sorted anew.
inline constexpr int64_t CrossedEdge = 18;
inline constexpr int64_t SortedEdge = 4;
// A segment of a pen's stroke on a row: its run there worked out (a slanted one's ends
// found by two divisions), beside merging the row's runs (a further SortedEdge for each
// doubling of them, or CountedRun) and the calls and pixels that write them. Priced as
// the segments of curves strewn every way cost, which take twice as long as those of a
// regular zigzag: which way each runs cannot be foretold.
inline constexpr int64_t SegmentOnRow = 28;
// A column of a stroke's row whose runs are merged by counting those that open and close
// there (when they are too many to sort), and a run so counted.
inline constexpr int64_t CountedColumn = 1;
inline constexpr int64_t CountedRun = 4;
// A step of a dotted line, beside the calls and pixels it writes.
inline constexpr int64_t PenStep = 4;
// A point of a figure worked out: mapped onto the target (or flattened from a curve),
// then taken into the figure's edges, segments, path or recording, beside what its fill
// and outline pay.
inline constexpr int64_t MappedPoint = 16;
// A figure made of its points: their list allocated and handed on (into a path, or a
// fill's edges and an outline's segments), beside its points.
inline constexpr int64_t Figure = 200;
// A point of an elliptic outline (an ellipse, arc, chord, pie or rounded corner): its sine
// and cosine, then mapped as MappedPoint.
inline constexpr int64_t ArcPoint = 60;
// A point of a figure written into a recording (a metafile being made), once for each
// piece of the clip it is recorded under.
inline constexpr int64_t RecordedPoint = 192;
// A segment of an outline cut to the clip, or to a piece of it, its ends rounded to
// pixels and handed to the stroke.
inline constexpr int64_t CutSegment = 40;
// A piece of a clip made, cut or met with another by a region operation; and, for each
// doubling of a region's rectangles, a rectangle sorted into the region's bands. A piece
// of the clip a fill looks at on one of its rows, to cut the row's runs to it.
inline constexpr int64_t ClipPiece = 12;
inline constexpr int64_t PieceOnRow = 8;
// A drawing repeated for a piece of the clip: the context clipped to the piece, beside
// what the drawing pays.
inline constexpr int64_t RepeatedDrawing = 64;
// An outline drawn: its pen made and selected, the lists of its segments made and swept,
// beside its segments, rows and pixels.
inline constexpr int64_t StrokeCall = 500;
// A figure filled: the lists of its edges, of the clip's pieces and of what crosses a row
// made and sorted, beside its rows, edges and pixels.
inline constexpr int64_t FillCall = 500;
// An object of a metafile's table made (a pen, brush, font, region or palette read from its
// record and put into its slot, the slot found), or refused by a full table; and a font's
// face name turned from its code page, beside that.
inline constexpr int64_t MadeObject = 80;
inline constexpr int64_t FaceNameDecoded = 120;
// A text drawn: its font made and selected, beside its characters and pixels.
inline constexpr int64_t TextCall = 800;
// A character of a text laid out: shaped, placed, its glyph looked up (and, at sizes
// whose glyphs are not kept, loaded), beside the pixels of its glyph.
inline constexpr int64_t PlacedGlyph = 6000;
// A pixel of a glyph's box rendered from its outline (paid before it is rendered: the
// renderer fills the whole box, however little of it is drawn). Rendered into room kept
// from glyph to glyph, unhinted (FontFace.cpp), a box of millions of pixels costs about a
// nanosecond a pixel; taken anew from the system for each glyph and auto-hinted, it cost
// from 2 to 20, which this price was set for: it stays on the dear side.
inline constexpr int64_t RenderedGlyphPixel = 24;
// A pixel of a glyph's row blended over the destination with its coverage.
inline constexpr int64_t BlendedPixel = 4;
// A pixel of a turned text's box, its coverage sampled through the turn.
inline constexpr int64_t TurnedTextPixel = 16;
}  // namespace work

class TWorkMeter {
public:
  explicit TWorkMeter(int64_t budget) noexcept : FLeft(std::max<int64_t>(budget, 0)) {}
  // A meter inside outer (none: as above), for work that a larger budget pays for too
  // (one play among all of an export's): it may spend no more than outer has left, and
  // when it ends outer pays what it spent; when it ran out on outer's account (outer had
  // less left than budget), outer is spent for good too.
  TWorkMeter(int64_t budget, TWorkMeter* outer) noexcept : TWorkMeter(budget) {
    if (!outer) return;
    FOuter = outer;
    FOuterBinds = outer->Left() < FLeft;
    FLeft = std::min(FLeft, outer->Left());
  }
  ~TWorkMeter() {
    if (!FOuter) return;
    FOuter->Spend(FDone);
    if (FExhausted && FOuterBinds) FOuter->FExhausted = true;
  }
  TWorkMeter(const TWorkMeter&) = delete;
  TWorkMeter& operator=(const TWorkMeter&) = delete;

  // Takes units; false when they do not fit, and then nothing is taken and the budget is
  // spent for good (later calls answer false too).
  bool Spend(int64_t units) noexcept {
    units = std::max<int64_t>(units, 0);
    if (FExhausted || units > FLeft) return FExhausted = true, false;
    FLeft -= units;
    FDone += units;
    return true;
  }
  bool Exhausted() const noexcept { return FExhausted; }
  // The units taken so far, and those left to take (none once spent for good).
  int64_t Done() const noexcept { return FDone; }
  int64_t Left() const noexcept { return FExhausted ? 0 : FLeft; }

private:
  int64_t FLeft;
  int64_t FDone = 0;
  bool FExhausted = false;
  TWorkMeter* FOuter = nullptr;
  bool FOuterBinds = false;
};
