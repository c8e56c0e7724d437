#include "platform/base/GraphemeClusters.h"

#include <iterator>

#include "platform/base/Surrogates.h"

namespace {

#include "platform/base/GraphemeBreakTables.inc"

// The Grapheme_Cluster_Break classes in the order of the table's low four bits, then
// Extended_Pictographic, which the rules take for a class of its own (its code points are
// all Other by the property, which the generator checks).
enum TGraphemeBreakClass : uint8_t {
  gbOther,
  gbCR,
  gbLF,
  gbControl,
  gbExtend,
  gbZWJ,
  gbRegionalIndicator,
  gbPrepend,
  gbSpacingMark,
  gbL,
  gbV,
  gbT,
  gbLV,
  gbLVT,
  gbExtendedPictographic,
};

constexpr uint32_t CodePointCount = 0x110000;
constexpr uint32_t BlockSize = 256;
constexpr uint8_t ClassBits = 0x0F;
constexpr uint8_t ExtendedPictographicBit = 0x10;
static_assert(std::size(GraphemeBreakIndex) == CodePointCount / BlockSize);
static_assert(gbLVT <= ClassBits);

TGraphemeBreakClass ClassOf(uint32_t codePoint) noexcept {
  if (codePoint >= CodePointCount) return gbOther;
  const uint8_t properties = GraphemeBreakBlocks[GraphemeBreakIndex[codePoint / BlockSize]][codePoint % BlockSize];
  if (properties & ExtendedPictographicBit) return gbExtendedPictographic;
  return static_cast<TGraphemeBreakClass>(properties & ClassBits);
}

// What the rules that look further back than one character know about the text before a
// position: whether it ends with an odd run of regional indicators, and whether it ends
// with a pictographic character, its marks and a joiner.
struct TClusterContext {
  bool OddRegionalIndicators = false;
  bool PictographAndJoiner = false;
};

// Whether the rules keep the two classes side by side in one cluster.
bool StaysInCluster(TGraphemeBreakClass before, TGraphemeBreakClass after, TClusterContext context) noexcept {
  if (before == gbCR && after == gbLF) return true;
  if (before == gbControl || before == gbCR || before == gbLF) return false;
  if (after == gbControl || after == gbCR || after == gbLF) return false;
  if (before == gbL && (after == gbL || after == gbV || after == gbLV || after == gbLVT)) return true;
  if ((before == gbLV || before == gbV) && (after == gbV || after == gbT)) return true;
  if ((before == gbLVT || before == gbT) && after == gbT) return true;
  if (after == gbExtend || after == gbZWJ || after == gbSpacingMark) return true;
  if (before == gbPrepend) return true;
  if (before == gbZWJ && after == gbExtendedPictographic) return context.PictographAndJoiner;
  if (before == gbRegionalIndicator && after == gbRegionalIndicator) return context.OddRegionalIndicators;
  return false;
}

// The context of the text before text[index], read back from the code point that ends
// there (which starts at `last` and is of class lastClass).
TClusterContext ContextBefore(const WideChar* text, int32_t length, int32_t last,
                              TGraphemeBreakClass lastClass) noexcept {
  TClusterContext context;
  if (lastClass == gbRegionalIndicator) {
    int32_t count = 1;
    for (int32_t i = last; i > 0;) {
      i = CodePointStartBefore(text, i);
      if (ClassOf(CodePointAt(text, length, i)) != gbRegionalIndicator) break;
      ++count;
    }
    context.OddRegionalIndicators = count % 2 == 1;
  } else if (lastClass == gbZWJ) {
    for (int32_t i = last; i > 0;) {
      i = CodePointStartBefore(text, i);
      const TGraphemeBreakClass cls = ClassOf(CodePointAt(text, length, i));
      if (cls == gbExtend) continue;
      context.PictographAndJoiner = cls == gbExtendedPictographic;
      break;
    }
  }
  return context;
}

}  // namespace

bool IsGraphemeBoundary(const WideChar* text, int32_t length, int32_t index) noexcept {
  if (index <= 0 || index >= length) return true;
  if (IsLowSurrogate(text[index]) && IsHighSurrogate(text[index - 1])) return false;
  const int32_t last = CodePointStartBefore(text, index);
  const TGraphemeBreakClass before = ClassOf(CodePointAt(text, length, last));
  const TGraphemeBreakClass after = ClassOf(CodePointAt(text, length, index));
  return !StaysInCluster(before, after, ContextBefore(text, length, last, before));
}

bool StartsClusterAfterSpace(const WideChar* text, int32_t length) noexcept {
  return !StaysInCluster(gbOther, ClassOf(CodePointAt(text, length, 0)), TClusterContext{});
}

int32_t NextGraphemeBoundary(const WideChar* text, int32_t length, int32_t start) noexcept {
  // Forward, the context is kept as the cluster grows: start is a boundary, so the run of
  // regional indicators and the emoji sequence the rules ask about begin inside it.
  TGraphemeBreakClass before = ClassOf(CodePointAt(text, length, start));
  TClusterContext context{before == gbRegionalIndicator, false};
  bool pictograph = before == gbExtendedPictographic;  // the cluster so far ends with one and its marks
  for (int32_t i = CodePointEndAfter(text, length, start); i < length; i = CodePointEndAfter(text, length, i)) {
    const TGraphemeBreakClass after = ClassOf(CodePointAt(text, length, i));
    if (!StaysInCluster(before, after, context)) return i;
    context.OddRegionalIndicators = after == gbRegionalIndicator && !context.OddRegionalIndicators;
    context.PictographAndJoiner = after == gbZWJ && pictograph;
    pictograph = after == gbExtendedPictographic || (pictograph && after == gbExtend);
    before = after;
  }
  return length;
}

int32_t GraphemeBoundaryAtOrBefore(const WideChar* text, int32_t length, int32_t index) noexcept {
  while (index > 0 && !IsGraphemeBoundary(text, length, index)) --index;
  return index;
}
