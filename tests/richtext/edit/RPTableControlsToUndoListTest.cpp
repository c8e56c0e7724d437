// A table taken away (deleted or cut with the keys) goes to the undo list with the
// controls of its cells, those of a table nested in a cell too: they leave the editor's
// window with it, come back with undo and leave again with redo, and go when the undo
// list is cleared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "RPTableEditorScreen.h"
#include "platform/gui/StdCtrls.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/screen/RPControlWidgets.h"

namespace {

struct TControlsTableTakenAway {
  const char* Name;
  bool Cut;     // Ctrl+X, else Delete
  bool Nested;  // the button in a cell of a table nested in the cell (1, 1)
};
void PrintTo(const TControlsTableTakenAway& c, std::ostream* out) { *out << c.Name; }

class TakingATableWithAControlAway : public TTableEditorScreen,
                                     public testing::WithParamInterface<TControlsTableTakenAway> {
protected:
  TakingATableWithAControlAway() {
    TCustomRPData& cell = GetParam().Nested ? *NestTableInCell(1, 1).GetCell(0, 1) : *Table->GetCell(1, 1);
    auto button = std::make_unique<TButton>(nullptr);
    button->SetCaption(u"Press");
    button->SetBounds(0, 0, 60, 22);
    Button = button.get();
    cell.AddItem("button", std::make_unique<TRPControlItemInfo>(
                               &cell, std::make_unique<TRPWidgetControl>(std::move(button)), rpvaBaseline));
  }
  // The table selected with the keys (from the start of the paragraph after it, Left and
  // Shift+Left) and deleted or cut.
  void TakeTheTableAway() {
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    if (GetParam().Cut)
      Key(Qt::Key_X, Qt::ControlModifier);
    else
      Key(Qt::Key_Delete);
    ASSERT_EQ(Editor.EditData().IndexOfItem(Table), -1) << "the table went";
  }
  bool ButtonShown() {
    return Button->Parent() == &Editor.Window() && Button->Widget() && Button->Widget()->isVisible();
  }

  TButton* Button = nullptr;
};

TEST_P(TakingATableWithAControlAway, TakesTheControlOutOfTheWindowAndBack) {
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_TRUE(ButtonShown());
  ASSERT_NO_FATAL_FAILURE(TakeTheTableAway());
  EXPECT_EQ(Button->Parent(), nullptr) << "the control left the window with its table";
  Undo();
  EXPECT_TRUE(ButtonShown()) << "undone";
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Button->Parent(), nullptr) << "redone";
  // The table and its control freed with the undo list.
  Editor.ClearUndo();
  QApplication::processEvents();
  EXPECT_TRUE(Host().findChildren<QPushButton*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TakingATableWithAControlAway,
                         testing::Values(TControlsTableTakenAway{"Deleted", false, false},
                                         TControlsTableTakenAway{"Cut", true, false},
                                         TControlsTableTakenAway{"DeletedWithANestedTable", false, true},
                                         TControlsTableTakenAway{"CutWithANestedTable", true, true}),
                         [](const testing::TestParamInfo<TControlsTableTakenAway>& testCase) {
                           return std::string(testCase.param.Name);
                         });

}  // namespace
