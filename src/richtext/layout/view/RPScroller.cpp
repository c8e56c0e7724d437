// Scroll positions and commands of a rich view.
#include "richtext/layout/view/RPScroller.h"

#include <algorithm>
#include <optional>

#include "platform/base/Numbers.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/model/RPItemInfo.h"

namespace {

// Clamps pos to 0 .. max - page, the lower bound winning when the document is shorter than a page:
// max 100, page 30 turns 90 into 70 and -5 into 0, while max 20, page 30 gives 0 for any pos.
int32_t ClampPosition(int32_t pos, int32_t max, int32_t page) { return std::max(0, std::min(pos, max - page)); }

// The bound for an embedded window's Top; its Tag keeps the unclamped position.
constexpr int32_t EmbeddedLimit = 10000;

// Where a scroll command moves a position; none for a thumb drag while not tracking.
std::optional<int32_t> CommandTarget(TRPScrollCode code, int32_t pos, int32_t line, int32_t page, int32_t max,
                                     int32_t thumb, bool tracking) {
  // The target is not clamped here: the ScrollTo methods clamp it, so rpscEnd's max ends at max -
  // page and a line back from 0 stays at 0.
  switch (code) {
    case rpscLineBack:
      return pos - line;
    case rpscLineForward:
      return pos + line;
    case rpscPageBack:
      return pos - page;
    case rpscPageForward:
      return pos + page;
    case rpscThumbTrack:
      // Without Tracking a drag moves nothing, and the view jumps once rpscThumbPosition comes
      // with the released thumb.
      return tracking ? std::optional<int32_t>(thumb) : std::nullopt;
    case rpscThumbPosition:
      return thumb;
    case rpscStart:
      return 0;
    case rpscEnd:
      return max;
  }
  return std::nullopt;
}

}  // namespace

TRPScroller::TRPScroller(TComponent* owner) : TComponent(owner) {}

TRPScroller::~TRPScroller() = default;

TRPScroller& TRPScroller::RootControl() {
  TRPScroller* control = this;
  while (TRPScroller* host = control->InplaceHostControl()) control = host;
  return *control;
}

bool TRPScroller::Closed() const { return (ComponentState() & csDestroying) != 0; }

void TRPScroller::KeepItemUntilCallsEnd(std::unique_ptr<TCustomRPItemInfo> item) {
  // The item leaves its document before it is held, then it is freed together with everything else
  // kept for the calls.
  item->LeftDocument();
  FKeptForCalls.push_back(std::move(item));
}

void TRPScroller::KeepUntilCallsEnd(std::unique_ptr<TObject> object) { FKeptForCalls.push_back(std::move(object)); }

void TRPScroller::SetBounds(int32_t width, int32_t height) {
  // A single border takes one pixel on every side of the client area.
  const int32_t border = BorderStyle == bsSingle ? 2 : 0;
  FWidth = width;
  FHeight = height;
  FClientWidth = std::max(width - border, 0);
  FClientHeight = std::max(height - border, 0);
}

void TRPScroller::SetVScrollVisible(bool value) {
  FVScrollVisible = value;
  // Setting the vertical bar redoes the horizontal range only while the component loads;
  // SetHScrollVisible always redoes it.
  UpdateScrollBars(FDocWidth, FDocHeightUnits, (ComponentState() & csLoading) != 0);
}

void TRPScroller::SetHScrollVisible(bool value) {
  FHScrollVisible = value;
  UpdateScrollBars(FDocWidth, FDocHeightUnits, true);
}

void TRPScroller::UpdateScrollBars(int32_t width, int32_t heightUnits, bool updateHorizontal) {
  // A call that arrives while the bars are being set returns at once; the flag is cleared before
  // OnResize is told, so a resize handler may set the bars again.
  if (FUpdatingBars) return;
  FUpdatingBars = true;
  FDocWidth = width;
  FDocHeightUnits = heightUnits;
  if (updateHorizontal) {
    FHMax = width;
    FHPage = FClientWidth;
    FHPos = ClampPosition(FHPos, width, FClientWidth);
    if (FHost) FHost->SetScrollBar(rpsbHorizontal, FHMax, FHPage, FHPos, FHScrollVisible);
  }
  FVMax = heightUnits;
  // The vertical page is in units, not pixels: 400 client pixels at a small step of 10 give a page
  // of 40, so a height of 1000 units scrolls through 0 .. 960.
  FVPage = FClientHeight / FVSmallStep;
  FVPos = ClampPosition(FVPos, heightUnits, FVPage);
  if (FHost) FHost->SetScrollBar(rpsbVertical, FVMax, FVPage, FVPos, FVScrollVisible);
  FUpdatingBars = false;
  TRPProgramGate::Tell(*this, TRPEventCall::Told(OnResize, this));
}

void TRPScroller::VScrollTo(int32_t pos, bool redraw) {
  const int32_t old = FVPos;
  FVPos = ClampPosition(pos, FVMax, FVPage);
  if (FVPos == old) return;
  // Units back to pixels for shifting: from 10 to 13 at a step of 10 gives dy = -30, moving the
  // content 30 pixels up.
  const int32_t dy = (old - FVPos) * FVSmallStep;
  if (FHost && FVScrollVisible) FHost->SetScrollBar(rpsbVertical, FVMax, FVPage, FVPos, true);
  if (redraw && FHost) {
    // With FullRedraw the whole window is invalidated instead of the shown pixels being shifted.
    if (FullRedraw)
      FHost->Invalidate();
    else
      FHost->ScrollContent(0, dy);
  }
  // Embedded windows move even without redraw, so they stay aligned with the position.
  MoveEmbeddedWindows(0, dy);
  DoVScrolled();
}

void TRPScroller::HScrollTo(int32_t pos) {
  const int32_t old = FHPos;
  FHPos = ClampPosition(pos, FHMax, FHPage);
  if (FHPos == old) return;
  // Horizontal positions are already pixels, so the difference is the shift.
  const int32_t dx = old - FHPos;
  if (FHost) {
    if (FHScrollVisible) FHost->SetScrollBar(rpsbHorizontal, FHMax, FHPage, FHPos, true);
    if (FullRedraw)
      FHost->Invalidate();
    else
      FHost->ScrollContent(dx, 0);
  }
  MoveEmbeddedWindows(dx, 0);
  DoHScrolled();
}

void TRPScroller::MoveEmbeddedWindows(int32_t dx, int32_t dy) {
  for (TRPEmbeddedWindow* window : EmbeddedWindows) {
    // Tag accumulates the true position, so a window scrolled past the limit comes back exactly:
    // Tag 9990 plus 50 shows Top 10000, and minus 50 returns it to 9990.
    window->Tag += dy;
    window->Top = std::clamp(window->Tag, -EmbeddedLimit, EmbeddedLimit);
    window->Left += dx;
    if (window->MovedHook) window->MovedHook(*window);
  }
}

void TRPScroller::DoVScrolled() { TRPProgramGate::Tell(*this, TRPEventCall::Told(OnVScrolled, this)); }

void TRPScroller::DoHScrolled() { TRPProgramGate::Tell(*this, TRPEventCall::Told(OnHScrolled, this)); }

void TRPScroller::VScrollCommand(TRPScrollCode code, int32_t thumb) {
  // Vertically a line is LineStep units and a page is the client height in units.
  if (const auto pos = CommandTarget(code, FVPos, LineStep, FClientHeight / FVSmallStep, FVMax, thumb, Tracking))
    VScrollTo(*pos, true);
}

void TRPScroller::HScrollCommand(TRPScrollCode code, int32_t thumb) {
  // Horizontally a line is LineStep small steps in pixels (step 10, LineStep 1: 10 pixels) and a
  // page is the client width.
  if (const auto pos = CommandTarget(code, FHPos, FVSmallStep * LineStep, FClientWidth, FHMax, thumb, Tracking))
    HScrollTo(*pos);
}

bool TRPScroller::MouseWheel(int32_t notches, int32_t wheelLines) {
  // A WheelStep of 0 leaves the wheel unhandled.
  if (WheelStep == 0) return false;
  // A negative wheelLines scrolls a page per notch; otherwise WheelStep is scaled by wheelLines /
  // 3 and rounded: WheelStep 2 with 6 lines gives 4 units per notch.
  const int32_t perNotch =
      wheelLines < 0 ? FClientHeight / FVSmallStep : static_cast<int32_t>(Round(WheelStep * wheelLines / 3.0));
  VScrollTo(FVPos + notches * perNotch, true);
  return true;
}

bool TRPScroller::ScrollKeyDown(uint16_t key, TShiftState) {
  struct TScrollKey {
    uint16_t Key;
    bool Vertical;
    TRPScrollCode Code;
  };
  static constexpr TScrollKey Keys[] = {
      {VK_PRIOR, true, rpscPageBack}, {VK_NEXT, true, rpscPageForward},   {VK_HOME, true, rpscStart},
      {VK_END, true, rpscEnd},        {VK_UP, true, rpscLineBack},        {VK_DOWN, true, rpscLineForward},
      {VK_LEFT, false, rpscLineBack}, {VK_RIGHT, false, rpscLineForward},
  };
  if (!KeyboardScroll) return false;
  for (const TScrollKey& k : Keys) {
    if (k.Key != key) continue;
    if (k.Vertical)
      VScrollCommand(k.Code, 0);
    else
      HScrollCommand(k.Code, 0);
    // True even when the position was already at its end and nothing moved.
    return true;
  }
  return false;
}

void TRPScroller::SetInplaceEditorOwner(TRPScroller* editor, TCustomRPItemInfo* ownerItem) {
  // The old editor is freed through its owner item first; the second test detaches it only if
  // freeing left it registered.
  if (FInplaceEditor && FInplaceEditor != editor) DestroyInplaceEditor();
  if (FInplaceEditor && FInplaceEditor != editor) ClearInplaceEditorOwner(FInplaceEditor);
  FInplaceEditor = editor;
  FInplaceOwnerItem = ownerItem;
}

void TRPScroller::ClearInplaceEditorOwner(TRPScroller* editor) {
  if (!editor || editor != FInplaceEditor) return;
  // An editor being destroyed is not asked to deselect.
  if ((editor->ComponentState() & csDestroying) == 0) editor->DeselectForInplaceEditor();
  TCustomRPItemInfo* ownerItem = FInplaceOwnerItem;
  // The registration is cleared before the owner item hears of it, so the item sees a control with
  // no editor in place.
  FInplaceEditor = nullptr;
  FInplaceOwnerItem = nullptr;
  // An owner item that does not implement IRPInplaceEditorOwner is not told.
  if (auto* owner = dynamic_cast<IRPInplaceEditorOwner*>(ownerItem)) owner->InplaceEditorCleared(*editor);
}

void TRPScroller::DestroyInplaceEditor() {
  TRPScroller* editor = FInplaceEditor;
  if (!editor) return;
  // An editor registered without an owner item belongs to whoever registered it: it is
  // only forgotten.
  if (auto* owner = dynamic_cast<IRPInplaceEditorOwner*>(FInplaceOwnerItem))
    owner->FreeInplaceEditor(*editor);
  else
    FInplaceEditor = nullptr;
}

bool TRPScroller::IsFocusedDeep() const {
  // Recurses down the chain of editors in place.
  if (FHost && FHost->Focused()) return true;
  return FInplaceEditor && FInplaceEditor->IsFocusedDeep();
}

void TRPScroller::SetUseXPThemes(bool value) {
  FUseXPThemes = value;
  // Closed first because CreateThemeHandle does nothing while a handle is open.
  CloseThemeHandle();
  CreateThemeHandle();
  if (FHost) FHost->Invalidate();
}

void TRPScroller::CreateThemeHandle() {
  // If any condition fails, FTheme stays null and the border is drawn plain.
  if (FTheme || !FUseXPThemes || !RPThemesActive() || !RPThemes().OpenThemeData) return;
  FTheme = RPThemes().OpenThemeData(FHost, u"Edit");
}

void TRPScroller::CloseThemeHandle() {
  if (!FTheme) return;
  // The handle is dropped even when the close function is not bound.
  if (RPThemes().CloseThemeData) RPThemes().CloseThemeData(FTheme);
  FTheme = nullptr;
}
