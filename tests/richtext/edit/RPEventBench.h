// A document window of a program with the editor over the nested table of
// RPNestedTableScreen.h, where a handler of the program acts while the editor asks or tells
// it something: the bench the tests of the program's gate share. The user acts through the
// window's own events (keys to the widget with the focus, presses and releases routed as the
// window system routes them); the handler runs the event loop while a key and a click come,
// shows a message box, replaces the document, loads another, changes it in place (the first
// paragraph deleted), deletes the row of the cell being edited, merges that cell with a
// neighbour, lets the user close the window (which the program frees then), or raises.
// Afterwards the editor must be sound: nothing freed was used (the sanitizers report none),
// the handler's exception reached the application's handler once, the window is there or
// freed as closed, and Ctrl+Z takes every step back to the start and Ctrl+Y brings each again.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "../interchange/RPFDocumentDump.h"
#include "RPNestedTableScreen.h"
#include "platform/base/Streams.h"
#include "platform/gui/Forms.h"

// Where the edit that fires an event is made: in the root document, in a cell of its table
// (the middle one, which has a neighbour on each side) or in a cell of the table nested in
// that cell (its first, which has one to the right and one below).
enum class TEventPlace : uint8_t { Root, Cell, NestedCell };
inline constexpr TEventPlace EventPlaces[] = {TEventPlace::Root, TEventPlace::Cell, TEventPlace::NestedCell};
inline const char* EventPlaceName(TEventPlace place) {
  static const char* const names[] = {"in the root", "in a cell", "in a nested cell"};
  return names[static_cast<int>(place)];
}

// What the program's handler does.
enum class TEventAct : uint8_t {
  PumpEvents,
  MessageBox,
  ReplaceTheDocument,
  LoadAnother,
  ChangeInPlace,
  DeleteTheRow,
  MergeLeft,
  MergeRight,
  MergeUp,
  MergeDown,
  CloseTheWindow,
  Raise
};
inline constexpr TEventAct EventActs[] = {
    TEventAct::PumpEvents,    TEventAct::MessageBox,   TEventAct::ReplaceTheDocument, TEventAct::LoadAnother,
    TEventAct::ChangeInPlace, TEventAct::DeleteTheRow, TEventAct::MergeLeft,          TEventAct::MergeRight,
    TEventAct::MergeUp,       TEventAct::MergeDown,    TEventAct::CloseTheWindow,     TEventAct::Raise};
inline const char* EventActName(TEventAct act) {
  static const char* const names[] = {"runs the event loop while a key and a click come",
                                      "shows a message box",
                                      "replaces the document",
                                      "loads another",
                                      "deletes the first paragraph",
                                      "deletes the row",
                                      "merges the cell with its left neighbour",
                                      "merges the cell with its right neighbour",
                                      "merges the cell with the one above",
                                      "merges the cell with the one below",
                                      "lets the user close the window",
                                      "raises"};
  return names[static_cast<int>(act)];
}

inline constexpr char EventBenchRaised[] = "the program's handler raised";

// A window of another program (a file manager, a text editor) that a file or a text is
// dragged from: a press and a move drag it through the platform's drag loop.
class TDragSourceWindow : public QWidget {
public:
  static std::unique_ptr<TDragSourceWindow> OfFile(const std::string& file) {
    auto source = std::make_unique<TDragSourceWindow>();
    source->FMime = [url = QUrl::fromLocalFile(QString::fromStdString(file))](QMimeData& mime) { mime.setUrls({url}); };
    return source;
  }
  static std::unique_ptr<TDragSourceWindow> OfText(const QString& text) {
    auto source = std::make_unique<TDragSourceWindow>();
    source->FMime = [text](QMimeData& mime) { mime.setText(text); };
    return source;
  }
  TDragSourceWindow() { setGeometry(500, 40, 80, 60); }

protected:
  void mousePressEvent(QMouseEvent*) override { FPressed = true; }
  void mouseMoveEvent(QMouseEvent*) override {
    if (!FPressed) return;
    FPressed = false;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    FMime(*mime);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
  }

private:
  std::function<void(QMimeData&)> FMime;
  bool FPressed = false;
};

// A window's paints (its children's too) held while this lives: what it would show meanwhile
// is not looked at, and the next turn of the event loop after it paints what changed, once.
class TPaintsHeld {
public:
  explicit TPaintsHeld(QWidget* window) : FWindow(window) {
    if (FWindow) FWindow->setUpdatesEnabled(false);
  }
  ~TPaintsHeld() {
    if (FWindow) FWindow->setUpdatesEnabled(true);
  }
  TPaintsHeld(const TPaintsHeld&) = delete;
  TPaintsHeld& operator=(const TPaintsHeld&) = delete;

private:
  QPointer<QWidget> FWindow;
};

class TEventBench : public TNestedTableScreen {
public:
  TEventBench() {
    Editor.EditData().SetItemTextRaw(0, "the quick brown fox jumps over the lazy dog");
    Application->OnException = [this](const std::exception& e) { Raised += std::string(e.what()) + "; "; };
    OpenTheWindow();
    TRichPaneEdit other(nullptr);
    other.SetStyle(&Style);
    other.EditData().AddRawText("loaded", 0, 0);
    other.SaveRPFToStream(Other, rpfsmDocument);
  }
  ~TEventBench() override {
    FBoxAnswer.stop();
    Application->OnException = nullptr;
  }

  // A window of the program's own for the editor, which the program frees when it is closed.
  void OpenTheWindow() {
    Window = std::make_unique<TForm>(nullptr);
    Window->SetBounds(0, 0, 420, 300);
    Editor.Window().SetParent(Window.get());
    Editor.Window().SetBounds(10, 10, 400, 280);
    Window->OnCloseQuery = [this](TObject*, bool&) { QTimer::singleShot(0, [this] { Window.reset(); }); };
  }

  // The window shown and active, the editor focused, the document as it starts remembered
  // (its texts and its native form).
  void ShowTheWindow(bool underX) {
    if (underX && QGuiApplication::platformName() == QLatin1String("offscreen"))
      GTEST_FAIL() << "the user's events come from the window system: run the Screenshots test entry, which starts "
                      "an X display";
    if (!Window) OpenTheWindow();
    Window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window->Widget()));
    Window->Widget()->activateWindow();
    if (underX) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(Window->Widget()));
    }
    Editor.Format();
    Editor.Window().SetFocus();
    QApplication::processEvents();
    Table->UpdatePosition();
    Remember();
  }
  // The document as it stands is where each case starts.
  void Remember() {
    StartTexts = DocumentTexts(Editor.EditData());
    StartDocument.SetSize(0);
    ASSERT_TRUE(Editor.SaveRPFToStream(StartDocument, rpfsmDocument));
  }
  // The document as it started again, nothing to undo, no cell open, the window shown. What
  // the window would show of the way back is never looked at: it is not painted until
  // EnterPlace's click, whose paint shows the start and the click at once.
  void Restart() {
    // (A window the user closed has none to hold: the one opened anew paints as it shows.)
    FPaintsHeld.emplace(Editor.Window().Widget() ? &Host() : nullptr);
    Editor.EditData().ReleaseSubItems(nullptr);
    Settle();
    if (!Window) {
      OpenTheWindow();
      Window->Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(Window->Widget()));
      Window->Widget()->activateWindow();
    }
    ASSERT_NO_FATAL_FAILURE(LoadAgainWithTheTables(StartDocument));
    Raised.clear();
    Acted = false;
    Calls = 0;
  }

  // The caret put where place's edits go: on "quick" in the root, into the middle cell, or
  // into the nested table's first cell. The paints Restart held go on with the last click,
  // whose paint shows the place entered, as the user sees it before the edit.
  void EnterPlace(TEventPlace place) {
    switch (place) {
      case TEventPlace::Root:
        FPaintsHeld.reset();
        ClickAt(OnCharacterOf(Editor, 0, 4));
        break;
      case TEventPlace::Cell:
        FPaintsHeld.reset();
        Click(1, 1);
        ASSERT_TRUE(EditsCell(1, 1));
        break;
      case TEventPlace::NestedCell:
        Click(1, 1);
        ASSERT_TRUE(EditsCell(1, 1));
        FPaintsHeld.reset();
        ClickAt(InNested(0, 0));
        ASSERT_TRUE(EditsNestedCell(0, 0));
        break;
    }
    FPaintsHeld.reset();
    Settle();
    FPlace = place;
  }
  TEventPlace Place() const { return FPlace; }
  // The editor the edits of the place go to.
  TRichPaneEdit& PlaceEditor() {
    if (FPlace == TEventPlace::NestedCell && NestedEditor()) return *NestedEditor();
    if (FPlace != TEventPlace::Root && CellEditor()) return *CellEditor();
    return Editor;
  }
  // The table whose cell the place is (the root's: the document's table), and that cell.
  TRPTableItemInfo& PlaceTable() { return FPlace == TEventPlace::NestedCell ? *Inner : *Table; }
  int32_t PlaceRow() const { return FPlace == TEventPlace::NestedCell ? 0 : 1; }
  int32_t PlaceCol() const { return FPlace == TEventPlace::NestedCell ? 0 : 1; }
  // Whether the act means something at the place: a merge with a neighbour the cell has.
  bool ActApplies(TEventAct act) const {
    const bool nested = FPlace == TEventPlace::NestedCell;
    return !(nested && (act == TEventAct::MergeLeft || act == TEventAct::MergeUp));
  }

  // The handler's act, once: what the program does in the handler the case arms.
  void Act() {
    ++Calls;
    if (Acted) return;
    Acted = true;
    switch (FAct) {
      case TEventAct::PumpEvents:
        QTimer::singleShot(0, [this] { UserTypesAndClicks(); });
        Pump();
        break;
      case TEventAct::MessageBox:
        AnswerTheBox();
        Application->MessageBox(u"Go on?", u"The program", MB_OK);
        break;
      case TEventAct::ReplaceTheDocument:
        Editor.Clear();
        Editor.EditData().AddRawText("replaced", 0, 0);
        Editor.Format();
        break;
      case TEventAct::LoadAnother:
        Other.SetPosition(0);
        Editor.LoadRPFFromStream(Other);
        Editor.Format();
        break;
      case TEventAct::ChangeInPlace: {
        // The first paragraph deleted as an edit of the root document, which Ctrl+Z takes back.
        TRPEditRPData& root = Editor.EditData();
        root.SetSelectionBounds(0, root.GetItemStartOffset(0), 0, root.GetItemEndOffset(0));
        root.DeleteSelection();
        break;
      }
      case TEventAct::DeleteTheRow:
        PlaceTable().DeleteRows(PlaceRow(), 1, false);
        break;
      case TEventAct::MergeLeft:
        PlaceTable().MergeCells(PlaceRow(), PlaceCol() - 1, 2, 1, false);
        break;
      case TEventAct::MergeRight:
        PlaceTable().MergeCells(PlaceRow(), PlaceCol(), 2, 1, false);
        break;
      case TEventAct::MergeUp:
        PlaceTable().MergeCells(PlaceRow() - 1, PlaceCol(), 1, 2, false);
        break;
      case TEventAct::MergeDown:
        PlaceTable().MergeCells(PlaceRow(), PlaceCol(), 1, 2, false);
        break;
      case TEventAct::CloseTheWindow:
        // As the window system closes it (Alt+F4), while the handler's loop runs.
        QTimer::singleShot(0, [this] {
          if (Window) Window->Widget()->close();
        });
        Pump();
        break;
      case TEventAct::Raise:
        throw std::runtime_error(EventBenchRaised);
    }
  }
  void Arm(TEventAct act) {
    FAct = act;
    Acted = false;
    Calls = 0;
  }

  // A key as the window system types it into the focused window (none when the window went):
  // a letter's key without Ctrl or Alt carries its letter, as the window system's does.
  // Its release goes nowhere once the window is gone (the program freed it in a handler of
  // the press).
  void TypeKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = QString()) {
    if (!Window) return;
    if (text.isEmpty() && key >= Qt::Key_A && key <= Qt::Key_Z &&
        (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      const QChar letter(key);
      text = (modifiers & Qt::ShiftModifier) != 0 ? QString(letter) : QString(letter.toLower());
    }
    const QPointer<QWidget> target =
        QApplication::focusWidget() ? QApplication::focusWidget() : Editor.Window().Widget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (target) {
      QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
      QApplication::sendEvent(target, &release);
    }
    QApplication::processEvents();
  }
  void Pump() {
    for (int turn = 0; turn < 3; ++turn) Application->ProcessMessages();
  }
  // The events that came meanwhile, and the freeing of a window the user closed.
  void Settle() {
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
  }
  // Steps taken back as long as there are (redo: brought again), by the keys while the
  // window is there, else by the program; the texts after them.
  std::string StepAll(bool redo) {
    for (int steps = 0; steps < 60 && (redo ? Editor.CanRedo() : Editor.CanUndo()); ++steps) {
      if (Window)
        TypeKey(redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
      else if (redo)
        Editor.Redo();
      else
        Editor.Undo();
      Settle();
    }
    return DocumentTexts(Editor.EditData());
  }

  // The editor sound after the case: the handler called, its exception (only) raised once
  // after the edit, the window there or freed as the user closed it, the document whole,
  // every step back to the start (the document the handler put in place, which has no
  // steps before it) and forth again.
  void ExpectSound(TEventAct act) {
    EXPECT_TRUE(Acted) << "the handler was called";
    EXPECT_EQ(Raised, act == TEventAct::Raise ? std::string(EventBenchRaised) + "; " : "");
    if (act == TEventAct::CloseTheWindow) {
      EXPECT_EQ(Window, nullptr) << "the window the user closed is freed";
    } else {
      EXPECT_NE(Window, nullptr);
    }
    const std::string edited = DocumentTexts(Editor.EditData());
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
    const std::string start = act == TEventAct::ReplaceTheDocument ? "replaced"
                              : act == TEventAct::LoadAnother      ? "loaded"
                                                                   : StartTexts;
    EXPECT_EQ(StepAll(false), start);
    EXPECT_EQ(StepAll(true), edited);
  }

  // A click at a point of the editor's window; its release goes nowhere once the window is
  // gone (the program freed it in a handler of the press).
  void ClickAt(QPoint at) {
    Routed().Press(at);
    if (Window && FMouseHost) Routed().Release(at);
  }
  void DoubleClickAt(QPoint at) {
    QWidget& target = Routed().Under(at);
    QTest::mouseDClick(&target, Qt::LeftButton, {}, Routed().Local(target, at));
    if (Window && FMouseHost) Routed().Release(at);
  }

  // A drag through the platform's drag loop: a press at pressAt of source, a move past the
  // drag distance (the loop starts there), a move to the point to of the host and a release
  // there, unless the user released already (in a handler's loop). Whether a loop ran.
  bool DragThroughTheLoop(QWidget& source, QPoint pressAt, QPoint to) {
    FDropAt = to;
    FReleased = false;
    FLoopRan = false;
    QTest::mousePress(&source, Qt::LeftButton, {}, pressAt);
    QTimer::singleShot(0, [this] {
      FLoopRan = FInMove;
      MoveToTheDrop();
    });
    FInMove = true;
    QTest::mouseMove(&source, pressAt + QPoint(12, 0));
    FInMove = false;
    if (!FLoopRan) ReleaseTheDrag();
    Settle();
    return FLoopRan;
  }
  // The mouse moved onto the drop point and released, once the loop runs and no box of a
  // handler (which the drag's first event over the editor may show) is up: the box would
  // keep both from the window under the mouse.
  void MoveToTheDrop() {
    if (!FInMove) return;
    if (QApplication::activeModalWidget()) {
      QTimer::singleShot(5, [this] { MoveToTheDrop(); });
      return;
    }
    QWidget& target = Routed().Under(FDropAt);
    QTest::mouseMove(&target, Routed().Local(target, FDropAt));
    ReleaseTheDrag();
  }
  void ReleaseTheDrag() {
    if (FReleased) return;
    FReleased = true;
    QWidget& target = Routed().Under(FDropAt);
    QTest::mouseMove(&target, Routed().Local(target, FDropAt));
    QTest::mouseRelease(&target, Qt::LeftButton, {}, Routed().Local(target, FDropAt));
  }

  // The mouse over the editor's window as it is now (the window the program opened last).
  TRoutedMouse& Routed() {
    if (!FMouse || FMouseHost != &Host()) {
      FMouse = std::make_unique<TRoutedMouse>(Host());
      FMouseHost = &Host();
    }
    return *FMouse;
  }

  std::unique_ptr<TForm> Window;
  TMemoryStream StartDocument, Other;
  std::string StartTexts;
  std::string Raised;
  bool Acted = false;
  int32_t Calls = 0;

private:
  // What the user does while the handler's loop runs: a key (a letter) and a click on the
  // place's text; both wait for the step under way and go in after it.
  void UserTypesAndClicks() {
    if (!Window) return;
    TypeKey(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QWidget& target = Host();
    QTest::mouseClick(&target, Qt::LeftButton, {}, QPoint(12, 12));
  }
  // The user answers the box once it shows: Enter, at the first turn of its loop that finds
  // it shown (no poll interval to wait out); in a drag, Esc first.
  void AnswerTheBox() {
    FBoxAnswer.setInterval(0);
    FEscaped = false;
    QObject::disconnect(&FBoxAnswer, nullptr, nullptr, nullptr);
    QObject::connect(&FBoxAnswer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // The platform's drag loop takes every key while it runs: Esc cancels the drag first.
      if (FInMove && !FEscaped) {
        FEscaped = true;
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      FBoxAnswer.stop();
      QTest::keyClick(box, Qt::Key_Return);
    });
    FBoxAnswer.start();
  }

  TEventPlace FPlace = TEventPlace::Root;
  TEventAct FAct = TEventAct::PumpEvents;
  std::optional<TPaintsHeld> FPaintsHeld;
  QTimer FBoxAnswer;
  std::unique_ptr<TRoutedMouse> FMouse;
  QPointer<QWidget> FMouseHost;
  QPoint FDropAt;
  bool FInMove = false;
  bool FEscaped = false;
  bool FReleased = false;
  bool FLoopRan = false;
};
