/*
 * Tracks the write in progress through a thread-local pointer that the constructor sets and the
 * destructor restores, and through a stack of left-out counts whose bottom entry belongs to the
 * document.
 */
#include "richtext/model/RPFTextFormMeasure.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Format.h"
#include "richtext/model/RPException.h"

namespace {
thread_local TRPFTextFormMeasure* ActiveMeasure = nullptr;
}

TRPFTextFormMeasure::TRPFTextFormMeasure(int64_t maxBytes)
    : FMaxBytes(std::max<int64_t>(maxBytes, 0)), FLeftOut{0}, FPrevious(ActiveMeasure) {
  assert(!FPrevious);
  ActiveMeasure = this;
}

TRPFTextFormMeasure::~TRPFTextFormMeasure() { ActiveMeasure = FPrevious; }

TRPFTextFormMeasure* TRPFTextFormMeasure::Active() noexcept { return ActiveMeasure; }

void TRPFTextFormMeasure::BeginBody() { FLeftOut.push_back(0); }

void TRPFTextFormMeasure::EndBody(int64_t bodyBytes) {
  assert(FLeftOut.size() > 1);
  // Each count stays within the bound (LeaveOut), so doubling cannot overflow.
  const int64_t body = bodyBytes + FLeftOut.back();
  FLeftOut.pop_back();
  if (body > FMaxBytes) TooLarge();
  // A body written in 10 bytes whose tables left out 30 counts 40, so its line's digits add 80 to
  // the level around it.
  LeaveOut(2 * body);
}

int64_t TRPFTextFormMeasure::Finish(int64_t writtenBytes) {
  assert(FLeftOut.size() == 1);
  const int64_t total = writtenBytes + FLeftOut.front();
  if (total > FMaxBytes) TooLarge();
  return total;
}

void TRPFTextFormMeasure::LeaveOut(int64_t bytes) {
  int64_t& level = FLeftOut.back();
  // Compared against the room left rather than summed, so level never passes FMaxBytes and the
  // addition never overflows.
  if (bytes > FMaxBytes - level) TooLarge();
  level += bytes;
}

void TRPFTextFormMeasure::TooLarge() const { throw ERichPaneError(Format(errRPTextFormTooLarge, {FMaxBytes})); }
