// The metafile player's life and its saved drawing states.
#include "platform/graphics/MetafilePlayer.h"

#include "platform/graphics/MetafileRecorder.h"
#include "platform/graphics/TextDraw.h"

// Each thread keeps its own tally, so players on different threads add to separate counts.
TMetafileWorkTally& ThisThreadMetafileWork() noexcept {
  thread_local TMetafileWorkTally tally;
  return tally;
}

TMetafileWorkTally MetafileWorkOnThisThread() noexcept { return ThisThreadMetafileWork(); }

// A unitsPerMm of zero or less falls back to 96 / 25.4, about 3.78 units per millimetre. The
// budget is bounded by the context's existing meter.
TMetafilePlayer::TMetafilePlayer(TDeviceContext& dc, const TXForm& output, double unitsPerMm,
                                 const TMetafileLimits& limits, int64_t metafileBytes)
    : FDc(dc),
      FOutput(output),
      FUnitsPerMm(unitsPerMm > 0 ? unitsPerMm : 96 / 25.4),
      FLimits(limits),
      FWork(BudgetForBytes(limits.PlayWorkAllowance, limits.PlayWorkPerByte, metafileBytes, limits.MaxPlayWork),
            dc.Meter) {
  FOuterMeter = FDc.Meter;
  // From here every pixel the context draws pays from this play's budget. The destructor puts the
  // outer meter back.
  FDc.Meter = &FWork;
  FSavedDc = ::SaveDC(&FDc);
  FBaseClip = FDc.State.Clip;
  State.Pen = TMfPen{PS_SOLID, 0, 0};
  State.Brush = TMfBrush{BS_SOLID, 0xFFFFFF, 0, nullptr};
}

TMetafilePlayer::~TMetafilePlayer() {
  ::RestoreDC(&FDc, FSavedDc);
  FDc.Meter = FOuterMeter;
  ThisThreadMetafileWork().PlayedWork += FWork.Done();
}

void TMetafilePlayer::SaveState() {
  // A save past MaxSavedStates is dropped and counted as skipped.
  if (static_cast<int32_t>(FSaved.size()) >= FLimits.MaxSavedStates) {
    ++Skipped;
    return;
  }
  FSaved.push_back(State);
}

void TMetafilePlayer::RestoreState(int32_t relative) {
  // Negative: that many levels back; positive: the state saved at that depth.
  const int64_t depth = static_cast<int64_t>(FSaved.size());
  // With three saved states, -1 targets index 2 and 1 targets index 0. The resize then drops the
  // restored state and every state above it.
  const int64_t target = relative < 0 ? depth + relative : int64_t{relative} - 1;
  if (target < 0 || target >= depth) {
    ++Skipped;
    return;
  }
  State = FSaved[static_cast<size_t>(target)];
  FSaved.resize(static_cast<size_t>(target));
  ApplyClip();
}

TMfState TMetafilePlayer::RecordedState() const {
  TMfState state = State;
  // A width of 0 stays 0 (one device pixel); width 2 at ScaleX 1.5 becomes 3.
  state.Pen.Width = State.Pen.Width <= 0 ? 0 : State.Pen.Width * ScaleX();
  state.Clip = FDc.State.Clip;
  return state;
}
