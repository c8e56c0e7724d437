// The user's clicks and keys that come while a program's handler keeps its window alive
// inside an edit (it runs the event loop, as a program does while it asks a server) wait
// for the edit and then go in as they would have gone in had they come once the edit was
// done: the same script of clicks and keys, given once during the handler's loop and once
// after it, leaves the same texts, and Ctrl+Z takes back the same steps. A click into
// another cell opens that cell's editor with the caret at the click, and the keys that
// follow the click go there, also a letter typed before the click goes where the caret
// stood before it. Run on Qt's offscreen platform (the one CI runs the tests on) and under
// X, the keys typed into the window as the window system types them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "RPNestedTableScreen.h"
#include "platform/gui/Forms.h"

namespace {

// The handler of the program that waits while the letter "k" goes into cell (0, 0).
enum class TWaitingHandler { OnChanging, OnChange };

class THeldInputScreen;

// What the user does: clicks and keys, given to the script's screen.
struct THeldInputScript {
  const char* Name;
  TWaitingHandler Handler;
  std::function<void(THeldInputScreen& screen)> User;
  // A piece of the texts after the script (the input given as it would be at once).
  const char* Shows;
};

std::ostream& operator<<(std::ostream& out, const THeldInputScript& script) { return out << script.Name; }

class THeldInputScreen : public TNestedTableScreen {
public:
  THeldInputScreen() {
    Table->GetCell(2, 1)->Clear();
    Table->GetCell(2, 1)->AddRawText("cat", 0, 0);
    Editor.OnChanging = [this](TCustomRichPaneEdit*, bool&) { WaitIn(TWaitingHandler::OnChanging); };
    Editor.OnChange = [this](TObject*) { WaitIn(TWaitingHandler::OnChange); };
  }

  // A point after the text of the closed cell (row, col) of the outer table.
  QPoint AfterTheText(int32_t row, int32_t col) { return InCell(row, col, 60); }

  // A point after the text of the nested cell (0, 1), found with the middle cell open.
  QPoint AfterTheNestedText;

protected:
  // The texts after the letter "k" typed at the end of cell (0, 0) and the user's script,
  // given while handler waits (or once the edit is done), then after each Ctrl+Z as long
  // as there is a step to take back.
  std::vector<std::string> Run(const THeldInputScript& script, bool waits) {
    Click(0, 0);
    EXPECT_TRUE(EditsCell(0, 0));
    TypeKey(Qt::Key_End);
    FHandler = script.Handler;
    if (waits) FUser = [this, &script] { script.User(*this); };
    TypeKey(Qt::Key_K);
    GiveWaitingInput();
    EXPECT_FALSE(FUser) << "the handler ran";
    if (!waits) script.User(*this);
    GiveWaitingInput();
    std::vector<std::string> texts{DocumentTexts(Editor.EditData())};
    for (int steps = 0; steps < 30 && Editor.CanUndo(); ++steps) {
      TypeKey(Qt::Key_Z, Qt::ControlModifier);
      texts.push_back(DocumentTexts(Editor.EditData()));
    }
    return texts;
  }

private:
  // The handler waits once, for the letter: the user acts while it runs the event loop.
  void WaitIn(TWaitingHandler handler) {
    if (handler != FHandler || !FUser) return;
    QTimer::singleShot(0, [user = std::exchange(FUser, nullptr)] { user(); });
    for (int turn = 0; turn < 3; ++turn) Application->ProcessMessages();
  }

  TWaitingHandler FHandler = TWaitingHandler::OnChange;
  std::function<void()> FUser;
};

class HeldInput : public THeldInputScreen, public testing::WithParamInterface<THeldInputScript> {
protected:
  void Check() {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    TMemoryStream start;
    ASSERT_TRUE(Editor.SaveRPFToStream(start, rpfsmDocument));
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
    AfterTheNestedText = InNested(0, 1, 40);
    ASSERT_NO_FATAL_FAILURE(LoadAgainWithTheTables(start));
    const std::vector<std::string> waited = Run(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(LoadAgainWithTheTables(start));
    const std::vector<std::string> after = Run(GetParam(), false);
    EXPECT_EQ(waited, after);
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.front().find(GetParam().Shows), std::string::npos) << after.front();
    EXPECT_EQ(waited.back(), after.back()) << "Ctrl+Z takes every step back";
  }
};

TEST_P(HeldInput, GoesInAsTheSameInputAfterTheEdit) { Check(); }

TEST_P(HeldInput, GoesInAsTheSameInputAfterTheEditUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "the keys come from the window system: run the Screenshots test entry, which starts an X display";
  Check();
}

const THeldInputScript HeldInputScripts[] = {
    {"KeysAfterAClickIntoAnotherCell", TWaitingHandler::OnChange,
     [](THeldInputScreen& s) {
       s.Mouse().Click(s.AfterTheText(2, 1));
       s.Type("y");
     },
     "|caty|"},
    {"KeysBeforeAndAfterAClick", TWaitingHandler::OnChanging,
     [](THeldInputScreen& s) {
       s.TypeKey(Qt::Key_Left);
       s.Type("a");
       s.Mouse().Click(s.AfterTheText(2, 1));
       s.Type("y");
     },
     "r0c0ak|"},
    {"UndoAndRedoAfterAClick", TWaitingHandler::OnChange,
     [](THeldInputScreen& s) {
       s.Mouse().Click(s.AfterTheText(2, 1));
       s.Type("y");
       s.TypeKey(Qt::Key_Z, Qt::ControlModifier);
       s.TypeKey(Qt::Key_Y, Qt::ControlModifier);
       s.Type("z");
     },
     "|catyz|"},
    {"UndoAndLettersAfterClicksIntoANestedCell", TWaitingHandler::OnChange,
     [](THeldInputScreen& s) {
       s.Click(1, 1);
       s.Mouse().Click(s.AfterTheNestedText);
       s.TypeKey(Qt::Key_Z, Qt::ControlModifier);
       s.Type("ab");
     },
     // Ctrl+Z takes back the letter "k" of the closed cell (0, 0): the cells' editors close
     // and the letters go in at the caret the step left, before the table.
     "ab[r0c0|"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, HeldInput, testing::ValuesIn(HeldInputScripts),
                         [](const testing::TestParamInfo<THeldInputScript>& c) { return c.param.Name; });

}  // namespace
