// A call on a rich view control from outside it, while it runs: an event of the control's
// window, a call queued for it, an event its host hands on to it, a program's command. The
// control and each control it edits in place for (TRPScroller::InplaceHostControl, up to the
// root) count the call (TRPScroller::CallsInProgress) from the scope's start to its end.
//
// The rules it serves:
// - An editor in place (a table cell's editor: its window, its drag, its document, its own
//   editors in place and the undo records that name them) is never freed while a call on it
//   or inside it runs. Whoever closes such an editor then only detaches it, and frees it
//   once its count is back at 0 (TRPScroller::CallsEnded says when).
// - What a call did is told to the program once, when the outermost call on the root
//   control has done its work (RunAsCall, TRPScroller::OutermostCallDone), never in the
//   middle of the work: a handler may replace the document the work was using. Every call
//   into the program goes through one gate (RPProgramGate.h), which runs the handler as a
//   call of its own on the control whose step calls out.
// - Nothing a call may still hold is freed while it runs: an item its document frees
//   meanwhile (TCustomRPData::DisposeItem) is kept by the root control until the count of
//   calls is back at 0.
// - One call on the root control runs at a time: the user's input that reaches the root
//   control's windows while a call runs (through a loop of events the call runs, as a
//   program's handler does that keeps its window alive) waits until no call runs
//   (TRPScroller::CallsEnded; RPWindow.h of the screen), so that no event starts an edit
//   inside an edit.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

class TRPScroller;

class TRPCallScope {
public:
  explicit TRPCallScope(TRPScroller& control);
  // The counts go down, the innermost control's first; each control whose count reaches
  // 0 hears CallsEnded.
  ~TRPCallScope();
  TRPCallScope(const TRPCallScope&) = delete;
  TRPCallScope& operator=(const TRPCallScope&) = delete;

  // The call's work is done. When no other call on its root control runs, the program is
  // told what the call did (OutermostCallDone, then what the gate held back) while the call
  // still counts (so that what that closes only retires); what it raises, and an exception
  // a handler raised inside the call, go to the caller.
  void WorkDone() const;

private:
  // The control and its hosts as they were when the call began, innermost first: a
  // control that stops being a host meanwhile (closed, not freed) still counts the call.
  std::vector<TRPScroller*> FCounted;
};

// Runs work as a call on control; its root then hears that the work is done (WorkDone), also
// when work raises, before work's exception goes on (which then wins over one a handler
// raised).
void RunAsCall(TRPScroller& control, const std::function<void()>& work);

// The same for work with a result: its result, or a value-initialised one when the
// program's answer ended the step (ERPStepEnded, RPGateDoor.h) before work returned.
template <typename F>
auto ResultOfCall(TRPScroller& control, F&& work) {
  std::invoke_result_t<F&> result{};
  RunAsCall(control, [&] { result = work(); });
  return result;
}
