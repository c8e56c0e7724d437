// The bitmap pixels that the picture conversions of one RTF export may write, for the
// whole export. Each picture's conversion is bounded by itself (TMetafileLimits), but a
// document may hold any number of pictures; so an export has one total, in proportion to
// the enhanced metafiles it writes: the allowance, and a share for every byte of each
// (TRPSaveLimits). A picture whose conversion does not fit what is left is written in
// its own format instead.
#pragma once

#include "richtext/model/RPExportTotal.h"
#include "richtext/model/RPSaveLimits.h"

class TRPRTFConvertedPixels : public TRPExportTotal {
public:
  // Take(metafileBytes, pixels): an enhanced metafile met by the export adds its share;
  // then the pixels of its conversion are taken.
  explicit TRPRTFConvertedPixels(const TRPSaveLimits& limits = DefaultRPSaveLimits())
      : TRPExportTotal(limits.ConvertedPixelAllowance, limits.ConvertedPixelsPerMetafileByte) {}
};
