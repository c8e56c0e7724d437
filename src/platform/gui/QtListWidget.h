// The widget of a list box: a Qt list whose lines all take one size, the height of a line
// and the width of the widest line.
//
// A Qt list that sizes its lines one by one measures every line again each time it lays
// itself out, and it lays itself out after every line added or removed: a list (a batch's
// log) then paid for all its earlier lines at each new one. Lines of one size are laid out
// without being measured; each line is measured once, when it comes or its text changes,
// and the widest width is kept by count, so that it shrinks again when the widest line
// goes. The list still scrolls sideways to the end of its widest line.
#pragma once

#include <QListWidget>
#include <map>
#include <unordered_map>

class QStyledItemDelegate;
class TCustomListBox;

class TListBoxWidget : public QListWidget {
public:
  TListBoxWidget(const TCustomListBox& listBox, QWidget* parent);

  // The width of the widest line, as the item delegate measures it; 0 for an empty list.
  int WidestLine() const { return FLinesByWidth.empty() ? 0 : FLinesByWidth.rbegin()->first; }

private:
  void MeasureLines(int first, int last);
  void ForgetLines(int first, int last);
  void ForgetLine(const QListWidgetItem* line);

  // The delegate this widget made, which measures the lines whatever delegate draws them.
  QStyledItemDelegate* FDelegate = nullptr;
  // Each line's measured width, and how many lines have each width.
  std::unordered_map<const QListWidgetItem*, int> FWidthOfLine;
  std::map<int, int> FLinesByWidth;
  // The context of the connections that measure the lines: it goes first, and with it
  // the connections, before the list's own destructor empties the list.
  QObject FMeasuring;
};
