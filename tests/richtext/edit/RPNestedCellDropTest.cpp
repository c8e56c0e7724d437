// A word dragged through the platform's drag loop lands where the drop caret stands: from
// the document's text, from a cell's editor or from a nested cell's editor, onto a cell of
// the table, of the table nested in its middle cell, of a second table after it or of the
// table nested in that one, or onto the document's text; the middle cell's editor open or
// not. It leaves where it was, and the move is one undo step wherever it starts and lands:
// one Ctrl+Z gives back the document as it was, one Ctrl+Y the document after the move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "RPNestedTableScreen.h"

namespace {

// Where a word is dragged from or dropped: the document's text, a cell of the table or of
// the table nested in it, a cell of the second table or of the table nested in that one.
enum class TWhere { DocumentText, OuterCell, NestedCell, OtherTablesCell, OtherTablesNestedCell };

struct TWordMove {
  const char* Name;
  TWhere From;
  TWhere Onto;
  // The cell dropped on (of the table Onto names).
  int32_t Row, Col;
};

// A table of two rows and two columns for a place in document, each cell holding prefix,
// its row and its column.
std::unique_ptr<TRPTableItemInfo> TwoByTwo(TCustomRPData& document, const std::string& prefix, int32_t padding) {
  auto table = std::make_unique<TRPTableItemInfo>(2, 2, &document);
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 2; ++c) {
      table->GetCell(r, c)->Clear();
      table->GetCell(r, c)->AddRawText(prefix + std::to_string(r) + std::to_string(c), 0, 0);
    }
  table->SetCellPadding(padding);
  return table;
}

class DroppingAWord : public TNestedTableScreen, public testing::WithParamInterface<TWordMove> {
protected:
  // After the document: a second table of two rows and two columns, a table of two rows and
  // two columns nested in its last cell; the window tall enough to show both tables.
  DroppingAWord() {
    TRPEditRPData& data = Editor.EditData();
    std::unique_ptr<TRPTableItemInfo> other = TwoByTwo(data, "s", 4);
    Other = other.get();
    TRPTableCellData& holder = *Other->GetCell(1, 1);
    std::unique_ptr<TRPTableItemInfo> nested = TwoByTwo(holder, "t", 2);
    OtherNested = nested.get();
    holder.AddItem("", std::move(nested));
    data.AddItem("", std::move(other));
    Form.SetBounds(0, 0, 420, 460);
    Editor.Window().SetBounds(10, 10, 400, 440);
  }

  // A point inside the cell (row, col) of the second table, in the host's client area.
  QPoint InOtherCell(int32_t row, int32_t col, int32_t dx = 6) {
    Other->UpdatePosition();
    const TRPTableCellData& cell = *Other->GetCell(row, col);
    return QPoint(Other->GetPosition().X + cell.Left + dx, Other->GetPosition().Y + cell.Top + 6);
  }
  // A point inside the cell (row, col) of the table nested in the second table, its
  // holder's editor open.
  QPoint InOtherNestedCell(int32_t row, int32_t col, int32_t dx = 4) {
    OtherNested->UpdatePosition();
    const TRPTableCellData& cell = *OtherNested->GetCell(row, col);
    TRPEditRPData& holder = CellEditor()->EditData();
    return EditorAt() + QPoint(OtherNested->GetPosition().X + cell.Left + dx - holder.GetHOffs(),
                               OtherNested->GetPosition().Y + cell.Top + 4 - holder.GetVOffs());
  }
  void OpenOtherCell(int32_t row, int32_t col) {
    Mouse().Click(InOtherCell(row, col));
    ASSERT_TRUE(CellEditor() && Other->GetEditedRow() == row && Other->GetEditedCol() == col);
  }
  void OpenOtherNestedCell(int32_t row, int32_t col) {
    ASSERT_NO_FATAL_FAILURE(OpenOtherCell(1, 1));
    Mouse().Click(InOtherNestedCell(row, col));
    ASSERT_TRUE(NestedEditor() && OtherNested->GetEditedRow() == row && OtherNested->GetEditedCol() == col);
  }
  // The drop point: a nested table is laid out by its holder's editor (and shows where it
  // is closed too), which opens for the point.
  void DropPoint(TWhere onto, int32_t row, int32_t col, QPoint& to) {
    switch (onto) {
      case TWhere::DocumentText:
        to = OnCharacterOf(Editor, 0, 2);
        break;
      case TWhere::OuterCell:
        to = InCell(row, col, 30);
        break;
      case TWhere::NestedCell:
        Click(1, 1);
        ASSERT_TRUE(EditsCell(1, 1));
        to = InNested(row, col, 30, 5);
        break;
      case TWhere::OtherTablesCell:
        to = InOtherCell(row, col, 30);
        break;
      case TWhere::OtherTablesNestedCell:
        ASSERT_NO_FATAL_FAILURE(OpenOtherCell(1, 1));
        to = InOtherNestedCell(row, col, 30);
        break;
    }
  }
  // The word dragged from where: the point on it (the editor that shows it open).
  void WordPoint(TWhere from, QPoint& at, std::string& word) {
    switch (from) {
      case TWhere::DocumentText:
        Editor.EditData().ReleaseSubItems(nullptr);
        QApplication::processEvents();
        at = OnCharacterOf(Editor, 2, 2);
        word = "after";
        break;
      case TWhere::OuterCell:
        Click(0, 0);
        ASSERT_TRUE(EditsCell(0, 0));
        at = OnCharacterOf(*CellEditor(), 0, 8);
        word = "delta";
        break;
      case TWhere::NestedCell:
        if (!EditsCell(1, 1)) Click(1, 1);
        Mouse().Click(InNested(0, 0));
        ASSERT_TRUE(EditsNestedCell(0, 0));
        at = OnCharacterOf(*NestedEditor(), 0, 6);
        word = "theta";
        break;
      case TWhere::OtherTablesCell:
        ASSERT_NO_FATAL_FAILURE(OpenOtherCell(0, 0));
        at = OnCharacterOf(*CellEditor(), 0, 7);
        word = "kappa";
        break;
      case TWhere::OtherTablesNestedCell:
        ASSERT_NO_FATAL_FAILURE(OpenOtherNestedCell(0, 0));
        at = OnCharacterOf(*NestedEditor(), 0, 6);
        word = "omega";
        break;
    }
  }
  // The text of the cell (row, col) of the table onto names, or the document's first item.
  std::string TextOnto(TWhere onto, int32_t row, int32_t col) {
    TRPTableItemInfo* table = nullptr;
    switch (onto) {
      case TWhere::DocumentText:
        return std::string(Editor.EditData().GetItemTextRaw(0));
      case TWhere::OuterCell:
        table = Table;
        break;
      case TWhere::NestedCell:
        table = Inner;
        break;
      case TWhere::OtherTablesCell:
        table = Other;
        break;
      case TWhere::OtherTablesNestedCell:
        table = OtherNested;
        break;
    }
    return DocumentTexts(*table->GetCell(row, col)->GetRPData());
  }

  TRPTableItemInfo* Other = nullptr;
  TRPTableItemInfo* OtherNested = nullptr;
};

// "delta" of the outer cell (0, 0), "theta" of the nested cell (0, 0), "kappa" of the second
// table's cell (0, 0), "omega" of the cell (0, 0) of the table nested in it and "after" of
// the document, each selected by a double click and dragged; Ctrl+Z and Ctrl+Y pressed
// where the keys are after the drop.
TEST_P(DroppingAWord, LandsWhereTheDropCaretStandsAndUndoesInOneStepUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "a drag needs the platform's drag loop: run the Screenshots test entry, which starts an X display";
  const TWordMove& c = GetParam();
  Table->GetCell(0, 0)->Clear();
  Table->GetCell(0, 0)->AddRawText("gamma delta", 0, 0);
  Inner->GetCell(0, 0)->Clear();
  Inner->GetCell(0, 0)->AddRawText("eta theta", 0, 0);
  Other->GetCell(0, 0)->Clear();
  Other->GetCell(0, 0)->AddRawText("iota kappa", 0, 0);
  OtherNested->GetCell(0, 0)->Clear();
  OtherNested->GetCell(0, 0)->AddRawText("psi omega", 0, 0);
  ASSERT_NO_FATAL_FAILURE(Show());
  Form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
  const std::string start = DocumentTexts(Editor.EditData());
  QPoint to, from;
  std::string word;
  ASSERT_NO_FATAL_FAILURE(DropPoint(c.Onto, c.Row, c.Col, to));
  ASSERT_NO_FATAL_FAILURE(WordPoint(c.From, from, word));
  Mouse().DoubleClick(from);
  ASSERT_TRUE(Mouse().DragAndDrop(from, to)) << "the platform ran no drag loop";
  QApplication::processEvents();
  const std::string moved = DocumentTexts(Editor.EditData());
  EXPECT_NE(TextOnto(c.Onto, c.Row, c.Col).find(word), std::string::npos) << "the word arrived: " << moved;
  EXPECT_EQ(moved.find(word), moved.rfind(word)) << "the word left where it was: " << moved;
  ASSERT_NE(moved, start);

  Undo();
  QApplication::processEvents();
  EXPECT_EQ(DocumentTexts(Editor.EditData()), start) << "one Ctrl+Z";
  Key(Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(DocumentTexts(Editor.EditData()), moved) << "one Ctrl+Y";
  Editor.EditData().ReleaseSubItems(nullptr);
  QApplication::processEvents();
  EXPECT_EQ(DocumentTexts(Editor.EditData()), moved);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DroppingAWord,
    testing::Values(
        TWordMove{"FromTheTextOntoANestedCell", TWhere::DocumentText, TWhere::NestedCell, 0, 1},
        TWordMove{"FromTheTextOntoAnOuterCell", TWhere::DocumentText, TWhere::OuterCell, 2, 2},
        TWordMove{"FromAnOuterCellOntoANestedCell", TWhere::OuterCell, TWhere::NestedCell, 1, 0},
        TWordMove{"FromAnOuterCellOntoAnOuterCell", TWhere::OuterCell, TWhere::OuterCell, 2, 2},
        TWordMove{"FromANestedCellOntoAnotherNestedCell", TWhere::NestedCell, TWhere::NestedCell, 1, 1},
        TWordMove{"FromACellOntoAnotherTablesCell", TWhere::OuterCell, TWhere::OtherTablesCell, 1, 0},
        TWordMove{"FromACellOntoAnEarlierTablesCell", TWhere::OtherTablesCell, TWhere::OuterCell, 2, 2},
        TWordMove{"FromANestedCellOntoAnotherTablesNestedCell", TWhere::NestedCell, TWhere::OtherTablesNestedCell, 1,
                  0},
        TWordMove{"FromANestedCellOntoAnEarlierTablesNestedCell", TWhere::OtherTablesNestedCell, TWhere::NestedCell, 1,
                  1},
        TWordMove{"FromANestedCellOntoAnotherTablesCell", TWhere::NestedCell, TWhere::OtherTablesCell, 0, 1},
        TWordMove{"FromACellOntoAnotherTablesNestedCell", TWhere::OuterCell, TWhere::OtherTablesNestedCell, 0, 1},
        TWordMove{"FromANestedCellOntoTheText", TWhere::OtherTablesNestedCell, TWhere::DocumentText, 0, 0}),
    [](const testing::TestParamInfo<TWordMove>& move) { return std::string(move.param.Name); });

}  // namespace
