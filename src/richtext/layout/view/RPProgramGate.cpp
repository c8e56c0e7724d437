#include "richtext/layout/view/RPProgramGate.h"

#include <utility>

#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RPControlData.h"
#include "richtext/layout/view/RichPane.h"

bool TRPProgramGate::RunHandler(TRPScroller& root, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    if (!root.FRaisedInCall) root.FRaisedInCall = std::current_exception();
    return false;
  }
}

bool TRPProgramGate::Ask(TRPScroller& control, const std::function<void()>& handler) {
  TRPScroller& root = control.RootControl();
  if (control.Closed() || root.Closed()) return false;
  const uint64_t replacements = root.DocumentReplacements();
  bool returned = false;
  RunAsCall(control, [&] { returned = RunHandler(root, handler); });
  return returned && !control.Closed() && root.DocumentReplacements() == replacements;
}

void TRPProgramGate::Tell(TRPScroller& control, std::function<void()> handler) {
  TRPScroller& root = control.RootControl();
  if (root.Closed()) return;
  if (root.CallsInProgress() > 0) {
    root.FToldAfterCall.push_back(TRPScroller::TTold{control.FLives, std::move(handler)});
    return;
  }
  RunAsCall(control, [&] { RunHandler(root, handler); });
}

TRPScroller* TRPProgramGate::ControlOf(TCustomRPData& data) {
  for (TCustomRPData* at = &data; at; at = at->GetParentData())
    if (auto* pane = dynamic_cast<TRichPaneRPData*>(at)) return &pane->Control();
  return nullptr;
}

bool TRPProgramGate::AskFor(TCustomRPData* data, const std::function<void()>& handler) {
  TRPScroller* control = data ? ControlOf(*data) : nullptr;
  if (!control) {
    handler();
    return true;
  }
  return Ask(*control, handler);
}

void TRPProgramGate::TellFor(TCustomRPData* data, std::function<void()> handler) {
  // Told for the root control, which outlives the editors in place the data may lie in
  // (the handler names none of them).
  TRPScroller* control = data ? ControlOf(*data) : nullptr;
  if (control)
    Tell(control->RootControl(), std::move(handler));
  else
    handler();
}

// --- The root control's side -------------------------------------------------------------------

void TRPScroller::TellTheProgram() {
  for (;;) {
    OutermostCallDone();
    if (FToldAfterCall.empty()) break;
    while (!FToldAfterCall.empty() && !Closed()) {
      const TTold told = std::move(FToldAfterCall.front());
      FToldAfterCall.pop_front();
      if (told.ControlLives.lock()) TRPProgramGate::RunHandler(*this, told.Handler);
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
