// Grapheme clusters: what a reader takes for one character, however many code points it
// is made of (a letter and its combining accents, a Hangul syllable of jamo, an emoji
// sequence joined by ZWJ, a flag of two regional indicators). A text cut anywhere but
// between two clusters loses part of a character: "é" written e + U+0301 loses its
// accent, a family emoji ends in a joiner.
//
// The boundaries are the extended grapheme cluster boundaries of Unicode's text
// segmentation (UAX #29, rules GB3 to GB999), with the character properties of the
// Unicode Character Database that GraphemeBreakTables.inc is generated from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

// The Grapheme_Cluster_Break classes, in the order of the generated table.
enum class TGraphemeBreakClass : uint8_t {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT,
};

// The class of a code point (a lone surrogate is Other, as a character of its own), and
// whether it is Extended_Pictographic.
TGraphemeBreakClass GraphemeBreakClassOf(uint32_t codePoint);
bool IsExtendedPictographic(uint32_t codePoint);

// The rules as a scan: fed the code points of a text in order, from the text's start or
// from a boundary, it tells before each whether a cluster boundary lies there.
class TGraphemeBreaker {
public:
  // Whether a boundary lies before `codePoint`, which then becomes the last one seen.
  // The first code point fed always starts a cluster.
  bool BreaksBefore(uint32_t codePoint);

private:
  bool FStarted = false;
  TGraphemeBreakClass FLast = TGraphemeBreakClass::Other;
  // An Extended_Pictographic followed by Extend characters only, so far: a ZWJ after it
  // joins the next pictograph (GB11).
  bool FInEmojiSequence = false;
  // The previous code point was a ZWJ that ended such a sequence.
  bool FAfterEmojiJoiner = false;
  // Regional indicators in a row before the current position: an odd count pairs the
  // next one with the last (GB12, GB13).
  size_t FRegionalIndicators = 0;
};

// The end of the grapheme cluster that starts at `start` (a boundary of the UTF-16 text):
// the next boundary after it, or text.size(). A surrogate pair is one code point; a lone
// surrogate is a character of its own.
size_t GraphemeClusterEnd(WideStringView text, size_t start);
