/*
 * Measures and keeps text metrics per text style on the formatting canvas, in one lazily filled
 * slot per style plus one slot shared by every out-of-range style number.
 */
#include "richtext/layout/RPFontInfoCache.h"

#include "platform/base/Numbers.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPStyle.h"

TRPFontInfoCache::TRPFontInfoCache(TCanvas& canvas, TRPStyle& rpStyle, bool useCollectionPpi,
                                   const TRPResolution& resolution, TCustomRPData* rpData)
    : FCanvas(canvas), FStyle(rpStyle), FUseCollectionPpi(useCollectionPpi), FResolution(resolution), FData(rpData) {
  // One slot per style, and one for the fallback style that any index outside answers.
  FItems.resize(static_cast<size_t>(rpStyle.TextStyles().Count()) + 1);
}

const TRPFontInfoCacheItem& TRPFontInfoCache::Select(int32_t styleNo, TRPBiDiMode biDiMode) {
  const size_t fallback = FItems.size() - 1;
  const size_t slot = styleNo >= 0 && static_cast<size_t>(styleNo) < fallback ? static_cast<size_t>(styleNo) : fallback;
  // The canvas is touched only when the style or the direction differs from the last one applied;
  // Forget makes the next call apply again.
  if (FLastStyleNo != styleNo || FLastBiDiMode != biDiMode) {
    GoOnOrEndTheStep(FStyle.ApplyStyle(FCanvas, styleNo, biDiMode, FUseCollectionPpi, FData));
    const TFontInfo& font = *FStyle.TextStyles()[styleNo];
    // When screen and device resolutions differ, the character spacing is set on the canvas again,
    // scaled from screen to device pixels.
    if (font.CharSpacing != 0 &&
        (FResolution.ScreenPpiX != FResolution.DevicePpiX || FResolution.ScreenPpiY != FResolution.DevicePpiY))
      SetTextCharacterExtra(FCanvas.Handle(), ScreenToDeviceX(font.CharSpacing, FResolution));
    FLastStyleNo = styleNo;
    FLastBiDiMode = biDiMode;
  }
  std::optional<TRPFontInfoCacheItem>& item = FItems[slot];
  // A slot is measured once, with whichever direction first selected it, and kept for later calls
  // in any direction. VerticalShift is a percentage of the font height: tmHeight 20 with VShift 30
  // gives 6.
  if (!item) {
    TRPFontInfoCacheItem fresh;
    HDC dc = FCanvas.Handle();
    GetTextMetricsW(dc, &fresh.Metrics);
    fresh.VerticalShift = MulDiv(fresh.Metrics.tmHeight, FStyle.TextStyles()[styleNo]->VShift, 100);
    TSize size{};
    GetTextExtentPoint32A(dc, "-", 1, &size);
    fresh.HyphenWidth = size.cx;
    item = fresh;
  }
  return *item;
}
