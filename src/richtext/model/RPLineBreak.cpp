#include "richtext/model/RPLineBreak.h"

#include <array>
#include <iterator>

#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"

namespace {

#include "richtext/model/LineBreakTables.inc"

constexpr uint32_t CodePointCount = 0x110000;
constexpr uint32_t BlockSize = 256;
static_assert(std::size(LineBreakIndex) == CodePointCount / BlockSize);

// The searches tell one more class than TRPLineBreakClass: an opening bracket of East
// Asian width ("\uFF08", "\u300C"), which is OP but for one rule: a letter, a digit or a
// mark does not glue to it, it opens a word of its own.
constexpr uint8_t EastAsianOpening = RPLineBreakClassCount;
constexpr int32_t SearchClassCount = RPLineBreakClassCount + 1;

constexpr uint8_t SearchClassOf(uint32_t codePoint) noexcept {
  if (codePoint >= CodePointCount) return lbAL;
  return LineBreakBlocks[LineBreakIndex[codePoint / BlockSize]][codePoint % BlockSize];
}

constexpr TRPLineBreakClass ClassOf(uint8_t searchClass) noexcept {
  return searchClass == EastAsianOpening ? lbOP : static_cast<TRPLineBreakClass>(searchClass);
}

// The classes of the code units below LowUnits (Latin, Greek, Cyrillic, Hebrew, Arabic)
// in one stage, read from the table once, so that the text most books are written in is
// classed with one look-up.
constexpr uint32_t LowUnits = 0x0800;
constexpr std::array<uint8_t, LowUnits> LowClasses = [] {
  std::array<uint8_t, LowUnits> classes{};
  for (uint32_t c = 0; c < LowUnits; ++c) classes[c] = SearchClassOf(c);
  return classes;
}();
static_assert(LowClasses[u'('] == lbOP && LowClasses[u'!'] == lbEX && LowClasses[0x061F] == lbEX);
static_assert(SearchClassOf(0xFF08) == EastAsianOpening && SearchClassOf(0x3008) == EastAsianOpening);

// The class of unit text[i] at or above LowUnits where no pair starts: a low surrogate
// after a high one takes the pair's. Out of line, so that the searches' loops over the
// text most books are written in keep few registers.
[[gnu::noinline]] uint8_t HighUnitClass(const WideChar* text, int32_t i) noexcept {
  const WideChar unit = text[i];
  if (IsLowSurrogate(unit) && i > 0 && IsHighSurrogate(text[i - 1]))
    return SearchClassOf(SurrogatePairToUCS4(text[i - 1], unit));
  return SearchClassOf(unit);
}

// The class of the character text[i] belongs to (text[0, length)): both units of a
// surrogate pair take the pair's.
inline uint8_t ClassAt(const WideChar* text, int32_t length, int32_t i) noexcept {
  const WideChar unit = text[i];
  if (unit < LowUnits) return LowClasses[unit];
  if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1]))
    return SearchClassOf(SurrogatePairToUCS4(unit, text[i + 1]));
  return HighUnitClass(text, i);
}

// Whether text[i] is the second unit of a surrogate pair: no line breaks before it.
bool InsidePair(const WideChar* text, int32_t i) noexcept {
  return IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1]);
}

// Rows: the class of the earlier character; columns: the class of the later one. An
// inseparable (an ellipsis) starts a line only after spaces or a zero-width space: never
// right after a bracket, a mark or a hyphen. An opening bracket glued to a letter or a
// digit (a note mark "word[12]", "f(x)") stays with it; one of East Asian width opens a
// word of its own (SideBySide).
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

// The pair table over the search classes, for two characters with spaces between them
// (an East Asian opening bracket as OP), and side by side (where a letter, a digit or a
// mark breaks before it).
using TSearchPairs = std::array<std::array<uint8_t, SearchClassCount>, SearchClassCount>;
constexpr TSearchPairs AcrossSpaces = [] {
  TSearchPairs pairs{};
  for (uint8_t before = 0; before < SearchClassCount; ++before)
    for (uint8_t after = 0; after < SearchClassCount; ++after)
      pairs[before][after] = PairTable[ClassOf(before)][ClassOf(after)];
  return pairs;
}();
constexpr TSearchPairs SideBySide = [] {
  TSearchPairs pairs = AcrossSpaces;
  for (const uint8_t before : {lbAL, lbNU, lbCM}) pairs[before][EastAsianOpening] = lbpAllowed;
  return pairs;
}();

// Whether a line may break between characters of the two search classes, spaces between
// them or not.
bool BreaksBetween(uint8_t before, uint8_t after, bool spaces) noexcept {
  return spaces ? AcrossSpaces[before][after] != lbpProhibited : SideBySide[before][after] == lbpAllowed;
}

constexpr WideChar Space = u' ';

}  // namespace

TRPLineBreakClass GetLineBreakClass(uint32_t codePoint) noexcept { return ClassOf(SearchClassOf(codePoint)); }

TRPLineBreakPair GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after) noexcept {
  return static_cast<TRPLineBreakPair>(PairTable[before][after]);
}

bool IsLineBreakAllowedBetween(uint32_t before, uint32_t after, bool acrossSpaces) noexcept {
  return BreaksBetween(SearchClassOf(before), SearchClassOf(after), acrossSpaces);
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
    if (!InsidePair(text, next) && BreaksBetween(ClassAt(text, length, i), ClassAt(text, length, next), spaces) &&
        IsGraphemeBoundary(text, length, next))
      return i + 1;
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
  uint8_t after = ClassAt(text, length, index);
  for (int32_t i = index - 1; i >= 0; --i) {
    const WideChar unit = text[i];
    if (unit == Space) continue;  // `after` stays the character after the run of spaces
    uint8_t before = 0;
    if (unit < LowUnits) {
      before = LowClasses[unit];
    } else {
      // Between the units of a pair: `after` is the pair's already.
      if (IsHighSurrogate(unit) && IsLowSurrogate(text[i + 1])) continue;
      before = HighUnitClass(text, i);
    }
    if (BreaksBetween(before, after, text[i + 1] == Space)) {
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
