// Where a line of UTF-16 text may break: the Unicode line-breaking algorithm (UAX #14) of
// the Character Database that LineBreakTables.inc is generated from (Unicode 15.0.0,
// scripts/gen_line_breaks.py), with its numbers read as the database's LineBreakTest.txt
// reads them (the tailoring of Example 7 in section 8.2 of UAX #14). The formatter asks
// for the last break opportunity before the first character that no longer fits; 8-bit
// text is wrapped at spaces and does not come here.
//
// Every character has the class LineBreak.txt gives it, as rule LB1 resolves the classes
// it leaves open (TRPLineBreakClass). A pair table, generated from the algorithm's rules,
// says whether a line may break between two classes side by side and across spaces; the
// rules that read more than the two classes around a place are kept where the text is
// read (RPLineBreak.cpp): a combining mark takes its base's class (LB9, LB10), nothing
// breaks after a zero-width joiner (LB8a), a Hebrew letter keeps the hyphen after it (LB21a),
// a number keeps its separators, brackets and currency signs (LB25), and regional
// indicators pair (LB30a).
//
// One tailoring, for the text this program lays out: a soft hyphen after a Hebrew letter is
// a place the word's hyphenation offers like any other, where LB21a would keep it with
// the letter (a hyphenated Hebrew word breaks at its soft hyphens). The searches keep
// contracts of their own besides: a line breaks after the spaces at a break, never before
// them (but at a mandatory break, which ends a line wherever it stands), a line does not
// end after the spaces that open a text, and FindWholeClusterBreakBefore and
// FindFirstLineBreak pass over a break inside a grapheme cluster (a space and the mark it
// carries).
//
// A surrogate pair is one character, of its code point's class, and no line breaks
// between its units; a lone surrogate is AL. A text is read from its first character, as
// the start of a text, unless a context says what stands before it (LineBreakContextOf).
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

// The classes of LineBreak.txt that rule LB1 leaves (AI, SG and XX are AL, SA is CM for a
// mark and AL otherwise, CJ is NS), in the order of the generated tables.
enum TRPLineBreakClass : uint8_t {
  lbBK,   // mandatory break
  lbCR,   // carriage return
  lbLF,   // line feed
  lbNL,   // next line
  lbSP,   // space
  lbZW,   // zero-width space
  lbWJ,   // word joiner
  lbGL,   // non-breaking glue
  lbCL,   // closing punctuation
  lbCP,   // closing parenthesis
  lbEX,   // exclamation and interrogation
  lbIS,   // infix separator
  lbSY,   // symbols allowing a break after
  lbOP,   // opening punctuation
  lbQU,   // quotation
  lbNS,   // non-starter
  lbPR,   // prefix
  lbPO,   // postfix
  lbNU,   // numeric
  lbAL,   // alphabetic
  lbHL,   // Hebrew letter
  lbID,   // ideographic
  lbIN,   // inseparable
  lbHY,   // hyphen
  lbBA,   // break after
  lbBB,   // break before
  lbB2,   // break before and after
  lbCB,   // contingent break (the object replacement character)
  lbCM,   // combining mark
  lbZWJ,  // zero-width joiner
  lbH2,   // Hangul LV syllable
  lbH3,   // Hangul LVT syllable
  lbJL,   // Hangul leading jamo
  lbJV,   // Hangul vowel jamo
  lbJT,   // Hangul trailing jamo
  lbRI,   // regional indicator
  lbEB,   // emoji base
  lbEM,   // emoji modifier
};
inline constexpr int32_t RPLineBreakClassCount = 38;

// Pair-table values, bits: a break between the two classes side by side, and across
// spaces between them.
enum TRPLineBreakPair : uint8_t { lbpProhibited = 0, lbpSideBySide = 1, lbpAcrossSpaces = 2, lbpAllowed = 3 };

// The class of a code point (a UTF-16 unit of the BMP is its own code point).
TRPLineBreakClass GetLineBreakClass(uint32_t codePoint) noexcept;
// The pair-table value for a character of class `before` followed by one of `after`, as
// the rules of two classes give it (those of LB30 for a parenthesis that is not of East
// Asian width, LB30b for an assigned base).
TRPLineBreakPair GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after) noexcept;

// What the rules read of the text before a place: the class of its last character that
// is no space (a mark taken into its base) and whether spaces follow it, the class of the
// last character, whether a Hebrew letter stands before a last hyphen, whether it ends a
// number, and how many regional indicators end it. The default is the start of a text.
// RPLineBreak.cpp alone reads the fields.
struct TRPLineBreakContext {
  static constexpr uint8_t None = 0xFF;
  uint8_t Unit = None;
  uint8_t Last = None;
  bool Spaces = false;
  bool HebrewBeforeUnit = false;
  uint8_t Number = 0;
  bool OddRegionalIndicators = false;
};

// The last place p at or before index (0 < p < length) before which the rules break
// whatever stands before the characters around it (after spaces before a letter, between
// two ideographs): from there on they read the text as if it started there, so that a
// search costs the length of a word or two. 0 where there is none: the rules read the text
// from its start, and whatever context is given before it.
int32_t LineBreakSyncPlace(const WideChar* text, int32_t length, int32_t index) noexcept;

// The context after text[0, length), read after `before`.
TRPLineBreakContext LineBreakContextOf(const WideChar* text, int32_t length,
                                       const TRPLineBreakContext& before = {}) noexcept;

// Whether a line may break right before text[index] (0 <= index < length), text standing
// after `before`: as the rules say, before a space only at a mandatory break, never at the
// start of a text. Reads text[0, index] and, for the numbers of LB25, the characters after.
bool IsLineBreakAt(const WideChar* text, int32_t length, int32_t index,
                   const TRPLineBreakContext& before = {}) noexcept;

// Where a word that no break opportunity divides must be cut (it is wider than its line),
// how readily the rules take a cut right before text[at] (0 < at < length; text[at] is
// no space, the spaces before it vanish at the cut): 0 where they allow a break after
// all; 1 before an opening bracket glued to a letter or a digit that opens a letter
// ("...(Electronic", where the rules would break but for the glue); 2 between two
// characters they keep together side by side only (inside a word); 3 where they keep
// them together across spaces too (before the bracket of a note mark glued to its word),
// or where the next line would open with a character that never opens one after a letter
// (a hyphen, a khan, a small kana, a quotation mark that closes the word); 4 between two
// digits; 5 where it would open with closing punctuation, "!", "?", a comma, a full stop,
// a colon or a slash, or the line would end with an opening bracket. The lower the
// better.
int32_t LineCutRank(const WideChar* text, int32_t length, int32_t at, const TRPLineBreakContext& before = {}) noexcept;

// The leading part of text that no break opportunity divides: the count of its characters
// up to the first opportunity (the spaces there not counted), or length when no
// opportunity lies inside the text; a break after trailing spaces counts as inside, and
// an opportunity inside a grapheme cluster (platform/base/GraphemeClusters.h) counts as
// none. Reads text[0] .. text[length - 1].
int32_t FindFirstLineBreak(const WideChar* text, int32_t length, const TRPLineBreakContext& before = {}) noexcept;

// The last character that stays on the line (a break is allowed right after it, and the
// spaces that follow it stay on the line too), or nullptr when no break opportunity lies
// before text[index], the first character that does not fit; spaces at index do not need
// to fit, they vanish at a break after them (where they end the text, a line may break
// after them as before a letter). With skipTrailingSpace a space at index is taken as
// fitting. index must be a valid position of text[0, length).
const WideChar* FindLineBreakBefore(const WideChar* text, int32_t length, int32_t index, bool skipTrailingSpace,
                                    const TRPLineBreakContext& before = {}) noexcept;

// FindLineBreakBefore in text[0, length), text[index] not fitting, that keeps every
// grapheme cluster whole (platform/base/GraphemeClusters.h): an opportunity that would
// start the next line inside a cluster (a space and the combining mark it carries) is
// passed over for the one before it. The index of the last character that stays, or -1
// when no opportunity is left.
int32_t FindWholeClusterBreakBefore(const WideChar* text, int32_t length, int32_t index,
                                    const TRPLineBreakContext& before = {}) noexcept;
