// The lines of a list box, as Qt's item views read them: each line's text and colour, and
// the size its text needs, measured once when the line comes or its text changes.
//
// Every line is shown at one size: the width of the widest line and the height of the
// tallest. Both are kept by count, so that when the last line of that width or height
// goes the next one down takes over, and a list whose tall line (a name in Myanmar or
// Tibetan letters) is removed gets its plain lines' height back.
//
// A line inserted or removed moves only the lines after it in the storage; removing many
// runs at once rebuilds the storage in one pass and tells the views once (a reset),
// instead of moving the tail of the list once a run.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// What Qt's views made a list's lines cost, counted so that tests bound it by work.
struct TListWork {
  // The view laid its lines out (sized its scroll range to them).
  int64_t LayoutPasses = 0;
  // A line's data was asked, one count a role (to measure it, draw it, search the lines).
  int64_t DataReads = 0;
  // A line was put in another place of the storage (a line moved up or down when others
  // were inserted or removed before it, or placed when the lines were rebuilt).
  int64_t LinesMoved = 0;
};

// One line as the list box hands it over.
struct TShownLine {
  QString Text;
  // Invalid: the view's own text colour.
  QColor Color;
};

// Consecutive lines.
struct TLineRun {
  int32_t First;
  int32_t Count;
};

class TListBoxLines : public QAbstractListModel {
public:
  // What the line at an index needs on screen, asked once for each line that comes or
  // changes and for every line when the view's font or style changes.
  using TMeasure = std::function<QSize(const QModelIndex& line)>;

  // The counters go on `work`, which outlives the model.
  TListBoxLines(TListWork& work, TMeasure measure, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The text (display role) and the colour (foreground role) of a line.
  QVariant data(const QModelIndex& index, int role) const override;

  // Every line replaced at once (a reset).
  void Assign(std::vector<TShownLine> lines);
  void Insert(int32_t row, TShownLine line);
  void Remove(int32_t row);
  void Replace(int32_t row, TShownLine line);
  // Removes the runs (in order, apart from each other) in one pass and one reset.
  void RemoveRuns(const std::vector<TLineRun>& runs);
  // Measures every line again.
  void MeasureAll();

  // The widest width and the tallest height of the lines; 0 x 0 without lines.
  QSize LineExtent() const;

private:
  struct TStoredLine {
    TShownLine Shown;
    QSize Size;
  };
  void Measure(int32_t row);
  void Forget(const TStoredLine& line);

  TListWork& FWork;
  TMeasure FMeasure;
  std::vector<TStoredLine> FLines;
  // How many lines have each width, and each height.
  std::map<int, int32_t> FLinesByWidth;
  std::map<int, int32_t> FLinesByHeight;
};
