// The bitmap pixels that the picture conversions of one RTF export may write, for the
// whole export. Each picture's conversion is bounded by itself (TMetafileLimits), but a
// document may hold any number of pictures; so an export has one total, in proportion to
// the enhanced metafiles it writes: the allowance, and a share for every byte of each
// (TRPSaveLimits). A picture whose conversion does not fit what is left is written in
// its own format instead.
#pragma once

#include <cstdint>

#include "richtext/model/RPSaveLimits.h"

class TRPRTFConvertedPixels {
public:
  explicit TRPRTFConvertedPixels(const TRPSaveLimits& limits = DefaultRPSaveLimits());

  // An enhanced metafile of metafileBytes met by the export adds its share; then the
  // pixels of its conversion are taken. False, taking none, when they do not fit.
  bool Take(int64_t metafileBytes, int64_t pixels);
  int64_t Left() const noexcept { return FLeft; }

private:
  int64_t FLeft;
  int64_t FPerByte;
};
