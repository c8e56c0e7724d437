// The caret of a cell's editor through a change of its table that closes the editor and
// opens it again: a column border dragged with the mouse, cells merged by a program. "кошкаQQ"
// typed into the cell, the caret put between "кошка" and "QQ" with the arrow keys, the
// change made: the caret and the selection both stand there still, and the next letter
// typed lands there, in the document's table and in the table nested in its middle cell,
// also when the merge moves the cell's text after the text of the cell before it. Driven
// through the real windows' events under X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "QtUtf8.h"
#include "RPNestedTableScreen.h"

namespace {

enum class TChange { BorderDragged, MergedWithTheCellBelow, MergedIntoTheCellBefore };

struct TCaretCase {
  const char* Name;
  // The nested table (its cell (0, 1) edited), else the document's table (its cell (1, 1)).
  bool Nested;
  TChange Change;
  // The edited cell's text after the change and the letter "R" typed.
  const char* Typed;
};

class TheCaretOfACell : public TNestedTableScreen, public testing::WithParamInterface<TCaretCase> {
protected:
  // The table changed and the cell edited in it (the document's (1, 0) and (1, 1), or the
  // nested (0, 0) and (0, 1)): the cell emptied, then opened by a click.
  void OpenEmptiedCell(bool nested) {
    Changed = nested ? Inner : Table;
    Row = nested ? 0 : 1;
    Changed->GetCell(Row, 1)->Clear();
    Changed->GetCell(Row, 1)->AddRawText("", 0, 0);
    if (nested) {
      ASSERT_NO_FATAL_FAILURE(OpenNested(Row, 1));
      return;
    }
    Click(Row, 1);
    ASSERT_TRUE(EditsCell(Row, 1));
  }
  TRPTableInplaceEdit* Innermost() { return dynamic_cast<TRPTableInplaceEdit*>(&Editor.InnermostEditor()); }
  void Type(const QString& text) {
    for (const QChar ch : text) Key(Qt::Key_unknown, Qt::NoModifier, QString(ch));
  }
  // The middle of the border before column 1 of the changed table, in the host's client
  // area.
  QPoint BorderOfTheChangedTable() {
    TRichPaneEdit& holder = Changed == Table ? static_cast<TRichPaneEdit&>(Editor) : *CellEditor();
    Changed->UpdatePosition();
    const TRPTableItemFormattingInfo& info = Changed->FormattingInfo();
    TRPEditRPData& data = holder.EditData();
    const QPoint in(Changed->GetPosition().X + info.ColStarts[1] - 1 - data.GetHOffs(),
                    Changed->GetPosition().Y + info.RowStarts[0] + 5 - data.GetVOffs());
    return Host().mapFromGlobal(ViewportOf(holder.Window()).mapToGlobal(in));
  }
  void MakeChange(TChange change) {
    switch (change) {
      case TChange::BorderDragged: {
        const QPoint border = BorderOfTheChangedTable();
        Mouse().Press(border);
        Mouse().Move(border + QPoint(10, 0));
        Mouse().Release(border + QPoint(10, 0));
        break;
      }
      case TChange::MergedWithTheCellBelow:
        Changed->MergeCells(Row, 1, 1, 2, false);
        break;
      case TChange::MergedIntoTheCellBefore:
        Changed->MergeCells(Row, 0, 2, 1, false);
        break;
    }
    QApplication::processEvents();
  }
  // The texts of the items of the innermost editor's document.
  std::string EditedText() {
    TRPEditRPData& data = Innermost()->EditData();
    std::string text;
    for (int32_t i = 0; i < data.GetItemCount(); ++i) text += Utf8(data.GetItemTextW(i));
    return text;
  }

  TRPTableItemInfo* Changed = nullptr;
  int32_t Row = 0;
};

TEST_P(TheCaretOfACell, StaysWhereItWasThroughAChangeOfTheTableUnderX) {
  const TCaretCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenEmptiedCell(c.Nested));
  Type(QString::fromUtf8("кошкаQQ"));
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  ASSERT_EQ(EditedText(), "кошкаQQ");

  ASSERT_NO_FATAL_FAILURE(MakeChange(c.Change));
  TRPTableInplaceEdit* after = Innermost();
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->Table(), Changed);
  TRPEditRPData& data = after->EditData();
  int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
  data.GetSelectionBounds(startItem, endItem, startOffs, endOffs, false);
  EXPECT_EQ(startItem, endItem);
  EXPECT_EQ(startOffs, endOffs);
  EXPECT_EQ(data.GetCaretItemNo(), endItem) << "the caret stands where the selection does";
  EXPECT_EQ(data.GetCaretOffset(), endOffs);
  ASSERT_GE(endItem, 0);
  EXPECT_EQ(Utf8(data.GetItemTextW(endItem)).substr(0, 10), "кошка") << "the caret is in the typed text";
  EXPECT_EQ(endOffs, 6);

  Key(Qt::Key_R, Qt::ShiftModifier, "R");
  EXPECT_EQ(EditedText(), c.Typed);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TheCaretOfACell,
    testing::Values(
        TCaretCase{"BorderOfTheTableDragged", false, TChange::BorderDragged, "кошкаRQQ"},
        TCaretCase{"BorderOfTheNestedTableDragged", true, TChange::BorderDragged, "кошкаRQQ"},
        TCaretCase{"CellMergedWithTheOneBelow", false, TChange::MergedWithTheCellBelow, "кошкаRQQr2c1"},
        TCaretCase{"NestedCellMergedWithTheOneBelow", true, TChange::MergedWithTheCellBelow, "кошкаRQQn1m1"},
        TCaretCase{"CellMergedIntoTheOneBefore", false, TChange::MergedIntoTheCellBefore, "r1c0кошкаRQQ"},
        TCaretCase{"NestedCellMergedIntoTheOneBefore", true, TChange::MergedIntoTheCellBefore, "n0m0кошкаRQQ"}),
    [](const testing::TestParamInfo<TCaretCase>& change) { return std::string(change.param.Name); });

}  // namespace
