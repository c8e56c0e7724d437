// An edit in a table cell is an edit of the document that holds the table: typed into a
// cell or a nested cell, dropped or pasted into one, or made by a program's command on a
// nested table, it marks the root editor modified and fires its OnChange, as an edit of its
// own text does, and leaving the cell keeps both; Ctrl+Z and Ctrl+Y of the cell's step at
// the root do the same. A step that changes only properties (a border dragged to resize
// the columns) is a new edit too: it marks the document and clears the redo lists. Driven
// through the real windows' events under X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "RPNestedTableScreen.h"
#include "platform/gui/Clipbrd.h"

namespace {

enum class TCellEdit { TypingInACell, TypingInANestedCell, DropIntoACell, PasteIntoACell, ProgramsTableCommand };

struct TCellEditCase {
  const char* Name;
  TCellEdit Edit;
};

class ACellEdit : public TNestedTableScreen {
protected:
  ACellEdit() {
    Editor.OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, &Editor);
      ++Changes;
    };
  }

  std::string Texts() { return DocumentTexts(Editor.EditData()); }
  // A click on the document's first paragraph ("before"): every cell's editor closes.
  void LeaveTheTable() {
    TRPEditRPData& data = Editor.EditData();
    const TRPDrawLineInfo& line = *data.DrawItems[data.GetItemFirstDrawItem(0)];
    Mouse().Click(QPoint(line.Left + 2 - data.GetHOffs(), line.Top + line.Height / 2 - data.GetVOffs()));
    QApplication::processEvents();
  }
  // The document unmarked and the count of OnChange at 0.
  void Unmark() {
    Editor.Modified = false;
    Changes = 0;
  }

  int32_t Changes = 0;
};

class EditingACell : public ACellEdit, public testing::WithParamInterface<TCellEditCase> {
protected:
  void Edit(TCellEdit edit) {
    switch (edit) {
      case TCellEdit::TypingInACell:
        ASSERT_NO_FATAL_FAILURE(OpenCell(false, 0, 0));
        Key(Qt::Key_End);
        Key(Qt::Key_Z, Qt::ShiftModifier, "Z");
        Key(Qt::Key_Z, Qt::ShiftModifier, "Z");
        ASSERT_EQ(CellText(0, 0), "r0c0ZZ");
        break;
      case TCellEdit::TypingInANestedCell:
        ASSERT_NO_FATAL_FAILURE(OpenCell(true, 0, 0));
        Key(Qt::Key_End);
        Key(Qt::Key_Z, Qt::ShiftModifier, "Z");
        ASSERT_EQ(NestedText(0, 0), "n0m0Z");
        break;
      case TCellEdit::DropIntoACell: {
        QMimeData mime;
        mime.setText("+dropped");
        ASSERT_EQ(DropOnHost(Host(), InCell(0, 0, 70), mime), Qt::CopyAction);
        ASSERT_TRUE(EditsCell(0, 0));
        ASSERT_EQ(CellText(0, 0), "r0c0+dropped");
        break;
      }
      case TCellEdit::PasteIntoACell:
        SetClipboardText(u"+pasted");
        ASSERT_NO_FATAL_FAILURE(OpenCell(false, 0, 0));
        Key(Qt::Key_End);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(CellText(0, 0), "r0c0+pasted");
        break;
      case TCellEdit::ProgramsTableCommand:
        // A program's command on the table the caret is in, as a toolbar button runs it.
        ASSERT_NO_FATAL_FAILURE(OpenCell(true, 0, 0));
        Inner->InsertRows(1, 1, -1, false);
        QApplication::processEvents();
        ASSERT_EQ(Inner->Rows().GetRowCount(), 3);
        break;
    }
  }
};

TEST_P(EditingACell, MarksTheDocumentAndFiresOnChangeUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  const std::string start = Texts();
  ASSERT_FALSE(Editor.Modified);
  ASSERT_NO_FATAL_FAILURE(Edit(GetParam().Edit));
  EXPECT_TRUE(Editor.Modified);
  EXPECT_GT(Changes, 0);
  const int32_t changes = Changes;
  ASSERT_NO_FATAL_FAILURE(LeaveTheTable());
  ASSERT_EQ(CellEditor(), nullptr);
  EXPECT_TRUE(Editor.Modified) << "leaving the cell keeps the mark";
  EXPECT_EQ(Changes, changes) << "leaving the cell is no change";
  const std::string edited = Texts();
  ASSERT_NE(edited, start);

  // The cell's step undone and redone from the root, the table left in between.
  for (const auto& [key, expected] : {std::pair{Qt::Key_Z, start}, std::pair{Qt::Key_Y, edited}}) {
    SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
    ASSERT_NO_FATAL_FAILURE(LeaveTheTable());
    Unmark();
    Key(key, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Texts(), expected);
    EXPECT_TRUE(Editor.Modified);
    EXPECT_GT(Changes, 0);
  }
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(Edits, EditingACell,
                         testing::Values(TCellEditCase{"TypingInACell", TCellEdit::TypingInACell},
                                         TCellEditCase{"TypingInANestedCell", TCellEdit::TypingInANestedCell},
                                         TCellEditCase{"DropIntoACell", TCellEdit::DropIntoACell},
                                         TCellEditCase{"PasteIntoACell", TCellEdit::PasteIntoACell},
                                         TCellEditCase{"ProgramsTableCommand", TCellEdit::ProgramsTableCommand}),
                         [](const testing::TestParamInfo<TCellEditCase>& edit) {
                           return std::string(edit.param.Name);
                         });

// A handler of the root's OnChange that closes the cells' editors (it selects the whole
// document) while a program's command on the nested table runs, its cell being edited:
// the editors go once the command is done, which ends as it would without the handler.
TEST_F(ACellEdit, AnOnChangeHandlerMayCloseTheCellsEditorsUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenCell(true, 0, 0));
  Editor.OnChange = [this](TObject*) {
    ++Changes;
    Editor.SelectAll();
  };
  Inner->InsertRows(1, 1, -1, false);
  QApplication::processEvents();
  EXPECT_EQ(CellEditor(), nullptr);
  EXPECT_TRUE(Editor.Modified);
  EXPECT_GT(Changes, 0);
  EXPECT_EQ(Inner->Rows().GetRowCount(), 3);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

struct TResizeCase {
  const char* Name;
  // The nested table, its middle cell being edited; else the outer table.
  bool Nested;
  // The program sets the width of the column's first cell; else the column's border is
  // dragged.
  bool ByProgram;
};

class ResizingAColumn : public ACellEdit, public testing::WithParamInterface<TResizeCase> {
protected:
  // The middle of the inner border before column 1 of the table, in the host's client area.
  QPoint BorderOf(bool nested) { return nested ? NestedColumnBorder(1) : ColumnBorder(1); }
  static std::vector<TRPHTMLLength> BestWidths(const TRPTableItemInfo& table) {
    std::vector<TRPHTMLLength> widths;
    for (int32_t r = 0; r < table.Rows().GetRowCount(); ++r)
      for (int32_t c = 0; c < table.Rows().GetColCount(); ++c) widths.push_back(table.GetCell(r, c)->BestWidth);
    return widths;
  }
};

// A letter typed into a cell and taken back with Ctrl+Z (a step to redo), then the first
// column made 20 pixels wider: the change marks the document, fires OnChange and leaves
// nothing to redo; Ctrl+Z takes it back.
TEST_P(ResizingAColumn, IsANewEditThatClearsTheRedoListsUnderX) {
  const TResizeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenCell(c.Nested, 0, 0));
  Key(Qt::Key_End);
  Key(Qt::Key_Z, Qt::ShiftModifier, "Z");
  Key(Qt::Key_Z, Qt::ControlModifier);
  const std::string undone = Texts();
  ASSERT_EQ(undone.find('Z'), std::string::npos) << undone;
  if (!c.Nested) {
    ASSERT_NO_FATAL_FAILURE(LeaveTheTable());
  }
  ASSERT_EQ(RedoSteps(), 1);
  Unmark();
  TRPTableItemInfo& table = c.Nested ? *Inner : *Table;
  const int32_t width0 = table.FormattingInfo().ColWidths[0];
  const std::vector<TRPHTMLLength> widths = BestWidths(table);
  if (c.ByProgram) {
    table.SetCellBestWidth(width0 + 20, 0, 0);
    QApplication::processEvents();
  } else {
    const QPoint border = BorderOf(c.Nested);
    Mouse().Press(border);
    Mouse().Move(border + QPoint(20, 0));
    Mouse().Release(border + QPoint(20, 0));
  }
  ASSERT_EQ(table.GetCell(0, 0)->BestWidth, width0 + 20);
  // A program lays the document out itself after a property it set.
  if (!c.ByProgram) {
    ASSERT_EQ(table.FormattingInfo().ColWidths[0], width0 + 20) << "the table is laid out anew";
  }
  EXPECT_TRUE(Editor.Modified);
  EXPECT_GT(Changes, 0);
  EXPECT_EQ(RedoSteps(), 0);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Texts(), undone) << "nothing is redone";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(BestWidths(table), widths) << "the change is undone";
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(Columns, ResizingAColumn,
                         testing::Values(TResizeCase{"BorderOfATableDragged", false, false},
                                         TResizeCase{"BorderOfANestedTableDragged", true, false},
                                         TResizeCase{"CellWidthOfATableSetByAProgram", false, true},
                                         TResizeCase{"CellWidthOfANestedTableSetByAProgram", true, true}),
                         [](const testing::TestParamInfo<TResizeCase>& resize) {
                           return std::string(resize.param.Name);
                         });

}  // namespace
