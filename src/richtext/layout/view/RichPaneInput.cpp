// The rich view control's input: what its window host hands on from the mouse, the
// keyboard, the focus and the timers, turned into the document's handling.
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPStyle.h"

namespace {

constexpr uint32_t ScrollTimerInterval = 100;
constexpr uint32_t SlowScrollTimerInterval = 300;

}  // namespace

// Without a host no timer is set, so a control that is not shown in a window never scrolls by
// itself.
void TCustomRichPane::StartScrollTimer(bool slow) {
  if (Host()) Host()->SetTimer(RPScrollTimerId, slow ? SlowScrollTimerInterval : ScrollTimerInterval);
}

void TCustomRichPane::StopScrollTimer() {
  if (Host()) Host()->KillTimer(RPScrollTimerId);
}

// Each input method runs its Do... handler inside RunAsCall, so the program hears of the handler's
// effects only after the handler has finished.
void TCustomRichPane::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  RunAsCall(*this, [&] { DoMouseDown(button, shift, x, y); });
}

void TCustomRichPane::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  RunAsCall(*this, [&] { DoMouseMove(shift, x, y); });
}

void TCustomRichPane::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  RunAsCall(*this, [&] { DoMouseUp(button, shift, x, y); });
}

void TCustomRichPane::DblClick() {
  RunAsCall(*this, [&] { DoDblClick(); });
}

bool TCustomRichPane::KeyDown(uint16_t key, TShiftState shift) {
  bool used = false;
  // The result is captured through the lambda because RunAsCall gives back nothing of its own
  // here.
  RunAsCall(*this, [&] { used = DoKeyDown(key, shift); });
  return used;
}

bool TCustomRichPane::KeyText(const WideString& text, TShiftState shift) {
  bool used = false;
  RunAsCall(*this, [&] { used = DoKeyText(text, shift); });
  return used;
}

void TCustomRichPane::KeyUp(uint16_t key, TShiftState shift) {
  RunAsCall(*this, [&] { DoKeyUp(key, shift); });
}

void TCustomRichPane::DoMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  FData->MouseDown(button, shift, x, y);
  // The second press of a double click carries ssDouble, so it starts no auto-scroll timer.
  if (button == mbLeft && (shift & ssDouble) == 0) StartScrollTimer(false);
}

void TCustomRichPane::DoMouseMove(TShiftState shift, int32_t x, int32_t y) {
  // The steps are recorded before the document sees the move, so the next timer tick scrolls
  // toward the pointer's latest position.
  RecordAutoScroll(x, y);
  FData->MouseMove(shift, x, y);
}

void TCustomRichPane::DoMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The timer stops before the document handles the release, so no later tick can extend a
  // selection that has already ended.
  if (button == mbLeft) StopScrollTimer();
  FData->MouseUp(button, shift, x, y);
}

void TCustomRichPane::DoDblClick() { FData->DblClick(); }

void TCustomRichPane::MouseLeave() { FData->MouseLeave(); }

void TCustomRichPane::GenerateMouseMove() {
  if (!Host()) return;
  const TPoint point = Host()->GetMousePos();
  // This goes through MouseMove rather than DoMouseMove, so a generated move runs as a call just
  // as a real move from the host does.
  MouseMove(Host()->GetShiftState(), point.X, point.Y);
}

void TCustomRichPane::TimerTick(uint32_t id) {
  // The animation timer and the scroll timer share this entry, and any other id is ignored.
  if (id == RPAnimationTimerId) {
    AnimationTick();
    return;
  }
  if (id != RPScrollTimerId) return;
  // Scrolling comes first, so the generated move extends the selection to where the mouse now lies
  // in the scrolled document.
  AutoScrollTick();
  GenerateMouseMove();
}

bool TCustomRichPane::IsCopyShortcut(uint16_t key, TShiftState shift) {
  // Only Ctrl and Alt are masked, so Shift is ignored: Ctrl+Shift+C copies, but Ctrl+Alt+C does
  // not.
  return (shift & (ssCtrl | ssAlt)) == ssCtrl && (key == 'C' || key == VK_INSERT);
}

bool TCustomRichPane::WantsTabs() const { return FData->TabNavigation != rptnNone; }

bool TCustomRichPane::DoKeyDown(uint16_t key, TShiftState shift) {
  // The shortcut of a shown smart popup button clicks it (before the keys scroll).
  if (IRPSmartPopupButton* button = FData->SmartPopupButton();
      button && FSmartPopupProperties && RPShortCutOf(key, shift) == FSmartPopupProperties->ShortCut()) {
    button->Click();
    return true;
  }
  // Scrolling keys are tried before copy, Tab and Enter; a key that ScrollKeyDown uses never
  // reaches the checks below.
  if (ScrollKeyDown(key, shift)) return true;
  if (IsCopyShortcut(key, shift)) {
    CopySelection();
    return true;
  }
  if (key == VK_TAB && (shift & ssAlt) == 0) {
    const bool ctrl = (shift & ssCtrl) != 0;
    const TRPTabNavigationType navigation = FData->TabNavigation;
    // With rptnTab, plain Tab navigates and Ctrl+Tab falls through to return false; with
    // rptnCtrlTab it is the other way round.
    if ((navigation == rptnTab && !ctrl) || (navigation == rptnCtrlTab && ctrl)) {
      const bool backward = (shift & ssShift) != 0;
      TCanvas* canvas = Host() ? Host()->WindowCanvas() : nullptr;
      // When the document has no further focusable item in that direction, the focus moves to the
      // host's next control; in either case the Tab counts as used.
      if (!FData->DoTabNavigation(backward, canvas) && Host()) Host()->FocusNextControl(backward);
      return true;
    }
  }
  if (key == VK_RETURN && FData->FocusedItemData && FData->FocusedItemNo >= 0) {
    FData->ExecuteFocusedItem();
    return true;
  }
  return false;
}

namespace {

// Whether the style sheet shows a selection of an unfocused view in other colours.
bool InactiveColorsDiffer(const TRPStyle* style) {
  return style && (style->InactiveSelColor != style->SelColor || style->InactiveSelTextColor != style->SelTextColor);
}

}  // namespace

void TCustomRichPane::FocusEnter(bool byKeyboard, bool backward) {
  if (byKeyboard && FData->TabNavigation != rptnNone) {
    TCanvas* canvas = Host() ? Host()->WindowCanvas() : nullptr;
    if (canvas && FData->IsFocusRectangleShown()) FData->DrawFocusRectangle(*canvas);
    FData->UnfocusItem();
    // A document without focusable items keeps the focus (its keys scroll it).
    FData->DoTabNavigation(backward, canvas);
  }
  // The view repaints only when the inactive selection colours differ, because otherwise the focus
  // change looks the same.
  if (InactiveColorsDiffer(FStyle)) Repaint();
}

void TCustomRichPane::FocusExit() {
  if (InactiveColorsDiffer(FStyle)) Repaint();
}

bool TCustomRichPane::CopySelection() {
  // The copy runs as a call, and its result is what the document's Copy returned.
  return ResultOfCall(*this, [this] { return FData->Copy(EffectiveColor(), FBackground.get()); });
}
