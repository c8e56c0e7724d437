/*
 * Builds the reference visual order of a line with FriBidi. It turns the paragraph into code
 * points, noting each one's first UTF-16 unit and the line's range of code points, resolves levels
 * over the whole paragraph, reorders only the line's part of an identity map, then maps each code
 * point back to its units.
 */
#include "FriBidiLines.h"

#include <fribidi.h>

#include <numeric>

#include <gtest/gtest.h>

#include "platform/base/Surrogates.h"

std::vector<size_t> FriBidiLineOrder(std::u16string_view paragraph, bool rightToLeft, size_t first, size_t end) {
  std::vector<FriBidiChar> chars;
  std::vector<size_t> firstUnits;
  size_t lineFrom = 0, lineTo = 0;  // the line's code points
  for (size_t i = 0; i < paragraph.size(); ++i) {
    if (i == first) lineFrom = chars.size();
    // lineTo ends one past the code point that holds the last unit before end; "ab" with end 2
    // gives 2.
    if (i < end) lineTo = chars.size() + 1;
    const uint32_t pair = SurrogatePairAt(paragraph, i);
    firstUnits.push_back(i);
    chars.push_back(pair ? pair : paragraph[i]);
    if (pair) ++i;
  }
  const auto n = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()), 0);
  std::vector<FriBidiStrIndex> map(chars.size());
  // fribidi_reorder_line permutes only the line's entries, so map[v] becomes the logical code
  // point shown at visual position v.
  std::iota(map.begin(), map.end(), 0);
  EXPECT_NE(fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), static_cast<FriBidiStrIndex>(lineTo - lineFrom),
                                 static_cast<FriBidiStrIndex>(lineFrom), base, levels.data(), nullptr, map.data()),
            0);
  std::vector<size_t> visual;
  for (size_t v = lineFrom; v < lineTo; ++v) {
    const size_t unit = firstUnits[static_cast<size_t>(map[v])];
    visual.push_back(unit);
    // The second unit of a pair follows its first, since the pair was one code point.
    if (SurrogatePairAt(paragraph, unit)) visual.push_back(unit + 1);
  }
  return visual;
}
