// A program's handler that keeps its window alive while it waits (it runs the event loop,
// as a program does while it asks a server) lets the user's input through while an edit
// is under way: a drop whose OnOleDrop handler waits, a letter typed into a cell whose
// OnChanging handler waits, Ctrl+V in a cell whose OnPaste handler waits, an edit whose
// OnChange handler waits. What the user does meanwhile (letters typed, clicks into other
// cells, a selection dragged with the mouse) waits for the edit: it goes in after it, in
// the order it came, as if it came once the edit was done, and never starts an edit inside
// the edit. A program that changes the tables while its OnChanging handler waits (rows and
// columns inserted or deleted, cells merged, a property or a style set, in the document's
// table or in a nested one) changes them, and when the cell typed into outlives the change
// the letter goes in there, where the caret stood, as when the program acts after the
// letter; when the program deletes that cell's row the letter goes nowhere, and what the
// user types meanwhile goes into the cell that takes the row's place. Ctrl+Z then takes
// every step back to the start and Ctrl+Y brings each again. Driven through the real
// windows' events under X, the handler's loop taking the user's events from the window
// system; the handlers that wait for letters and clicks also on Qt's offscreen platform,
// on which CI runs the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "RPNestedTableScreen.h"
#include "platform/base/Streams.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"

namespace {

// The handler of the program that waits.
enum class THandler { OnOleDrop, OnChanging, OnPaste, OnChange };

// What the document's texts are after the edit and the user's input, after Ctrl+Z as long
// as there is a step to take back, and after Ctrl+Y as long as there is one to bring again.
struct TOutcome {
  std::string Edited, UndoneAll, RedoneAll;
};

class TInputDuringAnEdit : public TNestedTableScreen {
protected:
  TInputDuringAnEdit() {
    // The document's first paragraph holds the word a drag moves.
    Editor.EditData().SetItemTextRaw(0, "the quick brown fox jumps over the lazy dog");
    Application->OnException = [this](const std::exception& e) { Raised += std::string(e.what()) + "; "; };
    Editor.OnOleDrop = [this](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t,
                              TRPOleDropEffects, int32_t&, bool&) { Wait(THandler::OnOleDrop); };
    Editor.OnChanging = [this](TCustomRichPaneEdit*, bool&) { Wait(THandler::OnChanging); };
    Editor.OnPaste = [this](TCustomRichPaneEdit*, bool&) { Wait(THandler::OnPaste); };
    Editor.OnChange = [this](TObject*) { Wait(THandler::OnChange); };
  }
  ~TInputDuringAnEdit() override { Application->OnException = nullptr; }

  // A case named ...UnderX takes the user's events from the window system; the others run
  // on the platform the tests run on (offscreen in CI) as well.
  void ShowActive() {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    if (name.find("UnderX") != std::string::npos && QGuiApplication::platformName() == QLatin1String("offscreen"))
      GTEST_FAIL() << "the user's events come from the window system: run the Screenshots test entry, which starts "
                      "an X display";
    ASSERT_NO_FATAL_FAILURE(TNestedTableScreen::ShowActive());
    ASSERT_TRUE(Editor.SaveRPFToStream(FStart, rpfsmDocument));
    StartTexts = DocumentTexts(Editor.EditData());
  }

  // The handler the next edit waits in, what the user does while it waits, and what the
  // program does then (nothing for none); with waits false the handler does not wait and
  // the user acts once the edit is done.
  void Arrange(THandler handler, bool waits, std::function<void()> user, std::function<void()> program = {}) {
    FHandler = handler;
    FWaits = waits;
    FUser = std::move(user);
    FProgram = std::move(program);
  }
  // The edit, then the user's input after it when the handler did not wait for it.
  void Edit(const std::function<void()>& edit) {
    edit();
    GiveWaitingInput();
    ASSERT_FALSE(FUser && FWaits) << "the handler ran";
    if (FProgram) std::exchange(FProgram, nullptr)();
    if (FUser) std::exchange(FUser, nullptr)();
    GiveWaitingInput();
  }
  // The texts after the edit, after Ctrl+Z as long as the editor can undo, after Ctrl+Y as
  // long as it can redo.
  TOutcome Outcome() {
    TOutcome outcome;
    outcome.Edited = DocumentTexts(Editor.EditData());
    for (int steps = 0; steps < 60 && Editor.CanUndo(); ++steps) TypeKey(Qt::Key_Z, Qt::ControlModifier);
    outcome.UndoneAll = DocumentTexts(Editor.EditData());
    for (int steps = 0; steps < 60 && Editor.CanRedo(); ++steps) TypeKey(Qt::Key_Y, Qt::ControlModifier);
    outcome.RedoneAll = DocumentTexts(Editor.EditData());
    EXPECT_EQ(Raised, "");
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
    return outcome;
  }
  // The start again: the document as it was shown, nothing to undo.
  void Restart() {
    ASSERT_NO_FATAL_FAILURE(LoadAgainWithTheTables(FStart));
    ASSERT_EQ(DocumentTexts(Editor.EditData()), StartTexts);
  }

  // A key as the window system types it into the focused window.
  void TypeKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Form.Widget()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  void Type(const char* letters) {
    for (const char* c = letters; *c; ++c) TypeKey(Qt::Key_A + (*c - 'a'));
  }

  std::string StartTexts;
  std::string Raised;

private:
  // The handler waits once, for the edit the test arranged: the program acts, then runs the
  // event loop, and the user acts while it runs (the user's events reach the windows from
  // the window system inside the loop).
  void Wait(THandler handler) {
    if (handler != FHandler || !FWaits || !FUser) return;
    if (FProgram) std::exchange(FProgram, nullptr)();
    QTimer::singleShot(0, [user = std::exchange(FUser, nullptr)] { user(); });
    for (int turn = 0; turn < 3; ++turn) Application->ProcessMessages();
  }

  TMemoryStream FStart;
  THandler FHandler = THandler::OnChange;
  bool FWaits = false;
  std::function<void()> FUser, FProgram;
};

// The same edit and the same input of the user, the handler waiting for it or not: the same
// texts, and every step taken back and brought again.
class AHandlerThatWaits : public TInputDuringAnEdit, public testing::WithParamInterface<THandler> {
protected:
  // The letter "k" typed after the text of cell (0, 0) (its editor opened by a click), or
  // Ctrl+V there, as the handler asks, while the handler waits for the user or not; the
  // outcome.
  TOutcome Run(bool waits, const std::function<void()>& user) {
    Click(0, 0);
    EXPECT_TRUE(EditsCell(0, 0));
    TypeKey(Qt::Key_End);
    Arrange(GetParam(), waits, user);
    EXPECT_NO_FATAL_FAILURE(Edit([this] {
      if (GetParam() == THandler::OnPaste)
        TypeKey(Qt::Key_V, Qt::ControlModifier);
      else
        Type("k");
    }));
    return Outcome();
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    SetClipboardText(u"+pasted");
  }
  // A letter, a click into cell (2, 0), a selection dragged there with the mouse from its
  // start to a letter, a letter that replaces the selection. (The points lie near the
  // table's left edge, where the edit of cell (0, 0) moves no column.)
  void UserTypesAndSelectsInAnotherCell() {
    Type("m");
    Mouse().Click(InCell(2, 0, 20));
    Mouse().Press(InCell(2, 0, 3));
    Mouse().Move(InCell(2, 0, 10));
    Mouse().Move(InCell(2, 0, 18));
    Mouse().Release(InCell(2, 0, 18));
    Type("n");
  }

  void CheckTheUsersInputAfterTheEdit();
};

TEST_P(AHandlerThatWaits, TakesTheUsersInputAfterTheEdit) { CheckTheUsersInputAfterTheEdit(); }

TEST_P(AHandlerThatWaits, TakesTheUsersInputAfterTheEditUnderX) { CheckTheUsersInputAfterTheEdit(); }

void AHandlerThatWaits::CheckTheUsersInputAfterTheEdit() {
  const TOutcome waited = Run(true, [this] { UserTypesAndSelectsInAnotherCell(); });
  ASSERT_NO_FATAL_FAILURE(Restart());
  const TOutcome after = Run(false, [this] { UserTypesAndSelectsInAnotherCell(); });
  EXPECT_EQ(waited.Edited, after.Edited);
  EXPECT_NE(waited.Edited.find(GetParam() == THandler::OnPaste ? "r0c0+pastedm|" : "r0c0km|"), std::string::npos)
      << waited.Edited;
  const std::string selectedAndReplaced = CellText(2, 0);
  EXPECT_TRUE(selectedAndReplaced.size() < 5 && selectedAndReplaced[0] == 'n')
      << "the letter replaces what the mouse selected in (2, 0): " << selectedAndReplaced;
  EXPECT_EQ(waited.UndoneAll, StartTexts);
  EXPECT_EQ(after.UndoneAll, StartTexts);
  EXPECT_EQ(waited.RedoneAll, waited.Edited);
}

INSTANTIATE_TEST_SUITE_P(Handlers, AHandlerThatWaits,
                         testing::Values(THandler::OnChanging, THandler::OnPaste, THandler::OnChange),
                         [](const testing::TestParamInfo<THandler>& handler) {
                           switch (handler.param) {
                             case THandler::OnChanging:
                               return "OnChanging";
                             case THandler::OnPaste:
                               return "OnPaste";
                             default:
                               return "OnChange";
                           }
                         });

// The texts of the document's table, "|" after each cell.
std::string TableTexts(const std::string& texts) {
  return texts.substr(texts.find('['), texts.rfind(']') - texts.find('[') + 1);
}

// A program's operation on the tables, made while its OnChanging handler waits for the
// letter "k" typed into a cell between its second and third letter, the user typing "m"
// meanwhile; the table's texts after it.
struct TOperationInOnChanging {
  const char* Name;
  // The cell typed into: (1, 0) of the outer table, or (0, 0) of the nested one.
  bool Nested;
  std::function<void(TRPTableItemInfo& outer, TRPTableItemInfo& nested)> Operation;
  const char* Texts;
};

std::ostream& operator<<(std::ostream& out, const TOperationInOnChanging& c) { return out << c.Name; }

class AProgramsTableOperationInOnChanging : public TInputDuringAnEdit,
                                            public testing::WithParamInterface<TOperationInOnChanging> {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowActive()); }
  // The cell's editor opened by clicks, the caret put before its last two letters by keys, the
  // letter typed while the handler waits for the user (or not, the program acting after
  // the letter); the outcome.
  TOutcome Run(bool waits) {
    EXPECT_NO_FATAL_FAILURE(OpenCell(GetParam().Nested, GetParam().Nested ? 0 : 1, 0));
    TypeKey(Qt::Key_End);
    TypeKey(Qt::Key_Left);
    TypeKey(Qt::Key_Left);
    Arrange(
        THandler::OnChanging, waits, [this] { Type("m"); },
        [this, outer = Table, nested = Inner] { GetParam().Operation(*outer, *nested); });
    EXPECT_NO_FATAL_FAILURE(Edit([this] { Type("k"); }));
    EXPECT_TRUE(EditorsLieOverTheirCells());
    return Outcome();
  }
  // Whether the editor of each table that edits a cell lies over the cell whose content it
  // holds, wherever the operation moved it, and the table knows it there.
  bool EditorsLieOverTheirCells() {
    for (TRPTableItemInfo* table : {Table, Inner}) {
      IRPTableInplaceEditor* editor = table->GetInplaceEditor();
      if (!editor) continue;
      const TRPTableCellData& cell = *dynamic_cast<TRPTableInplaceEdit&>(editor->Control()).Cell();
      int32_t row = -1, col = -1;
      table->GetCellPosition(&cell, row, col);
      table->UpdatePosition();
      if (row != table->GetEditedRow() || col != table->GetEditedCol() ||
          editor->GetLeft() != table->GetPosition().X + cell.Left ||
          editor->GetTop() != table->GetPosition().Y + cell.Top + cell.GetVAlignOffset())
        return false;
    }
    return true;
  }
};

// The cell typed into outlives the operation: the letter goes in where the caret stood, and
// the user's after it, as when the program acts after the letter; every step goes back and
// comes again.
TEST_P(AProgramsTableOperationInOnChanging, KeepsTheLetterAndTheCaretUnderX) {
  const TOutcome waited = Run(true);
  ASSERT_NO_FATAL_FAILURE(Restart());
  const TOutcome after = Run(false);
  EXPECT_EQ(TableTexts(waited.Edited), GetParam().Texts);
  EXPECT_EQ(waited.Edited, after.Edited);
  EXPECT_EQ(waited.UndoneAll, StartTexts);
  EXPECT_EQ(waited.RedoneAll, waited.Edited);
  EXPECT_EQ(after.UndoneAll, StartTexts);
  EXPECT_EQ(after.RedoneAll, after.Edited);
}

const TOperationInOnChanging OperationsTheCellOutlives[] = {
    {"DeleteRowAbove", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.DeleteRows(0, 1, false); },
     "[r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"DeleteRowBelow", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.DeleteRows(2, 1, false); },
     "[r0c0|r0c1|r0c2|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|]"},
    {"InsertRowAbove", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.InsertRows(0, 1, -1, false); },
     "[|||r0c0|r0c1|r0c2|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"InsertRowBelow", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.InsertRows(2, 1, 2, false); },
     "[r0c0|r0c1|r0c2|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2||||r2c0|r2c1|r2c2|]"},
    {"InsertColumnBefore", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.InsertCols(0, 1, -1, false); },
     "[|r0c0|r0c1|r0c2||r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2||r2c0|r2c1|r2c2|]"},
    {"DeleteColumnAfter", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.DeleteCols(2, 1, false); },
     "[r0c0|r0c1|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r2c0|r2c1|]"},
    {"SetTheCellsWidth", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.SetCellBestWidth(120, 1, 0); },
     "[r0c0|r0c1|r0c2|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"MergeTheCellWithTheOneBelow", false,
     [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.MergeCells(1, 0, 1, 2, false); },
     "[r0c0|r0c1|r0c2|r1kmc0r2c0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|r2c1|r2c2|]"},
    {"ApplyATextStyleToEveryCell", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.ApplyToCells(1, 0, false); },
     "[r0c0|r0c1|r0c2|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"SetAnotherCellsWidth", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.SetCellBestWidth(120, 2, 2); },
     "[r0c0|r0c1|r0c2|r1kmc0|outer[n0m0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"DeleteNestedRowBelow", true, [](TRPTableItemInfo&, TRPTableItemInfo& n) { n.DeleteRows(1, 1, false); },
     "[r0c0|r0c1|r0c2|r1c0|outer[n0kmm0|n0m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"InsertNestedRowAbove", true, [](TRPTableItemInfo&, TRPTableItemInfo& n) { n.InsertRows(0, 1, -1, false); },
     "[r0c0|r0c1|r0c2|r1c0|outer[||n0kmm0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"DeleteOuterRowAbove", true, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.DeleteRows(0, 1, false); },
     "[r1c0|outer[n0kmm0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"InsertOuterRowBelow", true, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.InsertRows(3, 1, -1, false); },
     "[r0c0|r0c1|r0c2|r1c0|outer[n0kmm0|n0m1|n1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2||||]"},
};

INSTANTIATE_TEST_SUITE_P(Operations, AProgramsTableOperationInOnChanging, testing::ValuesIn(OperationsTheCellOutlives),
                         [](const testing::TestParamInfo<TOperationInOnChanging>& c) { return c.param.Name; });

// The program deletes the row of the cell the letter is typed into (or the row of the outer
// cell that holds it) while its OnChanging handler waits, and the table opens the cell that
// takes the row's place: the letter, typed into a cell that went, goes nowhere. The letter
// the user types meanwhile goes where the keys go then, into the cell that took the row's
// place.
class AProgramsDeletionOfTheEditedRowInOnChanging : public AProgramsTableOperationInOnChanging {};

TEST_P(AProgramsDeletionOfTheEditedRowInOnChanging, RefusesTheLetterUnderX) {
  const TOutcome waited = Run(true);
  EXPECT_EQ(TableTexts(waited.Edited), GetParam().Texts);
  EXPECT_EQ(waited.UndoneAll, StartTexts);
  EXPECT_EQ(waited.RedoneAll, waited.Edited);
}

const TOperationInOnChanging DeletionsOfTheEditedRow[] = {
    {"TheCellsRow", false, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.DeleteRows(1, 1, false); },
     "[r0c0|r0c1|r0c2|mr2c0|r2c1|r2c2|]"},
    {"TheNestedCellsRow", true, [](TRPTableItemInfo&, TRPTableItemInfo& n) { n.DeleteRows(0, 1, false); },
     "[r0c0|r0c1|r0c2|r1c0|outer[mn1m0|n1m1|]|r1c2|r2c0|r2c1|r2c2|]"},
    {"TheOuterRowOfTheNestedCell", true, [](TRPTableItemInfo& t, TRPTableItemInfo&) { t.DeleteRows(1, 1, false); },
     "[r0c0|r0c1|r0c2|r2c0|mr2c1|r2c2|]"},
};

INSTANTIATE_TEST_SUITE_P(Deletions, AProgramsDeletionOfTheEditedRowInOnChanging,
                         testing::ValuesIn(DeletionsOfTheEditedRow),
                         [](const testing::TestParamInfo<TOperationInOnChanging>& c) { return c.param.Name; });

using AnOnChangingHandlerThatClosesTheCellEveryTime = TInputDuringAnEdit;

// A handler that closes the edited cell's editor for every edit it is asked about (a
// command on every cell reopens it): the key goes again to the editor reopened, once, and
// when the handler closes that one too the letter is refused; the keys that follow the
// handler's end go in.
TEST_F(AnOnChangingHandlerThatClosesTheCellEveryTime, GetsTheKeyTwiceAtTheMostUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_NO_FATAL_FAILURE(OpenCell(false, 1, 0));
  TypeKey(Qt::Key_End);
  int32_t asked = 0;
  Editor.OnChanging = [&](TCustomRichPaneEdit*, bool&) {
    ++asked;
    Table->ApplyToCells(1, 0, false);
  };
  Type("k");
  GiveWaitingInput();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(EditsCell(1, 0));
  EXPECT_EQ(CellText(1, 0), "r1c0");
  Editor.OnChanging = nullptr;
  Type("m");
  EXPECT_EQ(CellText(1, 0), "r1c0m");
  EXPECT_EQ(Raised, "");
}

using AnOnOleDropHandlerThatWaits = TInputDuringAnEdit;

// The word "lazy" dragged before "quick" while the handler waits for two letters typed.
TEST_F(AnOnOleDropHandlerThatWaits, GetsTheLettersTypedMeanwhileAfterTheDropUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  const auto drag = [this] {
    const QPoint word = OnCharacterOf(Editor, 0, 36);
    Mouse().DoubleClick(word);
    ASSERT_TRUE(Editor.EditData().SelectionExists(false));
    ASSERT_TRUE(Mouse().DragAndDrop(word, OnCharacterOf(Editor, 0, 4))) << "the platform ran no drag loop";
  };
  Arrange(THandler::OnOleDrop, true, [this] { Type("ab"); });
  ASSERT_NO_FATAL_FAILURE(Edit(drag));
  const TOutcome waited = Outcome();
  ASSERT_NO_FATAL_FAILURE(Restart());
  Arrange(THandler::OnOleDrop, false, [this] { Type("ab"); });
  ASSERT_NO_FATAL_FAILURE(Edit(drag));
  const TOutcome after = Outcome();
  EXPECT_EQ(waited.Edited, after.Edited);
  EXPECT_EQ(waited.Edited.find("lazy"), std::string::npos) << "the letters replace the word dropped and selected";
  EXPECT_NE(waited.Edited.find("the abquick"), std::string::npos) << waited.Edited;
  EXPECT_EQ(waited.UndoneAll, StartTexts);
  EXPECT_EQ(waited.RedoneAll, waited.Edited);
}

}  // namespace
