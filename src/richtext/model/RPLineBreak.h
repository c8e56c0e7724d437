// Where a line of UTF-16 text may break: every character has one of 20 line-breaking
// classes, and a 20 x 20 pair table says whether a break may fall between two classes
// directly, only across spaces, or never. The formatter asks for the last break
// opportunity before the first character that no longer fits; 8-bit text is wrapped at
// spaces and does not come here.
//
// The classes are Unicode's Line_Break property (LineBreak.txt of the Character Database
// that LineBreakTables.inc is generated from, scripts/gen_line_breaks.py), its other
// classes resolved to these 20 as that script says. A surrogate pair is one character,
// of its code point's class, and no line breaks between its units; a lone surrogate is
// AL.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

// The classes, in the order the pair table uses.
enum TRPLineBreakClass : uint8_t {
  lbOP,  // opening punctuation
  lbCL,  // closing punctuation
  lbQU,  // quotation
  lbGL,  // non-breaking glue
  lbNS,  // non-starter
  lbEX,  // exclamation and interrogation
  lbSY,  // symbols allowing a break after
  lbIS,  // infix separator
  lbPR,  // prefix
  lbPO,  // postfix
  lbNU,  // numeric
  lbAL,  // alphabetic, and the space and the mandatory breaks (which the callers handle)
  lbID,  // ideographic
  lbIN,  // inseparable
  lbHY,  // hyphen
  lbBA,  // break after
  lbBB,  // break before
  lbB2,  // break before and after
  lbZW,  // zero-width space
  lbCM,  // combining mark
};
inline constexpr int32_t RPLineBreakClassCount = 20;

// Pair-table values: a break between the two classes is allowed, allowed only when a
// space lies between them, or never allowed.
enum TRPLineBreakPair : uint8_t { lbpAllowed = 0, lbpAcrossSpaces = 1, lbpProhibited = 2 };

// The class of a code point (a UTF-16 unit of the BMP is its own code point).
TRPLineBreakClass GetLineBreakClass(uint32_t codePoint) noexcept;
// The pair-table value for a character of class `before` followed by one of `after`.
TRPLineBreakPair GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after) noexcept;

// Whether a line may break where one text ends and another begins. before is the last
// character of the first that is no space, after the first of the second that is no
// space, and acrossSpaces tells whether spaces stand between them (a line breaks after
// them, never before). Across spaces a break is allowed unless the pair table prohibits
// it (no closing bracket, "!", "?", ";" or "/" starts a line, whatever spaces precede
// it); side by side only where the table allows one directly (an opening bracket of East
// Asian width after a letter or a digit too). Whether the first character of the next
// line starts a grapheme cluster is for the caller, who has the text around it.
// before and after are code points.
bool IsLineBreakAllowedBetween(uint32_t before, uint32_t after, bool acrossSpaces) noexcept;

// Where a word that no break opportunity divides must be cut (it is wider than its
// line), how readily the pair rules take a cut between before and after (code points;
// acrossSpaces: spaces stand between them, and vanish at the cut; afterNext: the
// character after `after`, 0 for none): 0 where they allow a break after all, 1 before an
// opening bracket glued to a letter or a digit that opens letters ("...(Electronic",
// where the rules would break but for the glue), 2 between two characters they keep
// together side by side only (inside a word), 3 where they keep them together across
// spaces too (inside "[4]", before "!" after a space), and before the bracket of a note
// mark glued to its word ("word[4]"). The lower the better.
int32_t LineCutRank(uint32_t before, uint32_t after, uint32_t afterNext, bool acrossSpaces) noexcept;

// The leading part of text that no break opportunity divides: the count of its characters
// up to the first opportunity (the spaces there not counted), or length when no
// opportunity lies inside the text; a break after trailing spaces counts as inside, and
// an opportunity inside a grapheme cluster (platform/base/GraphemeClusters.h) counts as
// none. Reads text[0] .. text[length - 1].
int32_t FindFirstLineBreak(const WideChar* text, int32_t length) noexcept;

// The last character that stays on the line (a break is allowed right after it, and the
// spaces that follow it stay on the line too), or nullptr when no break opportunity lies
// before text[index], the first character that does not fit. With skipTrailingSpace a
// space at index is taken as fitting. index must be a valid position of text[0, length).
const WideChar* FindLineBreakBefore(const WideChar* text, int32_t length, int32_t index,
                                    bool skipTrailingSpace) noexcept;

// FindLineBreakBefore in text[0, length), text[index] not fitting, that keeps every
// grapheme cluster whole (platform/base/GraphemeClusters.h): an opportunity that would
// start the next line inside a cluster (a space and the combining mark it carries, two
// leading jamo of one syllable) is passed over for the one before it. The index of the
// last character that stays, or -1 when no opportunity is left.
int32_t FindWholeClusterBreakBefore(const WideChar* text, int32_t length, int32_t index) noexcept;
