// The free slots of a table, the lowest of them found without a walk.
//
// State: a bit per slot (set: the slot is free), and above it levels that each hold a bit
// per word of the level below (set: that word has a free slot), up to a level of one
// word. The lowest free slot is reached from the top word down through the lowest set bit
// of each level; taking or freeing a slot mends the bits above it only while a word turns
// empty or stops being so. Each costs a word a level: three levels for the 65,535 slots of
// a Windows metafile's object table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TFreeSlots {
public:
  TFreeSlots() { Reset(0); }
  // A table of `slots` slots, all free.
  void Reset(size_t slots);
  // One more slot at the end of the table, taken.
  void AddTaken();
  size_t Size() const noexcept { return FSize; }
  // The lowest free slot; Size() when none is free.
  size_t Lowest() const noexcept;
  // Marks a slot of the table (slot < Size()) taken or free.
  void Take(size_t slot) noexcept;
  void Free(size_t slot) noexcept;

private:
  std::vector<std::vector<uint64_t>> FLevels;  // FLevels[0]: a bit per slot; the last: one word
  size_t FSize = 0;
};
