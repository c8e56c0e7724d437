/*
 * Puts a counting style and a counting selection model on a list widget, and listens to its
 * model's signals. Each count reads zero once the constructor returns. The view's own counters are
 * reported as differences from a snapshot taken then. Work adds the counts into one number, and
 * Counts writes each of them by name.
 */
#include "ListWorkMeter.h"

#include <QProxyStyle>

#include "platform/gui/QtListWidget.h"

// The application's style, with each line of an item view it sizes counted.
class TMeasureCountingStyle : public QProxyStyle {
public:
  // mutable because sizeFromContents is const.
  mutable int64_t Measured = 0;

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    // Only item-view line sizes are counted; every other kind of contents passes through without
    // being counted.
    if (type == CT_ItemViewItem) ++Measured;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
};

// Every selection of lines comes down to this one call, counted.
class TCountingSelectionModel : public QItemSelectionModel {
public:
  using QItemSelectionModel::QItemSelectionModel;
  int64_t Calls = 0;

  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
    ++Calls;
    QItemSelectionModel::select(selection, command);
  }
};

TListWorkMeter::TListWorkMeter(TListBoxWidget& list)
    : FList(list), FStyle(std::make_unique<TMeasureCountingStyle>()), FSelection(nullptr) {
  // The new selection model takes over the widget's selection and current line.
  QItemSelectionModel* before = list.selectionModel();
  // Parented to the list, so the list owns and deletes it.
  auto* counting = new TCountingSelectionModel(list.model(), &list);
  // Copies the old model's selection and current line before the swap; NoUpdate moves the current
  // index without selecting it.
  counting->select(before->selection(), QItemSelectionModel::Select);
  counting->setCurrentIndex(before->currentIndex(), QItemSelectionModel::NoUpdate);
  list.setSelectionModel(counting);
  // setStyle does not take ownership: the meter keeps FStyle, which is why the destructor puts
  // back the application's style before FStyle is destroyed.
  list.setStyle(FStyle.get());
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    QObject::connect(list.model(), signal, FStyle.get(), [this] { ++FLineChanges; });
  QObject::connect(list.model(), &QAbstractItemModel::modelReset, FStyle.get(), [this] { ++FLineChanges; });
  QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, FStyle.get(),
                   [this](const QModelIndex&, int first, int last) { FLinesAdded += last - first + 1; });
  QObject::connect(list.model(), &QAbstractItemModel::dataChanged, FStyle.get(),
                   [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                     // Only rows are counted, so a change to rows 2 to 4 adds 3 whatever the
                     // columns.
                     FLinesRewritten += bottomRight.row() - topLeft.row() + 1;
                   });
  FSelection = counting;
  // Clears the call made by the copy at construction, so that only selections made after it count.
  FSelection->Calls = 0;
  FStyle->Measured = 0;
  FViewWorkBefore = list.Work();
}

// Puts back the application's style; the counting selection model stays on the widget.
TListWorkMeter::~TListWorkMeter() { FList.setStyle(nullptr); }

int64_t TListWorkMeter::LinesMeasured() const { return FStyle->Measured; }
int64_t TListWorkMeter::SelectionCalls() const { return FSelection->Calls; }

// Each field is now minus before: 12 layout passes now against 10 at the start gives 2.
TListWork TListWorkMeter::ViewWork() const {
  const TListWork& now = FList.Work();
  return {now.LayoutPasses - FViewWorkBefore.LayoutPasses, now.DataReads - FViewWorkBefore.DataReads,
          now.LinesMoved - FViewWorkBefore.LinesMoved};
}

// Lines added and lines rewritten stay out of this sum and appear only in Counts.
int64_t TListWorkMeter::Work() const {
  const TListWork view = ViewWork();
  return LinesMeasured() + SelectionCalls() + LineChanges() + view.LayoutPasses + view.DataReads + view.LinesMoved;
}

std::string TListWorkMeter::Counts() const {
  const TListWork view = ViewWork();
  return "measured " + std::to_string(LinesMeasured()) + ", selections " + std::to_string(SelectionCalls()) +
         ", line changes " + std::to_string(LineChanges()) + ", layout passes " + std::to_string(view.LayoutPasses) +
         ", data reads " + std::to_string(view.DataReads) + ", lines moved " + std::to_string(view.LinesMoved) +
         "; lines added " + std::to_string(FLinesAdded) + ", rewritten " + std::to_string(FLinesRewritten);
}
