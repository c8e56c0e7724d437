// A program that hands the editor the mouse and the keys itself (MouseDown, MouseMove,
// MouseUp, KeyDown, KeyText: a program that drives its own editor, as a test or a macro
// does) makes calls on the editor, as the window's events are: with an OnChange handler
// that replaces the document (a program's "open the next file"), a column border of the
// document's table or of the table nested in its middle cell dragged this way, or a letter
// typed, is done with the document it began in before the handler replaces it (the editor
// of the cell the nested table stands in, its release running, is closed and freed once the
// release is done). The editor then edits the next file, unmodified.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "RPNestedTableScreen.h"
#include "RPNextFile.h"

namespace {

enum class TProgramsInput { OuterBorderDrag, NestedBorderDrag, Typing };

struct TProgramsInputCase {
  const char* Name;
  TProgramsInput Input;
};

class AProgramsOwnInput : public TNestedTableScreen, public testing::WithParamInterface<TProgramsInputCase> {
protected:
  AProgramsOwnInput() {
    Editor.OnChange = [this](TObject*) {
      ++Changes;
      if (!Replaces) return;
      Replaces = false;
      OpenTheNextFile(Editor);
    };
  }

  // A column border dragged 20 pixels to the right (at a point of editor's client area),
  // its press, moves and release handed to editor by the program.
  static void DragBorder(TCustomRichPaneEdit& editor, QPoint border) {
    editor.MouseDown(mbLeft, 0, border.x(), border.y());
    editor.MouseMove(ssLeft, border.x() + 10, border.y());
    editor.MouseMove(ssLeft, border.x() + 20, border.y());
    editor.MouseUp(mbLeft, 0, border.x() + 20, border.y());
  }

  int32_t Changes = 0;
  bool Replaces = false;
};

TEST_P(AProgramsOwnInput, IsACallOnTheEditorThatAHandlerReplacingTheDocumentFollows) {
  ASSERT_NO_FATAL_FAILURE(Show());
  // The nested table's border is dragged in the editor of the middle cell, which the
  // handler closes while the release is handed to it.
  if (GetParam().Input == TProgramsInput::NestedBorderDrag) {
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
  }
  Replaces = true;
  switch (GetParam().Input) {
    case TProgramsInput::OuterBorderDrag:
      DragBorder(Editor, ColumnBorder(1));
      break;
    case TProgramsInput::NestedBorderDrag:
      DragBorder(*CellEditor(), NestedColumnBorder(1) - EditorAt());
      break;
    case TProgramsInput::Typing:
      Editor.KeyDown('Z', ssShift);
      Editor.KeyText(u"Z", ssShift);
      break;
  }
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_FALSE(Replaces) << "the handler ran";
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), NextFileTexts);
  EXPECT_FALSE(Editor.Modified);
  EXPECT_EQ(CellEditor(), nullptr);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");

  Editor.KeyDown(VK_HOME, 0);
  Editor.KeyText(u"Z", ssShift);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), std::string("Z") + NextFileTexts);
  EXPECT_EQ(Changes, 2);
}

INSTANTIATE_TEST_SUITE_P(Inputs, AProgramsOwnInput,
                         testing::Values(TProgramsInputCase{"OuterBorderDrag", TProgramsInput::OuterBorderDrag},
                                         TProgramsInputCase{"NestedBorderDrag", TProgramsInput::NestedBorderDrag},
                                         TProgramsInputCase{"Typing", TProgramsInput::Typing}),
                         [](const testing::TestParamInfo<TProgramsInputCase>& c) { return std::string(c.param.Name); });

}  // namespace
