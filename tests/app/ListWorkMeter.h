// Counts the work of a list widget, so that tests bound what adding, removing and
// selecting lines costs by numbers instead of by time:
//   - lines measured: each time the widget's style sizes a line (what laying a line out
//     costs; a list that measures all its lines again at each new one shows here),
//   - selection calls: each selection made on its lines (a list that selects all its lines
//     again at each change shows here),
//   - line changes: each insertion or removal of a run of lines, and each reset.
// The widget keeps the meter's selection model after the meter has gone; its style comes
// back to the application's.
#pragma once

#include <cstdint>
#include <memory>

class QListWidget;
class TMeasureCountingStyle;
class TCountingSelectionModel;

class TListWorkMeter {
public:
  // Counts from here on.
  explicit TListWorkMeter(QListWidget& list);
  ~TListWorkMeter();
  TListWorkMeter(const TListWorkMeter&) = delete;
  TListWorkMeter& operator=(const TListWorkMeter&) = delete;

  int64_t LinesMeasured() const;
  int64_t SelectionCalls() const;
  int64_t LineChanges() const { return FLineChanges; }
  int64_t Work() const { return LinesMeasured() + SelectionCalls() + LineChanges(); }

private:
  QListWidget& FList;
  std::unique_ptr<TMeasureCountingStyle> FStyle;
  TCountingSelectionModel* FSelection;  // owned by the list
  int64_t FLineChanges = 0;
};
