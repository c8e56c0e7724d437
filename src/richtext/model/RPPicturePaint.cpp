// Drawing a picture on the screen and into the page painter's bitmap.
#include <optional>

#include "platform/base/ScopeExit.h"
#include "platform/graphics/CanvasBlit.h"
#include "platform/graphics/CanvasShapes.h"
#include "platform/graphics/Metafile.h"
#include "richtext/model/RPGraphicHelpers.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPScaling.h"
#include "richtext/model/RPStyle.h"

namespace {
// A frame of pen width 1 in color around (x1, y1, x2, y2), nothing for clNone.
void DrawItemFrame(TCanvas& canvas, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (color == clNone) return;
  canvas.Pen().SetColor(color);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(x1, y1, x2, y2);
}
}  // namespace

void DrawItemStateFrames(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, int32_t spacing,
                         uint32_t drawState, const TRPStyle& rpStyle) {
  const int32_t w = width, h = height, s = spacing;
  if (drawState & rpidsCurrent)
    DrawItemFrame(canvas, rpStyle.CurrentItemColor, x - 1, y - 1, x + w + 2 * s + 1, y + h + 2 * s + 1);
  if (drawState & rpidsSelected)
    DrawItemFrame(canvas, (drawState & rpidsFocused) ? rpStyle.SelColor : rpStyle.InactiveSelColor, x, y, x + w + 2 * s,
                  y + h + 2 * s);
}

void TRPGraphicItemInfo::DrawShownPart(TCanvas& canvas, const TGraphic& graphic, const TRect& box) const {
  const TRPPictureCrop crop = Crop.InRange();
  if (crop.Empty()) {
    canvas.StretchDraw(box, &graphic);
    return;
  }
  // The room a crop adds around the picture stays as it is: nothing is drawn there.
  const TRPPicturePlacement placement = RPPicturePlacement(box, crop, {graphic.Width(), graphic.Height()});
  if (!placement.Visible) return;
  if (dynamic_cast<const TMetafile*>(&graphic)) {
    // A drawing of records is played whole, stretched so that the shown part fills box,
    // through a clip of the picture's part of box: its figures stand where they are at any
    // fraction of its pixels.
    HDC dc = canvas.Handle();
    const int32_t saved = SaveDC(dc);
    const TScopeExit restore([&] {
      RestoreDC(dc, saved);
      canvas.Refresh();
    });
    const TRect& clip = placement.Dest;
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    canvas.StretchDraw(RPWholePictureBox(box, crop), &graphic);
  } else {
    // Pixels are taken from the part alone, none from beyond its edges.
    canvas.StretchDrawPart(placement.Dest, &graphic, placement.Source);
  }
}

void TRPGraphicItemInfo::DrawGraphic(TCanvas& canvas, const TGraphic& graphic, const TRect& box) const {
  // A graphic that cannot be drawn leaves its place empty rather than failing the page.
  try {
    DrawShownPart(canvas, graphic, box);
  } catch (const Exception&) {
  }
}

void TRPGraphicItemInfo::Paint(int32_t x, int32_t y, TCanvas& canvas, uint32_t drawState,
                               const TRPStyle& rpStyle) const {
  const int32_t w = GetImageWidth(nullptr), h = GetImageHeight(nullptr), s = Spacing;
  const TRect box = Bounds(x + s, y + s, w, h);
  if (Animator) {
    Animator->Draw(canvas, x + s, y + s);
  } else if (const auto* copy = dynamic_cast<const TBitmap*>(ImageCopy.get())) {
    // The palette copy is blitted as it is (SRCCOPY): no transparency.
    if (!copy->Empty()) {
      const TRect dest =
          IsStretched() || !Crop.InRange().Empty() ? box : Bounds(x + s, y + s, copy->Width(), copy->Height());
      const TRPPicturePlacement placement = RPPicturePlacement(dest, Crop, {copy->Width(), copy->Height()});
      if (placement.Visible) {
        canvas.Changing();
        DrawBitmapPixels(*canvas.Handle(), placement.Dest, *copy, placement.Source, std::nullopt);
        canvas.Changed();
      }
    }
  } else if (const TGraphic* graphic = ImageCopy ? ImageCopy.get() : Image.get()) {
    DrawGraphic(canvas, *graphic, box);
  }
  DrawItemStateFrames(canvas, x, y, w, h, s, drawState, rpStyle);
}

void TRPGraphicItemInfo::Print(TCanvas& canvas, int32_t x, int32_t y, const TRPResolution& resolution) const {
  if (!Image) return;
  HDC dc = canvas.Handle();
  const int32_t saved = SaveDC(dc);
  const TRect box =
      Bounds(x + ScreenToDeviceX(Spacing, resolution), y + ScreenToDeviceY(Spacing, resolution),
             ScreenToDeviceX(GetImageWidth(nullptr), resolution), ScreenToDeviceY(GetImageHeight(nullptr), resolution));
  IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
  DrawGraphic(canvas, *Image, box);
  RestoreDC(dc, saved);
  canvas.Refresh();
}

void TRPGraphicItemInfo::PrintPicture(TCanvas& canvas, const TRect& box, bool preview) const {
  if (const TGraphic* shown = preview && ImageCopy ? ImageCopy.get() : Image.get()) DrawGraphic(canvas, *shown, box);
}

bool TRPGraphicItemInfo::PrintCoversItsBox(bool preview) const {
  const TGraphic* shown = preview && ImageCopy ? ImageCopy.get() : Image.get();
  const TRPPictureCrop crop = Crop.InRange();
  return shown && !shown->Empty() && !GraphicMayBeTransparent(*shown) && crop.Left >= 0 && crop.Top >= 0 &&
         crop.Right >= 0 && crop.Bottom >= 0 && crop.ShownWidthParts() > 0 && crop.ShownHeightParts() > 0;
}
