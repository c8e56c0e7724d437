// A selection that reaches only to a table's edge (from the end of the table into the
// paragraph after it, or from the text before it to its start) replaced by a typed
// space, or deleted with Delete, Backspace or Ctrl+X, in the document and in a cell's
// editor whose document holds a nested table: the table keeps a line of its own (nothing
// continues its line, it continues none), and undo and redo keep it so.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "../interchange/RPFDocumentDump.h"
#include "RPNestedTableScreen.h"

namespace {

struct TSelectionAtTableEdge {
  const char* Name;
  bool InCell;        // in the middle cell's editor, around its nested table
  bool FromTableEnd;  // from the table's end to the start of the paragraph after it
};
void PrintTo(const TSelectionAtTableEdge& c, std::ostream* out) { *out << c.Name; }

struct TEdgeKey {
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Text;
};
const TEdgeKey EdgeKeys[] = {
    {"space", Qt::Key_Space, Qt::NoModifier, " "},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, ""},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, ""},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, ""},
};

class TypingOverASelectionAtATablesEdge : public TNestedTableScreen,
                                          public testing::WithParamInterface<TSelectionAtTableEdge> {
protected:
  TRichPaneEdit& Edited() {
    if (!GetParam().InCell) return Editor;
    if (!CellEditor()) ADD_FAILURE() << "the cell's editor closed";
    return CellEditor() ? static_cast<TRichPaneEdit&>(*CellEditor()) : Editor;
  }
  // The texts of the edited document's items, "|" between them, a table as "[table]".
  std::string Texts() {
    TRPEditRPData& data = Edited().EditData();
    std::string text;
    for (int32_t i = 0; i < data.GetItemCount(); ++i)
      text += (i ? "|" : "") + (dynamic_cast<TRPTableItemInfo*>(data.GetItem(i)) ? std::string("[table]")
                                                                                 : std::string(data.GetItemTextRaw(i)));
    return text;
  }
  std::vector<int32_t> Selection() {
    int32_t startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
    Edited().EditData().GetSelectionBounds(startItem, endItem, startOffs, endOffs, true);
    return {startItem, startOffs, endItem, endOffs};
  }
  // A click on the first line of item itemNo of the edited document, at its start or end.
  void ClickOnItem(int32_t itemNo, bool atEnd) {
    TRichPaneEdit& edited = Edited();
    TRPEditRPData& data = edited.EditData();
    for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
      const TRPDrawLineInfo& line = *data.DrawItems[d];
      if (line.ItemNo != itemNo) continue;
      const std::vector<int32_t> xs = data.GetCaretXs(d);
      const QPoint in(line.TextLeft() + (atEnd ? xs.back() - 1 : xs.front() + 1) - data.GetHOffs(),
                      line.Top + line.Height / 2 - data.GetVOffs());
      Mouse().Click(Host().mapFromGlobal(ViewportOf(edited.Window()).mapToGlobal(in)));
      return;
    }
    ADD_FAILURE() << "item " << itemNo << " is not drawn";
  }
  // The rules of the document, and of the cell's document while it is edited.
  void ExpectSoundDocuments(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
    if (GetParam().InCell && CellEditor()) {
      EXPECT_EQ(DocumentFault(CellEditor()->EditData()), "");
    }
  }
};

TEST_P(TypingOverASelectionAtATablesEdge, LeavesTheTableALineOfItsOwn) {
  const TSelectionAtTableEdge& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  if (c.InCell) {
    // The middle cell holds "outer", the nested table and, typed after it, "z".
    ASSERT_NO_FATAL_FAILURE(OpenCell(false, 1, 1));
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::NoModifier, "z");
  }
  const std::string start = Texts();
  ASSERT_EQ(start, c.InCell ? "outer|[table]|z" : "before|[table]|after");
  for (const TEdgeKey& key : EdgeKeys) {
    SCOPED_TRACE(key.Name);
    // A click before the text after the table and Left, or a click after the text before it.
    ClickOnItem(c.FromTableEnd ? 2 : 0, !c.FromTableEnd);
    if (c.FromTableEnd) Key(Qt::Key_Left);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const int32_t textEnd = c.InCell ? 6 : 7;  // after "outer", "before"
    ASSERT_EQ(Selection(),
              c.FromTableEnd ? (std::vector<int32_t>{1, 1, 2, 1}) : (std::vector<int32_t>{0, textEnd, 1, 0}))
        << "the selection reaches the table's edge";
    Key(key.Key, key.Modifiers, key.Text);
    ExpectSoundDocuments("after the key");
    // The break stays; a typed space goes where the selection ended or began beside text.
    std::string expected = start;
    if (key.Key == Qt::Key_Space) expected.insert(c.FromTableEnd ? start.rfind('|') + 1 : start.find('|'), " ");
    EXPECT_EQ(Texts(), expected);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectSoundDocuments("undone");
    EXPECT_EQ(Texts(), start);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ExpectSoundDocuments("redone");
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Texts(), start);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, TypingOverASelectionAtATablesEdge,
                         testing::Values(TSelectionAtTableEdge{"FromTheTablesEndInTheDocument", false, true},
                                         TSelectionAtTableEdge{"ToTheTablesStartInTheDocument", false, false},
                                         TSelectionAtTableEdge{"FromANestedTablesEndInACell", true, true},
                                         TSelectionAtTableEdge{"ToANestedTablesStartInACell", true, false}),
                         [](const testing::TestParamInfo<TSelectionAtTableEdge>& testCase) {
                           return std::string(testCase.param.Name);
                         });

}  // namespace
