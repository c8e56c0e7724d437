// The widget of a list box: an item view of its own over the list's lines, all of one
// size (TListBoxLines: the widest line's width, the tallest line's height).
//
// Because every line has that size, line r stands at r times the line height: drawing,
// hit testing, scrolling to a line and sizing the scroll bars are arithmetic on the row,
// and a line added, removed or rewritten costs the view the same however many lines the
// list holds. Only the lines in sight are read and drawn. (A Qt list view lays all its
// lines out again after each line added, and a list kept by a batch's log paid for all
// its earlier lines at each new one.)
//
// The view scrolls by lines up and down, the top line staying the top line when the line
// height changes, and by pixels sideways, to the end of the widest line. Its lines are laid
// in the view's direction (a right-to-left one starts them at the right edge). Scrolling to the
// current line moves the view up or down only: a list scrolled sideways to read a long
// line stays so while lines come.
//
// While the view has the focus, the current line (the one the keys act on) is drawn with
// a focus frame, also where the list draws no highlight; without a current line the first
// line is framed, and a list without lines draws the frame where its first line would
// stand.
#pragma once

#include <QAbstractItemView>
#include <functional>
#include <map>

#include "platform/gui/QtListLines.h"

class TCustomListBox;
class TListItemDelegate;

class TListBoxWidget : public QAbstractItemView {
public:
  TListBoxWidget(const TCustomListBox& listBox, QWidget* parent);

  TListBoxLines& Lines() { return *FLines; }
  // What the view's lines have cost so far.
  const TListWork& Work() const { return FWork; }
  // The size every line is shown at; the line height is never 0.
  QSize LineSize() const;
  // The line shown at the top.
  int TopRow() const;

  // Selects or deselects a line together with the others selected so, at the next turn
  // of the event loop or before the view takes an event or has lines inserted or removed.
  // Qt's selection costs a step for every run already selected: scattered lines selected
  // one by one would cost the square of their number, together they cost their number.
  void SelectLineLater(int row, bool selected);

  // Told of the user's changes; not while the widget's signals are blocked.
  std::function<void(int row)> OnCurrentRowChanged;
  std::function<void()> OnSelectionChanged;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;

protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int first, int last) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
  QSize MeasureLine(const QModelIndex& line) const;
  // The lines that fit whole in the viewport; at least 1.
  int RowsInSight() const;
  // The row at a height of the viewport, before the first line or past the last too.
  int RowAtY(int y) const;
  // Lines came or went from `first` on: a new line size lays every line out again,
  // otherwise the lines from `first` down are drawn again.
  void ShowLineChanges(int first);
  void ApplyPendingSelection();
  void PaintFocusWithoutLine();

  TListWork FWork;
  // Lines to select (true) or deselect, by row. Before the children the constructor
  // makes: their coming is an event.
  std::map<int, bool> FPendingSelection;
  TListItemDelegate* FDelegate;
  TListBoxLines* FLines;
  // The line size the lines were last laid out at.
  QSize FLaidOutSize;
};
