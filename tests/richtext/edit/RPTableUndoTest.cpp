// Tables in an editor's document: what their operations record, the edge cases of the
// row and column operations, property changes undone and redone, OnCellEditing
// refusing changes, commands on selected cells, and the changes of a cell's own editor
// handed to the document.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "RPEditTestData.h"
#include "platform/base/Threads.h"
#include "richtext/edit/RPTableEditHost.h"
#include "richtext/edit/RPTableUndoRecords.h"
#include "richtext/model/RPException.h"
#include "richtext/table/RPTableTestData.h"

namespace {

// Builds a document of a paragraph, a 3×3 table and another paragraph, so the table is item 1.
// Each helper reads the undo and redo lists of the pane's editing data, where every step of the
// table is expected to land as one group.
class RPTableUndoTest : public TEditFixture {
protected:
  RPTableUndoTest() {
    AddA("before");
    auto table = std::make_unique<TRPTableItemInfo>(3, 3, &Data());
    // The raw pointer is taken before the unique_ptr is moved into the document; afterwards it is
    // the fixture's only handle and stays valid while the document holds the item.
    Table = table.get();
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 3; ++c) {
        // Each cell is emptied first, so it holds exactly one item whose text is Text(r, c); later
        // tests read item 0 of a cell and compare it with that text.
        Table->GetCell(r, c)->Clear();
        Table->GetCell(r, c)->AddRawText(Text(r, c), 0, 0);
      }
    Data().AddItem("", std::move(table));
    AddA("after");
    Format();
  }

  // For example, Text(2, 1) is "r2c1".
  static std::string Text(int32_t row, int32_t col) { return "r" + std::to_string(row) + "c" + std::to_string(col); }
  // Tests compare these dumps taken before and after a step to show that undo and redo restore the
  // whole grid.
  std::string Grid() const { return DumpGrid(Table->Rows()); }
  int32_t Groups() const { return Data().UndoList->Count(); }
  TRPEditRPData& Data() const { return Pane.Edit(); }
  TRPUndoInfos& LastGroup() const { return *Data().UndoList->LastGroup(); }
  // Counts the records of a group whose dynamic type is T or derives from it; dynamic_cast yields
  // null for every other record.
  template <typename T>
  int32_t CountRecords(const TRPUndoInfos& group) const {
    int32_t count = 0;
    for (int32_t i = 0; i < group.Count(); ++i) count += dynamic_cast<const T*>(group.Info(i)) ? 1 : 0;
    return count;
  }
  // ASSERT_NO_FATAL_FAILURE in a void helper returns only from the helper, so a broken invariant
  // is recorded and the calling test goes on.
  void Undo() {
    Data().UndoList->Undo(Data());
    ASSERT_NO_FATAL_FAILURE(ExpectGridInvariants(Table->Rows()));
  }
  void Redo() {
    Data().RedoList->Redo(Data());
    ASSERT_NO_FATAL_FAILURE(ExpectGridInvariants(Table->Rows()));
  }
  // Only sets the listed cells as selected and clears no others, which is why the test at the end
  // of the clearing case unselects every cell before selecting again.
  void Select(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    for (const auto& [r, c] : cells) Table->GetCell(r, c)->Selected = true;
  }

  TRPTableItemInfo* Table = nullptr;
};

TEST_F(RPTableUndoTest, TheTableFindsItsEditorAndRecordsUndo) {
  EXPECT_TRUE(Table->IsInEditor());
  EXPECT_TRUE(Table->IsUndoRecorded());
  EXPECT_EQ(Table->GetUndoItemNo(), 1);
  EXPECT_TRUE(Table->CanEditorChange());
  // A limit of 0 turns recording off; the table then reports no undo and item number -1.
  Data().UndoList->Limit = 0;
  EXPECT_FALSE(Table->IsUndoRecorded());
  EXPECT_EQ(Table->GetUndoItemNo(), -1);
}

TEST_F(RPTableUndoTest, ARowAppendedAtTheEndIsOneGroupUndoneAndRedone) {
  const std::string before = Grid();
  // Inserting at index 3, which equals the row count, appends a row; with -1 as the third argument
  // the new cells are expected to be empty.
  Table->InsertRows(3, 1, -1);
  ASSERT_EQ(Table->Rows().GetRowCount(), 4);
  for (int32_t c = 0; c < 3; ++c) EXPECT_FALSE(Table->GetCell(3, c)->HasContent(false));
  ASSERT_EQ(Groups(), 1);
  EXPECT_EQ(LastGroup().UndoKind, rpukModifyItem);
  EXPECT_EQ(CountRecords<TRPUndoInsertTableRows>(LastGroup()), 1);
  // Besides the insertion record, the group is expected to hold two terminator records.
  EXPECT_EQ(CountRecords<TRPUndoModifyItemTerminator>(LastGroup()), 2);
  const std::string after = Grid();
  Undo();
  EXPECT_EQ(Grid(), before);
  Redo();
  EXPECT_EQ(Grid(), after);
}

TEST_F(RPTableUndoTest, RowsCopyingAnotherTakeItsAttributesInOneStepPerCell) {
  Table->GetCell(0, 1)->SetCellColor(clRed);
  Table->GetCell(0, 1)->BestHeight = 20;
  const std::unique_ptr<TBitmap> tile = ColorTile(clBlue);
  Table->GetCell(0, 2)->SetBackgroundImage(tile.get());
  // Two rows are inserted at 1, copying the attributes of row 0. Only cell (0, 1) has integer
  // attributes to copy, so one record per copy holds both its colour and its height: 2 records, in
  // rows 1 and 2, column 1.
  Table->InsertRows(1, 2, 0);
  ASSERT_EQ(Groups(), 1);
  int32_t multiple = 0;
  for (int32_t i = 0; i < LastGroup().Count(); ++i)
    if (const auto* record = dynamic_cast<const TRPUndoModifyCellIntProperties*>(LastGroup().Info(i))) {
      ++multiple;
      EXPECT_TRUE(record->Row == 1 || record->Row == 2);
      EXPECT_EQ(record->Col, 1);
    }
  EXPECT_EQ(multiple, 2) << "the colour and the height of the two copies of cell (0, 1)";
  EXPECT_EQ(Table->GetCell(2, 1)->GetCellColor(), clRed);
  EXPECT_NE(Table->GetCell(2, 2)->GetBackgroundImage(), nullptr);
  const std::string after = Grid();
  Undo();
  Redo();
  // The redo brings back the picture copied into cell (2, 2) as well as the integer attributes.
  EXPECT_EQ(Grid(), after) << "the copied pictures come back too";
}

TEST_F(RPTableUndoTest, InvalidRowAndColumnOperationsFailAndRecordNothing) {
  const std::string before = Grid();
  // In order: insert at row 4 of 3, copy from column 3 of 3, delete 4 rows of 3, delete from
  // column 3 of 3, and delete 0 rows. Each throws before anything changes.
  EXPECT_THROW(Table->InsertRows(4, 1, -1), ERichPaneError);
  EXPECT_THROW(Table->InsertCols(0, 1, 3), ERichPaneError);
  EXPECT_THROW(Table->DeleteRows(0, 4, false), ERichPaneError);
  EXPECT_THROW(Table->DeleteCols(3, 1, false), ERichPaneError);
  EXPECT_THROW(Table->DeleteRows(0, 0, false), ERichPaneError);
  EXPECT_EQ(Grid(), before);
  EXPECT_EQ(Groups(), 0);
  // A count of 0 shows that no group is left open after any of the throws.
  EXPECT_EQ(Data().UndoList->GroupModeCount, 0);
}

TEST_F(RPTableUndoTest, DeletingOnAnEmptyGridDoesNothing) {
  // Deleting all three rows empties the grid in one group. On the empty grid, deleting one row or
  // one column neither throws nor records anything, unlike the zero count that throws above.
  Table->DeleteRows(0, 3, false);
  ASSERT_TRUE(Table->Rows().IsEmpty());
  ASSERT_EQ(Groups(), 1);
  Table->DeleteRows(0, 1, false);
  Table->DeleteCols(0, 1, false);
  EXPECT_EQ(Groups(), 1);
  // The deleted rows come back as they were, the same cell objects in them.
  Undo();
  EXPECT_EQ(Table->Rows().GetRowCount(), 3);
  EXPECT_EQ(Table->GetCell(2, 1)->GetItemTextRaw(0), Text(2, 1));
}

TEST_F(RPTableUndoTest, AMergeUndoneGivesTheCellsTheirItemsBackAndRedoneMergesThemAgain) {
  Table->GetCell(1, 1)->AddRawText("more", 0, 1);
  const TRPTableCellData* absorbed = Table->GetCell(1, 1);
  const std::string before = Grid();
  // Merges the 2×2 block at (0, 0). Its cell gathers the four texts and "more", 5 items in all.
  ASSERT_TRUE(Table->MergeCells(0, 0, 2, 2, false));
  const std::string merged = Grid();
  EXPECT_EQ(Table->GetCell(0, 0)->GetItemCount(), 5);  // r0c0 r0c1 r1c0 r1c1 more
  ASSERT_EQ(Groups(), 1);
  EXPECT_EQ(CountRecords<TRPUndoMerge>(LastGroup()), 1);
  Undo();
  EXPECT_EQ(Grid(), before);
  // Undo puts back the very cell object that was absorbed, so the record keeps the cells and does
  // not rebuild them.
  EXPECT_EQ(Table->GetCell(1, 1), absorbed);
  EXPECT_EQ(Table->GetCell(1, 1)->GetItemTextRaw(1), "more");
  Redo();
  EXPECT_EQ(Grid(), merged);
  // After the redo, (1, 1) is covered by the merged cell and has no cell of its own.
  EXPECT_EQ(Table->GetCell(1, 1), nullptr);
}

TEST_F(RPTableUndoTest, DeletingRowsThroughAMergedCellSplitsItAndUndoJoinsIt) {
  // Merges column 0 over all three rows, a row span of 3. Deleting row 0 cuts through that cell,
  // so the second group splits it as well as deleting the row.
  ASSERT_TRUE(Table->MergeCells(0, 0, 1, 3, true));
  Table->DeleteRows(0, 1, true);
  ASSERT_EQ(Groups(), 2);
  const TRPUndoInfos& group = LastGroup();
  EXPECT_EQ(CountRecords<TRPUndoDeleteRows>(group), 1);
  // A split across rows may change the table's height, never its width.
  for (int32_t i = 0; i < group.Count(); ++i)
    if (const auto* split = dynamic_cast<const TRPUndoCellSpitHorz*>(group.Info(i))) {
      EXPECT_FALSE(split->AffectsWidth);
      EXPECT_TRUE(split->AffectsSize);
    }
  const std::string deleted = Grid();
  Undo();
  EXPECT_EQ(Table->GetCell(0, 0)->GetRowSpan(), 3);
  Redo();
  EXPECT_EQ(Grid(), deleted);
}

TEST_F(RPTableUndoTest, RowsLeftWithoutCellsOfTheirOwnGoInOneStep) {
  // The whole grid becomes one cell spanning 3 rows, which leaves rows 1 and 2 without cells of
  // their own.
  ASSERT_TRUE(Table->MergeCells(0, 0, 3, 3, true));
  const std::string merged = Grid();
  Table->DeleteEmptyRows();
  EXPECT_EQ(Table->Rows().GetRowCount(), 1);
  EXPECT_EQ(Table->GetCell(0, 0)->GetRowSpan(), 1);
  ASSERT_EQ(Groups(), 2);
  Undo();
  EXPECT_EQ(Grid(), merged);
  // Trace of the group count: merge 1, delete 2, undo 1, this delete 2. The second call finds no
  // empty row and stays at 2.
  Table->DeleteEmptyRows();
  Table->DeleteEmptyRows();
  EXPECT_EQ(Groups(), 2) << "nothing left to delete records nothing";
}

TEST_F(RPTableUndoTest, ATablePropertyChangedThroughTheEditorIsUndoneAndRedone) {
  Table->SetBorderWidth(1);
  // Clearing the list removes the step that set the starting value 1, so the change to 4 is the
  // only group.
  Data().UndoList->Clear();
  Table->SetBorderWidth(4);
  ASSERT_EQ(Groups(), 1);
  EXPECT_EQ(LastGroup().UndoKind, rpukModifyItem);
  EXPECT_EQ(CountRecords<TRPUndoModifyItemIntProperty>(LastGroup()), 1);
  Table->SetBorderWidth(4);
  EXPECT_EQ(Groups(), 1) << "an unchanged value records nothing";
  Undo();
  EXPECT_EQ(Table->GetBorderWidth(), 1);
  EXPECT_TRUE((Table->GetStates() & rptsInDocument) != 0);
  // The undone group moves to the redo list, so the undo list is empty while the table stays in
  // the document.
  EXPECT_EQ(Groups(), 0);
  Redo();
  EXPECT_EQ(Table->GetBorderWidth(), 4);
  EXPECT_EQ(Groups(), 1);
}

TEST_F(RPTableUndoTest, WithoutUndoPropertiesAndTheGridChangeAndNothingIsKept) {
  Data().UndoList->Limit = 0;
  // With recording off, every change still applies and the grid invariants still hold, but no
  // group is kept.
  Table->SetCellPadding(7);
  Table->SetCellBestWidth(40, 0, 0);
  Table->InsertCols(1, 1, 0);
  Table->MergeCells(0, 0, 2, 1, true);
  EXPECT_EQ(Table->GetCellPadding(), 7);
  EXPECT_EQ(Table->Rows().GetColCount(), 4);
  EXPECT_EQ(Groups(), 0);
  ExpectGridInvariants(Table->Rows());
}

TEST_F(RPTableUndoTest, CellAttributesAreRecordedWithTheirCell) {
  // Six calls on cell (2, 1) make 4 groups: height, file name, borders and picture. The second
  // borders call and the repeated picture record nothing, so the borders group is Group(2).
  Table->SetCellBestHeightEx(-1, 30, 2, 1);
  Table->SetCellBackgroundImageFileNameEx(-1, "back.png", 2, 1);
  Table->SetCellVisibleBordersEx(-1, false, true, false, true, 2, 1);
  Table->SetCellVisibleBorders(false, true, false, true, 2, 1);
  const std::unique_ptr<TBitmap> tile = ColorTile(clRed);
  Table->SetCellBackgroundImage(tile.get(), 2, 1);
  Table->SetCellBackgroundImage(Table->GetCell(2, 1)->GetBackgroundImage(), 2, 1);
  ASSERT_EQ(Groups(), 4) << "unchanged borders and the same picture record nothing";
  const TRPUndoInfos& borders = *Data().UndoList->Group(2);
  ASSERT_EQ(borders.Count(), 1);
  const auto* record = dynamic_cast<const TRPUndoModifyVisibleBorders*>(borders.Info(0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Row, 2);
  EXPECT_EQ(record->Col, 1);
  // The borders record keeps the values from before the change, all four visible, and marks no
  // effect on width or size.
  EXPECT_TRUE(record->Left && record->Top && record->Right && record->Bottom);
  EXPECT_FALSE(record->AffectsWidth || record->AffectsSize);
  const auto* picture = dynamic_cast<const TRPUndoModifyBackgroundImage*>(LastGroup().Info(0));
  ASSERT_NE(picture, nullptr);
  // The picture record holds the cell's previous picture, which was none.
  EXPECT_EQ(picture->Image, nullptr);
  for (int32_t k = 0; k < 4; ++k) Undo();
  const TRPTableCellData& cell = *Table->GetCell(2, 1);
  EXPECT_EQ(cell.BestHeight, 0);
  EXPECT_EQ(cell.BackgroundImageFileName, "");
  EXPECT_TRUE(cell.VisibleBorders.IsAllEqual(true));
  EXPECT_EQ(cell.GetBackgroundImage(), nullptr);
  for (int32_t k = 0; k < 4; ++k) Redo();
  EXPECT_EQ(cell.BestHeight, 30);
  EXPECT_EQ(cell.BackgroundImageFileName, "back.png");
  EXPECT_TRUE(cell.VisibleBorders.IsEqualToValues(false, true, false, true));
  ASSERT_NE(cell.GetBackgroundImage(), nullptr);
  // After the redo the cell again holds a picture 4 wide, the same width as the tile that was set.
  EXPECT_EQ(cell.GetBackgroundImage()->Width(), 4);
}

TEST_F(RPTableUndoTest, TheTablePictureGoesToItsRecordAndComesBack) {
  const std::unique_ptr<TBitmap> red = ColorTile(clRed, 3), blue = ColorTile(clBlue, 5);
  Table->SetBackgroundImage(red.get());
  TGraphic* first = Table->GetBackgroundImage();
  Table->SetBackgroundImage(blue.get());
  ASSERT_EQ(Groups(), 2);
  Undo();
  // Undo hands back the same object the table held after the first set, so the record keeps the
  // replaced picture itself rather than a copy of it.
  EXPECT_EQ(Table->GetBackgroundImage(), first) << "the same picture object is given back";
  Undo();
  EXPECT_EQ(Table->GetBackgroundImage(), nullptr);
  Redo();
  Redo();
  ASSERT_NE(Table->GetBackgroundImage(), nullptr);
  EXPECT_EQ(Table->GetBackgroundImage()->Width(), 5);
}

TEST_F(RPTableUndoTest, TheTablesOwnBordersAreRecordedWithRowMinusOne) {
  TRPTableEditHost& host = Data().TableEditHost();
  host.RunPropertyChange([&] {
    // The note comes before the change inside RunPropertyChange, so the record keeps the old
    // values, all true. Row and column -1 name the table's own borders rather than a cell's.
    host.NoteVisibleBorders(Table->GetItemNo(), -1, -1, true, true, true, true);
    Table->VisibleBorders.SetValues(false, false, true, false);
  });
  ASSERT_EQ(Groups(), 1);
  Undo();
  EXPECT_TRUE(Table->VisibleBorders.IsAllEqual(true));
  Redo();
  EXPECT_TRUE(Table->VisibleBorders.IsEqualToValues(false, false, true, false));
}

TEST_F(RPTableUndoTest, OnCellEditingRefusingEveryCellLeavesTheTableAsItWas) {
  int32_t asked = 0;
  // Both selected cells are asked once by ClearSelectedCells and once by ApplyToCells, 4 questions
  // in all, each marked automatic.
  Table->OnCellEditing = [&](TRPTableItemInfo&, int32_t, int32_t, bool automatic, bool& allowEdit) {
    ++asked;
    EXPECT_TRUE(automatic);
    allowEdit = false;
  };
  Select({{0, 0}, {1, 2}});
  const std::string before = Grid();
  Table->ClearSelectedCells();
  Table->ApplyToCells(1, BoldStyle, true);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(Grid(), before);
  EXPECT_EQ(Groups(), 0);
}

TEST_F(RPTableUndoTest, ClearingSelectedCellsSkipsTheRefusedOnesAndIsOneStep) {
  // Refuses only cell (0, 0), so of the three selected cells two are cleared.
  Table->OnCellEditing = [](TRPTableItemInfo&, int32_t row, int32_t col, bool, bool& allowEdit) {
    allowEdit = !(row == 0 && col == 0);
  };
  Table->GetCell(1, 2)->SetCellColor(clRed);
  Select({{0, 0}, {1, 2}, {2, 0}});
  const std::string before = Grid();
  const TRPTableCellData* cleared = Table->GetCell(1, 2);
  EXPECT_TRUE(Table->CanClearSelectedCells());
  Table->ClearSelectedCells();
  EXPECT_EQ(Table->GetCell(0, 0)->GetItemTextRaw(0), Text(0, 0));
  EXPECT_FALSE(Table->GetCell(1, 2)->HasContent(false));
  // Clearing removes a cell's content but keeps its attributes, such as the colour.
  EXPECT_EQ(Table->GetCell(1, 2)->GetCellColor(), clRed);
  EXPECT_FALSE(Table->GetCell(2, 0)->HasContent(false));
  ASSERT_EQ(Groups(), 1);
  // The clearing record is the group's second record, and it lists only the 2 cells that were
  // cleared.
  const auto* record = dynamic_cast<const TRPUndoCellsClear*>(LastGroup().Info(1));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->RowList.Count(), 2);
  Undo();
  EXPECT_EQ(Table->GetCell(1, 2), cleared);
  // Undo may change the selection, so every cell is unselected and the same three are selected
  // again, making the dump comparable with before.
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) Table->GetCell(r, c)->Selected = false;
  Select({{0, 0}, {1, 2}, {2, 0}});
  EXPECT_EQ(Grid(), before);
}

TEST_F(RPTableUndoTest, CellsHoldingAnUndeletableTextCannotBeCleared) {
  EXPECT_TRUE(Table->CanClearSelectedCells()) << "no selected cell";
  Style.TextStyles()[SerifStyle]->Protection.Include(rpprDeleteProtect);
  Table->GetCell(1, 1)->AddTextW(u"kept", SerifStyle, TRPTag(), 0);
  Select({{1, 1}});
  // The cell holds a text whose style is protected from deletion, so clearing is refused. Removing
  // the editing option from the table also refuses it.
  EXPECT_FALSE(Table->CanClearSelectedCells());
  Table->Options = static_cast<TRPTableOptions>(Table->Options & ~rptoEditing);
  EXPECT_FALSE(Table->CanClearSelectedCells());
}

TEST_F(RPTableUndoTest, ATextStyleAppliedToSelectedCellsIsOneRecordNamingTheChangedCells) {
  Table->ApplyToCells(1, BoldStyle, true);
  // With no cell selected, nothing is changed and nothing is recorded.
  EXPECT_EQ(Groups(), 0) << "no selected cell";
  Select({{0, 1}, {2, 2}});
  const std::string before = Grid();
  Table->ApplyToCells(1, BoldStyle, true);
  ASSERT_EQ(Groups(), 1);
  ASSERT_EQ(LastGroup().Count(), 1);
  const auto* record = dynamic_cast<const TRPUndoMultiCellsModify*>(LastGroup().Info(0));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->RowList.Count(), 2);
  EXPECT_EQ(record->RowList[0], 0);
  EXPECT_EQ(record->ColList[0], 1);
  EXPECT_EQ(record->RowList[1], 2);
  EXPECT_EQ(record->ColList[1], 2);
  // The list of saved items is split per cell: CountList gives how many items belong to each cell
  // named in RowList and ColList.
  EXPECT_EQ(record->List->Count(), record->CountList[0] + record->CountList[1]);
  EXPECT_EQ(Table->GetCell(0, 1)->GetItemStyle(0), BoldStyle);
  EXPECT_EQ(Table->GetCell(0, 0)->GetItemStyle(0), 0);
  const std::string after = Grid();
  Undo();
  EXPECT_EQ(Grid(), before);
  Redo();
  EXPECT_EQ(Grid(), after);
  Undo();
  EXPECT_EQ(Grid(), before);
}

TEST_F(RPTableUndoTest, AStyleAppliedToEveryCellIsAStepOfItsOwn) {
  Table->SetCellPadding(4);
  const std::string padded = Grid();
  // With no cell selected, this call still sets paragraph style 1 in every cell, such as (2, 2),
  // as a group after the padding's group.
  Table->ApplyToCells(0, 1, false);
  ASSERT_EQ(Groups(), 2);
  EXPECT_EQ(Table->GetCell(2, 2)->GetItemPara(0), 1);
  Undo();
  // One undo takes back only the style step; the padding step stays.
  EXPECT_EQ(Table->GetCellPadding(), 4) << "the property's step stays";
  EXPECT_EQ(Grid(), padded);
}

TEST_F(RPTableUndoTest, WhatACellsOwnEditorRecordedIsHandedToTheDocumentAsOneStep) {
  // A second editor takes the cell's content, as an editor of the cell does.
  TTestEditPane cellPane;
  cellPane.SetStyle(&Style);
  cellPane.ClientResized(200, 100);
  TRPEditRPData& cellData = cellPane.Edit();
  TRPTableCellData& cell = *Table->GetCell(1, 0);
  const std::string before = Grid();
  cellData.Clear();
  // The second pane takes a copy of cell (1, 0)'s items, and the typing below records at least two
  // groups in that pane's own list.
  cellData.AppendItemsFrom(&cell);
  cellPane.Format();
  cellData.SetCaretAtItemPos(0, 3);
  cellData.TypeText("xy", 0);
  cellData.InsertParagraphBreak(false, false);
  ASSERT_GE(cellData.UndoList->Count(), 2);
  // Moves the cell editor's groups into the document as one step for cell (1, 0) of the table,
  // leaving the cell editor's list empty with limit -1.
  HandOverCellUndo(Data(), Table->GetItemNo(), 1, 0, cellData);
  EXPECT_EQ(cellData.UndoList->Count(), 0);
  EXPECT_EQ(cellData.UndoList->Limit, -1);
  cell.Clear();
  // The edited items are copied back into the cell only after the hand-over, as an editor closing
  // on the cell would.
  cell.AppendItemsFrom(&cellData);
  const std::string edited = Grid();
  ASSERT_EQ(Groups(), 1);
  ASSERT_NE(dynamic_cast<const TRPUndoCellModify*>(LastGroup().Info(0)), nullptr);
  Undo();
  EXPECT_EQ(Grid(), before);
  Redo();
  EXPECT_EQ(Grid(), edited);
}

TEST_F(RPTableUndoTest, UndoingAndRedoingWhileTheSpellingWalkRunsFinishesWithEveryCellChecked) {
  Pane.OnSpellingCheck = [](TCustomRichPane*, const AnsiString& word, int32_t, bool& misspelled) {
    // Each word checked waits 300 microseconds, so the spelling walk is still running while the
    // undo and redo steps below change the grid.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    misspelled = word.substr(0, 3) == "bad";
  };
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) Table->GetCell(r, c)->AddRawText("some words badword more", 0, 0);
  Format();
  Pane.StartLiveSpelling();
  Table->InsertRows(1, 2, 0);
  Table->DeleteCols(0, 2, false);
  Table->MergeCells(0, 0, 1, 3, true);
  // Row 4 exists only because the two inserted rows made 5.
  Select({{4, 0}});
  Table->ClearSelectedCells();
  const int32_t groups = Groups();
  for (int32_t k = 0; k < groups; ++k) Undo();
  for (int32_t k = 0; k < groups; ++k) Redo();
  // Undo, redo, then undo again, all while the walk runs, returning to the original 3×3 grid that
  // the check below walks through.
  for (int32_t k = 0; k < groups; ++k) Undo();
  Format();
  TRPWordEnumThread* thread = Pane.LiveSpellingThread();
  // Waits until the spelling thread has no more work, so every cell has been checked before the
  // walk stops.
  SynchronizeUntil([thread] { return thread->WaitsForWork(); });
  Pane.StopLiveSpelling();
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      const TCustomRPItemInfo& item = *Table->GetCell(r, c)->GetItem(1);
      EXPECT_NE(item.WordPainters, nullptr) << r << " " << c;
    }
}

// A table in a cell no editor is open on lies in the cell's document, no editor's: its
// operations and properties run through the outer table's editor, one step each, which
// undo and redo take back and bring again.
TEST_F(RPTableUndoTest, ATableInsideAClosedCellRecordsAStepOfTheOuterTable) {
  // The inner table's parent is the data of cell (0, 0), not the editor, so it reports no editor
  // and has no grid notes.
  auto inner = std::make_unique<TRPTableItemInfo>(2, 2, Table->GetCell(0, 0));
  TRPTableItemInfo& nested = *inner;
  Table->GetCell(0, 0)->AddItem("", std::move(inner));
  EXPECT_FALSE(nested.IsInEditor());
  EXPECT_EQ(nested.GetGridNotes(), nullptr);
  const int32_t width = nested.GetBorderWidth();
  nested.InsertRows(0, 1, -1);
  nested.SetBorderWidth(width + 3);
  EXPECT_EQ(nested.Rows().GetRowCount(), 3);
  EXPECT_EQ(nested.GetBorderWidth(), width + 3);
  ASSERT_EQ(Groups(), 2);
  // The change on the inner table is recorded as a modification of the outer table's cell, one
  // record in the last group.
  EXPECT_EQ(CountRecords<TRPUndoMultiCellsModify>(LastGroup()), 1);
  Undo();
  EXPECT_EQ(nested.GetBorderWidth(), width);
  Undo();
  EXPECT_EQ(nested.Rows().GetRowCount(), 2);
  Redo();
  Redo();
  EXPECT_EQ(nested.Rows().GetRowCount(), 3);
  EXPECT_EQ(nested.GetBorderWidth(), width + 3);
}

}  // namespace
