// A program's paste and drop policy holds in table cells as in the document: Ctrl+V in a
// cell's editor asks the program's OnPaste, and a drop into a cell (its editor closed, or
// open under the mouse) asks the program's OnOleDrop, with the root editor as the sender
// and the point in its client area. What the handler answers is obeyed: a handler that
// takes the paste or the drop itself leaves nothing else to go in, and the drop's effect
// is the one it sets; one that lets it go leaves it to the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <string>
#include <tuple>

#include "RPTableEditorScreen.h"
#include "platform/gui/Clipbrd.h"

namespace {

enum class TCellInput { PasteIntoAnOpenCell, DropIntoAClosedCell, DropOntoAnOpenCell };

struct TCellInputCase {
  const char* Name;
  TCellInput Input;
};

class AProgramsHandlerInACell : public TTableEditorScreen,
                                public testing::WithParamInterface<std::tuple<TCellInputCase, bool>> {
protected:
  AProgramsHandlerInACell() {
    Editor.OnPaste = [this](TCustomRichPaneEdit* sender, bool& doDefault) {
      ++Calls;
      Sender = sender;
      doDefault = LetsGo;
    };
    Editor.OnOleDrop = [this](TCustomRichPaneEdit* sender, const IDataObject&, TShiftState, int32_t x, int32_t y,
                              TRPOleDropEffects, int32_t& effect, bool& doDefault) {
      ++Calls;
      Sender = sender;
      At = QPoint(x, y);
      doDefault = LetsGo;
      if (!LetsGo) effect = DROPEFFECT_MOVE;
    };
  }

  int32_t Calls = 0;
  TCustomRichPaneEdit* Sender = nullptr;
  QPoint At;
  // The handler lets the editor insert (else it takes the input itself).
  bool LetsGo = false;
};

TEST_P(AProgramsHandlerInACell, IsAskedAndObeyed) {
  const auto& [input, letsGo] = GetParam();
  LetsGo = letsGo;
  ASSERT_NO_FATAL_FAILURE(Show());
  SetClipboardText(u"+pasted");
  QMimeData mime;
  mime.setText("+dropped");
  const QPoint atTheCellsEnd = InCell(1, 0, 40);
  Qt::DropAction action = Qt::IgnoreAction;
  switch (input.Input) {
    case TCellInput::PasteIntoAnOpenCell:
      Click(1, 0);
      ASSERT_TRUE(EditsCell(1, 0));
      Key(Qt::Key_End);
      Key(Qt::Key_V, Qt::ControlModifier);
      break;
    case TCellInput::DropIntoAClosedCell:
      action = DropOnHost(Host(), atTheCellsEnd, mime);
      break;
    case TCellInput::DropOntoAnOpenCell:
      Click(1, 0);
      ASSERT_TRUE(EditsCell(1, 0));
      action = DropOnHost(CellEditorWidget(), atTheCellsEnd - EditorAt(), mime);
      break;
  }
  QApplication::processEvents();
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Sender, &Editor) << "the root editor is the sender";
  const bool pasting = input.Input == TCellInput::PasteIntoAnOpenCell;
  if (!pasting) {
    EXPECT_EQ(At, atTheCellsEnd) << "the point in the root editor's client area";
    EXPECT_EQ(action, letsGo ? Qt::CopyAction : Qt::MoveAction) << "the handler's effect";
  }
  EXPECT_EQ(CellText(1, 0), letsGo ? (pasting ? "r1c0+pasted" : "r1c0+dropped") : "r1c0");
  EXPECT_EQ(Editor.Modified, letsGo);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AProgramsHandlerInACell,
    testing::Combine(testing::Values(TCellInputCase{"PasteIntoAnOpenCell", TCellInput::PasteIntoAnOpenCell},
                                     TCellInputCase{"DropIntoAClosedCell", TCellInput::DropIntoAClosedCell},
                                     TCellInputCase{"DropOntoAnOpenCell", TCellInput::DropOntoAnOpenCell}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<TCellInputCase, bool>>& c) {
      return std::string(std::get<0>(c.param).Name) + (std::get<1>(c.param) ? "LetGo" : "TakenByTheProgram");
    });

}  // namespace
