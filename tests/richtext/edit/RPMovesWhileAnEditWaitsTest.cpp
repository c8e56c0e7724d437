// The mouse moved over the editor while a program's handler waits inside an edit (it runs
// the event loop, as a program does while it asks a server): the moves wait for the edit
// with the rest of the user's input, and moves that follow one another wait as one, the
// last, so that what waits does not grow with the time the handler waits. Driven through
// the window's events under X.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/gui/Forms.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"

namespace {

// The editor, counting the moves of the mouse it handles and where they went.
class TMoveCountingEditor : public TRichPaneEdit {
public:
  using TRichPaneEdit::TRichPaneEdit;
  std::vector<int32_t> MovesAtX;

protected:
  void DoMouseMove(TShiftState shift, int32_t x, int32_t y) override {
    MovesAtX.push_back(x);
    TRichPaneEdit::DoMouseMove(shift, x, y);
  }
};

class TMovesWhileAnEditWaits : public testing::Test {
protected:
  TMovesWhileAnEditWaits() {
    Style.TextStyles()[0]->FontName = "Arial";
    Editor.SetStyle(&Style);
    Form.SetBounds(0, 0, 420, 300);
    Editor.Window().SetParent(&Form);
    Editor.Window().SetBounds(10, 10, 400, 280);
    Editor.EditData().AddRawText("abc", 0, 0);
  }
  ~TMovesWhileAnEditWaits() override { Form.Hide(); }

  void Show() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
      GTEST_FAIL() << "the user's events come from the window system: run the Screenshots test entry, which starts "
                      "an X display";
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    Editor.Window().SetFocus();
    QApplication::processEvents();
    Editor.Format();
  }
  QWidget& Viewport() {
    auto* area = qobject_cast<QAbstractScrollArea*>(Editor.Window().Widget());
    return area ? *area->viewport() : *Editor.Window().Widget();
  }
  // count moves along the first line, from x = first on.
  void MoveAlong(int first, int count) {
    for (int x = first; x < first + count; ++x) QTest::mouseMove(&Viewport(), QPoint(x, 100));
  }

  TRPStyle Style{nullptr};
  TMoveCountingEditor Editor{nullptr};
  TForm Form{nullptr};
};

TEST_F(TMovesWhileAnEditWaits, MovesThatFollowOneAnotherWaitAsTheLastUnderX) {
  ASSERT_NO_FATAL_FAILURE(Show());
  bool waited = false;
  Editor.OnChange = [&](TObject*) {
    if (waited) return;
    waited = true;
    // The user moves the mouse, types a letter and moves it again while the handler waits.
    QTimer::singleShot(0, [this] {
      MoveAlong(20, 150);
      QTest::keyClick(Form.Widget()->windowHandle(), Qt::Key_K);
      MoveAlong(200, 150);
    });
    for (int turn = 0; turn < 3; ++turn) Application->ProcessMessages();
    EXPECT_TRUE(Editor.MovesAtX.empty()) << "no move goes on while the edit runs";
  };
  Editor.MovesAtX.clear();
  Editor.InsertText("x");
  ASSERT_TRUE(waited);
  // What waited goes in a unit a turn of the loop.
  for (int turn = 0; turn < 100 && Editor.Window().InputWaits(); ++turn) QApplication::processEvents();
  // 300 moves came; a run of moves goes on as its last (the window system may split a run
  // where it reports the pointer's place itself).
  ASSERT_FALSE(Editor.MovesAtX.empty());
  EXPECT_LE(Editor.MovesAtX.size(), 4U);
  EXPECT_EQ(Editor.MovesAtX.back(), 349) << "the mouse stopped there";
  EXPECT_EQ(std::string(Editor.EditData().GetItemTextRaw(0)), "xkabc");
}

}  // namespace
