#include "richtext/layout/view/RPCallScope.h"

#include "richtext/layout/view/RPScroller.h"
#include "richtext/model/RPGateDoor.h"

TRPCallScope::TRPCallScope(TRPScroller& control) {
  for (TRPScroller* c = &control; c; c = c->InplaceHostControl()) {
    ++c->FCallsInProgress;
    FCounted.push_back(c);
  }
}

TRPCallScope::~TRPCallScope() {
  for (TRPScroller* c : FCounted)
    if (--c->FCallsInProgress == 0) {
      c->CallsGone();
      c->CallsEnded();
    }
}

void TRPCallScope::WorkDone() const {
  TRPScroller& root = *FCounted.back();
  if (root.FCallsInProgress == 1) root.TellTheProgram();
}

void RunAsCall(TRPScroller& control, const std::function<void()>& work) {
  const TRPCallScope call(control);
  try {
    work();
  } catch (const ERPStepEnded&) {
    // A step the program's answer ended: the outermost call on the root control is where
    // every step begins, and it ends there quietly; an inner call ends with its caller.
    if (control.RootControl().CallsInProgress() > 1) throw;
  } catch (...) {
    // The work's exception goes on; one a handler raised meanwhile gives way to it.
    try {
      call.WorkDone();
    } catch (...) {
    }
    throw;
  }
  call.WorkDone();
}
