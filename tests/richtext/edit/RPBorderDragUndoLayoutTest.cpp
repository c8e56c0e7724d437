// A column border of a table dragged with the mouse, then Ctrl+Z and Ctrl+Y pressed in the
// editor that holds the table, its cell's editors still open: every table on the way to
// the document is laid out as the step left it. The widths of the columns on screen and
// the RTF saved after Ctrl+Z are those before the drag, after Ctrl+Y those after it: for a
// table nested in the open middle cell of the document's table (a drag there stretches the
// outer table's column), for a table nested one level deeper, and for the document's own
// table. Driven through the real windows' events under X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "RPNestedTableScreen.h"
#include "platform/base/Streams.h"
#include "platform/gui/Forms.h"

namespace {

enum class TDragged { DocumentsTable, NestedTable, TableNestedTwoLevelsDeep };

struct TBorderDragCase {
  const char* Name;
  TDragged Dragged;
};

class ABorderDrag : public TNestedTableScreen {
protected:
  ABorderDrag() : Deep(&NestTableTwoLevelsDeep()) {}

  // The editors that hold the dragged table opened by clicks, the innermost last; the
  // table dragged and the editor whose document holds it.
  void OpenHolders(TDragged dragged) {
    switch (dragged) {
      case TDragged::DocumentsTable:
        Click(0, 0);
        ASSERT_TRUE(EditsCell(0, 0));
        Dragged = Table;
        Holder = &Editor;
        return;
      case TDragged::NestedTable:
        Click(1, 1);
        ASSERT_TRUE(EditsCell(1, 1));
        Dragged = Inner;
        Holder = CellEditor();
        return;
      case TDragged::TableNestedTwoLevelsDeep:
        ASSERT_NO_FATAL_FAILURE(OpenNested(0, 0));
        Dragged = Deep;
        Holder = NestedEditor();
        return;
    }
  }

  // The middle of the inner border before column 1 of the dragged table, in the host's
  // client area.
  QPoint DraggedBorder() {
    Dragged->UpdatePosition();
    const TRPTableItemFormattingInfo& info = Dragged->FormattingInfo();
    TRPEditRPData& holder = Holder->EditData();
    const QPoint in(Dragged->GetPosition().X + info.ColStarts[1] - 1 - holder.GetHOffs(),
                    Dragged->GetPosition().Y + info.RowStarts[0] + 5 - holder.GetVOffs());
    return Host().mapFromGlobal(ViewportOf(Holder->Window()).mapToGlobal(in));
  }

  // The column widths on screen of the document's table, the nested table and the table two
  // levels deep, one row each.
  std::vector<std::vector<int32_t>> ScreenWidths() {
    std::vector<std::vector<int32_t>> rows;
    for (TRPTableItemInfo* table : {Table, Inner, Deep}) {
      const TRPIntegerList& widths = table->FormattingInfo().ColWidths;
      std::vector<int32_t>& row = rows.emplace_back();
      for (int32_t c = 0; c < widths.Count(); ++c) row.push_back(widths[c]);
    }
    return rows;
  }
  // The right boundaries of the cells (cellx, in twips) of the RTF the editor saves, in
  // their order there: the tables nested in cells among the document's.
  std::vector<int32_t> SavedCellBoundaries() {
    TMemoryStream stream;
    EXPECT_TRUE(Editor.SaveRTFToStream(stream, false));
    return CellBoundariesOf(stream);
  }
  static std::vector<int32_t> CellBoundariesOf(TMemoryStream& stream) {
    const std::string rtf(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    std::vector<int32_t> boundaries;
    for (size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1))
      boundaries.push_back(std::stoi(rtf.substr(at + 6)));
    return boundaries;
  }
  // The tables again after the document was loaded again.
  void FindTheTables() {
    Table = dynamic_cast<TRPTableItemInfo*>(Editor.EditData().GetItem(1));
    ASSERT_NE(Table, nullptr);
    Inner = dynamic_cast<TRPTableItemInfo*>(Table->GetCell(1, 1)->GetItem(1));
    ASSERT_NE(Inner, nullptr);
    TRPTableCellData& holder = *Inner->GetCell(0, 0);
    Deep = dynamic_cast<TRPTableItemInfo*>(holder.GetItem(holder.GetItemCount() - 1));
    ASSERT_NE(Deep, nullptr);
  }

  TRPTableItemInfo* Deep = nullptr;
  TRPTableItemInfo* Dragged = nullptr;
  TRichPaneEdit* Holder = nullptr;
};

class UndoingABorderDrag : public ABorderDrag, public testing::WithParamInterface<TBorderDragCase> {};

// The border dragged 40 pixels to the right with Shift (the column after it keeps its width):
// the table grows, and so does the column of each table that holds it.
TEST_P(UndoingABorderDrag, LaysOutEveryTableOnTheWayUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenHolders(GetParam().Dragged));
  const std::vector<std::vector<int32_t>> before = ScreenWidths();
  const std::vector<int32_t> savedBefore = SavedCellBoundaries();

  const QPoint border = DraggedBorder();
  Mouse().Press(border, Qt::ShiftModifier);
  Mouse().Move(border + QPoint(40, 0));
  Mouse().Release(border + QPoint(40, 0));
  const std::vector<std::vector<int32_t>> dragged = ScreenWidths();
  const std::vector<int32_t> savedDragged = SavedCellBoundaries();
  ASSERT_NE(dragged, before);
  ASSERT_NE(dragged[0], before[0]) << "the document's table grows with the dragged one";
  ASSERT_NE(savedDragged, savedBefore);

  for (const auto& [key, widths, saved] :
       {std::tuple{Qt::Key_Z, before, savedBefore}, std::tuple{Qt::Key_Y, dragged, savedDragged},
        std::tuple{Qt::Key_Z, before, savedBefore}}) {
    SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
    Key(key, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(ScreenWidths(), widths);
    EXPECT_EQ(SavedCellBoundaries(), saved);
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, UndoingABorderDrag,
    testing::Values(TBorderDragCase{"DocumentsTable", TDragged::DocumentsTable},
                    TBorderDragCase{"NestedTable", TDragged::NestedTable},
                    TBorderDragCase{"TableNestedTwoLevelsDeep", TDragged::TableNestedTwoLevelsDeep}),
    [](const testing::TestParamInfo<TBorderDragCase>& drag) { return std::string(drag.param.Name); });

// A letter typed into a cell of the dragged table and taken back with Ctrl+Z, then the
// table's border dragged 40 pixels to the right: what the screen shows is what the native
// file saved then lays out as, reopened in an editor of the same size (the same cell
// boundaries in the RTF each saves), also after Ctrl+Z and Ctrl+Y of the drag, and what
// the same drag shows without the undone letter.
class ABorderDragAfterAnUndoneEdit : public ABorderDrag, public testing::WithParamInterface<TBorderDragCase> {
protected:
  // The holders of the dragged table opened; with undoneEdit a letter typed into its cell
  // (0, 1), whose editor a click opens, and taken back; the border dragged. The RTF's cell
  // boundaries then.
  std::vector<int32_t> DragAfter(bool undoneEdit) {
    EXPECT_NO_FATAL_FAILURE(OpenHolders(GetParam().Dragged));
    if (undoneEdit) {
      Dragged->UpdatePosition();
      const TRPTableCellData& cell = *Dragged->GetCell(0, 1);
      TRPEditRPData& holder = Holder->EditData();
      const QPoint in(Dragged->GetPosition().X + cell.Left + 3 - holder.GetHOffs(),
                      Dragged->GetPosition().Y + cell.Top + 3 - holder.GetVOffs());
      Mouse().Click(Host().mapFromGlobal(ViewportOf(Holder->Window()).mapToGlobal(in)));
      Key(Qt::Key_End);
      Key(Qt::Key_Q, Qt::ShiftModifier, "Q");
      Key(Qt::Key_Z, Qt::ControlModifier);
    }
    const QPoint border = DraggedBorder();
    Mouse().Press(border);
    Mouse().Move(border + QPoint(20, 0));
    Mouse().Move(border + QPoint(40, 0));
    Mouse().Release(border + QPoint(40, 0));
    return SavedCellBoundaries();
  }
  // The cell boundaries of the RTF saved by an editor of the same size that opened the
  // native file this editor saves now.
  std::vector<int32_t> ReopenedCellBoundaries() {
    TMemoryStream native;
    EXPECT_TRUE(Editor.SaveRPFToStream(native, rpfsmDocument));
    native.SetPosition(0);
    TRichPaneEdit reopened(nullptr);
    reopened.SetStyle(&Style);
    TForm form(nullptr);
    form.SetBounds(Form.Left(), Form.Top(), Form.Width(), Form.Height());
    reopened.Window().SetParent(&form);
    reopened.Window().SetBounds(Editor.Window().Left(), Editor.Window().Top(), Editor.Window().Width(),
                                Editor.Window().Height());
    EXPECT_TRUE(reopened.LoadRPFFromStream(native));
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    reopened.Format();
    QApplication::processEvents();
    TMemoryStream rtf;
    EXPECT_TRUE(reopened.SaveRTFToStream(rtf, false));
    form.Hide();
    return CellBoundariesOf(rtf);
  }
};

TEST_P(ABorderDragAfterAnUndoneEdit, ShowsWhatTheSavedFileReopensToUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  TMemoryStream start;
  ASSERT_TRUE(Editor.SaveRPFToStream(start, rpfsmDocument));
  const std::vector<int32_t> shown = DragAfter(true);
  EXPECT_EQ(shown, ReopenedCellBoundaries());
  // The drag taken back and brought again: the screen still shows what the file reopens to.
  for (const int key : {Qt::Key_Z, Qt::Key_Y}) {
    SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
    Key(key, Qt::ControlModifier);
    EXPECT_EQ(SavedCellBoundaries(), ReopenedCellBoundaries());
  }
  EXPECT_EQ(SavedCellBoundaries(), shown);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
  ASSERT_NO_FATAL_FAILURE(LoadAgain(start));
  ASSERT_NO_FATAL_FAILURE(FindTheTables());
  EXPECT_EQ(shown, DragAfter(false)) << "the same drag without the undone letter";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ABorderDragAfterAnUndoneEdit,
    testing::Values(TBorderDragCase{"NestedTable", TDragged::NestedTable},
                    TBorderDragCase{"TableNestedTwoLevelsDeep", TDragged::TableNestedTwoLevelsDeep}),
    [](const testing::TestParamInfo<TBorderDragCase>& drag) { return std::string(drag.param.Name); });

// The nested table's border dragged past the right edge of the cell that holds it, into the
// next cell of the document's table: the nested table's column takes the width, the holding
// cell's editor stays open, and no cells of the document's table are selected.
TEST_F(ABorderDrag, PastTheHoldingCellsEdgeResizesTheNestedTableUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenHolders(TDragged::NestedTable));
  const int32_t width = Inner->FormattingInfo().ColWidths[0];
  const QPoint border = DraggedBorder();
  const QPoint past = InCell(1, 2, 20, 20);
  ASSERT_GT(past.x(), border.x() + 60);
  Mouse().Press(border);
  Mouse().Move((border + past) / 2);
  Mouse().Move(past);
  Mouse().Release(past);
  EXPECT_GT(Inner->GetCell(0, 0)->BestWidth, width + 60);
  EXPECT_TRUE(EditsCell(1, 1));
  EXPECT_FALSE(Table->HasCellSelection());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Inner->GetCell(0, 0)->BestWidth, 0);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

// The border of the table two levels deep pressed with every cell closed: the press opens the
// middle cell's editor and the nested cell's inside it, each handing it on, and the drag
// and the release reach the table through them. The column takes the width, and no
// editor keeps the mouse after the release.
TEST_F(ABorderDrag, ThroughTheClosedCellsThatHoldTheTableUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenHolders(TDragged::TableNestedTwoLevelsDeep));
  const QPoint border = DraggedBorder();
  Editor.EditData().ReleaseSubItems(nullptr);
  QApplication::processEvents();
  ASSERT_EQ(CellEditor(), nullptr);
  Mouse().Press(border);
  Mouse().Move(border + QPoint(10, 0));
  Mouse().Move(border + QPoint(20, 0));
  Mouse().Release(border + QPoint(20, 0));
  ASSERT_TRUE(EditsNestedCell(0, 0));
  EXPECT_NE(Deep->GetCell(0, 0)->BestWidth, 0) << "the column takes the width dragged to";
  for (TCustomRichPaneEdit* editor = &Editor; editor;
       editor = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor()))
    EXPECT_EQ(editor->EditData().GetMouseCaptureItem(), nullptr);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

}  // namespace
