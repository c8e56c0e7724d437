// The storm's deadline for an event tells a loop that holds the input from an event that is
// only slow, however long either takes: an event that keeps running the event loop past
// the deadline (as a loaded machine makes any event) lets keys through and is no hold; a
// drag loop that no release ends and a modal window are holds, which the deadline reports
// and ends. Under X, where the platform runs a drag loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>

#include "RPEventDeadline.h"

namespace {

class AnEventsDeadline : public testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
      GTEST_FAIL()
          << "a drag needs the platform's drag loop: run the Screenshots test entry, which starts an X display";
    FForm.resize(200, 100);
    FForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    FForm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
  }

  QWidget FForm;
  // A short deadline: the verdict does not depend on it.
  TEventDeadline FDeadline{FForm, 100};
};

// Six times the deadline, the event running the loop all along.
TEST_F(AnEventsDeadline, LetsASlowEventThatLetsKeysThroughEndUnderX) {
  const std::string held = FDeadline.Run([] {
    QElapsedTimer slow;
    slow.start();
    while (slow.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
  });
  EXPECT_EQ(held, "");
}

TEST_F(AnEventsDeadline, EndsADragLoopThatNoReleaseEndsUnderX) {
  const std::string held = FDeadline.Run([this] {
    auto* drag = new QDrag(&FForm);
    drag->setMimeData(new QMimeData);
    drag->exec(Qt::CopyAction);
  });
  EXPECT_EQ(held, "a loop inside the event, ended by cancelling the platform's drag");
}

TEST_F(AnEventsDeadline, ClosesAModalWindowUnderX) {
  const std::string held = FDeadline.Run([this] {
    QDialog dialog(&FForm);
    dialog.exec();
  });
  EXPECT_EQ(held, "a modal window (QDialog)");
}

}  // namespace
