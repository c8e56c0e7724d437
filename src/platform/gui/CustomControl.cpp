// A window control that draws itself: the buffer of its client area and what is kept
// before its widget exists.
#include "platform/gui/CustomControl.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Bitmap.h"

namespace {

// The bytes of a 24-bit pixel.
constexpr int32_t PixelBytes = 3;

// Gives the bounding rectangle of both. An empty side is skipped, so an empty FInvalid of
// {0,0,0,0} joined with {5,5,8,8} gives {5,5,8,8} rather than {0,0,8,8}.
TRect Union(const TRect& a, const TRect& b) {
  if (IsRectEmpty(a)) return b;
  if (IsRectEmpty(b)) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

TRect Intersection(const TRect& a, const TRect& b) {
  TRect r;
  IntersectRect(&r, a, b);
  return r;
}

}  // namespace

// The buffer is 24-bit, matching the PixelBytes arithmetic in ScrollWindow, and the canvas draws
// straight into it.
TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FBuffer(std::make_unique<TBitmap>()), FCanvas(std::make_unique<TCanvas>(FBuffer.get())) {
  FBuffer->SetPixelFormat(pf24bit);
}

TCustomControl::~TCustomControl() {
  // The widget reads the buffer while it goes.
  DestroyHandle();
}

// The border belongs to the widget, so a change takes effect by re-creating the widget when it
// exists.
void TCustomControl::SetBorderSingle(bool value) {
  if (value == FBorderSingle) return;
  FBorderSingle = value;
  RecreateWnd();
}

void TCustomControl::Paint(const TRect&) {}

// A unit given at once here counts as used, so GiveInput's answer is dropped.
void TCustomControl::HoldInput(TInput input) { GiveInput(input); }

// GiveTo runs inside RunEvent; when it throws and RunEvent passes the exception on to the
// application, used stays false.
bool TCustomControl::GiveInput(TInput& input) {
  bool used = false;
  RunEvent([&] { used = input.GiveTo(*this); });
  return used;
}

// Negative sizes become 0. An unchanged size keeps the marked part, while a new size marks the
// whole buffer.
void TCustomControl::ResizeBuffer(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FBuffer->Width() && height == FBuffer->Height()) return;
  FBuffer->SetSize(width, height);
  FInvalid = TRect{0, 0, width, height};
}

// The rectangle is clipped to the buffer first, so nothing outside it is ever marked.
void TCustomControl::InvalidateRect(const TRect& rect) {
  const TRect client{0, 0, FBuffer->Width(), FBuffer->Height()};
  FInvalid = Union(FInvalid, Intersection(rect, client));
  ShowBuffer();
}

void TCustomControl::PaintInvalid(const TRect& rect) {
  const TRect part = Intersection(FInvalid, rect);
  if (IsRectEmpty(part)) return;
  // The rest of the marked part is painted later.
  if (part == FInvalid) FInvalid = TRect{0, 0, 0, 0};
  // The flag is cleared before the exception goes on, so a throwing Paint does not leave it set.
  FPainting = true;
  try {
    Paint(part);
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
}

void TCustomControl::ScrollWindow(int32_t dx, int32_t dy) {
  const int32_t width = FBuffer->Width(), height = FBuffer->Height();
  if (width == 0 || height == 0 || (dx == 0 && dy == 0)) return;
  // A shift as wide or tall as the buffer keeps no pixel, so everything is marked instead.
  if (std::abs(dx) >= width || std::abs(dy) >= height) {
    InvalidateRect(TRect{0, 0, width, height});
    return;
  }
  // Rows move in the order that reads each row before it is overwritten.
  const int32_t rowBytes = (width - std::abs(dx)) * PixelBytes;
  // With width 10 and dx 3, each row copies 7 pixels (21 bytes) from pixel 0 to pixel 3. With dx
  // -3, it copies from pixel 3 to pixel 0.
  const int32_t from = dx < 0 ? -dx : 0, to = dx > 0 ? dx : 0;
  for (int32_t i = 0; i < height - std::abs(dy); ++i) {
    // With height 10 and dy 2, y runs from 7 down to 0, so row 7 goes to row 9 before row 9 is
    // read.
    const int32_t y = dy > 0 ? height - 1 - dy - i : -dy + i;
    std::memmove(FBuffer->ScanLine(y + dy) + to * PixelBytes, FBuffer->ScanLine(y) + from * PixelBytes,
                 static_cast<size_t>(rowBytes));
  }
  // The marked part moves along with its pixels.
  if (!IsRectEmpty(FInvalid))
    FInvalid = TRect{FInvalid.Left + dx, FInvalid.Top + dy, FInvalid.Right + dx, FInvalid.Bottom + dy};
  // With width 10, dx 3 uncovers columns 0 to 3 and dx -3 uncovers columns 7 to 10.
  const TRect uncoveredX = dx > 0 ? TRect{0, 0, dx, height} : TRect{width + dx, 0, width, height};
  const TRect uncoveredY = dy > 0 ? TRect{0, 0, width, dy} : TRect{0, height + dy, width, height};
  if (dx != 0) InvalidateRect(uncoveredX);
  if (dy != 0) InvalidateRect(uncoveredY);
  ShowBuffer();
}

void TCustomControl::SetScrollBar(TScrollBarKind kind, int32_t min, int32_t max, int32_t page, int32_t pos,
                                  bool visible, bool disableNoScroll) {
  // The state is stored whether or not the widget exists, and it is shown once the widget does.
  FBars[kind] = TScrollBarState{min, max, page, pos, visible, disableNoScroll};
  ShowScrollBar(kind);
}

void TCustomControl::SetCursor(TCursor cursor) {
  if (cursor == FCursor) return;
  FCursor = cursor;
  ShowCursor();
}
