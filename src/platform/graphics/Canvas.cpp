/*
 * Implements the canvas over a device context that draws into its bitmap. The font, pen and brush
 * each have a validity flag that their OnChange handlers clear. Handle selects whatever is stale
 * before returning the context, so drawing calls get the context through Handle. Each drawing call
 * is bracketed by Changing and Changed. Bitmaps are drawn pixel by pixel through DrawBitmapPart,
 * and other graphics draw themselves. TBitmap::Canvas is defined here too, where TCanvas is
 * complete.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CanvasBlit.h"
#include "platform/graphics/CanvasShapes.h"
#include "platform/graphics/TextDraw.h"
#include "platform/graphics/TextMetrics.h"

// The handlers capture this, which stays valid because the canvas cannot be copied. The flags
// start false, so the first Handle selects all three objects.
TCanvas::TCanvas(TBitmap* bitmap) : FBitmap(bitmap), FDc(std::make_unique<TDeviceContext>(bitmap)) {
  FFont.OnChange = [this] { FFontValid = false; };
  FPen.OnChange = [this] { FPenValid = false; };
  FBrush.OnChange = [this] { FBrushValid = false; };
}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() {
  HDC dc = FDc.get();
  // Each object brings the context state that goes with it: text colour with the font, raster
  // operation with the pen, and background colour and mode with the brush (opaque only for
  // bsSolid).
  if (!FFontValid) {
    SelectObject(dc, FFont.Handle());
    SetTextColor(dc, ColorToRGB(FFont.Color()));
    FFontValid = true;
  }
  if (!FPenValid) {
    SelectObject(dc, FPen.Handle());
    SetROP2(dc, FPen.Rop2());
    FPenValid = true;
  }
  if (!FBrushValid) {
    SelectObject(dc, FBrush.Handle());
    SetBkColor(dc, ColorToRGB(FBrush.Color()));
    SetBkMode(dc, FBrush.Style() == bsSolid ? OPAQUE : TRANSPARENT);
    FBrushValid = true;
  }
  return dc;
}

TCanvasOrientation TCanvas::CanvasOrientation() const noexcept {
  // Reads the context's state without Handle, so nothing is selected.
  return (FDc->State.TextAlign & TA_RTLREADING) ? coRightToLeft : coLeftToRight;
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(Handle(), &r);
  return r;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging();
}

void TCanvas::Changed() {
  if (OnChange) OnChange();
}

// Only moves the pen, so no change is notified.
void TCanvas::MoveTo(int32_t x, int32_t y) { MoveToEx(Handle(), x, y, nullptr); }

void TCanvas::LineTo(int32_t x, int32_t y) {
  Changing();
  ::LineTo(Handle(), x, y);
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Changing();
  ::Polyline(Handle(), points.data(), static_cast<int32_t>(points.size()));
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Changing();
  ::Polygon(Handle(), points.data(), static_cast<int32_t>(points.size()));
  Changed();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  ::Rectangle(Handle(), x1, y1, x2, y2);
  Changed();
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  ::Ellipse(Handle(), x1, y1, x2, y2);
  Changed();
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  HDC dc = Handle();
  ::FillRect(dc, &rect, FBrush.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  HDC dc = Handle();
  ::FrameRect(dc, &rect, FBrush.Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  Changing();
  ::DrawFocusRect(Handle(), &rect);
  Changed();
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic* graphic) {
  // Null and empty graphics are turned away before their size is read.
  if (!graphic || graphic->Empty()) return;
  StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic) {
  // Without a bitmap nothing is drawn, not even by graphics that draw themselves.
  if (!graphic || graphic->Empty() || !FBitmap) return;
  const TBitmap* source = dynamic_cast<const TBitmap*>(graphic);
  if (!source) {
    graphic->Draw(*this, rect);
    return;
  }
  DrawBitmapPart(rect, *source, Rect(0, 0, source->Width(), source->Height()));
}

void TCanvas::StretchDrawPart(const TRect& rect, const TGraphic* graphic, const TRect& source) {
  if (!graphic || graphic->Empty() || !FBitmap) return;
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic))
    DrawBitmapPart(rect, *bitmap, source);
  else
    graphic->DrawPart(*this, rect, source);
}

void TCanvas::DrawBitmapPart(const TRect& rect, const TBitmap& bitmap, const TRect& source) {
  Changing();
  std::optional<TColor> transparent;
  // Left empty for an opaque bitmap, so every pixel is drawn.
  if (bitmap.Transparent()) transparent = bitmap.TransparentColor();
  // Handle returns the canvas's own device context, passed on by reference.
  DrawBitmapPixels(*Handle(), rect, bitmap, source, transparent);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  // The source canvas's Handle is called as well, selecting its own objects.
  StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->Handle(), source.Left, source.Top,
             source.Width(), source.Height(), SRCCOPY);
  Changed();
}

void TCanvas::TextOut(int32_t x, int32_t y, const AnsiString& text) {
  Changing();
  HDC dc = Handle();
  // The width is measured before drawing, with the font that Handle has just selected. Example:
  // right to left with x 10 and width 40, the text is drawn at 51 and the pen is left at (91, y).
  const int32_t width = TextWidth(text);
  if (CanvasOrientation() == coRightToLeft) x += width + 1;
  ExtTextOutA(dc, x, y, FTextFlags, nullptr, text.data(), static_cast<uint32_t>(text.size()), nullptr);
  MoveTo(x + width, y);
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const AnsiString& text) {
  Changing();
  HDC dc = Handle();
  uint32_t options = ETO_CLIPPED | FTextFlags;
  // Every brush style but bsClear fills the rectangle behind the text.
  if (FBrush.Style() != bsClear) options |= ETO_OPAQUE;
  if (CanvasOrientation() == coRightToLeft) x += TextWidth(text) + 1;
  ExtTextOutA(dc, x, y, options, &rect, text.data(), static_cast<uint32_t>(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& text) {
  TSize size;
  // Goes through Handle so the canvas's current font is the one measured.
  GetTextExtentPoint32A(Handle(), text.data(), static_cast<int32_t>(text.size()), &size);
  return size;
}

// Defined where TCanvas is complete, so code that only declares TCanvas can own one through this
// deleter.
void TCanvasDeleter::operator()(TCanvas* canvas) const noexcept { std::default_delete<TCanvas>()(canvas); }

TCanvas* TBitmap::Canvas() {
  // Made on first request and owned by the bitmap; later calls return the same canvas.
  if (!FCanvas) FCanvas.reset(new TCanvas(this));
  return FCanvas.get();
}
