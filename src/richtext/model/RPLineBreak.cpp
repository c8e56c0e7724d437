#include "richtext/model/RPLineBreak.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"

namespace {

#include "richtext/model/LineBreakTables.inc"

constexpr uint32_t CodePointCount = 0x110000;
constexpr uint32_t BlockSize = 256;
static_assert(std::size(LineBreakIndex) == CodePointCount / BlockSize);

// The table tells three classes more than TRPLineBreakClass, each of its class for every
// rule but one: an opening and a closing parenthesis of East Asian width, which LB30 does
// not glue to letters and digits ("dog\uFF08", "\uFF09dog"), and an unassigned
// pictograph, which LB30b keeps with an emoji modifier after it.
constexpr uint8_t lbOPEastAsian = RPLineBreakClassCount;
constexpr uint8_t lbCPEastAsian = RPLineBreakClassCount + 1;
constexpr uint8_t lbIDPictograph = RPLineBreakClassCount + 2;
static_assert(LineBreakClassCount == RPLineBreakClassCount + 3);

// TRPLineBreakClass and the three in the generator's order.
constexpr std::string_view ClassNames[LineBreakClassCount] = {
    "BK", "CR",  "LF", "NL", "SP", "ZW", "WJ", "GL", "CL", "CP", "EX",    "IS",    "SY",   "OP",
    "QU", "NS",  "PR", "PO", "NU", "AL", "HL", "ID", "IN", "HY", "BA",    "BB",    "B2",   "CB",
    "CM", "ZWJ", "H2", "H3", "JL", "JV", "JT", "RI", "EB", "EM", "OP_EA", "CP_EA", "ID_EP"};
constexpr bool ClassesInTheGeneratorsOrder() {
  for (size_t i = 0; i < LineBreakClassCount; ++i)
    if (ClassNames[i] != LineBreakClassNames[i]) return false;
  return true;
}
static_assert(ClassesInTheGeneratorsOrder());

constexpr uint8_t TableClassOf(uint32_t codePoint) noexcept {
  if (codePoint >= CodePointCount) return lbAL;
  return LineBreakBlocks[LineBreakIndex[codePoint / BlockSize]][codePoint % BlockSize];
}

constexpr TRPLineBreakClass BaseClass(uint8_t tableClass) noexcept {
  switch (tableClass) {
    case lbOPEastAsian:
      return lbOP;
    case lbCPEastAsian:
      return lbCP;
    case lbIDPictograph:
      return lbID;
    default:
      return static_cast<TRPLineBreakClass>(tableClass);
  }
}

// The classes of the code units below LowUnits (Latin, Greek, Cyrillic, Hebrew, Arabic)
// in one stage, read from the table once, so that the text most books are written in is
// classed with one look-up.
constexpr uint32_t LowUnits = 0x0800;
constexpr std::array<uint8_t, LowUnits> LowClasses = [] {
  std::array<uint8_t, LowUnits> classes{};
  for (uint32_t c = 0; c < LowUnits; ++c) classes[c] = TableClassOf(c);
  return classes;
}();
static_assert(LowClasses[u'('] == lbOP && LowClasses[u')'] == lbCP && LowClasses[0x05D0] == lbHL);
static_assert(TableClassOf(0xFF08) == lbOPEastAsian && TableClassOf(0x3008) == lbOPEastAsian);
static_assert(TableClassOf(0x1F02C) == lbIDPictograph && TableClassOf(0x1F600) == lbID);

constexpr bool IsMark(uint8_t c) noexcept { return c == lbCM || c == lbZWJ; }
// A mark or a joiner that goes with no character before it is a letter (LB10).
constexpr uint8_t UnitClass(uint8_t c) noexcept { return IsMark(c) ? uint8_t{lbAL} : c; }
// The row of the pair table the place after a context reads: the class of its last
// character that is no space; spaces that open a text stand for none.
constexpr uint8_t RowOf(uint8_t unit) noexcept { return unit == TRPLineBreakContext::None ? uint8_t{lbSP} : unit; }
constexpr bool IsOpening(uint8_t c) noexcept { return c == lbOP || c == lbOPEastAsian; }
constexpr bool IsClosing(uint8_t c) noexcept { return c == lbCL || c == lbCP || c == lbCPEastAsian; }

constexpr WideChar Space = u' ';
constexpr WideChar SoftHyphenUnit = 0x00AD;

// The number of LB25 the context has read: none, NU (NU | SY | IS)*, or that and a
// closing bracket.
constexpr uint8_t NoNumber = 0, InNumber = 1, NumberClosed = 2;

// The rules over a text read character by character. Before each character the context
// says whether a line may break there (BreaksBefore), then takes it in (Take).
struct TLineBreakRules : TRPLineBreakContext {
  // Whether a mark or a joiner of class cls goes with the character before it (LB9): not
  // after a space, a zero-width space, a mandatory break, nor at the start.
  bool Attaches(uint8_t cls) const noexcept {
    return IsMark(cls) && Last != None && Last != lbBK && Last != lbCR && Last != lbLF && Last != lbNL &&
           Last != lbSP && Last != lbZW;
  }

  // Whether a line may break before a character of table class cls; numberFollows tells
  // whether the character after it, its marks passed over, is a digit (LB25: "$(12").
  // softHyphen: the character is U+00AD.
  template <typename TNumberFollows>
  bool BreaksBefore(uint8_t cls, const TNumberFollows& numberFollows) const noexcept {
    if (Last == None) return false;                    // LB2
    if (Attaches(cls) || Last == lbZWJ) return false;  // LB9, LB8a
    const uint8_t after = UnitClass(cls);              // LB10
    // Spaces that open a text are the character before the place.
    if (Spaces) return LineBreakPairs[RowOf(Unit)][after] & (Unit == None ? lbpSideBySide : lbpAcrossSpaces);
    if ((LineBreakPairs[Unit][after] & lbpSideBySide) == 0) return false;
    // The rules of more than two classes prohibit breaks the pair table allows; the rule
    // that breaks before an object replacement character (LB20) comes before them.
    if (after == lbCB) return true;
    if ((Unit == lbHY || Unit == lbBA) && HebrewBeforeUnit) return false;  // LB21a
    if (Number == InNumber && (after == lbNU || after == lbSY || after == lbIS || IsClosing(after))) return false;
    if (Number != NoNumber && (after == lbPO || after == lbPR)) return false;
    if ((Unit == lbPR || Unit == lbPO) && IsOpening(after) && numberFollows()) return false;  // LB25
    if (Unit == lbRI && after == lbRI && OddRegionalIndicators) return false;                 // LB30a
    return true;
  }

  // Takes in a character of table class cls; softHyphen: it is U+00AD (for LB21a).
  void Take(uint8_t cls, bool softHyphen) noexcept {
    if (Attaches(cls)) {
      Last = cls;
      return;
    }
    Last = cls;
    if (cls == lbSP) {
      Spaces = true;
      return;
    }
    const uint8_t unit = UnitClass(cls);
    const bool adjacent = !Spaces && Unit != None;
    // A soft hyphen after a Hebrew letter is where the word may be hyphenated: LB21a does
    // not keep it with the letter.
    HebrewBeforeUnit = adjacent && Unit == lbHL && !softHyphen;
    const uint8_t number = adjacent ? Number : NoNumber;
    if (unit == lbNU)
      Number = InNumber;
    else if ((unit == lbSY || unit == lbIS) && number == InNumber)
      Number = InNumber;
    else if (IsClosing(unit) && number == InNumber)
      Number = NumberClosed;
    else
      Number = NoNumber;
    OddRegionalIndicators = unit == lbRI && !(adjacent && Unit == lbRI && OddRegionalIndicators);
    Unit = unit;
    Spaces = false;
  }
};

// The table class of the character that starts at text[i] (text[0, length)), and where it
// ends: a surrogate pair is one character.
inline uint8_t ClassAt(const WideChar* text, int32_t length, int32_t i, int32_t& end) noexcept {
  const WideChar unit = text[i];
  end = i + 1;
  if (unit < LowUnits) return LowClasses[unit];
  if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
    end = i + 2;
    return TableClassOf(SurrogatePairToUCS4(unit, text[i + 1]));
  }
  return TableClassOf(unit);
}

// Whether the first character from text[from] on that is no mark is a digit.
bool DigitFollows(const WideChar* text, int32_t length, int32_t from) noexcept {
  while (from < length) {
    int32_t end = 0;
    const uint8_t cls = ClassAt(text, length, from, end);
    if (!IsMark(cls)) return cls == lbNU;
    from = end;
  }
  return false;
}

// The characters of text[0, length) one after another under the rules: Step reads the
// next and tells whether a line may break before it.
class TLineBreakScan {
public:
  // From text[from] on, after `before`.
  TLineBreakScan(const WideChar* text, int32_t length, const TRPLineBreakContext& before, int32_t from = 0) noexcept
      : FText(text), FLength(length), FNext(from) {
    static_cast<TRPLineBreakContext&>(FRules) = before;
  }
  bool AtEnd() const noexcept { return FNext >= FLength; }
  // Where the character read last starts, and where the next one does.
  int32_t Pos() const noexcept { return FPos; }
  int32_t Next() const noexcept { return FNext; }
  const TLineBreakRules& Rules() const noexcept { return FRules; }
  bool Step() noexcept {
    FPos = FNext;
    const uint8_t cls = ClassAt(FText, FLength, FPos, FNext);
    // A letter after a letter, or an ideograph after an ideograph, leaves what the rules
    // remember as it is: the pair table alone decides (the words of most text).
    if ((cls == lbAL || cls == lbID) && cls == FRules.Unit && cls == FRules.Last && !FRules.Spaces)
      return (LineBreakPairs[cls][cls] & lbpSideBySide) != 0;
    const bool breaks = FRules.BreaksBefore(cls, [&] { return DigitFollows(FText, FLength, FNext); });
    FRules.Take(cls, FText[FPos] == SoftHyphenUnit);
    return breaks;
  }
  // Whether a line may break after what was read before a letter, which does not follow.
  bool BreaksBeforeALetter() const noexcept {
    return FRules.BreaksBefore(lbAL, [] { return false; });
  }

private:
  const WideChar* FText;
  int32_t FLength;
  int32_t FNext;
  int32_t FPos = 0;
  TLineBreakRules FRules;
};

// Whether a grapheme cluster starts at text[p] (0 < p < length) where the rules break:
// between two units below U+0300, which the cluster rules join only as CR LF (which the
// rules keep together too), without reading them.
bool StartsCluster(const WideChar* text, int32_t length, int32_t p) noexcept {
  return (text[p] < 0x0300 && text[p - 1] < 0x0300) || IsGraphemeBoundary(text, length, p);
}

// The table class of the character that ends at text[i].
uint8_t ClassEndingAt(const WideChar* text, int32_t length, int32_t i) noexcept {
  int32_t end = 0;
  return ClassAt(text, length, IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1]) ? i - 1 : i, end);
}

// The classes that the rules break before after spaces whatever stands before them, but
// an opening bracket (LB14) or a mark, whose base is not known; no mark, which the space
// before it carries as one grapheme cluster.
constexpr std::array<bool, LineBreakClassCount> BreaksAfterAnySpaces = [] {
  std::array<bool, LineBreakClassCount> breaks{};
  for (uint8_t after = 0; after < LineBreakClassCount; ++after) {
    breaks[after] = !IsMark(after);
    for (uint8_t row = 0; row < LineBreakClassCount; ++row)
      if (!IsOpening(row) && !IsMark(row) && (LineBreakPairs[row][UnitClass(after)] & lbpAcrossSpaces) == 0)
        breaks[after] = false;
  }
  return breaks;
}();
static_assert(BreaksAfterAnySpaces[lbAL] && BreaksAfterAnySpaces[lbID] && !BreaksAfterAnySpaces[lbCL]);

// The classes before which a break the pair table allows side by side holds whatever the
// text before them: no rule of more than two classes reads them (LB21a, LB25, LB30a), and
// no mark, which takes its base's class.
constexpr bool ReadsNoFurther(uint8_t c) noexcept {
  return !IsMark(c) && c != lbSP && c != lbHY && c != lbBA && c != lbNU && c != lbSY && c != lbIS && c != lbPR &&
         c != lbPO && c != lbRI && !IsClosing(c);
}

// Whether the rules break before text[q] (0 < q < length) whatever stands before the
// characters the check reads: after spaces before a letter, an ideograph or the like, the
// character before the spaces neither an opening bracket nor a mark; or side by side where
// no rule reads further back (two ideographs). From such a place on, the rules read the
// text as if it started there.
bool BreaksWhateverCameBefore(const WideChar* text, int32_t length, int32_t q) noexcept {
  if (IsLowSurrogate(text[q]) && IsHighSurrogate(text[q - 1])) return false;
  int32_t end = 0;
  const uint8_t after = ClassAt(text, length, q, end);
  if (text[q - 1] == Space) {
    if (!BreaksAfterAnySpaces[after]) return false;
    int32_t c = q - 1;
    while (c >= 0 && text[c] == Space) --c;
    if (c < 0) return false;
    const uint8_t cls = ClassEndingAt(text, length, c);
    return !IsMark(cls) && !IsOpening(cls);
  }
  const uint8_t before = ClassEndingAt(text, length, q - 1);
  return ReadsNoFurther(before) && !IsMark(after) && (LineBreakPairs[before][after] & lbpSideBySide) != 0;
}

// The last opportunity p (a line may break before text[p]) with 0 < p <= limit, after a
// character that is no space, that starts a grapheme cluster where wholeClusters asks; -1
// for none. limit == length: a line may end after the text where it may break before a
// letter after it. The text is read from the last place at or before limit where a break
// holds whatever came before it, so that a search costs the length of a word or two
// where the text has spaces or ideographs, not that of the text before it.
int32_t LastBreakAtOrBefore(const WideChar* text, int32_t length, int32_t limit, bool wholeClusters,
                            const TRPLineBreakContext& before) noexcept {
  while (limit > 0) {
    const int32_t from = LineBreakSyncPlace(text, length, std::min(limit, length - 1));
    TLineBreakScan scan(text, length, from > 0 ? TRPLineBreakContext{} : before, from);
    int32_t found = from > 0 ? from : -1;
    bool textRead = from > 0;  // a character that is no space was read
    if (from > 0) scan.Step();
    while (!scan.AtEnd() && scan.Next() <= limit) {
      const bool breaks = scan.Step();
      if (breaks && textRead) found = scan.Pos();
      textRead = textRead || text[scan.Pos()] != Space;
    }
    if (limit == length && textRead && scan.BreaksBeforeALetter()) found = length;
    if (found < 0 || !wholeClusters || found == length || StartsCluster(text, length, found)) return found;
    limit = found - 1;
  }
  return -1;
}

}  // namespace

TRPLineBreakClass GetLineBreakClass(uint32_t codePoint) noexcept { return BaseClass(TableClassOf(codePoint)); }

TRPLineBreakPair GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after) noexcept {
  return static_cast<TRPLineBreakPair>(LineBreakPairs[before][after]);
}

int32_t LineBreakSyncPlace(const WideChar* text, int32_t length, int32_t index) noexcept {
  int32_t from = std::min(index, length - 1);
  while (from > 0 && !BreaksWhateverCameBefore(text, length, from)) --from;
  return std::max(from, 0);
}

TRPLineBreakContext LineBreakContextOf(const WideChar* text, int32_t length,
                                       const TRPLineBreakContext& before) noexcept {
  TLineBreakScan scan(text, length, before);
  while (!scan.AtEnd()) scan.Step();
  return scan.Rules();
}

bool IsLineBreakAt(const WideChar* text, int32_t length, int32_t index, const TRPLineBreakContext& before) noexcept {
  if (index >= length) return false;
  const int32_t from = LineBreakSyncPlace(text, length, index);
  if (from > 0 && from == index) return true;
  TLineBreakScan scan(text, length, from > 0 ? TRPLineBreakContext{} : before, from);
  while (!scan.AtEnd() && scan.Next() < index) scan.Step();
  return !scan.AtEnd() && scan.Next() == index && scan.Step();
}

int32_t LineCutRank(const WideChar* text, int32_t length, int32_t at, const TRPLineBreakContext& before) noexcept {
  TLineBreakScan scan(text, length, before);
  while (!scan.AtEnd() && scan.Next() < at) scan.Step();
  const TLineBreakRules rules = scan.Rules();
  if (scan.AtEnd() || scan.Next() != at || scan.Step()) return 0;
  int32_t end = 0;
  const uint8_t after = UnitClass(ClassAt(text, length, at, end));
  const uint8_t unit = RowOf(rules.Unit);
  // No line opens with closing punctuation, "!", "?", a comma, a full stop, a colon or a
  // slash, nor ends with an opening bracket (LB13, LB14); and a number stands whole, where
  // anything but those offers itself.
  if (IsClosing(after) || after == lbEX || after == lbIS || after == lbSY || (!rules.Spaces && IsOpening(unit)))
    return 5;
  if (!rules.Spaces && unit == lbNU && after == lbNU) return 4;
  if (rules.Spaces) return 3;
  // A line opened by a hyphen, a khan or a small kana reads as a line of its own kind, and
  // a quotation mark touching a word goes with it (it opens or closes the word).
  if (after == lbBA || after == lbHY || after == lbNS || after == lbIN || after == lbGL || after == lbWJ ||
      after == lbQU || unit == lbQU)
    return 3;
  if (after == lbOP && (unit == lbAL || unit == lbHL || unit == lbNU)) {
    // LB30: the bracket is glued to what it follows; a cut before it is good where it
    // opens a word ("...(Electronic").
    for (int32_t next = end; next < length;) {
      int32_t nextEnd = 0;
      const uint8_t opened = ClassAt(text, length, next, nextEnd);
      if (!IsMark(opened)) return opened == lbAL || opened == lbHL || opened == lbID ? 1 : 3;
      next = nextEnd;
    }
    return 3;
  }
  return (LineBreakPairs[unit][after] & lbpAcrossSpaces) != 0 ? 2 : 3;
}

int32_t FindFirstLineBreak(const WideChar* text, int32_t length, const TRPLineBreakContext& before) noexcept {
  if (length > 0 && text[0] == Space) return 0;
  TLineBreakScan scan(text, length, before);
  if (!scan.AtEnd()) scan.Step();  // no opportunity before the text's first character counts
  while (!scan.AtEnd()) {
    if (scan.Step() && StartsCluster(text, length, scan.Pos())) {
      int32_t end = scan.Pos();
      while (end > 0 && text[end - 1] == Space) --end;
      return end;
    }
  }
  int32_t end = length;
  while (end > 0 && text[end - 1] == Space) --end;
  return end;
}

const WideChar* FindLineBreakBefore(const WideChar* text, int32_t length, int32_t index, bool skipTrailingSpace,
                                    const TRPLineBreakContext& before) noexcept {
  if (text[index] == Space && skipTrailingSpace) {
    --index;
    if (index <= 0) return nullptr;
  }
  int32_t limit = index;
  while (limit < length && text[limit] == Space) ++limit;
  const int32_t found = LastBreakAtOrBefore(text, length, limit, false, before);
  return found < 0 ? nullptr : text + std::min(found, index) - 1;
}

int32_t FindWholeClusterBreakBefore(const WideChar* text, int32_t length, int32_t index,
                                    const TRPLineBreakContext& before) noexcept {
  int32_t limit = index;
  while (limit < length && text[limit] == Space) ++limit;
  const int32_t found = LastBreakAtOrBefore(text, length, limit, true, before);
  return found < 0 ? -1 : std::min(found, index) - 1;
}
