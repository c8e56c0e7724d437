#include "richtext/model/RPLineBreak.h"

#include <iterator>

#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"

namespace {

#include "richtext/model/LineBreakTables.inc"

constexpr uint32_t CodePointCount = 0x110000;
constexpr uint32_t BlockSize = 256;
constexpr uint8_t ClassBits = 0x1F;
// An opening bracket of East Asian width ("\uFF08", "\u300C"): a letter or a digit does
// not glue to it, it opens a word of its own (AdjacentPair).
constexpr uint8_t EastAsianOpeningBit = 0x20;
static_assert(std::size(LineBreakIndex) == CodePointCount / BlockSize);
static_assert(lbCM <= ClassBits && RPLineBreakClassCount == lbCM + 1);

uint8_t PropertiesOf(uint32_t codePoint) noexcept {
  if (codePoint >= CodePointCount) return lbAL;
  return LineBreakBlocks[LineBreakIndex[codePoint / BlockSize]][codePoint % BlockSize];
}

TRPLineBreakClass ClassOf(uint8_t properties) noexcept {
  return static_cast<TRPLineBreakClass>(properties & ClassBits);
}

// The properties of the character text[i] belongs to: both units of a surrogate pair
// take the pair's.
uint8_t PropertiesAt(const WideChar* text, int32_t length, int32_t i) noexcept {
  if (i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]))
    return PropertiesOf(SurrogatePairToUCS4(text[i - 1], text[i]));
  return PropertiesOf(CodePointAt(text, length, i));
}

// Whether text[i] is the second unit of a surrogate pair: no line breaks before it.
bool InsidePair(const WideChar* text, int32_t i) noexcept {
  return i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]);
}

// Rows: the class of the earlier character; columns: the class of the later one. An
// inseparable (an ellipsis) starts a line only after spaces or a zero-width space: never
// right after a bracket, a mark or a hyphen. An opening bracket glued to a letter or a
// digit (a note mark "word[12]", "f(x)") stays with it; one of East Asian width opens a
// word of its own (AdjacentPair).
constexpr uint8_t PairTable[RPLineBreakClassCount][RPLineBreakClassCount] = {
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1},  // OP
    {0, 2, 1, 1, 2, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // CL
    {2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // QU
    {1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // GL
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // NS
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // EX
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // SY
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // IS
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 2, 1},  // PR
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // PO
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // NU
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // AL
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // ID
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // IN
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // HY
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // BA
    {1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // BB
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 1},  // B2
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1},  // ZW
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // CM
};
static_assert(sizeof(PairTable) == 400);

constexpr WideChar Space = u' ';

// The pair-table value for two characters side by side, no space between them: after
// the properties of the later one.
TRPLineBreakPair AdjacentPair(TRPLineBreakClass before, uint8_t after) noexcept {
  const TRPLineBreakClass afterClass = ClassOf(after);
  if (afterClass == lbOP && (before == lbAL || before == lbNU || before == lbCM) && (after & EastAsianOpeningBit))
    return lbpAllowed;
  return static_cast<TRPLineBreakPair>(PairTable[before][afterClass]);
}

}  // namespace

TRPLineBreakClass GetLineBreakClass(uint32_t codePoint) noexcept { return ClassOf(PropertiesOf(codePoint)); }

TRPLineBreakPair GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after) noexcept {
  return static_cast<TRPLineBreakPair>(PairTable[before][after]);
}

bool IsLineBreakAllowedBetween(uint32_t before, uint32_t after, bool acrossSpaces) noexcept {
  const TRPLineBreakClass beforeClass = GetLineBreakClass(before);
  if (acrossSpaces) return GetLineBreakPair(beforeClass, GetLineBreakClass(after)) != lbpProhibited;
  return AdjacentPair(beforeClass, PropertiesOf(after)) == lbpAllowed;
}

int32_t LineCutRank(uint32_t before, uint32_t after, uint32_t afterNext, bool acrossSpaces) noexcept {
  if (IsLineBreakAllowedBetween(before, after, acrossSpaces)) return 0;
  const TRPLineBreakClass beforeClass = GetLineBreakClass(before), afterClass = GetLineBreakClass(after);
  if (acrossSpaces) return 3;
  if (afterClass == lbOP && (beforeClass == lbAL || beforeClass == lbNU || beforeClass == lbCM)) {
    const TRPLineBreakClass opened = afterNext ? GetLineBreakClass(afterNext) : lbCL;
    return opened == lbAL || opened == lbID ? 1 : 3;
  }
  return GetLineBreakPair(beforeClass, afterClass) == lbpAcrossSpaces ? 2 : 3;
}

int32_t FindFirstLineBreak(const WideChar* text, int32_t length) noexcept {
  if (length > 0 && text[0] == Space) return 0;
  for (int32_t i = 0; i < length;) {
    int32_t next = i + 1;
    while (next < length && text[next] == Space) ++next;
    const bool spaces = next > i + 1;
    if (next == length) return spaces ? i + 1 : length;
    if (!InsidePair(text, next)) {
      const TRPLineBreakClass before = ClassOf(PropertiesAt(text, length, i));
      const uint8_t after = PropertiesAt(text, length, next);
      const TRPLineBreakPair pair = spaces ? GetLineBreakPair(before, ClassOf(after)) : AdjacentPair(before, after);
      if ((pair == lbpAllowed || (pair == lbpAcrossSpaces && spaces)) && IsGraphemeBoundary(text, length, next))
        return i + 1;
    }
    i = next;
  }
  return length;
}

const WideChar* FindLineBreakBefore(const WideChar* text, int32_t length, int32_t index,
                                    bool skipTrailingSpace) noexcept {
  if (text[index] == Space && skipTrailingSpace) {
    --index;
    if (index <= 0) return nullptr;
  }
  uint8_t after = PropertiesAt(text, length, index);
  for (int32_t i = index - 1; i >= 0; --i) {
    if (text[i] == Space) continue;  // `after` stays the character after the run of spaces
    // Between the units of a pair: `after` is the pair's already.
    if (InsidePair(text, i + 1)) continue;
    const uint8_t before = PropertiesAt(text, length, i);
    const bool spaces = text[i + 1] == Space;
    TRPLineBreakPair pair =
        spaces ? GetLineBreakPair(ClassOf(before), ClassOf(after)) : AdjacentPair(ClassOf(before), after);
    if (pair == lbpAcrossSpaces && !spaces) pair = lbpProhibited;
    if (pair != lbpProhibited) {
      while (i + 1 < index && text[i + 1] == Space) ++i;  // the spaces stay on the line
      return text + i;
    }
    after = before;
  }
  return nullptr;
}

int32_t FindWholeClusterBreakBefore(const WideChar* text, int32_t length, int32_t index) noexcept {
  for (const WideChar* found = FindLineBreakBefore(text, length, index, false); found;) {
    const auto last = static_cast<int32_t>(found - text);
    // The next line starts with the first character after the spaces at the break.
    int32_t next = last + 1;
    while (next < length && text[next] == Space) ++next;
    if (IsGraphemeBoundary(text, length, next)) return last;
    int32_t stays = last;
    while (text[stays] == Space) --stays;
    found = FindLineBreakBefore(text, length, stays, false);
  }
  return -1;
}
