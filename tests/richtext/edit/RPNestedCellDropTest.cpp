// A word dragged through the platform's drag loop and dropped on a cell of the table nested
// in the middle cell lands where the drop caret stands, whether it comes from the
// document's text, from another outer cell's editor or from another nested cell's editor,
// the middle cell's editor open or not; it leaves where it was, and undo puts it back in
// as many steps as the same drag into an outer cell takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "RPNestedTableScreen.h"

namespace {

enum class TDropSource { DocumentText, OuterCell, NestedCell };

struct TNestedDrop {
  const char* Name;
  TDropSource From;
  // Onto the nested cell (row, col), else onto the outer cell (2, 2).
  bool OntoNestedCell;
  int32_t Row, Col;
  // Ctrl+Z presses that give the document back.
  int32_t UndoSteps;
};

class DroppingAWord : public TNestedTableScreen, public testing::WithParamInterface<TNestedDrop> {
protected:
  // The point of the host's client area on character offset (from 0) of item itemNo of the
  // editor's document.
  QPoint OnCharacterOf(TRichPaneEdit& editor, int32_t itemNo, int32_t offset) {
    TRPEditRPData& data = editor.EditData();
    for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
      const TRPDrawLineInfo& line = *data.DrawItems[d];
      const int32_t index = offset + 1 - line.Offs;
      if (line.ItemNo != itemNo || index < 0 || index >= line.Length) continue;
      const QPoint in(line.TextLeft() + data.GetCaretXs(d)[static_cast<size_t>(index)] + 1 - data.GetHOffs(),
                      line.Top + line.Height / 2 - data.GetVOffs());
      return Host().mapFromGlobal(ViewportOf(editor.Window()).mapToGlobal(in));
    }
    ADD_FAILURE() << "item " << itemNo << " is not drawn";
    return QPoint();
  }
};

// "delta" of the outer cell (0, 0), "theta" of the nested cell (0, 0) and "after" of the
// document, each selected by a double click and dragged.
TEST_P(DroppingAWord, LandsWhereTheDropCaretStandsAndUndoesUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "a drag needs the platform's drag loop: run the Screenshots test entry, which starts an X display";
  const TNestedDrop& c = GetParam();
  Table->GetCell(0, 0)->Clear();
  Table->GetCell(0, 0)->AddRawText("gamma delta", 0, 0);
  Inner->GetCell(0, 0)->Clear();
  Inner->GetCell(0, 0)->AddRawText("eta theta", 0, 0);
  ASSERT_NO_FATAL_FAILURE(Show());
  Form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
  const std::string start = DocumentTexts(Editor.EditData());
  // The nested table laid out by the middle cell's editor shows where it is closed too.
  Click(1, 1);
  ASSERT_TRUE(EditsCell(1, 1));
  const QPoint to = c.OntoNestedCell ? InNested(c.Row, c.Col, 30, 5) : InCell(2, 2, 30);
  QPoint from;
  std::string word;
  switch (c.From) {
    case TDropSource::DocumentText:
      Editor.EditData().ReleaseSubItems(nullptr);
      QApplication::processEvents();
      from = OnCharacterOf(Editor, 2, 2);
      word = "after";
      break;
    case TDropSource::OuterCell:
      Click(0, 0);
      ASSERT_TRUE(EditsCell(0, 0));
      from = OnCharacterOf(*CellEditor(), 0, 8);
      word = "delta";
      break;
    case TDropSource::NestedCell:
      Mouse().Click(InNested(0, 0));
      ASSERT_TRUE(EditsNestedCell(0, 0));
      from = OnCharacterOf(*NestedEditor(), 0, 6);
      word = "theta";
      break;
  }
  Mouse().DoubleClick(from);
  ASSERT_TRUE(Mouse().DragAndDrop(from, to)) << "the platform ran no drag loop";
  QApplication::processEvents();
  const std::string target = c.OntoNestedCell ? NestedText(c.Row, c.Col) : CellText(2, 2);
  EXPECT_NE(target.find(word), std::string::npos) << "the word arrived: " << DocumentTexts(Editor.EditData());
  const std::string moved = DocumentTexts(Editor.EditData());
  EXPECT_EQ(moved.find(word), moved.rfind(word)) << "the word left where it was: " << moved;
  // The editors close, their steps the document's; each Ctrl+Z takes one back.
  Editor.EditData().ReleaseSubItems(nullptr);
  QApplication::processEvents();
  EXPECT_EQ(Editor.EditData().UndoList->Count(), c.UndoSteps);
  Editor.Window().SetFocus();
  for (int32_t k = 0; k < c.UndoSteps; ++k) {
    Undo();
    Editor.EditData().ReleaseSubItems(nullptr);
    QApplication::processEvents();
  }
  EXPECT_EQ(DocumentTexts(Editor.EditData()), start);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

// Into an outer cell, as each source's drag into a nested cell is measured against.
INSTANTIATE_TEST_SUITE_P(
    Drops, DroppingAWord,
    testing::Values(TNestedDrop{"FromTheTextOntoANestedCell", TDropSource::DocumentText, true, 0, 1, 1},
                    TNestedDrop{"FromTheTextOntoAnOuterCell", TDropSource::DocumentText, false, 0, 0, 1},
                    TNestedDrop{"FromAnOuterCellOntoANestedCell", TDropSource::OuterCell, true, 1, 0, 2},
                    TNestedDrop{"FromAnOuterCellOntoAnOuterCell", TDropSource::OuterCell, false, 0, 0, 2},
                    TNestedDrop{"FromANestedCellOntoAnotherNestedCell", TDropSource::NestedCell, true, 1, 1, 1}),
    [](const testing::TestParamInfo<TNestedDrop>& info) { return std::string(info.param.Name); });

}  // namespace
