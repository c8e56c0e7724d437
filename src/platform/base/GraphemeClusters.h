// Grapheme clusters of UTF-16 text: what a reader takes for one character, however many
// code points it is made of (a letter with its combining accents, a Hangul syllable
// written in jamo, an emoji sequence joined by ZWJ, a flag of two regional indicators).
// Text cut anywhere but between two clusters loses part of a character: "é" written
// e + U+0301 loses its accent, a family emoji ends in a joiner. No line breaks inside
// one, and a name cut for length keeps them whole.
//
// The boundaries are the extended grapheme cluster boundaries of Unicode's text
// segmentation (UAX #29, rules GB3 to GB999), with the character properties of the
// Unicode Character Database that GraphemeBreakTables.inc is generated from
// (scripts/gen_grapheme_breaks.py).
//
// Positions are UTF-16 indexes of text[0, length); the text is read only inside it. A
// pair of surrogates is one code point, a lone surrogate a character of its own.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

// Whether a cluster boundary lies before text[index]: always at 0 and at length, never
// between the units of a surrogate pair. Looks back as far as the rules need (a run of
// regional indicators, an emoji sequence's marks and joiners), not past text[0].
bool IsGraphemeBoundary(const WideChar* text, int32_t length, int32_t index) noexcept;

// Whether a cluster starts at text[0] (length > 0) after a space: unless it is a mark, a
// joiner or a spacing mark, which a space carries. The same as IsGraphemeBoundary at the
// place after a space, without the text before it.
bool StartsClusterAfterSpace(const WideChar* text, int32_t length) noexcept;

// The end of the cluster that starts at text[start] (start < length): the first boundary
// after start.
int32_t NextGraphemeBoundary(const WideChar* text, int32_t length, int32_t start) noexcept;

// The start of the cluster that holds text[index]: the last boundary at or before index.
int32_t GraphemeBoundaryAtOrBefore(const WideChar* text, int32_t length, int32_t index) noexcept;
