// A form with two editors: the user's clicks and keys that come while a program's handler
// of the first keeps its window alive inside an edit (it runs the event loop) go in as they
// would have gone in had they come once the edit was done, also when they move between the
// editors: a click into the second editor and keys there, then a click back into the first
// (at its root, in a cell, in a nested cell) and keys, a Ctrl+Z among them. The keys the
// window system sends to the second editor after the click back that waits belong to the
// first, which has the keys once that click is given. And a handler that waits for the
// user's answer in the second editor hears it, though the user typed into the first
// before. Run on Qt's offscreen platform (the one CI runs the tests on) and under X.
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

namespace {

// Where the first editor is edited while its handler waits, and where the click back goes.
enum class TEditedPlace { Root, Cell, NestedCell };

struct TAcrossWindowsScript {
  const char* Name;
  TEditedPlace Place;
  // Ctrl+Z and a letter ("q") after the keys ("ab") that follow the click back.
  bool UndoesAfterTheClickBack;
};

std::ostream& operator<<(std::ostream& out, const TAcrossWindowsScript& script) { return out << script.Name; }

// The nested table's screen with a second editor in the form, to the right of the first.
struct TTwoEditorsScreen : TNestedTableScreen {
  TTwoEditorsScreen() {
    Form.SetBounds(0, 0, 640, 300);
    Second.SetStyle(&Style);
    Second.Window().SetParent(&Form);
    Second.Window().SetBounds(420, 10, 200, 280);
  }

  TRichPaneEdit Second{nullptr};
};

class HeldInputAcrossWindows : public TTwoEditorsScreen, public testing::WithParamInterface<TAcrossWindowsScript> {
protected:
  HeldInputAcrossWindows() {
    Editor.OnChange = [this](TObject*) { WaitForTheServer(); };
  }

  void Check() {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    TMemoryStream start;
    ASSERT_TRUE(Editor.SaveRPFToStream(start, rpfsmDocument));
    const std::vector<std::string> waited = Run(start, true);
    const std::vector<std::string> after = Run(start, false);
    EXPECT_EQ(waited, after);
    ASSERT_FALSE(after.empty());
    const std::string& texts = after.front();
    const size_t split = texts.find(" / ");
    const std::string lastLetters = GetParam().UndoesAfterTheClickBack ? "q" : "ab";
    EXPECT_NE(texts.substr(0, split).find(lastLetters), std::string::npos)
        << texts << ": the keys after the click back go to the first";
    EXPECT_EQ(texts.substr(split), " / other xy") << "the keys after the click go to the second";
  }

private:
  // The texts of both editors after the letter "k" typed at the script's place and the
  // user's script, given while the handler waits (or once the edit is done), then after
  // each Ctrl+Z of the first editor as long as it has a step to take back.
  std::vector<std::string> Run(TMemoryStream& start, bool waits) {
    LoadBoth(start);
    if (::testing::Test::HasFatalFailure()) return {};
    const QPoint back = OpenThePlace();
    TypeKey(Qt::Key_End);
    if (waits) FUser = [this, back] { ActAcrossTheEditors(back); };
    TypeKey(Qt::Key_K);
    GiveWaitingInput();
    EXPECT_FALSE(FUser) << "the handler ran";
    if (!waits) ActAcrossTheEditors(back);
    GiveWaitingInput();
    std::vector<std::string> texts{Texts()};
    for (int steps = 0; steps < 30 && Editor.CanUndo(); ++steps) {
      TypeKey(Qt::Key_Z, Qt::ControlModifier);
      texts.push_back(Texts());
    }
    return texts;
  }

  void LoadBoth(TMemoryStream& start) {
    ASSERT_NO_FATAL_FAILURE(LoadAgainWithTheTables(start));
    TRPEditRPData& second = Second.EditData();
    second.Clear();
    second.AddRawText("other", 0, 0);
    Second.Format();
    Second.ClearUndo();
    Editor.Window().SetFocus();
    QApplication::processEvents();
  }

  // Opens the script's place in the first editor; the point in it that the click back goes
  // to (on the second character of its first text).
  QPoint OpenThePlace() {
    switch (GetParam().Place) {
      case TEditedPlace::Root:
        return OnCharacterOf(Editor, 0, 2);
      case TEditedPlace::Cell:
        Click(0, 0);
        EXPECT_TRUE(EditsCell(0, 0));
        return OnCharacterOf(*CellEditor(), 0, 2);
      case TEditedPlace::NestedCell:
        OpenNested(0, 1);
        EXPECT_TRUE(EditsNestedCell(0, 1));
        return OnCharacterOf(*NestedEditor(), 0, 2);
    }
    return QPoint();
  }

  // A click after the second editor's text and keys there, a click back into the first
  // and keys.
  void ActAcrossTheEditors(QPoint back) {
    QWidget& second = ViewportOf(Second.Window());
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(second.width() - 4, 6));
    QApplication::processEvents();
    TypeKey(Qt::Key_Space);
    Type("xy");
    Mouse().Click(back);
    Type("ab");
    if (!GetParam().UndoesAfterTheClickBack) return;
    TypeKey(Qt::Key_Z, Qt::ControlModifier);
    Type("q");
  }

  std::string Texts() { return DocumentTexts(Editor.EditData()) + " / " + DocumentTexts(Second.EditData()); }

  // The handler waits once, for the letter: the user acts while it runs the event loop.
  void WaitForTheServer() {
    if (!FUser) return;
    QTimer::singleShot(0, [user = std::exchange(FUser, nullptr)] { user(); });
    for (int turn = 0; turn < 3; ++turn) Application->ProcessMessages();
  }

  std::function<void()> FUser;
};

TEST_P(HeldInputAcrossWindows, GoesInAsTheSameInputAfterTheEdit) { Check(); }

TEST_P(HeldInputAcrossWindows, GoesInAsTheSameInputAfterTheEditUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "the keys come from the window system: run the Screenshots test entry, which starts an X display";
  Check();
}

const TAcrossWindowsScript AcrossWindowsScripts[] = {
    {"BackToTheRoot", TEditedPlace::Root, false},
    {"BackToTheRootAndUndo", TEditedPlace::Root, true},
    {"BackToACell", TEditedPlace::Cell, false},
    {"BackToACellAndUndo", TEditedPlace::Cell, true},
    {"BackToANestedCell", TEditedPlace::NestedCell, false},
    {"BackToANestedCellAndUndo", TEditedPlace::NestedCell, true},
};

INSTANTIATE_TEST_SUITE_P(Scripts, HeldInputAcrossWindows, testing::ValuesIn(AcrossWindowsScripts),
                         [](const testing::TestParamInfo<TAcrossWindowsScript>& c) { return c.param.Name; });

// A program's handler of the first editor that waits, running the event loop, for the
// user's answer in the second editor of the form (at most a few hundred turns: without the
// answer the handler would wait for ever and the form freeze). The user types a key into
// the first editor (at the root, in a cell, in a nested cell), which waits for the edit,
// then clicks into the second and types the answer there: the handler hears it, and the
// key into the first goes in once the edit is done, as it would have unheld.
class AHandlerThatWaitsForTheOtherEditor : public TTwoEditorsScreen, public testing::WithParamInterface<TEditedPlace> {
protected:
  AHandlerThatWaitsForTheOtherEditor() {
    Editor.OnChange = [this](TObject*) { WaitForTheAnswer(); };
  }

  // The texts of both editors after the letter "k" typed at the place in the document
  // start and the user's script, given while the handler waits for the answer (or once the
  // edit is done).
  std::string Run(TMemoryStream& start, bool waits) {
    LoadAgainWithTheTables(start);
    if (::testing::Test::HasFatalFailure()) return {};
    Second.EditData().Clear();
    Second.EditData().AddRawText("other", 0, 0);
    Second.Format();
    Editor.Window().SetFocus();
    QApplication::processEvents();
    switch (GetParam()) {
      case TEditedPlace::Root:
        break;
      case TEditedPlace::Cell:
        Click(0, 0);
        EXPECT_TRUE(EditsCell(0, 0));
        break;
      case TEditedPlace::NestedCell:
        OpenNested(0, 1);
        EXPECT_TRUE(EditsNestedCell(0, 1));
        break;
    }
    TypeKey(Qt::Key_End);
    FWaits = waits;
    TypeKey(Qt::Key_K);
    if (!waits) UserActs();
    GiveWaitingInput();
    return DocumentTexts(Editor.EditData()) + " / " + DocumentTexts(Second.EditData());
  }

  void Check() {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    TMemoryStream start;
    ASSERT_TRUE(Editor.SaveRPFToStream(start, rpfsmDocument));
    const std::string waited = Run(start, true);
    EXPECT_TRUE(HeardTheAnswer) << "the handler waits for ever: the form freezes";
    const std::string unheld = Run(start, false);
    EXPECT_EQ(waited, unheld);
    EXPECT_NE(unheld.find("kx"), std::string::npos) << unheld;
    EXPECT_NE(unheld.find(" / othery"), std::string::npos) << unheld;
  }

private:
  bool HeardTheAnswer = false;

  void UserActs() {
    Type("x");
    QWidget& second = ViewportOf(Second.Window());
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(second.width() - 4, 6));
    QApplication::processEvents();
    Type("y");
  }
  void WaitForTheAnswer() {
    if (!std::exchange(FWaits, false)) return;
    QTimer::singleShot(0, [this] { UserActs(); });
    for (int turn = 0; turn < 300 && !HeardTheAnswer; ++turn) {
      Application->ProcessMessages();
      HeardTheAnswer = DocumentTexts(Second.EditData()).find('y') != std::string::npos;
    }
  }

  bool FWaits = false;
};

TEST_P(AHandlerThatWaitsForTheOtherEditor, HearsTheAnswerAndTheFirstEditorItsKeyAfterTheEdit) { Check(); }

TEST_P(AHandlerThatWaitsForTheOtherEditor, HearsTheAnswerAndTheFirstEditorItsKeyAfterTheEditUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "the keys come from the window system: run the Screenshots test entry, which starts an X display";
  Check();
}

const char* const EditedPlaceNames[] = {"AtTheRoot", "InACell", "InANestedCell"};

std::ostream& operator<<(std::ostream& out, TEditedPlace place) {
  return out << EditedPlaceNames[static_cast<int>(place)];
}

std::string EditedPlaceName(const testing::TestParamInfo<TEditedPlace>& c) {
  return EditedPlaceNames[static_cast<int>(c.param)];
}

INSTANTIATE_TEST_SUITE_P(Places, AHandlerThatWaitsForTheOtherEditor,
                         testing::Values(TEditedPlace::Root, TEditedPlace::Cell, TEditedPlace::NestedCell),
                         EditedPlaceName);

}  // namespace
