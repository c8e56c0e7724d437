// The total of one export (RPExportTotal.h): an allowance and a share for every byte of
// the pictures it meets, never above its ceiling however many it meets; a take that does
// not fit takes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "richtext/model/RPExportTotal.h"

TEST(RPExportTotal, SharesGrowTheTotalUpToItsCeiling) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  const struct {
    const char* Name;
    int64_t Allowance, PerByte, Ceiling;
    std::vector<int64_t> Met;
    int64_t Left;
  } cases[] = {
      {"nothing met", 100, 10, 1000, {}, 100},
      {"shares added", 100, 10, 1000, {20, 30}, 600},
      {"shares past the ceiling", 100, 10, 1000, {50, 50, 50}, 1000},
      {"an allowance past the ceiling", 5000, 10, 1000, {}, 1000},
      {"bytes that would overflow", 100, 1 << 20, kMost, {kMost, kMost}, kMost},
      {"negatives count as none", -5, 10, 1000, {-7}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRPExportTotal total(c.Allowance, c.PerByte, c.Ceiling);
    for (const int64_t bytes : c.Met) total.Meet(bytes);
    EXPECT_EQ(total.Left(), c.Left);
  }
}

TEST(RPExportTotal, ATakeThatDoesNotFitTakesNothing) {
  TRPExportTotal total(100, 10, 250);
  total.Meet(10);
  EXPECT_FALSE(total.Take(201));
  EXPECT_EQ(total.Left(), 200);
  EXPECT_TRUE(total.Take(150));
  EXPECT_EQ(total.Left(), 50);
  // Meeting more pictures past the ceiling leaves nothing more to take.
  total.Meet(1000);
  EXPECT_EQ(total.Left(), 100);
  EXPECT_TRUE(total.Take(100));
  EXPECT_FALSE(total.Take(1));
  EXPECT_EQ(total.Left(), 0);
}
