/*
 * One process-wide door, set by OpenTheGateDoor, answers bound calls; without it a bound call just
 * runs and counts as allowed.
 */
#include "richtext/model/RPGateDoor.h"

namespace {

TRPGateDoor TheDoor = nullptr;

}  // namespace

void OpenTheGateDoor(TRPGateDoor door) { TheDoor = door; }

bool AskThroughTheGate(TCustomRPData* data, const TRPEventCall& call) {
  if (!call.Assigned()) return true;
  if (TheDoor) return TheDoor(data, call);
  call.Run();
  return true;
}

void GoOnOrEndTheStep(bool answer) {
  if (!answer) throw ERPStepEnded();
}
