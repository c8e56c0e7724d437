#include "richtext/model/RPExportTotal.h"

#include <algorithm>
#include <limits>

TRPExportTotal::TRPExportTotal(int64_t allowance, int64_t sharePerByte)
    : FLeft(std::max<int64_t>(allowance, 0)), FPerByte(std::max<int64_t>(sharePerByte, 0)) {}

bool TRPExportTotal::Take(int64_t bytes, int64_t amount) {
  // The share saturates: the total only has to stay above what any picture makes.
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max() / 2;
  const int64_t share = bytes <= 0 ? 0 : bytes > kMost / std::max<int64_t>(FPerByte, 1) ? kMost : bytes * FPerByte;
  FLeft = std::min(kMost, FLeft + share);
  if (amount > FLeft) return false;
  FLeft -= std::max<int64_t>(amount, 0);
  return true;
}
