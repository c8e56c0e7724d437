#include "platform/graphics/FreeSlots.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kWordBits = 64;

// Words of a level that holds this many bits (one at least, so the top is one word).
size_t WordsFor(size_t bits) noexcept { return std::max<size_t>(1, (bits + kWordBits - 1) / kWordBits); }

uint64_t BitOf(size_t index) noexcept { return uint64_t{1} << (index % kWordBits); }

// The level above `below`: a bit for each of its words that has a bit set.
std::vector<uint64_t> SummaryOf(const std::vector<uint64_t>& below) {
  std::vector<uint64_t> level(WordsFor(below.size()), 0);
  for (size_t w = 0; w < below.size(); ++w)
    if (below[w] != 0) level[w / kWordBits] |= BitOf(w);
  return level;
}

}  // namespace

void TFreeSlots::Reset(size_t slots) {
  FSize = slots;
  std::vector<uint64_t> bottom(WordsFor(slots), 0);
  std::fill_n(bottom.begin(), slots / kWordBits, ~uint64_t{0});
  if (slots % kWordBits != 0) bottom[slots / kWordBits] = BitOf(slots) - 1;
  FLevels.assign(1, std::move(bottom));
  while (FLevels.back().size() > 1) FLevels.push_back(SummaryOf(FLevels.back()));
}

void TFreeSlots::AddTaken() {
  ++FSize;
  // The new slot's bit and the words added above it are clear, as a taken slot's are.
  size_t bits = FSize;
  for (std::vector<uint64_t>& level : FLevels) {
    level.resize(WordsFor(bits), 0);
    bits = level.size();
  }
  // A top level grown past one word gets a level above it.
  while (FLevels.back().size() > 1) FLevels.push_back(SummaryOf(FLevels.back()));
}

size_t TFreeSlots::Lowest() const noexcept {
  size_t index = 0;
  for (size_t level = FLevels.size(); level-- > 0;) {
    const uint64_t word = FLevels[level][index];
    if (word == 0) return FSize;  // the top word alone can be empty: a set bit has a free slot below it
    index = index * kWordBits + static_cast<size_t>(std::countr_zero(word));
  }
  return index;
}

void TFreeSlots::Take(size_t slot) noexcept {
  for (std::vector<uint64_t>& level : FLevels) {
    uint64_t& word = level[slot / kWordBits];
    word &= ~BitOf(slot);
    if (word != 0) return;
    slot /= kWordBits;
  }
}

void TFreeSlots::Free(size_t slot) noexcept {
  for (std::vector<uint64_t>& level : FLevels) {
    uint64_t& word = level[slot / kWordBits];
    const bool hadFree = word != 0;
    word |= BitOf(slot);
    if (hadFree) return;
    slot /= kWordBits;
  }
}
