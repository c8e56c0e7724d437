// List markers that come into a table cell while its editor is open, or that a cell holds
// when a press opens its editor: a native paste of lists, of a table holding lists and of
// a whole document into a cell (its editor open, or a nested cell's), and the opening of
// cells whose items hold markers, each driven by the window's own mouse and keys. The
// markers keep document order and their numbers: the same as the document's saved copy
// gets when it is read into a fresh editor, where every marker comes in in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "../interchange/RPFDocumentDump.h"
#include "RPDocumentMarkers.h"
#include "RPTableEditorScreen.h"
#include "platform/base/Streams.h"

namespace {

// Two lists (numbered with a lettered second level; bulleted) before a table of three
// rows and three columns whose cell (2, 0) continues the numbered list, and the numbered
// list once more after it.
const std::string ListsAndTableRtf = RtfWithLists(
    "\\pard\\ls1\\ilvl0 one\\par"
    "\\pard\\ls1\\ilvl1 one a\\par"
    "\\pard\\ls1\\ilvl0 two\\par"
    "\\pard\\ls2\\ilvl0 dot\\par"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000"
    "\\pard\\intbl r0c0\\cell\\pard\\intbl r0c1\\cell\\pard\\intbl r0c2\\cell\\row"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000"
    "\\pard\\intbl r1c0\\cell\\pard\\intbl r1c1\\cell\\pard\\intbl r1c2\\cell\\row"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000"
    "\\pard\\intbl\\ls1\\ilvl0 r2c0\\cell\\pard\\intbl r2c1\\cell\\pard\\intbl r2c2\\cell\\row"
    "\\pard\\ls1\\ilvl0 three\\par");

struct RPTableCellListsTest : TTableEditorScreen {
  RPTableCellListsTest() {
    TRPEditRPData& data = Editor.EditData();
    data.Clear();
    TMemoryStream rtf;
    rtf.WriteBuffer(ListsAndTableRtf.data(), static_cast<int32_t>(ListsAndTableRtf.size()));
    rtf.SetPosition(0);
    EXPECT_TRUE(Editor.InsertRTFFromStream(rtf));
    Editor.ClearUndo();
    Table = nullptr;
    for (int32_t i = 0; i < data.GetItemCount() && !Table; ++i)
      Table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i));
    EXPECT_NE(Table, nullptr);
  }

  std::vector<std::string> Markers() {
    std::vector<std::string> out;
    CollectMarkers(Editor.EditData(), out);
    return out;
  }
  // The document saved in the native format, and the markers of that copy read into a
  // fresh editor with the same style sheet.
  std::vector<std::string> MarkersReadBack() {
    TMemoryStream saved;
    EXPECT_TRUE(Editor.SaveRPFToStream(saved, rpfsmDocument));
    saved.SetPosition(0);
    TRichPaneEdit fresh(nullptr);
    fresh.SetStyle(&Style);
    EXPECT_TRUE(fresh.LoadRPFFromStream(saved));
    EXPECT_EQ(DocumentFault(fresh.EditData()), "");
    std::vector<std::string> out;
    CollectMarkers(fresh.EditData(), out);
    return out;
  }
  // The markers in document order are those the list holds, numbered as in the saved copy
  // read back.
  void ExpectMarkersInOrderAndNumbered() {
    std::vector<std::string> texts;
    std::vector<const TCustomRPItemInfo*> inDocument;
    CollectMarkers(Editor.EditData(), texts, &inDocument);
    EXPECT_EQ(ListedMarkers(Editor.EditData()), inDocument) << "the marker list in document order";
    EXPECT_EQ(texts, MarkersReadBack());
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
  }
  // Ctrl+Home, Ctrl+Shift+End and Ctrl+C in the host: the whole document on the clipboard.
  void CopyAll() {
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
  }
  void Paste() { Key(Qt::Key_V, Qt::ControlModifier); }
  // The first four paragraphs (two levels of the numbered list, the bulleted one) copied with Shift+Down and Ctrl+C.
  void CopyTheLists() {
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
  }
  // A new paragraph at the end of the cell being edited, and a paste there.
  void PasteAtTheEndOfTheCell() {
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Return);
    Paste();
  }
  // The first table inside the document of the cell being edited (the editor's).
  TRPTableItemInfo* NestedTable() {
    TRPEditRPData& data = CellEditor()->EditData();
    for (int32_t i = 0; i < data.GetItemCount(); ++i)
      if (auto* table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i))) return table;
    return nullptr;
  }
  // A click in the cell (row, col) of the table nested in the cell being edited: the
  // nested cell's editor opens.
  TRPTableInplaceEdit* ClickNestedCell(int32_t row, int32_t col) {
    TRPTableInplaceEdit* outer = CellEditor();
    TRPTableItemInfo* nested = NestedTable();
    if (!nested) return nullptr;
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // not the second click of a double click
    nested->UpdatePosition();
    const TRPTableCellData& cell = *nested->GetCell(row, col);
    const QPoint at(nested->GetPosition().X + cell.Left + 6, nested->GetPosition().Y + cell.Top + 6);
    QTest::mouseClick(&ViewportOf(outer->Window()), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    auto* inner = dynamic_cast<TRPTableInplaceEdit*>(outer->GetInplaceEditor());
    return inner && nested->GetEditedRow() == row && nested->GetEditedCol() == col ? inner : nullptr;
  }
};

// Lists pasted into a cell take their place in the numbering of the whole document:
// after the document's markers before the table, before those after the cell.
TEST_F(RPTableCellListsTest, ListsPastedIntoAnOpenCellAreNumberedWhereTheyStand) {
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_EQ(Markers(), (std::vector<std::string>{"1.", "a)", "2.", "\xb7", "3.", "4."}));
  ExpectMarkersInOrderAndNumbered();
  CopyTheLists();
  Click(1, 1);
  ASSERT_TRUE(EditsCell(1, 1));
  PasteAtTheEndOfTheCell();
  ASSERT_TRUE(EditsCell(1, 1));
  EXPECT_EQ(Markers(), (std::vector<std::string>{"1.", "a)", "2.", "\xb7", "3.", "a)", "4.", "\xb7", "5.", "6."}));
  ExpectMarkersInOrderAndNumbered();
  // Undone, the cell's markers leave the numbering.
  Undo();
  EXPECT_EQ(Markers(), (std::vector<std::string>{"1.", "a)", "2.", "\xb7", "3.", "4."}));
  ExpectMarkersInOrderAndNumbered();
}

// The whole document (its lists and its table, whose cell holds a list item) pasted into
// one of its cells: the markers of the pasted table's cells find their place too.
TEST_F(RPTableCellListsTest, ATableHoldingListsPastedIntoAnOpenCell) {
  ASSERT_NO_FATAL_FAILURE(Show());
  CopyAll();
  Click(1, 1);
  ASSERT_TRUE(EditsCell(1, 1));
  PasteAtTheEndOfTheCell();
  ASSERT_TRUE(EditsCell(1, 1));
  ASSERT_NE(NestedTable(), nullptr);
  EXPECT_EQ(Markers(),
            (std::vector<std::string>{"1.", "a)", "2.", "\xb7", "3.", "a)", "4.", "\xb7", "5.", "6.", "7.", "8."}));
  ExpectMarkersInOrderAndNumbered();
}

// A press on a cell whose items hold markers (a list item; a table holding one) opens its
// editor: the items move into the editor's document with their numbers.
TEST_F(RPTableCellListsTest, APressOpensACellWhoseItemsHoldMarkers) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(2, 0);
  ASSERT_TRUE(EditsCell(2, 0));
  ExpectMarkersInOrderAndNumbered();
  CopyAll();
  Click(1, 1);
  PasteAtTheEndOfTheCell();
  const std::vector<std::string> numbers = Markers();
  Click(0, 2);
  ASSERT_TRUE(EditsCell(0, 2));
  EXPECT_EQ(Markers(), numbers);
  ExpectMarkersInOrderAndNumbered();
  Click(1, 1);
  ASSERT_TRUE(EditsCell(1, 1));
  ASSERT_NE(NestedTable(), nullptr);
  EXPECT_EQ(Markers(), numbers);
  ExpectMarkersInOrderAndNumbered();
}

// The same a level down: the editor of a cell of the table nested in the cell being
// edited takes a paste of lists and of the whole document, and a press opens a nested
// cell that holds a list item.
TEST_F(RPTableCellListsTest, ListsIntoACellOfANestedTable) {
  // Nothing recorded: the cells' editors close with no steps to hand over (the steps of
  // nested cells are the undo tests' matter).
  Editor.SetUndoLimit(0);
  ASSERT_NO_FATAL_FAILURE(Show());
  CopyAll();
  Click(1, 1);
  PasteAtTheEndOfTheCell();
  ASSERT_NE(ClickNestedCell(2, 0), nullptr) << "the nested cell holding a list item";
  ExpectMarkersInOrderAndNumbered();
  ASSERT_NE(ClickNestedCell(1, 1), nullptr);
  PasteAtTheEndOfTheCell();
  ExpectMarkersInOrderAndNumbered();
  CopyTheLists();
  ASSERT_NE(ClickNestedCell(0, 1), nullptr);
  PasteAtTheEndOfTheCell();
  ExpectMarkersInOrderAndNumbered();
  // The nested editor closed by a press on the outer table's cell, and the outer one by a
  // press on the host's text.
  Click(0, 0);
  ASSERT_TRUE(EditsCell(0, 0));
  ExpectMarkersInOrderAndNumbered();
  QTest::mouseClick(&Host(), Qt::LeftButton, {}, QPoint(20, 8));
  QApplication::processEvents();
  EXPECT_EQ(CellEditor(), nullptr);
  ExpectMarkersInOrderAndNumbered();
}

// --- A table that goes to the undo list takes its cells' markers out of the numbering --------

struct TTableTakenAway {
  const char* Name;
  bool Cut;          // Ctrl+X, else Delete
  bool NestedLists;  // the whole document pasted into the cell (1, 1) first: lists in a nested table too
  bool InCell;       // that nested table taken away in the cell's editor, else the document's table
};
void PrintTo(const TTableTakenAway& c, std::ostream* out) { *out << c.Name; }

class TakingATableAway : public RPTableCellListsTest, public testing::WithParamInterface<TTableTakenAway> {
protected:
  // The table selected with the keys in the document or the cell's editor (from the
  // start of the paragraph after it, Left and Shift+Left), and deleted or cut.
  void TakeTheTableAway() {
    TRPEditRPData& data = GetParam().InCell ? CellEditor()->EditData() : Editor.EditData();
    const TRPTableItemInfo* table = GetParam().InCell ? NestedTable() : Table;
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
    data.GetSelectionBounds(startItem, endItem, startOffs, endOffs, true);
    const int32_t itemNo = data.IndexOfItem(table);
    ASSERT_EQ((std::vector<int32_t>{startItem, startOffs, endItem, endOffs}),
              (std::vector<int32_t>{itemNo, 0, itemNo, 1}))
        << "the table is selected";
    if (GetParam().Cut)
      Key(Qt::Key_X, Qt::ControlModifier);
    else
      Key(Qt::Key_Delete);
    ASSERT_EQ(data.IndexOfItem(table), -1) << "the table went";
  }
  void CloseTheCell() {
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, QPoint(20, 8));
    QApplication::processEvents();
    ASSERT_EQ(CellEditor(), nullptr);
  }
};

// The numbered list goes on after the table ("three"): with the table gone its cells'
// markers leave the numbering (at once, after undo and redo, when the undo list is
// cleared, and in the saved copy), and undo brings them back in their places.
TEST_P(TakingATableAway, TakesItsCellsMarkersOutOfTheNumbering) {
  const TTableTakenAway& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  const std::vector<std::string> original = Markers();
  if (c.NestedLists) {
    CopyAll();
    Click(1, 1);
    PasteAtTheEndOfTheCell();
    ASSERT_NE(NestedTable(), nullptr);
    if (!c.InCell) {
      ASSERT_NO_FATAL_FAILURE(CloseTheCell());
    }
  }
  const std::vector<std::string> withTable = Markers();
  ExpectMarkersInOrderAndNumbered();
  const std::vector<std::string> withoutTable =
      c.InCell ? std::vector<std::string>{"1.", "a)", "2.", "\xb7", "3.", "a)", "4.", "\xb7", "5.", "6.", "7."}
               : std::vector<std::string>{"1.", "a)", "2.", "\xb7", "3."};
  ASSERT_NO_FATAL_FAILURE(TakeTheTableAway());
  EXPECT_EQ(Markers(), withoutTable);
  ExpectMarkersInOrderAndNumbered();
  Undo();
  EXPECT_EQ(Markers(), withTable) << "undone";
  ExpectMarkersInOrderAndNumbered();
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Markers(), withoutTable) << "redone";
  ExpectMarkersInOrderAndNumbered();
  if (c.InCell) {
    // The cell's steps (the paste, the table taken away) go to the document as one,
    // undone and redone there.
    ASSERT_NO_FATAL_FAILURE(CloseTheCell());
    EXPECT_EQ(Markers(), withoutTable) << "the cell closed";
    Undo();
    EXPECT_EQ(Markers(), original) << "the cell's edits undone";
    ExpectMarkersInOrderAndNumbered();
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Markers(), withoutTable) << "the cell's edits redone";
    ExpectMarkersInOrderAndNumbered();
  }
  // The table freed with the undo list: the numbering names none of its markers.
  Editor.ClearUndo();
  EXPECT_EQ(Markers(), withoutTable) << "the undo list cleared";
  ExpectMarkersInOrderAndNumbered();
  // A new item of the list after "three" is numbered after it.
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Return);
  std::vector<std::string> withNewItem = withoutTable;
  withNewItem.push_back(std::to_string(std::stoi(withoutTable.back()) + 1) + ".");
  EXPECT_EQ(Markers(), withNewItem) << "a new list item";
  ExpectMarkersInOrderAndNumbered();
}

INSTANTIATE_TEST_SUITE_P(Ways, TakingATableAway,
                         testing::Values(TTableTakenAway{"Deleted", false, false, false},
                                         TTableTakenAway{"Cut", true, false, false},
                                         TTableTakenAway{"DeletedWithANestedTable", false, true, false},
                                         TTableTakenAway{"CutWithANestedTable", true, true, false},
                                         TTableTakenAway{"NestedDeletedInACell", false, true, true},
                                         TTableTakenAway{"NestedCutInACell", true, true, true}),
                         [](const testing::TestParamInfo<TTableTakenAway>& testCase) {
                           return std::string(testCase.param.Name);
                         });

}  // namespace
