// The window of a rich view on screen.
#include "richtext/screen/RPWindow.h"

#include <algorithm>
#include <vector>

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

// Every rich view's window that lives: the root windows of one form keep the input that
// waits in one order, whichever of them it came to.
std::vector<TRPWindow*>& LiveWindows() {
  static std::vector<TRPWindow*> windows;
  return windows;
}

// The form (or other window without a parent) that a control stands in.
const TControl& FormOf(const TControl& control) {
  const TControl* top = &control;
  while (top->Parent()) top = top->Parent();
  return *top;
}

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
  LiveWindows().push_back(this);
}

TRPWindow::~TRPWindow() {
  std::erase(LiveWindows(), this);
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

TRPWindow& TRPWindow::QueueHolder() const {
  TRPWindow& root = RootWindow();
  if (!root.FWaiting.empty()) return root;
  const TControl& form = FormOf(*this);
  for (TRPWindow* window : LiveWindows())
    if (!window->FWaiting.empty() && &FormOf(*window) == &form) return *window;
  return root;
}

bool TRPWindow::InputWaits() const {
  if (RootControl().CallsInProgress() > 0) return true;
  const TRPWindow& holder = QueueHolder();
  return !holder.FWaiting.empty() && (&holder == &RootWindow() || holder.HoldsBack(RootWindow()));
}

bool TRPWindow::HoldsBack(const TRPWindow& root) const {
  return std::any_of(FWaiting.begin(), FWaiting.end(), [&root](const TWaitingInput& waiting) {
    return waiting.Input.TakesFocus || (waiting.WindowAlive.lock() && &waiting.Window->RootWindow() == &root);
  });
}

void TRPWindow::KeepTheKeysWhereTheyGo() {
  TRPWindow* focused = WindowWithTheKeys();
  for (TWaitingInput& waiting : FWaiting) {
    if (waiting.Input.TakesFocus) break;
    if (!waiting.Input.Keyboard || waiting.KeepsItsWindow || !focused) continue;
    waiting.Window = focused;
    waiting.WindowAlive = focused->FAlive;
    waiting.KeepsItsWindow = true;
  }
}

bool TRPWindow::RefusesDrags() const {
  return !QueueHolder().FWaiting.empty() || RootControl().CallsInProgress() > RootWindow().FDragLoopCalls;
}

void TRPWindow::HoldInput(TInput input) {
  std::deque<TWaitingInput>& waiting = QueueHolder().FWaiting;
  // A move stands for the move that waits just before it for this window: the moves made
  // while a program's handler waits keep one unit, not one each.
  if (input.Move && !waiting.empty() && waiting.back().Input.Move && waiting.back().Window == this &&
      waiting.back().WindowAlive.lock()) {
    waiting.back().Input = std::move(input);
    return;
  }
  waiting.push_back(TWaitingInput{FAlive, this, std::move(input)});
}

bool TRPWindow::GiveInput(TInput& input) {
  // Given ahead of the input that waits for another root of the form (InputWaits): the keys
  // that wait there keep the window that has the keys now, which this unit may move.
  if (TRPWindow& holder = QueueHolder(); &holder != &RootWindow()) holder.KeepTheKeysWhereTheyGo();
  return GiveUnit(input, true);
}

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
  inHand.Again->QueueHolder().FWaiting.push_front(
      TWaitingInput{inHand.AgainAlive, inHand.Again, std::move(input), true});
  inHand.Again->CallsEnded();
  return true;
}

void TRPWindow::GiveInputAgainTo(TRPWindow& window) {
  TUnitInHand* inHand = RootWindow().FInHand;
  if (!inHand || inHand->Receiver != this || !inHand->MayGoAgain) return;
  inHand->Again = &window;
  inHand->AgainAlive = window.FAlive;
}

TRPWindow* TRPWindow::WindowWithTheKeys() const {
  const TControl& form = FormOf(*this);
  for (TRPWindow* window : LiveWindows())
    if (window->Focused() && &FormOf(*window) == &form) return window;
  return nullptr;
}

void TRPWindow::CallsEnded() {
  // The calls of another root of the form may have been what the input kept there waited for.
  TRPWindow& holder = QueueHolder();
  if (holder.FWaiting.empty() || holder.FGiving || holder.FGivingPosted || holder.RootControl().CallsInProgress() > 0)
    return;
  holder.FGivingPosted = true;
  holder.PostCall([&holder, alive = std::weak_ptr<bool>(holder.FAlive)] {
    if (alive.lock()) holder.GiveWaitingInput();
  });
}

TRPWindow* TRPWindow::WindowOfUnit(const TWaitingInput& waiting) {
  TRPWindow* window = waiting.WindowAlive.lock() && waiting.Window->Enabled() ? waiting.Window : nullptr;
  // Keys go where the keys go now: a press given before them may have moved the focus
  // (into the cell's editor it opened, or back from another editor of the form), as it
  // would have before they came had it not waited.
  if (waiting.Input.Keyboard && !waiting.GivenAgain && !waiting.KeepsItsWindow)
    if (TRPWindow* focused = WindowWithTheKeys()) window = focused;
  if (!window && waiting.Input.Keyboard) window = this;
  return window;
}

void TRPWindow::GiveWaitingInput() {
  FGivingPosted = false;
  if (FWaiting.empty() || RootControl().CallsInProgress() > 0) return;
  // A unit for another root of the form waits while a call runs there: that root's end of
  // its calls gives it on (CallsEnded).
  if (TRPWindow* window = WindowOfUnit(FWaiting.front()); window && window->RootControl().CallsInProgress() > 0) return;
  const std::weak_ptr<bool> alive = FAlive;
  {
    FGiving = true;
    const TScopeExit given([this, alive] {
      if (alive.lock()) FGiving = false;
    });
    TWaitingInput waiting = std::move(FWaiting.front());
    FWaiting.pop_front();
    if (TRPWindow* window = WindowOfUnit(waiting)) window->GiveUnit(waiting.Input, !waiting.GivenAgain);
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
