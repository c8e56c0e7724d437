// What saving a document may write beyond what the document's own bytes say: the
// bitmaps of the pictures an RTF export converts, the metafiles an HTML export draws, and
// the text form of the native format, which grows with every level of nested tables.
// Each save takes these defaults when it starts; tests narrow them for one scope with
// TRPSaveLimitsOverride.
#pragma once

#include <cstdint>

struct TRPSaveLimits {
  // The pixels that the conversions of one RTF export write as bitmaps (an enhanced
  // metafile written as a Windows one draws what that format cannot hold as pixels,
  // RPRTFConversions.h): an A4 page at 180 pixels per inch (24 MB of RTF) for the whole
  // export, and for every byte of the enhanced metafiles it writes a strip of 4 pixels
  // (24 bytes of RTF), never more than 16 such pages (400 MB of RTF). A picture whose
  // pixels do not fit goes out as the enhanced metafile it is.
  int64_t ConvertedPixelAllowance = int64_t{4} << 20;
  int64_t ConvertedPixelsPerMetafileByte = 4;
  int64_t MaxConvertedPixels = int64_t{64} << 20;
  // What one HTML export (its files, its data: URIs, the clipboard's HTML) makes of the
  // metafiles it draws as pictures and of the cropped pictures of pixels whose parts it
  // samples (RPHTMLPictures.h); a picture past a total goes out as the style sheet's
  // invalid picture. Drawing and encoding cost about 10 to 20 ns a
  // pixel (Release; bench_richtext_interchange), so the figures are pixels:
  // - no side longer than a Full HD screen is wide, the screen most readers have: a
  //   picture shown larger fills it pixel for pixel and is stretched on larger ones;
  int64_t HtmlDrawnLongestSidePx = 1920;
  // - no picture in more pixels than 1,600 x 1,600: a drawing shown a page wide, twice as
  //   sharp (1,588 pixels square), fits whole; one shown larger is drawn in as many
  //   pixels, in its proportions, and stretched by the reader (100 such drawings cost
  //   about 60% of the CPU LibreOffice's HTML export of them takes);
  int64_t MaxHtmlDrawnPicturePixels = 1600 * 1600;
  // - for the whole export four A4 pages at 180 pixels per inch,
  int64_t HtmlDrawnPixelAllowance = int64_t{16} << 20;
  // - and for every byte of each metafile a square of 181 x 181 pixels, so that a drawing
  //   of a hundred bytes shown a page wide is drawn twice as sharp,
  int64_t HtmlDrawnPixelsPerMetafileByte = 32768;
  // - and for each cropped picture of pixels the pixels its shown part holds at the
  //   picture's own size, room a negative crop adds counted, which the part written never
  //   passes: at most 4 times the pixels the picture holds (room of half its side on every
  //   side), so that room a few bytes of crop add beyond that comes out of the allowance,
  int64_t MaxHtmlCroppedShareTimesPicturePixels = 4;
  // - never more than 200 drawings shown a page wide twice as sharp (2.5 Mpx each), 209
  //   at the bound of a picture's pixels, however many a document holds: 5 to 10 s of
  //   CPU, what LibreOffice takes for its HTML export of a hundred drawings.
  int64_t MaxHtmlDrawnPixels = int64_t{512} << 20;
  // The work of playing those metafiles (units of at most about half a nanosecond of
  // drawing, whatever a drawing draws with: WorkMeter.h): each play keeps to its own
  // budget, in proportion to its bytes (TMetafileLimits), and all of them together to
  // 2^33 units, 4 to 6 s of CPU at the most: room for a hundred drawings of their own
  // that fill their picture with hatches and XOR-ed figures (tens of millions of units
  // each at the bound of a picture's pixels), and about thirty whose plays end at their
  // own budgets. A drawing whose play this total cuts short goes out as the placeholder.
  // The PNGs the plays draw into are encoded beside it, within the total of pixels above:
  // of a megabyte of RTF holding drawings that XOR the whole picture a hundred times over,
  // the plays up to this total take 40% of the instructions and encoding the 31 pictures
  // they drew 59% (callgrind, bench_richtext_interchange BM_HtmlOfDifferentBlitDrawings).
  int64_t MaxHtmlPlayWork = int64_t{1} << 33;
  // The bytes of the pictures' locations in the page (a data: URI holds its picture,
  // which the page cannot name twice):
  // - 8 MB for the whole export,
  int64_t HtmlPictureLocationAllowance = int64_t{8} << 20;
  // - and 512 for every byte of each metafile, copies too: a drawing of a few hundred
  //   bytes drawn at the bounds is a PNG of up to 150 KB, 200 KB as base64,
  int64_t HtmlPictureLocationBytesPerMetafileByte = 512;
  // - never more than 256 MB.
  int64_t MaxHtmlPictureLocationBytes = int64_t{256} << 20;
  // Bytes of a document in the native format's text form. It holds each table's body as
  // one hexadecimal line, and the cells' documents inside it in the text form again, so
  // each level of nesting doubles what the levels inside take: 64 levels of one-cell
  // tables would be exabytes. Twice the largest picture data a document reads.
  int64_t MaxTextFormBytes = int64_t{512} << 20;
};

namespace RPSaveLimitsDetail {
inline const TRPSaveLimits* Current = nullptr;
}

// The limits that saves started now take.
inline const TRPSaveLimits& DefaultRPSaveLimits() {
  static const TRPSaveLimits builtIn;
  return RPSaveLimitsDetail::Current ? *RPSaveLimitsDetail::Current : builtIn;
}

// For tests: saves started while it lives take `limits`; overrides nest.
class TRPSaveLimitsOverride {
public:
  explicit TRPSaveLimitsOverride(const TRPSaveLimits& limits)
      : FLimits(limits), FPrevious(RPSaveLimitsDetail::Current) {
    RPSaveLimitsDetail::Current = &FLimits;
  }
  ~TRPSaveLimitsOverride() { RPSaveLimitsDetail::Current = FPrevious; }
  TRPSaveLimitsOverride(const TRPSaveLimitsOverride&) = delete;
  TRPSaveLimitsOverride& operator=(const TRPSaveLimitsOverride&) = delete;

private:
  TRPSaveLimits FLimits;
  const TRPSaveLimits* FPrevious;
};
