// Counts the work of a list box's widget, so that tests bound what adding, removing and
// selecting lines costs by numbers instead of by time:
//   - lines measured: each time the widget's style sizes a line (what laying a line out
//     costs; a list that measures all its lines again at each new one shows here),
//   - selection calls: each selection made on its lines (a list that selects all its lines
//     again at each change shows here),
//   - line changes: each insertion or removal of a run of lines, and each reset,
//   - lines rewritten: each line whose text or colour changed in place (counted apart, as
//     what a log's line costs is told per line added or rewritten),
//   - layout passes: each time the view lays its lines out,
//   - data reads: each time Qt asks a line's data (to measure, draw or search it; a view
//     that walks every line at each change shows here),
//   - lines moved: each line put in another place of the widget's storage (removing runs
//     one by one moves the tail once a run).
// The widget keeps the meter's selection model after the meter has gone; its style comes
// back to the application's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/QtListLines.h"

class TListBoxWidget;
class TMeasureCountingStyle;
class TCountingSelectionModel;

class TListWorkMeter {
public:
  // Counts from here on.
  explicit TListWorkMeter(TListBoxWidget& list);
  ~TListWorkMeter();
  TListWorkMeter(const TListWorkMeter&) = delete;
  TListWorkMeter& operator=(const TListWorkMeter&) = delete;

  int64_t LinesMeasured() const;
  int64_t SelectionCalls() const;
  int64_t LineChanges() const { return FLineChanges; }
  int64_t LinesAdded() const { return FLinesAdded; }
  int64_t LinesRewritten() const { return FLinesRewritten; }
  // The view's own counts since the meter began.
  TListWork ViewWork() const;
  int64_t Work() const;
  // Each count by its name, for a test's record.
  std::string Counts() const;

private:
  TListBoxWidget& FList;
  TListWork FViewWorkBefore;
  std::unique_ptr<TMeasureCountingStyle> FStyle;
  TCountingSelectionModel* FSelection;  // owned by the list
  int64_t FLineChanges = 0;
  int64_t FLinesAdded = 0;
  int64_t FLinesRewritten = 0;
};
