// The table of every event of the gate's list (RPProgramEvents.inc, which
// scripts/gen_program_events.py makes from the headers): one row per event, saying where
// the event fires (in the root document, in a cell, in a nested cell) and how the user (or,
// for a command a program offers its user, the program) makes it fire there. Each row runs
// with a handler of the program that acts in each way the bench knows (RPEventBench.h), at
// each place: the editor stays sound. checks.program_events fails when an event of the list
// has no row here.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "RPEventBench.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/QtClipboard.h"
#include "platform/gui/StdCtrls.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/screen/RPControlWidgets.h"

namespace {

// The places of a row: where the event fires.
constexpr uint8_t AtRoot = 1, InCellPlace = 2, InNestedCell = 4, Everywhere = 7;

using TAct = std::function<void()>;

// A handler of the event's signature that acts (or none: the event unassigned). An answer
// the event gives is its default, true for a question of yes or no.
template <typename R, typename... P>
void Hook(TRPProgramEvent<R(P...)>& event, const TAct& act) {
  if (!act) {
    event = nullptr;
    return;
  }
  event = [act](P...) -> R {
    act();
    if constexpr (std::is_same_v<R, bool>)
      return true;
    else if constexpr (!std::is_void_v<R>)
      return R();
  };
}

struct TEventRow {
  // "Class::Event", as the list names it.
  const char* Name;
  // Where it fires; none: Why says why no place of a control fires it.
  uint8_t Places;
  // Assigns the acting handler (nullptr act: takes it away).
  void (*Bind)(TEventBench& bench, const TAct& act);
  // What the document holds besides the bench's for the event to fire (nullptr: nothing).
  void (*Prepare)(TEventBench& bench);
  // What the user does at the place (the caret there) that makes the event fire.
  void (*Trigger)(TEventBench& bench);
  const char* Why;
  // For an event of a drag: the same through the platform's drag loop, which needs a window
  // system (nullptr for the other events).
  void (*TriggerUnderX)(TEventBench& bench) = nullptr;
};

// --- The user's actions ----------------------------------------------------------------------

// A point on the text of the place.
QPoint PlacePoint(TEventBench& b, TEventPlace place) {
  switch (place) {
    case TEventPlace::Root:
      return b.OnCharacterOf(b.Editor, 0, 11);
    case TEventPlace::Cell:
      return b.InCell(1, 1, 12, 6);
    case TEventPlace::NestedCell:
      break;
  }
  return b.InNested(0, 0, 8, 4);
}

void TypeLetter(TEventBench& b) { b.TypeKey(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }
void MoveRight(TEventBench& b) { b.TypeKey(Qt::Key_Right); }
void SelectRight(TEventBench& b) { b.TypeKey(Qt::Key_Right, Qt::ShiftModifier); }
void UpAtTheTop(TEventBench& b) {
  b.TypeKey(Qt::Key_Home, Qt::ControlModifier);
  b.TypeKey(Qt::Key_Up);
}
// The whole text of the place (the editor has no key of its own to select all: the program's
// menu does it), then Ctrl+C.
void CopyAll(TEventBench& b) {
  b.TypeKey(Qt::Key_Home, Qt::ControlModifier);
  b.TypeKey(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  b.TypeKey(Qt::Key_C, Qt::ControlModifier);
}
void CopyWord(TEventBench& b) {
  b.TypeKey(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  b.TypeKey(Qt::Key_C, Qt::ControlModifier);
}
void PasteText(TEventBench& b) {
  SetClipboardText(u"+pasted");
  b.TypeKey(Qt::Key_V, Qt::ControlModifier);
}
void PasteRTF(TEventBench& b) {
  Clipboard().SetBuffer(RPClipboardFormats().RTF,
                        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s1 Para;}}\\b bold "
                        "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt link}} "
                        "{\\field{\\*\\fldinst INCLUDEPICTURE \"pic.png\"}{\\fldrslt}}"
                        "{\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}\\par}");
  b.TypeKey(Qt::Key_V, Qt::ControlModifier);
}
// RTF long enough for its reading to report progress (past 20 KB), most of it a group the
// reading skips, so that the document gets only a short text.
void PasteLongRTF(TEventBench& b) {
  const std::string skipped = "{\\*\\skipped " + std::string(24 * 1024, 'x') + "}";
  Clipboard().SetBuffer(RPClipboardFormats().RTF, "{\\rtf1 " + skipped + "long text\\par}");
  b.TypeKey(Qt::Key_V, Qt::ControlModifier);
}
void AddPictureLinkAndButton(TCustomRPData& data);
// The native format of a picture, a hyperlink, a button and a bullet of an image list saved
// without the picture's and the button's bodies and without the list, which the program
// supplies when the paste reads them.
void PasteNative(TEventBench& b) {
  TRichPaneEdit source(nullptr);
  source.SetStyle(&b.Style);
  AddPictureLinkAndButton(source.EditData());
  TCustomImageList images(nullptr, 4, 4);
  auto bullet = std::make_unique<TRPBulletItemInfo>(&source.EditData());
  bullet->ImageList = &images;
  source.EditData().AddItem("bullet", std::move(bullet));
  source.RPFOptions &= ~(rpfoSavePicturesBody | rpfoSaveControlsBody);
  source.Format();
  source.SelectAll();
  ASSERT_TRUE(source.CopySelection());
  b.TypeKey(Qt::Key_V, Qt::ControlModifier);
}
// The program asks the place's editor to paint anew (as after it changed the style sheet's
// colours), and the window system's paint event paints it: an expose alone shows the
// window's buffer as it was painted last and paints nothing anew.
void RepaintThePlace(TEventBench& b) {
  b.PlaceEditor().Window().Invalidate();
  b.Settle();
}
// The window exposed again (uncovered, say): the window system asks the view to paint all
// of it now, the host's view under a cell's editor too.
void ExposeTheView(TEventBench& b) {
  b.Editor.Window().Invalidate();
  b.Host().repaint();
}
// The view keeps its scroll position from the case before: the user goes to the top of the
// document first (which scrolls there when the view was not), then a page down.
void PageDownFromTheTop(TEventBench& b) {
  b.TypeKey(Qt::Key_Home, Qt::ControlModifier);
  b.TypeKey(Qt::Key_PageDown);
}
// The user clicks the horizontal scroll bar: to its left end first (the view keeps its
// position from the case before; this scrolls when the view was not there), then the right
// arrow, and the left arrow back, so that the next case finds the cells where they were.
void ScrollBarAction(TEventBench& b, QAbstractSlider::SliderAction action) {
  if (!b.Window) return;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(b.Editor.Window().Widget()))
    area->horizontalScrollBar()->triggerAction(action);
}
void ScrollRightAndBack(TEventBench& b) {
  ScrollBarAction(b, QAbstractSlider::SliderToMinimum);
  ScrollBarAction(b, QAbstractSlider::SliderSingleStepAdd);
  ScrollBarAction(b, QAbstractSlider::SliderSingleStepSub);
}
// The view keeps its size from the case before: it is made smaller, or larger again.
void ResizeAgain(TEventBench& b) {
  const int32_t width = b.Editor.Window().Width() == 380 ? 400 : 380;
  b.Editor.Window().SetBounds(10, 10, width, 260);
}
void Click(TEventBench& b) { b.ClickAt(PlacePoint(b, b.Place())); }
void DoubleClick(TEventBench& b) { b.DoubleClickAt(PlacePoint(b, b.Place())); }
void RightClick(TEventBench& b) {
  const QPoint at = PlacePoint(b, b.Place());
  QWidget& target = b.Routed().Under(at);
  QTest::mouseClick(&target, Qt::RightButton, {}, b.Routed().Local(target, at));
}
void Hover(TEventBench& b) {
  const QPoint at = PlacePoint(b, b.Place());
  const QPointer<QWidget> target = &b.Routed().Under(at);
  const QPoint local = b.Routed().Local(*target, at);
  QTest::mouseMove(target, local + QPoint(1, 0));
  if (target) QTest::mouseMove(target, local);
}
// In an editor, hyperlinks work while Ctrl is held: the user presses it (the window with the
// keys gets it), clicks the place's link (follows it) or moves the mouse onto it from the
// paragraph after the table, which is no link, then lets Ctrl go.
void CtrlKey(TEventBench& b, QEvent::Type type) {
  if (!b.Window) return;
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : b.Editor.Window().Widget();
  QKeyEvent key(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier);
  QApplication::sendEvent(target, &key);
}
// The points are found before Ctrl goes down: a handler told of the mouse over a link may
// replace the document at once.
void CtrlClick(TEventBench& b) {
  const QPoint at = PlacePoint(b, b.Place());
  CtrlKey(b, QEvent::KeyPress);
  b.Routed().Press(at, Qt::ControlModifier);
  if (b.Window) b.Routed().Release(at, Qt::ControlModifier);
  CtrlKey(b, QEvent::KeyRelease);
}
void CtrlHoverFromAside(TEventBench& b) {
  const QPoint aside = b.OnCharacterOf(b.Editor, 2, 2), at = PlacePoint(b, b.Place());
  const QPointer<QWidget> target = &b.Routed().Under(at);
  const QPoint local = b.Routed().Local(*target, at);
  CtrlKey(b, QEvent::KeyPress);
  if (b.Window) QTest::mouseMove(&b.Host(), aside);
  if (target && b.Window) QTest::mouseMove(target, local);
  CtrlKey(b, QEvent::KeyRelease);
}
// Into another cell than the place's (a cell of the document's table from the root).
void ClickAnotherCell(TEventBench& b) {
  if (b.Place() == TEventPlace::NestedCell)
    b.ClickAt(b.InNested(1, 1));
  else
    b.ClickAt(b.InCell(1, 2));
}
// Out of the place, elsewhere: from the root onto the paragraph after the table, from the
// cell onto the root's first paragraph (out of the cell), from the nested cell into the
// cell below it.
void ClickElsewhere(TEventBench& b) {
  switch (b.Place()) {
    case TEventPlace::Root:
      b.ClickAt(b.OnCharacterOf(b.Editor, 2, 2));
      break;
    case TEventPlace::Cell:
      b.ClickAt(b.OnCharacterOf(b.Editor, 0, 20));
      break;
    case TEventPlace::NestedCell:
      b.ClickAt(b.InNested(1, 0));
      break;
  }
}
// Enter, move and drop at a point of a window, as the window system delivers them; what
// comes after the window went (the program freed it in a handler) goes nowhere.
void DropThere(QWidget& window, const QPoint& at, const QMimeData& mime) {
  const QPointer<QWidget> host = &window;
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(host, &enter);
  if (!host || !enter.isAccepted()) return;
  QDragMoveEvent moveOver(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(host, &moveOver);
  if (!host) return;
  QDropEvent drop(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(host, &drop);
  QApplication::processEvents();
}

// Drags from elsewhere over the place and drops there.
void DropText(TEventBench& b) {
  QMimeData mime;
  mime.setText(QStringLiteral("+dropped"));
  const QPoint at = PlacePoint(b, b.Place());
  QWidget& target = b.Routed().Under(at);
  DropThere(target, b.Routed().Local(target, at), mime);
}
void DragAway(TEventBench& b) {
  QMimeData mime;
  mime.setText(QStringLiteral("+dragged"));
  const QPoint at = PlacePoint(b, b.Place());
  const QPointer<QWidget> target = &b.Routed().Under(at);
  QDragEnterEvent enter(b.Routed().Local(*target, at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragLeaveEvent leave;
  if (target) QApplication::sendEvent(target, &leave);
  QApplication::processEvents();
}
void DropFile(TEventBench& b) {
  const std::string file = ::testing::TempDir() + "dropped-on-the-event-table.txt";
  std::ofstream(file) << "+file";
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  const QPoint at = PlacePoint(b, b.Place());
  QWidget& target = b.Routed().Under(at);
  DropThere(target, b.Routed().Local(target, at), mime);
  std::remove(file.c_str());
}
// Through the platform's drag loop under X: onto the root, the word "lazy" of the root
// dragged (a move in the editor); onto a cell, which a press in the root would close, a text
// dragged from another program's window. A file dragged from another window onto the place.
void DragFromAnotherWindow(TEventBench& b, TDragSourceWindow& source) {
  source.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&source));
  EXPECT_TRUE(b.DragThroughTheLoop(source, QPoint(20, 20), PlacePoint(b, b.Place()))) << "no drag loop ran";
}
void DragAndDrop(TEventBench& b) {
  if (b.Place() != TEventPlace::Root) {
    DragFromAnotherWindow(b, *TDragSourceWindow::OfText(QStringLiteral("+dragged")));
    return;
  }
  const QPoint word = b.OnCharacterOf(b.Editor, 0, 36);
  b.DoubleClickAt(word);
  QWidget& source = b.Routed().Under(word);
  EXPECT_TRUE(b.DragThroughTheLoop(source, b.Routed().Local(source, word), PlacePoint(b, b.Place())))
      << "no drag loop ran";
}
void DragFileAndDrop(TEventBench& b) {
  const std::string file = ::testing::TempDir() + "dragged-onto-the-event-table.txt";
  std::ofstream(file) << "+file";
  DragFromAnotherWindow(b, *TDragSourceWindow::OfFile(file));
  std::remove(file.c_str());
}

// A command the program offers its user (a button of its toolbar) on the word at the caret:
// run as the button's click runs, what it raises goes to the application's handler.
void ConvertStyle(TEventBench& b) {
  SelectRight(b);
  Application->Guard([&b] { b.Editor.ApplyStyleConversion(1); });
}
void ConvertParaStyle(TEventBench& b) {
  Application->Guard([&b] { b.Editor.ApplyParaStyleConversion(1); });
}
void ClickTheSmartPopup(TEventBench& b) {
  TRichPaneEdit& editor = b.PlaceEditor();
  editor.ShowSmartPopup(editor.EditData(), 0);
  auto* button = dynamic_cast<TControl*>(editor.SmartPopupProperties().Button());
  ASSERT_TRUE(button && button->Widget()) << "the smart popup button shows";
  QApplication::processEvents();
  QWidget* face = button->Widget();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(face)) face = area->viewport();
  QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(3, 3));
}

// --- What the document holds for some events -------------------------------------------------

// A button at the end of data.
void AddButton(TCustomRPData& data) {
  auto button = std::make_unique<TButton>(nullptr);
  button->SetBounds(0, 0, 40, 16);
  data.AddItem("button", std::make_unique<TRPControlItemInfo>(
                             &data, std::make_unique<TRPWidgetControl>(std::move(button)), rpvaBaseline));
}
// A paragraph after "after" with a picture, a hyperlink and a button, whose texts are kept.
void AddPictureLinkAndButton(TCustomRPData& data) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(12, 10);
  data.AddItem("picture", std::make_unique<TRPGraphicItemInfo>(&data, std::move(bitmap), rpvaBaseline));
  data.AddTextKeepTabs("link", 4, TRPTag(), -1);
  AddButton(data);
}
void PrepareExports(TEventBench& b) { AddPictureLinkAndButton(b.Editor.EditData()); }
// A button at every place: the root's with the exports' items, one at the end of the middle
// cell and of the nested table's first cell.
void PrepareButtons(TEventBench& b) {
  PrepareExports(b);
  AddButton(*b.Table->GetCell(1, 1));
  AddButton(*b.Inner->GetCell(0, 0));
}
// Every place's text a hyperlink (the second standard jump style), which the editor follows
// while Ctrl is held.
void PrepareLinksForCtrl(TEventBench& b) {
  b.Editor.EditData().GetItem(0)->StyleNo = 4;
  b.Table->GetCell(1, 1)->GetItem(0)->StyleNo = 4;
  b.Inner->GetCell(0, 0)->GetItem(0)->StyleNo = 4;
}
void PrepareHints(TEventBench& b) {
  b.Editor.Options |= rpoShowItemHints;
  b.Editor.EditData().GetItem(0)->Hint = "a hint";
  b.Table->GetCell(1, 1)->GetItem(0)->Hint = "a hint";
  b.Inner->GetCell(0, 0)->GetItem(0)->Hint = "a hint";
}
void PrepareMarks(TEventBench& b) {
  b.Editor.Options |= rpoShowCheckpoints | rpoShowPageBreaks;
  TRPEditRPData& data = b.Editor.EditData();
  data.AddCheckpoint("mark", false, TRPTag());
  data.AddRawText("after the mark", 0, 0);
  data.SetPageBreakBefore(data.GetItemCount() - 1, true);
  b.Table->GetCell(1, 1)->AddCheckpoint("mark", false, TRPTag());
  b.Inner->GetCell(0, 0)->AddCheckpoint("mark", false, TRPTag());
}
void PrepareLongDocument(TEventBench& b) {
  for (int i = 0; i < 40; ++i) b.Editor.EditData().AddRawText("line " + std::to_string(i), 0, 0);
}
// A picture wider than the window at the end of the document (with the editor's minimum
// text width the table would stretch as wide, its middle cell and the nested table off the
// window where the bench clicks them).
void PrepareWideDocument(TEventBench& b) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(1200, 10);
  TRPEditRPData& data = b.Editor.EditData();
  data.AddItem("wide", std::make_unique<TRPGraphicItemInfo>(&data, std::move(bitmap), rpvaBaseline));
}
// Where ClickElsewhere goes has another paragraph style (text style) than the place it
// leaves: the paragraph after the table, the middle cell's text and the nested table's first
// cell are in style 1, the rest in style 0.
void PrepareParagraphStyles(TEventBench& b) {
  b.Editor.EditData().GetItem(2)->ParaNo = 1;
  b.Table->GetCell(1, 1)->GetItem(0)->ParaNo = 1;
  b.Inner->GetCell(0, 0)->GetItem(0)->ParaNo = 1;
}
void PrepareTextStyles(TEventBench& b) {
  b.Editor.EditData().GetItem(2)->StyleNo = 1;
  b.Table->GetCell(1, 1)->GetItem(0)->StyleNo = 1;
  b.Inner->GetCell(0, 0)->GetItem(0)->StyleNo = 1;
}
// A table two levels deep in the nested cell, so that the nested cell's editor, too, paints
// a table's borders.
void PrepareTableInTheNestedCell(TEventBench& b) { b.NestTableTwoLevelsDeep(); }
// The RTF reading adds the styles it needs (and asks the program whether it may use each).
void PrepareRTFPaste(TEventBench& b) {
  TRPRTFReaderProperties& rtf = RichPaneRTFReadProperties(b.Editor);
  rtf.TextStyleMode = rtf.ParaStyleMode = rprsAddIfNeeded;
}

// Each table the document holds now, nested ones too: the handler is taken from the tables
// that are there after the case (the bench's Table and Inner are gone when the handler
// replaced the document).
void ForEachTableIn(TCustomRPData& data, const std::function<void(TRPTableItemInfo&)>& each) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    auto* table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i));
    if (!table) continue;
    each(*table);
    for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
      for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
        if (TRPTableCellData* cell = table->GetCell(r, c)) ForEachTableIn(*cell, each);
  }
}
// The same for the root's document and the documents of the editors open in its cells,
// which hold the tables of the cells they edit.
void ForEachTableOf(TEventBench& b, const std::function<void(TRPTableItemInfo&)>& each) {
  ForEachTableIn(b.Editor.EditData(), each);
  if (b.CellEditor()) ForEachTableIn(b.CellEditor()->EditData(), each);
  if (b.NestedEditor()) ForEachTableIn(b.NestedEditor()->EditData(), each);
}

// --- The table -----------------------------------------------------------------------------

// clang-format off
#define RP_EVENT_ROW(owner, event, places, bind, prepare, trigger) \
  {owner "::" #event, places, [](TEventBench& b, const TAct& act) { Hook(bind.event, act); }, prepare, trigger, ""}
#define RP_EVENT_ROW_OF_TABLES(event, places, prepare, trigger)                      \
  {"TRPTableItemInfo::" #event, places, [](TEventBench& b, const TAct& act) {        \
     ForEachTableOf(b, [&act](TRPTableItemInfo& t) { Hook(t.event, act); }); \
   }, prepare, trigger, ""}
#define RP_EVENT_ROW_NOWHERE(owner, event, why) {owner "::" #event, 0, nullptr, nullptr, nullptr, why}
#define RP_EVENT_ROW_OF_A_DRAG(owner, event, places, bind, trigger, triggerUnderX)                              \
  {owner "::" #event, places, [](TEventBench& b, const TAct& act) { Hook(bind.event, act); }, nullptr, trigger, "", \
   triggerUnderX}

const TEventRow EventRows[] = {
    RP_EVENT_ROW("TCustomRichPaneEdit", OnCaretGetOut, AtRoot, b.Editor, nullptr, UpAtTheTop),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnChange, Everywhere, b.Editor, nullptr, TypeLetter),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnChanging, Everywhere, b.Editor, nullptr, TypeLetter),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnCaretMove, Everywhere, b.Editor, nullptr, MoveRight),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnCurParaStyleChanged, Everywhere, b.Editor, PrepareParagraphStyles,
                 ClickElsewhere),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnCurTextStyleChanged, Everywhere, b.Editor, PrepareTextStyles,
                 ClickElsewhere),
    RP_EVENT_ROW_OF_A_DRAG("TCustomRichPaneEdit", OnDropFiles, Everywhere, b.Editor, DropFile, DragFileAndDrop),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnOleDragEnter, Everywhere, b.Editor, nullptr, DropText),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnOleDragLeave, Everywhere, b.Editor, nullptr, DragAway),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnOleDragOver, Everywhere, b.Editor, nullptr, DropText),
    RP_EVENT_ROW_OF_A_DRAG("TCustomRichPaneEdit", OnOleDrop, Everywhere, b.Editor, DropText, DragAndDrop),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnParaStyleConversion, Everywhere, b.Editor, nullptr, ConvertParaStyle),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnStyleConversion, Everywhere, b.Editor, nullptr, ConvertStyle),
    RP_EVENT_ROW("TCustomRichPaneEdit", OnPaste, Everywhere, b.Editor, nullptr, PasteText),
    RP_EVENT_ROW("TRPRTFReaderProperties", OnAllowUseStyle, Everywhere, RichPaneRTFReadProperties(b.Editor),
                 PrepareRTFPaste, PasteRTF),
    RP_EVENT_ROW("TRPRTFReaderProperties", OnCustomImageItem, Everywhere, RichPaneRTFReadProperties(b.Editor),
                 PrepareRTFPaste, PasteRTF),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnNewText, "the reader's own: the RTF reading of a control sets it to its own steps"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnNewUnicodeText, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnNewPicture, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnNewObject, "the reader's own, set by none"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnUpdateMarker, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnTable, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnRequiredPageBreak, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnHeaderFooter, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnImportPicture, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnTranslateKeyword, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnProgress, "the reader's own, set by the RTF reading"),
    RP_EVENT_ROW_NOWHERE("TRPRTFReader", OnEndParsing, "the reader's own, set by none"),
    RP_EVENT_ROW_NOWHERE("TCustomRPPrint", OnPrintComponent, "fires as the print helper paints a page: APrintHelpersHandler"),
    RP_EVENT_ROW_NOWHERE("TRPReportHelper", OnDrawHyperlink, "fires as the print helper paints a page: APrintHelpersHandler"),
    RP_EVENT_ROW_NOWHERE("TRPReportHelper", OnDrawCheckpoint, "fires as the print helper paints a page: APrintHelpersHandler"),
    // The host scrolls and resizes with a cell's editor open over it too.
    RP_EVENT_ROW("TRPScroller", OnVScrolled, Everywhere, b.Editor, PrepareLongDocument, PageDownFromTheTop),
    RP_EVENT_ROW("TRPScroller", OnHScrolled, Everywhere, b.Editor, PrepareWideDocument, ScrollRightAndBack),
    RP_EVENT_ROW("TRPScroller", OnResize, Everywhere, b.Editor, nullptr, ResizeAgain),
    // The host's view paints under a cell's editor too (the editor's own paint is its own).
    RP_EVENT_ROW("TCustomRichPane", OnPaint, Everywhere, b.Editor, nullptr, ExposeTheView),
    RP_EVENT_ROW("TCustomRichPane", OnJump, Everywhere, b.Editor, PrepareLinksForCtrl, CtrlClick),
    // A cell's editor keeps its selection to itself: the host hears of no selection made
    // in a cell.
    RP_EVENT_ROW("TCustomRichPane", OnSelect, AtRoot, b.Editor, nullptr, SelectRight),
    RP_EVENT_ROW("TCustomRichPane", OnItemAction, Everywhere, b.Editor, nullptr, TypeLetter),
    RP_EVENT_ROW("TCustomRichPane", OnControlAction, Everywhere, b.Editor, PrepareButtons, CopyAll),
    // A paste in a cell reads the native format into the cell's editor, whose own requests
    // (the bodies left out) it answers itself: the host's handlers hear only the root's.
    RP_EVENT_ROW("TCustomRichPane", OnRPFPictureNeeded, AtRoot, b.Editor, nullptr, PasteNative),
    RP_EVENT_ROW("TCustomRichPane", OnRPFImageListNeeded, AtRoot, b.Editor, nullptr, PasteNative),
    RP_EVENT_ROW("TCustomRichPane", OnRPFControlNeeded, AtRoot, b.Editor, nullptr, PasteNative),
    // A copy in a cell is the export of the cell's editor, whose requests the host's handlers
    // hear not (only the root document's export asks them).
    RP_EVENT_ROW("TCustomRichPane", OnSaveItemToFile, AtRoot, b.Editor, PrepareExports, CopyAll),
    RP_EVENT_ROW("TCustomRichPane", OnSaveComponentToFile, AtRoot, b.Editor, PrepareExports, CopyAll),
    RP_EVENT_ROW("TCustomRichPane", OnWriteHyperlink, AtRoot, b.Editor, PrepareExports, CopyAll),
    RP_EVENT_ROW("TCustomRichPane", OnSaveImage2, AtRoot, b.Editor, PrepareExports, CopyAll),
    RP_EVENT_ROW("TCustomRichPane", OnSaveRTFExtra, AtRoot, b.Editor, nullptr, CopyWord),
    RP_EVENT_ROW("TCustomRichPane", OnSaveHTMLExtra, AtRoot, b.Editor, nullptr, CopyWord),
    RP_EVENT_ROW("TCustomRichPane", OnSaveParaToHTML, AtRoot, b.Editor, nullptr, CopyWord),
    RP_EVENT_ROW("TCustomRichPane", OnHTMLSaveImage, AtRoot, b.Editor, PrepareExports, CopyAll),
    RP_EVENT_ROW("TCustomRichPane", OnRPMouseMove, Everywhere, b.Editor, PrepareLinksForCtrl, CtrlHoverFromAside),
    RP_EVENT_ROW("TCustomRichPane", OnRPMouseDown, Everywhere, b.Editor, nullptr, Click),
    RP_EVENT_ROW("TCustomRichPane", OnRPMouseUp, Everywhere, b.Editor, nullptr, Click),
    RP_EVENT_ROW("TCustomRichPane", OnRPDblClick, Everywhere, b.Editor, nullptr, DoubleClick),
    RP_EVENT_ROW("TCustomRichPane", OnRPRightClick, Everywhere, b.Editor, nullptr, RightClick),
    RP_EVENT_ROW("TCustomRichPane", OnItemHint, Everywhere, b.Editor, PrepareHints, Hover),
    RP_EVENT_ROW("TCustomRichPane", OnCopy, Everywhere, b.Editor, nullptr, CopyWord),
    RP_EVENT_ROW("TCustomRichPane", OnImportPicture, Everywhere, b.Editor, PrepareRTFPaste, PasteRTF),
    RP_EVENT_ROW("TCustomRichPane", OnReadHyperlink, Everywhere, b.Editor, PrepareRTFPaste, PasteRTF),
    // The progress is that of the reading's step: a paste in a cell is its editor's, whose
    // progress the host's handler hears not.
    RP_EVENT_ROW("TCustomRichPane", OnProgress, AtRoot, b.Editor, nullptr, PasteLongRTF),
    RP_EVENT_ROW_NOWHERE("TCustomRichPane", OnURLNeeded, "no step of the controls asks for a hyperlink's address"),
    RP_EVENT_ROW_NOWHERE("TCustomRichPane", OnSpellingCheck, "runs on the live spelling's thread, never through the gate"),
    RP_EVENT_ROW_NOWHERE("TCustomRichPane", OnSpellingCheckW, "runs on the live spelling's thread, never through the gate"),
    // The button of a cell's editor is that editor's, whose click the host's handler hears not.
    RP_EVENT_ROW("TCustomRichPane", OnSmartPopupClick, AtRoot, b.Editor, nullptr, ClickTheSmartPopup),
    RP_EVENT_ROW("TRPStyle", OnApplyStyle, Everywhere, b.Style, nullptr, TypeLetter),
    RP_EVENT_ROW("TRPStyle", OnApplyStyleColor, Everywhere, b.Style, nullptr, RepaintThePlace),
    RP_EVENT_ROW("TRPStyle", OnDrawStyleText, Everywhere, b.Style, nullptr, RepaintThePlace),
    RP_EVENT_ROW("TRPStyle", OnStyleHoverSensitive, Everywhere, b.Style, PrepareLinksForCtrl, CtrlHoverFromAside),
    RP_EVENT_ROW("TRPStyle", OnDrawTextBack, Everywhere, b.Style, nullptr, RepaintThePlace),
    RP_EVENT_ROW("TRPStyle", OnDrawCheckpoint, Everywhere, b.Style, PrepareMarks, RepaintThePlace),
    RP_EVENT_ROW("TRPStyle", OnDrawPageBreak, AtRoot, b.Style, PrepareMarks, RepaintThePlace),
    RP_EVENT_ROW("TRPStyle", OnDrawParaBack, Everywhere, b.Style, nullptr, RepaintThePlace),
    RP_EVENT_ROW_OF_TABLES(OnCellEditing, Everywhere, nullptr, ClickAnotherCell),
    RP_EVENT_ROW_OF_TABLES(OnCellEndEdit, InCellPlace | InNestedCell, nullptr, ClickElsewhere),
    RP_EVENT_ROW_OF_TABLES(OnDrawBorder, Everywhere, PrepareTableInTheNestedCell, RepaintThePlace),
};
// clang-format on

// The list's events, by name.
std::vector<std::string> ListedEvents() {
  return {
#define RP_PROGRAM_EVENT(owner, event, header) #owner "::" #event,
#define RP_SPELLING_THREAD_EVENT(owner, event, header) #owner "::" #event,
#include "richtext/layout/view/RPProgramEvents.inc"
#undef RP_PROGRAM_EVENT
#undef RP_SPELLING_THREAD_EVENT
  };
}

const TEventRow* RowOf(const std::string& name) {
  for (const TEventRow& row : EventRows)
    if (name == row.Name) return &row;
  return nullptr;
}

class TheEventTable : public TEventBench, public testing::WithParamInterface<std::string> {
protected:
  // Every act at every place the row's event fires at, the document as the row wants it at
  // the start of each.
  void RunRow(const TEventRow& row, bool underX) {
    void (*const trigger)(TEventBench&) = underX ? row.TriggerUnderX : row.Trigger;
    if (row.Prepare) row.Prepare(*this);
    ASSERT_NO_FATAL_FAILURE(ShowTheWindow(underX));
    for (const TEventPlace place : EventPlaces) {
      if ((row.Places & (1u << static_cast<unsigned>(place))) == 0) continue;
      for (const TEventAct act : EventActs) {
        SCOPED_TRACE(std::string(EventPlaceName(place)) + ", the handler " + EventActName(act));
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(EnterPlace(place));
        if (!ActApplies(act)) continue;
        Arm(act);
        row.Bind(*this, [this] { Act(); });
        trigger(*this);
        Settle();
        row.Bind(*this, nullptr);
        ExpectSound(act);
        if (HasFailure()) return;
      }
    }
  }
};

TEST(TheEventTableRows, NameEveryEventOfTheListOnce) {
  std::set<std::string> rows;
  for (const TEventRow& row : EventRows) {
    EXPECT_TRUE(rows.insert(row.Name).second) << row.Name << " has two rows";
    EXPECT_TRUE(row.Places != 0 || *row.Why) << row.Name << " fires nowhere and says not why";
  }
  const std::vector<std::string> listed = ListedEvents();
  for (const std::string& event : listed) EXPECT_TRUE(rows.count(event)) << event << " has no row";
  EXPECT_EQ(rows.size(), listed.size());
}

TEST_P(TheEventTable, LeavesTheEditorSound) {
  const TEventRow* row = RowOf(GetParam());
  ASSERT_NE(row, nullptr);
  if (row->Places == 0) {
    SUCCEED() << row->Why;
    return;
  }
  RunRow(*row, false);
}

std::string EventTestName(const testing::TestParamInfo<std::string>& name) {
  std::string id = name.param;
  id.replace(id.find("::"), 2, "_");
  return id;
}

// The rows of the events whose names start with prefix (one owner's, or the RTF reading's).
std::vector<std::string> EventsOf(const char* prefix) {
  std::vector<std::string> events;
  for (const std::string& event : ListedEvents())
    if (event.rfind(prefix, 0) == 0) events.push_back(event);
  return events;
}

// One suite per owner, so that CTest runs the owners' rows side by side.
INSTANTIATE_TEST_SUITE_P(EditorEvents, TheEventTable, testing::ValuesIn(EventsOf("TCustomRichPaneEdit::")),
                         EventTestName);
INSTANTIATE_TEST_SUITE_P(RTFReadingEvents, TheEventTable, testing::ValuesIn(EventsOf("TRPRTFReader")), EventTestName);
INSTANTIATE_TEST_SUITE_P(PrintHelperEvents, TheEventTable, testing::ValuesIn([] {
                           std::vector<std::string> events = EventsOf("TCustomRPPrint::");
                           for (std::string& event : EventsOf("TRPReportHelper::")) events.push_back(event);
                           return events;
                         }()),
                         EventTestName);
INSTANTIATE_TEST_SUITE_P(ScrollerEvents, TheEventTable, testing::ValuesIn(EventsOf("TRPScroller::")), EventTestName);
INSTANTIATE_TEST_SUITE_P(ViewEvents, TheEventTable, testing::ValuesIn(EventsOf("TCustomRichPane::")), EventTestName);
INSTANTIATE_TEST_SUITE_P(StyleSheetEvents, TheEventTable, testing::ValuesIn(EventsOf("TRPStyle::")), EventTestName);
INSTANTIATE_TEST_SUITE_P(TableEvents, TheEventTable, testing::ValuesIn(EventsOf("TRPTableItemInfo::")), EventTestName);

// The drops again through the platform's drag loop, which holds the user's input while a
// drag's event runs and needs a window system. (The drag's enter, moves and leave over the
// editor run that loop in AProgramsHandlerThatActs.)
using TheEventTableUnderX = TheEventTable;

TEST_P(TheEventTableUnderX, LeavesTheEditorSoundUnderX) {
  const TEventRow* row = RowOf(GetParam());
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->TriggerUnderX, nullptr) << row->Name << " is no event of a drag";
  RunRow(*row, true);
}

INSTANTIATE_TEST_SUITE_P(DragEvents, TheEventTableUnderX, testing::ValuesIn([] {
                           std::vector<std::string> events;
                           for (const TEventRow& row : EventRows)
                             if (row.TriggerUnderX) events.emplace_back(row.Name);
                           return events;
                         }()),
                         EventTestName);

}  // namespace
