// What is pasted into a table cell being edited lays the table out again at once: the
// cell's row grows to hold a pasted table, a picture or many paragraphs, the cell's
// editor grows with it, what follows the table moves down, and all of it stays so when
// the editor closes. Pasted with Ctrl+V into the window (no resize after it), into a cell
// of the document's table and into a cell of a table nested in one; the layout checked
// against a full format of the same document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RPTableEditorScreen.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/edit/RichPaneEdit.h"

namespace {

// Fills a document that is copied to the clipboard whole.
using TClipboardFiller = std::function<void(TRPEditRPData& data)>;

struct TPastedIntoCell {
  const char* What;
  TClipboardFiller Fill;
};
void PrintTo(const TPastedIntoCell& pasted, std::ostream* out) { *out << pasted.What; }

const TPastedIntoCell PastedIntoCells[] = {
    {"a table",
     [](TRPEditRPData& data) {
       auto table = std::make_unique<TRPTableItemInfo>(3, 2, &data);
       for (int32_t r = 0; r < 3; ++r)
         for (int32_t c = 0; c < 2; ++c) {
           table->GetCell(r, c)->Clear();
           table->GetCell(r, c)->AddRawText("pasted" + std::to_string(r) + std::to_string(c), 0, 0);
         }
       data.AddItem("", std::move(table));
     }},
    {"a picture",
     [](TRPEditRPData& data) {
       auto bitmap = std::make_unique<TBitmap>();
       bitmap->SetPixelFormat(pf24bit);
       bitmap->SetSize(30, 90);
       data.AddPicture("tall", std::move(bitmap), 0, rpvaBaseline);
     }},
    {"many paragraphs",
     [](TRPEditRPData& data) {
       for (int32_t i = 0; i < 12; ++i) data.AddRawText("line " + std::to_string(i), 0, 0);
     }},
};

struct RPTableCellPasteLayoutTest : TTableEditorScreen, testing::WithParamInterface<TPastedIntoCell> {
  // The document of the parameter copied by an editor of its own with the same styles.
  void CopyThePastedDocument() {
    TRichPaneEdit source(nullptr);
    source.SetStyle(&Style);
    TRPEditRPData& data = source.EditData();
    data.Clear();
    GetParam().Fill(data);
    source.Format();
    source.SelectAll();
    ASSERT_TRUE(source.CopySelection());
  }
  // End and Ctrl+V in the cell being edited (its one line).
  void PasteAtTheEnd() {
    Key(Qt::Key_End);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  // The window shown, the pasted document copied and cell (1, 1) opened by a click; the
  // row's height and the top of the paragraph after the table before the paste.
  void ShowCopyAndOpenTheCell() {
    ASSERT_NO_FATAL_FAILURE(Show());
    RowBefore = RowHeights()[1];
    AfterBefore = AfterTop();
    ASSERT_NO_FATAL_FAILURE(CopyThePastedDocument());
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
  }
  // The row of the edited cell holds the editor's content, the editor covers the cell,
  // and the paragraph after the table starts below it.
  static void ExpectTheRowHoldsTheEditor(TRPTableItemInfo& table, TRPTableInplaceEdit& editor) {
    const int32_t row = table.GetEditedRow(), col = table.GetEditedCol();
    const TRPTableCellData& cell = *table.GetCell(row, col);
    const int32_t content = editor.InplaceData().DocumentHeight;
    EXPECT_GE(cell.Height, content);
    EXPECT_EQ(editor.Window().Height(), cell.Height - cell.GetVAlignOffset());
  }
  // The table's rows and the document's height are those a full format gives.
  void ExpectTheLayoutOfAFullFormat() {
    const std::vector<int32_t> rows = RowHeights();
    const int32_t height = Editor.EditData().DocumentHeight;
    Editor.Format();
    EXPECT_EQ(RowHeights(), rows);
    EXPECT_EQ(Editor.EditData().DocumentHeight, height);
  }
  std::vector<int32_t> RowHeights() {
    std::vector<int32_t> heights;
    const TRPTableItemFormattingInfo& info = Table->FormattingInfo();
    for (int32_t r = 0; r < info.RowHeights.Count(); ++r) heights.push_back(info.RowHeights[r]);
    return heights;
  }
  // The top of the paragraph after the table, in the document.
  int32_t AfterTop() {
    TRPEditRPData& data = Editor.EditData();
    return data.DrawItems[data.GetItemFirstDrawItem(data.GetItemCount() - 1)]->Top;
  }

  int32_t RowBefore = 0, AfterBefore = 0;
};

TEST_P(RPTableCellPasteLayoutTest, IntoACellTheRowGrowsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(ShowCopyAndOpenTheCell());
  PasteAtTheEnd();
  ASSERT_TRUE(EditsCell(1, 1));
  const int32_t grown = RowHeights()[1] - RowBefore;
  EXPECT_GT(grown, 40);
  ExpectTheRowHoldsTheEditor(*Table, *CellEditor());
  EXPECT_EQ(AfterTop(), AfterBefore + grown) << "the paragraph after the table moved down";
  // Ctrl+Z in the cell takes the paste back and the row shrinks; Ctrl+Y grows it again.
  Undo();
  ASSERT_TRUE(EditsCell(1, 1));
  EXPECT_EQ(RowHeights()[1], RowBefore);
  EXPECT_EQ(AfterTop(), AfterBefore);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(RowHeights()[1], RowBefore + grown);
  ExpectTheRowHoldsTheEditor(*Table, *CellEditor());
  // The editor closed by a click on another cell: the row keeps its height.
  Click(0, 0);
  ASSERT_TRUE(EditsCell(0, 0));
  EXPECT_EQ(RowHeights()[1], RowBefore + grown);
  Table->DestroyInplaceEditor();
  QApplication::processEvents();
  EXPECT_EQ(RowHeights()[1], RowBefore + grown);
  ExpectTheLayoutOfAFullFormat();
}

TEST_P(RPTableCellPasteLayoutTest, IntoACellOfANestedTableBothRowsGrowAtOnce) {
  TRPTableItemInfo& inner = NestTableInCell(1, 1);
  ASSERT_NO_FATAL_FAILURE(ShowCopyAndOpenTheCell());
  TRPTableInplaceEdit& outer = *CellEditor();
  // A click in the nested cell (1, 0), not the second of a double click, opens its editor.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  inner.UpdatePosition();
  const TRPTableCellData& target = *inner.GetCell(1, 0);
  QTest::mouseClick(&ViewportOf(outer.Window()), Qt::LeftButton, {},
                    QPoint(inner.GetPosition().X + target.Left + 6, inner.GetPosition().Y + target.Top + 6));
  QApplication::processEvents();
  auto* nested = dynamic_cast<TRPTableInplaceEdit*>(outer.GetInplaceEditor());
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(inner.GetEditedRow(), 1);
  ASSERT_TRUE(nested->Window().Focused());
  const int32_t innerRowBefore = inner.FormattingInfo().RowHeights[1];
  PasteAtTheEnd();
  ASSERT_EQ(outer.GetInplaceEditor(), nested);
  EXPECT_GT(inner.FormattingInfo().RowHeights[1] - innerRowBefore, 40);
  ExpectTheRowHoldsTheEditor(inner, *nested);
  ExpectTheRowHoldsTheEditor(*Table, outer);
  const int32_t grown = RowHeights()[1] - RowBefore;
  EXPECT_GT(grown, 40);
  EXPECT_EQ(AfterTop(), AfterBefore + grown);
  // Both editors closed: the rows keep their heights.
  Table->DestroyInplaceEditor();
  QApplication::processEvents();
  EXPECT_EQ(RowHeights()[1], RowBefore + grown);
  ExpectTheLayoutOfAFullFormat();
}

INSTANTIATE_TEST_SUITE_P(Pasted, RPTableCellPasteLayoutTest, testing::ValuesIn(PastedIntoCells),
                         [](const testing::TestParamInfo<TPastedIntoCell>& testCase) {
                           std::string name;
                           for (const char* c = testCase.param.What; *c; ++c)
                             if (*c != ' ') name += *c;
                           return name;
                         });

}  // namespace
