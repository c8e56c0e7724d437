#include "richtext/model/RPExportTotal.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/MetafileBudget.h"

TRPExportTotal::TRPExportTotal(int64_t allowance, int64_t sharePerByte, int64_t ceiling)
    : FAllowance(allowance), FPerByte(sharePerByte), FCeiling(ceiling) {}

void TRPExportTotal::Meet(int64_t bytes) {
  // The bytes met saturate: past the ceiling's share more of them change nothing.
  FMetBytes = bytes > std::numeric_limits<int64_t>::max() - FMetBytes ? std::numeric_limits<int64_t>::max()
                                                                      : FMetBytes + std::max<int64_t>(bytes, 0);
}

bool TRPExportTotal::Take(int64_t amount) {
  amount = std::max<int64_t>(amount, 0);
  if (amount > Left()) return false;
  FTaken += amount;
  return true;
}

int64_t TRPExportTotal::Left() const noexcept {
  return BudgetForBytes(FAllowance, FPerByte, FMetBytes, FCeiling) - FTaken;
}
