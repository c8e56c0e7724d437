#include "richtext/layout/view/RPCallScope.h"

#include "richtext/layout/view/RPScroller.h"

TRPCallScope::TRPCallScope(TRPScroller& control) {
  for (TRPScroller* c = &control; c; c = c->InplaceHostControl()) {
    ++c->FCallsInProgress;
    FCounted.push_back(c);
  }
}

TRPCallScope::~TRPCallScope() {
  for (TRPScroller* c : FCounted)
    if (--c->FCallsInProgress == 0) c->CallsEnded();
}
