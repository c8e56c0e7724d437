#include "platform/gui/QtListWidget.h"

#include <QStyledItemDelegate>

#include "platform/gui/StdCtrls.h"

namespace {

// Draws a list box's lines; without the list box's selection highlight the selected line
// looks like any other. Every line takes the widest line's width and a line's height.
class TListItemDelegate : public QStyledItemDelegate {
public:
  TListItemDelegate(const TCustomListBox& listBox, TListBoxWidget& list)
      : QStyledItemDelegate(&list), FListBox(listBox), FList(list) {}

  // What the line's own text needs.
  QSize LineSize(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index);
  }
  // Asked of one line each time the list is laid out; every line gets its answer.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {FList.WidestLine(), LineSize(option, index).height()};
  }

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!FListBox.HighlightSelection()) option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  }

private:
  const TCustomListBox& FListBox;
  const TListBoxWidget& FList;
};

}  // namespace

TListBoxWidget::TListBoxWidget(const TCustomListBox& listBox, QWidget* parent) : QListWidget(parent) {
  setUniformItemSizes(true);
  FDelegate = new TListItemDelegate(listBox, *this);
  setItemDelegate(FDelegate);
  // The view's own handlers of these signals run first: they only schedule the layout,
  // which comes after the lines are measured here.
  const QAbstractItemModel* lines = model();
  connect(lines, &QAbstractItemModel::rowsInserted, &FMeasuring,
          [this](const QModelIndex&, int first, int last) { MeasureLines(first, last); });
  connect(lines, &QAbstractItemModel::rowsAboutToBeRemoved, &FMeasuring,
          [this](const QModelIndex&, int first, int last) { ForgetLines(first, last); });
  connect(lines, &QAbstractItemModel::modelAboutToBeReset, &FMeasuring, [this] {
    FWidthOfLine.clear();
    FLinesByWidth.clear();
  });
  // A new text or colour is only drawn, not laid out: a new widest width asks for a layout.
  connect(lines, &QAbstractItemModel::dataChanged, &FMeasuring,
          [this](const QModelIndex& first, const QModelIndex& last) {
            const int widest = WidestLine();
            MeasureLines(first.row(), last.row());
            if (WidestLine() != widest) scheduleDelayedItemsLayout();
          });
}

void TListBoxWidget::MeasureLines(int first, int last) {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const auto& delegate = static_cast<const TListItemDelegate&>(*FDelegate);
  for (int row = first; row <= last; ++row) {
    const QListWidgetItem* line = item(row);
    ForgetLine(line);
    const int width = delegate.LineSize(option, indexFromItem(line)).width();
    FWidthOfLine[line] = width;
    ++FLinesByWidth[width];
  }
}

void TListBoxWidget::ForgetLines(int first, int last) {
  for (int row = first; row <= last; ++row) ForgetLine(item(row));
}

void TListBoxWidget::ForgetLine(const QListWidgetItem* line) {
  const auto measured = FWidthOfLine.find(line);
  if (measured == FWidthOfLine.end()) return;
  const auto lines = FLinesByWidth.find(measured->second);
  if (--lines->second == 0) FLinesByWidth.erase(lines);
  FWidthOfLine.erase(measured);
}
