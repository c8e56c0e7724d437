// Redo in a cell after a new edit there: the steps a cell's editor could redo were recorded
// on the cell as it was before the edit, so the edit takes them away from the redo lists of
// every document that holds the cell, up to the document's own. Driven through the real
// windows' events (a cell, a nested cell left for its neighbour, a nested cell left for
// another outer cell); under the sanitizer build a redo played on other items than the
// cell holds fails the run. And steps that no longer match the cell they are played on end
// in the undo list's error, the cell left as it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "RPNestedTableScreen.h"
#include "platform/base/ScopeExit.h"
#include "platform/gui/Forms.h"
#include "richtext/model/RPException.h"

namespace {

struct TRedoAfterANewEdit {
  const char* Name;
  bool Nested;
  // Where the cell is left for (the outer table's cell, or the nested table's).
  bool LeaveForOuterCell;
};

class RedoInACellAfterANewEdit : public TNestedTableScreen, public testing::WithParamInterface<TRedoAfterANewEdit> {
protected:
  // An error raised by an event is the test's failure, not a message box.
  RedoInACellAfterANewEdit() {
    Application->OnException = [this](const std::exception& e) { Raised += e.what(); };
  }
  ~RedoInACellAfterANewEdit() override { Application->OnException = nullptr; }
  std::string Raised;

  void OpenTheCell(bool nested) {
    if (nested)
      ASSERT_NO_FATAL_FAILURE(OpenNested(0, 0));
    else
      ASSERT_NO_FATAL_FAILURE(OpenCell(false, 0, 0));
  }
  std::string TheCellsText(bool nested) { return nested ? NestedText(0, 0) : CellText(0, 0); }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) Key(Qt::Key_A + (*c - 'a'), Qt::NoModifier, QString(QChar(*c)));
  }
};

// A paragraph added to the cell, joined to the first by Backspace and split again by
// Ctrl+Z (the join is a step the cell's editor can redo); the cell left and opened again
// (the step goes to the holding editor's redo list), the second paragraph deleted there,
// Ctrl+Y: nothing is redone, and Ctrl+Z gives the paragraph back.
TEST_P(RedoInACellAfterANewEdit, RedoesNothingRecordedBeforeTheEditUnderX) {
  const TRedoAfterANewEdit& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenTheCell(c.Nested));
  Key(Qt::Key_End);
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  Type("ab");
  Key(Qt::Key_Home);
  Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  Key(Qt::Key_Z, Qt::ControlModifier);
  const std::string split = TheCellsText(c.Nested);
  ASSERT_EQ(split.substr(split.size() - 2), "ab");
  if (c.LeaveForOuterCell)
    Click(2, 2);
  else
    Mouse().Click(InNested(1, 1));
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(OpenTheCell(c.Nested));
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_End, Qt::ShiftModifier);
  Key(Qt::Key_Delete, Qt::NoModifier, "\x7f");
  const std::string edited = TheCellsText(c.Nested);
  ASSERT_EQ(edited.find("ab"), std::string::npos) << edited;
  EXPECT_EQ(Editor.EditData().RedoList->Count(), 0);
  if (c.Nested) {
    EXPECT_EQ(CellEditor()->EditData().RedoList->Count(), 0);
  }
  Key(Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(TheCellsText(c.Nested), edited);
  Key(Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(TheCellsText(c.Nested), split);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
  EXPECT_EQ(Raised, "");
}

INSTANTIATE_TEST_SUITE_P(Cells, RedoInACellAfterANewEdit,
                         testing::Values(TRedoAfterANewEdit{"Cell", false, true},
                                         TRedoAfterANewEdit{"NestedCellLeftForItsNeighbour", true, false},
                                         TRedoAfterANewEdit{"NestedCellLeftForAnotherOuterCell", true, true}),
                         [](const testing::TestParamInfo<TRedoAfterANewEdit>& testCase) {
                           return std::string(testCase.param.Name);
                         });

// A program empties a cell behind the steps recorded on it (no undo step of its own):
// undoing them raises the undo list's error, and the cell keeps what the program left.
TEST_F(TNestedTableScreen, CellStepsThatNoLongerMatchTheCellEndInTheUndoListsError) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  Click(0, 0);
  ASSERT_TRUE(EditsCell(0, 0));
  Key(Qt::Key_End);
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  Key(Qt::Key_A, Qt::NoModifier, "a");
  Click(2, 2);
  ASSERT_TRUE(EditsCell(2, 2));
  ASSERT_EQ(CellText(0, 0), "r0c0a");
  TRPTableCellData& cell = *Table->GetCell(0, 0);
  cell.Clear();
  cell.AddRawText("x", 0, 0);
  std::string raised;
  Application->OnException = [&raised](const std::exception& e) { raised += e.what(); };
  const TScopeExit restore([] { Application->OnException = nullptr; });
  Key(Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(raised, errRPItemIndexOutOfBounds);
  EXPECT_EQ(CellText(0, 0), "x");
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

}  // namespace
