/*
 * Keeps the conversion pixels left for one export. Both limits are clamped to at least 0, and each
 * Take first adds the metafile's share and then takes the pixels only if they fit.
 */
#include "richtext/model/RPRTFConvertedPixels.h"

#include <algorithm>
#include <limits>

TRPRTFConvertedPixels::TRPRTFConvertedPixels(const TRPSaveLimits& limits)
    : FLeft(std::max<int64_t>(limits.ConvertedPixelAllowance, 0)),
      FPerByte(std::max<int64_t>(limits.ConvertedPixelsPerMetafileByte, 0)) {}

bool TRPRTFConvertedPixels::Take(int64_t metafileBytes, int64_t pixels) {
  // The share saturates: the total only has to stay above what any conversion writes.
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max() / 2;
  // With FPerByte 4, 1000 bytes add 4000. A product past kMost becomes kMost, so FLeft plus share,
  // each at most kMost, cannot overflow.
  const int64_t share = metafileBytes <= 0                                       ? 0
                        : metafileBytes > kMost / std::max<int64_t>(FPerByte, 1) ? kMost
                                                                                 : metafileBytes * FPerByte;
  FLeft = std::min(kMost, FLeft + share);
  if (pixels > FLeft) return false;
  // Negative pixels always fit and take nothing.
  FLeft -= std::max<int64_t>(pixels, 0);
  return true;
}
