// Two clicks in quick succession, the second on a cell of the table nested in the cell
// the first opened (or in another nested cell than the first opened): the second opens
// that nested cell's editor, and the keys go there, where the caret is shown, whatever
// the user's double-click time. Clicks apart are two clicks; clicks at one place a double
// click, also when the second press lands on a nested cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <string>

#include "RPNestedTableScreen.h"

namespace {

struct TQuickClicks {
  const char* Name;
  bool FirstInNested;  // the first click opens the nested cell (0, 0), else the outer cell (1, 1)
  int32_t Row, Col;    // the nested cell the second click lands on
};
void PrintTo(const TQuickClicks& c, std::ostream* out) { *out << c.Name; }

class QuickClicksIntoANestedCell : public TNestedTableScreen, public testing::WithParamInterface<TQuickClicks> {
protected:
  QuickClicksIntoANestedCell() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(5000); }
};

TEST_P(QuickClicksIntoANestedCell, SendTheKeysToTheNestedCell) {
  const TQuickClicks& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  if (c.FirstInNested) {
    // Opened at leisure, then the nested cell (0, 0) clicked.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
    ASSERT_NO_FATAL_FAILURE(OpenNested(0, 0));
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(5000);
    Mouse().Click(InNested(0, 0, 30));
  } else {
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
  }
  Mouse().Click(InNested(c.Row, c.Col));
  ASSERT_TRUE(EditsNestedCell(c.Row, c.Col));
  EXPECT_TRUE(NestedEditor()->Window().Focused()) << "the nested cell's editor has the keys";
  Key(Qt::Key_Z, Qt::NoModifier, "z");
  EXPECT_NE(NestedText(c.Row, c.Col).find('z'), std::string::npos) << NestedText(c.Row, c.Col);
  TRPEditRPData& outer = CellEditor()->EditData();
  EXPECT_EQ(std::string(outer.GetItemTextRaw(0)), "outer") << "nothing typed into the outer cell";
}

// The first press on the outer cell's text just above the nested table opens the outer
// cell; the second, a few pixels lower on the nested cell, makes a double click there.
TEST_F(QuickClicksIntoANestedCell, ADoubleClickEndingOnANestedCellSendsTheKeysThere) {
  ASSERT_NO_FATAL_FAILURE(Show());
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
  Click(1, 1);
  ASSERT_TRUE(EditsCell(1, 1));
  const QPoint above = InNested(0, 0, 4, -3), on = InNested(0, 0, 4, 1);
  ASSERT_LE((on - above).manhattanLength(), QGuiApplication::styleHints()->mouseDoubleClickDistance())
      << "within the double-click distance";
  Mouse().Click(QPoint(20, 8));
  ASSERT_EQ(CellEditor(), nullptr);
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(5000);
  Mouse().Click(above);
  ASSERT_TRUE(EditsCell(1, 1));
  ASSERT_EQ(NestedEditor(), nullptr) << "the first press on the outer cell's text";
  Mouse().Click(on);
  ASSERT_TRUE(EditsNestedCell(0, 0));
  EXPECT_TRUE(NestedEditor()->Window().Focused()) << "the nested cell's editor has the keys";
  Key(Qt::Key_Z, Qt::NoModifier, "z");
  EXPECT_NE(NestedText(0, 0).find('z'), std::string::npos) << NestedText(0, 0);
  EXPECT_EQ(std::string(CellEditor()->EditData().GetItemTextRaw(0)), "outer") << "nothing typed into the outer cell";
}

// The second click of two in quick succession lands on the opened cell's word, farther
// from the first than the double-click distance: it places the caret there, as a click,
// and selects no word.
TEST_F(QuickClicksIntoANestedCell, ClicksApartInTheOpenedCellAreTwoClicks) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(1, 1);
  ASSERT_TRUE(EditsCell(1, 1));
  const QPoint first = InCell(1, 1), second = CellPointAt(4);
  ASSERT_GT((second - first).manhattanLength(), 2 * QGuiApplication::styleHints()->mouseDoubleClickDistance())
      << "beyond the double-click distance";
  Mouse().Click(second);
  ASSERT_TRUE(EditsCell(1, 1));
  TRPEditRPData& data = CellEditor()->EditData();
  EXPECT_FALSE(data.SelectionExists(false)) << "no word selected";
  int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
  data.GetSelectionBounds(startItem, endItem, startOffs, endOffs, true);
  EXPECT_EQ(startItem, 0);
  EXPECT_EQ(startOffs, 4) << "the caret where the second click was";
}

INSTANTIATE_TEST_SUITE_P(Clicks, QuickClicksIntoANestedCell,
                         testing::Values(TQuickClicks{"AfterOpeningTheOuterCell", false, 0, 0},
                                         TQuickClicks{"AfterOpeningTheOuterCellOnAnotherNestedCell", false, 1, 1},
                                         TQuickClicks{"FromOneNestedCellToAnother", true, 1, 0}),
                         [](const testing::TestParamInfo<TQuickClicks>& clicks) {
                           return std::string(clicks.param.Name);
                         });

}  // namespace
