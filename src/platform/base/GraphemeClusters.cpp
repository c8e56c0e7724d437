#include "platform/base/GraphemeClusters.h"

#include <iterator>

#include "platform/base/Surrogates.h"

namespace {

#include "platform/base/GraphemeBreakTables.inc"

constexpr uint32_t CodePointCount = 0x110000;
constexpr uint32_t BlockSize = 256;
constexpr uint8_t ClassBits = 0x0F;
constexpr uint8_t ExtendedPictographicBit = 0x10;
static_assert(std::size(GraphemeBreakIndex) == CodePointCount / BlockSize);
static_assert(static_cast<uint8_t>(TGraphemeBreakClass::LVT) <= ClassBits);

uint8_t PropertiesOf(uint32_t codePoint) {
  if (codePoint >= CodePointCount) return 0;
  return GraphemeBreakBlocks[GraphemeBreakIndex[codePoint / BlockSize]][codePoint % BlockSize];
}

using enum TGraphemeBreakClass;

bool IsControlOrLineEnd(TGraphemeBreakClass c) { return c == Control || c == CR || c == LF; }

// GB6 to GB8: the jamo of one Hangul syllable stay together.
bool JoinsHangulSyllable(TGraphemeBreakClass before, TGraphemeBreakClass after) {
  switch (before) {
    case L:
      return after == L || after == V || after == LV || after == LVT;
    case LV:
    case V:
      return after == V || after == T;
    case LVT:
    case T:
      return after == T;
    default:
      return false;
  }
}

}  // namespace

TGraphemeBreakClass GraphemeBreakClassOf(uint32_t codePoint) {
  return static_cast<TGraphemeBreakClass>(PropertiesOf(codePoint) & ClassBits);
}

bool IsExtendedPictographic(uint32_t codePoint) { return (PropertiesOf(codePoint) & ExtendedPictographicBit) != 0; }

bool TGraphemeBreaker::BreaksBefore(uint32_t codePoint) {
  const TGraphemeBreakClass before = FLast;
  const TGraphemeBreakClass after = GraphemeBreakClassOf(codePoint);
  const bool pictographic = IsExtendedPictographic(codePoint);
  const bool started = FStarted;
  const bool afterEmojiJoiner = FAfterEmojiJoiner;
  const size_t indicatorsBefore = FRegionalIndicators;

  // The state after this code point, whatever the answer.
  FStarted = true;
  FLast = after;
  FAfterEmojiJoiner = after == ZWJ && FInEmojiSequence;
  FInEmojiSequence = pictographic || (after == Extend && FInEmojiSequence);
  FRegionalIndicators = after == RegionalIndicator ? indicatorsBefore + 1 : 0;

  if (!started) return true;                                                  // GB1
  if (before == CR && after == LF) return false;                              // GB3
  if (IsControlOrLineEnd(before) || IsControlOrLineEnd(after)) return true;   // GB4, GB5
  if (JoinsHangulSyllable(before, after)) return false;                       // GB6 to GB8
  if (after == Extend || after == ZWJ || after == SpacingMark) return false;  // GB9, GB9a
  if (before == Prepend) return false;                                        // GB9b
  if (afterEmojiJoiner && pictographic) return false;                         // GB11
  if (after == RegionalIndicator && indicatorsBefore % 2 == 1) return false;  // GB12, GB13
  return true;                                                                // GB999
}

size_t GraphemeClusterEnd(WideStringView text, size_t start) {
  TGraphemeBreaker breaker;
  for (size_t i = start; i < text.size();) {
    const uint32_t pair = SurrogatePairAt(text, i);
    if (breaker.BreaksBefore(pair != 0 ? pair : text[i]) && i > start) return i;
    i += pair != 0 ? 2 : 1;
  }
  return text.size();
}
