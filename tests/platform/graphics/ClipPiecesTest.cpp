// Region operations on clip pieces, checked pixel by pixel against the sets of cells the
// rectangles cover: each result covers what the operation says, its pieces are disjoint,
// and a result past the limit is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/ClipPieces.h"

namespace {

constexpr int32_t kSide = 40;

// The cells of the grid each piece covers, counted: 1 everywhere a disjoint list covers.
std::vector<int> CoverOf(const TClipPieces& pieces) {
  std::vector<int> cover(kSide * kSide, 0);
  for (const TRect& r : pieces)
    for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, kSide); ++y)
      for (int32_t x = std::max(r.Left, 0); x < std::min(r.Right, kSide); ++x) ++cover[y * kSide + x];
  return cover;
}

// Rectangles strewn over the grid, some empty, some overlapping.
TClipPieces Strewn(uint32_t seed, int count) {
  TClipPieces rects;
  for (int i = 0; i < count; ++i) {
    const auto next = [&](int32_t below) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(below));
    };
    const int32_t left = next(kSide), top = next(kSide);
    rects.push_back(TRect{left, top, left + next(12), top + next(12)});
  }
  return rects;
}

}  // namespace

TEST(ClipPieces, OperationsCoverTheCellsTheirRulesGiveWithDisjointPieces) {
  const struct {
    const char* Name;
    std::function<bool(const TClipPieces&, const TClipPieces&, size_t, TClipPieces&)> Operation;
    std::function<bool(bool, bool)> Rule;
  } operations[] = {
      {"minus", SubtractPieces, [](bool a, bool b) { return a && !b; }},
      {"and", IntersectPieces, [](bool a, bool b) { return a && b; }},
      {"or", UnitePieces, [](bool a, bool b) { return a || b; }},
      {"exclusive or", XorPieces, [](bool a, bool b) { return a != b; }},
  };
  // Each side made disjoint first, as a clip's pieces are: many against one, one
  // against many, many against many.
  const std::pair<int, int> counts[] = {{30, 1}, {1, 30}, {20, 20}, {0, 5}, {5, 0}};
  for (const auto& [countA, countB] : counts) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      TClipPieces a, b;
      ASSERT_TRUE(DisjointPieces(Strewn(seed, countA), 10000, a));
      ASSERT_TRUE(DisjointPieces(Strewn(seed + 100, countB), 10000, b));
      const std::vector<int> coverA = CoverOf(a), coverB = CoverOf(b);
      for (const auto& op : operations) {
        SCOPED_TRACE(testing::Message() << op.Name << ", " << countA << " against " << countB << ", seed " << seed);
        TClipPieces result;
        ASSERT_TRUE(op.Operation(a, b, 10000, result));
        const std::vector<int> cover = CoverOf(result);
        int wrong = 0;
        for (size_t i = 0; i < cover.size(); ++i)
          if (cover[i] != (op.Rule(coverA[i] == 1, coverB[i] == 1) ? 1 : 0)) ++wrong;
        EXPECT_EQ(wrong, 0);
        if (result.empty()) continue;
        // A result of more pieces than the limit allows is refused.
        TClipPieces refused;
        EXPECT_FALSE(op.Operation(a, b, result.size() - 1, refused));
      }
    }
  }
}

// A cut far from every piece leaves the pieces as they were, in their order; a region of
// one cell taken out of a grid of cells and put back by exclusive or gives the grid again.
TEST(ClipPieces, AnExclusiveOrOfOneCellTakesItOutAndPutsItBack) {
  TClipPieces grid;
  for (int32_t y = 0; y < kSide; y += 4)
    for (int32_t x = 0; x < kSide; x += 4) grid.push_back(TRect{x, y, x + 1, y + 1});
  TClipPieces same;
  ASSERT_TRUE(SubtractPieces(grid, {TRect{100, 100, 110, 110}}, grid.size(), same));
  EXPECT_EQ(same.size(), grid.size());
  for (size_t i = 0; i < grid.size() && i < same.size(); ++i) EXPECT_EQ(same[i], grid[i]);
  TClipPieces without, back;
  ASSERT_TRUE(XorPieces(grid, {TRect{8, 8, 9, 9}}, grid.size(), without));
  EXPECT_EQ(without.size(), grid.size() - 1);
  ASSERT_TRUE(XorPieces(without, {TRect{8, 8, 9, 9}}, grid.size(), back));
  EXPECT_EQ(CoverOf(back), CoverOf(grid));
  // One more piece than the limit: refused.
  TClipPieces past;
  EXPECT_FALSE(XorPieces(grid, {TRect{1, 1, 2, 2}}, grid.size(), past));
}
