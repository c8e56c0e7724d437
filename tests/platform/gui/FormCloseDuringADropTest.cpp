// A form's close while a drop on a window of one form is being handled (its handler runs
// the event loop, as a program's handler that asks a server does): the form the drop
// uses closes once the drop is done, and Close says it has not closed yet; another form
// closes at once, and Close says it has.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <functional>

#include "platform/base/ClipboardFormats.h"
#include "platform/gui/CustomControl.h"
#include "platform/gui/Forms.h"

namespace {

// Takes every drag; its drop runs WhileDropping.
class TDropWaitingControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::function<void()> WhileDropping;
  int32_t DragEnter(const IDataObject&, TShiftState, int32_t, int32_t, int32_t) override { return DROPEFFECT_COPY; }
  int32_t DragOver(TShiftState, int32_t, int32_t, int32_t) override { return DROPEFFECT_COPY; }
  int32_t Drop(const IDataObject&, TShiftState, int32_t, int32_t, int32_t) override {
    if (WhileDropping) WhileDropping();
    return DROPEFFECT_COPY;
  }
};

class AFormClosedDuringADrop : public testing::Test {
protected:
  AFormClosedDuringADrop() {
    for (TForm* form : {&Dropped, &Unrelated}) form->SetBounds(0, 0, 200, 150);
    Target = CreateOwned<TDropWaitingControl>(Dropped);
    Target->SetParent(&Dropped);
    Target->SetBounds(10, 10, 150, 100);
    Target->SetAcceptDrops(true);
  }
  ~AFormClosedDuringADrop() override {
    Dropped.Hide();
    Unrelated.Hide();
  }

  // Text dropped on the target; whether the drop was taken.
  bool Drop() {
    QWidget& viewport = *qobject_cast<QAbstractScrollArea*>(Target->Widget())->viewport();
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &drop);
    return drop.isAccepted();
  }

  TForm Dropped{nullptr};
  TForm Unrelated{nullptr};
  TDropWaitingControl* Target = nullptr;
};

TEST_F(AFormClosedDuringADrop, WaitsOnlyWhenTheDropUsesIt) {
  for (TForm* form : {&Dropped, &Unrelated}) {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  }
  bool unrelatedClosed = false, droppedClosed = true;
  bool droppedVisibleInTheDrop = false, unrelatedVisibleInTheDrop = true;
  Target->WhileDropping = [&] {
    unrelatedClosed = Unrelated.Close();
    droppedClosed = Dropped.Close();
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    unrelatedVisibleInTheDrop = Unrelated.Widget()->isVisible();
    droppedVisibleInTheDrop = Dropped.Widget()->isVisible();
  };
  EXPECT_TRUE(Drop());
  EXPECT_TRUE(unrelatedClosed) << "a drop on another form's window does not hold the close";
  EXPECT_FALSE(unrelatedVisibleInTheDrop);
  EXPECT_FALSE(droppedClosed) << "the form the drop uses is not closed yet";
  EXPECT_TRUE(droppedVisibleInTheDrop);
  EXPECT_TRUE(Dropped.ClosesAfterDrag());
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  EXPECT_FALSE(Dropped.Widget()->isVisible()) << "it closes once the drop is done";
  EXPECT_FALSE(Dropped.ClosesAfterDrag());
  // Closed with no drag under way: at once; a close the form refuses says so.
  Dropped.Show();
  EXPECT_TRUE(Dropped.Close());
  Dropped.Show();
  Dropped.OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  EXPECT_FALSE(Dropped.Close());
  EXPECT_FALSE(Dropped.ClosesAfterDrag());
}

}  // namespace
