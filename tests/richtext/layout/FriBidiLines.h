// The order in which FriBidi shows the characters of a line of a paragraph: levels
// resolved over the whole paragraph, then the line reordered on its own, as the Unicode
// bidirectional algorithm lays out a paragraph that wraps. The reference the layout and
// conversion tests check drawn lines against.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The units [first, end) of paragraph (UTF-16) from left to right, as indexes into
// paragraph: the levels of the paragraph's code points in the base direction given
// (false: left to right), the line [first, end) reordered from them with the whitespace
// at its end at the base level. The two units of a surrogate pair stand side by side,
// the first one first. Fails the test that calls it when FriBidi fails.
std::vector<size_t> FriBidiLineOrder(std::u16string_view paragraph, bool rightToLeft, size_t first, size_t end);
