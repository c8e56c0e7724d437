// A press on a closed cell opens its editor and is handed on to it: the editor holds the
// mouse until the release, wherever the mouse is let go. Pressed on the border of the
// table nested in the middle cell, or on the text of a cell, then dragged out of the
// table and released above it: the border's drag resizes the nested table's column, the
// text's drag selects, and the cell's editor takes typed text and a program's command on
// its table afterwards. Driven through the real windows' events under X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "RPNestedTableScreen.h"

namespace {

class APressHandedToACell : public TNestedTableScreen {
protected:
  // An error raised by an event is the test's failure, not a message box.
  APressHandedToACell() {
    Application->OnException = [this](const std::exception& e) { Raised += e.what(); };
  }
  ~APressHandedToACell() override { Application->OnException = nullptr; }

  // The middle of the "before" paragraph above the table, in the host's client area.
  QPoint AboveTheTable() {
    TRPEditRPData& data = Editor.EditData();
    const TRPDrawLineInfo& line = *data.DrawItems[data.GetItemFirstDrawItem(0)];
    return QPoint(line.Left + 10 - data.GetHOffs(), line.Top + line.Height / 2 - data.GetVOffs());
  }
  // The border before column 1 of the nested table, in the host's client area: measured
  // in the middle cell's editor, which a click on the paragraph above the table closes
  // again (the cell's content lies where its editor showed it).
  QPoint NestedBorder() {
    Click(1, 1);
    EXPECT_TRUE(EditsCell(1, 1));
    TRPTableInplaceEdit& middle = *CellEditor();
    Inner->UpdatePosition();
    const TRPTableItemFormattingInfo& info = Inner->FormattingInfo();
    TRPEditRPData& data = middle.EditData();
    const QPoint in(Inner->GetPosition().X + info.ColStarts[1] - 1 - data.GetHOffs(),
                    Inner->GetPosition().Y + info.RowStarts[0] + 5 - data.GetVOffs());
    const QPoint border = Host().mapFromGlobal(ViewportOf(middle.Window()).mapToGlobal(in));
    Mouse().Click(AboveTheTable());
    EXPECT_EQ(CellEditor(), nullptr);
    return border;
  }
  // Pressed at from, moved through via to to, released there.
  void Drag(QPoint from, QPoint via, QPoint to) {
    Mouse().Press(from);
    Mouse().Move(via);
    Mouse().Move(to);
    Mouse().Release(to);
  }

  std::string Raised;
};

TEST_F(APressHandedToACell, OnANestedBorderIsReleasedAboveTheTableUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  const int32_t width = Inner->FormattingInfo().ColWidths[0];
  const QPoint border = NestedBorder();
  Drag(border, border + QPoint(30, 0), AboveTheTable() + QPoint(60, 0));
  ASSERT_TRUE(EditsCell(1, 1));
  EXPECT_NE(Inner->GetCell(0, 0)->BestWidth, 0) << "the column takes the width dragged to";
  EXPECT_NE(Inner->FormattingInfo().ColWidths[0], width);
  Key(Qt::Key_End);
  Key(Qt::Key_X, Qt::ShiftModifier, "X");
  EXPECT_EQ(CellText(1, 1), "outerX") << "the cell's editor takes typed text";
  Table->MergeCells(1, 1, 2, 1, false);
  QApplication::processEvents();
  EXPECT_EQ(Raised, "");
  EXPECT_EQ(Table->GetCell(1, 1)->GetColSpan(), 2);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

// Pressed in the text of the cell (0, 1), dragged straight up out of the table (over no
// other cell) and on to the left, released there: the drag selects from the press back to
// the cell's start, and the letter typed replaces that.
TEST_F(APressHandedToACell, OnTextIsReleasedAboveTheTableUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  const QPoint from = InCell(0, 1, 18);
  const QPoint above(from.x(), AboveTheTable().y());
  Drag(from, above, QPoint(2, above.y()));
  ASSERT_TRUE(EditsCell(0, 1));
  Key(Qt::Key_X, Qt::ShiftModifier, "X");
  EXPECT_EQ(CellText(0, 1), "Xc1");
  EXPECT_EQ(Raised, "");
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

// A program empties the document while the press handed to the cell is held: the table that
// held the mouse is gone, and the moves and the release that follow reach the document
// alone.
TEST_F(APressHandedToACell, HeldWhenAProgramEmptiesTheDocumentUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  Mouse().Press(InCell(1, 1));
  ASSERT_TRUE(EditsCell(1, 1));
  Editor.Clear();
  Editor.Format();
  QApplication::processEvents();
  Mouse().Move(QPoint(40, 40));
  Mouse().Release(QPoint(40, 40));
  Key(Qt::Key_X, Qt::ShiftModifier, "X");
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "X");
  EXPECT_EQ(Raised, "");
}

}  // namespace
