/*
 * Turns the limits and an input's byte count into four counters that a parse spends from. Start
 * must run first, because every counter is zero until then. Each Spend call takes its amount only
 * when it fits in what is left, and ReturnPicturePixels adds pixels back.
 */
#include "richtext/interchange/RPRTFBudget.h"

#include <algorithm>

#include "platform/base/CheckedMath.h"

namespace {

// allowance + bytes * share, within [0, ceiling]; a sum too large for 64 bits is the ceiling.
int64_t BudgetOf(int64_t allowance, int64_t bytes, int64_t share, int64_t ceiling) {
  // Negative bytes, shares or allowances count as zero. If the product or the sum overflows 64
  // bits, the result is the ceiling. For example, allowance 1000 plus 200 bytes at share 3 gives
  // 1600, which ceiling 1500 clamps to 1500.
  const std::optional<int64_t> proportional = CheckedMul(std::max<int64_t>(bytes, 0), std::max<int64_t>(share, 0));
  const std::optional<int64_t> total =
      proportional ? CheckedAdd(std::max<int64_t>(allowance, 0), *proportional) : std::nullopt;
  return std::clamp<int64_t>(total.value_or(ceiling), 0, std::max<int64_t>(ceiling, 0));
}

}  // namespace

void TRPRTFBudget::Start(const TRPRTFLimits& limits, int64_t inputBytes) {
  // A divisor below 1 is raised to 1, so the division cannot be by zero. For example, 10,000 bytes
  // at 50 bytes per cell gives 200 cells on top of the allowance.
  const int64_t bytesPerCell = std::max(limits.InputBytesPerTableCell, 1);
  FTableCellsLeft = BudgetOf(limits.TableCellAllowance, std::max<int64_t>(inputBytes, 0) / bytesPerCell, 1,
                             limits.MaxImportTableCells);
  FPicturePixelsLeft = BudgetOf(limits.PicturePixelAllowance, inputBytes, limits.PicturePixelsPerInputByte,
                                limits.MaxImportPicturePixels);
  FShapeImagePixelsLeft = BudgetOf(limits.ShapeImagePixelAllowance, inputBytes, limits.ShapeImagePixelsPerInputByte,
                                   limits.MaxShapeImagePixels);
  FAddedTextStylesLeft = BudgetOf(limits.AddedTextStyleAllowance,
                                  std::max<int64_t>(inputBytes, 0) / std::max(limits.InputBytesPerAddedTextStyle, 1), 1,
                                  limits.MaxAddedTextStyles);
}

bool TRPRTFBudget::SpendAddedTextStyle() {
  if (FAddedTextStylesLeft <= 0) return false;
  --FAddedTextStylesLeft;
  return true;
}

bool TRPRTFBudget::SpendPicturePixels(int64_t count) {
  if (count < 0 || count > FPicturePixelsLeft) return false;
  FPicturePixelsLeft -= count;
  return true;
}

// A negative count adds nothing.
void TRPRTFBudget::ReturnPicturePixels(int64_t count) { FPicturePixelsLeft += std::max<int64_t>(count, 0); }

bool TRPRTFBudget::SpendShapeImagePixels(int64_t count) {
  if (count < 0 || count > FShapeImagePixelsLeft) return false;
  FShapeImagePixelsLeft -= count;
  return true;
}

bool TRPRTFBudget::SpendTableCells(int64_t count) {
  if (count < 0 || count > FTableCellsLeft) return false;
  FTableCellsLeft -= count;
  return true;
}
