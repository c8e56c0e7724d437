// Painting one page: the page background, then each draw item the page shows (whole,
// or one part of a split item) with paragraph decoration, hyperlink and checkpoint
// notifications, in the document's colour mode. Canvas Y = document Y - PageTop; a page
// that begins with a continued part places the draw items after it with the second page
// top. A picture is drawn as much of it as the canvas shows, at the page's resolution.
#include <algorithm>

#include "platform/base/ScopeExit.h"
#include "platform/graphics/TextWalksBefore.h"
#include "richtext/layout/RPBackground.h"
#include "richtext/layout/RPMultiDrawItemInfo.h"
#include "richtext/layout/print/RPModelItemPrinting.h"
#include "richtext/layout/print/RPPrintItems.h"
#include "richtext/layout/print/RPPrintableData.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPGraphicHelpers.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"

namespace {

// The screen pixels that cover the device pixels of r, whose sides are not negative: its
// left and top rounded down, its right and bottom up, in screen units.
TRect ScreenPixelsCovering(const TRect& r, const TRPResolution& resolution) {
  // Products are taken in 64 bits so large coordinates times the PPI cannot overflow. With screen
  // 96 and device 600, v = 601 gives down 57696 / 600 = 96.
  const auto down = [](int32_t v, int32_t screen, int32_t device) {
    return static_cast<int32_t>(int64_t{v} * screen / device);
  };
  // Adding device - 1 before dividing rounds up. With the same numbers, (57696 + 599) / 600 = 97,
  // so device pixel 601 lies within screen pixels 96..97.
  const auto up = [](int32_t v, int32_t screen, int32_t device) {
    return static_cast<int32_t>((int64_t{v} * screen + device - 1) / device);
  };
  return Rect(down(r.Left, resolution.ScreenPpiX, resolution.DevicePpiX),
              down(r.Top, resolution.ScreenPpiY, resolution.DevicePpiY),
              up(r.Right, resolution.ScreenPpiX, resolution.DevicePpiX),
              up(r.Bottom, resolution.ScreenPpiY, resolution.DevicePpiY));
}

}  // namespace

// A split draw item that ends the page shows only its first part, so only that part's height
// counts. Any other draw item adds its line spacing extra below it.
int32_t TCustomPrintableRPData::DecorationBottom(int32_t j, int32_t lastDrawNo) const {
  const TRPDrawLineInfo& d = *DrawItems[j];
  const auto* multi = dynamic_cast<const TRPMultiDrawItemInfo*>(&d);
  // The page's last draw item, split, shows only its first part.
  if (j == lastDrawNo && multi && multi->PartsList.Count() > 0) return d.Top + multi->PartsList.Part(0)->Height;
  return d.Top + d.Height + d.LineSpacingExtra;
}

void TCustomPrintableRPData::PaintPageBackground(TCanvas& canvas, int32_t pageNo, const TRPResolution& resolution,
                                                 bool preview, bool correction) {
  // The page size in screen pixels, the units the background bitmap is rendered in.
  const int32_t w = DeviceToScreenX(GetWidth(), resolution), h = DeviceToScreenY(GetHeight(), resolution);
  TRPBackground* background = GetPageBackground();
  if (background && background->Style != bsNoBitmap && background->GetImage() && !background->GetImage()->Empty()) {
    // A page does not scroll: a background that scrolls with the text is tiled.
    if (background->Style == bsTiledAndScrolled) background->Style = bsTiled;
    // Kept for the whole page so FillBelowItem can copy from it; DrawPage's scope exit frees it.
    FPageBackground = std::make_unique<TBitmap>();
    FPageBackground->SetPixelFormat(pf24bit);
    FPageBackground->SetSize(w, h);
    background->Draw(*FPageBackground->Canvas(), TRect{0, 0, w, h}, 0, 0, 0, 0, w, h, GetColor(), false);
    // The rendered background is drawn at the drawing area's origin, converted to the device
    // resolution.
    DrawGraphicOnDevice(canvas, GetAreaLeft(pageNo), GetAreaTop(), false, *FPageBackground, resolution, -1, -1);
  } else if (!NoFill && GetColor() != clNone) {
    canvas.Brush().SetStyle(bsSolid);
    // The colour goes through the document's colour mode, just as the text colours do.
    canvas.Brush().SetColor(ApplyColorModeToBackColor(GetColor(), GetColorMode()));
    canvas.Pen().SetStyle(psClear);
    canvas.FillRect(Bounds(GetAreaLeft(pageNo), GetAreaTop(), GetWidth(), GetHeight()));
    // Brush is left clear, as DrawPage set it, so later drawing does not paint a box behind
    // itself.
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsClear);
  }
  // Called whether or not anything was painted.
  AfterPageBackground(canvas, pageNo, preview, correction);
}

void TCustomPrintableRPData::PaintParagraphDecoration(TCanvas& canvas, int32_t i, int32_t firstDrawNo,
                                                      int32_t lastDrawNo, int32_t part, int32_t pageTop,
                                                      int32_t areaLeft, const TRPResolution& resolution) {
  TRPStyle& style = *GetStyleSheet();
  const int32_t paraNo = GetItemPara(DrawItems[i]->ItemNo);
  const TParaInfo& para = *style.ParaStyles()[paraNo];
  // Nothing to draw: no border, no colour and no OnDrawParaBack handler.
  if (para.Border.Style == rpbNone && para.Background.Color == clNone && !style.OnDrawParaBack) return;
  TRect r;
  r.Left = areaLeft + ScreenToDeviceX(GetLeftMargin() + para.LeftIndent, resolution);
  // A negative first indent (a hanging line) reaches left of the left indent, so the box widens to
  // cover it.
  if (para.FirstIndent < 0) r.Left += ScreenToDeviceX(para.FirstIndent, resolution);
  r.Right = areaLeft + GetWidth() - ScreenToDeviceX(GetRightMargin() + para.RightIndent, resolution);
  const TRPDrawLineInfo& d = *DrawItems[i];
  // The page starts with a continued part of this draw item. r.Top = 0 becomes -pageTop below, the
  // same canvas Y that PaintPageItem gives that part, and the box spans the part's height.
  if (i == firstDrawNo && part >= 0) {
    r.Top = 0;
    r.Bottom = static_cast<const TRPMultiDrawItemInfo&>(d).PartsList.Part(part)->Height;
  } else {
    r.Top = d.Top;
    r.Bottom = DecorationBottom(i, lastDrawNo);
  }
  // Grown over the paragraph's following draw items on the page.
  for (int32_t j = i + 1; j <= lastDrawNo; ++j) {
    const TRPDrawLineInfo& next = *DrawItems[j];
    if (next.ItemNo != DrawItems[j - 1]->ItemNo && StartsParagraph(next.ItemNo)) break;
    r.Top = std::min(r.Top, next.Top);
    r.Bottom = std::max(r.Bottom, DecorationBottom(j, lastDrawNo));
  }
  // Document Y to canvas Y, as the draw items are placed.
  r.Top -= pageTop;
  r.Bottom -= pageTop;
  TRect back = r;
  // Only the background rectangle is adjusted; the border is drawn on the unadjusted r.
  para.Background.PrepareRectOnDevice(back, resolution);
  GoOnOrEndTheStep(style.DrawParaBack(canvas, paraNo, back, true, GetColorMode(), this));
  para.Border.DrawOnDevice(r, canvas, resolution, GetColorMode());
}

void TCustomPrintableRPData::PaintPageText(TCanvas& canvas, int32_t i, int32_t pageTop, int32_t areaLeft,
                                           const TRPResolution& resolution, bool preview, bool correction) {
  TRPStyle& style = *GetStyleSheet();
  const TRPDrawLineInfo& d = *DrawItems[i];
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const int32_t textStyle = GetItemStyle(d.ItemNo);
  const TFontInfo& font = *style.TextStyles()[textStyle];
  const TRPBiDiMode biDi = GetDrawItemBiDiMode(i);
  // Colour and then font of the text style are applied to the canvas before anything is drawn.
  GoOnOrEndTheStep(style.ApplyStyleColor(canvas, textStyle, TRPTextDrawStates{}, true, GetColorMode(), this));
  GoOnOrEndTheStep(style.ApplyStyle(canvas, textStyle, biDi, Control().UsesStylePixelsPerInch(), this));
  // Character spacing is set only when neither the font nor the draw item has a bidi mode.
  if (font.BiDiMode == rpbdUnspecified && biDi == rpbdUnspecified && font.CharSpacing != 0)
    SetTextCharacterExtra(canvas.Handle(), ScreenToDeviceX(font.CharSpacing, resolution));
  const int32_t left = d.Left + areaLeft, top = d.Top - pageTop;
  // Lives until the function returns, so it covers both the background and the text drawing below.
  const TRPTextSurroundingsScope around(&canvas, *this, d.ItemNo, d.Offs - 1, d.Length, JoinedStretchOf(i));
  if (style.OnDrawTextBack)
    GoOnOrEndTheStep(style.DrawTextBack(canvas, d.ItemNo, textStyle, this, left, top, d.Width, d.Height, {}));
  AnsiString shown;
  DrawItems.GetSubString(i, *this, shown);
  // Where the line wraps after the draw item, its last soft hyphen is drawn as a hyphen
  // (formatting widened the draw item for it).
  shown = PrepareDisplayText(shown, item.ItemOptions, font.StyleEx.Contains(rpfsAllCaps), IsLineWrappedAfter(i), false,
                             false);
  // x is moved by TextShift and pulled back by JustifyExtra, which DrawStyleText also receives.
  // The top moves down by FallbackAscent and the height shrinks by the same amount.
  GoOnOrEndTheStep(style.DrawStyleText(shown, canvas, d.ItemNo, d.Offs, textStyle, this, d.JustifyExtra,
                                       left + d.TextShift - d.JustifyExtra, top + d.FallbackAscent, d.Width,
                                       d.Height - d.FallbackAscent, TRPTextDrawStates{}, true, preview && correction,
                                       GetColorMode(), biDi));
}

void TCustomPrintableRPData::PaintPageItem(TCanvas& canvas, int32_t i, int32_t part, int32_t firstDrawNo,
                                           int32_t pageTop, int32_t areaLeft, const TRPResolution& resolution,
                                           bool preview, bool correction) {
  TRPStyle& style = *GetStyleSheet();
  TRPDrawLineInfo& d = *DrawItems[i];
  TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  // A continued part (part > 0, or part 0 of the first draw item) starts at the area top, canvas Y
  // -pageTop. Otherwise the draw item's own Y is used, including part 0 of a page's last draw
  // item.
  CurrentY = part > 0 || (part == 0 && i == firstDrawNo) ? -pageTop : d.Top - pageTop;
  // The right edge of the drawing area, inside the right margin, in device pixels.
  const int32_t areaRight = GetWidth() + areaLeft - ScreenToDeviceX(GetRightMargin(), resolution);
  auto* printable = dynamic_cast<IRPPrintableItem*>(&item);
  if (item.GetBoolValueEx(rpibqxPrintAsBitmap, &style)) {
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(&item)) {
      PaintPagePicture(canvas, *picture, d, part, areaLeft, resolution, preview);
      return;
    }
    // Items that are neither IRPPrintableItem nor a model bitmap item draw nothing on the bitmap
    // path.
    if (!printable && !IsModelBitmapItem(item)) return;
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    // A part is its height on the page converted back to screen pixels; a whole item uses its
    // image height.
    const int32_t height =
        part >= 0 ? DeviceToScreenY(static_cast<TRPMultiDrawItemInfo&>(d).PartsList.Part(part)->Height, resolution)
                  : item.GetImageHeight(&style);
    const int32_t width =
        item.GetBoolValue(rpibqWholeLine)
            ? DeviceToScreenX(GetWidth() - ScreenToDeviceX(GetRightMargin(), resolution) - d.Left, resolution)
            : item.GetImageWidth(&style);
    bitmap.SetSize(width, height);
    // The bitmap first gets what lies under the item, at its place in the area in screen pixels,
    // inside its border.
    FillItemBackground(DeviceToScreenX(d.Left, resolution) + item.GetBorderWidth(),
                       DeviceToScreenY(CurrentY - GetAreaTop(), resolution) + item.GetBorderHeight(), false, -1,
                       resolution, bitmap);
    // An item that prints itself fills the bitmap; the model items go through
    // PrintModelItemToBitmap. Only a true result draws it.
    if (printable ? printable->PrintToBitmap(bitmap, preview, GetColorMode(), part, d, *this)
                  : PrintModelItemToBitmap(item, bitmap, part, d, GetColorMode(), &style, *this))
      DrawGraphicOnDevice(canvas, d.Left + areaLeft + ScreenToDeviceX(item.GetBorderWidth(), resolution),
                          CurrentY + ScreenToDeviceY(item.GetBorderHeight(), resolution), false, bitmap, resolution, -1,
                          -1);
  } else if (const auto* brk = dynamic_cast<const TRPBreakItemInfo*>(&item)) {
    // A break spans from the item to the area's right edge.
    brk->Print(canvas, d.Left + areaLeft, areaRight, CurrentY, resolution, GetColorMode(), style);
  } else if (const auto* tab = dynamic_cast<const TRPTabItemInfo*>(&item)) {
    tab->DrawTab(canvas, d.Left + areaLeft, CurrentY, d.Width, d.Height, style, TRPTextDrawStates{}, true,
                 GetColorMode(), GetParaBiDiMode(item.ParaNo) == rpbdRightToLeft, this);
  } else if (printable) {
    // The third argument is the area's right edge for a whole-line item, else its left edge.
    printable->Print(canvas, d.Left + areaLeft, CurrentY, item.GetBoolValue(rpibqWholeLine) ? areaRight : areaLeft,
                     *this, GetColorMode(), part, d, resolution, preview, correction);
  } else {
    // The result is ignored; items that are not picture or marker leave the page unchanged here.
    PrintModelItem(item, canvas, d.Left + areaLeft, CurrentY, GetColorMode(), &style, resolution);
  }
}

void TCustomPrintableRPData::PaintPagePicture(TCanvas& canvas, const TRPGraphicItemInfo& picture,
                                              const TRPDrawLineInfo& d, int32_t part, int32_t areaLeft,
                                              const TRPResolution& resolution, bool preview) {
  TRPStyle& style = *GetStyleSheet();
  // The picture at its shown size on the canvas (device pixels); of a picture split over
  // pages, the page shows the rows of its part, which starts at `top`.
  const int32_t left = d.Left + areaLeft + ScreenToDeviceX(picture.GetBorderWidth(), resolution);
  // CurrentY was set by PaintPageItem just before this call.
  const int32_t top = CurrentY + ScreenToDeviceY(picture.GetBorderHeight(), resolution);
  TRect whole = Bounds(left, top, ScreenToDeviceX(picture.GetImageWidth(&style), resolution),
                       ScreenToDeviceY(picture.GetImageHeight(&style), resolution));
  TRect onPage = whole;
  if (part >= 0) {
    const TRPMultiDrawItemPart& shown = *static_cast<const TRPMultiDrawItemInfo&>(d).PartsList.Part(part);
    // For a split picture the full picture moves up by the part's image top. The part's first row
    // then lands at `top`, and onPage keeps only the part's height.
    OffsetRect(&whole, 0, -ScreenToDeviceY(shown.GetImageTop(), resolution));
    onPage.Bottom = top + shown.Height;
  }
  // Only what the canvas shows of it is drawn, into a bitmap of that window.
  HDC dc = canvas.Handle();
  TRect window;
  // The page rectangle is clipped to the device clip in logical units; a picture wholly outside it
  // draws nothing.
  if (!IntersectRect(&window, onPage, dc->ToLogical(dc->DeviceClip()))) return;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(window.Width(), window.Height());
  // From here the picture rectangle is relative to the window bitmap, whose (0, 0) is window's
  // top-left.
  OffsetRect(&whole, -window.Left, -window.Top);
  // What lies under the window, unless the picture hides it all.
  if (!picture.PrintCoversItsBox(preview))
    FillPictureWindow(bitmap, picture, d,
                      Rect(window.Left - left, window.Top - top, window.Right - left, window.Bottom - top), resolution);
  picture.PrintPicture(*bitmap.Canvas(), whole, preview);
  // Changing/Changed bracket the drawing made straight on the DC handle.
  canvas.Changing();
  DrawBitmapAsDIB(dc, window.Left, window.Top, bitmap, bitmap.Height(), bitmap.Width());
  canvas.Changed();
}

// Filled at the screen's resolution over the screen pixels that cover the window: straight
// into it where those are its own pixels (a page at the screen's resolution), else into a
// bitmap of them stretched onto it.
void TCustomPrintableRPData::FillPictureWindow(TBitmap& window, const TRPGraphicItemInfo& picture,
                                               const TRPDrawLineInfo& d, const TRect& inPicture,
                                               const TRPResolution& resolution) {
  // The background is rendered in screen pixels, so the window is widened to whole screen pixels.
  const TRect below = ScreenPixelsCovering(inPicture, resolution);
  // Screen position of those pixels in the area: the draw item's left and the area-relative Y,
  // inside the border.
  const int32_t x = DeviceToScreenX(d.Left, resolution) + picture.GetBorderWidth() + below.Left;
  const int32_t y = DeviceToScreenY(CurrentY - GetAreaTop(), resolution) + picture.GetBorderHeight() + below.Top;
  // Those screen pixels mapped back to device pixels, relative to the window. Rounding outward can
  // start them before 0 or end them past the window's size.
  const TRect onWindow = Rect(ScreenToDeviceX(below.Left, resolution) - inPicture.Left,
                              ScreenToDeviceY(below.Top, resolution) - inPicture.Top,
                              ScreenToDeviceX(below.Right, resolution) - inPicture.Left,
                              ScreenToDeviceY(below.Bottom, resolution) - inPicture.Top);
  // At equal resolutions (e.g. 96 and 96) below equals inPicture and onWindow is the whole window,
  // so the window is filled directly.
  if (onWindow == Rect(0, 0, window.Width(), window.Height()) && below.Width() == window.Width() &&
      below.Height() == window.Height())
    return FillItemBackground(x, y, false, -1, resolution, window);
  TBitmap background;
  background.SetPixelFormat(pf24bit);
  background.SetSize(below.Width(), below.Height());
  FillItemBackground(x, y, false, -1, resolution, background);
  // The screen-resolution fill is stretched onto the window, its rounded-out edges falling outside
  // it.
  window.Canvas()->StretchDraw(onWindow, &background);
}

void TCustomPrintableRPData::FillItemBackground(int32_t x, int32_t y, bool useOffsets, int32_t itemBackground,
                                                const TRPResolution& resolution, TBitmap& bitmap) {
  // With useOffsets, (x, y) is taken relative to the current draw item's place in the area.
  if (useOffsets && CurrentDrawItem) {
    x += DeviceToScreenX(CurrentDrawItem->Left, resolution);
    y += DeviceToScreenY(CurrentY - GetAreaTop(), resolution);
  }
  // The fill below comes first, so the item's own background is painted over it.
  FillBelowItem(x, y, resolution, bitmap);
  FillCurrentItemBackground(x, y, itemBackground, resolution, bitmap);
}

TColor TCustomPrintableRPData::CurrentParaColor() const {
  return CurrentDrawItem ? GetParaStyle(CurrentDrawItem->ItemNo).Background.Color : static_cast<TColor>(clNone);
}

void TCustomPrintableRPData::FillBelowItem(int32_t x, int32_t y, const TRPResolution&, TBitmap& bitmap) {
  const TColor paraColor = CurrentParaColor();
  TCanvas& target = *bitmap.Canvas();
  const TRect all{0, 0, bitmap.Width(), bitmap.Height()};
  // With no paragraph colour, the rendered page background is copied from the same spot (x, y).
  // FPageBackground only exists when the background has a picture.
  if (paraColor == clNone && FPageBackground) {
    target.CopyRect(all, FPageBackground->Canvas(), Bounds(x, y, bitmap.Width(), bitmap.Height()));
  } else {
    // Fallback order: paragraph colour, then the document colour, then white.
    TColor color = paraColor != clNone ? paraColor : GetColor();
    if (color == clNone) color = clWhite;
    target.Brush().SetStyle(bsSolid);
    target.Brush().SetColor(color);
    target.FillRect(all);
  }
}

void TCustomPrintableRPData::FillCurrentItemBackground(int32_t x, int32_t y, int32_t itemBackground,
                                                       const TRPResolution& resolution, TBitmap& bitmap) {
  // 0 asks for no item background, and outside painting there is no draw item to align to.
  if (itemBackground == 0 || !CurrentDrawItem) return;
  TCanvas& target = *bitmap.Canvas();
  const TRect all{0, 0, bitmap.Width(), bitmap.Height()};
  auto* item = dynamic_cast<IRPPrintableItem*>(GetItem(CurrentDrawItem->ItemNo));
  // Only items that print themselves have a background of their own to draw.
  if (!item) return;
  // The draw item's box relative to (x, y), in the bitmap's screen pixels.
  const TRect area = Bounds(
      DeviceToScreenX(CurrentDrawItem->Left, resolution) - x, DeviceToScreenY(CurrentY - GetAreaTop(), resolution) - y,
      DeviceToScreenX(CurrentDrawItem->Width, resolution), DeviceToScreenY(CurrentDrawItem->Height, resolution));
  item->DrawBackground(target, all, itemBackground, GetColorMode(), area);
}

void TCustomPrintableRPData::DrawPage(int32_t pageNo, TCanvas& canvas, bool preview, bool correction) {
  CurrentPageNo = pageNo;
  // Runs on normal return and when an exception leaves, so no rendered background or draw item
  // pointer outlives the page.
  const TScopeExit clearPaintingState([this] {
    FPageBackground.reset();
    CurrentDrawItem = nullptr;
  });
  TRPStyle* style = GetStyleSheet();
  if (!style) throw ERichPaneError("Style of printable TRichPane component is not assigned");
  const TRPResolution resolution = GetResolutions(canvas);
  // GetPageDrawItems overwrites these; part -1 means the first draw item is shown whole.
  int32_t firstDrawNo = 0, part = -1, lastDrawNo = -1;
  GetPageDrawItems(pageNo, firstDrawNo, part, lastDrawNo);
  // Not const: after a continued first part it is replaced by GetPageTopForPart.
  int32_t pageTop = GetPageTop(pageNo);
  const int32_t areaLeft = GetAreaLeft(pageNo);
  canvas.Brush().SetStyle(bsClear);
  PaintPageBackground(canvas, pageNo, resolution, preview, correction);
  // Walks are kept for the canvas handle while this object lives, which is to the end of the page.
  const TKeepWalksBefore keptWalks(canvas.Handle());  // the page's text is drawn piece after piece
  for (int32_t i = firstDrawNo; i <= lastDrawNo; ++i) {
    TRPDrawLineInfo& d = *DrawItems[i];
    CurrentDrawItem = &d;
    TCustomRPItemInfo& item = *GetItem(d.ItemNo);
    const auto* multi = dynamic_cast<const TRPMultiDrawItemInfo*>(&d);
    // The page's last draw item, when split and not also the first, shows its part 0.
    if (i == lastDrawNo && lastDrawNo != firstDrawNo && multi && multi->PartsList.Count() > 0) part = 0;
    // The first draw item always opens decoration, even mid-paragraph, so a continued paragraph is
    // still boxed.
    const bool paraStart = i == firstDrawNo || (d.ItemNo != DrawItems[i - 1]->ItemNo && StartsParagraph(d.ItemNo));
    // Breaks get no paragraph background or border.
    if (paraStart && item.StyleNo != rpkindBreak)
      PaintParagraphDecoration(canvas, i, firstDrawNo, lastDrawNo, part, pageTop, areaLeft, resolution);
    if (item.GetBoolValueEx(rpibqxJump, style))
      DoDrawHyperlink(GetSourceRPData(), d.ItemNo, Bounds(d.Left + areaLeft, d.Top - pageTop, d.Width, d.Height));
    // Only where the item starts, and not on a page that begins with a later part (part > 0).
    if (item.Checkpoint && IsItemStartDrawItem(i) && part <= 0) {
      // Same canvas Y rule as PaintPageItem.
      CurrentY = part == 0 && i == firstDrawNo ? -pageTop : d.Top - pageTop;
      DoDrawCheckpoint(GetSourceRPData(), d.ItemNo, d.Left + areaLeft, CurrentY);
      // The handler is told of every checkpoint; drawing it also needs rpoShowCheckpoints.
      if ((GetOptions() & rpoShowCheckpoints) != 0)
        GoOnOrEndTheStep(style->DrawCheckpoint(canvas, d.Left + areaLeft, CurrentY, areaLeft, GetWidth(), this,
                                               d.ItemNo, 0, item.Checkpoint->RaiseEvent, nullptr));
    }
    // Text draw items take the text path and leave part and pageTop as they are.
    if (IsTextItem(d.ItemNo)) {
      PaintPageText(canvas, i, pageTop, areaLeft, resolution, preview, correction);
      continue;
    }
    PaintPageItem(canvas, i, part, firstDrawNo, pageTop, areaLeft, resolution, preview, correction);
    // After the split draw item is painted, later draw items are whole (part -1). If it was the
    // first, later ones use the second page top.
    if (part != -1) {
      if (i == firstDrawNo) pageTop = GetPageTopForPart(pageNo);
      part = -1;
    }
  }
  // Called once all draw items are painted, still inside the scope of the painting state.
  AfterPageContents(canvas, pageNo, preview);
}
