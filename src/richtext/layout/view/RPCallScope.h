// A call on a rich view control from outside it, while it runs: an event of the control's
// window, a call queued for it, an event its host hands on to it. The control and each
// control it edits in place for (TRPScroller::InplaceHostControl, up to the root) count
// the call (TRPScroller::CallsInProgress) from the scope's start to its end.
//
// The rule it serves: an editor in place (a table cell's editor: its window, its drag, its
// document, its own editors in place and the undo records that name them) is never freed
// while a call on it or inside it runs. Whoever closes such an editor then only detaches
// it, and frees it once its count is back at 0 (TRPScroller::CallsEnded says when).
#pragma once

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

private:
  // The control and its hosts as they were when the call began, innermost first: a
  // control that stops being a host meanwhile (closed, not freed) still counts the call.
  std::vector<TRPScroller*> FCounted;
};
