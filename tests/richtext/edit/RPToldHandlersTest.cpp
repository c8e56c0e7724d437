// The program's handlers that only hear of something wait, told, until the step that told
// them is done: however many a step tells, keeping them in order costs work in proportion
// to their number; and a step that moved the caret, however often, tells OnCaretMove once
// (each would see the caret where the step left it): typing in a cell, pasting many
// paragraphs, Ctrl+Z, a click (into a cell, another cell, a nested cell, the root).
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "../../platform/base/WorkGrowth.h"
#include "RPNestedTableScreen.h"
#include "platform/gui/Clipbrd.h"
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RPProgramGate.h"

namespace {

// count handlers told inside one call on an editor: the moves made to keep them.
int64_t MovesToKeepToldHandlers(int count) {
  TRichPaneEdit editor(nullptr);
  int heard = 0;
  const TRPNotifyEvent hear = [&heard](TObject*) { ++heard; };
  const int64_t before = TRPScroller::ToldHandlerMoves();
  RunAsCall(editor, [&] {
    for (int i = 0; i < count; ++i) TRPProgramGate::Tell(editor, TRPEventCall::Told(hear, &editor));
  });
  EXPECT_EQ(heard, count);
  return TRPScroller::ToldHandlerMoves() - before;
}

TEST(ToldHandlers, TenTimesTheTellsCostAtMostFourteenTimesTheWork) {
  ExpectWorkGrowsAtMostFourteenFold(MovesToKeepToldHandlers, 1000);
}

struct TCaretStep {
  const char* Name;
  // Made ready (not counted), then the step.
  void (*Prepare)(TNestedTableScreen& screen);
  void (*Step)(TNestedTableScreen& screen);
};

std::ostream& operator<<(std::ostream& out, const TCaretStep& step) { return out << step.Name; }

class AStepThatMovesTheCaret : public TNestedTableScreen, public testing::WithParamInterface<TCaretStep> {};

TEST_P(AStepThatMovesTheCaret, TellsOnCaretMoveOnce) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  GetParam().Prepare(*this);
  QApplication::processEvents();
  int calls = 0;
  std::string caretSeen;
  Editor.OnCaretMove = [&](TObject*) {
    ++calls;
    TRPEditRPData& data = Editor.InnermostEditor().EditData();
    caretSeen = std::to_string(data.GetCaretItemNo()) + ":" + std::to_string(data.GetCaretOffset());
  };
  GetParam().Step(*this);
  QApplication::processEvents();
  EXPECT_EQ(calls, 1);
  TRPEditRPData& data = Editor.InnermostEditor().EditData();
  EXPECT_EQ(caretSeen, std::to_string(data.GetCaretItemNo()) + ":" + std::to_string(data.GetCaretOffset()))
      << "the handler sees where the step left the caret";
}

const TCaretStep CaretSteps[] = {
    {"TypingInACell",
     [](TNestedTableScreen& s) {
       s.Click(0, 0);
       s.Key(Qt::Key_End);
     },
     [](TNestedTableScreen& s) { s.Key(Qt::Key_A, Qt::NoModifier, "a"); }},
    {"PastingManyParagraphs",
     [](TNestedTableScreen& s) {
       std::u16string lines;
       for (int i = 0; i < 40; ++i) lines += u"line\r\n";
       SetClipboardText(lines);
       s.Key(Qt::Key_End);
     },
     [](TNestedTableScreen& s) { s.Key(Qt::Key_V, Qt::ControlModifier); }},
    {"PastingManyParagraphsInACell",
     [](TNestedTableScreen& s) {
       std::u16string lines;
       for (int i = 0; i < 40; ++i) lines += u"line\r\n";
       SetClipboardText(lines);
       s.Click(0, 0);
       s.Key(Qt::Key_End);
     },
     [](TNestedTableScreen& s) { s.Key(Qt::Key_V, Qt::ControlModifier); }},
    {"UndoInACell",
     [](TNestedTableScreen& s) {
       s.Click(0, 0);
       s.Key(Qt::Key_End);
       s.Key(Qt::Key_A, Qt::NoModifier, "a");
     },
     [](TNestedTableScreen& s) { s.Undo(); }},
    // A click moves the caret once, into the cell it opens, however many editors the press
    // closes and opens and the release passes through.
    {"ClickIntoACell", [](TNestedTableScreen&) {}, [](TNestedTableScreen& s) { s.Mouse().Click(s.InCell(0, 0, 14)); }},
    {"ClickInTheRoot", [](TNestedTableScreen&) {},
     [](TNestedTableScreen& s) { s.Mouse().Click(s.OnCharacterOf(s.Editor, 0, 2)); }},
    {"ClickIntoAnotherCell", [](TNestedTableScreen& s) { s.Click(0, 0); },
     [](TNestedTableScreen& s) { s.Mouse().Click(s.InCell(2, 0)); }},
    {"ClickIntoANestedCell", [](TNestedTableScreen& s) { s.Click(1, 1); },
     [](TNestedTableScreen& s) { s.Mouse().Click(s.InNested(1, 0)); }},
    {"ClickFromANestedCellIntoAnotherCell", [](TNestedTableScreen& s) { s.OpenNested(0, 0); },
     [](TNestedTableScreen& s) { s.Mouse().Click(s.InCell(0, 2)); }},
    {"ClickBackToTheRoot", [](TNestedTableScreen& s) { s.Click(0, 0); },
     [](TNestedTableScreen& s) { s.Mouse().Click(s.InCell(0, 0, 8, -12)); }},
};

INSTANTIATE_TEST_SUITE_P(Steps, AStepThatMovesTheCaret, testing::ValuesIn(CaretSteps),
                         [](const testing::TestParamInfo<TCaretStep>& c) { return c.param.Name; });

}  // namespace
