/*
 * Keeps one per-thread budget of grid positions for a read. The outermost instance opens it from
 * the stream's byte count and publishes itself in OpenTotal; nested instances do nothing. Charge
 * draws from the budget during the read. FitAnyStream and CheckWritten only test against it, or
 * against a fresh total when none is open.
 */
#include "richtext/table/RPTableReadTotal.h"

#include <algorithm>

#include "platform/base/CheckedMath.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "richtext/model/RPException.h"

namespace {

// The total open on this thread; nullptr outside a read.
thread_local TRPTableReadTotal* OpenTotal = nullptr;

AnsiString PastTotal(int64_t streamBytes, int64_t positions, int64_t total) {
  return Format(errRPTablesPastReadTotal, {streamBytes, positions, total});
}

}  // namespace

TRPTableReadTotal::TRPTableReadTotal(int64_t streamBytes) {
  // Nested: FOpened stays false, so this instance's destructor leaves the outer total open.
  if (OpenTotal) return;
  FOpened = true;
  FStreamBytes = std::max<int64_t>(streamBytes, 0);
  FTotal = Of(DefaultRPTableLimits(), FStreamBytes);
  OpenTotal = this;
}

TRPTableReadTotal::~TRPTableReadTotal() {
  if (FOpened) OpenTotal = nullptr;
}

int64_t TRPTableReadTotal::Of(const TRPTableLimits& limits, int64_t streamBytes) {
  // The total is MaxCellPositions plus streamBytes times ReadPositionsPerStreamByte, with
  // negatives taken as 0; e.g. 1000 + 250 × 4 = 2000. Overflow at either step gives INT64_MAX.
  const std::optional<int64_t> share =
      CheckedMul(std::max<int64_t>(streamBytes, 0), std::max<int64_t>(limits.ReadPositionsPerStreamByte, 0));
  const std::optional<int64_t> total =
      share ? CheckedAdd(std::max<int64_t>(limits.MaxCellPositions, 0), *share) : std::nullopt;
  return total.value_or(INT64_MAX);
}

std::optional<AnsiString> TRPTableReadTotal::Refusal(int64_t positions) const {
  const std::optional<int64_t> taken = CheckedAdd(FTaken, std::max<int64_t>(positions, 0));
  // An overflowing sum is refused too, and is reported as INT64_MAX.
  if (taken && *taken <= FTotal) return std::nullopt;
  return PastTotal(FStreamBytes, taken.value_or(INT64_MAX), FTotal);
}

void TRPTableReadTotal::Charge(int64_t positions) {
  TRPTableReadTotal* total = OpenTotal;
  if (!total) return;
  // The test comes before the addition, so a refused charge takes nothing.
  if (const std::optional<AnsiString> refusal = total->Refusal(positions)) throw EReadError(*refusal);
  total->FTaken += std::max<int64_t>(positions, 0);
}

bool TRPTableReadTotal::FitAnyStream(int64_t positions) {
  return OpenTotal ? !OpenTotal->Refusal(positions) : positions <= Of(DefaultRPTableLimits(), 0);
}

void TRPTableReadTotal::CheckWritten(int64_t positions, int64_t streamBytes) {
  if (OpenTotal) {
    // Inside a read, streamBytes is ignored and nothing is charged.
    if (const std::optional<AnsiString> refusal = OpenTotal->Refusal(positions)) throw ERichPaneError(*refusal);
    return;
  }
  const int64_t total = Of(DefaultRPTableLimits(), streamBytes);
  if (positions > total) throw ERichPaneError(PastTotal(streamBytes, positions, total));
}
