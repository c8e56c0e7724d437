/*
 * Implements device contexts: the state every drawing and text call reads, the pixel-less contexts
 * handed out by ScreenDC and CreateCompatibleDC, and the setters and getters over that state.
 * Memory contexts are owned by a map keyed by their own address, so DeleteDC frees one by lookup.
 * Each setter returns the value it replaces. SaveDC copies the whole state onto a stack that
 * RestoreDC pops back into place. The clip is stored in device pixels, converted through the
 * origins when a call narrows it, so later origin changes do not move it.
 */
#include "platform/graphics/DeviceContext.h"

#include <unordered_map>
#include <utility>

#include "platform/graphics/Bitmap.h"

namespace {

// A function-local static, so the map exists on first use by CreateCompatibleDC or DeleteDC.
std::unordered_map<TDeviceContext*, std::unique_ptr<TDeviceContext>>& MemoryContexts() {
  static std::unordered_map<TDeviceContext*, std::unique_ptr<TDeviceContext>> contexts;
  return contexts;
}

}  // namespace

// Stock objects fill all three slots from the start, so SelectedFont, SelectedPen and
// SelectedBrush always have an object to cast.
TDeviceContext::TDeviceContext(TBitmap* bitmap) : FBitmap(bitmap) {
  State.Font = SharedGdiObject(GetStockObject(DEFAULT_GUI_FONT));
  State.Pen = SharedGdiObject(GetStockObject(BLACK_PEN));
  State.Brush = SharedGdiObject(GetStockObject(WHITE_BRUSH));
}

// The casts hold because SelectObject only stores an object of the matching kind in each slot.
TFontObject& TDeviceContext::SelectedFont() const { return static_cast<TFontObject&>(*State.Font); }
const TPenObject& TDeviceContext::SelectedPen() const { return static_cast<const TPenObject&>(*State.Pen); }
const TBrushObject& TDeviceContext::SelectedBrush() const { return static_cast<const TBrushObject&>(*State.Brush); }

TRect TDeviceContext::DeviceClip() const {
  if (!FBitmap) return TRect{};
  TRect bounds{0, 0, FBitmap->Width(), FBitmap->Height()};
  if (State.Clip) IntersectRect(&bounds, bounds, *State.Clip);
  return bounds;
}

// Not in the memory-context map, so DeleteDC on it returns false and it lives for the whole
// process.
HDC ScreenDC() {
  static TDeviceContext screen;
  return &screen;
}

HDC CreateCompatibleDC(HDC) {
  auto context = std::make_unique<TDeviceContext>();
  HDC dc = context.get();
  MemoryContexts().emplace(dc, std::move(context));
  return dc;
}

// False for ScreenDC or any handle CreateCompatibleDC did not return.
bool DeleteDC(HDC dc) { return MemoryContexts().erase(dc) > 0; }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !IsGdiObject(object)) return nullptr;
  std::shared_ptr<TGdiObject>* slot = nullptr;
  // The object's dynamic type chooses the slot; any other kind leaves slot null and selects
  // nothing.
  if (dynamic_cast<TFontObject*>(object))
    slot = &dc->State.Font;
  else if (dynamic_cast<TPenObject*>(object))
    slot = &dc->State.Pen;
  else if (dynamic_cast<TBrushObject*>(object))
    slot = &dc->State.Brush;
  if (!slot) return nullptr;
  // The raw handle is read before the slot's shared pointer is replaced and drops its reference.
  HGDIOBJ previous = slot->get();
  *slot = SharedGdiObject(object);
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) { return std::exchange(dc->State.TextColor, color); }
COLORREF GetTextColor(HDC dc) { return dc->State.TextColor; }

COLORREF SetBkColor(HDC dc, COLORREF color) { return std::exchange(dc->State.BkColor, color); }
COLORREF GetBkColor(HDC dc) { return dc->State.BkColor; }

int32_t SetBkMode(HDC dc, int32_t mode) {
  // Any other mode is refused with 0 and leaves the state as it was.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(dc->State.BkMode, mode);
}
int32_t GetBkMode(HDC dc) { return dc->State.BkMode; }

uint32_t SetTextAlign(HDC dc, uint32_t align) { return std::exchange(dc->State.TextAlign, align); }
uint32_t GetTextAlign(HDC dc) { return dc->State.TextAlign; }

int32_t SetTextCharacterExtra(HDC dc, int32_t extra) { return std::exchange(dc->State.CharExtra, extra); }
int32_t GetTextCharacterExtra(HDC dc) { return dc->State.CharExtra; }

int32_t SetROP2(HDC dc, int32_t rop2) {
  // Only codes 1 to 16 are accepted; others return 0 and change nothing.
  if (rop2 < 1 || rop2 > 16) return 0;
  return std::exchange(dc->State.Rop2, rop2);
}
int32_t GetROP2(HDC dc) { return dc->State.Rop2; }

int32_t SaveDC(HDC dc) {
  dc->Saved.push_back(dc->State);
  return static_cast<int32_t>(dc->Saved.size());
}

bool RestoreDC(HDC dc, int32_t savedDC) {
  int32_t depth = static_cast<int32_t>(dc->Saved.size());
  // With depth 3, -1 gives target 3 (latest save, depth becomes 2) and 1 gives the first save with
  // the stack emptied; 0 or -4 give target 0 and fail.
  int32_t target = savedDC < 0 ? depth + savedDC + 1 : savedDC;
  if (target < 1 || target > depth) return false;
  // The state is copied out before resize destroys that entry.
  dc->State = dc->Saved[static_cast<size_t>(target - 1)];
  dc->Saved.resize(static_cast<size_t>(target - 1));
  return true;
}

bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, TPoint* previous) {
  if (previous) *previous = dc->State.ViewportOrg;
  dc->State.ViewportOrg = TPoint{x, y};
  return true;
}
bool GetViewportOrgEx(HDC dc, TPoint* point) {
  *point = dc->State.ViewportOrg;
  return true;
}
bool OffsetViewportOrgEx(HDC dc, int32_t dx, int32_t dy, TPoint* previous) {
  if (previous) *previous = dc->State.ViewportOrg;
  dc->State.ViewportOrg.X += dx;
  dc->State.ViewportOrg.Y += dy;
  return true;
}
bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, TPoint* previous) {
  if (previous) *previous = dc->State.WindowOrg;
  dc->State.WindowOrg = TPoint{x, y};
  return true;
}
bool GetWindowOrgEx(HDC dc, TPoint* point) {
  *point = dc->State.WindowOrg;
  return true;
}

int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Uses the origins as they are now: window origin (10, 0) with viewport origin (0, 0) turns
  // logical {10, 0, 20, 5} into device {0, 0, 10, 5}.
  TRect clip = dc->ToDevice(TRect{left, top, right, bottom});
  // Without an earlier clip the rectangle itself becomes the clip, not cut to the bitmap; an empty
  // one is stored as the zero rectangle.
  if (dc->State.Clip)
    IntersectRect(&clip, clip, *dc->State.Clip);
  else if (IsRectEmpty(clip))
    clip = TRect{};
  dc->State.Clip = clip;
  return IsRectEmpty(clip) ? NULLREGION : SIMPLEREGION;
}

int32_t SelectClipRect(HDC dc, const TRect* deviceRect) {
  // Removing the clip lets drawing fall back to the bitmap's bounds.
  if (!deviceRect) {
    dc->State.Clip.reset();
    return SIMPLEREGION;
  }
  dc->State.Clip = *deviceRect;
  return IsRectEmpty(*deviceRect) ? NULLREGION : SIMPLEREGION;
}

int32_t GetClipBox(HDC dc, TRect* rect) {
  TRect device;
  if (dc->State.Clip)
    device = *dc->State.Clip;
  else if (dc->Bitmap())
    device = TRect{0, 0, dc->Bitmap()->Width(), dc->Bitmap()->Height()};
  *rect = dc->ToLogical(device);
  return IsRectEmpty(device) ? NULLREGION : SIMPLEREGION;
}

// dc may be null: the size queries then give 0, BITSPIXEL 24 and NUMCOLORS -1; an 8-bit bitmap
// gives NUMCOLORS 256.
int32_t GetDeviceCaps(HDC dc, int32_t index) {
  TBitmap* bitmap = dc ? dc->Bitmap() : nullptr;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return ScreenPixelsPerInch;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZRES:
      return bitmap ? bitmap->Width() : 0;
    case VERTRES:
      return bitmap ? bitmap->Height() : 0;
    case BITSPIXEL:
      return bitmap ? bitmap->BitsPerPixel() : 24;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return bitmap && bitmap->BitsPerPixel() <= 8 ? (1 << bitmap->BitsPerPixel()) : -1;
    case RASTERCAPS:
      return 0;
    case SIZEPALETTE:
      return 0;
    default:
      return 0;
  }
}
