// The list box's view, driven as its user drives it: clicks, keys and the wheel select
// and scroll line by line, and every line takes the height of the tallest line, so that a
// name in a script that needs more room than Latin makes room on every line, and gives
// it back when it goes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/Format.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

namespace {

class ListBoxViewTest : public testing::Test {
protected:
  ListBoxViewTest() { PlaceList(*List); }
  ~ListBoxViewTest() override { Form.Hide(); }

  // A list 240 x 160 on the form.
  void PlaceList(TListBox& list) {
    list.SetParent(&Form);
    list.SetBounds(0, 0, 240, 160);
  }
  static QAbstractItemView& ViewOf(const TListBox& list) { return *static_cast<QAbstractItemView*>(list.Widget()); }
  QAbstractItemView& View() const { return ViewOf(*List); }
  static QRect LineRect(const TListBox& list, int32_t row) {
    return ViewOf(list).visualRect(ViewOf(list).model()->index(row, 0));
  }
  QPoint PointOfLine(int32_t row) const { return LineRect(*List, row).center(); }
  int LinesInSight() const { return View().viewport()->height() / LineRect(*List, 0).height(); }

  // The form shown with `count` lines "line 0", "line 1"...
  void ShowLines(int32_t count) {
    for (int32_t i = 0; i < count; ++i) List->InsertItem(i, Format(u"line %d", {i}), nullptr);
    Form.SetBounds(0, 0, 240, 160);
    Form.Show();
    QApplication::processEvents();
  }

  TForm Form{nullptr};
  TListBox* List = CreateOwned<TListBox>(Form);
};

TEST_F(ListBoxViewTest, ClicksAndKeysMoveTheItemIndexLineByLine) {
  ShowLines(50);
  int changes = 0;
  List->OnChange = [&](TObject*) { ++changes; };
  const int sight = LinesInSight();
  ASSERT_GT(sight, 2);
  ASSERT_LT(sight, 50);

  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, PointOfLine(2));
  EXPECT_EQ(List->ItemIndex(), 2);
  QTest::keyClick(&View(), Qt::Key_Down);
  EXPECT_EQ(List->ItemIndex(), 3);
  // The last line is scrolled into sight at the bottom, whole.
  QTest::keyClick(&View(), Qt::Key_End);
  EXPECT_EQ(List->ItemIndex(), 49);
  EXPECT_EQ(List->TopIndex(), 50 - sight);
  EXPECT_LE(LineRect(*List, 49).bottom(), View().viewport()->height() - 1);
  QTest::keyClick(&View(), Qt::Key_PageUp);
  EXPECT_EQ(List->ItemIndex(), 49 - sight);
  EXPECT_EQ(List->TopIndex(), 49 - sight);
  QTest::keyClick(&View(), Qt::Key_Home);
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(List->TopIndex(), 0);
  EXPECT_EQ(changes, 5);

  // A click below the last line changes nothing.
  while (List->ItemCount() > 2) List->DeleteItem(List->ItemCount() - 1);
  QApplication::processEvents();
  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 150));
  EXPECT_EQ(List->ItemIndex(), 0);
}

// A notch of the wheel scrolls the lines the system gives it, and a click then selects the
// line under the pointer.
TEST_F(ListBoxViewTest, TheWheelScrollsByLines) {
  ShowLines(50);
  const QPoint at = PointOfLine(0);
  QWheelEvent notch(at, View().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(View().viewport(), &notch);
  const int scrolled = QApplication::wheelScrollLines();
  EXPECT_EQ(List->TopIndex(), scrolled);
  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(List->ItemIndex(), scrolled);
}

// In a multi-select list a click selects one line, Ctrl+click adds one, Shift+click adds
// the run from the line last clicked.
TEST_F(ListBoxViewTest, MultiSelectTakesCtrlAndShiftClicks) {
  List->SetMultiSelect(true);
  ShowLines(10);
  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, PointOfLine(1));
  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::ControlModifier, PointOfLine(3));
  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::ShiftModifier, PointOfLine(5));
  std::vector<int32_t> selected;
  for (int32_t i = 0; i < List->ItemCount(); ++i)
    if (List->Selected(i)) selected.push_back(i);
  EXPECT_EQ(selected, (std::vector<int32_t>{1, 3, 4, 5}));
  EXPECT_EQ(List->SelCount(), 4);
}

// Lines the program selects one by one reach the view together, at the next turn of the
// event loop or before the view takes a click or has lines inserted: it then shows the
// items' selection line for line.
TEST_F(ListBoxViewTest, LinesSelectedByTheProgramReachTheViewTogether) {
  List->SetMultiSelect(true);
  ShowLines(10);
  const auto expectViewShowsItems = [&] {
    for (int32_t row = 0; row < List->ItemCount(); ++row)
      EXPECT_EQ(View().selectionModel()->isRowSelected(row), List->Selected(row)) << row;
  };
  for (int32_t row = 0; row < 10; row += 2) List->SetSelected(row, true);
  QApplication::processEvents();
  expectViewShowsItems();
  QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::ControlModifier, PointOfLine(1));
  List->SetSelected(2, false);
  List->InsertItem(0, u"new", nullptr);
  expectViewShowsItems();
  EXPECT_EQ(List->SelCount(), 5);
  EXPECT_TRUE(List->Selected(2));
  EXPECT_FALSE(List->Selected(3));
}

// Lines logged one by one, each made the item index: the view follows the last line.
TEST_F(ListBoxViewTest, TheViewFollowsTheLastLoggedLine) {
  ShowLines(1);
  for (int32_t i = 1; i < 200; ++i) {
    List->InsertItem(i, u"logged", nullptr);
    List->SetItemIndex(i);
  }
  QApplication::processEvents();
  EXPECT_EQ(List->TopIndex(), 200 - LinesInSight());
  EXPECT_LE(LineRect(*List, 199).bottom(), View().viewport()->height() - 1);
  EXPECT_GE(LineRect(*List, 199).top(), 0);
}

// Names whose scripts need more room than Latin: every line of a list takes the height of
// its tallest line, whatever the order the lines came in, and removing the tallest line
// gives the others the height the tallest of them needs.
TEST_F(ListBoxViewTest, EveryLineTakesTheTallestLinesHeight) {
  const WideString names[] = {
      u"plain.fb2",
      u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22.fb2",                                // Thai
      u"\u1019\u103c\u1014\u103a\u1019\u102c\u1005\u102c.fb2",                          // Myanmar
      u"\u0f56\u0f7c\u0f51\u0f0b\u0f61\u0f72\u0f42\u0f0b\u0f66\u0fa6\u0fb2\u0f74.fb2",  // Tibetan
  };
  Form.Show();
  // The height each name needs, as a list of that name alone shows it.
  std::vector<int> own;
  for (const WideString& name : names) {
    TListBox alone(nullptr);
    PlaceList(alone);
    alone.InsertItem(0, name, nullptr);
    own.push_back(LineRect(alone, 0).height());
  }
  ASSERT_GT(*std::max_element(own.begin() + 1, own.end()), own[0]) << "no script needs more room than Latin";

  const std::vector<int> orders[] = {{1, 2, 3}, {3, 2, 1}, {2, 1, 3}, {0, 2, 0}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    List->ClearItems();
    for (const int name : order) List->InsertItem(List->ItemCount(), names[name], nullptr);
    List->InsertItem(List->ItemCount(), names[0], nullptr);
    // Removed tallest first: after each removal the lines left take their tallest height.
    while (List->ItemCount() > 0) {
      int tallest = 0;
      int tallestRow = 0;
      for (int32_t row = 0; row < List->ItemCount(); ++row) {
        const int needed = own[static_cast<size_t>(std::find(std::begin(names), std::end(names), List->Item(row).Text) -
                                                   std::begin(names))];
        if (needed > tallest) {
          tallest = needed;
          tallestRow = row;
        }
      }
      for (int32_t row = 0; row < List->ItemCount(); ++row) EXPECT_EQ(LineRect(*List, row).height(), tallest) << row;
      List->DeleteItem(tallestRow);
    }
  }
}

}  // namespace
