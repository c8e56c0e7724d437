// Which source pixel a sampled pixel takes, as drawing a part of an image stretched picks
// it (the canvas's stretching and TPNGObject::DrawPart alike).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// For each of count pixels that show length source pixels from `from`: the source pixel
// from + i × length / count (rounded down), held within an image side of imageLength
// (a source past the image's edge takes its nearest edge).
inline std::vector<int32_t> NearestSourcePixels(int32_t from, int32_t length, int32_t count, uint32_t imageLength) {
  std::vector<int32_t> at(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i)
    at[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::clamp<int64_t>(from + int64_t{i} * length / count, 0, int64_t{imageLength} - 1));
  return at;
}
