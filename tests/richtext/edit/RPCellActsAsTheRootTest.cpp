// What the user does in a table's cell reaches the program as it does at the root, in a cell
// and in a nested cell alike: RTF pasted reads with the program's RTF settings, those it set
// on its editor (with text styles added as needed, the bold and the size of the pasted text
// stay); a copy asks the editor's OnCopy once, with the program's editor as the sender,
// after the text went to the clipboard (which the handler reads while it is still open).
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "QtUtf8.h"
#include "RPNestedTableScreen.h"
#include "platform/gui/Clipbrd.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/model/RPClipboardFormats.h"

namespace {

enum class TActedPlace { Root, Cell, NestedCell };

std::string ActedPlaceName(const testing::TestParamInfo<TActedPlace>& c) {
  static const char* const names[] = {"AtTheRoot", "InACell", "InANestedCell"};
  return names[static_cast<int>(c.param)];
}

class TheUserInACell : public TNestedTableScreen, public testing::WithParamInterface<TActedPlace> {
protected:
  // The window shown and active, the place's editor open on its first cell of row 0 and
  // column 1 (the root editor for the root): that editor.
  TRichPaneEdit* OpenThePlace() {
    ShowActive();
    switch (GetParam()) {
      case TActedPlace::Root:
        return &Editor;
      case TActedPlace::Cell:
        OpenCell(false, 0, 1);
        return CellEditor();
      case TActedPlace::NestedCell:
        OpenCell(true, 0, 1);
        return NestedEditor();
    }
    return nullptr;
  }
  // The text style of the item whose text is text in data; -1 when none is.
  static int32_t StyleOfText(const TCustomRPData& data, const std::string& text) {
    for (int32_t i = 0; i < data.GetItemCount(); ++i)
      if (data.GetItemTextRaw(i) == text) return data.GetItem(i)->StyleNo;
    return -1;
  }
};

TEST_P(TheUserInACell, PastesRTFWithTheProgramsSettings) {
  RichPaneRTFReadProperties(Editor).TextStyleMode = rprsAddIfNeeded;
  TRichPaneEdit* into = OpenThePlace();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(into, nullptr);
  Clipboard().Open();
  Clipboard().Clear();
  Clipboard().SetBuffer(RPClipboardFormats().RTF, "{\\rtf1\\ansi {\\b heavy} {\\fs40 tall}\\par}");
  Clipboard().Close();
  Key(Qt::Key_End);
  Key(Qt::Key_V, Qt::ControlModifier);
  const TCustomRPData& data = into->EditData();
  const int32_t heavy = StyleOfText(data, "heavy");
  const int32_t tall = StyleOfText(data, "tall");
  ASSERT_GE(heavy, 0) << DocumentTexts(Editor.EditData());
  ASSERT_GE(tall, 0) << DocumentTexts(Editor.EditData());
  EXPECT_TRUE(Style.TextStyles()[heavy]->Style.Contains(fsBold));
  EXPECT_EQ(Style.TextStyles()[tall]->Size, 20);
}

TEST_P(TheUserInACell, CopiesAndTellsTheProgramOnce) {
  int calls = 0;
  TObject* sender = nullptr;
  std::string copied;
  Editor.OnCopy = [&](TObject* from) {
    ++calls;
    sender = from;
    copied = Utf8(GetClipboardText());
  };
  ASSERT_NE(OpenThePlace(), nullptr);
  ASSERT_FALSE(HasFatalFailure());
  // The caret stands at the click, before the end of the text: End then Shift+Home select
  // the line without leaving the cell.
  Key(Qt::Key_End);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, &Editor) << "the program's editor is the sender";
  static const char* const texts[] = {"before", "r0c1", "n0m1"};
  EXPECT_EQ(copied, texts[static_cast<int>(GetParam())]) << "the handler runs after the copy";
}

INSTANTIATE_TEST_SUITE_P(Places, TheUserInACell,
                         testing::Values(TActedPlace::Root, TActedPlace::Cell, TActedPlace::NestedCell),
                         ActedPlaceName);

}  // namespace
