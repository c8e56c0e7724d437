// The window of a rich view on screen.
#include "richtext/screen/RPWindow.h"

#include "platform/base/ScopeExit.h"
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPThemes.h"
#include "richtext/screen/RPSmartPopupButton.h"

namespace {

// The rich view's scroll commands of the window's, in the order of TScrollCode.
constexpr TRPScrollCode ScrollCodes[] = {rpscLineBack,      rpscLineForward, rpscPageBack, rpscPageForward,
                                         rpscThumbPosition, rpscThumbTrack,  rpscStart,    rpscEnd};
static_assert(sizeof ScrollCodes / sizeof ScrollCodes[0] == scBottom + 1);

}  // namespace

void TRPClipboardSink::Open() {
  ::Clipboard().Open();
  ::Clipboard().Clear();
}

void TRPClipboardSink::Close() { ::Clipboard().Close(); }

TRPWindow::TRPWindow(TComponent* owner, TCustomRichPane& pane) : TCustomControl(owner), FPane(pane) {
  RPThemesStartup();
  SetBorderSingle(pane.BorderStyle == bsSingle);
  SetBounds(0, 0, pane.Width(), pane.Height());
  FPane.SetHost(this);
}

TRPWindow::~TRPWindow() {
  // The widget's last events (the focus leaving) still reach the control.
  DestroyHandle();
  if (FPane.Host() == this) FPane.SetHost(nullptr);
  RPThemesShutdown();
}

void TRPWindow::InitWidget() {
  TCustomControl::InitWidget();
  FPane.CreateThemeHandle();
}

void TRPWindow::SaveWidgetState() {
  FPane.CloseThemeHandle();
  TCustomControl::SaveWidgetState();
}

int32_t TRPWindow::DoDragDrop(const std::function<void(IRPClipboard&)>& fill, int32_t allowedEffects) {
  TRPWindow& root = RootWindow();
  if (root.FGiving) return DROPEFFECT_NONE;
  TRPDragDataSink sink;
  fill(sink);
  const int32_t loopCalls = root.FDragLoopCalls;
  root.FDragLoopCalls = RootControl().CallsInProgress();
  // A handler of the drop may free the editor and its windows.
  const TScopeExit restore([&root, alive = std::weak_ptr<bool>(root.FAlive), loopCalls] {
    if (alive.lock()) root.FDragLoopCalls = loopCalls;
  });
  return TCustomControl::DoDragDrop(sink.Data, allowedEffects);
}

// --- The user's input while calls run --------------------------------------------------------------

TRPScroller& TRPWindow::RootControl() const {
  TRPScroller* control = &FPane;
  while (TRPScroller* host = control->InplaceHostControl()) control = host;
  return *control;
}

TRPWindow& TRPWindow::RootWindow() const {
  auto* root = dynamic_cast<TRPWindow*>(RootControl().Host());
  return root ? *root : const_cast<TRPWindow&>(*this);
}

bool TRPWindow::InputWaits() const { return !RootWindow().FWaiting.empty() || RootControl().CallsInProgress() > 0; }

bool TRPWindow::RefusesDrags() const {
  const TRPWindow& root = RootWindow();
  return !root.FWaiting.empty() || RootControl().CallsInProgress() > root.FDragLoopCalls;
}

void TRPWindow::HoldInput(TInput input) {
  std::deque<TWaitingInput>& waiting = RootWindow().FWaiting;
  // A move stands for the move that waits just before it for this window: the moves made
  // while a program's handler waits keep one unit, not one each.
  if (input.Move && !waiting.empty() && waiting.back().Input.Move && waiting.back().Window == this &&
      waiting.back().WindowAlive.lock()) {
    waiting.back().Input = std::move(input);
    return;
  }
  waiting.push_back(TWaitingInput{FAlive, this, std::move(input)});
}

bool TRPWindow::GiveInput(TInput& input) { return GiveUnit(input, true); }

bool TRPWindow::GiveUnit(TInput& input, bool mayGoAgain) {
  TRPWindow& root = RootWindow();
  const std::weak_ptr<bool> rootAlive = root.FAlive;
  TUnitInHand inHand;
  inHand.Receiver = this;
  inHand.MayGoAgain = input.Keyboard && mayGoAgain;
  TUnitInHand* const outer = root.FInHand;
  root.FInHand = &inHand;
  bool used = false;
  {
    const TScopeExit restore([&root, &rootAlive, outer] {
      if (rootAlive.lock()) root.FInHand = outer;
    });
    used = TCustomControl::GiveInput(input);
  }
  if (!inHand.Again || !rootAlive.lock() || !inHand.AgainAlive.lock()) return used;
  root.FWaiting.push_front(TWaitingInput{inHand.AgainAlive, inHand.Again, std::move(input), true});
  root.CallsEnded();
  return true;
}

void TRPWindow::GiveInputAgainTo(TRPWindow& window) {
  TUnitInHand* inHand = RootWindow().FInHand;
  if (!inHand || inHand->Receiver != this || !inHand->MayGoAgain) return;
  inHand->Again = &window;
  inHand->AgainAlive = window.FAlive;
}

TRPWindow* TRPWindow::WindowWithTheKeys() const {
  for (TRPScroller* control = &RootControl(); control; control = control->GetInplaceEditor())
    if (auto* window = dynamic_cast<TRPWindow*>(control->Host()); window && window->Focused()) return window;
  return nullptr;
}

void TRPWindow::CallsEnded() {
  TRPWindow& root = RootWindow();
  if (root.FWaiting.empty() || root.FGiving || root.FGivingPosted || RootControl().CallsInProgress() > 0) return;
  root.FGivingPosted = true;
  root.PostCall([&root, alive = std::weak_ptr<bool>(root.FAlive)] {
    if (alive.lock()) root.GiveWaitingInput();
  });
}

void TRPWindow::GiveWaitingInput() {
  FGivingPosted = false;
  if (FWaiting.empty() || RootControl().CallsInProgress() > 0) return;
  const std::weak_ptr<bool> alive = FAlive;
  {
    FGiving = true;
    const TScopeExit given([this, alive] {
      if (alive.lock()) FGiving = false;
    });
    TWaitingInput waiting = std::move(FWaiting.front());
    FWaiting.pop_front();
    TRPWindow* window = waiting.WindowAlive.lock() && waiting.Window->Enabled() ? waiting.Window : nullptr;
    // Keys go where the keys go now: a press given before them may have moved the focus
    // (into the cell's editor it opened), as it would have before they came had it not waited.
    if (waiting.Input.Keyboard && !waiting.GivenAgain)
      if (TRPWindow* focused = WindowWithTheKeys()) window = focused;
    if (!window && waiting.Input.Keyboard) window = this;
    if (window) window->GiveUnit(waiting.Input, !waiting.GivenAgain);
  }
  // The next unit goes after what this one posted (a command that runs once its event is
  // done), as it would have had it come later.
  if (alive.lock()) CallsEnded();
}

std::unique_ptr<IRPSmartPopupButton> TRPWindow::CreateSmartPopupButton(TRPSmartPopupProperties& settings) {
  return std::make_unique<TRPSmartPopupButton>(*this, settings);
}

void TRPWindow::SetScrollBar(TRPScrollBarKind bar, int32_t max, int32_t page, int32_t position, bool visible) {
  TCustomControl::SetScrollBar(bar == rpsbVertical ? sbVertical : sbHorizontal, 0, max - 1, page, position, visible,
                               bar == rpsbVertical && FPane.VScrollDisableNoScroll);
}

void TRPWindow::RunEvent(const std::function<void()>& handler) {
  TCustomControl::RunEvent([&] { RunAsCall(FPane, handler); });
}

void TRPWindow::Paint(const TRect& clip) { FPane.Paint(Canvas(), clip); }

void TRPWindow::Resize() { FPane.ClientResized(ClientWidth(), ClientHeight()); }

void TRPWindow::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) FClickPending = (shift & ssDouble) == 0;
  FPane.MouseDown(button, shift, x, y);
}

void TRPWindow::MouseMove(TShiftState shift, int32_t x, int32_t y) { FPane.MouseMove(shift, x, y); }

void TRPWindow::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && FClickPending) {
    FClickPending = false;
    if (x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight()) Click();
  }
  FPane.MouseUp(button, shift, x, y);
}

void TRPWindow::DblClick() { FPane.DblClick(); }

void TRPWindow::MouseLeave() { FPane.MouseLeave(); }

bool TRPWindow::MouseWheel(TShiftState, int32_t notches) { return FPane.MouseWheel(notches, WheelScrollLines()); }

bool TRPWindow::KeyDown(uint16_t key, TShiftState shift) { return FPane.KeyDown(key, shift); }

bool TRPWindow::KeyText(const WideString& text, TShiftState shift) { return FPane.KeyText(text, shift); }

void TRPWindow::KeyUp(uint16_t key, TShiftState shift) { FPane.KeyUp(key, shift); }

void TRPWindow::DoEnter(TFocusArrival arrival) {
  FPane.FocusEnter(arrival == faTab || arrival == faBacktab, arrival == faBacktab);
}

void TRPWindow::DoExit() { FPane.FocusExit(); }

void TRPWindow::Timer(uint32_t id) { FPane.TimerTick(id); }

void TRPWindow::ScrollBarCommand(TScrollBarKind kind, TScrollCode code, int32_t thumbPos) {
  if (kind == sbVertical)
    FPane.VScrollCommand(ScrollCodes[code], thumbPos);
  else
    FPane.HScrollCommand(ScrollCodes[code], thumbPos);
}

bool TRPWindow::TakesTabs() const { return FPane.WantsTabs(); }
