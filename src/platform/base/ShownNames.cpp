/*
 * Decides from one sorted table of code point ranges which characters hide what a name is, and
 * applies that in two ways. ShownName wraps a name in Unicode isolates for messages and spells
 * each hidden character as its code. NameForFile turns each hidden character into "_". Both walk
 * the name by code point, treating a surrogate pair as one character and a lone surrogate as its
 * own unit.
 */
#include "platform/base/ShownNames.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/base/Surrogates.h"

namespace {

constexpr WideChar LeftToRightIsolate = 0x2066;
constexpr WideChar FirstStrongIsolate = 0x2068;
constexpr WideChar PopDirectionalIsolate = 0x2069;

// The ranges of IsHiddenInName (the header says what each holds), in order.
constexpr std::pair<uint32_t, uint32_t> HiddenRanges[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x17B4, 0x17B5}, {0x180E, 0x180E},   {0x200B, 0x200B},   {0x200E, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F}, {0x3164, 0x3164},   {0xD800, 0xDFFF},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE00FF}, {0xE01F0, 0xE0FFF},
};

// Checked at compile time: each range must be non-empty and start at least two past the previous
// end. Touching ranges must therefore be merged, which leaves the search at most one candidate.
constexpr bool RangesInOrder() {
  for (size_t i = 0; i < std::size(HiddenRanges); ++i) {
    if (HiddenRanges[i].first > HiddenRanges[i].second) return false;
    if (i > 0 && HiddenRanges[i].first <= HiddenRanges[i - 1].second + 1) return false;
  }
  return true;
}
static_assert(RangesInOrder(), "ranges apart from each other, in order: the search below relies on it");

// The code point at name[i] (a lone surrogate as its unit) and how many units it takes.
uint32_t CodePointAt(WideStringView name, size_t i, size_t& units) {
  const uint32_t pair = SurrogatePairAt(name, i);
  units = pair != 0 ? 2 : 1;
  return pair != 0 ? pair : name[i];
}

void AppendCode(WideString& text, uint32_t codePoint) {
  constexpr char16_t Digits[] = u"0123456789ABCDEF";
  text += u"<U+";
  int shift = 12;
  while (shift < 20 && (codePoint >> (shift + 4)) != 0) shift += 4;
  for (; shift >= 0; shift -= 4) text += Digits[(codePoint >> shift) & 0xF];
  text += u'>';
}

}  // namespace

bool IsHiddenInName(uint32_t codePoint) {
  // upper_bound finds the first range starting past the code point, so only the range before it
  // can hold it. For 0x200D that range is {0x200B, 0x200B}, so the joiner is not hidden.
  const auto after = std::upper_bound(std::begin(HiddenRanges), std::end(HiddenRanges), codePoint,
                                      [](uint32_t c, const auto& range) { return c < range.first; });
  return after != std::begin(HiddenRanges) && codePoint <= std::prev(after)->second;
}

WideString ShownName(WideStringView name) {
  const bool path = name.find(u'/') != WideStringView::npos;
  WideString shown;
  shown.reserve(name.size() + 2);
  shown += path ? LeftToRightIsolate : FirstStrongIsolate;
  // Set on a part's first character and cleared at each "/", so a run of slashes opens no empty
  // isolate. "/a/b" becomes LRI, "/", FSI a PDI, "/", FSI b PDI, PDI.
  bool inPart = false;
  for (size_t i = 0, units = 0; i < name.size(); i += units) {
    const uint32_t codePoint = CodePointAt(name, i, units);
    if (path && codePoint == u'/') {
      if (inPart) shown += PopDirectionalIsolate;
      inPart = false;
      shown += u'/';
      continue;
    }
    if (path && !inPart) shown += FirstStrongIsolate;
    inPart = true;
    if (IsHiddenInName(codePoint))
      AppendCode(shown, codePoint);
    else
      shown.append(name.substr(i, units));
  }
  if (path && inPart) shown += PopDirectionalIsolate;
  shown += PopDirectionalIsolate;
  return shown;
}

WideString NameForFile(WideStringView name) {
  WideString kept;
  kept.reserve(name.size());
  for (size_t i = 0, units = 0; i < name.size(); i += units) {
    if (IsHiddenInName(CodePointAt(name, i, units)))
      kept += u'_';
    else
      kept.append(name.substr(i, units));
  }
  return kept;
}
