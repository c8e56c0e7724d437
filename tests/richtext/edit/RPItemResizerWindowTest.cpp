// The resize frame of a picture through the editor's window: a press on a handle whose
// release never comes (the window lost the mouse), then Delete: the frame goes with the
// picture, erased where it was drawn, the draw item it was drawn over gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "RPTableEditorScreen.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/layout/RPDrawLines.h"

namespace {

TEST_F(TTableEditorScreen, APressOnAResizeHandleWithoutItsReleaseThenDeleteUnderX) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
  Editor.Window().SetFocus();
  Key(Qt::Key_Home, Qt::ControlModifier);
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(40, 30);
  ASSERT_TRUE(Editor.InsertPicture("picture", std::move(picture), rpvaBaseline));
  TRPEditRPData& data = Editor.EditData();
  data.SetSelectionBounds(0, 0, 0, 1);
  data.AfterSelectionChange(false);
  ASSERT_NE(data.Resizer, nullptr);
  const TRPDrawLineInfo& d = *data.DrawItems[data.Resizer->DrawItemNo];
  const TPoint handle = data.Resizer->DisplayedPoint(5);
  const QPoint at(d.Left + handle.X - data.GetHOffs(), d.Top + handle.Y - data.GetVOffs());
  QTest::mousePress(&Host(), Qt::LeftButton, {}, at);
  QTest::mouseMove(&Host(), at + QPoint(15, 0));
  ASSERT_TRUE(data.Resizer && data.Resizer->Dragging);
  Key(Qt::Key_Delete, Qt::NoModifier, "\x7f");
  EXPECT_EQ(data.Resizer, nullptr);
  QTest::mouseRelease(&Host(), Qt::LeftButton, {}, at + QPoint(15, 0));
}

}  // namespace
