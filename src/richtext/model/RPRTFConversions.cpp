/*
 * Converts each distinct enhanced metafile of one RTF export to a Windows metafile once, caching
 * it by its sizes and record bytes. Every call, for every copy, charges the conversion's pixels to
 * the export's running total.
 */
#include "richtext/model/RPRTFConversions.h"

TRPRTFConversions::TRPRTFConversions(const TRPSaveLimits& limits)
    : FPixelsLeft(limits.ConvertedPixelAllowance, limits.ConvertedPixelsPerMetafileByte, limits.MaxConvertedPixels) {}

const TMetafile* TRPRTFConversions::Converted(const TMetafile& enhanced) {
  const std::span<const uint8_t> records = enhanced.Records();
  FPixelsLeft.Meet(static_cast<int64_t>(records.size()));
  // The sizes place the records in the new frame, so they tell conversions apart too.
  std::string key = std::to_string(enhanced.MMWidth()) + 'x' + std::to_string(enhanced.MMHeight()) + ':';
  key.append(records.begin(), records.end());
  auto done = FDone.find(key);
  if (done == FDone.end()) {
    TConversion conversion;
    conversion.Metafile = ConvertedMetafile(enhanced, &conversion.Pixels, FPixelsLeft.Left());
    done = FDone.emplace(std::move(key), std::move(conversion)).first;
  }
  const TConversion& conversion = done->second;
  // A failed conversion returns nullptr without taking pixels. A cached conversion whose pixels no
  // longer fit what is left returns nullptr for this copy only.
  if (!conversion.Metafile || !FPixelsLeft.Take(conversion.Pixels)) return nullptr;
  return conversion.Metafile.get();
}
