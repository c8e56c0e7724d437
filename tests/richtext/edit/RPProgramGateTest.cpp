// A program's handler that acts while the editor asks or tells it something: the tables'
// OnCellEndEdit and OnCellEditing and the editor's OnPaste, OnOleDrop, OnDropFiles and
// OnOleDragOver, for an edit in the root document, in a cell or in a nested cell, run the
// event loop while the user acts, show a message box, replace the document, load another,
// delete the row of the cell, or let the user close the window, which the program frees
// then. Every handler runs through the program's gate (RPProgramGate.h): the editor meets no
// freed object (the sanitizers report none), no exception escapes, the window stays or is
// freed cleanly, and Ctrl+Z takes every step back to the start and Ctrl+Y brings each again.
// The user's events come through the window system under X, the drags through the
// platform's own drag loop. The guards that hold without a window system run on Qt's
// offscreen platform too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../interchange/RPFDocumentDump.h"
#include "RPEventBench.h"
#include "platform/base/Sound.h"
#include "platform/base/Streams.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"

namespace {

enum class TGatedHandler { OnCellEndEdit, OnCellEditing, OnPaste, OnOleDrop, OnDropFiles, OnOleDragOver };
enum class THandlerAct {
  PumpEvents,
  MessageBox,
  ReplaceTheDocument,
  LoadAnother,
  DeleteTheRow,
  CloseTheWindow,
  Raises
};
enum class TEditDepth { Root, Cell, NestedCell };

struct TGateCase {
  TGatedHandler Handler;
  THandlerAct Act;
  TEditDepth Depth;
};

std::string GateCaseName(const TGateCase& c) {
  static const char* const handlers[] = {"OnCellEndEdit", "OnCellEditing", "OnPaste",
                                         "OnOleDrop",     "OnDropFiles",   "OnOleDragOver"};
  static const char* const acts[] = {"PumpsEvents",  "ShowsAMessageBox", "ReplacesTheDocument",
                                     "LoadsAnother", "DeletesTheRow",    "ClosesTheWindow",
                                     "Raises"};
  static const char* const depths[] = {"InTheRoot", "InACell", "InANestedCell"};
  return std::string(handlers[static_cast<int>(c.Handler)]) + acts[static_cast<int>(c.Act)] +
         depths[static_cast<int>(c.Depth)];
}

std::ostream& operator<<(std::ostream& out, const TGateCase& c) { return out << GateCaseName(c); }

// Each handler with each act, at every depth it fires at (a table's handlers for a cell of
// the document's table and of the table nested in it).
std::vector<TGateCase> GateCases(const std::vector<TGatedHandler>& handlers, const std::vector<THandlerAct>& acts) {
  std::vector<TGateCase> cases;
  for (const TGatedHandler handler : handlers)
    for (const THandlerAct act : acts)
      for (const TEditDepth depth : {TEditDepth::Root, TEditDepth::Cell, TEditDepth::NestedCell}) {
        const bool tableEvent = handler == TGatedHandler::OnCellEndEdit || handler == TGatedHandler::OnCellEditing;
        if (!tableEvent || depth != TEditDepth::Root) cases.push_back(TGateCase{handler, act, depth});
      }
  return cases;
}

// The bench of the program's gate (RPEventBench.h): the nested table's screen in a document
// window of the program's own, which the program frees when it is closed; the first
// paragraph holds the word a drag moves.
class TGateScreen : public TEventBench {
protected:
  // Where a drop goes: before "quick", after the text of the cell (row, col), after the
  // text of the nested cell (row, col) (at its right edge, measured while the middle cell's
  // editor is open, then closed).
  QPoint DropPoint(TEditDepth depth, int32_t row = 0, int32_t col = 0) {
    switch (depth) {
      case TEditDepth::Root:
        return OnCharacterOf(Editor, 0, 4);
      case TEditDepth::Cell:
        return InCell(row, col, 40);
      case TEditDepth::NestedCell:
        break;
    }
    Click(1, 1);
    EXPECT_TRUE(EditsCell(1, 1));
    const QPoint at = InNested(row, col, Inner->GetCell(row, col)->Width - 6);
    Editor.EditData().ReleaseSubItems(nullptr);
    QApplication::processEvents();
    return at;
  }
};

class AProgramsHandlerThatActs : public TGateScreen, public testing::WithParamInterface<TGateCase> {
protected:
  void SetUp() override {
    SetClipboardText(u"+pasted");
    std::ofstream(FFile) << "+file";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(FFile, ignored);
  }

  bool Nested() const { return GetParam().Depth == TEditDepth::NestedCell; }
  TRPTableItemInfo& TableOfTheEdit() { return Nested() ? *Inner : *Table; }

  // The handler's act, once.
  void Act() {
    if (Acted) return;
    Acted = true;
    switch (GetParam().Act) {
      case THandlerAct::PumpEvents:
        QTimer::singleShot(0, [this] { UserActsInTheLoop(); });
        Pump();
        break;
      case THandlerAct::MessageBox:
        AnswerTheBox();
        Application->MessageBox(u"Go on?", u"The program", MB_OK);
        break;
      case THandlerAct::ReplaceTheDocument:
        Editor.Clear();
        Editor.EditData().AddRawText("replaced", 0, 0);
        Editor.Format();
        break;
      case THandlerAct::LoadAnother:
        Other.SetPosition(0);
        Editor.LoadRPFFromStream(Other);
        Editor.Format();
        break;
      case THandlerAct::DeleteTheRow:
        // The row of the cell the edit goes to (of the table's first row in the root).
        TableOfTheEdit().DeleteRows(0, 1, false);
        break;
      case THandlerAct::CloseTheWindow:
        // As the window system closes it (Alt+F4), while the handler's loop runs.
        QTimer::singleShot(0, [this] { Window->Widget()->close(); });
        Pump();
        break;
      case THandlerAct::Raises:
        throw std::runtime_error("the program's handler raised");
    }
  }
  // What the user does while the handler's loop runs: during a drag over the editor, the
  // release that drops.
  void UserActsInTheLoop() {
    if (GetParam().Handler == TGatedHandler::OnOleDragOver) ReleaseTheDrag();
  }
  // The user answers the box once it shows: the user's release of a drag over the editor
  // first, then Esc, then Enter (in a drag, Esc cancels it and Enter answers the box).
  void AnswerTheBox() {
    FBoxSteps = 0;
    FBoxAnswer.setInterval(20);
    QObject::connect(&FBoxAnswer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      switch (FBoxSteps++) {
        case 0:
          UserActsInTheLoop();
          break;
        case 1:
          QTest::keyClick(box, Qt::Key_Escape);
          break;
        default:
          QTest::keyClick(box, Qt::Key_Return);
          break;
      }
    });
    FBoxAnswer.start();
  }

  // The edit that calls the handler, as the user makes it.
  void Edit() {
    const bool nested = Nested();
    switch (GetParam().Handler) {
      case TGatedHandler::OnCellEndEdit:
        ASSERT_NO_FATAL_FAILURE(OpenCell(nested, 0, 0));
        TableOfTheEdit().OnCellEndEdit = [this](TRPTableItemInfo&, int32_t, int32_t, bool) { Act(); };
        ClickAt(nested ? InNested(0, 1) : InCell(0, 2));
        break;
      case TGatedHandler::OnCellEditing:
        if (nested) {
          Click(1, 1);
          ASSERT_TRUE(EditsCell(1, 1));
        }
        TableOfTheEdit().OnCellEditing = [this](TRPTableItemInfo&, int32_t, int32_t, bool, bool&) { Act(); };
        ClickAt(nested ? InNested(0, 0) : InCell(0, 0));
        break;
      case TGatedHandler::OnPaste:
        if (GetParam().Depth == TEditDepth::Root)
          Routed().Click(OnCharacterOf(Editor, 0, 4));
        else
          ASSERT_NO_FATAL_FAILURE(OpenCell(nested, 0, 0));
        TypeKey(Qt::Key_End);
        Editor.OnPaste = [this](TCustomRichPaneEdit*, bool&) { Act(); };
        TypeKey(Qt::Key_V, Qt::ControlModifier);
        break;
      case TGatedHandler::OnOleDrop:
      case TGatedHandler::OnOleDragOver: {
        const QPoint to = DropPoint(GetParam().Depth);
        const QPoint word = OnCharacterOf(Editor, 0, 36);
        Routed().DoubleClick(word);
        ASSERT_TRUE(Editor.EditData().SelectionExists(false));
        if (GetParam().Handler == TGatedHandler::OnOleDrop)
          Editor.OnOleDrop = [this](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t,
                                    TRPOleDropEffects, int32_t&, bool&) { Act(); };
        else
          Editor.OnOleDragOver = [this, to](TCustomRichPaneEdit*, TShiftState, int32_t x, int32_t y, TRPOleDropEffects,
                                            int32_t&) {
            if (std::abs(x - to.x()) < 3 && std::abs(y - to.y()) < 3) Act();
          };
        ASSERT_TRUE(DragThroughTheLoop(Routed().Under(word), Routed().Local(Routed().Under(word), word), to))
            << "the platform ran no drag loop";
        break;
      }
      case TGatedHandler::OnDropFiles: {
        const QPoint to = DropPoint(GetParam().Depth);
        const std::unique_ptr<TDragSourceWindow> source = TDragSourceWindow::OfFile(FFile);
        source->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(source.get()));
        Editor.OnDropFiles = [this](TCustomRichPaneEdit*, std::vector<WideString>&, TRPDropFileAction&, bool&) {
          Act();
        };
        ASSERT_TRUE(DragThroughTheLoop(*source, QPoint(20, 20), to)) << "the platform ran no drag loop";
        break;
      }
    }
    Settle();
  }

  // The user's edit, the handler acting in it, and the editor sound after it: nothing freed
  // under it, only the handler's exception raised (once, after the edit), the window there
  // or freed as the program closed it, every step back to the start (the document the
  // program replaced or loaded, which has no steps before it) and forth again. A paste or a
  // drop into a cell whose row the handler deleted goes nowhere (the paste with a beep).
  void EditAndCheck(bool underX) {
    ASSERT_NO_FATAL_FAILURE(ShowTheWindow(underX));
    int32_t beeps = 0;
    const TMessageBeepHandler previousBeep = SetMessageBeepHandler([&](uint32_t) { ++beeps; });
    Edit();
    SetMessageBeepHandler(previousBeep);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Acted) << "the handler was called";
    const THandlerAct act = GetParam().Act;
    if (act == THandlerAct::CloseTheWindow) {
      EXPECT_EQ(Window, nullptr) << "the window the user closed is freed";
    } else {
      EXPECT_NE(Window, nullptr);
    }
    const std::string edited = DocumentTexts(Editor.EditData());
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
    if (act == THandlerAct::ReplaceTheDocument || act == THandlerAct::LoadAnother) {
      EXPECT_EQ(edited.find(act == THandlerAct::LoadAnother ? "loaded" : "replaced"), 0U) << edited;
    }
    if (GetParam().Handler == TGatedHandler::OnPaste && act == THandlerAct::DeleteTheRow &&
        GetParam().Depth != TEditDepth::Root) {
      EXPECT_EQ(edited.find("+pasted"), std::string::npos) << "the paste into a cell that went goes nowhere";
      EXPECT_GE(beeps, 1) << "and says so";
    }
    // A drop, asked before it changes anything, into a cell whose row the handler deleted
    // goes nowhere: the word a move takes stays, no file goes in.
    if (act == THandlerAct::DeleteTheRow && GetParam().Depth != TEditDepth::Root) {
      if (GetParam().Handler == TGatedHandler::OnOleDrop) {
        EXPECT_EQ(edited.find("the quick brown fox jumps over the lazy dog"), 0U) << edited;
      }
      if (GetParam().Handler == TGatedHandler::OnDropFiles) {
        EXPECT_EQ(edited.find("+file"), std::string::npos) << edited;
      }
    }
    EXPECT_EQ(Raised, act == THandlerAct::Raises ? "the program's handler raised; " : "");
    const std::string undone = StepAll(false);
    const std::string redone = StepAll(true);
    const std::string start = act == THandlerAct::ReplaceTheDocument ? "replaced"
                              : act == THandlerAct::LoadAnother      ? "loaded"
                                                                     : StartTexts;
    EXPECT_EQ(undone, start);
    EXPECT_EQ(redone, edited);
  }

private:
  const std::string FFile = ::testing::TempDir() + "dropped-by-the-gate-test.txt";
  QTimer FBoxAnswer;
  int FBoxSteps = 0;
};

// The handler acts, and the editor stays sound (EditAndCheck).
TEST_P(AProgramsHandlerThatActs, LeavesTheEditorSoundUnderX) { EditAndCheck(true); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AProgramsHandlerThatActs,
    testing::ValuesIn(GateCases({TGatedHandler::OnCellEndEdit, TGatedHandler::OnCellEditing, TGatedHandler::OnPaste,
                                 TGatedHandler::OnOleDrop, TGatedHandler::OnDropFiles, TGatedHandler::OnOleDragOver},
                                {THandlerAct::PumpEvents, THandlerAct::MessageBox, THandlerAct::ReplaceTheDocument,
                                 THandlerAct::LoadAnother, THandlerAct::DeleteTheRow, THandlerAct::CloseTheWindow})),
    [](const testing::TestParamInfo<TGateCase>& c) { return GateCaseName(c.param); });

// The same for the handlers of edits without a drag, on the platform CI uses too; and a
// handler that raises.
using AProgramsHandlerThatActsWithoutADrag = AProgramsHandlerThatActs;

TEST_P(AProgramsHandlerThatActsWithoutADrag, LeavesTheEditorSound) { EditAndCheck(false); }

INSTANTIATE_TEST_SUITE_P(Cases, AProgramsHandlerThatActsWithoutADrag,
                         testing::ValuesIn(GateCases({TGatedHandler::OnCellEndEdit, TGatedHandler::OnCellEditing,
                                                      TGatedHandler::OnPaste},
                                                     {THandlerAct::ReplaceTheDocument, THandlerAct::DeleteTheRow,
                                                      THandlerAct::CloseTheWindow, THandlerAct::Raises})),
                         [](const testing::TestParamInfo<TGateCase>& c) { return GateCaseName(c.param); });

// A merge the program makes in its OnPaste or OnOleDrop handler, while it runs the event
// loop, closes the editor of the cell the paste or the drop goes into: the paste or the drop
// goes into the merged cell all the same, where the caret stood, with each neighbour: one
// that the cell takes in (right, below) and one that takes the cell in (left, above), the
// cell's text after the neighbour's there; a cell of an empty line, which brings nothing
// into its neighbour, at the end of the neighbour's text. Under X the drop moves a word
// through the platform's drag loop; offscreen text from elsewhere is dropped.
enum class TMergedNeighbour { Right, Below, Left, Above };

struct TMergeCase {
  const char* Name;
  TGatedHandler Handler;
  bool Nested;
  TMergedNeighbour Neighbour;
  // The text of the merged cell.
  const char* Merged;
  // The cell pasted or dropped into holds an empty line.
  bool Empty = false;
};

std::ostream& operator<<(std::ostream& out, const TMergeCase& c) { return out << c.Name; }

class AMergeInAHandler : public TGateScreen, public testing::WithParamInterface<TMergeCase> {
protected:
  void PasteOrDropAndMerge(bool underX) {
    const TMergeCase& c = GetParam();
    TRPTableItemInfo& table = c.Nested ? *Inner : *Table;
    // The cell pasted or dropped into, and the merge of the top-left cell with the one
    // beside it or below it.
    const bool across = c.Neighbour == TMergedNeighbour::Right || c.Neighbour == TMergedNeighbour::Left;
    const int32_t row = c.Neighbour == TMergedNeighbour::Above ? 1 : 0;
    const int32_t col = c.Neighbour == TMergedNeighbour::Left ? 1 : 0;
    if (c.Empty) {
      table.GetCell(row, col)->Clear();
      table.GetCell(row, col)->AddRawText("", 0, 0);
    }
    ASSERT_NO_FATAL_FAILURE(ShowTheWindow(underX));
    if (!underX) {
      Window->Widget()->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Window->Widget()));
    }
    SetClipboardText(u"+pasted");
    bool merged = false;
    const auto merge = [&] {
      if (merged) return;
      merged = true;
      table.MergeCells(0, 0, across ? 2 : 1, across ? 1 : 2, false);
      Pump();
    };
    if (c.Handler == TGatedHandler::OnPaste) {
      ASSERT_NO_FATAL_FAILURE(OpenCell(c.Nested, row, col));
      // End in an empty line has nowhere to go and takes the caret out of the cell.
      if (!c.Empty) TypeKey(Qt::Key_End);
      Editor.OnPaste = [&](TCustomRichPaneEdit*, bool&) { merge(); };
      TypeKey(Qt::Key_V, Qt::ControlModifier);
    } else {
      const QPoint to = DropPoint(c.Nested ? TEditDepth::NestedCell : TEditDepth::Cell, row, col);
      Editor.OnOleDrop = [&](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t, TRPOleDropEffects,
                             int32_t&, bool&) { merge(); };
      if (underX) {
        const QPoint word = OnCharacterOf(Editor, 0, 36);
        Routed().DoubleClick(word);
        ASSERT_TRUE(DragThroughTheLoop(Routed().Under(word), Routed().Local(Routed().Under(word), word), to))
            << "the platform ran no drag loop";
      } else {
        QMimeData mime;
        mime.setText("lazy");
        EXPECT_EQ(DropOnHost(Host(), to, mime), Qt::CopyAction);
      }
    }
    Settle();
    ASSERT_TRUE(merged);
    EXPECT_EQ(c.Nested ? NestedText(0, 0) : CellText(0, 0), c.Merged);
    const std::string edited = DocumentTexts(Editor.EditData());
    EXPECT_EQ(StepAll(false), StartTexts);
    EXPECT_EQ(StepAll(true), edited);
    EXPECT_EQ(Raised, "");
  }
};

TEST_P(AMergeInAHandler, LeavesThePasteOrTheDropInTheMergedCell) { PasteOrDropAndMerge(false); }

TEST_P(AMergeInAHandler, LeavesThePasteOrTheDropInTheMergedCellUnderX) { PasteOrDropAndMerge(true); }

const TMergeCase MergesInAHandler[] = {
    {"PasteIntoACellThatTakesItsRight", TGatedHandler::OnPaste, false, TMergedNeighbour::Right, "r0c0+pastedr0c1"},
    {"PasteIntoACellThatTakesTheOneBelow", TGatedHandler::OnPaste, false, TMergedNeighbour::Below, "r0c0+pastedr1c0"},
    {"PasteIntoACellTakenByItsLeft", TGatedHandler::OnPaste, false, TMergedNeighbour::Left, "r0c0r0c1+pasted"},
    {"PasteIntoACellTakenByTheOneAbove", TGatedHandler::OnPaste, false, TMergedNeighbour::Above, "r0c0r1c0+pasted"},
    {"PasteIntoANestedCellThatTakesItsRight", TGatedHandler::OnPaste, true, TMergedNeighbour::Right, "n0m0+pastedn0m1"},
    {"PasteIntoANestedCellTakenByItsLeft", TGatedHandler::OnPaste, true, TMergedNeighbour::Left, "n0m0n0m1+pasted"},
    {"PasteIntoANestedCellTakenByTheOneAbove", TGatedHandler::OnPaste, true, TMergedNeighbour::Above,
     "n0m0n1m0+pasted"},
    {"DropIntoACellThatTakesItsRight", TGatedHandler::OnOleDrop, false, TMergedNeighbour::Right, "r0c0lazyr0c1"},
    {"DropIntoACellThatTakesTheOneBelow", TGatedHandler::OnOleDrop, false, TMergedNeighbour::Below, "r0c0lazyr1c0"},
    {"DropIntoACellTakenByItsLeft", TGatedHandler::OnOleDrop, false, TMergedNeighbour::Left, "r0c0r0c1lazy"},
    {"DropIntoACellTakenByTheOneAbove", TGatedHandler::OnOleDrop, false, TMergedNeighbour::Above, "r0c0r1c0lazy"},
    {"DropIntoANestedCellThatTakesItsRight", TGatedHandler::OnOleDrop, true, TMergedNeighbour::Right, "n0m0lazyn0m1"},
    {"DropIntoANestedCellTakenByItsLeft", TGatedHandler::OnOleDrop, true, TMergedNeighbour::Left, "n0m0n0m1lazy"},
    {"DropIntoANestedCellTakenByTheOneAbove", TGatedHandler::OnOleDrop, true, TMergedNeighbour::Above, "n0m0n1m0lazy"},
    {"PasteIntoAnEmptyCellTakenByItsLeft", TGatedHandler::OnPaste, false, TMergedNeighbour::Left, "r0c0+pasted", true},
    {"PasteIntoAnEmptyCellTakenByTheOneAbove", TGatedHandler::OnPaste, false, TMergedNeighbour::Above, "r0c0+pasted",
     true},
    {"PasteIntoAnEmptyNestedCellTakenByItsLeft", TGatedHandler::OnPaste, true, TMergedNeighbour::Left, "n0m0+pasted",
     true},
    {"PasteIntoAnEmptyNestedCellTakenByTheOneAbove", TGatedHandler::OnPaste, true, TMergedNeighbour::Above,
     "n0m0+pasted", true},
    {"DropIntoAnEmptyCellTakenByItsLeft", TGatedHandler::OnOleDrop, false, TMergedNeighbour::Left, "r0c0lazy", true},
    {"DropIntoAnEmptyCellTakenByTheOneAbove", TGatedHandler::OnOleDrop, false, TMergedNeighbour::Above, "r0c0lazy",
     true},
    {"DropIntoAnEmptyNestedCellTakenByItsLeft", TGatedHandler::OnOleDrop, true, TMergedNeighbour::Left, "n0m0lazy",
     true},
    {"DropIntoAnEmptyNestedCellTakenByTheOneAbove", TGatedHandler::OnOleDrop, true, TMergedNeighbour::Above, "n0m0lazy",
     true},
};

INSTANTIATE_TEST_SUITE_P(Merges, AMergeInAHandler, testing::ValuesIn(MergesInAHandler),
                         [](const testing::TestParamInfo<TMergeCase>& c) { return c.param.Name; });

// Keys the user types while the program's OnOleDragOver runs wait for the drag's move and
// are given again once it has returned; when the release that follows ends the drag and the
// program's OnOleDrop runs the event loop, they wait for the drop as well, and go in as
// typed once it is done: over the word it moved, which it left selected.
class KeysTypedDuringADrag : public TGateScreen {};

TEST_F(KeysTypedDuringADrag, WaitForTheDropThatFollowsUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowTheWindow(true));
  const QPoint to = DropPoint(TEditDepth::Root);
  const QPoint word = OnCharacterOf(Editor, 0, 36);
  Routed().DoubleClick(word);
  bool typed = false;
  std::string duringTheDrop;
  Editor.OnOleDragOver = [&](TCustomRichPaneEdit*, TShiftState, int32_t, int32_t, TRPOleDropEffects, int32_t&) {
    if (typed) return;
    typed = true;
    TypeKey(Qt::Key_X);
    TypeKey(Qt::Key_Y);
  };
  Editor.OnOleDrop = [&](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t, TRPOleDropEffects,
                         int32_t&, bool&) {
    Pump();
    duringTheDrop = DocumentTexts(Editor.EditData());
  };
  ASSERT_TRUE(DragThroughTheLoop(Routed().Under(word), Routed().Local(Routed().Under(word), word), to))
      << "the platform ran no drag loop";
  Settle();
  ASSERT_TRUE(typed);
  EXPECT_EQ(duringTheDrop, StartTexts) << "no key went in while the drop was asked";
  const std::string edited = DocumentTexts(Editor.EditData());
  // As typed once the drop was done: over the word it moved, which it left selected.
  EXPECT_EQ(edited.find("the xyquick brown fox jumps over the  dog"), 0u) << edited;
  EXPECT_EQ(StepAll(false), StartTexts);
  EXPECT_EQ(StepAll(true), edited);
  EXPECT_EQ(Raised, "");
}

// Text dragged from another process (its own drag loop, the window system between the two)
// onto the editor, whose OnOleDrop handler runs the event loop while the user closes the
// window, which the program frees: the drop goes in, and the window goes once it is done.
class ADropFromAnotherProcess : public TGateScreen, public testing::WithParamInterface<TEditDepth> {};

TEST_P(ADropFromAnotherProcess, IsTakenWhileTheWindowClosesUnderX) {
  ASSERT_NO_FATAL_FAILURE(ShowTheWindow(true));
  const QPoint screen = Host().mapToGlobal(DropPoint(GetParam()));
  bool waited = false;
  Editor.OnOleDrop = [&](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t, TRPOleDropEffects,
                         int32_t&, bool&) {
    if (waited) return;
    waited = true;
    QTimer::singleShot(0, [this] { Window->Widget()->close(); });
    Pump();
  };
  QProcess source;
  source.start(QF_TEXT_DRAG_SOURCE, {QString::number(screen.x()), QString::number(screen.y()), "+other"});
  ASSERT_TRUE(source.waitForStarted()) << QF_TEXT_DRAG_SOURCE;
  // Until the other process ends (it serves the text a moment after the drop), or a hang.
  QElapsedTimer hang;
  hang.start();
  while (source.state() != QProcess::NotRunning && hang.elapsed() < 30000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(source.state(), QProcess::NotRunning) << "the other process hangs";
  Settle();
  EXPECT_TRUE(waited);
  EXPECT_EQ(source.exitCode(), 0) << "the drop was taken";
  EXPECT_EQ(Window, nullptr) << "the window the user closed is freed";
  const std::string edited = DocumentTexts(Editor.EditData());
  EXPECT_NE(edited.find("+other"), std::string::npos) << edited;
  EXPECT_EQ(StepAll(false), StartTexts);
  EXPECT_EQ(StepAll(true), edited);
  EXPECT_EQ(Raised, "");
}

INSTANTIATE_TEST_SUITE_P(Depths, ADropFromAnotherProcess, testing::Values(TEditDepth::Root, TEditDepth::Cell),
                         [](const testing::TestParamInfo<TEditDepth>& c) {
                           return c.param == TEditDepth::Root ? "IntoTheRoot" : "IntoACell";
                         });

// The program's own calls on a table, outside any event of the editor, whose handler replaces
// the document: opening a cell whose OnCellEditing handler does opens nothing, and closing
// a cell's editor whose OnCellEndEdit handler does leaves the new document; nothing freed is
// used meanwhile. On the platform CI uses too.
using AProgramsCallOnATable = TGateScreen;

TEST_F(AProgramsCallOnATable, WhoseHandlerReplacesTheDocumentEndsThere) {
  ASSERT_NO_FATAL_FAILURE(ShowTheWindow(false));
  const auto replace = [this] {
    Editor.Clear();
    Editor.EditData().AddRawText("replaced", 0, 0);
    Editor.Format();
  };
  Table->OnCellEditing = [&](TRPTableItemInfo&, int32_t, int32_t, bool, bool&) { replace(); };
  EXPECT_FALSE(Table->CreateInplaceEditor(-1, 0, 0, false, false, false, true));
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "replaced");
  EXPECT_EQ(Editor.GetInplaceEditor(), nullptr);

  // A command on every cell asks for each cell: the first answer takes the table away.
  ASSERT_NO_FATAL_FAILURE(LoadAgain(StartDocument));
  auto* loaded = dynamic_cast<TRPTableItemInfo*>(Editor.EditData().GetItem(1));
  ASSERT_NE(loaded, nullptr);
  loaded->OnCellEditing = [&](TRPTableItemInfo&, int32_t, int32_t, bool, bool&) { replace(); };
  loaded->ApplyToCells(0, 1, false);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "replaced");

  TRichPaneEdit editor(nullptr);
  editor.SetStyle(&Style);
  editor.Window().SetParent(Window.get());
  editor.Window().SetBounds(10, 10, 400, 280);
  auto table = std::make_unique<TRPTableItemInfo>(2, 2, &editor.EditData());
  TRPTableItemInfo& second = *table;
  editor.EditData().AddItem("", std::move(table));
  editor.Format();
  ASSERT_TRUE(second.CreateInplaceEditor(-1, 0, 0, true, false, false, true));
  second.OnCellEndEdit = [&](TRPTableItemInfo&, int32_t, int32_t, bool) {
    editor.Clear();
    editor.EditData().AddRawText("replaced", 0, 0);
    editor.Format();
  };
  second.DestroyInplaceEditor();
  QApplication::processEvents();
  EXPECT_EQ(DocumentTexts(editor.EditData()), "replaced");
  EXPECT_EQ(Raised, "");
}

// A destructor tells the program nothing: an editor freed with a nested cell's editor open
// calls none of its handlers, nor its tables'. On the platform CI uses too.
using AnEditorBeingDestroyed = TGateScreen;

TEST_F(AnEditorBeingDestroyed, TellsTheProgramNothing) {
  ASSERT_NO_FATAL_FAILURE(ShowTheWindow(false));
  int32_t told = 0;
  auto editor = std::make_unique<TRichPaneEdit>(nullptr);
  editor->SetStyle(&Style);
  editor->Window().SetParent(Window.get());
  editor->Window().SetBounds(10, 10, 400, 280);
  auto outer = std::make_unique<TRPTableItemInfo>(2, 2, &editor->EditData());
  TRPTableItemInfo& inner = NestTable(*outer->GetCell(0, 0), "d");
  TRPTableItemInfo& table = *outer;
  editor->EditData().AddItem("", std::move(outer));
  editor->Format();
  ASSERT_TRUE(table.CreateInplaceEditor(-1, 0, 0, true, false, false, true));
  ASSERT_TRUE(inner.CreateInplaceEditor(-1, 1, 1, true, true, false, true));
  ASSERT_NE(editor->InnermostEditor().GetInplaceEditor(), editor->GetInplaceEditor());
  const auto count = [&told](TObject*) { ++told; };
  editor->OnCaretMove = count;
  editor->OnChange = count;
  editor->OnSelect = count;
  editor->OnCurTextStyleChanged = count;
  editor->OnCurParaStyleChanged = count;
  table.OnCellEndEdit = [&told](TRPTableItemInfo&, int32_t, int32_t, bool) { ++told; };
  inner.OnCellEndEdit = [&told](TRPTableItemInfo&, int32_t, int32_t, bool) { ++told; };
  editor.reset();
  QApplication::processEvents();
  EXPECT_EQ(told, 0);
}

}  // namespace
