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
  // metafiles it draws as pictures (RPHTMLPictures.h). No side of a picture is drawn
  // longer than a screen shows across (no screen in common use is wider; UHD is 3,840): a
  // picture shown larger is drawn at that size and stretched by the reader. The pixels it
  // draws them into: four A4 pages at 180 pixels per inch, and for every byte of each
  // metafile a square of 181 x 181 pixels, so that a drawing of a hundred bytes shown a
  // page wide is drawn twice as sharp; never more than 16 such pages, however many
  // drawings a document holds (25 drawings shown a page wide): drawing and encoding them
  // costs less than half the CPU a word processor spends on its HTML export of a hundred
  // drawings (bench_richtext_interchange). The bytes of their locations in the page (a
  // data: URI holds its picture, which the page cannot name twice): 8 MB, and 256 for
  // every byte of each metafile, never more than 256 MB. A picture past either goes out
  // as the style sheet's invalid picture.
  int64_t HtmlDrawnLongestSidePx = 4096;
  int64_t HtmlDrawnPixelAllowance = int64_t{16} << 20;
  int64_t HtmlDrawnPixelsPerMetafileByte = 32768;
  int64_t MaxHtmlDrawnPixels = int64_t{64} << 20;
  int64_t HtmlPictureLocationAllowance = int64_t{8} << 20;
  int64_t HtmlPictureLocationBytesPerMetafileByte = 256;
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
