// Live spelling walks into the cells of tables and out again, and a table that goes
// away while the walk (or the smart popup) is in one of its cells, nested ones too, sends
// the walk back to the start (and frees the popup).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/base/Threads.h"
#include "richtext/layout/view/RPThread.h"
#include "richtext/layout/view/RPViewTestData.h"
#include "richtext/table/RPTableItem.h"

namespace {

struct TTableSpellingView : TTestRichPane {
  TTableSpellingView() {
    Pane.OnSpellingCheck = [this](TCustomRichPane*, const AnsiString& word, int32_t, bool& misspelled) {
      if (Delay.count() > 0) std::this_thread::sleep_for(Delay);
      const std::lock_guard lock(Lock);
      Asked.push_back(word);
      misspelled = word.size() > 3 && word.substr(0, 3) == "bad";
    };
  }
  ~TTableSpellingView() { Pane.StopLiveSpelling(); }
  TRPTableItemInfo& AddTable(int32_t rows, int32_t cols, const std::vector<std::string>& texts) {
    auto item = std::make_unique<TRPTableItemInfo>(rows, cols, &Pane.RPData());
    TRPTableItemInfo& table = *item;
    Pane.RPData().AddItem("", std::move(item));
    for (size_t i = 0; i < texts.size(); ++i) {
      TRPTableCellData& cell = *table.GetCell(static_cast<int32_t>(i) / cols, static_cast<int32_t>(i) % cols);
      cell.Clear();
      cell.AddRawText(texts[i], 0, 0);
    }
    return table;
  }
  void WaitForTheWalk() {
    TRPWordEnumThread* thread = Pane.LiveSpellingThread();
    SynchronizeUntil([thread] { return thread->WaitsForWork(); });
  }
  std::vector<AnsiString> TakeAsked() {
    const std::lock_guard lock(Lock);
    return std::exchange(Asked, {});
  }
  std::chrono::microseconds Delay{0};
  std::mutex Lock;
  std::vector<AnsiString> Asked;
};

// The misspelling marks of a document's item as "start:length".
std::set<std::string> MarksOf(const TCustomRPItemInfo& item) {
  std::set<std::string> marks;
  if (item.WordPainters)
    for (int32_t i = 0; i < item.WordPainters->Count(); ++i)
      marks.insert(std::to_string(item.WordPainters->Items(i)->StartOffs) + ":" +
                   std::to_string(item.WordPainters->Items(i)->Length));
  return marks;
}

TEST(RPTableSpellingTest, TheWalkGoesThroughTheCellsInReadingOrder) {
  TTableSpellingView view;
  view.Pane.AddTextNL("before badone", 0, 0, 0);
  TRPTableItemInfo& table = view.AddTable(2, 2, {"c11", "c12 badtwo", "c21", "c22"});
  view.Pane.AddTextNL("after badthree", 0, 0, 0);
  view.Pane.Format();
  view.Pane.StartLiveSpelling();
  view.WaitForTheWalk();
  EXPECT_EQ(view.TakeAsked(),
            (std::vector<AnsiString>{"before", "badone", "c11", "c12", "badtwo", "c21", "c22", "after", "badthree"}));
  EXPECT_EQ(MarksOf(*view.Pane.GetItem(0)), (std::set<std::string>{"8:6"}));
  EXPECT_EQ(MarksOf(*table.GetCell(0, 1)->GetItem(0)), (std::set<std::string>{"5:6"}));
  EXPECT_EQ(MarksOf(*view.Pane.GetItem(2)), (std::set<std::string>{"7:8"}));
}

TEST(RPTableSpellingTest, ATableDeletedWhileTheWalkIsInItsCellsRestartsTheWalk) {
  TTableSpellingView view;
  view.Delay = std::chrono::microseconds(300);
  view.Pane.AddTextNL("start", 0, 0, 0);
  std::vector<std::string> texts(36, "cell text with badword inside");
  view.AddTable(6, 6, texts);
  view.Pane.AddTextNL("end badend", 0, 0, 0);
  view.Pane.Format();
  view.Pane.StartLiveSpelling();
  // Wait until the walk is inside the table (running the marks it hands to this thread
  // meanwhile), then take the table out of the document.
  for (;;) {
    CheckSynchronize();
    const std::lock_guard lock(view.Lock);
    if (view.Asked.size() > 10) break;
  }
  view.Pane.RPData().DeleteItems(1, 1);
  view.Pane.Format();
  view.WaitForTheWalk();
  ASSERT_EQ(view.Pane.GetItemCount(), 2);
  EXPECT_EQ(MarksOf(*view.Pane.GetItem(1)), (std::set<std::string>{"5:6"}));
  EXPECT_NE(view.Pane.GetItem(0)->ItemState & rpisSpellChecked, 0);
}

TEST(RPTableSpellingTest, RowsAndColumnsChangedWhileTheWalkRunsAreCheckedAfterward) {
  TTableSpellingView view;
  view.Delay = std::chrono::microseconds(300);
  view.Pane.AddTextNL("start", 0, 0, 0);
  TRPTableItemInfo& table = view.AddTable(4, 4, std::vector<std::string>(16, "some cell text badword"));
  view.Pane.AddTextNL("end", 0, 0, 0);
  view.Pane.Format();
  view.Pane.StartLiveSpelling();
  // The grid changes under the walk: rows go, a merge frees cells, a column comes.
  table.DeleteRows(1, 2, false);
  table.MergeCells(0, 0, 2, 1, false);
  table.InsertCols(1, 1, -1);
  TRPTableCellData& added = *table.GetCell(1, 1);
  added.Clear();
  added.AddRawText("new badtext", 0, 0);
  view.Pane.Format();
  view.WaitForTheWalk();
  // Every cell left is checked, the new one too, with exactly its misspelled word marked.
  for (int32_t row = 0; row < table.Rows().GetRowCount(); ++row)
    for (int32_t col = 0; col < table.Rows().GetColCount(); ++col)
      if (const TRPTableCellData* cell = table.GetCell(row, col))
        for (int32_t i = 0; i < cell->GetItemCount(); ++i) {
          const AnsiString text = cell->GetItemTextA(i);
          const size_t at = text.find("bad");
          ASSERT_NE(at, AnsiString::npos) << row << " " << col << " " << text;
          const size_t end = text.find(' ', at);
          const size_t length = (end == AnsiString::npos ? text.size() : end) - at;
          EXPECT_EQ(MarksOf(*cell->GetItem(i)),
                    (std::set<std::string>{std::to_string(at + 1) + ":" + std::to_string(length)}))
              << row << " " << col;
        }
}

// A table of the view's document with a table in its cell (1, 1): the walk's documents
// are known to lie inside a table from their own place, whatever the tables hold.
struct TNestedTables {
  explicit TNestedTables(TTableSpellingView& view)
      : Outer(view.AddTable(2, 2, {"a", "b", "c", "d"})), Other(view.AddTable(1, 1, {"e"})) {
    auto inner = std::make_unique<TRPTableItemInfo>(2, 2, Outer.GetCell(1, 1));
    Inner = inner.get();
    Outer.GetCell(1, 1)->AddItem("", std::move(inner));
  }
  TRPTableItemInfo& Outer;
  TRPTableItemInfo& Other;
  TRPTableItemInfo* Inner;
};

TEST(RPTableSpellingTest, ADocumentLiesInsideTheTablesThatHoldItAtAnyDepth) {
  TTableSpellingView view;
  TNestedTables tables(view);
  TCustomRPData& innerCell = *tables.Inner->GetCell(0, 1);
  EXPECT_TRUE(innerCell.LiesInside(*tables.Inner));
  EXPECT_TRUE(innerCell.LiesInside(tables.Outer));
  EXPECT_FALSE(innerCell.LiesInside(tables.Other));
  EXPECT_TRUE(tables.Outer.GetCell(0, 0)->LiesInside(tables.Outer));
  EXPECT_FALSE(tables.Outer.GetCell(0, 0)->LiesInside(*tables.Inner));
  EXPECT_FALSE(view.Pane.RPData().LiesInside(tables.Outer));
}

TEST(RPTableSpellingTest, AFreedTableTakesTheWalkOutOfTheCellsInsideIt) {
  TTableSpellingView view;
  TNestedTables tables(view);
  TRPWordEnumThread thread;
  thread.CurrentData = tables.Inner->GetCell(1, 0);
  thread.RequestRecheckFrom(tables.Outer.GetCell(0, 1), 0, 0);
  // Another table goes: the walk stays where it is.
  thread.NotifyItemDeleted(tables.Other);
  EXPECT_FALSE(thread.RestartPending);
  EXPECT_EQ(thread.PendingData, tables.Outer.GetCell(0, 1));
  // The outer table goes with the nested one: the walk starts over, nothing pending.
  thread.NotifyItemDeleted(tables.Outer);
  EXPECT_TRUE(thread.RestartPending);
  EXPECT_EQ(thread.PendingData, nullptr);
  EXPECT_EQ(thread.PendingItem, -1);
}

TEST(RPTableSpellingTest, ARowsChangeFreesASmartPopupInsideTheTableOnly) {
  TTableSpellingView view;
  view.Pane.AddTextNL("main text", 0, 0, 0);
  TNestedTables tables(view);
  view.Pane.Format();
  TRPTableCellData& innerCell = *tables.Inner->GetCell(0, 0);
  view.Pane.ShowSmartPopup(innerCell, 0);
  ASSERT_EQ(view.Pane.RPData().SmartPopupData(), &innerCell);
  tables.Other.InsertRows(0, 1, -1, false);
  EXPECT_EQ(view.Pane.RPData().SmartPopupData(), &innerCell);
  tables.Outer.InsertRows(0, 1, -1, false);
  EXPECT_EQ(view.Pane.RPData().SmartPopupData(), nullptr);
  // In the main document it stays.
  view.Pane.ShowSmartPopup(view.Pane.RPData(), 0);
  tables.Outer.InsertRows(0, 1, -1, false);
  EXPECT_EQ(view.Pane.RPData().SmartPopupData(), &view.Pane.RPData());
}

}  // namespace
