/*
 * Builds the printing draw items of pictures and controls, and paints pictures, list markers,
 * controls and bullets for page painting. A draw item made by CreateModelItemPrintingDrawItem is
 * later passed back to PrintModelItemToBitmap. There it tells which image rows a split control's
 * part starts at. A control's image comes from the print component's OnPrintComponent handler when
 * the document's root control has one, else from CreateControlImage. PrintModelItem covers items
 * that draw straight onto the page canvas.
 */
#include "richtext/layout/print/RPModelItemPrinting.h"

#include "richtext/layout/print/RPMultiImagePrintInfo.h"
#include "richtext/layout/print/RPReportHelper.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/model/RPMarker.h"
#include "richtext/model/RPPictureItems.h"

namespace {

// The image a control prints as: the print component's, else the control drawn.
std::unique_ptr<TBitmap> PrintedControlImage(IRPItemControl& control, TCustomRPFormattedData& data) {
  // Stays empty unless the OnPrintComponent handler fills it through the request below.
  std::unique_ptr<TBitmap> image;
  // Each cast in this chain can fail, leaving print null and falling back to CreateControlImage.
  const auto* root = dynamic_cast<const TRichPaneRPData*>(data.GetAbsoluteRootData());
  const auto* printable = root ? dynamic_cast<const TCustomPrintableRP*>(&root->Control()) : nullptr;
  TCustomRPPrint* print = printable ? printable->RPPrint : nullptr;
  if (print && print->OnPrintComponent) {
    GoOnOrEndTheStep(TRPProgramGate::AskFor(&data, {print->OnPrintComponent, print, &control.Component(), image}));
    // Returned as the handler left it, which may be null; PrintToBitmap receives it through
    // image.get().
    return image;
  }
  return CreateControlImage(control);
}

}  // namespace

std::unique_ptr<TRPDrawLineInfo> CreateModelItemPrintingDrawItem(const TCustomRPItemInfo& item,
                                                                 const TRPResolution& resolution) {
  if (const auto* control = dynamic_cast<const TRPControlItemInfo*>(&item)) {
    // A control that does not print in parts, or does not print as a bitmap, gets a plain draw
    // item.
    if (!control->PrintsInParts() || !control->GetBoolValueEx(rpibqxPrintAsBitmap, nullptr))
      return std::make_unique<TRPDrawLineInfo>();
    // Sizes are the control's screen width and height converted to the page's device pixels.
    return std::make_unique<TRPMultiImagePrintInfo>(*control, resolution,
                                                    ScreenToDeviceX(control->GetWidth(), resolution),
                                                    ScreenToDeviceY(control->GetHeight(), resolution));
  }
  const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(&item);
  if (!picture) return nullptr;
  // Pictures only need PrintsInParts; no bitmap option is checked for them.
  if (!picture->PrintsInParts()) return std::make_unique<TRPDrawLineInfo>();
  return std::make_unique<TRPMultiImagePrintInfo>(*picture, resolution,
                                                  ScreenToDeviceX(picture->GetWidth(), resolution),
                                                  ScreenToDeviceY(picture->GetHeight(), resolution));
}

bool IsModelBitmapItem(const TCustomRPItemInfo& item) {
  // Pictures are left out because PaintPageItem paints a TRPGraphicItemInfo itself before asking
  // this.
  return dynamic_cast<const TRPBulletItemInfo*>(&item) || dynamic_cast<const TRPControlItemInfo*>(&item) ||
         dynamic_cast<const TRPMarkerItemInfo*>(&item);
}

bool PrintModelItem(const TCustomRPItemInfo& item, TCanvas& canvas, int32_t x, int32_t y, TRPColorMode colorMode,
                    const IRPStyleSheet* rpStyle, const TRPResolution& resolution) {
  // A picture is tried before a marker; no other class prints here.
  if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(&item)) {
    picture->Print(canvas, x, y, resolution);
    return true;
  }
  const auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(&item);
  if (!marker) return false;
  marker->Print(canvas, x, y, colorMode, rpStyle);
  return true;
}

bool PrintModelItemToBitmap(const TCustomRPItemInfo& item, TBitmap& bitmap, int32_t part,
                            const TRPDrawLineInfo& drawItem, TRPColorMode colorMode, const IRPStyleSheet* rpStyle,
                            TCustomRPFormattedData& data) {
  // Markers are tried first, then controls, then bullets; any other class gives false.
  if (const auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(&item))
    return marker->PrintToBitmap(bitmap, colorMode, rpStyle);
  if (const auto* control = dynamic_cast<const TRPControlItemInfo*>(&item)) {
    // A missing or hidden control draws nothing, so the bitmap is not put on the page.
    if (!control->Control || !control->Visible) return false;
    const std::unique_ptr<TBitmap> image = PrintedControlImage(*control->Control, data);
    const auto* multi = dynamic_cast<const TRPMultiImagePrintInfo*>(&drawItem);
    // Image rows start at 0 for a whole control (part -1) or a draw item that is not multi-image;
    // for part 1 they start at that part's ImgTop.
    const int32_t imageTop = part >= 0 && multi ? multi->Part(part).ImgTop : 0;
    return control->PrintToBitmap(bitmap, image.get(), part, imageTop);
  }
  if (const auto* bullet = dynamic_cast<const TRPBulletItemInfo*>(&item)) return bullet->PrintToBitmap(bitmap);
  return false;
}
