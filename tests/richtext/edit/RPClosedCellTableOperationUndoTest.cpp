// A program's operation on a table that lies in a cell no editor is open on (nested in the
// middle cell of the document's table, or one level deeper, in a cell of that one), made
// in an editor on screen: Ctrl+Z takes it back and Ctrl+Y brings it again, each leaving the
// document and its layout on screen as they were before and after the operation, and the
// editor modified by it. The keys come from the window system, under X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

#include "RPNestedTableScreen.h"

namespace {

struct TClosedCellOperation {
  const char* Name;
  // The table operated on: one level deep (false) or two.
  bool TwoLevelsDeep;
  // The middle cell of the document's table is open (the closed cell lies in its editor).
  bool MiddleCellOpen;
  std::function<void(TRPTableItemInfo& table)> Operation;
};

std::ostream& operator<<(std::ostream& out, const TClosedCellOperation& c) { return out << c.Name; }

class ATableInAClosedCell : public TNestedTableScreen, public testing::WithParamInterface<TClosedCellOperation> {
protected:
  ATableInAClosedCell() : Deep(&NestTableTwoLevelsDeep()) {}

  // The document's items, cells and texts, and its layout on screen: its lines and the
  // columns and rows of the three tables.
  std::string Seen() {
    std::string seen = Dump(Editor.EditData()) + State();
    for (const TRPTableItemInfo* table : {Table, Inner, Deep}) {
      const TRPTableItemFormattingInfo& info = table->FormattingInfo();
      for (const TRPIntegerList* sizes : {&info.ColWidths, &info.RowHeights}) {
        for (int32_t i = 0; i < sizes->Count(); ++i) seen += std::to_string((*sizes)[i]) + " ";
        seen += "/ ";
      }
      seen += std::to_string(info.Width) + "x" + std::to_string(info.Height) + "\n";
    }
    return seen;
  }

  // Ctrl and the key as the window system types them into the focused window.
  void PressWithCtrl(Qt::Key key) {
    QTest::keyClick(Form.Widget()->windowHandle(), key, Qt::ControlModifier);
    QApplication::processEvents();
  }

  TRPTableItemInfo* Deep = nullptr;
};

TEST_P(ATableInAClosedCell, IsUndoneAndRedoneByTheKeysUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "the keys come from the window system: run the Screenshots test entry, which starts an X display";
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  if (GetParam().MiddleCellOpen) {
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
  }
  int32_t changes = 0;
  Editor.OnChange = [&changes](TObject*) { ++changes; };
  const std::string before = Seen();
  GetParam().Operation(GetParam().TwoLevelsDeep ? *Deep : *Inner);
  const std::string after = Seen();
  ASSERT_NE(after, before);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(Editor.Modified);
  ASSERT_TRUE(Editor.CanUndo());
  PressWithCtrl(Qt::Key_Z);
  EXPECT_EQ(Seen(), before);
  ASSERT_TRUE(Editor.CanRedo());
  PressWithCtrl(Qt::Key_Y);
  EXPECT_EQ(Seen(), after);
  // What the screen shows is what the whole document laid out again shows.
  Editor.Format();
  EXPECT_EQ(Seen(), after);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

const TClosedCellOperation ClosedCellOperations[] = {
    {"DeleteRowOneLevelDeep", false, false, [](TRPTableItemInfo& t) { t.DeleteRows(0, 1, false); }},
    {"DeleteRowTwoLevelsDeep", true, false, [](TRPTableItemInfo& t) { t.DeleteRows(0, 1, false); }},
    {"InsertRowOneLevelDeep", false, false, [](TRPTableItemInfo& t) { t.InsertRows(1, 1, 0, false); }},
    {"DeleteColumnTwoLevelsDeep", true, false, [](TRPTableItemInfo& t) { t.DeleteCols(1, 1, false); }},
    {"WidenACellOneLevelDeep", false, false, [](TRPTableItemInfo& t) { t.SetCellBestWidth(150, 1, 1); }},
    {"DeleteRowTwoLevelsDeepInTheOpenMiddleCell", true, true, [](TRPTableItemInfo& t) { t.DeleteRows(0, 1, false); }},
};

INSTANTIATE_TEST_SUITE_P(Operations, ATableInAClosedCell, testing::ValuesIn(ClosedCellOperations),
                         [](const testing::TestParamInfo<TClosedCellOperation>& c) { return c.param.Name; });

}  // namespace
