// A form's close while a window of it paints and the painting runs the event loop (a
// program's handler of the painting that waits): the form closes once the paint has
// returned, so that a program that frees the form it closed frees nothing the platform's
// painting still uses; Close says it has not closed yet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "platform/gui/CustomControl.h"
#include "platform/gui/Forms.h"

namespace {

// Its next paint runs WhilePainting.
class TPaintWaitingControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::function<void()> WhilePainting;
  void Paint(const TRect&) override {
    if (const std::function<void()> run = std::exchange(WhilePainting, nullptr)) run();
  }
};

TEST(AFormClosedDuringAPaint, ClosesOnceThePaintHasReturned) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 200, 150);
  auto* control = CreateOwned<TPaintWaitingControl>(*form);
  control->SetParent(form.get());
  control->SetBounds(10, 10, 150, 100);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  QApplication::processEvents();
  // The program frees the form it closed, from the event loop.
  form->OnCloseQuery = [&form](TObject*, bool&) { QTimer::singleShot(0, [&form] { form.reset(); }); };
  bool closed = true, shownInThePaint = false;
  control->WhilePainting = [&] {
    closed = form->Close();
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    shownInThePaint = form && form->Widget()->isVisible();
  };
  control->Invalidate();
  for (int turn = 0; turn < 6 && form; ++turn) QApplication::processEvents();
  EXPECT_FALSE(closed) << "the form the paint uses is not closed yet";
  EXPECT_TRUE(shownInThePaint);
  EXPECT_EQ(form, nullptr) << "it closes, and the program frees it, once the paint has returned";
}

}  // namespace
