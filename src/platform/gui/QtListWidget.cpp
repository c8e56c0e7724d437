#include "platform/gui/QtListWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/gui/StdCtrls.h"

// Draws a list box's lines; without the list box's selection highlight the selected line
// looks like any other. Measures each line's own text, and answers every line the one
// size the view lays them out at.
class TListItemDelegate : public QStyledItemDelegate {
public:
  TListItemDelegate(const TCustomListBox& listBox, TListBoxWidget& list)
      : QStyledItemDelegate(&list), FListBox(listBox), FList(list) {}

  // What the line's own text needs.
  QSize LineSize(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return FList.LineSize(); }

protected:
  // A line is read in the direction of its own first strong letter (Qt's rule, which passes
  // over isolated names), so that a left-to-right sentence in a right-to-left list ends
  // with its "." at its right; every line starts at the side the list is laid out from.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Without the highlight the focus still shows, as the frame round the current line.
    if (!FListBox.HighlightSelection()) option->state &= ~QStyle::State_Selected;
    option->direction = option->text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    option->displayAlignment = (FList.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                               (option->displayAlignment & Qt::AlignVertical_Mask);
  }

private:
  const TCustomListBox& FListBox;
  const TListBoxWidget& FList;
};

namespace {

// Floor division: rows above the viewport's top have negative numbers.
int FloorDiv(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

}  // namespace

TListBoxWidget::TListBoxWidget(const TCustomListBox& listBox, QWidget* parent)
    : QAbstractItemView(parent),
      FDelegate(new TListItemDelegate(listBox, *this)),
      FLines(new TListBoxLines(
          FWork, [this](const QModelIndex& line) { return MeasureLine(line); }, this)) {
  setItemDelegate(FDelegate);
  setModel(FLines);
  setEditTriggers(NoEditTriggers);
  connect(FLines, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int) { ShowLineChanges(first); });
  // The pending selection goes to the rows it was made on, before they move; a reset
  // selects nothing.
  for (const auto signal : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
    connect(FLines, signal, this, [this] { ApplyPendingSelection(); });
  connect(FLines, &QAbstractItemModel::modelAboutToBeReset, this, [this] { FPendingSelection.clear(); });
}

// The first line pending asks for the next turn of the event loop, however the view is
// shown; an event or a change of the lines that comes first takes the lines along.
void TListBoxWidget::SelectLineLater(int row, bool selected) {
  if (FPendingSelection.empty())
    QMetaObject::invokeMethod(
        this, [this] { ApplyPendingSelection(); }, Qt::QueuedConnection);
  FPendingSelection[row] = selected;
}

// Consecutive rows of one state make one run: the selection costs Qt a step a run.
void TListBoxWidget::ApplyPendingSelection() {
  if (FPendingSelection.empty()) return;
  QItemSelection selected;
  QItemSelection deselected;
  for (auto run = FPendingSelection.begin(); run != FPendingSelection.end();) {
    auto last = run;
    auto next = std::next(run);
    while (next != FPendingSelection.end() && next->first == last->first + 1 && next->second == run->second)
      last = next++;
    (run->second ? selected : deselected).select(FLines->index(run->first), FLines->index(last->first));
    run = next;
  }
  FPendingSelection.clear();
  const QSignalBlocker blocker(this);
  if (!selected.isEmpty()) selectionModel()->select(selected, QItemSelectionModel::Select);
  if (!deselected.isEmpty()) selectionModel()->select(deselected, QItemSelectionModel::Deselect);
}

bool TListBoxWidget::event(QEvent* event) {
  ApplyPendingSelection();
  return QAbstractItemView::event(event);
}

bool TListBoxWidget::viewportEvent(QEvent* event) {
  ApplyPendingSelection();
  return QAbstractItemView::viewportEvent(event);
}

QSize TListBoxWidget::LineSize() const {
  const QSize extent = FLines->LineExtent();
  return {extent.width(), extent.height() > 0 ? extent.height() : fontMetrics().height()};
}

int TListBoxWidget::TopRow() const { return verticalScrollBar()->value(); }

int TListBoxWidget::RowsInSight() const { return std::max(1, viewport()->height() / LineSize().height()); }

int TListBoxWidget::RowAtY(int y) const { return TopRow() + FloorDiv(y, LineSize().height()); }

QSize TListBoxWidget::MeasureLine(const QModelIndex& line) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return FDelegate->LineSize(option, line);
}

QRect TListBoxWidget::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != FLines) return {};
  const QSize line = LineSize();
  const int width = std::max(line.width(), viewport()->width());
  // Right to left, the lines start at the right edge, which the sideways scroll bar's 0
  // shows (Qt mirrors it).
  const int left = isRightToLeft() ? viewport()->width() - width + horizontalOffset() : -horizontalOffset();
  return {left, (index.row() - TopRow()) * line.height(), width, line.height()};
}

void TListBoxWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int top = TopRow();
  const int rows = RowsInSight();
  int wanted = top;
  switch (hint) {
    case EnsureVisible:
      if (row < top)
        wanted = row;
      else if (row >= top + rows)
        wanted = row - rows + 1;
      break;
    case PositionAtTop:
      wanted = row;
      break;
    case PositionAtBottom:
      wanted = row - rows + 1;
      break;
    case PositionAtCenter:
      wanted = row - rows / 2;
      break;
  }
  verticalScrollBar()->setValue(wanted);
}

QModelIndex TListBoxWidget::indexAt(const QPoint& point) const {
  const int row = RowAtY(point.y());
  return row >= 0 && row < FLines->rowCount() ? FLines->index(row) : QModelIndex();
}

// The model's reset leaves the selection empty and no line current.
void TListBoxWidget::reset() {
  QAbstractItemView::reset();
  ShowLineChanges(0);
}

QModelIndex TListBoxWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  const int count = FLines->rowCount();
  if (count == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return FLines->index(0);
  int row = current.row();
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
      --row;
      break;
    case MoveDown:
    case MoveNext:
      ++row;
      break;
    case MovePageUp:
      row -= RowsInSight();
      break;
    case MovePageDown:
      row += RowsInSight();
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = count - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  return FLines->index(std::clamp(row, 0, count - 1));
}

int TListBoxWidget::horizontalOffset() const { return horizontalScrollBar()->value(); }

int TListBoxWidget::verticalOffset() const { return TopRow() * LineSize().height(); }

void TListBoxWidget::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const QRect area = rect.normalized();
  const int first = std::max(RowAtY(area.top()), 0);
  const int last = std::min(RowAtY(area.bottom()), FLines->rowCount() - 1);
  QItemSelection lines;
  if (first <= last) lines.select(FLines->index(first), FLines->index(last));
  selectionModel()->select(lines, command);
}

// Only the part of each run in sight, so that a selection of many runs costs one step a
// run and its lines in sight.
QRegion TListBoxWidget::visualRegionForSelection(const QItemSelection& selection) const {
  const int top = TopRow();
  const int bottom = top + RowsInSight();
  QRegion region;
  for (const QItemSelectionRange& run : selection) {
    if (!run.isValid() || run.model() != FLines) continue;
    const int first = std::max(run.top(), top);
    const int last = std::min(run.bottom(), bottom);
    if (first <= last) region += visualRect(FLines->index(first)).united(visualRect(FLines->index(last)));
  }
  return region;
}

void TListBoxWidget::updateGeometries() {
  ++FWork.LayoutPasses;
  const int rows = RowsInSight();
  QScrollBar* vertical = verticalScrollBar();
  vertical->setSingleStep(1);
  vertical->setPageStep(rows);
  vertical->setRange(0, std::max(0, FLines->rowCount() - rows));
  const int width = viewport()->width();
  QScrollBar* sideways = horizontalScrollBar();
  sideways->setSingleStep(fontMetrics().averageCharWidth());
  sideways->setPageStep(width);
  sideways->setRange(0, std::max(0, LineSize().width() - width));
  QAbstractItemView::updateGeometries();
}

// The lines in the area to draw, as a Qt list view draws them (without hover).
void TListBoxWidget::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect();
  const int first = std::max(RowAtY(area.top()), 0);
  const int last = std::min(RowAtY(area.bottom()), FLines->rowCount() - 1);
  if (first > last) {
    PaintFocusWithoutLine();
    return;
  }
  std::vector<bool> selected(static_cast<size_t>(last - first + 1));
  for (const QItemSelectionRange& run : selectionModel()->selection())
    for (int row = std::max(run.top(), first); row <= std::min(run.bottom(), last); ++row)
      selected[static_cast<size_t>(row - first)] = true;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State state = option.state;
  if (state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
  // Without a current line the frame stands round the first, where the keys start.
  const QModelIndex current = currentIndex().isValid() ? currentIndex() : FLines->index(0);
  const bool focus = hasFocus() || viewport()->hasFocus();
  QPainter painter(viewport());
  for (int row = first; row <= last; ++row) {
    const QModelIndex line = FLines->index(row);
    option.rect = visualRect(line);
    option.state = state;
    if (selected[static_cast<size_t>(row - first)]) option.state |= QStyle::State_Selected;
    if (focus && line == current) option.state |= QStyle::State_HasFocus;
    FDelegate->paint(&painter, option, line);
  }
}

// A list without lines shows its focus as a frame where its first line would stand.
void TListBoxWidget::PaintFocusWithoutLine() {
  if (FLines->rowCount() > 0 || !(hasFocus() || viewport()->hasFocus())) return;
  QStyleOptionFocusRect option;
  option.initFrom(viewport());
  option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
  option.rect = QRect(0, -TopRow() * LineSize().height(), viewport()->width(), LineSize().height());
  option.backgroundColor = palette().color(QPalette::Base);
  QPainter painter(viewport());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// The vertical scroll bar counts lines. The pixels move with the lines, as Qt's views
// move them (the scroll area itself would only draw everything again).
void TListBoxWidget::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy * LineSize().height()); }

void TListBoxWidget::changeEvent(QEvent* event) {
  QAbstractItemView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FLines->MeasureAll();
    ShowLineChanges(0);
  }
}

void TListBoxWidget::rowsInserted(const QModelIndex& parent, int first, int last) {
  QAbstractItemView::rowsInserted(parent, first, last);
  ShowLineChanges(first);
}

void TListBoxWidget::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
  if (LineSize() != FLaidOutSize) ShowLineChanges(topLeft.row());
}

void TListBoxWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  if (!signalsBlocked() && OnCurrentRowChanged) OnCurrentRowChanged(current.row());
}

void TListBoxWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  if (!signalsBlocked() && OnSelectionChanged) OnSelectionChanged();
}

void TListBoxWidget::ShowLineChanges(int first) {
  updateGeometries();
  const QSize line = LineSize();
  if (line != FLaidOutSize) {
    FLaidOutSize = line;
    viewport()->update();
    return;
  }
  const int y = (first - TopRow()) * line.height();
  if (y < viewport()->height()) viewport()->update(0, std::max(y, 0), viewport()->width(), viewport()->height());
}
