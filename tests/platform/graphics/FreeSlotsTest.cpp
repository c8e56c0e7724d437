// The free slots of a table, followed through takes, frees and growth beside a plain list
// of flags searched from the start: the lowest free slot is the same after every step,
// across the sizes where a level is added above the bits (64, 4096 and 262,144 slots).
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "platform/graphics/FreeSlots.h"

namespace {

size_t LowestByWalk(const std::vector<bool>& free) {
  for (size_t i = 0; i < free.size(); ++i)
    if (free[i]) return i;
  return free.size();
}

}  // namespace

TEST(FreeSlots, AResetTableIsFreeFromItsFirstSlot) {
  for (const size_t slots : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{4097}}) {
    SCOPED_TRACE(slots);
    TFreeSlots table;
    table.Reset(slots);
    EXPECT_EQ(table.Size(), slots);
    EXPECT_EQ(table.Lowest(), 0u);
    for (size_t i = 0; i < slots; ++i) table.Take(i);
    EXPECT_EQ(table.Lowest(), slots);
    if (slots == 0) continue;
    table.Free(slots - 1);
    EXPECT_EQ(table.Lowest(), slots - 1);
  }
}

TEST(FreeSlots, FindsTheLowestFreeSlotAsAWalkWould) {
  const struct {
    const char* Name;
    size_t Start;  // slots of the reset table, all free
    size_t Grown;  // slots added, taken, one every fourth step until there are so many
    size_t Steps;
  } cases[] = {
      {"a word", 40, 40, 4000},
      {"past a word's bits into a second level", 0, 300, 6000},
      {"past a second level's bits into a third", 4000, 200, 6000},
      {"the table of a Windows metafile", 65535, 0, 1500},
      {"grown past 262,144 slots into a fourth level", 262100, 100, 400},
  };
  std::mt19937 random(90);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFreeSlots table;
    table.Reset(c.Start);
    std::vector<bool> free(c.Start, true);
    size_t grown = 0;
    for (size_t step = 0; step < c.Steps; ++step) {
      const unsigned roll = random() % 8;
      if (step % 4 == 0 && grown < c.Grown) {
        table.AddTaken();
        free.push_back(false);
        ++grown;
      } else if (!free.empty()) {
        // Takes most often the lowest free slot, as a metafile's creations do; else
        // takes or frees a slot anywhere.
        const size_t slot = roll < 4 ? LowestByWalk(free) : random() % free.size();
        if (slot < free.size()) {
          const bool freeIt = roll >= 6;
          if (freeIt)
            table.Free(slot);
          else
            table.Take(slot);
          free[slot] = freeIt;
        }
      }
      ASSERT_EQ(table.Size(), free.size()) << "at step " << step;
      ASSERT_EQ(table.Lowest(), LowestByWalk(free)) << "at step " << step;
    }
  }
}
