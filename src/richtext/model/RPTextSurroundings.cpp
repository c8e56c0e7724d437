#include "richtext/model/RPTextSurroundings.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/base/CodePages.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPUnicode.h"

namespace {

// Stands for an item that is not text.
constexpr WideChar ObjectChar = 0xFFFC;

std::atomic<uint64_t> ItemsStepCount{0};

void CountItemStep() noexcept { ItemsStepCount.fetch_add(1, std::memory_order_relaxed); }

// Characters [from, to) of item itemNo as UTF-16 units.
WideString ItemUnits(const TCustomRPData& data, int32_t itemNo, int32_t from, int32_t to) {
  if (!data.IsTextItem(itemNo)) return WideString(1, ObjectChar);
  const AnsiStringView raw = data.GetItemTextRaw(itemNo);
  if (data.GetItem(itemNo)->IsUnicode())
    return RawUnicodeToWide(raw.substr(2 * static_cast<size_t>(from), 2 * static_cast<size_t>(to - from)));
  return AnsiToWide(raw.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
                    data.GetStyleCodePage(data.GetItemStyle(itemNo)));
}

// The item's length in characters (1 for an item that is not text).
int32_t ItemLength(const TCustomRPData& data, int32_t itemNo) {
  if (!data.IsTextItem(itemNo)) return 1;
  const size_t bytes = data.GetItemTextRaw(itemNo).size();
  return static_cast<int32_t>(data.GetItem(itemNo)->IsUnicode() ? bytes / 2 : bytes);
}

// The units of the paragraph's text from character index of item `item` to before
// character endIndex of item endItem.
WideString UnitsBetween(const TCustomRPData& data, int32_t item, int32_t index, int32_t endItem, int32_t endIndex) {
  WideString units;
  for (; item < endItem; ++item, index = 0) {
    CountItemStep();
    units += ItemUnits(data, item, index, ItemLength(data, item));
  }
  if (endIndex > index) units += ItemUnits(data, item, index, endIndex);
  return units;
}

}  // namespace

TRPTextSurroundings::TRPTextSurroundings(const TCustomRPData& data, int32_t itemNo, int32_t first, int32_t count,
                                         const TRPTextStretch& joined)
    : FData(data), FItemNo(itemNo), FFirst(first), FEndItem(itemNo), FEnd(first + count), FJoined(joined) {
  FJoins = !joined.Empty();
  if (count <= 0 || !data.IsTextItem(itemNo)) return;
  // A count past the item's end goes on over the text items after it.
  for (int32_t length = ItemLength(data, FEndItem); FEnd > length; length = ItemLength(data, FEndItem)) {
    const int32_t next = FEndItem + 1;
    if (next >= data.GetItemCount() || data.StartsParagraph(next) || !data.IsTextItem(next)) break;
    CountItemStep();
    FEnd -= length;
    FEndItem = next;
  }
}

TRPTextSurroundings::TRPTextSurroundings(const TCustomRPData& data, const TRPTextStretch& piece,
                                         const TRPTextStretch& joined)
    : FData(data),
      FItemNo(piece.FirstItem),
      FFirst(piece.FirstIndex),
      FEndItem(piece.EndItem),
      FEnd(piece.EndIndex),
      FJoined(joined) {
  FJoins = !joined.Empty();
}

uint64_t TRPTextSurroundings::ItemsStepped() noexcept { return ItemsStepCount.load(std::memory_order_relaxed); }

WideString TRPTextSurroundings::JoinedBefore() const {
  if (FJoined.Empty()) return {};
  return UnitsBetween(FData, FJoined.FirstItem, FJoined.FirstIndex, FItemNo, FFirst);
}

WideString TRPTextSurroundings::JoinedAfter() const {
  if (FJoined.Empty()) return {};
  return UnitsBetween(FData, FEndItem, FEnd, FJoined.EndItem, FJoined.EndIndex);
}

WideString TRPTextSurroundings::Before(size_t units) const {
  // Pieces from the nearest back, each no longer than what is still wanted.
  std::vector<WideString> pieces;
  size_t taken = 0;
  for (int32_t itemNo = FItemNo, end = FFirst; taken < units;) {
    const auto from = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(end) - (units - taken)));
    if (end > from) {
      pieces.push_back(ItemUnits(FData, itemNo, from, end));
      taken += pieces.back().size();
    }
    if (FData.StartsParagraph(itemNo) || itemNo == 0) break;
    CountItemStep();
    --itemNo;
    end = ItemLength(FData, itemNo);
  }
  WideString before;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) before += *piece;
  return before.size() > units ? before.substr(before.size() - units) : before;
}

WideString TRPTextSurroundings::After(size_t units) const {
  WideString after;
  for (int32_t itemNo = FEndItem, from = FEnd; after.size() < units;) {
    const int32_t length = ItemLength(FData, itemNo);
    const auto to = static_cast<int32_t>(std::min<int64_t>(length, from + static_cast<int64_t>(units - after.size())));
    if (to > from) after += ItemUnits(FData, itemNo, from, to);
    if (++itemNo >= FData.GetItemCount() || FData.StartsParagraph(itemNo)) break;
    CountItemStep();
    from = 0;
  }
  return after.size() > units ? after.substr(0, units) : after;
}

TTextPlace TRPTextSurroundings::Place() const {
  if (!FData.IsTextItem(FItemNo)) return {};
  return TTextPlace{&FData, FItemNo, FFirst};
}

size_t TRPTextSurroundings::UnitsSince(const TTextPlace& earlier, size_t most) const {
  const TTextPlace here = Place();
  if (!here.Text || earlier.Text != here.Text || earlier.Item > here.Item) return NoUnits;
  // The characters from the earlier place to this one, over the items between, each
  // counted one at least against `most`.
  int64_t chars = here.Unit - earlier.Unit;
  for (int64_t itemNo = earlier.Item; itemNo < here.Item; ++itemNo) {
    CountItemStep();
    const auto next = static_cast<int32_t>(itemNo + 1);
    if (chars + (itemNo - earlier.Item) > static_cast<int64_t>(most) || FData.StartsParagraph(next)) return NoUnits;
    chars += ItemLength(FData, static_cast<int32_t>(itemNo));
  }
  if (chars < 0 || chars > static_cast<int64_t>(most)) return NoUnits;
  // They are as many units where the bytes of the 8-bit text among them each make one (in
  // a single-byte code page).
  for (int64_t itemNo = earlier.Item; itemNo <= here.Item; ++itemNo) {
    const auto item = static_cast<int32_t>(itemNo);
    if (!FData.IsTextItem(item) || FData.GetItem(item)->IsUnicode()) continue;
    CountItemStep();
    const auto from = static_cast<int32_t>(itemNo == earlier.Item ? earlier.Unit : 0);
    const auto to = static_cast<int32_t>(itemNo == here.Item ? here.Unit : ItemLength(FData, item));
    if (to > from && ItemUnits(FData, item, from, to).size() != static_cast<size_t>(to - from)) return NoUnits;
  }
  return static_cast<size_t>(chars);
}
