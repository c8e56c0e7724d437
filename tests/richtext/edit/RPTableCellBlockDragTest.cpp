// A drag that begins on a cell whose editor is not open selects the block of cells it
// goes over, as the same drag does after a click has opened the cell's editor: the press
// that opens the editor is the editor's press. Driven by the mouse as the window system
// routes it (the window pressed keeps the mouse, moves in small steps), with the
// platform's own double-click time, in the table and in the table nested in its middle
// cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <vector>

#include "RPNestedTableScreen.h"

namespace {

struct TBlockDrag {
  const char* Name;
  bool Nested;
  bool ClickFirst;
};

class DraggingOverCells : public TNestedTableScreen, public testing::WithParamInterface<TBlockDrag> {
protected:
  // The platform's double-click time, not the fixture's: the press's editor keeps it.
  DraggingOverCells() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(400); }
};

// From the first cell of the first column two rows down (the nested table: one row down).
TEST_P(DraggingOverCells, SelectsTheBlockFromTheFirstPressUnderX) {
  const TBlockDrag& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  if (c.Nested) {
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
  }
  const auto at = [&](int32_t row, int32_t dx) { return c.Nested ? InNested(row, 0, dx, 4) : InCell(row, 0, dx); };
  const int32_t lastRow = c.Nested ? 1 : 2;
  if (c.ClickFirst) {
    Mouse().Click(at(0, 6));
    QTest::qWait(450);
  }
  Mouse().Press(at(0, 6));
  // A moment over the pressed cell first, as a hand takes.
  for (int32_t dx = 7; dx < 16; ++dx) {
    Mouse().Move(at(0, dx));
    QTest::qWait(30);
  }
  for (int32_t row = 1; row <= lastRow; ++row) Mouse().Move(at(row, 15));
  TRPTableItemInfo& table = c.Nested ? *Inner : *Table;
  EXPECT_TRUE(table.HasCellSelection()) << "during the drag";
  Mouse().Release(at(lastRow, 15));
  int32_t top = -1, left = -1, rows = 0, cols = 0;
  ASSERT_TRUE(table.GetSelectionBounds(top, left, rows, cols, false));
  EXPECT_EQ((std::vector<int32_t>{top, left, rows, cols}), (std::vector<int32_t>{0, 0, lastRow + 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Drags, DraggingOverCells,
                         testing::Values(TBlockDrag{"FromAClosedCell", false, false},
                                         TBlockDrag{"AfterAClick", false, true},
                                         TBlockDrag{"FromAClosedNestedCell", true, false},
                                         TBlockDrag{"AfterAClickOnTheNestedCell", true, true}),
                         [](const testing::TestParamInfo<TBlockDrag>& testCase) {
                           return std::string(testCase.param.Name);
                         });

}  // namespace
