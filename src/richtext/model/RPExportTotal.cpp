/*
 * Keeps a running export total: met bytes and shares widen the budget, Take spends from it, and
 * Left reports what remains. Met values saturate rather than overflow.
 */
#include "richtext/model/RPExportTotal.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/MetafileBudget.h"

TRPExportTotal::TRPExportTotal(int64_t allowance, int64_t sharePerByte, int64_t ceiling)
    : FAllowance(allowance), FPerByte(sharePerByte), FCeiling(ceiling) {}

namespace {
// What is met saturates: past the ceiling more of it changes nothing.
int64_t SaturatingAdd(int64_t total, int64_t more) {
  more = std::max<int64_t>(more, 0);
  // Example: with total at the maximum minus 5, adding 10 exceeds the room and yields the maximum.
  const int64_t room = std::numeric_limits<int64_t>::max() - std::max<int64_t>(total, 0);
  return more > room ? std::numeric_limits<int64_t>::max() : total + more;
}
}  // namespace

void TRPExportTotal::Meet(int64_t bytes) { FMetBytes = SaturatingAdd(FMetBytes, bytes); }

void TRPExportTotal::MeetShare(int64_t amount) { FMetShares = SaturatingAdd(FMetShares, amount); }

bool TRPExportTotal::Take(int64_t amount) {
  amount = std::max<int64_t>(amount, 0);
  // A refused take changes nothing; negative amounts count as zero.
  if (amount > Left()) return false;
  FTaken += amount;
  return true;
}

int64_t TRPExportTotal::Left() const noexcept {
  // Shares met raise the allowance before the byte-based budget is worked out.
  return BudgetForBytes(SaturatingAdd(FAllowance, FMetShares), FPerByte, FMetBytes, FCeiling) - FTaken;
}
