/*
 * TList keeps its items in a std::vector<void*> and tracks its own capacity beside it, growing
 * through Grow when an insert finds the list full. Edits add the slots they write to a per-thread
 * counter read by ListSlotWrites. Each addition, deletion and extraction of a non-null item is
 * reported to the virtual Notify, which TObjectList overrides to free owned objects on deletion.
 */
#include "platform/base/Lists.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/ListAlgorithms.h"

namespace {
thread_local uint64_t SlotWrites = 0;
}  // namespace

uint64_t ListSlotWrites() noexcept { return SlotWrites; }

TList::~TList() { Clear(); }

void CheckListIndex(int32_t index, int32_t count) {
  if (index < 0 || index >= count) throw EListError(Format(SListIndexError, {index}));
}

void TList::Grow() {
  // Four slots while capacity is at most 8, sixteen up to 64, then a quarter: 0, 4, 8, 12, 28, 44,
  // 60, 76, 95.
  const int32_t delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  SetCapacity(FCapacity + delta);
}

void TList::SetCapacity(int32_t newCapacity) {
  if (newCapacity < Count()) throw EListError(Format(SListCapacityError, {newCapacity}));
  if (newCapacity == FCapacity) return;
  if (newCapacity < static_cast<int32_t>(FList.capacity())) FList.shrink_to_fit();
  FList.reserve(static_cast<size_t>(newCapacity));
  FCapacity = newCapacity;
}

void TList::SetCount(int32_t newCount) {
  if (newCount < 0) throw EListError(Format(SListCountError, {newCount}));
  if (newCount > FCapacity) SetCapacity(newCount);
  // Growing fills new slots with nullptr and notifies nothing. Shrinking deletes from the end one
  // item at a time, so each non-null item removed is notified and an owning list frees it.
  if (newCount > Count())
    FList.resize(static_cast<size_t>(newCount), nullptr);
  else
    for (int32_t i = Count() - 1; i >= newCount; --i) Delete(i);
}

void* TList::Get(int32_t index) const {
  CheckListIndex(index, Count());
  return FList[static_cast<size_t>(index)];
}

void TList::Put(int32_t index, void* item) {
  CheckListIndex(index, Count());
  void*& slot = FList[static_cast<size_t>(index)];
  // Storing the same pointer again changes and notifies nothing. Otherwise the old item is
  // notified as deleted only after the new one is in its slot.
  if (item == slot) return;
  ++SlotWrites;
  void* old = slot;
  slot = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

int32_t TList::Add(void* item) {
  const int32_t index = Count();
  Insert(index, item);
  return index;
}

void TList::Insert(int32_t index, void* item) {
  CheckListIndex(index, Count() + 1);
  if (Count() == FCapacity) Grow();
  // Counts the new slot plus each slot shifted right: inserting at 2 into 5 items adds 4.
  SlotWrites += static_cast<uint64_t>(Count() - index) + 1;
  FList.insert(FList.begin() + index, item);
  if (item) Notify(item, lnAdded);
}

void TList::Delete(int32_t index) {
  CheckListIndex(index, Count());
  void* item = FList[static_cast<size_t>(index)];
  SlotWrites += static_cast<uint64_t>(Count() - index);
  FList.erase(FList.begin() + index);
  if (item) Notify(item, lnDeleted);
}

int32_t TList::Remove(void* item) {
  const int32_t index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* item) {
  const int32_t index = IndexOf(item);
  if (index < 0) return nullptr;
  // Removed without a SlotWrites count and reported as lnExtracted, which TObjectList does not
  // free.
  FList.erase(FList.begin() + index);
  Notify(item, lnExtracted);
  return item;
}

int32_t TList::IndexOf(const void* item) const {
  const auto found = std::find(FList.begin(), FList.end(), item);
  return found == FList.end() ? -1 : static_cast<int32_t>(found - FList.begin());
}

void TList::Exchange(int32_t index1, int32_t index2) {
  CheckListIndex(index1, Count());
  CheckListIndex(index2, Count());
  SlotWrites += 2;
  std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
}

void TList::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  // curIndex is checked by Get on the next line. Counts the moved item and every slot between:
  // moving 1 to 4 adds 4. No notification is sent.
  CheckListIndex(newIndex, Count());
  void* item = Get(curIndex);
  SlotWrites += static_cast<uint64_t>(std::abs(curIndex - newIndex)) + 1;
  FList.erase(FList.begin() + curIndex);
  FList.insert(FList.begin() + newIndex, item);
}

void TList::Pack() {
  SlotWrites += static_cast<uint64_t>(Count());
  std::erase(FList, nullptr);
}

void TList::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void TList::Sort(TListSortCompare compare) {
  if (Count() < 2) return;
  void** items = FList.data();
  // Swaps go through the captured data pointer, which stays valid because sorting only swaps; they
  // are not added to SlotWrites.
  IndexQuickSort(
      0, Count() - 1, [&](int32_t i, int32_t j) { return compare(items[i], items[j]); },
      [&](int32_t i, int32_t j) { std::swap(items[i], items[j]); });
}

void TList::Notify(void*, TListNotification) {}

// Cleared here, while this class's Notify (which frees) is still in place.
TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* item, TListNotification action) {
  // Only lnDeleted frees, so Extract hands the object back alive; with OwnsObjects off nothing is
  // freed.
  if (FOwnsObjects && action == lnDeleted) delete static_cast<TObject*>(item);
  TList::Notify(item, action);
}
