#include "richtext/layout/view/RPProgramGate.h"

#include <utility>

#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RPControlData.h"
#include "richtext/layout/view/RichPane.h"

namespace {

// A closed control (being destroyed, or an editor in place that was closed) asks nothing:
// the style sheet's events of its painting and layout do not run, and its steps (the
// closing itself, the destruction) go on.
bool AskThroughTheView(TCustomRPData* data, const TRPEventCall& call) {
  TRPScroller* control = data ? TRPProgramGate::ControlOf(*data) : nullptr;
  if (control && (control->Closed() || control->RootControl().Closed())) return true;
  return TRPProgramGate::AskFor(data, call);
}

// The code below the view asks through this gate from the start.
const bool DoorOpened = (OpenTheGateDoor(&AskThroughTheView), true);

}  // namespace

bool TRPProgramGate::RunHandler(TRPScroller& root, const TRPEventCall& call) {
  try {
    call.Run();
    return true;
  } catch (const ERPStepEnded&) {
    return false;
  } catch (...) {
    if (!root.FRaisedInCall) root.FRaisedInCall = std::current_exception();
    return false;
  }
}

template <typename Watched>
bool TRPProgramGate::AskWatching(TRPScroller& control, const TRPEventCall& call, Watched watched) {
  if (!call.Assigned()) return true;
  TRPScroller& root = control.RootControl();
  if (control.Closed() || root.Closed()) return false;
  const uint64_t before = watched(root);
  bool returned = false;
  RunAsCall(control, [&] { returned = RunHandler(root, call); });
  return returned && !control.Closed() && watched(root) == before;
}

bool TRPProgramGate::Ask(TRPScroller& control, const TRPEventCall& call) {
  return AskWatching(control, call, [](TRPScroller& root) { return root.DocumentChanges(); });
}

bool TRPProgramGate::AskFindingThePlaceAgain(TRPScroller& control, const TRPEventCall& call) {
  return AskWatching(control, call, [](TRPScroller&) { return uint64_t{0}; });
}

bool TRPProgramGate::AskKeepingTheItems(TRPScroller& control, const TCustomRPData& items, const TRPEventCall& call) {
  // A closed control's document is only retired (kept until the calls end): still there.
  return AskWatching(control, call, [&items](TRPScroller&) { return items.ItemChanges(); });
}

void TRPProgramGate::Tell(TRPScroller& control, TRPEventCall call) {
  if (!call.Assigned()) return;
  TRPScroller& root = control.RootControl();
  if (root.Closed()) return;
  if (root.CallsInProgress() > 0) {
    root.FToldAfterCall.push_back(TRPScroller::TTold{control.FLives, std::move(call)});
    return;
  }
  RunAsCall(control, [&] { RunHandler(root, call); });
}

void TRPProgramGate::TellNow(TRPScroller& control, const TRPEventCall& call) {
  TRPScroller& root = control.RootControl();
  if (!call.Assigned() || control.Closed() || root.Closed()) return;
  RunAsCall(control, [&] { RunHandler(root, call); });
}

TRPScroller* TRPProgramGate::ControlOf(TCustomRPData& data) {
  for (TCustomRPData* at = &data; at; at = at->GetParentData())
    if (auto* pane = dynamic_cast<TRichPaneRPData*>(at)) return &pane->Control();
  return nullptr;
}

bool TRPProgramGate::AskFor(TCustomRPData* data, const TRPEventCall& call) {
  if (!call.Assigned()) return true;
  TRPScroller* control = data ? ControlOf(*data) : nullptr;
  if (!control) {
    call.Run();
    return true;
  }
  return Ask(*control, call);
}

void TRPProgramGate::TellFor(TCustomRPData* data, TRPEventCall call) {
  if (!call.Assigned()) return;
  // Told for the root control, which outlives the editors in place the data may lie in
  // (the call names none of them).
  TRPScroller* control = data ? ControlOf(*data) : nullptr;
  if (control)
    Tell(control->RootControl(), std::move(call));
  else
    call.Run();
}

// --- The root control's side -------------------------------------------------------------------

void TRPScroller::TellTheProgram() {
  for (;;) {
    OutermostCallDone();
    if (FToldAfterCall.empty()) break;
    while (!FToldAfterCall.empty() && !Closed()) {
      const TTold told = std::move(FToldAfterCall.front());
      FToldAfterCall.pop_front();
      if (told.ControlLives.lock()) TRPProgramGate::RunHandler(*this, told.Call);
    }
    if (Closed()) FToldAfterCall.clear();
  }
  if (FRaisedInCall) std::rethrow_exception(std::exchange(FRaisedInCall, nullptr));
}

void TRPScroller::CallsGone() {
  FToldAfterCall.clear();
  FRaisedInCall = nullptr;
  if (FKeptForCalls.empty()) return;
  // Freed from the event loop: the code that made the outermost call (a program's own call
  // on a table, outside any call) may still hold what a handler freed.
  if (!FHost) {
    FreeKeptForCalls();
    return;
  }
  FHost->PostCall([this, lives = std::weak_ptr<bool>(FLives)] {
    if (lives.lock() && FCallsInProgress == 0) FreeKeptForCalls();
  });
}

void TRPScroller::FreeKeptForCalls() {
  // Taken out first: freeing an object may keep others.
  while (!FKeptForCalls.empty()) {
    std::vector<std::unique_ptr<TObject>> freed = std::move(FKeptForCalls);
    FKeptForCalls.clear();
  }
}
