// The Windows metafiles that the enhanced ones of one RTF export convert into. A
// conversion plays the whole picture and may paint it as a bitmap for the records a
// Windows metafile cannot hold (ConvertedMetafile), so
// - each set of bytes and sizes is converted once, however many copies the document
//   holds; every copy writes the same conversion;
// - the bitmap pixels the conversions write keep to one total for the export, an
//   allowance and a share for every byte of the enhanced metafiles it writes, never above
//   a ceiling (TRPSaveLimits); each copy takes the pixels of its conversion from it. A
//   conversion is handed what is left before it starts, and stops as soon as it cannot
//   fit; a picture whose conversion does not fit goes out as the enhanced metafile it is,
//   which current readers take, and so do the later copies of one that did not fit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/graphics/Metafile.h"
#include "richtext/model/RPExportTotal.h"
#include "richtext/model/RPSaveLimits.h"

class TRPRTFConversions {
public:
  explicit TRPRTFConversions(const TRPSaveLimits& limits = DefaultRPSaveLimits());

  // The Windows metafile that enhanced converts into, with its pixels taken from the
  // total; nullptr when they do not fit what is left.
  const TMetafile* Converted(const TMetafile& enhanced);

private:
  struct TConversion {
    std::unique_ptr<TMetafile> Metafile;  // null: its bitmaps did not fit
    int64_t Pixels = 0;
  };
  TRPExportTotal FPixelsLeft;
  // By the enhanced metafile's sizes and bytes.
  std::unordered_map<std::string, TConversion> FDone;
};
