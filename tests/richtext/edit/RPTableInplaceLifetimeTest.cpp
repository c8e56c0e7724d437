// A cell's editor in place lives as long as it is used: a drag out of an edited cell
// dropped onto the document or onto another cell, End twice or Home twice in a cell,
// and a press elsewhere after edits in a nested cell each close editors from inside one
// of their own calls. Driven through the windows' own events with a cell's editor open
// and with a nested cell's editor open inside it; the sanitizer build catches any use of
// an editor freed too early. Each ends with the document saved and read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "RPNestedTableScreen.h"
#include "platform/base/Streams.h"

namespace {

// The document saved in the native format and read back into a new editor: the texts of
// its items, cells of tables included (depth first), "|" between them.
std::string SavedAndReadBack(TRichPaneEdit& editor) {
  TMemoryStream stream;
  EXPECT_TRUE(editor.SaveRPFToStream(stream, rpfsmDocument));
  stream.SetPosition(0);
  TRPStyle style(nullptr);
  TRichPaneEdit reader(nullptr);
  reader.SetStyle(&style);
  EXPECT_TRUE(reader.LoadRPFFromStream(stream));
  std::string text;
  const auto add = [&text](const TCustomRPData& data, const auto& self) -> void {
    for (int32_t i = 0; i < data.GetItemCount(); ++i) {
      if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i))) {
        for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
          for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
            if (const TRPTableCellData* cell = table->GetCell(r, c)) self(*cell, self);
        continue;
      }
      text += (text.empty() ? "" : "|") + std::string(data.GetItemTextRaw(i));
    }
  };
  add(reader.EditData(), add);
  return text;
}

// A point on the text of item itemNo of the host's document (offset characters in).
QPoint OnHostText(TRichPaneEdit& editor, int32_t itemNo, int32_t offset) {
  TRPEditRPData& data = editor.EditData();
  for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
    const TRPDrawLineInfo& line = *data.DrawItems[d];
    if (line.ItemNo != itemNo) continue;
    return QPoint(line.Left + 2 + 7 * offset - data.GetHOffs(), line.Top + line.Height / 2 - data.GetVOffs());
  }
  ADD_FAILURE() << "item " << itemNo << " is not drawn";
  return QPoint();
}

// --- End twice and Home twice: the caret leaves the cell for the document's end or start --

// The key pressed twice in a cell of the table, then in a cell of the nested table: each
// time every editor closes, the caret stands at the document's end (start), the
// document's window has the keys, and what is typed goes in there.
class LeavingTheCellByKeys : public TNestedTableScreen, public testing::WithParamInterface<int> {};

TEST_P(LeavingTheCellByKeys, PutsTheCaretAtTheDocumentsEdgeWithEveryEditorClosed) {
  const int key = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "in a nested cell" : "in a cell");
    ASSERT_NO_FATAL_FAILURE(nested ? OpenCell(true, 1, 0) : OpenCell(false, 0, 1));
    Key(key);
    Key(key);
    QApplication::processEvents();
    EXPECT_EQ(CellEditor(), nullptr);
    TRPEditRPData& data = Editor.EditData();
    const int32_t itemNo = key == Qt::Key_Home ? 0 : data.GetItemCount() - 1;
    EXPECT_EQ(Editor.GetCaretItemNo(), itemNo);
    EXPECT_EQ(Editor.GetCaretItemOffset(),
              key == Qt::Key_Home ? data.GetItemStartOffset(itemNo) : data.GetItemEndOffset(itemNo));
    EXPECT_TRUE(Editor.Window().Focused()) << "the document's window takes the keys";
    Key(Qt::Key_Z, Qt::NoModifier, "Z");
  }
  EXPECT_EQ(SavedAndReadBack(Editor),
            key == Qt::Key_Home ? "ZZbefore|r0c0|r0c1|r0c2|r1c0|outer|n0m0|n0m1|n1m0|n1m1|r1c2|r2c0|r2c1|r2c2|after"
                                : "before|r0c0|r0c1|r0c2|r1c0|outer|n0m0|n0m1|n1m0|n1m1|r1c2|r2c0|r2c1|r2c2|afterZZ");
}

INSTANTIATE_TEST_SUITE_P(Keys, LeavingTheCellByKeys, testing::Values(Qt::Key_End, Qt::Key_Home),
                         [](const testing::TestParamInfo<int>& testCase) {
                           return std::string(testCase.param == Qt::Key_End ? "EndEnd" : "HomeHome");
                         });

// --- A press elsewhere after edits in a cell, then in a nested cell -------------------------

struct TPressAfterEdits {
  const char* Name;
  int32_t Row, Col;  // the outer cell pressed; -1: the document's text after the table
};

class PressingElsewhereAfterEdits : public TNestedTableScreen, public testing::WithParamInterface<TPressAfterEdits> {
protected:
  void EditPressAndUndo();
};

// Edits in the cell (0, 1), a press elsewhere; then edits in the nested cell (0, 1), a
// press there again: each time the editors close with the edits kept, and the nested
// cell's edits go back as one step of the document. The window is the active one, whose
// focused window takes the keys.
void PressingElsewhereAfterEdits::EditPressAndUndo() {
  const TPressAfterEdits& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "edits in a nested cell" : "edits in a cell");
    ASSERT_NO_FATAL_FAILURE(OpenCell(nested, 0, 1));
    const std::string before = SavedAndReadBack(Editor);
    Key(Qt::Key_End);
    Key(Qt::Key_X, Qt::NoModifier, "x");
    Key(Qt::Key_Y, Qt::NoModifier, "y");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    // A paragraph made and taken back: the step that takes it keeps the item it took.
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    Key(Qt::Key_Backspace);
    const std::string edited = nested ? "n0m1x" : "r0c1x";
    EXPECT_EQ(nested ? NestedText(0, 1) : CellText(0, 1), edited);
    if (c.Row >= 0)
      Mouse().Click(InCell(c.Row, c.Col));
    else
      Mouse().Click(OnHostText(Editor, 2, 2));
    QApplication::processEvents();
    if (c.Row >= 0) {
      EXPECT_TRUE(EditsCell(c.Row, c.Col));
    }
    const std::string after = SavedAndReadBack(Editor);
    EXPECT_NE(after.find(edited), std::string::npos) << after;
    // The steps of the closed editors are one step of the document.
    Editor.EditData().ReleaseSubItems(nullptr);
    QApplication::processEvents();
    Editor.Undo();
    QApplication::processEvents();
    EXPECT_EQ(SavedAndReadBack(Editor), before);
  }
}

TEST_P(PressingElsewhereAfterEdits, KeepsTheEditsAsOneStepThatUndoes) { EditPressAndUndo(); }

TEST_P(PressingElsewhereAfterEdits, KeepsTheEditsAsOneStepThatUndoesUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "the window system's focus and keys: run the Screenshots test entry, which starts an X display";
  EditPressAndUndo();
}

INSTANTIATE_TEST_SUITE_P(Presses, PressingElsewhereAfterEdits,
                         testing::Values(TPressAfterEdits{"AnotherCell", 2, 2}, TPressAfterEdits{"TheDocument", -1, -1},
                                         TPressAfterEdits{"TheCellHoldingTheNestedTable", 1, 1}),
                         [](const testing::TestParamInfo<TPressAfterEdits>& testCase) {
                           return std::string(testCase.param.Name);
                         });

// --- A drag out of an edited cell, then out of a nested cell ----------------------------------

struct TDragOut {
  const char* Name;
  // Where the word is dropped: the document's text after the table (-1), or into an outer
  // cell at dx (-2: the dragging editor's own document, into the source cell before its
  // text for the outer cell, into the middle cell's text for the nested one).
  int32_t Row, Col, Dx;
  // A press on the document's selection released where it was, before the cell is opened:
  // the selection collapses and no drag of the document's is left behind.
  bool ClickOnDocumentSelectionFirst = false;
};

class DraggingAWordOutOfAnEditedCell : public TNestedTableScreen, public testing::WithParamInterface<TDragOut> {};

// "gamma delta" in the outer cell (0, 0), "alpha beta" in the nested cell (0, 0): a double
// click selects the second word, the platform's drag takes it to the drop point; it moves
// there and the document goes on taking clicks and keys. First from the outer cell, then
// from the nested one.
TEST_P(DraggingAWordOutOfAnEditedCell, MovesTheWordUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "a drag needs the platform's drag loop: run the Screenshots test entry, which starts an X display";
  const TDragOut& c = GetParam();
  Table->GetCell(0, 0)->Clear();
  Table->GetCell(0, 0)->AddRawText("gamma delta", 0, 0);
  Inner->GetCell(0, 0)->Clear();
  Inner->GetCell(0, 0)->AddRawText("alpha beta", 0, 0);
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  if (c.ClickOnDocumentSelectionFirst) {
    Mouse().DoubleClick(OnHostText(Editor, 0, 2));
    ASSERT_TRUE(Editor.EditData().SelectionExists(false));
    Mouse().Click(OnHostText(Editor, 0, 2));
    ASSERT_FALSE(Editor.EditData().SelectionExists(false));
  }
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "from a nested cell" : "from a cell");
    ASSERT_NO_FATAL_FAILURE(OpenCell(nested, 0, 0));
    TRPTableInplaceEdit* source = nested ? NestedEditor() : CellEditor();
    const std::string words = nested ? "alpha beta" : "gamma delta";
    const std::string word = words.substr(6);
    // The word selected by a double click on its third character (its line may have
    // wrapped).
    const auto onWord = [this, source] {
      TRPEditRPData& data = source->EditData();
      for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
        const TRPDrawLineInfo& line = *data.DrawItems[d];
        const int32_t index = 9 - line.Offs;  // the character at offset 9 of item 0
        if (line.ItemNo != 0 || index < 0 || index >= line.Length) continue;
        const QPoint in(data.GetCaretXs(d)[static_cast<size_t>(index)] + 1 - data.GetHOffs(),
                        line.Top + line.Height / 2 - data.GetVOffs());
        return Host().mapFromGlobal(ViewportOf(source->Window()).mapToGlobal(in));
      }
      ADD_FAILURE() << "the word is not drawn";
      return QPoint();
    };
    Mouse().DoubleClick(onWord());
    int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
    source->EditData().GetSelectionBounds(startItem, endItem, startOffs, endOffs, true);
    ASSERT_EQ((std::vector<int32_t>{startItem, startOffs, endItem, endOffs}),
              (std::vector<int32_t>{0, 7, 0, 7 + static_cast<int32_t>(word.size())}))
        << "the double click selected the word";
    QPoint to;
    if (c.Row == -1)
      to = OnHostText(Editor, 2, 2);
    else if (c.Row == -2)
      to = nested ? InCell(1, 1, 20) : InCell(0, 0, 2);
    else
      to = InCell(c.Row, c.Col, c.Dx);
    ASSERT_TRUE(Mouse().DragAndDrop(onWord(), to)) << "the platform ran no drag loop";
    QApplication::processEvents();
    const std::string text = SavedAndReadBack(Editor);
    EXPECT_NE(text.find(word), std::string::npos) << text;
    EXPECT_EQ(text.find(words), std::string::npos) << "the word moved: " << text;
    // The document goes on taking clicks and keys.
    Click(2, 0);
    ASSERT_TRUE(EditsCell(2, 0));
    Key(Qt::Key_Z, Qt::NoModifier, "Z");
    EXPECT_NE(CellText(2, 0).find('Z'), std::string::npos) << CellText(2, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, DraggingAWordOutOfAnEditedCell,
                         testing::Values(TDragOut{"OntoTheDocument", -1, -1, 0}, TDragOut{"OntoAnotherCell", 2, 2, 30},
                                         TDragOut{"OntoTheDocumentItLiesIn", -2, -2, 0},
                                         TDragOut{"OntoAnotherCellAfterAClickOnTheDocumentsSelection", 2, 2, 30, true}),
                         [](const testing::TestParamInfo<TDragOut>& testCase) {
                           return std::string(testCase.param.Name);
                         });

}  // namespace
