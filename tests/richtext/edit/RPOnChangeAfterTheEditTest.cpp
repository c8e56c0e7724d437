// The root editor's OnChange fires once an edit is done with the objects it uses, once per
// edit. A handler that replaces the document (a program's "revert" or "open the next
// file": the document cleared and another one built) may run after any edit by the user (a
// key typed, Ctrl+V, Ctrl+Z and Ctrl+Y at the root, in a cell or a nested cell, a drop, a
// column border of a table or of a nested table dragged, a word moved from a nested cell
// onto a cell of another table) or by a program (a property or the picture of the open
// cell of a nested table, a property of that table, a command on it): the window then
// shows the handler's document, and the editor edits it. A handler that counts hears one
// OnChange for each edit, at the root and inside cells. Driven through the real windows'
// events under X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <string>

#include "RPEditorWindow.h"
#include "RPNestedTableScreen.h"
#include "RPNextFile.h"
#include "platform/gui/Clipbrd.h"

namespace {

enum class TEdit {
  TypingAtTheRoot,
  TypingInACell,
  TypingInANestedCell,
  PastingAtTheRoot,
  PastingInACell,
  DroppingTextIntoACell,
  MovingANestedCellsWordOntoAnotherTablesCell,
  DraggingAColumnBorder,
  DraggingANestedColumnBorder,
  UndoingAtTheRoot,
  UndoingInACell,
  RedoingAtTheRoot,
  RedoingInACell,
  ProgramsCellPropertyOfANestedTable,
  ProgramsCellPictureOfANestedTable,
  ProgramsPropertyOfANestedTable,
  ProgramsCommandOnANestedTable,
};

// The edits that change no text (sizes, pictures, a table's look).
bool ChangesNoText(TEdit edit) {
  return edit == TEdit::DraggingAColumnBorder || edit == TEdit::DraggingANestedColumnBorder ||
         edit == TEdit::ProgramsCellPropertyOfANestedTable || edit == TEdit::ProgramsCellPictureOfANestedTable ||
         edit == TEdit::ProgramsPropertyOfANestedTable;
}

struct TEditCase {
  const char* Name;
  TEdit Edit;
};

std::string CaseName(const testing::TestParamInfo<TEditCase>& edit) { return edit.param.Name; }

auto EveryEdit() {
  return testing::Values(
      TEditCase{"TypingAtTheRoot", TEdit::TypingAtTheRoot}, TEditCase{"TypingInACell", TEdit::TypingInACell},
      TEditCase{"TypingInANestedCell", TEdit::TypingInANestedCell},
      TEditCase{"PastingAtTheRoot", TEdit::PastingAtTheRoot}, TEditCase{"PastingInACell", TEdit::PastingInACell},
      TEditCase{"DroppingTextIntoACell", TEdit::DroppingTextIntoACell},
      TEditCase{"MovingANestedCellsWordOntoAnotherTablesCell", TEdit::MovingANestedCellsWordOntoAnotherTablesCell},
      TEditCase{"DraggingAColumnBorder", TEdit::DraggingAColumnBorder},
      TEditCase{"DraggingANestedColumnBorder", TEdit::DraggingANestedColumnBorder},
      TEditCase{"UndoingAtTheRoot", TEdit::UndoingAtTheRoot}, TEditCase{"UndoingInACell", TEdit::UndoingInACell},
      TEditCase{"RedoingAtTheRoot", TEdit::RedoingAtTheRoot}, TEditCase{"RedoingInACell", TEdit::RedoingInACell},
      TEditCase{"ProgramsCellPropertyOfANestedTable", TEdit::ProgramsCellPropertyOfANestedTable},
      TEditCase{"ProgramsCellPictureOfANestedTable", TEdit::ProgramsCellPictureOfANestedTable},
      TEditCase{"ProgramsPropertyOfANestedTable", TEdit::ProgramsPropertyOfANestedTable},
      TEditCase{"ProgramsCommandOnANestedTable", TEdit::ProgramsCommandOnANestedTable});
}

class AnOnChangeHandler : public TNestedTableScreen, public testing::WithParamInterface<TEditCase> {
protected:
  AnOnChangeHandler() {
    Inner->GetCell(0, 0)->Clear();
    Inner->GetCell(0, 0)->AddRawText("eta theta", 0, 0);
    Editor.OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, &Editor);
      ++Changes;
      if (!Replaces) return;
      Replaces = false;
      OpenTheNextFile(Editor);
    };
  }

  void ShowActive() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
      GTEST_FAIL()
          << "a drag needs the platform's drag loop: run the Screenshots test entry, which starts an X display";
    ASSERT_NO_FATAL_FAILURE(Show());
    // Keys go to the window with the focus, as the window system gives them.
    Form.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
    Editor.Window().SetFocus();
    QApplication::processEvents();
  }
  // A click on the document's first paragraph: every cell's editor closes, the keys go to
  // the root editor.
  void ClickTheFirstParagraph() {
    Mouse().Click(OnCharacterOf(Editor, 0, 2));
    QApplication::processEvents();
  }
  void TypeZ() { Key(Qt::Key_Z, Qt::ShiftModifier, "Z"); }

  // What comes before the edit: the editors it needs open, the step it undoes or redoes.
  void Prepare(TEdit edit) {
    switch (edit) {
      case TEdit::TypingAtTheRoot:
      case TEdit::DraggingAColumnBorder:
      case TEdit::DroppingTextIntoACell:
        ClickTheFirstParagraph();
        break;
      case TEdit::PastingAtTheRoot:
        SetClipboardText(u"+pasted");
        ClickTheFirstParagraph();
        break;
      case TEdit::UndoingAtTheRoot:
      case TEdit::RedoingAtTheRoot:
        ClickTheFirstParagraph();
        TypeZ();
        if (edit == TEdit::RedoingAtTheRoot) Undo();
        break;
      case TEdit::TypingInACell:
      case TEdit::PastingInACell:
      case TEdit::UndoingInACell:
      case TEdit::RedoingInACell:
        SetClipboardText(u"+pasted");
        ASSERT_NO_FATAL_FAILURE(OpenCell(false, 0, 0));
        Key(Qt::Key_End);
        if (edit == TEdit::UndoingInACell || edit == TEdit::RedoingInACell) TypeZ();
        if (edit == TEdit::RedoingInACell) Undo();
        break;
      case TEdit::TypingInANestedCell:
      case TEdit::DraggingANestedColumnBorder:
      case TEdit::ProgramsCellPropertyOfANestedTable:
      case TEdit::ProgramsCellPictureOfANestedTable:
      case TEdit::ProgramsPropertyOfANestedTable:
      case TEdit::ProgramsCommandOnANestedTable:
        ASSERT_NO_FATAL_FAILURE(OpenCell(true, 0, 0));
        break;
      case TEdit::MovingANestedCellsWordOntoAnotherTablesCell:
        ASSERT_NO_FATAL_FAILURE(OpenCell(true, 0, 0));
        FFrom = OnCharacterOf(*NestedEditor(), 0, 6);
        Mouse().DoubleClick(FFrom);
        ASSERT_EQ(NestedText(0, 0), "eta theta");
        ASSERT_TRUE(NestedEditor()->EditData().SelectionExists(false)) << "the word is selected";
        break;
    }
  }
  // The edit, as the user or the program makes it.
  void Perform(TEdit edit) {
    switch (edit) {
      case TEdit::TypingAtTheRoot:
      case TEdit::TypingInACell:
      case TEdit::TypingInANestedCell:
        TypeZ();
        break;
      case TEdit::PastingAtTheRoot:
      case TEdit::PastingInACell:
        Key(Qt::Key_V, Qt::ControlModifier);
        break;
      case TEdit::DroppingTextIntoACell: {
        QMimeData mime;
        mime.setText("+dropped");
        ASSERT_EQ(DropOnHost(Host(), InCell(0, 0, 70), mime), Qt::CopyAction);
        break;
      }
      case TEdit::MovingANestedCellsWordOntoAnotherTablesCell:
        ASSERT_TRUE(Mouse().DragAndDrop(FFrom, InCell(2, 2, 30))) << "the platform ran no drag loop";
        break;
      case TEdit::DraggingAColumnBorder:
      case TEdit::DraggingANestedColumnBorder: {
        const QPoint border = edit == TEdit::DraggingAColumnBorder ? ColumnBorder(1) : NestedColumnBorder(1);
        Mouse().Press(border);
        Mouse().Move(border + QPoint(20, 0));
        Mouse().Release(border + QPoint(20, 0));
        break;
      }
      case TEdit::UndoingAtTheRoot:
      case TEdit::UndoingInACell:
        Undo();
        break;
      case TEdit::RedoingAtTheRoot:
      case TEdit::RedoingInACell:
        Key(Qt::Key_Y, Qt::ControlModifier);
        break;
      case TEdit::ProgramsCellPropertyOfANestedTable:
        Inner->SetCellBestWidth(Inner->FormattingInfo().ColWidths[0] + 20, 0, 0);
        break;
      case TEdit::ProgramsCellPictureOfANestedTable:
        Inner->SetCellBackgroundImage(ColorTile(clRed).get(), 0, 0);
        break;
      case TEdit::ProgramsPropertyOfANestedTable:
        Inner->SetCellPadding(Inner->GetCellPadding() + 3);
        break;
      case TEdit::ProgramsCommandOnANestedTable:
        Inner->InsertRows(1, 1, -1, true);
        break;
    }
    QApplication::processEvents();
    // Editors closed inside the edit are freed once it is over.
    QApplication::processEvents();
  }

  // What the window of editor shows, with no window focused (no caret drawn).
  static QImage Shown(TRichPaneEdit& editor) {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    QApplication::processEvents();
    return ViewportOf(editor.Window()).grab().toImage();
  }
  // What an editor of the same size shows of the next file, opened in it alone.
  static QImage ShownOfTheNextFile() {
    TEditorWindow other;
    OpenTheNextFile(other.Editor);
    EXPECT_NO_FATAL_FAILURE(other.Show());
    return Shown(other.Editor);
  }

  int32_t Changes = 0;
  // The handler opens the next file (once).
  bool Replaces = false;

private:
  QPoint FFrom;
};

using AnOnChangeHandlerReplacingTheDocument = AnOnChangeHandler;

// The handler runs once the edit is done: nothing of the edit touches the document it
// replaced (no sanitizer report), the window shows the next file, unmodified, no cell's
// editor left open, and the keys edit it.
TEST_P(AnOnChangeHandlerReplacingTheDocument, RunsAfterTheEditUnderX) {
  const TEdit edit = GetParam().Edit;
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(Prepare(edit));
  Changes = 0;
  Replaces = true;
  ASSERT_NO_FATAL_FAILURE(Perform(edit));
  ASSERT_FALSE(Replaces) << "the handler ran";
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), NextFileTexts);
  EXPECT_EQ(CellEditor(), nullptr);
  EXPECT_FALSE(Editor.Modified) << "the file opened is unmodified";
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
  EXPECT_TRUE(Shown(Editor) == ShownOfTheNextFile()) << "the window shows the next file";

  Editor.Window().SetFocus();
  ClickTheFirstParagraph();
  TypeZ();
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "thZe next file[one|two|]end");
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(Editor.Modified);
}

INSTANTIATE_TEST_SUITE_P(Edits, AnOnChangeHandlerReplacingTheDocument, EveryEdit(), CaseName);

using AnOnChangeHandlerCounting = AnOnChangeHandler;

// However many steps an edit makes in however many editors (a move: the word taken out of
// one cell, put into another, in one undo step of the root), the program hears of it once.
TEST_P(AnOnChangeHandlerCounting, HearsOfEachEditOnceUnderX) {
  const TEdit edit = GetParam().Edit;
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(Prepare(edit));
  const std::string before = DocumentTexts(Editor.EditData());
  Changes = 0;
  Editor.Modified = false;
  ASSERT_NO_FATAL_FAILURE(Perform(edit));
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Editor.Modified);
  if (!ChangesNoText(edit)) {
    EXPECT_NE(DocumentTexts(Editor.EditData()), before) << "the edit was made";
  }
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(Edits, AnOnChangeHandlerCounting, EveryEdit(), CaseName);

}  // namespace
